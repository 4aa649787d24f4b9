// The state rules, each one from the code that writes the variable:
//   src/race/vehicle_step.cpp   AnimFrame, BoostTicks, JumpHeight, Speed, positions
//   src/race/race_progress.cpp  Checkpoint, Lap, Gap, GapText, RacePosition
//   src/race/race_rules.cpp     the clocks (AdvanceClock) and their texts (ClockText)
//   src/race/race_start.cpp     LapCount, HudLapTotal, the menu flags at a start and an end
//   src/present/title_menu.cpp  MenuTurn, the highlight
//   src/world/ground.cpp        the probes, the wrap of position and heading
#include "soak/state_checks.h"

#include <cstdint>

#include "race/race_progress.h"
#include "race/race_rules.h"
#include "world/ground.h"

namespace {

// Collects the broken rules. The texts are made only for a rule that breaks:
// the soak checks the state millions of times.
class Rules {
public:
  explicit Rules(std::vector<Violation>& found) : found_(found) {}

  void Range(const char* name, int64_t value, int64_t low, int64_t high) {
    if (value < low || value > high)
      Fail(name, std::to_string(value), std::to_string(low) + " .. " + std::to_string(high));
  }

  void Fail(std::string name, std::string value, std::string rule) {
    found_.push_back({std::move(name), std::move(value), std::move(rule)});
    ++count_;
  }

  int Count() const { return count_; }

private:
  std::vector<Violation>& found_;
  int count_ = 0;
};

bool Digits(const std::string& text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// "dd.dd.dd", the only shape ClockText gives for fields of 0 .. 99.
bool ClockShape(const std::string& text) {
  return text.size() == 8 && Digits(text, 0, 2) && text[2] == '.' && Digits(text, 3, 2) && text[5] == '.' &&
         Digits(text, 6, 2);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A clock as AdvanceClock keeps it: tenths of a second in the hundredths field
// (it only ever adds 10 and falls back to 0), seconds below 60, minutes stopped at 99.
void Clock(Rules& r, const char* names[3], int32_t minutes, int32_t seconds, int32_t hundredths) {
  if (hundredths < 0 || hundredths > 90 || hundredths % 10 != 0)
    r.Fail(names[2], std::to_string(hundredths), "one of 0, 10, .. 90");
  r.Range(names[1], seconds, 0, 59);
  r.Range(names[0], minutes, 0, 99);
}

}  // namespace

int StateChecker::Check(const StateView& view, std::vector<Violation>& found) {
  const GameState& s = view.state;
  Rules r(found);

  // The crash sequence counts to kCrashSteps and the race ends there; a jump
  // counts one past kJumpSteps and starts again at 0. A jump that ends during a crash puts
  // the count back, so it never passes 40.
  r.Range("AnimFrame", s.AnimFrame, 0, kCrashSteps);
  // kBoostSteps steps of the curve, then back to 0 within the same step: one
  // less is what a step leaves; the state's own note allows kBoostSteps.
  r.Range("BoostTicks", s.BoostTicks, 0, kBoostSteps);
  r.Range("JumpHeight", s.JumpHeight, 0, kJumpTop);
  r.Range("Checkpoint", s.Checkpoint, 0, int64_t(surface::kCheckpoints.size()));
  r.Range("MenuTurn", s.MenuTurn, 0, 1);
  r.Range("RacePosition", s.RacePosition, 0, 2);
  r.Range("Gap", s.Gap, 0, kGapCap);
  // The gap's text is written together with the gap and emptied with it.
  if (!s.GapText.empty() && s.GapText != GapDigits(s.Gap))
    r.Fail("GapText", Quoted(s.GapText), "empty or the gap's four digits");
  // The brake may take Speed a brake step below the floor that friction keeps;
  // the next step's friction lifts it.
  r.Range("Speed", s.Speed, -kBrakeStep, INT32_MAX);

  // The probes read the height map byte plus 10; 0 until the first frame.
  if (s.ProbeAhead != 0 || s.ProbeLeft != 0 || s.ProbeRight != 0) probesSeen_ = true;
  if (probesSeen_) {
    r.Range("ProbeAhead", s.ProbeAhead, kLowestSurfaceCode, kHighestSurfaceCode);
    r.Range("ProbeLeft", s.ProbeLeft, kLowestSurfaceCode, kHighestSurfaceCode);
    r.Range("ProbeRight", s.ProbeRight, kLowestSurfaceCode, kHighestSurfaceCode);
  }

  static const char* lapClock[3] = {"LapMinutes", "LapSeconds", "LapHundredths"};
  static const char* raceClock[3] = {"RaceMinutes", "RaceSeconds", "RaceHundredths"};
  Clock(r, lapClock, s.LapMinutes, s.LapSeconds, s.LapHundredths);
  Clock(r, raceClock, s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
  // The race clock's text and encoding are written from its fields in the same
  // tick, and a race start empties the text as it zeroes the fields.
  const bool raceClockZero = s.RaceMinutes == 0 && s.RaceSeconds == 0 && s.RaceHundredths == 0;
  if (!(s.RaceTimeText.empty() && raceClockZero) &&
      !(ClockShape(s.RaceTimeText) && s.RaceTimeText == ClockText(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths)))
    r.Fail("RaceTimeText", Quoted(s.RaceTimeText), "the race clock as dd.dd.dd, or empty with the clock at 0");
  if (s.CheckpointClock != ClockValue(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths))
    r.Fail("CheckpointClock", std::to_string(s.CheckpointClock),
           "the race clock as minutes * 10000 + seconds * 100 + hundredths");
  for (size_t i = 0; i < s.LapTimes.size(); ++i)
    if (!s.LapTimes[i].empty() && !ClockShape(s.LapTimes[i]))
      r.Fail("LapTimes[" + std::to_string(i) + "]", Quoted(s.LapTimes[i]), "empty or dd.dd.dd");

  // Laps count up by one crossing at a time and the race ends in the step
  // whose crossing takes Lap past the track's count; before the first race it is 0.
  if (s.RaceActive) raceSeen_ = true;
  r.Range("Lap", s.Lap, 0, raceSeen_ ? int64_t(s.LapCount) + 1 : 0);
  if (raceSeen_) {
    r.Range("LapCount", s.LapCount, kMinLaps, kMaxLaps);
    if (s.HudLapTotal != LapsRaced(s.LapCount))
      r.Fail("HudLapTotal", std::to_string(s.HudLapTotal),
             "the laps raced, LapCount + 1 (" + std::to_string(LapsRaced(s.LapCount)) + ")");
  }

  // The title menu runs exactly while no race does, and shows one highlight.
  if (view.menuTimerEnabled == s.RaceActive)
    r.Fail("menu.Enabled", view.menuTimerEnabled ? "true" : "false", "true exactly while RaceActive is false");
  if (!s.RaceActive) {
    const int highlights = int(s.ShowStartSel) + int(s.ShowOptionsSel) + int(s.ShowExitSel);
    if (highlights != 1)
      r.Fail("ShowStartSel/ShowOptionsSel/ShowExitSel", std::to_string(highlights) + " set",
             "exactly one while RaceActive is false");
  }

  const int64_t margin = PositionMargin(view.stepsPerFrame);
  r.Range("PosX", s.PosX, -margin, kMapSide + margin);
  r.Range("PosY", s.PosY, -margin, kMapSide + margin);
  r.Range("Angle", s.Angle, kAngleLow, kAngleHigh);
  return r.Count();
}
