// The options page's plate, items and help, drawn over the frame.
#include "present/options_screen.h"

#include <algorithm>

#include "platform/pixel_font.h"

namespace {

// The menu's button plates (the generator's menu pictures): the plain one's
// dark blue and light rim, the highlighted one's orange, and their letters.
constexpr Pixel kPlate = 0x1A244A;
constexpr Pixel kRim = 0x96B0E0;
constexpr Pixel kInk = 0x080C1E;
constexpr Pixel kBar = 0xEC6E12;
constexpr Pixel kBarRim = 0xFFE260;
constexpr Pixel kLetters = 0xDEE6F6;
constexpr Pixel kChosenLetters = 0xFFFFFF;
constexpr Pixel kTitle = 0xFFE260;
constexpr Pixel kHelp = 0x96B0E0;

// The plate's place: over all three buttons and the copyright line.
constexpr int kLeft = 8, kTop = 4, kWidth = 304, kHeight = 232;
constexpr int kRowHeight = kFontHeight + 3;
constexpr int kFirstRow = kTop + 22;
constexpr int kLabelX = kLeft + 12;
constexpr int kValueX = kLeft + 160;

// Five rows of a triangle, its point at `tip`, opening downwards (+1) or upwards (-1).
void ArrowHead(TDeviceContext dc, int tip, int opens) {
  const int x = kLeft + kWidth - 10;
  for (int row = 0; row < 4; ++row) FillRect(dc, x - row, tip + opens * row, 2 * row + 1, 1, kHelp);
}

}  // namespace

size_t FirstOptionShown(size_t count, size_t chosen) {
  if (count <= kOptionsRowsShown) return 0;
  const size_t half = kOptionsRowsShown / 2;
  const size_t first = chosen > half ? chosen - half : 0;
  return std::min(first, count - kOptionsRowsShown);
}

void DrawOptionsPage(TCanvas& canvas, const std::string& title, const std::vector<OptionsLine>& lines, size_t chosen,
                     const std::string& help) {
  const TDeviceContext dc = canvas.Handle();
  FillRect(dc, kLeft - 1, kTop - 1, kWidth + 2, kHeight + 2, kInk);
  FillRect(dc, kLeft, kTop, kWidth, kHeight, kRim);
  FillRect(dc, kLeft + 1, kTop + 1, kWidth - 2, kHeight - 2, kPlate);
  DrawText(dc, (canvas.Width() - TextWidth(title)) / 2, kTop + 7, title, kTitle);
  const size_t first = FirstOptionShown(lines.size(), chosen);
  const size_t end = std::min(lines.size(), first + kOptionsRowsShown);
  for (size_t i = first; i < end; ++i) {
    const int y = kFirstRow + int(i - first) * kRowHeight;
    const bool isChosen = i == chosen;
    if (isChosen) {
      FillRect(dc, kLeft + 5, y - 2, kWidth - 10, kRowHeight + 1, kBarRim);
      FillRect(dc, kLeft + 6, y - 1, kWidth - 12, kRowHeight - 1, kBar);
    }
    const Pixel letters = isChosen ? kChosenLetters : kLetters;
    DrawText(dc, kLabelX, y, FitText(lines[i].label, kValueX - kLabelX - 6), letters);
    if (lines[i].value.empty()) continue;
    const std::string value = isChosen ? "< " + lines[i].value + " >" : lines[i].value;
    DrawText(dc, kValueX, y, FitText(value, kLeft + kWidth - 8 - kValueX), letters);
  }
  // More items above or below the ones shown: a small arrow head at the right.
  if (first > 0) ArrowHead(dc, kFirstRow + 1, +1);
  if (end < lines.size()) ArrowHead(dc, kFirstRow + int(kOptionsRowsShown - 1) * kRowHeight + 5, -1);
  DrawText(dc, (canvas.Width() - TextWidth(help)) / 2, kTop + kHeight - 13, FitText(help, kWidth - 8), kHelp);
}
