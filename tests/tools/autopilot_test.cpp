// The autopilot in the real game on the generated demo track: it finishes the
// race without a crash meeting every checkpoint in order, a slow jump falls into
// the river, and driving through the walls burns the energy until the crash
// sequence brings the menu back.
#include <gtest/gtest.h>

#include <cmath>

#include "datagen_fixture.h"
#include "race/race_rules.h"
#include "shell/form1.h"

namespace {

using namespace datagen_fixture;

TEST(Autopilot, FinishesTheDemoRaceMeetingEveryCheckpointInOrder) {
  const RaceRun& d = GeneratedData().report.drive;
  ASSERT_EQ(d.error, "");
  EXPECT_TRUE(d.finished);
  EXPECT_FALSE(d.crashed);
  EXPECT_TRUE(d.menuBack);
  EXPECT_EQ(d.lapCount, 3);
  EXPECT_EQ(d.lap, 4) << "the crossing that ends the race";
  ASSERT_EQ(d.lapEndSteps.size(), 4u);
  EXPECT_EQ(d.wallHits, 0);
  EXPECT_EQ(d.jumps, 4);
  EXPECT_GE(d.boosts, 12);
  int32_t previous = 0;
  for (int lap = 0; lap <= 3; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      EXPECT_GT(d.cpTimes[size_t(lap)][size_t(cp)], previous) << "lap " << lap << " checkpoint " << cp;
      previous = d.cpTimes[size_t(lap)][size_t(cp)];
    }
  EXPECT_GT(d.cpTimes[4][0], previous);
  EXPECT_LT(d.cpTimes[0][0], 500) << "the race clock starts with the race: the line is a few seconds away";
  for (size_t lap = 1; lap < 4; ++lap) {
    const int steps = d.lapEndSteps[lap] - d.lapEndSteps[lap - 1];
    EXPECT_GT(steps, 200) << lap;
    EXPECT_LT(steps, 400) << lap;
  }
}

TEST(Autopilot, TheRivalIsTheAutopilotALittleSlower) {
  const DatagenReport& r = GeneratedData().report;
  for (int lap = 0; lap <= 3; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      const int64_t own = ClockValueToHundredths(r.drive.cpTimes[size_t(lap)][size_t(cp)]);
      const int64_t rival = ClockValueToHundredths(r.rival[size_t(lap)][size_t(cp)]);
      EXPECT_GE(rival * 1000, own * 1050) << lap << "/" << cp;
      EXPECT_LT(rival * 1000, own * 1050 + 10 * 1000) << lap << "/" << cp;
      EXPECT_EQ(rival % 10, 0);
    }
  // Laps the race never reaches go on at the average flying lap.
  const int32_t lap = int32_t(ClockValueToHundredths(r.rival[5][0]) - ClockValueToHundredths(r.rival[4][0]));
  EXPECT_EQ(ClockValueToHundredths(r.rival[7][3]) - ClockValueToHundredths(r.rival[6][3]), lap);
  EXPECT_GT(lap, 1000);
}

TEST(Autopilot, ASlowJumpFallsIntoTheRiverAndAQuickerOneLands) {
  const Generated& g = GeneratedData();
  const TrackLayout& L = g.report.track.layout;
  const Vec2 river = L.PointAt((L.gap.from + L.gap.to) / 2);
  RaceOptions first;
  first.stopAtLap = 1;
  const RaceRun slow = DriveRace(g.folder.Root(), FollowLine(g.report.track.line, 100), first);
  ASSERT_TRUE(slow.crashed);
  const Vec2 wreck = slow.path[size_t(slow.crashStep)];
  EXPECT_LT(std::hypot(wreck.x - river.x, wreck.y - river.y), 80) << "crashed at " << wreck.x << ", " << wreck.y;
  EXPECT_EQ(slow.menuBackStep - slow.crashStep, 39) << "a failed landing counts from its own step";

  const RaceRun quicker = DriveRace(g.folder.Root(), FollowLine(g.report.track.line, 150), first);
  EXPECT_FALSE(quicker.crashed);
  EXPECT_EQ(quicker.jumps, 1);
  EXPECT_EQ(quicker.lap, 1);
}

TEST(Autopilot, DrivingThroughTheWallsBurnsTheEnergyAndTheMenuComesBack) {
  const Generated& g = GeneratedData();
  // Space makes the walls soft, then full throttle straight ahead, never steering.
  const RaceRun run = DriveRace(g.folder.Root(), [](const TForm1& game) {
    HeldKeys k;
    k.space = game.WallsSolid;
    k.up = true;
    return k;
  });
  ASSERT_EQ(run.error, "");
  EXPECT_GT(run.wallHits, 0);
  ASSERT_TRUE(run.crashed);
  EXPECT_LT(run.minEnergy, 10);
  EXPECT_TRUE(run.menuBack);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.menuBackStep - run.crashStep, 40) << "an energy crash counts from the next step";
}

}  // namespace
