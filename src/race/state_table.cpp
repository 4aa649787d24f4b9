// The ranges and text rules of the one table of the game state, each from the
// code that writes the variable.
#include "race/state_table.h"

#include <array>
#include <optional>

#include "platform/track_names.h"

namespace {

// Compares plain characters, so it takes ASCII digits alone and any char value, even a negative
// one, which std::isdigit must not be given.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The gap's text: empty before the first checkpoint of a race, then the four
// digits of the gap, capped.
bool TakesGapText(std::string_view text) {
  if (text.empty()) return true;
  // The fixed length also keeps the sum below small: four digits give at most 9999, so it cannot
  // overflow. "0125" runs through 0, 1, 12 and 125.
  if (text.size() != 4) return false;
  int32_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return value <= kGapCap;
}

std::string GapTextWords() { return "empty or four digits from 0000 to " + std::to_string(kGapCap); }

// A clock's text (ClockText) of fields within the clock's ranges; empty where
// a race's start or a new lap cleared it.
bool TakesClockText(std::string_view text) {
  if (text.empty()) return true;
  // Two digits of minutes are at most the clock's 99; the seconds are checked there.
  const std::optional<int64_t> hundredths = ClockTextToHundredths(std::string(text));
  // Text that does not parse fails here before the value is read. Whole seconds are multiples of
  // 100, so the remainder is the hundredths field: 90 passes, 95 does not, as the clock never
  // shows it.
  return hundredths && *hundredths % 100 <= kLastClockHundredths;
}

std::string ClockTextWords() {
  return "empty or a clock text MM.SS.hh of minutes 00 to " + std::to_string(kLastClockMinute) + ", seconds 00 to " +
         std::to_string(kLastClockSecond) + " and hundredths 00 to " + std::to_string(kLastClockHundredths);
}

bool TakesTrackName(std::string_view text) { return IsTrackName(text); }

std::string TrackNameWords() { return std::string("a track name of ") + TrackNameRule(); }

// The table's bounds are expanded inside this function, so the local constants must keep the exact
// names its rows use.
std::vector<StateRange> MakeRanges() {
  // The names the table's bounds use.
  constexpr int32_t kStateIntMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kStateIntMax = std::numeric_limits<int32_t>::max();
  // Packed by ClockValue like the stamps it bounds, from the reading 99.59.90.
  const int32_t kLastClockValue = ClockValue(kLastClockMinute, kLastClockSecond, kLastClockHundredths);
  std::vector<StateRange> ranges;
// Swallows rows of the other kinds, whatever their number of arguments. It stays defined past this
// function because MakeTextRules needs it too, and is undefined there.
#define PLINOR_STATE_NONE(...)
#define PLINOR_STATE_RANGE(name, low, high, why) ranges.push_back({#name, low, high, why});
  PLINOR_STATE_TABLE(PLINOR_STATE_NONE, PLINOR_STATE_RANGE, PLINOR_STATE_NONE)
#undef PLINOR_STATE_RANGE
  return ranges;
}

std::vector<StateTextRule> MakeTextRules() {
  std::vector<StateTextRule> rules;
// The words column is a call, so each rule's sentence is built here, once, when the list is made.
#define PLINOR_STATE_RULE(name, takes, words) rules.push_back({#name, takes, words});
  PLINOR_STATE_TABLE(PLINOR_STATE_NONE, PLINOR_STATE_NONE, PLINOR_STATE_RULE)
#undef PLINOR_STATE_RULE
#undef PLINOR_STATE_NONE
  return rules;
}

}  // namespace

const std::vector<StateRange>& StateRanges() {
  // Built on the first call and never changed afterwards, so pointers to its rows, as OutOfRange
  // carries them, stay valid.
  static const std::vector<StateRange> ranges = MakeRanges();
  return ranges;
}

const StateRange* StateRangeOf(std::string_view name) {
  // Compares the characters, not the pointers. A cell's name such as "CpTimes[2][5]" finds
  // nothing; ask for the table's name.
  for (const StateRange& range : StateRanges())
    if (name == range.name) return &range;
  return nullptr;
}

std::string RangeText(const StateRange& range) {
  return "from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::vector<OutOfRange> StateOutsideRanges(const GameState& s) {
  std::vector<OutOfRange> found;
  // The lambda is compiled once for each member type, and the type alone picks the branch; flags
  // and texts match neither and pass through.
  ForEachStateVariable(s, [&found](const char* name, const auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    if constexpr (std::is_same_v<T, int32_t>) {
      const StateRange* range = StateRangeOf(name);
      // Both bounds are themselves allowed values.
      if (range != nullptr && (variable < range->low || variable > range->high))
        found.push_back({name, variable, range});
    } else if constexpr (std::is_same_v<T, std::array<std::array<int32_t, 8>, 8>>) {
      // One lookup serves all 64 cells; without a row the loop does not start.
      const StateRange* range = StateRangeOf(name);
      for (size_t i = 0; i < 8 && range != nullptr; ++i)
        for (size_t j = 0; j < 8; ++j)
          if (variable[i][j] < range->low || variable[i][j] > range->high)
            found.push_back(
                {std::string(name) + "[" + std::to_string(i) + "][" + std::to_string(j) + "]", variable[i][j], range});
    }
  });
  return found;
}

const std::vector<StateTextRule>& StateTextRules() {
  static const std::vector<StateTextRule> rules = MakeTextRules();
  return rules;
}

const StateTextRule* StateTextRuleOf(std::string_view name) {
  for (const StateTextRule& rule : StateTextRules())
    if (name == rule.name) return &rule;
  return nullptr;
}

std::vector<std::string> StateTextsOutsideRules(const GameState& s) {
  std::vector<std::string> found;
  ForEachStateVariable(s, [&found](const char* name, const auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    // Looked up for every variable, so flags and integers get nullptr here and no branch uses it.
    const StateTextRule* rule = StateTextRuleOf(name);
    if constexpr (std::is_same_v<T, std::string>) {
      if (rule != nullptr && !rule->takes(variable)) found.push_back(name);
    } else if constexpr (std::is_same_v<T, std::array<std::string, 9>>) {
      // Each text of a list is judged alone, so one bad lap time is reported by its own index.
      for (size_t i = 0; i < variable.size() && rule != nullptr; ++i)
        if (!rule->takes(variable[i])) found.push_back(std::string(name) + "[" + std::to_string(i) + "]");
    }
  });
  return found;
}
