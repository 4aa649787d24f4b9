// Words in the generated pictures are the platform's pixel font: the mask holds
// exactly the pixels DrawText sets, cut below the lowest ink, and enlarges
// letter pixels into whole blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagen/fonts.h"
#include "platform/pixel_font.h"

namespace {

// The text as the platform draws it: 1 where DrawText set a pixel.
std::vector<Pixel> Drawn(const std::string& text) {
  const int w = TextWidth(text);
  std::vector<Pixel> px(size_t(w) * size_t(kFontHeight), 0);
  DrawText(TDeviceContext{px.data(), w, kFontHeight, w}, 0, 0, text, 1);
  return px;
}

TEST(WordMask, HoldsThePlatformFontsPixelsDownToTheLowestInk) {
  struct Case {
    std::string text;
    int rows;  // capitals stand on the baseline; a descender needs the last row
  };
  const Case cases[] = {{"START", 7}, {"(C) THE PLINOR DEVELOPERS", 7}, {"GAP 12", 7}, {"gap", 8}, {"", 0}};
  for (const Case& c : cases) {
    const Mask m = WordMask(c.text, 1, false);
    const std::vector<Pixel> px = Drawn(c.text);
    ASSERT_EQ(m.w, TextWidth(c.text)) << c.text;
    ASSERT_EQ(m.h, c.rows) << c.text;
    for (int y = 0; y < kFontHeight; ++y)
      for (int x = 0; x < m.w; ++x)
        ASSERT_EQ(m.Get(x, y), px[size_t(y) * size_t(m.w) + size_t(x)] != 0) << c.text << " at " << x << "," << y;
  }
}

TEST(WordMask, EnlargesEveryLetterPixelIntoAWholeBlock) {
  for (int scale : {2, 3}) {
    const Mask small = WordMask("EXIT", 1, false), big = WordMask("EXIT", scale, false);
    ASSERT_EQ(big.w, small.w * scale);
    ASSERT_EQ(big.h, small.h * scale);
    for (int y = 0; y < big.h; ++y)
      for (int x = 0; x < big.w; ++x) ASSERT_EQ(big.Get(x, y), small.Get(x / scale, y / scale)) << x << "," << y;
  }
}

}  // namespace
