// The simulation step: motion, walls, pads, jump, boost, energy and the crash
// sequence, from hand-made states.
#include <functional>
#include <string>
#include <vector>

#include "race/race_fixture.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"

namespace {

TEST_F(RaceStep, StandingStillOnRoadLeavesThePositionAlone) {
  Step(3);
  EXPECT_EQ(f.PosX, 100000);
  EXPECT_EQ(f.PosY, 100000);
  EXPECT_EQ(f.Speed, 0);
  EXPECT_EQ(f.Stride, 0);
  EXPECT_EQ(f.EnergyPercent, 100);
}

TEST_F(RaceStep, NothingHappensOutsideARace) {
  f.RaceActive = false;
  f.KeyUp = true;
  f.Speed = 100;
  Step();
  EXPECT_EQ(f.Speed, 100);
  EXPECT_EQ(f.PosX, 100000);
  EXPECT_EQ(f.EnergyPercent, 0);
}

struct WallCase {
  bool solid;
  int32_t speed;
  int32_t wantSpeed;
  int32_t wantEnergy;
};

TEST_F(RaceStep, AWallHalvesTheSpeedAndCostsEnergyOnlyWhenSolidWallsPutTheVehicleBack) {
  const WallCase cases[] = {
      {true, 40, 18, 980},   // halved to 20, costs 20, friction leaves 18
      {false, 40, 38, 960},  // not put back, costs the full 40
      {true, -4, 0, 1002},   // a brake's -4 left over: halved to -2, "costs" -2
      {false, -4, 0, 1004},
      {true, -3, 0, 1001},   // halving truncates toward zero: -1, not -2
      {true, 41, 18, 980},   // and 20, not 21
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "solid " << c.solid << " speed " << c.speed);
    f.Energy = 1000;
    f.EnergyMax = 2000;
    f.Speed = c.speed;
    f.WallsSolid = c.solid;
    f.PosX = 100000;
    f.PosY = 100000;
    f.SafeX = 90000;  // the last look-ahead point without a wall
    f.SafeY = 95000;
    Probes(114);
    Step();
    EXPECT_EQ(f.Speed, c.wantSpeed);
    EXPECT_EQ(f.Energy, c.wantEnergy);
    const int32_t travel = (f.Stride / 12) * 256;
    if (c.solid) {
      // Back on the fall-back point, less the look-ahead: where the vehicle stood before it.
      EXPECT_EQ(f.PosX, 90000 - 2560 + travel);
      EXPECT_EQ(f.PosY, 95000);
    } else {
      EXPECT_EQ(f.PosX, 100000 + travel);
      EXPECT_EQ(f.PosY, 100000);
    }
    EXPECT_EQ(f.SafeX, 90000) << "a wall ahead takes no fall-back position";
  }
}

TEST_F(RaceStep, AWallWithoutRoadOnEitherSidePushesLeftThenRightAndKeepsTheHeading) {
  f.WallsSolid = false;  // not put back, so only the pushes move the vehicle
  f.Angle = 0;
  Probes(114, 10, 10);
  Step();
  EXPECT_EQ(f.Angle, 0);
  // Half a cell to the left of heading 0, then half a cell to the right of heading
  // 2038; the look-ahead is undone with heading 0 again.
  const int32_t x = 100000 + 2560 + CosTab[1536] / 2 + CosTab[(2038 + 512) & 2047] / 2 - 2560;
  const int32_t y = 100000 + SinTab[1536] / 2 + SinTab[(2038 + 512) & 2047] / 2;
  EXPECT_EQ(f.PosX, x);
  EXPECT_EQ(f.PosY, y);
  EXPECT_EQ(SinTab[1536] / 2, -128);

  // Road on the right, a wall beside on the left: only the push to the right,
  // which turns the heading by +10; the look-ahead undone with the new heading
  // stays as a displacement.
  f.PosX = 100000;
  f.PosY = 100000;
  f.Angle = 0;
  Probes(114, 10, 160);
  Step();
  EXPECT_EQ(f.Angle, 10);
  EXPECT_EQ(f.PosX, 100000 + 2560 + CosTab[512] / 2 - 10 * CosTab[10]);
  EXPECT_EQ(f.PosY, 100000 + SinTab[512] / 2 - 10 * SinTab[10]);
}

