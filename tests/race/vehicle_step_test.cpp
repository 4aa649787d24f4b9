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
  EXPECT_EQ(s.PosX, 100000);
  EXPECT_EQ(s.PosY, 100000);
  EXPECT_EQ(s.Speed, 0);
  EXPECT_EQ(s.Stride, 0);
  EXPECT_EQ(s.EnergyPercent, 100);
}

TEST_F(RaceStep, NothingHappensOutsideARace) {
  s.RaceActive = false;
  s.KeyUp = true;
  s.Speed = 100;
  Step();
  EXPECT_EQ(s.Speed, 100);
  EXPECT_EQ(s.PosX, 100000);
  EXPECT_EQ(s.EnergyPercent, 0);
}

struct WallCase {
  bool solid;
  int32_t speed;
  int32_t wantSpeed;
  int32_t wantEnergy;
};

TEST_F(RaceStep, AWallHalvesTheSpeedAndCostsEnergyOnlyWhenSolidWallsPutTheVehicleBack) {
  const WallCase cases[] = {
      {true, 40, 18, 980},                        // halved to 20, costs 20, friction leaves 18
      {false, 40, 38, 960},                       // not put back, costs the full 40
      {true, -4, 0, 1002},                        // a brake's -4 left over: halved to -2, "costs" -2
      {false, -4, 0, 1004}, {true, -3, 0, 1001},  // halving truncates toward zero: -1, not -2
      {true, 41, 18, 980},                        // and 20, not 21
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "solid " << c.solid << " speed " << c.speed);
    s.Energy = 1000;
    s.EnergyMax = 2000;
    s.Speed = c.speed;
    s.WallsSolid = c.solid;
    s.PosX = 100000;
    s.PosY = 100000;
    s.SafeX = 90000;  // the last look-ahead point without a wall
    s.SafeY = 95000;
    Probes(114);
    Step();
    EXPECT_EQ(s.Speed, c.wantSpeed);
    EXPECT_EQ(s.Energy, c.wantEnergy);
    const int32_t travel = (s.Stride / 12) * 256;
    if (c.solid) {
      // Back on the fall-back point, less the look-ahead: where the vehicle stood before it.
      EXPECT_EQ(s.PosX, 90000 - 2560 + travel);
      EXPECT_EQ(s.PosY, 95000);
    } else {
      EXPECT_EQ(s.PosX, 100000 + travel);
      EXPECT_EQ(s.PosY, 100000);
    }
    EXPECT_EQ(s.SafeX, 90000) << "a wall ahead takes no fall-back position";
  }
}

TEST_F(RaceStep, AWallWithoutRoadOnEitherSidePushesLeftThenRightAndKeepsTheHeading) {
  s.WallsSolid = false;  // not put back, so only the pushes move the vehicle
  s.Angle = 0;
  Probes(114, 10, 10);
  Step();
  EXPECT_EQ(s.Angle, 0);
  // Half a cell to the left of heading 0, then half a cell to the right of heading
  // 2038; the look-ahead is undone with heading 0 again.
  const int32_t x = 100000 + 2560 + CosTab[1536] / 2 + CosTab[(2038 + 512) & 2047] / 2 - 2560;
  const int32_t y = 100000 + SinTab[1536] / 2 + SinTab[(2038 + 512) & 2047] / 2;
  EXPECT_EQ(s.PosX, x);
  EXPECT_EQ(s.PosY, y);
  EXPECT_EQ(SinTab[1536] / 2, -128);

  // Road on the right, a wall beside on the left: only the push to the right,
  // which turns the heading by +10; the look-ahead undone with the new heading
  // stays as a displacement.
  s.PosX = 100000;
  s.PosY = 100000;
  s.Angle = 0;
  Probes(114, 10, 160);
  Step();
  EXPECT_EQ(s.Angle, 10);
  EXPECT_EQ(s.PosX, 100000 + 2560 + CosTab[512] / 2 - 10 * CosTab[10]);
  EXPECT_EQ(s.PosY, 100000 + SinTab[512] / 2 - 10 * SinTab[10]);
}

