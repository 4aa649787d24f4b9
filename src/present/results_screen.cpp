// The results screen, the crash line and the leave question: text boxes in the
// pixel font over the frame, drawn in the colours of the message boxes.
#include "present/results_screen.h"

#include <algorithm>

#include "platform/message_table.h"
#include "platform/pixel_font.h"

namespace {

constexpr Pixel kBoxColour = 0x000000;
constexpr Pixel kBorderColour = 0x808080;
constexpr Pixel kTextColour = 0xFFFFFF;
constexpr Pixel kMarkColour = 0xFFD040;  // a best time
constexpr int kLineHeight = kFontHeight + 3;
constexpr int kPadding = 6;

// The colour a medal's word is drawn in over the title menu.
Pixel MedalColour(Medal medal) {
  switch (medal) {
    case Medal::Author: return 0x70F0A0;
    case Medal::Gold: return 0xFFD040;
    case Medal::Silver: return 0xD0D4E0;
    case Medal::Bronze: return 0xE09858;
    case Medal::None: break;
  }
  return kTextColour;
}

// A dark box with a grey border round lines of text, centred across the frame
// with its top at `top` (centred down it when top < 0). A line with '*' first
// is drawn in the mark colour, without the star.
void TextBox(TCanvas& canvas, const std::vector<std::string>& lines, int top) {
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, TextWidth(line));
  const int w = width + 2 * kPadding;
  const int h = int(lines.size()) * kLineHeight - 3 + 2 * kPadding;
  const int x = (canvas.Width() - w) / 2;
  const int y = top >= 0 ? top : (canvas.Height() - h) / 2;
  const TDeviceContext dc = canvas.Handle();
  FillRect(dc, x - 1, y - 1, w + 2, h + 2, kBorderColour);
  FillRect(dc, x, y, w, h, kBoxColour);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool marked = !lines[i].empty() && lines[i][0] == '*';
    DrawText(dc, x + kPadding, y + kPadding + int(i) * kLineHeight, marked ? lines[i].substr(1) : lines[i],
             marked ? kMarkColour : kTextColour);
  }
}

// The label filled with blanks to `width` letters (a German letter is two bytes
// of UTF-8 but one letter wide), so the times stand in one column.
size_t Letters(const std::string& text) {
  size_t letters = 0;
  for (const char c : text) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return letters;
}

std::string Padded(std::string label, size_t width) {
  const size_t letters = Letters(label);
  if (letters < width) label.append(width - letters, ' ');
  return label;
}

}  // namespace

std::string ResultTime(int64_t hundredths) {
  if (hundredths < 0) hundredths = 0;
  const int64_t minutes = hundredths / 6000, seconds = hundredths / 100 % 60, rest = hundredths % 100;
  std::string text = std::to_string(minutes) + ":";
  text += char('0' + seconds / 10);
  text += char('0' + seconds % 10);
  text += '.';
  text += char('0' + rest / 10);
  text += char('0' + rest % 10);
  return text;
}

std::vector<std::string> ResultLines(const RaceResult& r, const NewBests& news, bool assisted) {
  // The times stand in one column, eight letters in, or one past the longest
  // label ("Medaille").
  struct Row {
    bool marked;
    std::string label, value;
  };
  std::vector<Row> rows;
  rows.push_back({news.race, Words(Msg::ResultsRace),
                  ResultTime(r.raceTime) + (news.race ? "  " + Words(Msg::ResultsNewBest) : "")});
  rows.push_back({false, Words(Msg::ResultsRival), ResultTime(r.rivalTime)});
  rows.push_back({false, Words(Msg::ResultsPlace), std::to_string(r.place) + " / 2"});
  if (r.medal != Medal::None) {
    std::string medal = MedalWord(r.medal);
    if (news.medal) medal += "  " + Words(Msg::ResultsMedalNew);
    rows.push_back({news.medal, Words(Msg::ResultsMedal), medal});
  }
  for (size_t i = 0; i < r.laps.size(); ++i) {
    const bool best = i == r.bestLap;
    std::string value = ResultTime(r.laps[i]);
    if (best) value += "  " + Words(news.lap ? Msg::ResultsBestLapNew : Msg::ResultsBestLap);
    rows.push_back({best, Words(Msg::ResultsLap, std::to_string(i + 1)), value});
  }
  size_t column = 8;
  for (const Row& row : rows) column = std::max(column, Letters(row.label) + 1);
  std::vector<std::string> lines;
  for (const Row& row : rows) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
    std::string line = row.marked ? "*" : "";
    line += Padded(row.label, column);
    line += row.value;
    lines.push_back(line);
  }
  if (assisted) lines.push_back(Words(Msg::ResultsAssisted));
  return lines;
}

