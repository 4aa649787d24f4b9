// A game state in the middle of a race, set up by hand: tables built, road
// under all three probes, full energy, walls solid. Tests change what they need
// and step the value as the game does, each step on the keys and probes the
// state holds.
#pragma once

#include <gtest/gtest.h>

#include "race/game_state.h"
#include "race/race_clocks.h"
#include "race/vehicle_step.h"
#include "world/tables.h"

class RaceStep : public ::testing::Test {
protected:
  RaceStep() {
    BuildTables();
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
    Probes(160);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) {
    s.ProbeAhead = ahead;
    s.ProbeLeft = left;
    s.ProbeRight = right;
  }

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
