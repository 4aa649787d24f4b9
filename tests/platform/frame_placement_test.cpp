// The frame's place in a window or on the display: the largest whole scale
// that fits, centred, never cut off; and the screen composed from it, black
// around a nearest-neighbour copy of the frame; and the whole-multiple scaler
// the window draws with, pixel for pixel that copy.
#include "platform/frame_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct PlaceCase {
  int screenW, screenH;
  FramePlace expected;
};

// The game's 320 x 240 frame in windows a player may give it.
TEST(FramePlacement, TheLargestWholeScaleCentredInTheWindow) {
  const std::vector<PlaceCase> table = {
      {320, 240, {0, 0, 320, 240}},      // the window as made: the frame fills it
      {400, 300, {40, 30, 320, 240}},    // a little larger: black margins all round
      {639, 479, {159, 119, 320, 240}},  // one pixel short of twice: still 1
      {640, 480, {0, 0, 640, 480}},      // exactly twice
      {641, 481, {0, 0, 640, 480}},      // the odd pixel goes to the right and bottom
      {700, 500, {30, 10, 640, 480}},
      {1024, 768, {32, 24, 960, 720}},   // the display of the window tests, fullscreen
      {1366, 768, {203, 24, 960, 720}},  // wide: the height limits
      {1920, 1080, {320, 60, 1280, 960}},
      {3840, 2160, {480, 0, 2880, 2160}},
      {330, 1000, {5, 380, 320, 240}},  // tall: the width limits
      {1280, 250, {480, 5, 320, 240}},
      {2560, 1440, {320, 0, 1920, 1440}},  // a maximised window on a large display
  };
  for (const PlaceCase& c : table)
    EXPECT_EQ(PlaceFrame(320, 240, c.screenW, c.screenH), c.expected) << c.screenW << " x " << c.screenH;
}

// A screen smaller than the frame (a window manager that ignores the minimum
// size) shows all of it, shrunk in its proportions, rather than a part.
TEST(FramePlacement, ASmallerScreenShrinksTheFrameRatherThanCuttingIt) {
  const std::vector<PlaceCase> table = {
      {160, 120, {0, 0, 160, 120}},  {319, 240, {0, 0, 319, 239}},  // the width runs short: 319 * 240 / 320 rows
      {200, 100, {33, 0, 133, 100}},                                // the height runs short
      {320, 239, {1, 0, 318, 239}},  {1, 1, {0, 0, 1, 1}},         {3, 1, {1, 0, 1, 1}},
  };
  for (const PlaceCase& c : table)
    EXPECT_EQ(PlaceFrame(320, 240, c.screenW, c.screenH), c.expected) << c.screenW << " x " << c.screenH;
}

TEST(FramePlacement, NothingIsPlacedOnAnEmptyScreenOrForAnEmptyFrame) {
  EXPECT_EQ(PlaceFrame(320, 240, 0, 480), FramePlace{});
  EXPECT_EQ(PlaceFrame(320, 240, 640, 0), FramePlace{});
  EXPECT_EQ(PlaceFrame(320, 240, -5, -5), FramePlace{});
  EXPECT_EQ(PlaceFrame(0, 240, 640, 480), FramePlace{});
  EXPECT_EQ(PlaceFrame(320, 0, 640, 480), FramePlace{});
}

// Over a grid of screen sizes: the place lies on the screen, is a whole
// multiple of the frame whenever the frame fits, the next multiple would not
// fit, and the margins on either side differ by at most one pixel.
TEST(FramePlacement, EveryScreenSizeGetsTheFrameWholeCentredAndAsLargeAsFits) {
  for (int frameW : {320, 7}) {
    const int frameH = frameW == 320 ? 240 : 5;
    for (int w = 1; w <= 1300; w += 17)
      for (int h = 1; h <= 1000; h += 13) {
        const FramePlace p = PlaceFrame(frameW, frameH, w, h);
        SCOPED_TRACE(testing::Message() << frameW << " x " << frameH << " on " << w << " x " << h);
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + p.width, w);
        ASSERT_LE(p.y + p.height, h);
        ASSERT_GT(p.width, 0);
        ASSERT_GT(p.height, 0);
        ASSERT_LE(w - p.width - 2 * p.x, 1);
        ASSERT_LE(h - p.height - 2 * p.y, 1);
        if (w < frameW || h < frameH) {
          ASSERT_TRUE(p.width == w || p.height == h);  // shrunk until one side touches
          continue;
        }
        ASSERT_EQ(p.width % frameW, 0);
        const int scale = p.width / frameW;
        ASSERT_EQ(p.height, frameH * scale);
        ASSERT_TRUE(frameW * (scale + 1) > w || frameH * (scale + 1) > h);
      }
  }
}