TEST_F(RaceStep, AirborneVehiclesIgnoreWallsAndCheckpoints) {
  f.JumpHeight = 30;
  f.Speed = 40;
  Probes(114);
  Step();
  EXPECT_EQ(f.Energy, 1000);
  EXPECT_EQ(f.Speed, 38);
  Probes(194);
  Step();
  EXPECT_EQ(f.Checkpoint, 0) << "a checkpoint jumped over is missed";
}

TEST_F(RaceStep, AJumpFollowsItsProfileAndLandsInTheFifteenthStep) {
  struct Landing {
    int32_t code;
    bool wrecked;
  };
  const Landing landings[] = {{160, false}, {265, false}, {71, false}, {99, false}, {182, false},
                              {114, true},  {10, true},   {92, true},  {193, true}};
  for (const Landing& l : landings) {
    SCOPED_TRACE(testing::Message() << "landing on " << l.code);
    f.Jumping = false;
    f.Crashed = false;
    f.AnimFrame = 0;
    f.JumpHeight = 0;
    Probes(182);
    std::vector<int32_t> heights;
    for (int i = 0; i < 14; ++i) {
      Step();
      heights.push_back(f.JumpHeight);
      EXPECT_TRUE(f.Jumping);
      Probes(160);
    }
    EXPECT_EQ(heights, (std::vector<int32_t>{18, 28, 34, 42, 46, 48, 50, 48, 46, 42, 34, 28, 18, 0}));
    Probes(l.code);
    Step();
    EXPECT_FALSE(f.Jumping);
    EXPECT_EQ(f.Crashed, l.wrecked);
    // A failed landing starts the crash count in the same step.
    EXPECT_EQ(f.AnimFrame, l.wrecked ? 1 : 0);
  }
}

TEST_F(RaceStep, ABoostAddsItsCurveOnTopOfFrictionAndEndsAfterTwentyOneSteps) {
  Probes(71);
  Step();
  EXPECT_TRUE(f.Boosting);
  EXPECT_EQ(f.Speed, 25 - 2);
  Probes(160);
  Step(19);
  EXPECT_TRUE(f.Boosting);
  EXPECT_EQ(f.BoostTicks, 20);
  Step();
  EXPECT_FALSE(f.Boosting);
  EXPECT_EQ(f.BoostTicks, 0);
  EXPECT_EQ(f.Speed, 114 - 21 * 2) << "the whole curve adds 114";
  EXPECT_EQ(BoostCurve(21), 114);

  // Held throttle adds 3 more in each boosting step, whatever the speed.
  f.Speed = 246;
  f.Boosting = true;
  f.BoostTicks = 5;  // this step adds B(6) - B(5) = 6
  f.KeyUp = true;
  Step();
  EXPECT_EQ(f.Speed, 246 + 6 - 2 + 3);
}

TEST_F(RaceStep, AJumpAndABoostNeverStartWhileTheOtherRuns) {
  f.Boosting = true;
  Probes(182);
  Step();
  EXPECT_FALSE(f.Jumping);
  f.Boosting = false;
  f.BoostTicks = 0;
  f.Jumping = true;
  Probes(71);
  Step();
  EXPECT_FALSE(f.Boosting);
}

