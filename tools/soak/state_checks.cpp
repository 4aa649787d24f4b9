// The state rules. Every integer within its range and every text within its
// rule come from the state's one table (race/state_table.h); the rules here are
// the ones the table cannot say, each from the code that writes the variable:
//   src/race/vehicle_step.cpp   positions
//   src/race/race_progress.cpp  Lap, the gap's text
//   src/race/race_rules.cpp     the clocks (AdvanceClock) and their texts (ClockText)
//   src/race/race_start.cpp     LapCount, HudLapTotal, the menu flags at a start and an end
//   src/world/ground.cpp        the probes, the wrap of position and heading
#include "soak/state_checks.h"

#include <cstdint>

#include "race/race_progress.h"
#include "race/race_rules.h"
#include "race/state_table.h"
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

  // A variable is named once a check, by the first rule it breaks.
  void Fail(std::string name, std::string value, std::string rule) {
    for (size_t i = found_.size() - count_; i < found_.size(); ++i)
      if (found_[i].variable == name) return;
    found_.push_back({std::move(name), std::move(value), std::move(rule)});
    ++count_;
  }

  int Count() const { return count_; }

private:
  std::vector<Violation>& found_;
  int count_ = 0;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A clock as AdvanceClock keeps it: tenths of a second in the hundredths
// field, which it only ever adds 10 to and sets back to 0 (the table gives
// the fields' ranges).
void Tenths(Rules& r, const char* name, int32_t hundredths) {
  if (hundredths % 10 != 0) r.Fail(name, std::to_string(hundredths), "one of 0, 10, .. 90");
}

}  // namespace

int StateChecker::Check(const StateView& view, std::vector<Violation>& found) {
  const GameState& s = view.state;
  Rules r(found);

  // The ranges and the text rules of the state's table: every state the game
  // leaves is one a saved state may hold.
  for (const OutOfRange& o : StateOutsideRanges(s))
    r.Fail(o.name, std::to_string(o.value), RangeText(*o.range) + ": " + o.range->why);
  for (const std::string& text : StateTextsOutsideRules(s)) {
    const StateTextRule* rule = StateTextRuleOf(text.substr(0, text.find('[')));
    r.Fail(text, "a text", rule->words);
  }

  // The gap's text is written together with the gap and emptied with it.
  if (!s.GapText.empty() && s.GapText != GapDigits(s.Gap))
    r.Fail("GapText", Quoted(s.GapText), "empty or the gap's four digits");

  // The probes read the height map byte plus 10; 0 until the first frame.
  if (s.ProbeAhead != 0 || s.ProbeLeft != 0 || s.ProbeRight != 0) probesSeen_ = true;
  if (probesSeen_) {
    r.Range("ProbeAhead", s.ProbeAhead, kLowestSurfaceCode, kHighestSurfaceCode);
    r.Range("ProbeLeft", s.ProbeLeft, kLowestSurfaceCode, kHighestSurfaceCode);
    r.Range("ProbeRight", s.ProbeRight, kLowestSurfaceCode, kHighestSurfaceCode);
  }

  Tenths(r, "LapHundredths", s.LapHundredths);
  Tenths(r, "RaceHundredths", s.RaceHundredths);
  // The race clock's text and encoding are written from its fields in the same
  // tick, and a race start empties the text as it zeroes the fields.
  const bool raceClockZero = s.RaceMinutes == 0 && s.RaceSeconds == 0 && s.RaceHundredths == 0;
  if (!(s.RaceTimeText.empty() && raceClockZero) &&
      s.RaceTimeText != ClockText(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths))
    r.Fail("RaceTimeText", Quoted(s.RaceTimeText), "the race clock as dd.dd.dd, or empty with the clock at 0");
  if (s.CheckpointClock != ClockValue(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths))
    r.Fail("CheckpointClock", std::to_string(s.CheckpointClock),
           "the race clock as minutes * 10000 + seconds * 100 + hundredths");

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
