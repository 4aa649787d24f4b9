// The steps at the edges of the state: every integer at the lowest and the
// highest value a saved state may give it (one at a time, then all at once),
// through a frame, a simulation step, a clock tick and a menu tick, with every
// key held. The sanitizer build runs this where any overflow stops the test
// with its report. (The window's handlers around the same steps:
// tests/shell/handler_test.cpp.)
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "present/present_fixture.h"
#include "present/title_menu.h"
#include "race/race_clocks.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "race/state_table.h"

namespace {

using Table = std::array<std::array<int32_t, 8>, 8>;

// Sets the variable (every cell of a table) to the edge of its range, found by
// the name the state file gives it.
void SetTo(GameState& s, const StateRange& range, bool high) {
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

class StateEdges : public Frame {
protected:
  StateEdges() : started_(s) {}

  // The state after the start-up, then a race with every key held, jumping
  // and boosting, crashed or not, so that every piece of the step and the
  // frame runs.
  void Racing(bool crashed) {
    s = started_;
    s.PosX = 8000, s.PosY = 8000, s.Angle = 1536;
    s.RaceActive = true;
    s.Crashed = crashed;
    s.Jumping = true;
    s.Boosting = true;
    s.KeyLeft = s.KeyRight = s.KeyUp = s.KeyDown = true;
    s.KeyStrafeLeft = s.KeyStrafeRight = s.KeyPitchUp = s.KeyPitchDown = true;
    s.LapCount = 3;
  }

  // Every step once, the frame twice (a step between); the frame must end
  // its rows of digits, so DigitX is back at 0, whatever it was.
  void RunSteps(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NO_THROW(Paint());
    EXPECT_EQ(s.DigitX, 0);
    EXPECT_NO_THROW(SimulationStep(s, ControlsOf(s), ProbesOf(s)));
    EXPECT_NO_THROW(ClockTick(s));
    EXPECT_NO_THROW(Paint());
    s.RaceActive = false;
    EXPECT_NO_THROW(MenuTick(s));
  }

private:
  GameState started_;
};

TEST_F(StateEdges, EachIntegerAtEitherEndOfItsRange) {
  for (const StateRange& range : StateRanges()) {
    for (bool high : {false, true}) {
      for (bool crashed : {false, true}) {
        Racing(crashed);
        SetTo(s, range, high);
        RunSteps(std::string(range.name) + (high ? " highest" : " lowest") + (crashed ? ", crashed" : ""));
      }
    }
  }
}

TEST_F(StateEdges, EveryIntegerAtOnceAtEitherEnd) {
  for (bool high : {false, true}) {
    for (bool crashed : {false, true}) {
      Racing(crashed);
      for (const StateRange& range : StateRanges()) SetTo(s, range, high);
      RunSteps(std::string(high ? "all highest" : "all lowest") + (crashed ? ", crashed" : ""));
    }
  }
}

// The two found by hand-made states: the vehicle's lift and the digits' place.
TEST_F(StateEdges, TheHighestLiftDrawsTheVehicleThatMuchHigherAndAFarDigitPlaceIsSaturated) {
  Racing(false);
  s.Jumping = false;
  s.JumpHeight = kJumpTop;
  Paint();
  EXPECT_EQ(At(117, 180 - kJumpTop), kPlayer);
  // A row of digits that starts at the last place ends off the surface and
  // puts DigitX back at 0 for the next row.
  s.DigitX = INT32_MAX;
  Paint();
  EXPECT_EQ(s.DigitX, 0);
}

}  // namespace