TEST_F(RaceStep, ThrottleTurningAndBrakeAtTheirThresholds) {
  struct Case {
    const char* what;
    int32_t speedBefore;  // friction takes 2 before the keys act
    bool up, left, down;
    int32_t want;
  };
  const Case cases[] = {
      {"throttle at 249", 251, true, false, false, 252},
      {"throttle at 250", 252, true, false, false, 250},
      {"turning at 21 costs 2", 23, false, true, false, 19},
      {"turning at 20 is free", 22, false, true, false, 20},
      {"brake at 0 goes below 0", 0, false, false, true, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.Speed = c.speedBefore;
    f.KeyUp = c.up;
    f.KeyLeft = c.left;
    f.KeyDown = c.down;
    Step();
    EXPECT_EQ(f.Speed, c.want);
  }
  // The next step's friction brings the brake's -4 back to 0.
  f.KeyDown = false;
  f.KeyLeft = false;
  Step();
  EXPECT_EQ(f.Speed, 0);
}

TEST_F(RaceStep, TravelUsesTheHeadingBeforeTheKeysTurnIt) {
  f.Speed = 146;  // friction leaves 144: stride 120, ten cells a step
  f.KeyRight = true;
  Step();
  EXPECT_EQ(f.Stride, 120);
  EXPECT_EQ(f.Angle, 50);
  EXPECT_EQ(f.Speed, 142);
  EXPECT_EQ(f.SkyScroll, -45);
  // Ten cells along heading 0, then one and a half cells out to the left of heading 50.
  EXPECT_EQ(f.PosX, 100000 + 10 * 256 - (15 * CosTab[562]) / 10);
  EXPECT_EQ(f.PosY, 100000 - (15 * SinTab[562]) / 10);
}

TEST_F(RaceStep, SlidingAndPitchLeaveTheHeadingAndHaveNoLimits) {
  f.KeyStrafeRight = true;
  f.KeyPitchUp = true;
  Step();
  EXPECT_EQ(f.Angle, 0);
  EXPECT_EQ(f.PosY, 100000 + (15 * SinTab[512]) / 10);
  EXPECT_EQ(f.Horizon, 20);
  f.KeyStrafeLeft = true;  // both held: they cancel
  f.KeyPitchDown = true;
  Step();
  EXPECT_EQ(f.PosY, 100000 + (15 * SinTab[512]) / 10);
  EXPECT_EQ(f.Horizon, 20);
  f.Horizon = 2147483640;
  f.KeyPitchDown = false;
  Step();
  EXPECT_EQ(f.Horizon, 2147483647) << "the pitch stops at the end of the range instead of overflowing";
}

TEST_F(RaceStep, EnergySurfacesAndTheCap) {
  f.Energy = 500;
  Probes(10);
  Step();
  EXPECT_EQ(f.Energy, 495);
  Probes(92);
  Step();
  EXPECT_EQ(f.Energy, 500);
  f.Energy = 1200;  // Enter pressed in the race
  Step();
  EXPECT_EQ(f.Energy, 1000);
  EXPECT_EQ(f.EnergyPercent, 120) << "the bar shows the energy before the cap";
}

TEST_F(RaceStep, RunningOutOfEnergyWrecksTheVehicleAndTheMenuReturnsFortyStepsLater) {
  f.Energy = 10;
  Step();
  EXPECT_EQ(f.EnergyPercent, 1);
  EXPECT_FALSE(f.Crashed);

  f.Energy = 9;
  Step();
  EXPECT_EQ(f.EnergyPercent, 0);
  EXPECT_TRUE(f.Crashed);
  EXPECT_EQ(f.AnimFrame, 0) << "the energy crash counts from the next step on";
  int steps = 0;
  while (f.RaceActive && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 40);
  EXPECT_EQ(f.AnimFrame, 40);
  EXPECT_TRUE(f.menu.Enabled());
  EXPECT_TRUE(f.ShowStart && f.ShowStartSel && f.ShowOptions && f.ShowExit);

  // From then on the steps leave everything alone.
  const int32_t x = f.PosX, energy = f.Energy;
  f.KeyUp = true;
  Step(5);
  EXPECT_EQ(f.PosX, x);
  EXPECT_EQ(f.Energy, energy);
  EXPECT_EQ(f.AnimFrame, 40);
}

TEST_F(RaceStep, AFailedLandingBringsTheMenuBackThirtyNineStepsLater) {
  f.Jumping = true;
  f.AnimFrame = 14;
  Probes(114);
  Step();
  ASSERT_TRUE(f.Crashed);
  int steps = 0;
  while (f.RaceActive && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 39);
}

TEST_F(RaceStep, AnyHandMadeStateStaysInsideTheTablesAndTheIntegerRange) {
  // Values no race reaches: the step must neither index outside a table nor
  // overflow (the sanitizer build turns either into a failure).
  for (int32_t angle : {2147483647, -2147483647 - 1, -123456}) {
    for (int32_t right : {10, 160}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << " right probe " << right);
      f.RaceActive = true;
      f.PosX = 2147483000;
      f.PosY = -2147483000;
      f.Angle = angle;
      f.Speed = -2147483647;
      f.Boosting = true;
      f.BoostTicks = -7;
      f.Jumping = false;
      f.JumpHeight = 0;
      f.AnimFrame = -3;
      f.EnergyMax = 0;
      f.Energy = -2147483647;
      f.Lap = 0;
      f.Checkpoint = -9;
      f.KeyUp = f.KeyStrafeRight = f.KeyStrafeLeft = true;
      Probes(114, 10, right);
      Step();
      EXPECT_GE(f.Angle, 0);
      EXPECT_LT(f.Angle, 2048);
      EXPECT_GE(f.Speed, 0);
      EXPECT_TRUE(f.Crashed) << "no energy bar to speak of: a wreck";
      f.Lap = 1000;  // far beyond the tables: the race ends at once
      f.Checkpoint = 7;
      Probes(193);
      Step(2);
      EXPECT_FALSE(f.RaceActive);
    }
  }
}

}  // namespace

