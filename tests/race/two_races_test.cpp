// Two races as two values: two vehicles on the same track maps, each with its
// own keys, stepped side by side as the game steps one (a frame's probes, then
// a step, and the clock). Neither sees anything of the other: each ends
// exactly as it does when raced alone.
#include <gtest/gtest.h>

#include <vector>

#include "race/race_clocks.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "race/vehicle_step.h"
#include "world/ground.h"
#include "world/tables.h"

namespace {

constexpr int kPadColumn = 300;  // a boost pad across the whole map, kPadWidth cells wide
constexpr int kPadWidth = 16;

// Road everywhere but for the pad.
TrackMaps RoadWithABoostPad() {
  TrackMaps maps;
  std::fill(maps.HeightMap.begin(), maps.HeightMap.end(), uint8_t(surface::kRoad - 10));
  for (int y = 0; y < 1024; ++y)
    for (int x = kPadColumn; x < kPadColumn + kPadWidth; ++x)
      maps.HeightMap[size_t(y) * 1024 + size_t(x)] = uint8_t(surface::kBoostPad - 10);
  return maps;
}

// A race begun at cell (100, 500), heading along +X.
GameState StartedRace() {
  TrackSettings settings;
  settings.energyMax = 1000;
  settings.startX = 100 * 256;
  settings.startY = 500 * 256;
  settings.angle = 0;
  settings.lapCount = 3;
  GameState race;
  race.WallsSolid = true;
  StoreSettings(race, settings);
  BeginRace(race);
  return race;
}

// What a race made happen, step by step.
struct Tally {
  int boosts = 0;
  int steps = 0;
};

// One moment of the game for one race: the frame samples the probes under its
// vehicle, the step acts on them with the race's keys, every second step the clock.
void Advance(GameState& race, const Controls& keys, const TrackMaps& maps, Tally& run) {
  SampleGround(CameraRefs{race.PosX, race.PosY, race.Angle}, maps,
               ProbeRefs{race.ProbeAhead, race.ProbeLeft, race.ProbeRight});
  const StepEvents events = SimulationStep(race, keys, ProbesOf(race));
  run.boosts += events.boostStarted;
  if (++run.steps % 2 == 0) ClockTick(race);
}

class TwoRaces : public ::testing::Test {
protected:
  TwoRaces() {
    BuildTables();
    throttle.up = true;
    circling.up = true;
    circling.left = true;
  }

  TrackMaps maps = RoadWithABoostPad();
  Controls throttle, circling;
  static constexpr int kSteps = 100;  // the throttled vehicle boosts at about 55 and stays on the map
};

TEST_F(TwoRaces, SideBySideEachEndsAsItDoesAlone) {
  GameState alone = StartedRace();
  Tally aloneRun;
  for (int i = 0; i < kSteps; ++i) Advance(alone, throttle, maps, aloneRun);

  GameState a = StartedRace(), b = StartedRace();
  Tally aRun, bRun;
  for (int i = 0; i < kSteps; ++i) {
    Advance(a, throttle, maps, aRun);
    Advance(b, circling, maps, bRun);
  }
  EXPECT_EQ(a, alone) << "the second race changed nothing of the first";
  EXPECT_EQ(aRun.boosts, aloneRun.boosts);

  // And the two are different races: the one on the throttle reached the pad
  // and boosted far along +X, the circling one stayed near the start.
  EXPECT_EQ(aRun.boosts, 1);
  EXPECT_EQ(bRun.boosts, 0);
  EXPECT_GT(a.PosX, kPadColumn * 256);
  EXPECT_LT(b.PosX, 200 * 256);
  EXPECT_NE(a.Angle, b.Angle);
  EXPECT_GT(a.Speed, b.Speed);
  EXPECT_EQ(a.RaceTimeText, b.RaceTimeText) << "the clocks ticked alike";
}

TEST_F(TwoRaces, ACopyIsASecondRaceFromThatMoment) {
  GameState a = StartedRace();
  Tally run;
  for (int i = 0; i < 40; ++i) Advance(a, throttle, maps, run);
  const GameState atForty = a;
  GameState copy = a;
  for (int i = 0; i < 40; ++i) Advance(copy, circling, maps, run);
  EXPECT_EQ(a, atForty) << "stepping the copy left the original where it was";
  EXPECT_NE(copy, atForty);
  // The original goes on as if the copy had never run.
  GameState alone = StartedRace();
  Tally aloneRun;
  for (int i = 0; i < 80; ++i) Advance(alone, throttle, maps, aloneRun);
  Tally rest;
  rest.steps = 40;
  for (int i = 0; i < 40; ++i) Advance(a, throttle, maps, rest);
  EXPECT_EQ(a, alone);
}

}  // namespace
