// The range of every integer and the rule of every text of the game state, each
// from the code that writes it.
#include "shell/state_ranges.h"

#include <array>
#include <limits>
#include <optional>
#include <type_traits>

#include "race/race_files.h"
#include "race/race_rules.h"
#include "shell/game.h"
#include "shell/state_variables.h"
#include "world/ground.h"

namespace {

// Two tables, one of integer bounds and one of text predicates, describe the values a game state
// may hold, and two checks apply them to a Game. Each check walks the state through
// ForEachStateVariable, finds a variable's row by its name and collects what breaks the row,
// changing nothing in the Game. Variables without a row pass unreported. The tables are built at
// their first use and stay for the rest of the run, so pointers to their rows can be handed out.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The race clock's last reading: minutes stop at 99, seconds run to 59, and the
// hundredths count in tenths of a second.
constexpr int32_t kLastHundredths = 90;
constexpr int32_t kLastSecond = 59;
constexpr int32_t kLastMinute = 99;

// Rows are matched by spelling alone: a variable renamed in the state without its row here would
// no longer be checked.
std::vector<StateRange> MakeRanges() {
  // The largest stamp, made from the clock's last reading (99, 59, 90), so the bounds of CpTimes
  // and CheckpointClock follow the three constants above.
  const int32_t lastClock = ClockValue(kLastMinute, kLastSecond, kLastHundredths);
  // Both bounds are inclusive. A row from kMin to kMax can never report a value; it records that
  // the whole range was meant.
  return {
      {"AnimFrame", 0, kCrashSteps,
       "the jump counts to 15 and starts again; the crash sequence ends at its last step"},
      {"BoostTicks", 0, kBoostSteps - 1, "a boost counts its steps and starts again at 0 in its last one"},
      {"JumpHeight", 0, kJumpTop, "the jump profile's lifts"},
      {"PosX", kMin, kMax, "a track's start may lie anywhere; steps add modulo 2^32"},
      {"PosY", kMin, kMax, "a track's start may lie anywhere; steps add modulo 2^32"},
      {"Angle", kMin, kMax, "menu ticks without a frame turn it on modulo 2^32; every reader masks it"},
      {"Speed", -4, kMax, "friction floors it at 0, the brake after it takes 4; boosts add without bound"},
      {"Stride", 0, StrideOf(kMax), "the travel factor of a speed of 0 or more"},
      {"SafeX", kMin, kMax, "a copy of PosX"},
      {"SafeY", kMin, kMax, "a copy of PosY"},
      {"ProbeAhead", 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame"},
      {"ProbeLeft", 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame"},
      {"ProbeRight", 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame"},
      {"Horizon", kMin, kMax, "Page Up and Page Down tilt without bound"},
      {"SkyScroll", kMin, kMax, "steering without frames scrolls without bound"},
      {"Energy", kMin, kMax, "Enter adds and walls take without bound"},
      {"EnergyMax", 0, kMax, "a track's maximum is above 0; 0 before the start-up"},
      {"EnergyPercent", kMin, kMax, "the energy's share of the maximum"},
      {"Lap", 0, kMaxLaps + 1, "the race ends in the crossing that takes it past the track's laps"},
      {"LapCrossings", kMin, kMaxLaps + 1,
       "never above Lap; driving backwards over the line takes it down without bound"},
      {"Checkpoint", 0, 7, "the finish line and checkpoints 1 to 7"},
      {"LapCount", 0, kMaxLaps, "a track's laps; 0 before the first race"},
      {"HudLapTotal", 0, 8, "8 at the start-up, then the laps raced: LapCount + 1"},
      {"CpTimes", 0, lastClock, "stamps of the race clock"},
      {"RivalTimes", kMin, kMax, "any number a track's settings give"},
      {"Gap", 0, kGapCap, "the gap's size, capped for its four digits"},
      {"RacePosition", 0, 2, "first or second; 0 before the first checkpoint"},
      {"LapHundredths", 0, kLastHundredths, "the clock counts tenths of a second"},
      {"LapSeconds", 0, kLastSecond, "the clock carries at 60"},
      {"LapMinutes", 0, kLastMinute, "the clock stops at 99 minutes"},
      {"RaceHundredths", 0, kLastHundredths, "the clock counts tenths of a second"},
      {"RaceSeconds", 0, kLastSecond, "the clock carries at 60"},
      {"RaceMinutes", 0, kLastMinute, "the clock stops at 99 minutes"},
      {"CheckpointClock", 0, lastClock, "the race clock as one number"},
      {"MenuPhase", 0, 250, "the menu's phase runs 1 to 250; 0 before its first tick"},
      {"MenuTurn", 0, 1, "straight on or a sweep"},
      {"DigitX", kMin, kMax,
       "a frame that fails inside a row of digits leaves it where it was; the display saturates it"},
  };
}

// Compares directly instead of calling std::isdigit, which is undefined for a negative char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The gap's text: empty before the first checkpoint of a race, then the four
// digits of the gap, capped.
bool TakesGapText(std::string_view text) {
  if (text.empty()) return true;
  // Fixing the length first refuses "125" and "00125", and keeps the sum below at 9999 or less, so
  // it cannot overflow.
  if (text.size() != 4) return false;
  int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    // "0125" runs through 0, 1, 12 and 125.
    value = value * 10 + (c - '0');
  }
  return value <= kGapCap;
}

// A clock's text (ClockText) of fields within the clock's ranges; empty where
// a race's start or a new lap cleared it.
bool TakesClockText(std::string_view text) {
  if (text.empty()) return true;
  // Two digits of minutes are at most the clock's 99; the seconds are checked there.
  const std::optional<int64_t> hundredths = ClockTextToHundredths(std::string(text));
  // Minutes and seconds are whole multiples of 100 hundredths, so the remainder is the last field
  // alone: "01.02.90" is 6290 and leaves 90, which passes, while "01.02.95" leaves 95 and is
  // refused. The optional is tested first because a text that did not parse has no value to read.
  return hundredths && *hundredths % 100 <= kLastHundredths;
}

// Unlike the gap and clock rules, this one has no exception for an empty text: IsTrackName alone
// decides.
bool TakesTrackName(std::string_view text) { return IsTrackName(text); }

// The words are built from the same constants the predicates test, so a changed limit reaches the
// message and the check together.
std::vector<StateTextRule> MakeTextRules() {
  const std::string clock = "empty or a clock text MM.SS.hh of minutes 00 to " + std::to_string(kLastMinute) +
                            ", seconds 00 to " + std::to_string(kLastSecond) + " and hundredths 00 to " +
                            std::to_string(kLastHundredths);
  return {
      {"GapText", TakesGapText, "empty or four digits from 0000 to " + std::to_string(kGapCap)},
      {"RaceTimeText", TakesClockText, clock},
      {"LapTimes", TakesClockText, clock},
      {"TrackName", TakesTrackName, std::string("a track name of ") + TrackNameRule()},
  };
}

}  // namespace

const std::vector<StateTextRule>& StateTextRules() {
  // Initialised once, even with several threads calling, and const afterwards, so the row pointers
  // from StateTextRuleOf stay valid.
  static const std::vector<StateTextRule> rules = MakeTextRules();
  return rules;
}

// Compares the characters, not the pointers, and letter case counts.
const StateTextRule* StateTextRuleOf(std::string_view name) {
  for (const StateTextRule& rule : StateTextRules())
    if (name == rule.name) return &rule;
  return nullptr;
}

// Returns names only, in the order of the walk; an empty result means that every text with a rule
// keeps it.
std::vector<std::string> StateTextsOutsideRules(const Game& form) {
  std::vector<std::string> found;
  // The lambda is compiled once for each variable type, so the type tests must be `if constexpr`:
  // takes(variable) would not compile for an integer.
  ForEachStateVariable(form, [&found](const char* name, const auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    const StateTextRule* rule = StateTextRuleOf(name);
    if constexpr (std::is_same_v<T, std::string>) {
      if (rule != nullptr && !rule->takes(variable)) found.push_back(name);
    } else if constexpr (std::is_same_v<T, std::array<std::string, 9>>) {
      // Only a list of exactly nine texts gets here; one of another length would need its own
      // branch. Without a rule the loop does not run at all.
      for (size_t i = 0; i < variable.size() && rule != nullptr; ++i)
        if (!rule->takes(variable[i])) found.push_back(std::string(name) + "[" + std::to_string(i) + "]");
    }
  });
  return found;
}

const std::vector<StateRange>& StateRanges() {
  static const std::vector<StateRange> ranges = MakeRanges();
  return ranges;
}

// A linear search is enough for a few dozen rows. Callers must expect nullptr, as for flags and
// texts.
const StateRange* StateRangeOf(std::string_view name) {
  for (const StateRange& range : StateRanges())
    if (name == range.name) return &range;
  return nullptr;
}

// The MenuPhase row gives "from 0 to 250".
std::string RangeText(const StateRange& range) {
  return "from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// The `range` in each result points into the static table, so it outlives both the result and the
// Game.
std::vector<OutOfRange> StateOutsideRanges(const Game& form) {
  std::vector<OutOfRange> found;
  ForEachStateVariable(form, [&found](const char* name, const auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    // The exact type match leaves out bool flags, which would otherwise convert to integers.
    if constexpr (std::is_same_v<T, int32_t>) {
      const StateRange* range = StateRangeOf(name);
      // With MenuPhase, 250 passes and 251 is reported.
      if (range != nullptr && (variable < range->low || variable > range->high))
        found.push_back({name, variable, range});
    } else if constexpr (std::is_same_v<T, std::array<std::array<int32_t, 8>, 8>>) {
      // One lookup serves all 64 elements, as they share the table's row; each bad element is
      // reported under its own indexes, counted from 0.
      const StateRange* range = StateRangeOf(name);
      for (size_t i = 0; i < 8 && range != nullptr; ++i)
        for (size_t j = 0; j < 8; ++j)
          if (variable[i][j] < range->low || variable[i][j] > range->high)
            found.push_back({std::string(name) + "[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                             variable[i][j], range});
    }
  });
  return found;
}
