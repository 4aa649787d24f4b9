// TDIB256: allocation rules, row layout, palette timing and the clipped conversion onto a surface.
#include "world/dib256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/errors.h"

namespace {

// Scans all BitsSize() bytes, row padding included, and so needs an instance that holds a buffer.
bool AllZero(const TDIB256& dib) {
  return std::all_of(dib.Bits(), dib.Bits() + dib.BitsSize(), [](uint8_t b) { return b == 0; });
}

TEST(Dib256Test, NewInstanceHasSizeButNoBufferUntilASizeChanges) {
  TDIB256 dib;
  EXPECT_EQ(dib.Width(), 320);
  EXPECT_EQ(dib.Height(), 200);
  EXPECT_EQ(dib.LastRow(), 199);
  EXPECT_EQ(dib.Bits(), nullptr);
  // Setting the width to the 320 it already has is no change, so no buffer appears. The height
  // going from 200 to 240 is what brings one, of 320 * 240 = 76800 bytes.
  dib.SetWidth(320);
  EXPECT_EQ(dib.Bits(), nullptr);
  dib.SetHeight(240);
  ASSERT_NE(dib.Bits(), nullptr);
  EXPECT_EQ(dib.LastRow(), 239);
  EXPECT_EQ(dib.RowBytes(), 320);
  EXPECT_EQ(dib.BitsSize(), 76800);
  EXPECT_TRUE(AllZero(dib));
}

TEST(Dib256Test, RowsArePaddedToWholeWords) {
  struct Case {
    int32_t width, rowBytes;
  };
  // Each width is rounded up to the next multiple of 4: 5 becomes 8 and 321 becomes 324, while 4,
  // 320 and 65532 are multiples already and stay.
  const Case cases[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}, {320, 320}, {321, 324}, {65532, 65532}};
  for (const Case& c : cases) {
    TDIB256 dib;
    dib.SetHeight(2);
    dib.SetWidth(c.width);
    EXPECT_EQ(dib.RowBytes(), c.rowBytes) << "width " << c.width;
    EXPECT_EQ(dib.BitsSize(), 2 * c.rowBytes) << "width " << c.width;
  }
}

TEST(Dib256Test, RowsAreStoredBottomUp) {
  struct Case {
    int32_t width, x, y;
    int32_t offset;
  };
  // The offset is (239 - y) * row bytes + x. At width 320, pixel (0, 0) lands at 239 * 320 = 76480
  // and (319, 239) at 0 * 320 + 319. Width 321 has rows of 324 bytes, so a renderer that
  // multiplied by the width instead would miss both of the last cases.
  const Case cases[] = {{320, 0, 0, 76480}, {320, 319, 239, 319}, {321, 0, 0, 239 * 324}, {321, 320, 1, 238 * 324 + 320}};
  for (const Case& c : cases) {
    TDIB256 dib;
    dib.SetWidth(c.width);
    dib.SetHeight(240);
    dib.PutPixel(c.x, c.y, 77);
    EXPECT_EQ(dib.Bits()[c.offset], 77) << c.width << ": " << c.x << "," << c.y;
    // A count of exactly one relies on the new buffer being zeroed, and shows that the store
    // touched no second byte.
    EXPECT_EQ(std::count(dib.Bits(), dib.Bits() + dib.BitsSize(), 77), 1);
  }
}

TEST(Dib256Test, OnlyADifferentSizeDiscardsThePicture) {
  TDIB256 dib;
  dib.SetHeight(240);
  dib.PutPixel(3, 4, 9);
  dib.SetHeight(240);
  dib.SetWidth(320);
  EXPECT_FALSE(AllZero(dib)) << "an equal value keeps the picture";
  dib.SetHeight(241);
  EXPECT_TRUE(AllZero(dib));
  EXPECT_EQ(dib.LastRow(), 240);
  // The buffer has to hold something again, or the check after AllocateBits would pass even if
  // that call cleared nothing.
  dib.PutPixel(3, 4, 9);
  dib.AllocateBits();
  EXPECT_TRUE(AllZero(dib));
}

TEST(Dib256Test, ZeroSizeMeansNoBuffer) {
  TDIB256 dib;
  dib.SetHeight(240);
  // One zero dimension is enough to drop the buffer. The height stays 240 meanwhile, so setting
  // the width to 10 is all it takes to get a new one.
  dib.SetWidth(0);
  EXPECT_EQ(dib.Bits(), nullptr);
  dib.SetWidth(10);
  EXPECT_NE(dib.Bits(), nullptr);
  dib.SetHeight(0);
  EXPECT_EQ(dib.Bits(), nullptr);
}