// A 3 x 2 frame whose pixels all differ.
std::vector<Pixel> SmallFrame() { return {0x110000, 0x220000, 0x330000, 0x001100, 0x002200, 0x003300}; }

// The screen is black outside the place, and inside each screen pixel shows
// the frame pixel it falls on.
void ExpectComposed(const std::vector<Pixel>& screen, int w, int h, const FramePlace& p,
                    const std::vector<Pixel>& frame, int frameW, int frameH) {
  ASSERT_EQ(screen.size(), size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
      const Pixel want = inside ? frame[size_t((y - p.y) * frameH / p.height * frameW + (x - p.x) * frameW / p.width)]
                                : MakePixel(0, 0, 0);
      ASSERT_EQ(screen[size_t(y) * size_t(w) + size_t(x)], want) << "at " << x << "," << y;
    }
}

TEST(ComposeScreenTest, TheFrameInWholeBlocksWithBlackAround) {
  const std::vector<Pixel> frame = SmallFrame();
  const FramePlace p = PlaceFrame(3, 2, 11, 7);
  ASSERT_EQ(p, (FramePlace{1, 0, 9, 6}));
  std::vector<Pixel> screen(5, 0xFFFFFF);  // whatever it held before is replaced
  ComposeScreen(frame.data(), 3, 2, p, screen, 11, 7);
  ExpectComposed(screen, 11, 7, p, frame, 3, 2);
  // Spot checks of the blocks' corners, written out.
  EXPECT_EQ(screen[0 * 11 + 0], 0u);
  EXPECT_EQ(screen[0 * 11 + 1], 0x110000u);
  EXPECT_EQ(screen[2 * 11 + 3], 0x110000u);
  EXPECT_EQ(screen[2 * 11 + 4], 0x220000u);
  EXPECT_EQ(screen[3 * 11 + 9], 0x003300u);
  EXPECT_EQ(screen[5 * 11 + 9], 0x003300u);
  EXPECT_EQ(screen[6 * 11 + 10], 0u);
}

TEST(ComposeScreenTest, AShrunkFrameStillShowsItsCorners) {
  const std::vector<Pixel> frame = SmallFrame();
  const FramePlace p = PlaceFrame(3, 2, 2, 2);
  ASSERT_EQ(p, (FramePlace{0, 0, 2, 1}));
  std::vector<Pixel> screen;
  ComposeScreen(frame.data(), 3, 2, p, screen, 2, 2);
  EXPECT_EQ(screen, (std::vector<Pixel>{0x110000, 0x220000, 0, 0}));
}

TEST(ComposeScreenTest, NoFrameOrAPlaceOffTheScreenLeavesItBlackAndInBounds) {
  std::vector<Pixel> screen(4, 0xABCDEF);
  ComposeScreen(nullptr, 3, 2, FramePlace{0, 0, 3, 2}, screen, 4, 3);
  EXPECT_EQ(screen, std::vector<Pixel>(12, 0));
  // A place larger than the screen is drawn only where the screen is.
  const std::vector<Pixel> frame = SmallFrame();
  const FramePlace wide{-3, -2, 12, 8};
  ComposeScreen(frame.data(), 3, 2, wide, screen, 4, 3);
  ExpectComposed(screen, 4, 3, FramePlace{-3, -2, 12, 8}, frame, 3, 2);
  EXPECT_EQ(screen[0], 0x110000u);
  EXPECT_EQ(screen[2 * 4 + 3], 0x002200u);
}

