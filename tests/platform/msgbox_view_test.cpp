// The message box as drawn into the game's 320 x 240 surface.
#include "platform/msgbox_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr Pixel kSentinel = 0x123456;

struct Drawn {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // changed pixels' bounds
  int textRows = 0;  // runs of rows holding black pixels: text lines and the button label
};

Drawn DrawInto(int w, int h, int stride, const MessageBoxView& box, std::vector<Pixel>& px) {
  px.assign(size_t(stride * h), kSentinel);
  DrawMessageBox(TDeviceContext{px.data(), w, h, stride}, box);
  Drawn d;
  bool inRun = false;
  for (int y = 0; y < h; ++y) {
    bool black = false;
    for (int x = 0; x < w; ++x) {
      const Pixel p = px[size_t(y * stride + x)];
      if (p == kSentinel) continue;
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      d.top = std::min(d.top, y);
      d.bottom = std::max(d.bottom, y);
      black = black || p == 0;
    }
    if (black && !inRun) ++d.textRows;
    inRun = black;
  }
  return d;
}

TEST(MessageBoxView, LongestMessageFitsCentredInTheGameSurface) {
  const MessageBoxView box{"Plinor", "Datei gfx\\Player.bmp kann nicht geöffnet werden."};
  std::vector<Pixel> px;
  const Drawn d = DrawInto(320, 240, 330, box, px);
  ASSERT_GE(d.right, 0) << "nothing drawn";
  // Inside, with room to spare on every side, and centred.
  EXPECT_GT(d.left, 0);
  EXPECT_GT(d.top, 0);
  EXPECT_LT(d.right, 319);
  EXPECT_LT(d.bottom, 239);
  EXPECT_LE(std::abs(d.left - (319 - d.right)), 1);
  EXPECT_LE(std::abs(d.top - (239 - d.bottom)), 1);
  EXPECT_GT((d.right - d.left) * (d.bottom - d.top), 100 * 40);
  // One or two lines of text plus the label of the OK button.
  EXPECT_GE(d.textRows, 2);
  EXPECT_LE(d.textRows, 3);
  for (int y = 0; y < 240; ++y)
    for (int x = 320; x < 330; ++x) ASSERT_EQ(px[size_t(y * 330 + x)], kSentinel);
}

TEST(MessageBoxView, ShortMessageGivesSmallerBoxAndTinySurfacesAreSafe) {
  std::vector<Pixel> px;
  const Drawn shortBox = DrawInto(320, 240, 320, {"Plinor", "GAME OVER"}, px);
  const Drawn longBox = DrawInto(320, 240, 320, {"Plinor", "Datei gfx\\Player.bmp kann nicht geöffnet werden."}, px);
  EXPECT_LT(shortBox.right - shortBox.left, longBox.right - longBox.left);
  EXPECT_EQ(shortBox.textRows, 2);  // the text and the button label

  // Far too small for the box: drawn clipped, nothing written outside.
  const Drawn tiny = DrawInto(20, 10, 24, {"Plinor", "GAME OVER"}, px);
  EXPECT_GE(tiny.right, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 24; ++x) ASSERT_EQ(px[size_t(y * 24 + x)], kSentinel);
}

}  // namespace
