// The frame surface's canvas: transparent and opaque copies, clipping at every
// edge, pen lines without their end pixel, change counting, and flat rectangles
// in a device context.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/bmp_fixture.h"

using namespace bmpfix;

namespace {

constexpr Pixel kMagenta = 0xFF00FF;

// Goes through a complete 24-bit file, so these tests also depend on LoadFromMemory. The positive
// height goes with topDown = false in PackPixels: the rows are stored bottom-up although the
// caller lists them from the top.
TBitmap Picture(int w, int h, const std::vector<Pixel>& topDown, bool transparent) {
  BmpRecipe s;
  s.width = w;
  s.height = h;
  s.bits = 24;
  s.data = PackPixels(topDown, w, h, 24, false);
  const std::vector<uint8_t> bytes = MakeBmp(s);
  TBitmap pic;
  pic.LoadFromMemory(bytes.data(), bytes.size());
  pic.Transparent = transparent;
  return pic;
}

// Gives every surface pixel its own colour, so any change is visible.
void FillPattern(TCanvas& c) {
  // Writes straight through the handle, stepping rows by stride, not width. Pixel (2, 1) becomes
  // 0x010042. Colours stay distinct up to a width of 64, beyond which a row would run into the
  // next one's values; none is black.
  TDeviceContext dc = c.Handle();
  for (int y = 0; y < dc.height; ++y)
    for (int x = 0; x < dc.width; ++x) dc.pixels[y * dc.stride + x] = Pixel(0x010000 + y * 64 + x);
}

TEST(Canvas, StartsBlackAndHandleWritesTheSurface) {
  TCanvas c(7, 5);
  EXPECT_EQ(c.Width(), 7);
  EXPECT_EQ(c.Height(), 5);
  EXPECT_EQ(c.Pixels(), std::vector<Pixel>(35, 0));
  TDeviceContext dc = c.Handle();
  EXPECT_EQ(dc.width, 7);
  EXPECT_EQ(dc.height, 5);
  // Rows may be longer than the visible width, so the last pixel is at 4 * stride + 6. A smaller
  // stride would make rows overlap, hence the assertion before the write.
  ASSERT_GE(dc.stride, 7);
  dc.pixels[4 * dc.stride + 6] = 0x123456;
  EXPECT_EQ(c.At(6, 4), 0x123456u);
}

TEST(CanvasDraw, TransparentPictureLeavesOutEveryPixelOfTheCornerColour) {
  // In the top-down list of 4 x 3 pixels the bottom-left one is element 8, magenta, while the
  // top-left one is red. Taking the transparent colour from the wrong corner would leave out red
  // pixels and fail.
  const Pixel r = 0xFF0000, g = 0x00FF00;
  // Magenta at the bottom-left and scattered inside; red and green elsewhere.
  const std::vector<Pixel> px = {r, kMagenta, g, r, kMagenta, g, r, kMagenta, kMagenta, r, g, g};
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    TCanvas c(8, 6);
    FillPattern(c);
    const std::vector<Pixel> before = c.Pixels();
    c.Draw(2, 1, Picture(4, 3, px, transparent));
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
        const Pixel own = inside ? px[size_t((y - 1) * 4 + (x - 2))] : 0;
        // An opaque copy replaces magenta pixels too; a transparent one keeps the pattern that was
        // saved before the draw.
        const bool replaced = inside && !(transparent && own == kMagenta);
        EXPECT_EQ(c.At(x, y), replaced ? own : before[size_t(y * 8 + x)]) << x << "," << y;
      }
    }
  }
}

TEST(CanvasDraw, NothingVisibleIsDrawnForEmptyOrAllTransparentPictures) {
  TCanvas c(6, 4);
  FillPattern(c);
  const std::vector<Pixel> before = c.Pixels();
  c.Draw(1, 1, Picture(3, 2, std::vector<Pixel>(6, kMagenta), true));
  TBitmap empty;
  empty.Transparent = true;
  c.Draw(0, 0, empty);
  c.Draw(0, 0, static_cast<const TBitmap*>(nullptr));
  // One comparison covers all three draws, since each has to leave the pattern as it was.
  EXPECT_EQ(c.Pixels(), before);
}

TEST(CanvasDraw, PointerDrawsLikeReference) {
  TCanvas c(4, 4);
  const TBitmap pic = Picture(2, 2, {1, 2, 3, 4}, false);
  c.Draw(1, 1, &pic);
  EXPECT_EQ(c.At(1, 1), 1u);
  EXPECT_EQ(c.At(2, 2), 4u);
}

