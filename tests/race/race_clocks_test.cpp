// The lap and race clocks: tenths per tick, carries, the 99-minute cap, texts.
#include "race/race_clocks.h"
#include "race/race_fixture.h"
#include "race/race_rules.h"

namespace {

TEST_F(RaceStep, ClockTicksGiveTextsAndTheCheckpointClock) {
  struct Case {
    int ticks;
    const char* text;
    int32_t value;
  };
  // The value is minutes * 10000 + seconds * 100 + hundredths, not a plain count: 600 ticks are 60
  // seconds, so 10000.
  const Case cases[] = {{1, "00.00.10", 10}, {10, "00.01.00", 100}, {600, "01.00.00", 10000}, {6001, "10.00.10", 100010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    // A fresh state for each case, so that the ticks do not add up.
    GameState g;
    g.LapTimes.fill("");
    for (int i = 0; i < c.ticks; ++i) ClockTick(g);
    EXPECT_EQ(g.RaceTimeText, c.text);
    EXPECT_EQ(g.LapTimes[0], c.text);
    EXPECT_EQ(g.CheckpointClock, c.value);
    EXPECT_EQ(g.LapTimes[1], "") << "only the current lap's text is written";
  }
}

TEST(RaceClock, MinutesStopAtNinetyNineWhileTheRestCycles) {
  // One tick before the minute would turn to 100: seconds and hundredths go back to 0, the minutes
  // stay.
  int32_t m = 99, s = 59, h = 90;
  AdvanceClock(m, s, h);
  EXPECT_EQ(ClockText(m, s, h), "99.00.00");
  EXPECT_EQ(ClockValue(m, s, h), 990000);
  for (int i = 0; i < 600; ++i) AdvanceClock(m, s, h);
  EXPECT_EQ(ClockText(m, s, h), "99.00.00");
}

TEST(RaceClock, CheckpointTimesConvertToHundredthsAndBack) {
  // 12340 reads as 1:23.40, so 6000 + 2340 = 8340 hundredths.
  EXPECT_EQ(ClockValueToHundredths(12340), 8340);
  EXPECT_EQ(HundredthsToClockValue(8340), 12340);
  EXPECT_EQ(CheckpointClockText(12340), "01.23.40");
  EXPECT_EQ(HundredthsToClockValue(100 * 6000 + 5), 990005) << "minutes capped as the clock caps them";
  for (int32_t v : {0, 10, 5990, 10005, 995990}) EXPECT_EQ(HundredthsToClockValue(ClockValueToHundredths(v)), v);
}

TEST_F(RaceStep, ANewLapTakesTheLapClockFromZeroAndThePreviousLapKeepsItsText) {
  for (int i = 0; i < 25; ++i) Tick();
  EXPECT_EQ(s.LapTimes[0], "00.02.50");
  // With checkpoint 7 passed, the line's colour ahead makes the next step count a lap. Step does
  // not move the clocks, so the race time after it is 25 + 1 ticks.
  s.Checkpoint = 7;
  Probes(193);
  Step();
  ASSERT_EQ(s.Lap, 1);
  Tick();
  EXPECT_EQ(s.LapTimes[1], "00.00.10");
  EXPECT_EQ(s.LapTimes[0], "00.02.50");
  EXPECT_EQ(s.RaceTimeText, "00.02.60") << "the race clock runs on";
}

TEST_F(RaceStep, ALapBeyondTheTextsKeepsNoText) {
  // Index 9 lies past the texts, so the tick must skip the lap's text yet still write the race's.
  s.Lap = 9;
  s.LapTimes.fill("x");
  Tick();
  for (const auto& t : s.LapTimes) EXPECT_EQ(t, "x");
  EXPECT_EQ(s.RaceTimeText, "00.00.10");
}

}  // namespace
