// The values the game itself can give each integer and each text of its state. A saved state
// is taken only within them, so a hand-made one never carries the frame or the
// step where the game cannot go (a lift of -2147483648 pixels, a jump count
// past its profile); where the game can reach every value, the range is the
// whole 32 bits and the handlers work on any of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Game;

struct StateRange {
  const char* name;  // as ForEachStateVariable names it; a table's elements share its range
  int32_t low;
  int32_t high;
  const char* why;   // where the bounds come from
};

// One row for every integer and every integer table of the state, in the
// order of ForEachStateVariable.
const std::vector<StateRange>& StateRanges();

// The row of the variable or table of that name; nullptr for the others
// (flags, texts, the frame buffer).
const StateRange* StateRangeOf(std::string_view name);

// "from <low> to <high>", for messages.
std::string RangeText(const StateRange& range);

// A value outside its range: the variable (or table element) and the value.
struct OutOfRange {
  std::string name;  // "JumpHeight", "CpTimes[2][5]"
  int32_t value;
  const StateRange* range;
};

// Every integer of the window's state outside its range (none for a state the
// game left between two handlers).
std::vector<OutOfRange> StateOutsideRanges(const Game& form);

// What the game itself writes into each text of its state: a saved state is
// taken only with such texts, so no name from a state becomes a path the game
// never builds, and no text reaches the display that the game cannot draw.
struct StateTextRule {
  const char* name;  // as ForEachStateVariable names it; LapTimes: each of its texts
  bool (*takes)(std::string_view text);
  std::string words;  // the rule, after "must be" in messages
};

// One row for every text and text list of the state, in the order of ForEachStateVariable.
const std::vector<StateTextRule>& StateTextRules();

// The row of the text or text list of that name; nullptr for the others.
const StateTextRule* StateTextRuleOf(std::string_view name);

// Every text of the window's state outside its rule ("LapTimes[3]", "TrackName").
std::vector<std::string> StateTextsOutsideRules(const Game& form);