TEST_F(RaceStep, AirborneVehiclesIgnoreWallsAndCheckpoints) {
  s.JumpHeight = 30;
  s.Speed = 40;
  Probes(114);
  Step();
  EXPECT_EQ(s.Energy, 1000);
  EXPECT_EQ(s.Speed, 38);
  Probes(194);
  Step();
  EXPECT_EQ(s.Checkpoint, 0) << "a checkpoint jumped over is missed";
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
    s.Jumping = false;
    s.Crashed = false;
    s.AnimFrame = 0;
    s.JumpHeight = 0;
    Probes(182);
    std::vector<int32_t> heights;
    for (int i = 0; i < 14; ++i) {
      Step();
      heights.push_back(s.JumpHeight);
      EXPECT_TRUE(s.Jumping);
      Probes(160);
    }
    EXPECT_EQ(heights, (std::vector<int32_t>{18, 28, 34, 42, 46, 48, 50, 48, 46, 42, 34, 28, 18, 0}));
    Probes(l.code);
    Step();
    EXPECT_FALSE(s.Jumping);
    EXPECT_EQ(s.Crashed, l.wrecked);
    // A failed landing starts the crash count in the same step.
    EXPECT_EQ(s.AnimFrame, l.wrecked ? 1 : 0);
  }
}

TEST_F(RaceStep, ABoostAddsItsCurveOnTopOfFrictionAndEndsAfterTwentyOneSteps) {
  Probes(71);
  Step();
  EXPECT_TRUE(s.Boosting);
  EXPECT_EQ(s.Speed, 25 - 2);
  Probes(160);
  Step(19);
  EXPECT_TRUE(s.Boosting);
  EXPECT_EQ(s.BoostTicks, 20);
  Step();
  EXPECT_FALSE(s.Boosting);
  EXPECT_EQ(s.BoostTicks, 0);
  EXPECT_EQ(s.Speed, 114 - 21 * 2) << "the whole curve adds 114";
  EXPECT_EQ(BoostCurve(21), 114);

  // Held throttle adds 3 more in each boosting step, whatever the speed.
  s.Speed = 246;
  s.Boosting = true;
  s.BoostTicks = 5;  // this step adds B(6) - B(5) = 6
  s.KeyUp = true;
  Step();
  EXPECT_EQ(s.Speed, 246 + 6 - 2 + 3);
}

TEST_F(RaceStep, AJumpAndABoostNeverStartWhileTheOtherRuns) {
  s.Boosting = true;
  Probes(182);
  Step();
  EXPECT_FALSE(s.Jumping);
  s.Boosting = false;
  s.BoostTicks = 0;
  s.Jumping = true;
  Probes(71);
  Step();
  EXPECT_FALSE(s.Boosting);
}

