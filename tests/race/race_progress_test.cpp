// Race progress: the standing against the rival, checkpoints and laps, and the
// end of the race after the last lap.
#include <utility>
#include <vector>

#include "race/race_fixture.h"
#include "race/race_progress.h"

namespace {

TEST(RaceStanding, GapTextSignAndPlace) {
  struct Case {
    int32_t player, rival;
    int32_t gap;
    const char* text;
    bool negative;
    int32_t place;
  };
  const Case cases[] = {
      {12340, 12340, 0, "0000", false, 1},   {12340, 12300, 40, "0040", false, 2},
      {12300, 12340, 40, "0040", true, 1},   {10005, 5990, 4015, "4015", false, 2},
      {20000, 1000, 5990, "5990", false, 2}, {1000, 20000, 5990, "5990", true, 1},
      {7, 0, 7, "0007", false, 2},           {42, 0, 42, "0042", false, 2},
      {0, 999, 999, "0999", true, 1},        {2147483647, -2147483647 - 1, 5990, "5990", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player << " against " << c.rival);
    GameState s;
    s.Lap = 2;
    s.Checkpoint = 5;
    s.CpTimes[2][5] = c.player;
    s.RivalTimes[2][5] = c.rival;
    UpdateRaceStanding(s);
    EXPECT_EQ(s.Gap, c.gap);
    EXPECT_EQ(s.GapText, c.text);
    EXPECT_EQ(s.GapNegative, c.negative);
    EXPECT_EQ(s.RacePosition, c.place);
  }
}

// Four digits for the gaps a race shows; any other value (only a hand-made
// state holds one) as its decimal digits, with the zeros of a small one in front.
TEST(RaceStanding, GapDigits) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0000"},    {7, "0007"},         {10, "0010"},
      {99, "0099"},   {100, "0100"},       {999, "0999"},
      {1000, "1000"}, {4015, "4015"},      {5990, "5990"},
      {9999, "9999"}, {10000, "10000"},    {2147483647, "2147483647"},
      {-5, "000-5"},  {-1234, "000-1234"}, {-2147483647 - 1, "000-2147483648"},
  };
  for (const auto& [gap, text] : cases) EXPECT_EQ(GapDigits(gap), text) << gap;
}

TEST(RaceStanding, OutsideTheTablesTheStandingStays) {
  GameState s;
  // Values unlike a fresh state's make any write to the standing visible.
  s.Gap = 12;
  s.GapText = "0012";
  s.RacePosition = 2;
  // Each pair puts one index just outside 0 to 7 and keeps the other valid, so each of the four
  // bounds is tested alone.
  for (auto [lap, cp] : {std::pair{8, 0}, {-1, 0}, {0, 8}, {0, -1}}) {
    s.Lap = lap;
    s.Checkpoint = cp;
    UpdateRaceStanding(s);
    EXPECT_EQ(s.Gap, 12);
    EXPECT_EQ(s.GapText, "0012");
    EXPECT_EQ(s.RacePosition, 2);
  }
}

// Drives over a sequence of codes, one step each, with the clock at `clock`.
void Meet(GameState& s, std::initializer_list<int32_t> codes, int32_t clock = 0) {
  for (int32_t code : codes) {
    s.CheckpointClock = clock;
    CheckpointTests(s, code);
  }
}

TEST(Checkpoints, EachCodeStampsItsCheckpointAndOtherCodesDoNothing) {
  GameState s;
  const std::pair<int32_t, int32_t> codes[] = {{194, 1}, {196, 2}, {197, 3}, {198, 4}, {199, 5}, {201, 6}, {202, 7}};
  int32_t clock = 100;
  for (auto [code, k] : codes) {
    Meet(s, {code}, clock);
    EXPECT_EQ(s.Checkpoint, k);
    EXPECT_EQ(s.CpTimes[0][size_t(k)], clock);
    clock += 100;
  }
  for (int32_t other : {195, 200, 160, 114, 203, 192}) {
    Meet(s, {other}, 99999);
    EXPECT_EQ(s.Checkpoint, 7);
  }
}

TEST(Checkpoints, ALapCountsWhenTheFinishLineFollowsCheckpointSeven) {
  GameState s;
  // Both are preset so that the clearing at the start of lap 1 can be seen.
  s.LapTimes[1] = "00.00.00";
  s.LapSeconds = 33;
  Meet(s, {193}, 50);  // the first crossing from the start counts nothing
  EXPECT_EQ(s.Lap, 0);
  EXPECT_EQ(s.CpTimes[0][0], 50);
  Meet(s, {196, 202, 193}, 700);  // checkpoints 1 and 3 .. 6 skipped: still a lap
  EXPECT_EQ(s.Lap, 1);
  EXPECT_EQ(s.LapCrossings, 1);
  EXPECT_EQ(s.Checkpoint, 0);
  EXPECT_EQ(s.CpTimes[1][0], 700) << "stamped in the new lap's row";
  EXPECT_EQ(s.LapTimes[1], "");
  EXPECT_EQ(s.LapSeconds, 0);

  // Back over the line onto checkpoint 7 and forward again: no lap.
  Meet(s, {202, 193});
  // Unlike in the counted lap above, 202 came straight after the finish line here, with no other
  // checkpoint between.
  EXPECT_EQ(s.LapCrossings, 1);
  EXPECT_EQ(s.Lap, 1);
  // The finish line met from another checkpoint counts nothing.
  Meet(s, {199, 193});
  EXPECT_EQ(s.Lap, 1);
}

TEST(Checkpoints, AStampBeyondTheTablesIsDropped) {
  GameState s;
  // Row 8 is already past the eight rows of times. The crossing then leads to lap 9, past the lap
  // texts too, yet the lap number itself still counts up.
  s.Lap = 8;
  s.LapCrossings = 8;
  s.Checkpoint = 7;
  s.LapTimes.fill("x");
  Meet(s, {194, 202, 193}, 5);
  EXPECT_EQ(s.Lap, 9);
  for (const auto& row : s.CpTimes)
    for (int32_t v : row) EXPECT_EQ(v, 0);
  for (const auto& t : s.LapTimes) EXPECT_EQ(t, "x");
}

// The box itself is the window's (tests/shell/handler_test.cpp); the step tells
// of the finish once, in the step that makes it.
TEST_F(RaceStep, TheFinishingCrossingEndsTheRaceAndTellsOfTheFinishOnce) {
  OneCrossingFromTheFinish(s);
  std::vector<int> finished, menuAsked;  // the steps whose events tell of each
  for (int step = 1; step <= 5; ++step) {
    const StepEvents e = Step();
    if (e.finished) finished.push_back(step);
    if (e.raceEnded) menuAsked.push_back(step);
  }
  EXPECT_EQ(s.Lap, 4);
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(s.ShowStart && s.ShowStartSel && s.ShowOptions && s.ShowExit);
  EXPECT_EQ(finished, std::vector<int>{1});
  EXPECT_EQ(menuAsked, std::vector<int>{1});
}

TEST_F(RaceStep, TheStandingUsesTheStampsOfEarlierSteps) {
  s.RivalTimes[0][1] = 300;
  s.CheckpointClock = 350;
  Probes(194);
  Step();
  EXPECT_EQ(s.CpTimes[0][1], 350);
  EXPECT_EQ(s.Gap, 0) << "the standing came before this step's stamp";
  Probes(160);
  Step();
  EXPECT_EQ(s.Gap, 50);
  EXPECT_EQ(s.RacePosition, 2);
}

}  // namespace