TEST(Dib256Test, AnImpossibleSizeRaisesOutOfMemoryAndLeavesNoBuffer) {
  TDIB256 dib;
  dib.SetHeight(240);
  dib.SetWidth(65532);
  // 65532 * 240 is 15,727,680 bytes and is allocated, but 65532 * 40000 = 2,621,280,000 is more
  // than an int32_t holds. The buffer of the earlier size must be gone after the throw too.
  EXPECT_THROW(dib.SetHeight(40000), EOutOfMemory);
  EXPECT_EQ(dib.Bits(), nullptr);
}

TEST(Dib256Test, PaletteEntriesAreStoredAtOnceButShownOnlyAfterUpdatePalette) {
  TDIB256 dib;
  dib.SetHeight(240);
  dib.PutPixel(0, 0, 5);
  // Red 10, green 20, blue 30; the highest byte is ignored.
  dib.SetPaletteEntry(5, 0x7F000000u + 10 + 20 * 256 + 30 * 65536);
  const TPaletteEntry& e = dib.LogPalette()[5];
  EXPECT_EQ(e.peRed, 10);
  EXPECT_EQ(e.peGreen, 20);
  EXPECT_EQ(e.peBlue, 30);
  EXPECT_EQ(e.peFlags, 4);

  // The fill is not black, so the first Draw has to write the black pixel expected at surface[0].
  std::vector<Pixel> surface(320 * 240, 0xABCDEF);
  const TDeviceContext dc{surface.data(), 320, 240, 320};
  dib.Draw(dc, 0, 0);
  EXPECT_EQ(surface[0], MakePixel(0, 0, 0)) << "the start palette is black";
  dib.UpdatePalette();
  dib.Draw(dc, 0, 0);
  EXPECT_EQ(surface[0], MakePixel(10, 20, 30));
  EXPECT_EQ(surface[1], MakePixel(0, 0, 0)) << "a pixel never written shows entry 0";
  dib.SetPaletteEntry(5, 0xFFFFFF);
  dib.Draw(dc, 0, 0);
  EXPECT_EQ(surface[0], MakePixel(10, 20, 30)) << "until the next UpdatePalette";
}

// A 5 x 4 picture whose pixel (x, y) has index 10 y + x, each index its own colour.
TDIB256 SmallPicture() {
  TDIB256 dib;
  dib.SetWidth(5);
  dib.SetHeight(4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) dib.PutPixel(x, y, uint8_t(10 * y + x));
  // Red is i, which keeps all 256 entries distinct, and green is one more, so swapped channels
  // show: entry 5 is red 5, green 6, blue 5. For 255 the sum carries into the highest byte, which
  // SetPaletteEntry ignores.
  for (int32_t i = 0; i < 256; ++i) dib.SetPaletteEntry(i, uint32_t(i) * 0x010101u + 0x000100u);
  dib.UpdatePalette();
  return dib;
}

TEST(Dib256Test, DrawConvertsEveryPixelInsideTheTargetAndNothingElse) {
  const TDIB256 dib = SmallPicture();
  const Pixel untouched = 0x123456;
  // A stride wider than the target and two rows more below it: margins that must stay.
  const int w = 8, h = 6, stride = 11, rows = h + 2;
  struct Case {
    int32_t x, y;
  };
  // Besides the plain and partly clipped positions, (-5, 0), (8, 0) and (0, -4) put the picture
  // just outside an edge, where an off-by-one in the clipping would paint one column or row. At
  // (5, 4) only 3 columns and 2 rows fit.
  const Case cases[] = {{0, 0},        {2, 1}, {-2, -1}, {5, 4}, {-5, 0}, {8, 0}, {0, -4}, {INT32_MIN, INT32_MAX},
                        {INT32_MAX, 0}};
  for (const Case& c : cases) {
    std::vector<Pixel> surface(size_t(stride) * rows, untouched);
    dib.Draw(TDeviceContext{surface.data(), w, h, stride}, c.x, c.y);
    for (int ty = 0; ty < rows; ++ty) {
      for (int tx = 0; tx < stride; ++tx) {
        // With c.x at INT32_MIN the difference does not fit in 32 bits, hence the 64-bit
        // arithmetic.
        const int64_t px = int64_t(tx) - c.x, py = int64_t(ty) - c.y;
        const bool inside = tx < w && ty < h && px >= 0 && px < 5 && py >= 0 && py < 4;
        const Pixel want = inside ? dib.ShownPalette()[size_t(10 * py + px)] : untouched;
        ASSERT_EQ(surface[size_t(ty) * stride + tx], want)
            << "drawn at " << c.x << "," << c.y << ", target pixel " << tx << "," << ty;
      }
    }
  }
}

TEST(Dib256Test, WithoutABufferDrawShowsNothing) {
  TDIB256 dib;
  std::vector<Pixel> surface(16, 0x42);
  dib.Draw(TDeviceContext{surface.data(), 4, 4, 4}, 0, 0);
  EXPECT_TRUE(std::all_of(surface.begin(), surface.end(), [](Pixel p) { return p == 0x42; }));
}

}  // namespace
