// The one table of the game state: a row for every variable of GameState, in
// the order the struct declares them, with its name (the key of the state
// file, --state and --load-state), and for an integer or integer table the
// values the game itself can give it and why, for a text or text list the rule
// of what the game writes there. The state file's writer and reader, the range
// and text checks and the soak all read this table; none keeps a list of its own.
//
// A saved state is taken only within these values, so a hand-made one never
// carries the frame or the step where the game cannot go (a lift of
// -2147483648 pixels, a jump count past its profile); where the game can reach
// every value, the range is the whole 32 bits and the handlers work on any of them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "race/game_state.h"
#include "race/race_rules.h"
#include "world/ground.h"

// The race clock's last reading: minutes stop at 99, seconds run to 59, and the
// hundredths count in tenths of a second.
inline constexpr int32_t kLastClockHundredths = 90;
inline constexpr int32_t kLastClockSecond = 59;
inline constexpr int32_t kLastClockMinute = 99;

// The rows, one a variable of GameState in its order:
//   FLAG(Name)                        a flag: true or false, no more to say
//   NUMBER(Name, low, high, why)      an integer, or every cell of an integer table
//   TEXT(Name, takes, words)          a text, or every text of a text list: takes(text) says
//                                     whether the game writes it, words the rule after "must be"
// The bounds and the words are read only where the table is turned into
// StateRanges() and StateTextRules(); elsewhere only the names and members count.
#define PLINOR_STATE_TABLE(FLAG, NUMBER, TEXT)                                                                          \
  FLAG(RaceActive)                                                                                                      \
  FLAG(Crashed)                                                                                                         \
  FLAG(WallsSolid)                                                                                                      \
  FLAG(Jumping)                                                                                                         \
  FLAG(Boosting)                                                                                                        \
  NUMBER(AnimFrame, 0, kCrashSteps, "the jump counts to 15 and starts again; the crash sequence ends at its last step") \
  NUMBER(BoostTicks, 0, kBoostSteps - 1,                                                                                \
         "a boost counts its steps and goes back to 0 in the step that reaches kBoostSteps, so a step leaves at "       \
         "most one less")                                                                                               \
  NUMBER(JumpHeight, 0, kJumpTop, "the jump profile's lifts")                                                           \
  NUMBER(PosX, kStateIntMin, kStateIntMax, "a track's start may lie anywhere; steps add modulo 2^32")                   \
  NUMBER(PosY, kStateIntMin, kStateIntMax, "a track's start may lie anywhere; steps add modulo 2^32")                   \
  NUMBER(Angle, kStateIntMin, kStateIntMax, "menu ticks without a frame turn it on modulo 2^32; every reader masks it") \
  NUMBER(Speed, -kBrakeStep, kStateIntMax,                                                                              \
         "friction floors it at 0, the brake after it takes 4; boosts add without bound")                               \
  NUMBER(Stride, 0, StrideOf(kStateIntMax), "the travel factor of a speed of 0 or more")                                \
  NUMBER(SafeX, kStateIntMin, kStateIntMax, "a copy of PosX")                                                           \
  NUMBER(SafeY, kStateIntMin, kStateIntMax, "a copy of PosY")                                                           \
  NUMBER(ProbeAhead, 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame")                     \
  NUMBER(ProbeLeft, 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame")                      \
  NUMBER(ProbeRight, 0, kHighestSurfaceCode, "a height map byte plus 10; 0 before the first frame")                     \
  NUMBER(Horizon, kStateIntMin, kStateIntMax, "Page Up and Page Down tilt without bound")                               \
  NUMBER(SkyScroll, kStateIntMin, kStateIntMax, "steering without frames scrolls without bound")                        \
  NUMBER(Energy, kStateIntMin, kStateIntMax, "Enter adds and walls take without bound")                                 \
  NUMBER(EnergyMax, 0, kStateIntMax, "a track's maximum is above 0; 0 before the start-up")                             \
  NUMBER(EnergyPercent, kStateIntMin, kStateIntMax,                                                                     \
         "the energy bar's length in pixels, Energy / EnergyMax of kEnergyBarPixels: as unbounded as Energy")           \
  NUMBER(Lap, 0, kMaxLaps + 1, "the race ends in the crossing that takes it past the track's laps")                     \
  NUMBER(LapCrossings, kStateIntMin, kMaxLaps + 1,                                                                      \
         "never above Lap; driving backwards over the line takes it down without bound")                                \
  NUMBER(Checkpoint, 0, int32_t(surface::kCheckpoints.size()), "the finish line and checkpoints 1 to 7")                \
  NUMBER(LapCount, 0, kMaxLaps, "a track's laps; 0 before the first race")                                              \
  NUMBER(HudLapTotal, 0, 8, "8 at the start-up, then the laps raced: LapCount + 1")                                     \
  NUMBER(CpTimes, 0, kLastClockValue, "stamps of the race clock")                                                       \
  NUMBER(RivalTimes, kStateIntMin, kStateIntMax, "any number a track's settings give")                                  \
  NUMBER(Gap, 0, kGapCap, "the gap's size, capped for its four digits")                                                 \
  FLAG(GapNegative)                                                                                                     \
  TEXT(GapText, TakesGapText, GapTextWords())                                                                           \
  NUMBER(RacePosition, 0, 2, "first or second; 0 before the first checkpoint")                                          \
  NUMBER(LapHundredths, 0, kLastClockHundredths, "the clock counts tenths of a second")                                 \
  NUMBER(LapSeconds, 0, kLastClockSecond, "the clock carries at 60")                                                    \
  NUMBER(LapMinutes, 0, kLastClockMinute, "the clock stops at 99 minutes")                                              \
  NUMBER(RaceHundredths, 0, kLastClockHundredths, "the clock counts tenths of a second")                                \
  NUMBER(RaceSeconds, 0, kLastClockSecond, "the clock carries at 60")                                                   \
  NUMBER(RaceMinutes, 0, kLastClockMinute, "the clock stops at 99 minutes")                                             \
  NUMBER(CheckpointClock, 0, kLastClockValue, "the race clock as one number")                                           \
  TEXT(RaceTimeText, TakesClockText, ClockTextWords())                                                                  \
  TEXT(LapTimes, TakesClockText, ClockTextWords())                                                                      \
  TEXT(TrackName, TakesTrackName, TrackNameWords())                                                                     \
  FLAG(ShowTitle)                                                                                                       \
  FLAG(ShowStart)                                                                                                       \
  FLAG(ShowStartSel)                                                                                                    \
  FLAG(ShowOptions)                                                                                                     \
  FLAG(ShowOptionsSel)                                                                                                  \
  FLAG(ShowExit)                                                                                                        \
  FLAG(ShowExitSel)                                                                                                     \
  NUMBER(MenuPhase, 0, 250, "the menu's phase runs 1 to 250; 0 before its first tick")                                  \
  NUMBER(MenuTurn, 0, 1, "straight on or a sweep")                                                                      \
  FLAG(KeyLeft)                                                                                                         \
  FLAG(KeyRight)                                                                                                        \
  FLAG(KeyUp)                                                                                                           \
  FLAG(KeyDown)                                                                                                         \
  FLAG(KeyStrafeLeft)                                                                                                   \
  FLAG(KeyStrafeRight)                                                                                                  \
  FLAG(KeyPitchUp)                                                                                                      \
  FLAG(KeyPitchDown)                                                                                                    \
  FLAG(KeySelect)                                                                                                       \
  NUMBER(DigitX, kStateIntMin, kStateIntMax,                                                                            \
         "a frame that fails inside a row of digits leaves it where it was; the display saturates it")