TEST(CanvasDraw, PicturesAreCutOffAtEveryEdge) {
  constexpr int kCW = 10, kCH = 8;
  struct Case {
    int pw, ph, x, y;
  };
  // Besides partial cuts, the list has pictures that just miss the surface (x = 10 and x = -4),
  // one larger than it on all sides, and one 320 wide at -315, of which source columns 315 to 319
  // land on x = 0 to 4.
  const Case cases[] = {
      {4, 3, 0, 0},     {4, 3, 8, 2},      {4, 3, 3, 6},  {4, 3, -2, 1}, {4, 3, 2, -2},      {4, 3, -3, -2},
      {4, 3, 9, 7},     {4, 3, 10, 0},     {4, 3, -4, 0}, {4, 3, 0, -3}, {4, 3, INT_MAX, 0}, {4, 3, INT_MIN, INT_MIN},
      {14, 12, -2, -3}, {320, 3, -315, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.pw << "x" << k.ph << " at " << k.x << "," << k.y);
    std::vector<Pixel> px(size_t(k.pw * k.ph));
    for (size_t i = 0; i < px.size(); ++i) px[i] = Pixel(0x100000 + i);
    TCanvas c(kCW, kCH);
    c.Draw(k.x, k.y, Picture(k.pw, k.ph, px, false));
    for (int y = 0; y < kCH; ++y) {
      for (int x = 0; x < kCW; ++x) {
        // The subtraction needs 64 bits: for k.x = INT_MIN and x = 0 the result is 2147483648, one
        // more than an int can hold.
        const int64_t sx = int64_t(x) - k.x, sy = int64_t(y) - k.y;
        const bool covered = sx >= 0 && sy >= 0 && sx < k.pw && sy < k.ph;
        EXPECT_EQ(c.At(x, y), covered ? px[size_t(sy * k.pw + sx)] : 0u) << x << "," << y;
      }
    }
  }
}

using Points = std::set<std::pair<int, int>>;

struct LineCase {
  const char* name;
  std::vector<std::pair<int, int>> path;  // MoveTo the first point, LineTo each other
  Points expected;
};

// Both ends are included, so a line from x = 3 to x = 8 is expected as Row(5, 3, 7), and the same
// line drawn backwards as Row(5, 4, 8).
Points Row(int y, int from, int to) {
  Points p;
  for (int x = from; x <= to; ++x) p.insert({x, y});
  return p;
}

// (0, 0) .. (n - 1, n - 1).
Points Diagonal(int n) {
  Points p;
  for (int i = 0; i < n; ++i) p.insert({i, i});
  return p;
}