TEST_F(RaceStep, ThrottleTurningAndBrakeAtTheirThresholds) {
  struct Case {
    const char* what;
    int32_t speedBefore;  // friction takes 2 before the keys act
    bool up, left, down;
    int32_t want;
  };
  const Case cases[] = {
      {"throttle at 249", 251, true, false, false, 252},      {"throttle at 250", 252, true, false, false, 250},
      {"turning at 21 costs 2", 23, false, true, false, 19},  {"turning at 20 is free", 22, false, true, false, 20},
      {"brake at 0 goes below 0", 0, false, false, true, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.Speed = c.speedBefore;
    s.KeyUp = c.up;
    s.KeyLeft = c.left;
    s.KeyDown = c.down;
    Step();
    EXPECT_EQ(s.Speed, c.want);
  }
  // The next step's friction brings the brake's -4 back to 0.
  s.KeyDown = false;
  s.KeyLeft = false;
  Step();
  EXPECT_EQ(s.Speed, 0);
}

TEST_F(RaceStep, TravelUsesTheHeadingBeforeTheKeysTurnIt) {
  s.Speed = 146;  // friction leaves 144: stride 120, ten cells a step
  s.KeyRight = true;
  Step();
  EXPECT_EQ(s.Stride, 120);
  EXPECT_EQ(s.Angle, 50);
  EXPECT_EQ(s.Speed, 142);
  EXPECT_EQ(s.SkyScroll, -45);
  // Ten cells along heading 0, then one and a half cells out to the left of heading 50.
  EXPECT_EQ(s.PosX, 100000 + 10 * 256 - (15 * CosTab[562]) / 10);
  EXPECT_EQ(s.PosY, 100000 - (15 * SinTab[562]) / 10);
}

TEST_F(RaceStep, SlidingAndPitchLeaveTheHeadingAndHaveNoLimits) {
  s.KeyStrafeRight = true;
  s.KeyPitchUp = true;
  Step();
  EXPECT_EQ(s.Angle, 0);
  EXPECT_EQ(s.PosY, 100000 + (15 * SinTab[512]) / 10);
  EXPECT_EQ(s.Horizon, 20);
  s.KeyStrafeLeft = true;  // both held: they cancel
  s.KeyPitchDown = true;
  Step();
  EXPECT_EQ(s.PosY, 100000 + (15 * SinTab[512]) / 10);
  EXPECT_EQ(s.Horizon, 20);
  s.Horizon = 2147483640;
  s.KeyPitchDown = false;
  Step();
  EXPECT_EQ(s.Horizon, 2147483647) << "the pitch stops at the end of the range instead of overflowing";
}

TEST_F(RaceStep, EnergySurfacesAndTheCap) {
  s.Energy = 500;
  Probes(10);
  Step();
  EXPECT_EQ(s.Energy, 495);
  Probes(92);
  Step();
  EXPECT_EQ(s.Energy, 500);
  s.Energy = 1200;  // Enter pressed in the race
  Step();
  EXPECT_EQ(s.Energy, 1000);
  EXPECT_EQ(s.EnergyPercent, 120) << "the bar shows the energy before the cap";
}

TEST_F(RaceStep, RunningOutOfEnergyWrecksTheVehicleAndTheMenuReturnsFortyStepsLater) {
  RunOutOfEnergy(s, [&] { Step(); });
  int steps = 0;
  std::vector<int> menuAsked;  // the steps whose events ask for the title menu
  while (s.RaceActive && steps < 100) {
    ++steps;
    if (Step().raceEnded) menuAsked.push_back(steps);
  }
  EXPECT_EQ(steps, 40);
  EXPECT_EQ(s.AnimFrame, 40);
  EXPECT_TRUE(s.ShowStart && s.ShowStartSel && s.ShowOptions && s.ShowExit);

  // From then on the steps leave everything alone, and ask for nothing more.
  const int32_t x = s.PosX, energy = s.Energy;
  s.KeyUp = true;
  for (int i = 0; i < 5; ++i) {
    ++steps;
    const StepEvents after = Step();
    if (after.raceEnded) menuAsked.push_back(steps);
    EXPECT_FALSE(after.stepped) << "step " << steps;
  }
  EXPECT_EQ(menuAsked, std::vector<int>{40}) << "the menu's return is asked for once, by the step that ends the race";
  EXPECT_EQ(s.PosX, x);
  EXPECT_EQ(s.Energy, energy);
  EXPECT_EQ(s.AnimFrame, 40);
}

TEST_F(RaceStep, AFailedLandingBringsTheMenuBackThirtyNineStepsLater) {
  s.Jumping = true;
  s.AnimFrame = 14;
  Probes(114);
  Step();
  ASSERT_TRUE(s.Crashed);
  int steps = 0;
  while (s.RaceActive && steps < 100) {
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
      s.RaceActive = true;
      s.PosX = 2147483000;
      s.PosY = -2147483000;
      s.Angle = angle;
      s.Speed = -2147483647;
      s.Boosting = true;
      s.BoostTicks = -7;
      s.Jumping = false;
      s.JumpHeight = 0;
      s.AnimFrame = -3;
      s.EnergyMax = 0;
      s.Energy = -2147483647;
      s.Lap = 0;
      s.Checkpoint = -9;
      s.KeyUp = s.KeyStrafeRight = s.KeyStrafeLeft = true;
      Probes(114, 10, right);
      Step();
      EXPECT_GE(s.Angle, 0);
      EXPECT_LT(s.Angle, 2048);
      EXPECT_GE(s.Speed, 0);
      EXPECT_TRUE(s.Crashed) << "no energy bar to speak of: a wreck";
      s.Lap = 1000;  // far beyond the tables: the race ends at once
      s.Checkpoint = 7;
      Probes(193);
      Step(2);
      EXPECT_FALSE(s.RaceActive);
    }
  }
}

}  // namespace

// The step's events, read off the race value itself: what changed between the
// step's start and its end.
class StepEventsTest : public RaceStep {
protected:
  StepEvents StepOnce() { return Step(); }
};

