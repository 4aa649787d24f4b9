// The lookup tables against their formulas over every entry, and the two position helpers at their edges.
#include "world/tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>

#include "world/ground_reference.h"

namespace {

class TablesTest : public ::testing::Test {
protected:
  // The byte cosine table has a builder of its own, and both must run before a test reads an
  // entry. The WrapCoord, MapCell and WrapDelta tests below do without this fixture.
  static void SetUpTestSuite() {
    BuildByteCosTab();
    BuildTables();
  }
};

// Extended precision, to show that the table built in double is the one the formula means.
int32_t TruncScaled(long double v) { return int32_t(std::trunc(v * 256.0L)); }

TEST_F(TablesTest, EveryCosAndSinEntryIsTheTruncatedFormula) {
  const long double pi = 3.14159265358979323846264338327950288L;
  for (int i = 0; i < 2048; ++i) {
    // 2048 entries make a full turn, so entry 256 is 45 degrees: 256 * 0.7071 = 181.02, cut to
    // 181. Where the true value is 0, as for the cosine at 512, the tiny rounding remainder is cut
    // away as well.
    const long double x = (long double)i * pi / 1024.0L;
    EXPECT_EQ(CosTab[i], TruncScaled(std::cos(x))) << "i=" << i;
    EXPECT_EQ(SinTab[i], TruncScaled(std::sin(x))) << "i=" << i;
  }
}

// The identities hold exactly because truncation toward zero treats both signs alike. Entry 37 has
// sine 28.997, cut to 28, and entry 37 + 512 has cosine -28.997, cut to -28. Rounding down would
// give -29 and break the match.
TEST_F(TablesTest, QuarterTurnAndMirrorIdentitiesHoldForEveryEntry) {
  for (int i = 0; i < 2048; ++i) {
    EXPECT_EQ(CosTab[(i + 512) & 2047], -SinTab[i]) << "i=" << i;
    EXPECT_EQ(SinTab[(i + 512) & 2047], CosTab[i]) << "i=" << i;
    EXPECT_EQ(CosTab[(2048 - i) & 2047], CosTab[i]) << "i=" << i;
    EXPECT_LE(std::abs(CosTab[i]), 256);
  }
}

TEST_F(TablesTest, TellingRows) {
  struct Row {
    int i, cos, sin;
  };
  // Next to the axes the cut shows at once: entry 1 has cosine 255.999 and gives 255, not 256.
  // Sixty degrees falls between entries 341 and 342, where the cosine passes from 128 to 127.
  const Row rows[] = {{0, 256, 0},     {1, 255, 0},     {2, 255, 1},   {256, 181, 181},
                      {341, 128, 221}, {342, 127, 221}, {512, 0, 256}, {1023, -255, 0},
                      {1024, -256, 0}, {1536, 0, -256}, {2047, 255, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(CosTab[r.i], r.cos) << "i=" << r.i;
    EXPECT_EQ(SinTab[r.i], r.sin) << "i=" << r.i;
  }
  // Truncation toward zero on the negative half: 256 cos is -28.997 here.
  const int i = 549;
  EXPECT_NEAR(256.0 * std::cos(i * std::numbers::pi / 1024.0), -28.997, 0.001);
  EXPECT_EQ(CosTab[i], -28);
}

TEST_F(TablesTest, ProjTabIsTheStepRowFormula) {
  // Entry i belongs to step i + 1, so the division never has a zero divisor: entry 0 is 1000 / 1 +
  // 120 = 1120 and entry 2 is 333 + 120 = 453.
  for (int i = 0; i <= 512; ++i) EXPECT_EQ(ProjTab[i], 1000 / (i + 1) + 120) << "i=" << i;
  const int32_t start[] = {1120, 620, 453, 370, 320, 286, 262, 245, 231, 220};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ProjTab[i], start[i]);
  // The integer quotient is still 2 at entry 499 (1000 / 500) and drops to 1 at entry 500 (1000 /
  // 501). The ground tests' expected rows for step 501 depend on this spot.
  for (int i = 0; i < 500; ++i) EXPECT_GE(ProjTab[i], 122) << "i=" << i;
  for (int i = 500; i <= 512; ++i) EXPECT_EQ(ProjTab[i], 121) << "i=" << i;
  for (int i = 1; i <= 512; ++i) EXPECT_LE(ProjTab[i], ProjTab[i - 1]) << "i=" << i;
  static_assert(std::size(ProjTab) == 513, "entry 512 is built though never read");
}

TEST_F(TablesTest, ByteCosAndSinTakeTheLowEightBits) {
  for (int i = 0; i < 256; ++i) EXPECT_DOUBLE_EQ(ByteCosTab[i], std::cos(i / 256.0 * 2 * std::numbers::pi));
  EXPECT_EQ(CosByte(0), 1.0);
  // The sine is the cosine entry 192 places on, modulo 256. For 64 that is entry 0, hence exactly
  // 1.0. For 0 it is entry 192, where the cosine is only nearly zero, so that check needs a
  // tolerance.
  EXPECT_EQ(SinByte(64), 1.0);
  EXPECT_EQ(CosByte(256), CosByte(0));
  EXPECT_EQ(CosByte(-1), CosByte(255));
  EXPECT_NEAR(SinByte(0), 0.0, 1e-15);
  // The low eight bits of INT32_MAX are 255, and 255 + 192 = 447 wraps to entry 191. Adding 192 to
  // INT32_MAX itself would overflow.
  EXPECT_EQ(SinByte(INT32_MAX), ByteCosTab[(255 + 192) & 255]);
  EXPECT_EQ(SinByte(INT32_MIN), ByteCosTab[192]);
}

TEST(WrapCoordTest, EdgeValues) {
  struct Case {
    int32_t in, out;
  };
  // The result range is 0 to 262144 with both ends allowed. Whole sides above the map stop at
  // 262144 and whole sides below it stop at 0, so 524288 gives 262144 but -262144 gives 0.
  // INT32_MIN is exactly 8192 sides below zero.
  const Case cases[] = {{0, 0},         {-1, 262143},       {262144, 262144},   {262145, 1},
                        {-262144, 0},   {-262145, 262143},  {524288, 262144},   {524289, 1},
                        {INT32_MIN, 0}, {INT32_MIN + 1, 1}, {INT32_MAX, 262143}};
  for (const Case& c : cases) {
    EXPECT_EQ(WrapCoord(c.in), c.out) << "in=" << c.in;
    EXPECT_EQ(reference::WrapCoordLiteral(c.in), c.out) << "in=" << c.in;
  }
}

TEST(WrapCoordTest, MatchesOneSideAtATimeForRandomValues) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  // Full-range values are mostly thousands of sides away, so every other case stays within three
  // sides, where the map's edges are crossed.
  std::uniform_int_distribution<int32_t> near(-3 * kMapSide, 3 * kMapSide);
  for (int n = 0; n < 2000; ++n) {
    const int32_t v = n % 2 ? any(rng) : near(rng);
    ASSERT_EQ(WrapCoord(v), reference::WrapCoordLiteral(v)) << "v=" << v;
  }
}