TEST(CanvasLines, StartPixelDrawnEndPixelLeftOutClippedPerPixel) {
  constexpr int kCW = 20, kCH = 12;
  // A slope steps along its longer axis and rounds the other coordinate to the nearest pixel. From
  // (0, 0) to (6, 2) the row is x / 3: 0.33 gives 0 at x = 1, 0.67 gives 1 at x = 2, and 1.67
  // gives 2 at x = 5.
  const LineCase cases[] = {
      {"along a row, n > 0", {{3, 5}, {8, 5}}, Row(5, 3, 7)},
      {"along a row, n < 0", {{8, 5}, {3, 5}}, Row(5, 4, 8)},
      {"one step", {{4, 4}, {5, 4}}, {{4, 4}}},
      {"ends where it starts", {{4, 4}, {4, 4}}, {}},
      {"down a column", {{2, 1}, {2, 5}}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"up a column", {{2, 5}, {2, 1}}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
      {"diagonals joined at their ends", {{1, 1}, {4, 4}, {7, 1}}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 3}, {6, 2}}},
      {"shallow slope", {{0, 0}, {6, 2}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {"steep slope", {{0, 0}, {2, 6}}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
      {"from far above", {{5, -50}, {5, 3}}, {{5, 0}, {5, 1}, {5, 2}}},
      {"past the bottom-right", {{15, 10}, {40, 10}}, Row(10, 15, 19)},
      {"across the whole surface from far away", {{-1000000000, 6}, {1000000000, 6}}, Row(6, 0, 19)},
      {"through the corner from outside", {{-3, -3}, {3, 3}}, {{0, 0}, {1, 1}, {2, 2}}},
      {"wholly outside", {{-5, -5}, {-1, 30}}, {}},
      {"from the integer limits", {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}, Diagonal(12)},
      // Long slopes whose visible part starts far into the line, halves rounded away from the start.
      {"shallow from far left, through a half", {{-1000, 0}, {1000, 7}}, Row(4, 0, 19)},
      {"shallow from far right, a step at the last pixel",
       {{1000, 7}, {-1000, 0}},
       [] {
         // At x = 0 the line has risen 1000 * 7 / 2000 = 3.5 rows from its start at y = 7. Rounded
         // away from the start that is 4, so y = 3. At x = 1 it is 3.4965, rounded to 3, so y = 4.
         Points p = Row(4, 1, 19);
         p.insert({0, 3});
         return p;
       }()},
      {"steep from far above",
       {{0, -1000}, {5, 1000}},
       [] {
         // At y = 0 the column is 1000 * 5 / 2000 = 2.5, rounded away from the start to 3; at y =
         // 11 it is about 2.53, still 3.
         Points p;
         for (int y = 0; y < 12; ++y) p.insert({3, y});
         return p;
       }()},
  };
  // TColor keeps red in its lowest byte, so 33023 is 0x0080FF, while the surface pixel has red on
  // top and must read 0xFF8000. Swapped channels would show.
  const TColor orange = 33023;  // red 255, green 128
  for (const LineCase& k : cases) {
    SCOPED_TRACE(k.name);
    TCanvas c(kCW, kCH);
    c.Pen.Color = orange;
    c.MoveTo(k.path[0].first, k.path[0].second);
    for (size_t i = 1; i < k.path.size(); ++i) c.LineTo(k.path[i].first, k.path[i].second);
    Points drawn;
    for (int y = 0; y < kCH; ++y) {
      for (int x = 0; x < kCW; ++x) {
        // Black counts as not drawn, which works because each case gets a fresh canvas and the pen
        // is not black.
        if (c.At(x, y) == 0) continue;
        drawn.insert({x, y});
        EXPECT_EQ(c.At(x, y), 0xFF8000u);
      }
    }
    EXPECT_EQ(drawn, k.expected);
  }
}

TEST(CanvasLines, PenEndsAtTheTarget) {
  TCanvas c(10, 10);
  c.Pen.Color = clWhite;
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  c.MoveTo(7, 7);
  c.LineTo(7, 9);
  c.LineTo(3, 9);  // starts at (7, 9), left undrawn by the line before
  EXPECT_EQ(c.At(7, 9), 0xFFFFFFu);
  EXPECT_EQ(c.At(4, 9), 0xFFFFFFu);
  EXPECT_EQ(c.At(3, 9), 0u);
  // MoveTo takes the pen away from (5, 1) without drawing there, so the first line's end pixel
  // stays black.
  EXPECT_EQ(c.At(5, 1), 0u);
}

TEST(FillRect, FillsTheRectangleCutToTheContextAndNothingElse) {
  // A 10 x 6 context inside rows of 13, whose last three columns must stay untouched.
  constexpr int kW = 10, kH = 6, kStride = 13;
  constexpr Pixel kSentinel = 0xABCDEF, kInk = 0x123456;
  struct Case {
    int64_t x, y, w, h;
  };
  // The cases include a zero width, a negative height and rectangles wholly outside. In the one
  // with the huge negative x, x + w is -1, so it ends just left of the context.
  const Case cases[] = {
      {2, 1, 3, 2},    {0, 0, kW, kH}, {-4, -2, 7, 4},
      {8, 4, 9, 9},    {3, 2, 0, 5},   {3, 2, 4, -1},
      {-20, 0, 5, kH}, {kW, 0, 3, 3},  {INT64_MIN / 2, 1, INT64_MAX / 2, 2},
      {1, 5, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.w << "x" << k.h << " at " << k.x << "," << k.y);
    // The sentinel fills whole rows first, then the ten visible columns are cleared, leaving the
    // three spare ones marked. A fill that ran past the width would overwrite a mark.
    std::vector<Pixel> px(size_t(kStride * kH), kSentinel);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[size_t(y * kStride + x)] = 0;
    FillRect(TDeviceContext{px.data(), kW, kH, kStride}, k.x, k.y, k.w, k.h, kInk);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kStride; ++x) {
        // Comparing x - k.x with k.w avoids forming the right edge as a sum, and the differences
        // fit 64 bits for all the cases listed.
        const bool covered = x < kW && x >= k.x && y >= k.y && x - k.x < k.w && y - k.y < k.h;
        const Pixel expected = x >= kW ? kSentinel : covered ? kInk : 0;
        ASSERT_EQ(px[size_t(y * kStride + x)], expected) << x << "," << y;
      }
    }
  }
  FillRect(TDeviceContext{}, 0, 0, 5, 5, kInk);  // a context without pixels takes nothing
}

TEST(Canvas, EveryDrawingCallAndHandleCountsAsAChange) {
  TCanvas c(4, 4);
  const TBitmap pic = Picture(1, 1, {0x010101}, false);
  // The version is read again before each step, so that an earlier rise cannot hide a call that
  // fails to count. The tests ask for a larger number, not for exactly one more.
  uint64_t v = c.Version();
  // Taking the handle has to count even if nothing is written, because later writes go through its
  // raw pointer, where the canvas cannot notice them.
  c.Handle();
  EXPECT_GT(c.Version(), v);
  v = c.Version();
  c.Draw(0, 0, pic);
  EXPECT_GT(c.Version(), v);
  v = c.Version();
  // MoveTo and LineTo are measured together, so this does not settle whether MoveTo alone counts.
  c.MoveTo(0, 0);
  c.LineTo(3, 3);
  EXPECT_GT(c.Version(), v);
}

}  // namespace
