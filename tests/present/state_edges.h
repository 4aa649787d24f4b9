// The state at the edges of its ranges: every integer at the lowest and the
// highest value a saved state may give it, one at a time and then all at
// once, in a race with every key held, crashed or not. The steps run each
// case as values (tests/present/state_edges_test.cpp), the window's handlers
// run the same cases (tests/shell/handler_test.cpp); the sanitizer build stops
// either at any overflow.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "race/game_state.h"
#include "race/state_table.h"

// Sets the variable (every cell of a table) to the edge of its range, found by
// the name the state file gives it.
inline void SetTo(GameState& s, const StateRange& range, bool high) {
  using Table = std::array<std::array<int32_t, 8>, 8>;
  const int32_t value = high ? range.high : range.low;
  ForEachStateVariable(s, [&](const char* name, auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    if (std::string_view(name) != range.name) return;
    if constexpr (std::is_same_v<T, int32_t>) {
      variable = value;
    } else if constexpr (std::is_same_v<T, Table>) {
      for (auto& row : variable) row.fill(value);
    }
  });
}

// The state after the start-up, then a race with every key held, jumping and
// boosting, crashed or not, so that every piece of the step and the frame runs.
inline void RaceWithEveryKeyHeld(GameState& s, const GameState& started, bool crashed) {
  s = started;
  s.PosX = 8000, s.PosY = 8000, s.Angle = 1536;
  s.RaceActive = true;
  s.Crashed = crashed;
  s.Jumping = true;
  s.Boosting = true;
  s.KeyLeft = s.KeyRight = s.KeyUp = s.KeyDown = true;
  s.KeyStrafeLeft = s.KeyStrafeRight = s.KeyPitchUp = s.KeyPitchDown = true;
  s.LapCount = 3;
}

// Each integer in turn at either end of its range, crashed or not: `run` gets
// the state so set and what the case is.
inline void ForEachIntegerAtAnEnd(GameState& s, const GameState& started,
                                  const std::function<void(const std::string& what)>& run) {
  for (const StateRange& range : StateRanges()) {
    for (bool high : {false, true}) {
      for (bool crashed : {false, true}) {
        RaceWithEveryKeyHeld(s, started, crashed);
        SetTo(s, range, high);
        run(std::string(range.name) + (high ? " highest" : " lowest") + (crashed ? ", crashed" : ""));
      }
    }
  }
}

// Every integer at once at the one end, then at the other, crashed or not.
inline void EveryIntegerAtOnceAtEitherEnd(GameState& s, const GameState& started,
                                          const std::function<void(const std::string& what)>& run) {
  for (bool high : {false, true}) {
    for (bool crashed : {false, true}) {
      RaceWithEveryKeyHeld(s, started, crashed);
      for (const StateRange& range : StateRanges()) SetTo(s, range, high);
      run(std::string(high ? "all highest" : "all lowest") + (crashed ? ", crashed" : ""));
    }
  }
}