// A frame whose pixels all differ, neighbours by more than one bit.
std::vector<Pixel> PatternFrame(int w, int h) {
  std::vector<Pixel> frame(size_t(w) * size_t(h));
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = Pixel((i * 2654435761u) & 0xFFFFFFu);
  return frame;
}

struct ScaleCase {
  int frameW, frameH, scale, pitchMore;  // pitchMore: pixels of each target row beyond the frame's
};

// Every scale the window can have (and those it has no fast path for), odd
// sizes, rows longer than the scaled frame: each pixel is the frame pixel it
// falls on, and nothing beside or below the scaled frame is written.
TEST(ScaleFrameWholeTest, EveryScaleAndOddSizeIsTheNearestNeighbourCopy) {
  const std::vector<ScaleCase> table = {
      {1, 1, 1, 0},     {3, 2, 1, 5},       {7, 5, 2, 0},    {5, 3, 3, 1}, {13, 7, 4, 3},
      {9, 11, 5, 0},    {3, 4, 6, 2},       {11, 3, 7, 0},   {4, 2, 8, 1}, {2, 3, 9, 4},
      {320, 240, 1, 0}, {320, 240, 4, 640}, {321, 17, 2, 1}, {1, 9, 3, 0}, {9, 1, 4, 0},
  };
  constexpr Pixel kUntouched = 0xFF00FF00;  // no frame pixel has a top byte
  for (const ScaleCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH << " at " << c.scale << ", rows of "
                                    << c.frameW * c.scale + c.pitchMore);
    const std::vector<Pixel> frame = PatternFrame(c.frameW, c.frameH);
    const size_t pitch = size_t(c.frameW * c.scale + c.pitchMore);
    const int rows = c.frameH * c.scale + 2;  // two rows below that must stay as they were
    std::vector<Pixel> target(pitch * size_t(rows), kUntouched);
    ScaleFrameWhole(frame.data(), c.frameW, c.frameH, c.scale, target.data(), pitch);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < int(pitch); ++x) {
        const bool inside = x < c.frameW * c.scale && y < c.frameH * c.scale;
        const Pixel want = inside ? frame[size_t(y / c.scale) * size_t(c.frameW) + size_t(x / c.scale)] : kUntouched;
        ASSERT_EQ(target[size_t(y) * pitch + size_t(x)], want) << "at " << x << "," << y;
      }
  }
}

// Scaled into its place on a black screen, the game's frame is the screen
// ComposeScreen makes, byte for byte, on the screens a player has.
TEST(ScaleFrameWholeTest, InItsPlaceOnABlackScreenItIsTheComposedScreen) {
  const std::vector<Pixel> frame = PatternFrame(320, 240);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{320, 240}, {641, 481}, {1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const FramePlace p = PlaceFrame(320, 240, w, h);
    std::vector<Pixel> composed;
    ComposeScreen(frame.data(), 320, 240, p, composed, w, h);
    std::vector<Pixel> scaled(size_t(w) * size_t(h), MakePixel(0, 0, 0));
    ScaleFrameWhole(frame.data(), 320, 240, p.width / 320, scaled.data() + size_t(p.y) * size_t(w) + size_t(p.x),
                    size_t(w));
    ASSERT_EQ(scaled, composed);
  }
}

TEST(ScaleFrameWholeTest, NoFrameNoScaleOrAnEmptyFrameWritesNothing) {
  const std::vector<Pixel> frame = SmallFrame();
  std::vector<Pixel> target(64, 0xABCDEF);
  ScaleFrameWhole(nullptr, 3, 2, 2, target.data(), 8);
  ScaleFrameWhole(frame.data(), 3, 2, 0, target.data(), 8);
  ScaleFrameWhole(frame.data(), 0, 2, 2, target.data(), 8);
  ScaleFrameWhole(frame.data(), 3, -1, 2, target.data(), 8);
  EXPECT_EQ(target, std::vector<Pixel>(64, 0xABCDEF));
}

}  // namespace
