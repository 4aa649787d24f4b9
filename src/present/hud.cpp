// The head-up display, drawn anew in every race frame at fixed places. Figures
// are rows of digit pictures laid out glyph by glyph with a cursor, which the
// game state keeps between frames as DigitX.
#include "present/hud.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/convert.h"
#include "platform/errors.h"
#include "world/tables.h"

namespace {

constexpr TColor kDarkOrange = 16512;
constexpr TColor kOrange = 33023;

void Line(TCanvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

// The bar's seven rows, shaded from the edges to the middle, from x 80 to `end`
// (the end pixel not drawn, so 100 pixels for a full bar).
void BarRows(TCanvas& c, int end, TColor edge, TColor second, TColor third, TColor middle) {
  c.Pen.Color = edge;
  Line(c, 80, 11, end, 11);
  Line(c, 80, 17, end, 17);
  c.Pen.Color = second;
  Line(c, 80, 12, end, 12);
  Line(c, 80, 16, end, 16);
  c.Pen.Color = third;
  Line(c, 80, 13, end, 13);
  Line(c, 80, 15, end, 15);
  c.Pen.Color = middle;
  Line(c, 80, 14, end, 14);
}

// A digit picture by index; an index the catalogue does not have draws nothing.
const TBitmap* Digit(const Catalogue& p, int64_t index) {
  if (index < 0 || index >= int64_t(p.BmpDigit.size())) return nullptr;
  return &p.BmpDigit[size_t(index)];
}

// The digit of character `position` (counted from 1) of a text. One character
// converts only when it is a decimal digit; anything else (or a text too
// short) raises the conversion error, which ends the frame. A digit is read
// directly: the rows are laid out twice a frame.
int32_t DigitAt(const std::string& text, size_t position) {
  if (position <= text.size() && text[position - 1] >= '0' && text[position - 1] <= '9')
    return text[position - 1] - '0';
  return StrToInt(position <= text.size() ? text.substr(position - 1, 1) : std::string());
}

// A row of digit pictures: its text, where it starts, and its glyphs, each a
// character position of the text counted from 1, or 0 for the separator.
struct DigitRow {
  const std::string* text;
  int x0, y;
  const std::vector<size_t>* glyphs;
};

// MM.SS.hh: eight glyphs, the separator picture in place of both full stops.
const std::vector<size_t> kClockGlyphs = {1, 2, 0, 4, 5, 0, 7, 8};
// Four digits as two pairs with the separator between them.
const std::vector<size_t> kGapGlyphs = {1, 2, 0, 3, 4};

// The lap texts exist for laps 0 .. 8; a lap beyond them shows nothing.
const std::string* LapText(const GameState& s, int64_t lap) {
  if (lap < 0 || lap >= int64_t(s.LapTimes.size())) return nullptr;
  return &s.LapTimes[size_t(lap)];
}
std::string* LapText(GameState& s, int64_t lap) {
  return const_cast<std::string*>(LapText(static_cast<const GameState&>(s), lap));
}

// The digit rows in drawing order: the race clock, the gap, the lap before
// (from the second lap on) and this lap; a row whose text does not exist is left out.
struct DigitRows {
  DigitRow raceClock, gap;
  std::optional<DigitRow> previous, current;
};

DigitRows RowsOf(const GameState& s) {
  DigitRows rows{{&s.RaceTimeText, 80, 37, &kClockGlyphs}, {&s.GapText, 160, 52, &kGapGlyphs}, {}, {}};
  if (const std::string* text = s.Lap > 0 ? LapText(s, int64_t(s.Lap) - 1) : nullptr)
    rows.previous = DigitRow{text, 235, 57, &kClockGlyphs};
  if (const std::string* text = LapText(s, s.Lap)) rows.current = DigitRow{text, 235, 18, &kClockGlyphs};
  return rows;
}

// Lays a row out glyph by glyph from the cursor, drawing each on the canvas
// when there is one; the cursor is 0 again after the row. A glyph that does
// not convert raises its error with the cursor where it stood, so the next
// frame's first row starts further right; the cursor saturates rather than
// overflow, and a glyph that far out is simply off the surface.
void LayRow(TCanvas* c, const Catalogue* p, const DigitRow& row, int32_t& cursor) {
  for (size_t position : *row.glyphs) {
    const int32_t digit = position ? DigitAt(*row.text, position) : 10;
    if (c) c->Draw(AddClamped(row.x0, cursor), row.y, Digit(*p, digit));
    cursor = AddClamped(cursor, 10);
  }
  cursor = 0;
}

void FillIfEmpty(std::string& text, const char* zeros) {
  if (text.empty()) text = zeros;
}

}  // namespace

int32_t NeedleStepFor(int32_t stride) { return int32_t(uint32_t(stride / 3) & 255u); }

NeedleTip NeedleTipFor(int32_t stride) {
  const int32_t k = NeedleStepFor(stride);
  return {int(std::trunc(SinByte(k) * 50)), int(std::trunc(CosByte(k) * 50))};
}

int32_t SettleHud(GameState& s) {
  // Texts not written yet show as zeros, and keep them.
  std::string* current = LapText(s, s.Lap);
  std::string* previous = s.Lap > 0 ? LapText(s, int64_t(s.Lap) - 1) : nullptr;
  FillIfEmpty(s.GapText, "0000");
  FillIfEmpty(s.RaceTimeText, "00.00.00");
  if (current) FillIfEmpty(*current, "00.00.00");
  if (previous) FillIfEmpty(*previous, "00.00.00");

  // The rows laid out as the frame will draw them, to find where the cursor stops.
  const int32_t start = s.DigitX;
  int32_t cursor = start;
  const DigitRows rows = RowsOf(s);
  try {
    LayRow(nullptr, nullptr, rows.raceClock, cursor);
    LayRow(nullptr, nullptr, rows.gap, cursor);
    if (rows.previous) LayRow(nullptr, nullptr, *rows.previous, cursor);
    if (rows.current) LayRow(nullptr, nullptr, *rows.current, cursor);
  } catch (const EConvertError&) {
    // The frame stops at this glyph; DrawHud raises the error there.
  }
  s.DigitX = cursor;
  return start;
}

void DrawHud(TCanvas& c, const GameState& s, const Catalogue& p, int32_t cursor) {
  // 1, 2. The energy bar: its frame, then the fill, which may run leftwards below 0.
  const int end = int(std::clamp<int64_t>(80 + int64_t(s.EnergyPercent), -100000, 100000));
  BarRows(c, 180, clBlack, clGray, clSilver, clWhite);
  BarRows(c, end, clBlack, kDarkOrange, kOrange, clWhite);

  // 3. Labels and the place.
  c.Draw(80, 3, p.BmpEnergy);
  c.Draw(80, 23, p.BmpBestLabel);
  c.Draw(190, 5, p.BmpPosLabel);
  c.Draw(190, 20, Digit(p, s.RacePosition));
  c.Draw(200, 20, p.BmpSlash);
  c.Draw(210, 20, p.BmpDigit[2]);

  // 4 (SettleHud). 5 .. 8. Race clock, gap and its sign.
  const DigitRows rows = RowsOf(s);
  LayRow(&c, &p, rows.raceClock, cursor);
  c.Draw(80, 52, p.BmpDistanceLabel);
  LayRow(&c, &p, rows.gap, cursor);
  c.Draw(150, 52, s.GapNegative ? p.BmpMinus : p.BmpPlus);

  // 9. The lap before, from the second lap on.
  if (rows.previous) {
    c.Draw(220, 44, p.BmpPreviousLabel);
    LayRow(&c, &p, *rows.previous, cursor);
  }

  // 10, 11. Lap n of the track's total, and this lap's clock.
  c.Draw(235, 5, p.BmpLapLabel);
  c.Draw(265, 5, Digit(p, int64_t(s.Lap) + 1));
  c.Draw(285, 5, p.BmpSlash);
  c.Draw(305, 5, Digit(p, s.HudLapTotal));
  if (rows.current) LayRow(&c, &p, *rows.current, cursor);

  // 12, 13. The dial, and the needle as a narrow wedge from the corner to the tip.
  c.Draw(0, 0, p.BmpTacho);
  const NeedleTip tip = NeedleTipFor(s.Stride);
  c.Pen.Color = clOlive;
  c.MoveTo(5, 0);
  static constexpr int kBase[10][2] = {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
  for (const auto& b : kBase) {
    c.LineTo(tip.x, tip.y);
    c.LineTo(b[0], b[1]);
  }
}
