// The soak's state rules: a state the game can be in passes, and a state with
// one variable outside what the game keeps is caught, naming that variable.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "race/race_progress.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "soak/state_checks.h"

namespace {

// A race on the demo track two laps in, as the game leaves it between handlers.
GameState Racing() {
  GameState s;
  s.TrackName = "Demo";
  s.RaceActive = true;
  s.Jumping = true;
  s.AnimFrame = 7;
  s.JumpHeight = 50;
  s.Boosting = true;
  s.BoostTicks = 20;
  s.Speed = -4;
  s.ProbeAhead = 182;
  s.ProbeLeft = 10;
  s.ProbeRight = 265;
  s.Lap = 2;
  s.LapCrossings = 2;
  s.Checkpoint = 7;
  s.LapCount = 3;
  s.HudLapTotal = 4;
  s.Gap = 5990;
  s.GapText = GapDigits(s.Gap);
  s.RacePosition = 2;
  s.LapMinutes = 0, s.LapSeconds = 59, s.LapHundredths = 90;
  s.RaceMinutes = 99, s.RaceSeconds = 0, s.RaceHundredths = 0;
  s.RaceTimeText = ClockText(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
  s.CheckpointClock = ClockValue(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
  s.LapTimes[0] = "00.20.10";
  s.LapTimes[1] = "00.19.80";
  s.LapTimes[2] = "00.59.90";
  for (size_t i = 3; i < s.LapTimes.size(); ++i) s.LapTimes[i] = "00.00.00";
  s.MenuTurn = 1;
  return s;
}

std::set<std::string> Broken(StateChecker& checker, const GameState& s, bool menuEnabled, int32_t x = 0,
                             int32_t y = 262144, int32_t angle = 2047, int32_t stepsPerFrame = 1) {
  std::vector<Violation> found;
  GameState placed = s;
  placed.PosX = x;
  placed.PosY = y;
  placed.Angle = angle;
  const int count = checker.Check(StateView{placed, menuEnabled, stepsPerFrame}, found);
  EXPECT_EQ(count, int(found.size()));
  std::set<std::string> names;
  for (const Violation& v : found) names.insert(v.variable);
  return names;
}

TEST(SoakChecks, StatesTheGameKeepsBreakNoRule) {
  StateChecker checker;
  // The program's start: no frame yet, no race yet, the menu with Start highlighted.
  const GameState start = StartUpState("Demo");
  EXPECT_EQ(Broken(checker, start, true, 8000, 8000, 1536), std::set<std::string>{});
  GameState racing = Racing();
  EXPECT_EQ(Broken(checker, racing, false, -65536, 262144 + 65536, -1024), std::set<std::string>{});
  // Back in the menu after the race: the race's values stay, the menu runs.
  GameState menu = Racing();
  menu.RaceActive = false;
  menu.ShowExitSel = true;
  menu.Lap = 4;
  EXPECT_EQ(Broken(checker, menu, true, 0, 0, 3071), std::set<std::string>{});
  // A race start empties the texts and zeroes the clock and the standing.
  GameState fresh = Racing();
  ResetRaceProgress(fresh);
  EXPECT_EQ(Broken(checker, fresh, false), std::set<std::string>{});
}

TEST(SoakChecks, AVariableOutsideItsRangeIsNamed) {
  struct Case {
    const char* variable;
    std::function<void(GameState&)> change;
    bool menuEnabled = false;
    int32_t x = 0, angle = 0;
  };
  const Case cases[] = {
      {"AnimFrame", [](GameState& s) { s.AnimFrame = kCrashSteps + 1; }},
      {"AnimFrame", [](GameState& s) { s.AnimFrame = -1; }},
      {"BoostTicks", [](GameState& s) { s.BoostTicks = 22; }},
      {"BoostTicks", [](GameState& s) { s.BoostTicks = kBoostSteps; }},  // the step puts it back to 0 there
      {"JumpHeight", [](GameState& s) { s.JumpHeight = 51; }},
      {"Checkpoint", [](GameState& s) { s.Checkpoint = 8; }},
      {"MenuTurn", [](GameState& s) { s.MenuTurn = 2; }},
      {"RacePosition", [](GameState& s) { s.RacePosition = 3; }},
      {"Gap", [](GameState& s) { s.Gap = 5991, s.GapText = ""; }},  // "5991" would break the text's rule too
      {"GapText", [](GameState& s) { s.GapText = "599"; }},
      {"Speed", [](GameState& s) { s.Speed = -5; }},
      {"ProbeLeft", [](GameState& s) { s.ProbeLeft = 9; }},
      {"ProbeAhead", [](GameState& s) { s.ProbeAhead = 266; }},
      {"LapHundredths", [](GameState& s) { s.LapHundredths = 95; }},
      {"LapSeconds", [](GameState& s) { s.LapSeconds = 60; }},
      {"RaceHundredths",
       [](GameState& s) {
         s.RaceHundredths = 5, s.RaceTimeText = ClockText(99, 0, 5), s.CheckpointClock = ClockValue(99, 0, 5);
       }},
      {"RaceTimeText", [](GameState& s) { s.RaceTimeText = "99.00.10"; }},
      {"CheckpointClock", [](GameState& s) { s.CheckpointClock = 0; }},
      {"LapTimes[8]", [](GameState& s) { s.LapTimes[8] = "0.00.00"; }},
      {"Lap", [](GameState& s) { s.Lap = 5; }},
      // Rows of the state's table the soak has no rule of its own for.
      {"MenuPhase", [](GameState& s) { s.MenuPhase = 251; }},
      {"Stride", [](GameState& s) { s.Stride = -1; }},
      {"CpTimes[7][6]", [](GameState& s) { s.CpTimes[7][6] = -1; }},
      {"TrackName", [](GameState& s) { s.TrackName = "../Demo"; }},
      {"LapCount", [](GameState& s) { s.LapCount = 7, s.HudLapTotal = 8; }},
      {"HudLapTotal", [](GameState& s) { s.HudLapTotal = 3; }},  // the lap count, not the laps raced
      {"menu.Enabled", [](GameState&) {}, true},
      {"ShowStartSel/ShowOptionsSel/ShowExitSel",
       [](GameState& s) { s.RaceActive = false, s.ShowStartSel = true, s.ShowOptionsSel = true; }, true},
      {"ShowStartSel/ShowOptionsSel/ShowExitSel", [](GameState& s) { s.RaceActive = false; }, true},
      {"PosX", [](GameState&) {}, false, int32_t(kMapSide + PositionMargin(1) + 1)},
      {"Angle", [](GameState&) {}, false, 0, kAngleLow - 1},
  };
  for (const Case& c : cases) {
    StateChecker checker;
    GameState s = Racing();
    ASSERT_EQ(Broken(checker, s, false), std::set<std::string>{});
    c.change(s);
    EXPECT_EQ(Broken(checker, s, c.menuEnabled, c.x, 0, c.angle), std::set<std::string>{c.variable}) << c.variable;
  }
}

TEST(SoakChecks, StepsBetweenFramesGiveThePositionMoreRoom) {
  StateChecker checker;
  const GameState racing = Racing();
  // 50 steps of 1 ms run between two frames: 49 of them beyond the one a frame's
  // step may take, with room for 64 cells each.
  const int32_t far = int32_t(kMapSide + kPositionMargin + 49 * 64 * 256);
  EXPECT_EQ(Broken(checker, racing, false, far, -far + kMapSide, 0, 50), std::set<std::string>{});
  EXPECT_EQ(Broken(checker, racing, false, far + 1, 0, 0, 50), std::set<std::string>{"PosX"});
  EXPECT_EQ(Broken(checker, racing, false, 0, int32_t(kMapSide + kPositionMargin + 1), 0, 1),
            std::set<std::string>{"PosY"});
}

TEST(SoakChecks, ProbesAndLapsAreCheckedFromWhenTheGameSetsThem) {
  StateChecker checker;
  GameState s = StartUpState("Demo");
  EXPECT_EQ(Broken(checker, s, true), std::set<std::string>{}) << "no frame, no race yet";
  s.ProbeAhead = s.ProbeLeft = s.ProbeRight = 114;
  EXPECT_EQ(Broken(checker, s, true), std::set<std::string>{});
  s.ProbeLeft = 0;
  EXPECT_EQ(Broken(checker, s, true), std::set<std::string>{"ProbeLeft"}) << "a frame has sampled the ground";
  s.ProbeLeft = 114;
  s.Lap = 1;
  EXPECT_EQ(Broken(checker, s, true), std::set<std::string>{"Lap"}) << "no lap before the first race";
  s.Lap = 0;
  GameState racing = Racing();
  EXPECT_EQ(Broken(checker, racing, false), std::set<std::string>{});
  // Once a race has run, the menu keeps the track's lap count.
  s.LapCount = -1;
  EXPECT_EQ(Broken(checker, s, true), (std::set<std::string>{"LapCount", "HudLapTotal"}));
  s.LapCount = 0;  // a single lap raced
  s.HudLapTotal = 1;
  EXPECT_EQ(Broken(checker, s, true), std::set<std::string>{});
}

}  // namespace
