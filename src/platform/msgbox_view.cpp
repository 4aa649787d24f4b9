// Draws a message box in the look of a plain desktop dialog: raised grey body,
// blue caption bar, the text wrapped at word boundaries, and an OK button.
#include "platform/msgbox_view.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixel_font.h"

namespace {

constexpr Pixel kBody = 0xD4D0C8;
constexpr Pixel kDark = 0x404040;
constexpr Pixel kShadow = 0x808080;
constexpr Pixel kLight = 0xFFFFFF;
constexpr Pixel kCaptionBar = 0x0A246A;
constexpr Pixel kCaptionText = 0xFFFFFF;
constexpr Pixel kText = 0x000000;

constexpr int kBorder = 2;  // two bevelled lines around the body
constexpr int kCaptionHeight = 12;
constexpr int kPad = 8;  // space around text and button
constexpr int kLineHeight = kFontHeight + 2;
constexpr int kButtonWidth = 48;
constexpr int kButtonHeight = 16;
constexpr int kMinBoxWidth = 120;
constexpr int kMaxBoxWidth = 360;  // beyond this, long texts read better wrapped
constexpr int kScreenMargin = 4;

// A one-pixel bevel: light along the top and left, dark along the bottom and right.
void Bevel(const TDeviceContext& dc, int x, int y, int w, int h, Pixel light, Pixel dark) {
  FillRect(dc, x, y, w, 1, light);
  FillRect(dc, x, y, 1, h, light);
  FillRect(dc, x, y + h - 1, w, 1, dark);
  FillRect(dc, x + w - 1, y, 1, h, dark);
}

void DrawButton(const TDeviceContext& dc, int x, int y) {
  FillRect(dc, x, y, kButtonWidth, kButtonHeight, kBody);
  Bevel(dc, x, y, kButtonWidth, kButtonHeight, kLight, kDark);
  Bevel(dc, x + 1, y + 1, kButtonWidth - 2, kButtonHeight - 2, kBody, kShadow);
  const std::string label = "OK";
  DrawText(dc, x + (kButtonWidth - TextWidth(label)) / 2, y + (kButtonHeight - kFontHeight) / 2 + 1, label, kText);
}

}  // namespace

void DrawMessageBox(TDeviceContext dc, const MessageBoxView& box) {
  if (dc.pixels == nullptr || dc.width <= 0 || dc.height <= 0) return;
  const int inner = 2 * (kBorder + kPad);
  const int maxWidth = std::max(std::min(dc.width - 2 * kScreenMargin, kMaxBoxWidth), inner + kFontHeight);
  const std::vector<std::string> lines = WrapText(box.text, maxWidth - inner);

  int textWidth = kButtonWidth;
  for (const std::string& line : lines) textWidth = std::max(textWidth, TextWidth(line));
  textWidth = std::max(textWidth, TextWidth(box.caption) + 4);
  const int width = std::min(maxWidth, std::max(kMinBoxWidth, textWidth + inner));
  // Offsets from the top of the box; the last text line's spacing counts as part of the gap.
  const int textTop = kBorder + kCaptionHeight + kPad;
  const int buttonTop = textTop + int(lines.size()) * kLineHeight - (kLineHeight - kFontHeight) + kPad;
  const int height = buttonTop + kButtonHeight + kPad + kBorder;
  const int x = (dc.width - width) / 2;
  const int y = (dc.height - height) / 2;

  FillRect(dc, x, y, width, height, kBody);
  Bevel(dc, x, y, width, height, kBody, kDark);
  Bevel(dc, x + 1, y + 1, width - 2, height - 2, kLight, kShadow);

  const int barX = x + kBorder, barY = y + kBorder, barWidth = width - 2 * kBorder;
  FillRect(dc, barX, barY, barWidth, kCaptionHeight, kCaptionBar);
  DrawText(dc, barX + 3, barY + 2, FitText(box.caption, barWidth - 6), kCaptionText);

  int lineY = y + textTop;
  for (const std::string& line : lines) {
    DrawText(dc, x + kBorder + kPad, lineY, line, kText);
    lineY += kLineHeight;
  }
  DrawButton(dc, x + (width - kButtonWidth) / 2, y + buttonTop);
}

void DrawBoxFrame(BoxFrame& frame, const TCanvas* surface, int clientWidth, int clientHeight, const MessageBoxView& box) {
  if (surface) {
    frame.width = surface->Width();
    frame.height = surface->Height();
    frame.pixels = surface->Pixels();
  } else {
    frame.width = clientWidth;
    frame.height = clientHeight;
    frame.pixels.assign(size_t(frame.width) * size_t(frame.height), PixelFromColor(clBtnFace));
  }
  DrawMessageBox(TDeviceContext{frame.pixels.data(), frame.width, frame.height, frame.width}, box);
}