std::vector<std::string> ResultsBoxLines(const RaceResult& result, const NewBests& news, bool assisted) {
  std::vector<std::string> lines = {Words(Msg::ResultsTitle), ""};
  for (std::string& line : ResultLines(result, news, assisted)) lines.push_back(std::move(line));
  lines.push_back("");
  lines.push_back(Words(Msg::ResultsKeys));
  return lines;
}

void DrawResults(TCanvas& canvas, const RaceResult& result, const NewBests& news, bool assisted) {
  TextBox(canvas, ResultsBoxLines(result, news, assisted), -1);
}

std::string CrashText(CrashCause cause) {
  return Words(cause == CrashCause::InTheRiver ? Msg::CrashInTheRiver : Msg::CrashEnergyGone);
}

void DrawCrashLine(TCanvas& canvas, CrashCause cause) { TextBox(canvas, {CrashText(cause)}, 96); }

// The box's padding and its border on either side take their part of the width.
void DrawNotice(TCanvas& canvas, const std::string& text, int top) {
  TextBox(canvas, {FitText(text, canvas.Width() - 2 * kPadding - 2)}, top);
}

void DrawLeaveQuestion(TCanvas& canvas) {
  TextBox(canvas, {Words(Msg::LeaveQuestion), "", Words(Msg::LeaveKey), Words(Msg::GoOnKey)}, -1);
}

void DrawCountdownSign(TCanvas& canvas, const std::string& sign) {
  constexpr int kScale = 6;
  constexpr Pixel kBlank = 0xFF00FF;  // never a colour of the font's text
  const int w = TextWidth(sign);
  TCanvas small(w, kFontHeight);
  FillRect(small.Handle(), 0, 0, w, kFontHeight, kBlank);
  DrawText(small.Handle(), 0, 0, sign, kTextColour);
  const int x = (canvas.Width() - w * kScale) / 2;
  const int y = (canvas.Height() - kFontHeight * kScale) / 2;
  const TDeviceContext dc = canvas.Handle();
  // On a box of the notices' colours, so that the sign reads over the start
  // line's checks and any ground.
  const int pad = 2 * kPadding;
  FillRect(dc, x - pad - 1, y - pad - 1, w * kScale + 2 * pad + 2, kFontHeight * kScale + 2 * pad + 2, kBorderColour);
  FillRect(dc, x - pad, y - pad, w * kScale + 2 * pad, kFontHeight * kScale + 2 * pad, kBoxColour);
  for (int row = 0; row < kFontHeight; ++row)
    for (int col = 0; col < w; ++col)
      if (small.At(col, row) != kBlank) FillRect(dc, x + col * kScale, y + row * kScale, kScale, kScale, kTextColour);
}

void DrawMenuTrackName(TCanvas& canvas, const std::string& name, const BestTimes& best) {
  // In the ten rows between Start (84 .. 113) and Options (from 124), with a
  // dark outline so it reads over any ground; the track's best race and medal
  // beside the name on the same line, the medal in its own colour.
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
  std::string text = "< ";
  text += name;
  text += " >";
  if (best.race > 0) {
    text += "  ";
    text += ResultTime(best.race);
  }
  std::string medal = best.medal != Medal::None ? MedalWord(best.medal) : std::string();
  std::string full = text;
  if (!medal.empty()) {
    full += ' ';
    full += medal;
  }
  // A line too wide for the frame (a long name) is cut to fit, in one colour.
  const int room = canvas.Width() - 4;
  if (TextWidth(full) > room) {
    full = FitText(full, room);
    medal.clear();
  }
  const int x = (canvas.Width() - TextWidth(full)) / 2;
  const int y = 115;
  const TDeviceContext dc = canvas.Handle();
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) DrawText(dc, x + dx, y + dy, full, kBoxColour);
  DrawText(dc, x, y, full, kTextColour);
  if (!medal.empty()) DrawText(dc, x + TextWidth(full) - TextWidth(medal), y, medal, MedalColour(best.medal));
}
