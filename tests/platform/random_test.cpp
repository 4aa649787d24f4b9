// The run time's linear congruential generator: its exact sequence from a
// known seed, its range and its spread.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/application.h"

namespace {

// Keeps the generator's state of the rest of the program out of each test.
class RandomTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = RandSeed; }
  void TearDown() override { RandSeed = saved_; }

private:
  uint32_t saved_ = 0;
};

TEST_F(RandomTest, FixedSeedGivesTheGeneratorsSequence) {
  RandSeed = 12345;
  // One step takes state × 134775813 + 1 in 64 bits and keeps the low 32. From 12345 that is
  // 1663807411486, which leaves 1655067934.
  const uint32_t first = static_cast<uint32_t>(12345ull * 134775813ull + 1ull);
  const uint32_t second = static_cast<uint32_t>(uint64_t{first} * 134775813ull + 1ull);

  // The result is the high half of the 64-bit product of the new state and the range, which keeps
  // it below the range: 1655067934 × 1000 / 2^32 gives 385.
  EXPECT_EQ(Random(1000), static_cast<int32_t>((uint64_t{first} * 1000u) >> 32));
  EXPECT_EQ(RandSeed, first);
  EXPECT_EQ(Random(std::numeric_limits<int32_t>::max()), static_cast<int32_t>((uint64_t{second} * 2147483647u) >> 32));
  EXPECT_EQ(RandSeed, second);
}

TEST_F(RandomTest, SeedWrapsAroundModulo2To32) {
  RandSeed = 0xFFFFFFFFu;
  Random(10);
  // (2^32 - 1) × 134775813 + 1 ≡ 1 - 134775813 (mod 2^32)
  EXPECT_EQ(RandSeed, uint32_t{0} - 134775812u);
}

TEST_F(RandomTest, NonPositiveRangeGivesZeroAndStillAdvances) {
  for (int32_t range : {0, -1, std::numeric_limits<int32_t>::min()}) {
    RandSeed = 0xDEADBEEFu;
    EXPECT_EQ(Random(range), 0) << "range " << range;
    // One step changes any seed: a state that stayed put would need state × 134775812 + 1 to be 0
    // modulo 2^32, but that sum is odd.
    EXPECT_NE(RandSeed, 0xDEADBEEFu) << "range " << range;
  }
}

TEST_F(RandomTest, ResultsStayInsideTheRange) {
  RandSeed = 1;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(Random(1), 0);
    int32_t wide = Random(std::numeric_limits<int32_t>::max());
    EXPECT_GE(wide, 0);
    EXPECT_LT(wide, std::numeric_limits<int32_t>::max());
    int32_t small = Random(7);
    EXPECT_GE(small, 0);
    EXPECT_LT(small, 7);
  }
}

TEST_F(RandomTest, CoinFlipsComeUpHalfAndHalf) {
  RandSeed = 20240601;
  const int draws = 20000;
  int ones = 0;
  // For a range of 2 the result is the state's top bit, so the sum counts the ones. The fixed seed
  // makes the count repeatable; 9600 to 10400 passes.
  for (int i = 0; i < draws; ++i) ones += Random(2);
  EXPECT_NEAR(ones, draws / 2, draws / 50);  // within 2 %
}

TEST_F(RandomTest, RandomizeTakesTheTimeOfDay) {
  RandSeed = 777;
  Randomize();
  EXPECT_EQ(RandSeed, static_cast<uint32_t>(Application.TimeOfDayMs()));
}

}  // namespace
