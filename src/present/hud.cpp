// The head-up display, drawn anew in every race frame at fixed places. Figures
// are rows of digit pictures laid out glyph by glyph with DigitX.
#include "present/hud.h"

#include <algorithm>
#include <cmath>

#include "platform/convert.h"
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

// The digit picture of character `position` (counted from 1) of a text.
const TBitmap* DigitOf(const Catalogue& p, const std::string& text, size_t position) {
  // One character converts only when it is a decimal digit; anything else (or
  // a text too short) raises the conversion error, which ends the frame.
  return Digit(p, StrToInt(position <= text.size() ? text.substr(position - 1, 1) : std::string()));
}

// A row that ends at a conversion error leaves DigitX where it was, so the
// next frame's first row starts further right; it saturates rather than
// overflow, and a glyph that far out is simply off the surface.
void Glyph(TCanvas& c, GameState& s, int x0, int y, const TBitmap* picture) {
  c.Draw(AddClamped(x0, s.DigitX), y, picture);
  s.DigitX = AddClamped(s.DigitX, 10);
}

// MM.SS.hh: eight glyphs, the separator picture in place of both full stops.
void ClockRow(TCanvas& c, GameState& s, const Catalogue& p, const std::string& text, int x0, int y) {
  for (size_t position : {1u, 2u, 0u, 4u, 5u, 0u, 7u, 8u})
    Glyph(c, s, x0, y, position ? DigitOf(p, text, position) : &p.BmpDigit[10]);
  s.DigitX = 0;
}

// Four digits as two pairs with the separator between them.
void GapRow(TCanvas& c, GameState& s, const Catalogue& p, const std::string& text, int x0, int y) {
  for (size_t position : {1u, 2u, 0u, 3u, 4u}) Glyph(c, s, x0, y, position ? DigitOf(p, text, position) : &p.BmpDigit[10]);
  s.DigitX = 0;
}

void FillIfEmpty(std::string& text, const char* zeros) {
  if (text.empty()) text = zeros;
}

// The lap texts exist for laps 0 .. 8; a lap beyond them shows nothing.
std::string* LapText(GameState& s, int64_t lap) {
  if (lap < 0 || lap >= int64_t(s.LapTimes.size())) return nullptr;
  return &s.LapTimes[size_t(lap)];
}

}  // namespace

NeedleTip NeedleTipFor(int32_t stride) {
  const int32_t k = int32_t(uint32_t(stride / 3) & 255u);
  return {int(std::trunc(SinByte(k) * 50)), int(std::trunc(CosByte(k) * 50))};
}

void DrawHud(TCanvas& c, GameState& s, const Catalogue& p) {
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

  // 4. Texts not written yet show as zeros, and keep them.
  std::string* current = LapText(s, s.Lap);
  std::string* previous = s.Lap > 0 ? LapText(s, int64_t(s.Lap) - 1) : nullptr;
  FillIfEmpty(s.GapText, "0000");
  FillIfEmpty(s.RaceTimeText, "00.00.00");
  if (current) FillIfEmpty(*current, "00.00.00");
  if (previous) FillIfEmpty(*previous, "00.00.00");

  // 5 .. 8. Race clock, gap and its sign.
  ClockRow(c, s, p, s.RaceTimeText, 80, 37);
  c.Draw(80, 52, p.BmpDistanceLabel);
  GapRow(c, s, p, s.GapText, 160, 52);
  c.Draw(150, 52, s.GapNegative ? p.BmpMinus : p.BmpPlus);

  // 9. The lap before, from the second lap on.
  if (previous) {
    c.Draw(220, 44, p.BmpPreviousLabel);
    ClockRow(c, s, p, *previous, 235, 57);
  }

  // 10, 11. Lap n of the track's total, and this lap's clock.
  c.Draw(235, 5, p.BmpLapLabel);
  c.Draw(265, 5, Digit(p, int64_t(s.Lap) + 1));
  c.Draw(285, 5, p.BmpSlash);
  c.Draw(305, 5, Digit(p, s.HudLapTotal));
  if (current) ClockRow(c, s, p, *current, 235, 18);

  // 12, 13. The dial, and the needle as a narrow wedge from the corner to the tip.
  c.Draw(0, 0, p.BmpTacho);
  const NeedleTip tip = NeedleTipFor(s.Stride);
  c.Pen.Color = clOlive;
  c.MoveTo(5, 0);
  static constexpr int kBase[10][2] = {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0},
                                       {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
  for (const auto& b : kBase) {
    c.LineTo(tip.x, tip.y);
    c.LineTo(b[0], b[1]);
  }
}