// The step's events, read off the race value itself: what changed between the
// step's start and its end.
class StepEventsTest : public RaceStep {
protected:
  StepEvents StepOnce() { return SimulationStep(f, ControlsOf(f), ProbesOf(f)); }
};

// The codes under the three probes for the next step.
void Ahead(TForm1& f, int32_t ahead, int32_t left = 160, int32_t right = 160) {
  f.ProbeAhead = ahead;
  f.ProbeLeft = left;
  f.ProbeRight = right;
}

// The events as a text, so a table of cases reads at a glance.
std::string Named(const StepEvents& e) {
  std::string text;
  auto add = [&text](bool on, const std::string& name) {
    if (on) text += (text.empty() ? "" : " ") + name;
  };
  add(e.stepped, "stepped");
  add(e.wallContact, "wall");
  add(e.wallSolid, "solid");
  add(e.wallPush, "push");
  add(e.boostStarted, "boost");
  add(e.boostEnded, "boost-end");
  add(e.tookOff, "take-off");
  add(e.landed, "landed");
  add(e.crashed, "crashed");
  add(e.refilled, "refill");
  add(e.drained, "drain");
  add(e.checkpoint != 0, "checkpoint " + std::to_string(e.checkpoint));
  add(e.lapDone, "lap " + std::to_string(e.lap));
  add(e.finished, "finished");
  add(e.raceEnded, "menu");
  return text;
}

