// A game window in the middle of a race, set up by hand: tables built, road
// under all three probes, full energy, walls solid. Tests change what they need
// and call the handlers directly.
#pragma once

#include <gtest/gtest.h>

#include "shell/form1.h"
#include "world/tables.h"

class RaceStep : public ::testing::Test {
protected:
  RaceStep() {
    BuildTables();
    f.RaceActive = true;
    f.menu.SetEnabled(false);
    f.WallsSolid = true;
    f.EnergyMax = 1000;
    f.Energy = 1000;
    f.LapCount = 3;
    f.PosX = 100000;
    f.PosY = 100000;
    f.Angle = 0;
    f.SafeX = f.PosX;
    f.SafeY = f.PosY;
    Probes(160);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) {
    f.ProbeAhead = ahead;
    f.ProbeLeft = left;
    f.ProbeRight = right;
  }

  void Step(int times = 1) {
    for (int i = 0; i < times; ++i) f.Timer1Timer(&f);
  }

  TForm1 f;
};