// Calls visit(name, variable) for every variable of the state in the table's
// order; the variable is passed by reference, so a visitor may read or set it.
template <class Visit>
void ForEachStateVariable(GameState& s, Visit&& visit) {
#define PLINOR_STATE_VISIT(name, ...) visit(#name, s.name);
  PLINOR_STATE_TABLE(PLINOR_STATE_VISIT, PLINOR_STATE_VISIT, PLINOR_STATE_VISIT)
#undef PLINOR_STATE_VISIT
}

template <class Visit>
void ForEachStateVariable(const GameState& s, Visit&& visit) {
#define PLINOR_STATE_VISIT(name, ...) visit(#name, s.name);
  PLINOR_STATE_TABLE(PLINOR_STATE_VISIT, PLINOR_STATE_VISIT, PLINOR_STATE_VISIT)
#undef PLINOR_STATE_VISIT
}

// How many rows the table has.
inline constexpr size_t kStateRows = 0
#define PLINOR_STATE_COUNT(name, ...) +1
    PLINOR_STATE_TABLE(PLINOR_STATE_COUNT, PLINOR_STATE_COUNT, PLINOR_STATE_COUNT);
#undef PLINOR_STATE_COUNT

namespace state_table_detail {

// Stands for any value in a brace initializer: how many a struct takes is how
// many members it has.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class T, class... Given>
constexpr size_t MemberCount() {
  if constexpr (requires { T{Given{}..., AnyMember{}}; }) {
    return MemberCount<T, Given..., AnyMember>();
  } else {
    return sizeof...(Given);
  }
}

}  // namespace state_table_detail

// A member added to GameState without its row would be missing from the state
// file and from every check; one row too many names no member and does not compile.
static_assert(state_table_detail::MemberCount<GameState>() == kStateRows,
              "every member of GameState needs its row in PLINOR_STATE_TABLE, in the struct's order");

// The range of an integer or integer table.
struct StateRange {
  const char* name;  // the variable's name; a table's cells share its range
  int32_t low;
  int32_t high;
  const char* why;  // where the bounds come from
};

// One row for every integer and every integer table of the state, in the table's order.
const std::vector<StateRange>& StateRanges();

// The row of the variable or table of that name; nullptr for the others (flags, texts).
const StateRange* StateRangeOf(std::string_view name);

// "from <low> to <high>", for messages.
std::string RangeText(const StateRange& range);

// A value outside its range: the variable (or table cell) and the value.
struct OutOfRange {
  std::string name;  // "JumpHeight", "CpTimes[2][5]"
  int32_t value;
  const StateRange* range;
};

// Every integer of the state outside its range (none for a state the game left
// between two handlers).
std::vector<OutOfRange> StateOutsideRanges(const GameState& s);

// What the game itself writes into a text of its state: a saved state is
// taken only with such texts, so no name from a state becomes a path the game
// never builds, and no text reaches the display that the game cannot draw.
struct StateTextRule {
  const char* name;  // the variable's name; LapTimes: each of its texts
  bool (*takes)(std::string_view text);
  std::string words;  // the rule, after "must be" in messages
};

// One row for every text and text list of the state, in the table's order.
const std::vector<StateTextRule>& StateTextRules();

// The row of the text or text list of that name; nullptr for the others.
const StateTextRule* StateTextRuleOf(std::string_view name);

// Every text of the state outside its rule ("LapTimes[3]", "TrackName").
std::vector<std::string> StateTextsOutsideRules(const GameState& s);