TEST_F(StepEventsTest, EachEventComesFromTheStepThatMakesIt) {
  struct Case {
    const char* what;
    std::function<void(TForm1&)> setUp;
    std::string events;
  };
  const std::vector<Case> cases = {
      {"road", [](TForm1&) {}, "stepped"},
      {"no race", [](TForm1& f) { f.RaceActive = false; }, ""},
      {"a soft wall", [](TForm1& f) { f.WallsSolid = false; Ahead(f, 114); }, "stepped wall"},
      {"a solid wall with a drain beside", [](TForm1& f) { Ahead(f, 114, 10); },
       "stepped wall solid push"},
      {"a wall under a jumping vehicle", [](TForm1& f) { f.JumpHeight = 30; Ahead(f, 114); }, "stepped"},
      {"a boost pad", [](TForm1& f) { Ahead(f, 71); }, "stepped boost"},
      {"the boost's last step", [](TForm1& f) { f.Boosting = true; f.BoostTicks = 20; },
       "stepped boost-end"},
      {"a jump pad", [](TForm1& f) { Ahead(f, 182); }, "stepped take-off"},
      {"a landing on road", [](TForm1& f) { f.Jumping = true; f.AnimFrame = 14; }, "stepped landed"},
      {"a landing in the river", [](TForm1& f) { f.Jumping = true; f.AnimFrame = 14; Ahead(f, 17); },
       "stepped landed crashed"},
      // A wreck rolling over a jump pad late in its crash count: the jump
      // starts and is judged in the same step.
      {"a jump begun and ended in one step",
       [](TForm1& f) { f.Crashed = true; f.AnimFrame = 20; Ahead(f, 182); }, "stepped"},
      {"out of energy", [](TForm1& f) { f.Energy = 5; }, "stepped crashed"},
      {"a refill strip", [](TForm1& f) { Ahead(f, 92); }, "stepped refill"},
      {"a drain strip", [](TForm1& f) { Ahead(f, 10); }, "stepped drain"},
      {"checkpoint 3", [](TForm1& f) { Ahead(f, surface::kCheckpoints[2]); }, "stepped checkpoint 3"},
      {"checkpoint 3 again", [](TForm1& f) { f.Checkpoint = 3; Ahead(f, surface::kCheckpoints[2]); },
       "stepped"},
      {"a lap", [](TForm1& f) { f.Checkpoint = 7; Ahead(f, 193); }, "stepped lap 1"},
      {"the last lap",
       [](TForm1& f) {
         f.LapCount = 1;
         f.Lap = f.LapCrossings = 1;
         f.Checkpoint = 7;
         Ahead(f, 193);
       },
       "stepped lap 2 finished menu"},
      {"the end of the crash sequence", [](TForm1& f) { f.Crashed = true; f.AnimFrame = 39; },
       "stepped menu"},
  };
  const GameState start = f;
  for (const Case& c : cases) {
    static_cast<GameState&>(f) = start;
    c.setUp(f);
    EXPECT_EQ(Named(StepOnce()), c.events) << c.what;
  }
}

TEST_F(StepEventsTest, TheStepOpensNoBoxAndLeavesTheMenuTimerToTheWindow) {
  f.LapCount = 1;
  f.Lap = f.LapCrossings = 1;
  f.Checkpoint = 7;
  Probes(193);
  ::testing::internal::CaptureStderr();
  const StepEvents e = StepOnce();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no GAME OVER box from the step itself";
  EXPECT_TRUE(e.finished);
  EXPECT_FALSE(f.RaceActive);
  EXPECT_FALSE(f.menu.Enabled()) << "the timer is the window's business";
  EXPECT_TRUE(f.ShowStartSel && f.ShowStart && f.ShowOptions && f.ShowExit);

  // The window's handler makes the same step and does both.
  f.RaceActive = true;
  f.Lap = f.LapCrossings = 1;
  f.Checkpoint = 7;
  ::testing::internal::CaptureStderr();
  Step();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("GAME OVER"), std::string::npos);
  EXPECT_TRUE(f.menu.Enabled());
}

TEST_F(StepEventsTest, TheKeysAndProbesComeInAsInputsNotFromTheState) {
  // The state's own flags say nothing; the inputs say: throttle on road.
  f.KeyUp = false;
  Probes(114);
  Controls keys;
  keys.up = true;
  const StepEvents e = SimulationStep(f, keys, ProbeCodes{160, 160, 160});
  EXPECT_FALSE(e.wallContact) << "the probes given, not the state's";
  EXPECT_EQ(f.Speed, kThrottleStep) << "the throttle given, after the friction";
}