// The codes under the three probes for the next step.
void Ahead(GameState& s, int32_t ahead, int32_t left = 160, int32_t right = 160) {
  s.ProbeAhead = ahead;
  s.ProbeLeft = left;
  s.ProbeRight = right;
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
    std::function<void(GameState&)> setUp;
    std::string events;
  };
  const std::vector<Case> cases = {
      {"road", [](GameState&) {}, "stepped"},
      {"no race", [](GameState& s) { s.RaceActive = false; }, ""},
      {"a soft wall",
       [](GameState& s) {
         s.WallsSolid = false;
         Ahead(s, 114);
       },
       "stepped wall"},
      {"a solid wall with a drain beside", [](GameState& s) { Ahead(s, 114, 10); }, "stepped wall solid push"},
      {"a wall under a jumping vehicle",
       [](GameState& s) {
         s.JumpHeight = 30;
         Ahead(s, 114);
       },
       "stepped"},
      {"a boost pad", [](GameState& s) { Ahead(s, 71); }, "stepped boost"},
      {"the boost's last step",
       [](GameState& s) {
         s.Boosting = true;
         s.BoostTicks = 20;
       },
       "stepped boost-end"},
      {"a jump pad", [](GameState& s) { Ahead(s, 182); }, "stepped take-off"},
      {"a landing on road",
       [](GameState& s) {
         s.Jumping = true;
         s.AnimFrame = 14;
       },
       "stepped landed"},
      {"a landing in the river",
       [](GameState& s) {
         s.Jumping = true;
         s.AnimFrame = 14;
         Ahead(s, 17);
       },
       "stepped landed crashed"},
      // A wreck rolling over a jump pad late in its crash count: the jump
      // starts and is judged in the same step.
      {"a jump begun and ended in one step",
       [](GameState& s) {
         s.Crashed = true;
         s.AnimFrame = 20;
         Ahead(s, 182);
       },
       "stepped"},
      {"out of energy", [](GameState& s) { s.Energy = 5; }, "stepped crashed"},
      {"a refill strip", [](GameState& s) { Ahead(s, 92); }, "stepped refill"},
      {"a drain strip", [](GameState& s) { Ahead(s, 10); }, "stepped drain"},
      {"checkpoint 3", [](GameState& s) { Ahead(s, surface::kCheckpoints[2]); }, "stepped checkpoint 3"},
      {"checkpoint 3 again",
       [](GameState& s) {
         s.Checkpoint = 3;
         Ahead(s, surface::kCheckpoints[2]);
       },
       "stepped"},
      {"a lap",
       [](GameState& s) {
         s.Checkpoint = 7;
         Ahead(s, 193);
       },
       "stepped lap 1"},
      {"the last lap",
       [](GameState& s) {
         s.LapCount = 1;
         s.Lap = s.LapCrossings = 1;
         s.Checkpoint = 7;
         Ahead(s, 193);
       },
       "stepped lap 2 finished menu"},
      {"the end of the crash sequence",
       [](GameState& s) {
         s.Crashed = true;
         s.AnimFrame = 39;
       },
       "stepped menu"},
  };
  const GameState start = s;
  for (const Case& c : cases) {
    s = start;
    c.setUp(s);
    EXPECT_EQ(Named(StepOnce()), c.events) << c.what;
  }
}

// The box and the menu's timer are the window's (tests/shell/handler_test.cpp):
// the step only tells of the finish and the menu's return by its events.
TEST_F(StepEventsTest, TheStepOpensNoBoxAndAsksForTheMenuByItsEvents) {
  OneCrossingFromTheFinish(s, 1);
  ::testing::internal::CaptureStderr();
  const StepEvents e = StepOnce();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no GAME OVER box from the step itself";
  EXPECT_TRUE(e.finished);
  EXPECT_TRUE(e.raceEnded) << "the menu's return is an event for the window";
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(s.ShowStartSel && s.ShowStart && s.ShowOptions && s.ShowExit);
}

TEST_F(StepEventsTest, TheKeysAndProbesComeInAsInputsNotFromTheState) {
  // The state's own flags say nothing; the inputs say: throttle on road.
  s.KeyUp = false;
  Probes(114);
  Controls keys;
  keys.up = true;
  const StepEvents e = SimulationStep(s, keys, ProbeCodes{160, 160, 160});
  EXPECT_FALSE(e.wallContact) << "the probes given, not the state's";
  EXPECT_EQ(s.Speed, kThrottleStep) << "the throttle given, after the friction";
}
