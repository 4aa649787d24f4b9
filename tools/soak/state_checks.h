// The rules the game keeps for its state between handlers, checked from outside
// while the soak drives it: every counter, clock, text and flag within the
// values the game's own code can give it. A value outside them means a step,
// a frame or a key did something the game never meant to, and the next table
// access with it may read past the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "race/game_state.h"
#include "world/tables.h"

// What the checks read: the game state and the title menu's timer.
struct StateView {
  const GameState& state;
  bool menuTimerEnabled = false;
  // Simulation steps between two frames: 1 at the game's own step of 50 ms,
  // more when the timer resolution lets the step timer tick faster than the frame.
  int32_t stepsPerFrame = 1;
};

struct Violation {
  std::string variable;  // the variable's name as the game calls it
  std::string value;     // its value, texts in quotes
  std::string rule;      // what the game keeps it to
};

// The rules depend a little on the history: the probes read 0 until the first
// frame has sampled the ground, and the lap count only exists once a race has
// started. The checker remembers both from the states it was shown.
class StateChecker {
public:
  // Appends a violation for every rule the state breaks; returns how many.
  int Check(const StateView& view, std::vector<Violation>& found);

private:
  bool raceSeen_ = false;
  bool probesSeen_ = false;
};

// The positions and heading the checks allow. The frame renderer brings the
// position into 0 .. kMapSide and the heading into 0 .. 2047 once per frame;
// a step or a menu tick between two frames moves them only a little beyond, so
// a quarter map (and half a turn) either side proves they never drift. Every
// further step between two frames may carry the vehicle kStepTravel further:
// 64 cells, several times what the fastest vehicle covers in a step (a step
// masks the heading, so only the position needs the room).
inline constexpr int64_t kPositionMargin = 65536;
inline constexpr int64_t kStepTravel = 64 * 256;
inline constexpr int32_t kAngleLow = -1024;
inline constexpr int32_t kAngleHigh = 3071;

// How far beyond the map the position may be with that many steps between two frames.
inline int64_t PositionMargin(int32_t stepsPerFrame) {
  return kPositionMargin + int64_t(stepsPerFrame > 1 ? stepsPerFrame - 1 : 0) * kStepTravel;
}
