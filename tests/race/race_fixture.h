// A game state in the middle of a race, set up by hand: tables built, road
// under all three probes, full energy, walls solid. Tests change what they need
// and step the value as the game does, each step on the keys and probes the
// state holds. The window's handler tests put their game's state there too
// (PutInMidRace).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "race/game_state.h"
#include "race/race_clocks.h"
#include "race/vehicle_step.h"
#include "world/tables.h"

// What the three probes under the vehicle read: ahead, left and right.
inline void SetProbes(GameState& s, int32_t ahead, int32_t left = 160, int32_t right = 160) {
  s.ProbeAhead = ahead;
  s.ProbeLeft = left;
  s.ProbeRight = right;
}

// The race under way: full energy, walls solid, three laps, the vehicle at
// (100000, 100000) heading 0 with its safe place there, road under all three
// probes.
inline void PutInMidRace(GameState& s) {
  s.RaceActive = true;
  s.WallsSolid = true;
  s.EnergyMax = 1000;
  s.Energy = 1000;
  s.LapCount = 3;
  s.PosX = 100000;
  s.PosY = 100000;
  s.Angle = 0;
  s.SafeX = s.PosX;
  s.SafeY = s.PosY;
  SetProbes(s, 160);
}

// The last lap of a race under way (of three unless said), every checkpoint
// passed, the line's colour (193) under the probe ahead, the title menu's
// buttons hidden: the next step's crossing finishes the race.
inline void OneCrossingFromTheFinish(GameState& s, int32_t lapCount = 3) {
  s.LapCount = lapCount;
  s.Lap = lapCount;
  s.LapCrossings = lapCount;
  s.Checkpoint = 7;
  s.ShowStartSel = s.ShowStart = s.ShowOptions = s.ShowExit = false;
  SetProbes(s, 193);
}

// The energy run out: 10 leaves one percent after a step, 9 wrecks the
// vehicle in the next, whose crash counts from the step after on. `step`
// runs one step.
inline void RunOutOfEnergy(GameState& s, const std::function<void()>& step) {
  s.Energy = 10;
  step();
  EXPECT_EQ(s.EnergyPercent, 1);
  EXPECT_FALSE(s.Crashed);

  s.Energy = 9;
  step();
  EXPECT_EQ(s.EnergyPercent, 0);
  EXPECT_TRUE(s.Crashed);
  EXPECT_EQ(s.AnimFrame, 0) << "the energy crash counts from the next step on";
}

class RaceStep : public ::testing::Test {
protected:
  RaceStep() {
    BuildTables();
    PutInMidRace(s);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) { SetProbes(s, ahead, left, right); }

  // `times` steps; the events of the last.
  StepEvents Step(int times = 1) {
    StepEvents events;
    for (int i = 0; i < times; ++i) events = SimulationStep(s, ControlsOf(s), ProbesOf(s));
    return events;
  }

  // One tick of the lap and race clocks.
  void Tick() { ClockTick(s); }

  GameState s;
};