TEST(MapCellTest, EdgeValues) {
  struct Case {
    int32_t x, y, cell;
  };
  // A cell is row * 1024 + column, each 256 units wide. (1792, 1280) and (2047, 1535) are the
  // first and last points of column 7, row 5, cell 5127. A coordinate of 262144, which WrapCoord
  // may return, counts as 0.
  const Case cases[] = {{262144, 0, 0},
                        {0, 0, 0},
                        {-1, 0, 1023},
                        {0, 256, 1024},
                        {255, 255, 0},
                        {0, -1, 1023 * 1024},
                        {-1, -1, 1048575},
                        {1792, 1280, 5 * 1024 + 7},
                        {2047, 1535, 5 * 1024 + 7},
                        {INT32_MIN, INT32_MIN, 0},
                        {INT32_MAX, INT32_MAX, 1048575}};
  for (const Case& c : cases) EXPECT_EQ(MapCell(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(MapCellTest, MatchesTheMathematicalModulo) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  for (int n = 0; n < 2000; ++n) {
    const int32_t x = any(rng), y = any(rng);
    // In C++ -1 % 262144 is -1, so the reference adds a side and reduces again to reach 262143.
    // About half of the random coordinates are negative and test that.
    ASSERT_EQ(MapCell(x, y), reference::MapCellLiteral(x, y)) << x << "," << y;
  }
}

}  // namespace

// The shorter way round the torus: half a map side is the turning point (it
// counts backwards), and coordinates outside the map, whole sides away, count
// as the same place.
TEST(WrapDelta, TakesTheShorterWayAcrossTheWrap) {
  struct Case {
    int64_t a, b, delta;
  };
  // Results run from -131072 to 131071, so the half-side distance is -131072 in both directions
  // and swapping the arguments does not always flip the sign. From 0 to 262143 the plain
  // difference loses one side and becomes -1. The last pair differs by -4294967295, which needs 64
  // bits and reduces to 1.
  const Case cases[] = {
      {0, 0, 0},
      {0, 1, 1},
      {0, 262143, -1},
      {262143, 0, 1},
      {0, 131071, 131071},
      {0, 131072, -131072},
      {131072, 0, -131072},
      {100, 262144 * 3 + 100, 0},
      {-5, 5, 10},
      {5, -262144 - 5, -10},
      {262144, 0, 0},
      {2147483647, -2147483648LL, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapDelta(c.a, c.b), c.delta) << c.a << " -> " << c.b;
}
