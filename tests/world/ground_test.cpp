// The ground renderer: probes, wrap, the telling horizons read back as step numbers,
// and byte-identical frames against the literal column-by-column renderer.
#include "world/ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "world/ground_reference.h"
#include "world/tables.h"

namespace {

constexpr uint8_t kSky = 176;
constexpr int kPropertyCases = 2000;

// Holds a frame buffer together with the camera and probe variables that RenderGround changes
// through references. The probes start at -1, which no map byte plus 10 can give, so a probe that
// was not stored is noticed.
struct Frame {
  TDIB256 dib;
  int32_t posX, posY, angle;
  int32_t ahead = -1, left = -1, right = -1;

  // Only the height is set: a new TDIB256 is already 320 wide, and the change from 200 to 240
  // allocates the buffer. That must come before the memset, since Bits() is null until then.
  Frame(int32_t x, int32_t y, int32_t a, uint8_t fill = 0x5A) : posX(x), posY(y), angle(a) {
    dib.SetHeight(240);
    std::memset(dib.Bits(), fill, size_t(dib.BitsSize()));
  }
  // Undoes the bottom-up row order, so tests can speak in screen rows: At(0, 0) reads offset 239 *
  // 320 = 76480.
  uint8_t At(int32_t x, int32_t y) const { return dib.Bits()[size_t(239 - y) * 320 + size_t(x)]; }
  bool SameBytes(const Frame& other) const {
    return std::memcmp(dib.Bits(), other.dib.Bits(), size_t(dib.BitsSize())) == 0;
  }
};

// The references passed to RenderGround point into f itself, so the returned frame carries the
// wrapped position, the reduced heading and the probes along with the picture.
Frame Render(int32_t x, int32_t y, int32_t a, int32_t horizon, const TrackMaps& maps, uint8_t fill = 0x5A) {
  Frame f(x, y, a, fill);
  RenderGround(CameraRefs{f.posX, f.posY, f.angle}, horizon, maps, f.dib, ProbeRefs{f.ahead, f.left, f.right});
  return f;
}

class GroundTest : public ::testing::Test {
protected:
  // The renderers work from lookup tables that are filled at run time, so BuildTables has to run
  // before the first test of the suite.
  static void SetUpTestSuite() { BuildTables(); }
};

// Seen from (128, 128) with heading 0, column 160 steps through cells (column j, row 0).
// Two maps hold the low and high byte of j there, so the step of every pixel can be read back.
class StepMaps {
public:
  StepMaps() {
    // With heading 0 the ray of column 160 moves by CosTab[0] = 256, exactly one cell, per step
    // and stays in row 0, so step j reads ColorMap[j]. One byte cannot hold 512 steps, hence the
    // two maps: step 501 is 1 in the high map and 245 in the low one.
    for (int j = 1; j <= 512; ++j) {
      low_.ColorMap[size_t(j)] = uint8_t(j & 255);
      high_.ColorMap[size_t(j)] = uint8_t(j >> 8);
    }
  }
  // Per screen row of column 160: the step it shows, 0 for the index above the ground.
  std::array<int, 240> Steps(int32_t horizon) const {
    const Frame low = Render(128, 128, 0, horizon, low_);
    const Frame high = Render(128, 128, 0, horizon, high_);
    std::array<int, 240> steps{};
    for (int y = 0; y < 240; ++y) {
      // Only the high frame can tell sky from ground: its steps give 0 to 2, never 176, whereas in
      // the low frame step 176 has the same index as the sky.
      steps[size_t(y)] = high.At(160, y) == kSky ? 0 : high.At(160, y) * 256 + low.At(160, y);
    }
    return steps;
  }

private:
  TrackMaps low_, high_;
};

TEST_F(GroundTest, EachRowShowsTheFirstStepThatProjectsAboveIt) {
  struct Span {
    int from, to, step;
  };
  struct Case {
    int32_t horizon;
    std::vector<Span> spans;
  };
  // Step j projects to row 1000 / j + 120 + horizon, and its fill runs down to and including the
  // previous top row, which it overwrites. At -40, step 334 reaches row 82 and step 501 row 81.
  // Step 501 repaints row 82, then the sky covers 0 to 81, so 334 shows only in row 83. At 118,
  // step 501 reaches row 239 alone and the sky covers that too. At -1120 the first step already
  // reaches row 0 and fills the screen.
  const Case cases[] = {
      {-40, {{0, 81, 0}, {82, 82, 501}, {83, 83, 334}, {84, 84, 251}, {223, 239, 7}}},
      {117, {{0, 238, 0}, {239, 239, 501}}},
      {118, {{0, 239, 0}}},
      {-120, {{0, 1, 0}, {2, 2, 501}}},
      {-121, {{0, 1, 501}, {2, 2, 334}}},  // step 501 reaches row 0: no fill above it
      {-1119, {{0, 0, 2}, {1, 1, 2}, {2, 239, 1}}},
      {-1120, {{0, 239, 1}}},
      {INT32_MIN, {{0, 239, 1}}},
      {INT32_MAX, {{0, 239, 0}}},
  };
  const StepMaps maps;
  for (const Case& c : cases) {
    const std::array<int, 240> steps = maps.Steps(c.horizon);
    for (const Span& s : c.spans)
      for (int y = s.from; y <= s.to; ++y)
        EXPECT_EQ(steps[size_t(y)], s.step) << "Horizon " << c.horizon << ", row " << y;
  }
}

TEST_F(GroundTest, AtTheStartHorizonEveryColumnHasGroundFromRow82Down) {
  TrackMaps maps;
  // With one colour everywhere neither position nor heading matters, which leaves the projected
  // rows: the farthest steps reach 1 + 120 - 40 = 81, and the sky fill covers that row as well.
  std::fill(maps.ColorMap.begin(), maps.ColorMap.end(), uint8_t(3));
  const Frame f = Render(8000, 8000, 1536, -40, maps);
  for (int x = 0; x < 320; ++x)
    for (int y = 0; y < 240; ++y) ASSERT_EQ(f.At(x, y), y < 82 ? kSky : 3) << x << "," << y;
}

TEST_F(GroundTest, ProbesSampleTenCellsAheadAndJustToEitherSide) {
  // Every cell its own value along the rows and columns used here.
  TrackMaps maps;
  // The value is 16 * row + column, cut to a byte. Point (3560, 1000) lies in column 13, row 3 and
  // gives 61, while (3560, 1025) is one row on and gives 77.
  for (size_t k = 0; k < maps.HeightMap.size(); ++k) maps.HeightMap[k] = uint8_t((k / 1024) * 16 + k % 1024);
  struct Point {
    int64_t x, y;
  };
  struct Case {
    int32_t posX, posY, angle;
    Point ahead, right, left;
  };
  // Ahead is ten table steps, 10 * 256 = 2560 units. Right adds 256 / 10 = 25 across the heading
  // and left then takes 256 / 5 = 51 back off, so the sides are 25 and 26 away, not equal. From y
  // = 1000 that gives 1025 and 974. At heading 512 the same offsets fall on x with the signs
  // turned round. The last two cases keep the unwrapped points, which is why Point is 64 bits
  // wide.
  const Case cases[] = {
      {1000, 1000, 0, {3560, 1000}, {3560, 1025}, {3560, 974}},
      {1000, 1255, 0, {3560, 1255}, {3560, 1280}, {3560, 1229}},  // right point just over a row edge
      {1000, 1050, 0, {3560, 1050}, {3560, 1075}, {3560, 1024}},
      {1000, 1049, 0, {3560, 1049}, {3560, 1074}, {3560, 1023}},  // left point just under it
      {5000, 5000, 512, {5000, 7560}, {4975, 7560}, {5026, 7560}},
      {5093, 5000, 512, {5093, 7560}, {5068, 7560}, {5119, 7560}},  // left point just before a column edge
      {5094, 5000, 512, {5094, 7560}, {5069, 7560}, {5120, 7560}},  // and just over it
      {5145, 5000, 512, {5145, 7560}, {5120, 7560}, {5171, 7560}},  // right point just on it
      {-3, 262150, -2048, {2557, 262150}, {2557, 262175}, {2557, 262124}},
      {INT32_MAX,
       INT32_MIN,
       1024,
       {int64_t(INT32_MAX) - 2560, INT32_MIN},
       {int64_t(INT32_MAX) - 2560, int64_t(INT32_MIN) - 25},
       {int64_t(INT32_MAX) - 2560, int64_t(INT32_MIN) + 26}},
  };
  for (const Case& c : cases) {
    const Frame f = Render(c.posX, c.posY, c.angle, -40, maps);
    // The literal cell lookup reduces the point modulo the map side, so the points listed off the
    // map, negative ones included, still name a cell.
    auto probe = [&](Point p) { return maps.HeightMap[size_t(reference::MapCellLiteral(p.x, p.y))] + 10; };
    EXPECT_EQ(f.ahead, probe(c.ahead)) << c.posX << "," << c.posY << " heading " << c.angle;
    EXPECT_EQ(f.right, probe(c.right)) << c.posX << "," << c.posY << " heading " << c.angle;
    EXPECT_EQ(f.left, probe(c.left)) << c.posX << "," << c.posY << " heading " << c.angle;
  }
}

TEST_F(GroundTest, PositionIsWrappedAndHeadingReducedAndTheFrameIsThatOfTheWrappedCamera) {
  TrackMaps maps;
  std::mt19937 rng(5);
  for (uint8_t& b : maps.ColorMap) b = uint8_t(rng());
  for (uint8_t& b : maps.HeightMap) b = uint8_t(rng());
  struct Case {
    int32_t x, y, angle, wrappedX, wrappedY, reduced;
  };
  // Wrapping keeps both ends, 0 and 262144, so 262144 stays as it is while 262145 becomes 1. The
  // heading keeps its low 11 bits: 2051 gives 3 and -4 gives 2044.
  const Case cases[] = {
      {-5, 7, 2051, 262139, 7, 3},
      {262144, 262145, -4, 262144, 1, 2044},
      {INT32_MIN, INT32_MAX, INT32_MIN, 0, 262143, 0},
  };
  for (const Case& c : cases) {
    Frame moved = Render(c.x, c.y, c.angle, -40, maps);
    EXPECT_EQ(moved.posX, c.wrappedX);
    EXPECT_EQ(moved.posY, c.wrappedY);
    EXPECT_EQ(moved.angle, c.reduced);
    // The modulo turns a wrapped 262144 into 0, the same place on the map, so both spellings of
    // the edge must give the same picture and probes.
    const Frame plain = Render(c.wrappedX % kMapSide, c.wrappedY % kMapSide, c.reduced, -40, maps);
    EXPECT_TRUE(moved.SameBytes(plain)) << c.x << "," << c.y;
    EXPECT_EQ(moved.ahead, plain.ahead);
    EXPECT_EQ(moved.left, plain.left);
    EXPECT_EQ(moved.right, plain.right);
    // Nothing changed in between: the second frame is the first one again.
    const std::vector<uint8_t> first(moved.dib.Bits(), moved.dib.Bits() + moved.dib.BitsSize());
    // Draws over the picture already in moved.dib with the camera left by the first call, so the
    // copy in first is what remains to compare with. The position must not move when it is wrapped
    // again.
    RenderGround(CameraRefs{moved.posX, moved.posY, moved.angle}, -40, maps, moved.dib,
                 ProbeRefs{moved.ahead, moved.left, moved.right});
    EXPECT_TRUE(std::equal(first.begin(), first.end(), moved.dib.Bits()));
    EXPECT_EQ(moved.posX, c.wrappedX);
    EXPECT_EQ(moved.ahead, plain.ahead);
  }
}

TEST_F(GroundTest, EmptyMapsGiveGroundOfIndexZeroAndProbesOfTen) {
  const TrackMaps maps;
  const Frame f = Render(8000, 8000, 1536, -40, maps);
  EXPECT_EQ(f.At(100, 200), 0);
  EXPECT_EQ(f.At(100, 10), kSky);
  EXPECT_EQ(f.ahead, 10);
  EXPECT_EQ(f.left, 10);
  EXPECT_EQ(f.right, 10);
}

TEST_F(GroundTest, FillColumnClampsToTheScreen) {
  struct Case {
    int32_t top, bottom, first, last;
  };  // first > last: nothing painted
  // The bottom is inclusive, so 5 to 5 paints one row and 10 to 9 none. Ranges wholly off the
  // screen must not be pulled onto its edge: 240 to 300 clamps to 240 to 239, which is empty.
  const Case cases[] = {{-5, 3, 0, 3},    {230, 240, 230, 239},          {5, 5, 5, 5}, {10, 9, 1, 0}, {-10, -1, 1, 0},
                        {240, 300, 1, 0}, {INT32_MIN, INT32_MAX, 0, 239}};
  for (const Case& c : cases) {
    Frame f(0, 0, 0, 0);
    FillColumn(f.dib, 7, c.top, c.bottom, 9);
    // The neighbouring columns are checked as well, so a store at a wrong offset is caught.
    for (int x : {6, 7, 8})
      for (int y = 0; y < 240; ++y) {
        const bool painted = x == 7 && y >= c.first && y <= c.last;
        ASSERT_EQ(f.At(x, y), painted ? 9 : 0) << c.top << ".." << c.bottom << " at " << x << "," << y;
      }
  }
}

// Many random cameras and horizons on random maps: the same bytes, probes and
// camera as the literal renderer, every pixel written (the buffers start out different).
TEST_F(GroundTest, MatchesTheLiteralRendererByteForByte) {
  // The fixed seed makes a reported case number lead to the same maps, camera and horizon on the
  // next run.
  std::mt19937 rng(20240611);
  std::array<TrackMaps, 2> maps;
  for (TrackMaps& m : maps) {
    for (uint8_t& b : m.ColorMap) b = uint8_t(rng());
    for (uint8_t& b : m.HeightMap) b = uint8_t(rng());
  }
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int32_t> onMap(-1000, kMapSide + 1000);
  std::uniform_int_distribution<int32_t> usualHorizon(-1200, 200);
  // The values around -1120 and -120 are where step 1 and step 501 reach the top of the screen,
  // and 117 is the last horizon that leaves any ground visible. A uniform draw would seldom hit
  // them.
  const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1121, -1120, -1119, -121, -120, 117, 118, INT32_MAX};
  // Called with n for x and n + 1 for y, so the two coordinates mix full-range, near-seam and
  // on-map values. The seam values lie within 300 units of 0, 262144 or 524288.
  auto coordinate = [&](int n) {
    switch (n % 4) {
      case 0: return any(rng);
      case 1: return int32_t(kMapSide * int32_t(rng() % 3) - 300 + int32_t(rng() % 600));  // near the seams
      default: return onMap(rng);
    }
  };
  for (int n = 0; n < kPropertyCases; ++n) {
    const TrackMaps& m = maps[size_t(n % 2)];
    const int32_t x = coordinate(n), y = coordinate(n + 1);
    const int32_t angle = n % 3 ? int32_t(rng() % 4096) - 2048 : any(rng);
    // Every tenth case takes an extreme, and n / 10 walks through the list in turn, so over 2000
    // cases each of the ten values comes up 20 times.
    const int32_t horizon = n % 10 ? usualHorizon(rng) : extremes[size_t(n / 10) % std::size(extremes)];
    Frame want(x, y, angle, 0x11);
    // The literal renderer takes the camera by value and leaves the fields of want alone, so the
    // expected camera and probes are read from its result.
    const reference::Outcome o = reference::RenderGroundLiteral(x, y, angle, horizon, m, want.dib);
    const Frame got = Render(x, y, angle, horizon, m, 0x22);
    ASSERT_TRUE(got.SameBytes(want)) << "case " << n << ": " << x << "," << y << " heading " << angle << " horizon "
                                     << horizon;
    ASSERT_EQ(got.posX, o.posX) << "case " << n;
    ASSERT_EQ(got.posY, o.posY) << "case " << n;
    ASSERT_EQ(got.angle, o.angle) << "case " << n;
    ASSERT_EQ(got.ahead, o.probeAhead) << "case " << n;
    ASSERT_EQ(got.left, o.probeLeft) << "case " << n;
    ASSERT_EQ(got.right, o.probeRight) << "case " << n;
  }
}

}  // namespace
