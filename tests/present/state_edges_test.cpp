// The steps at the edges of the state: every integer at the lowest and the
// highest value a saved state may give it (one at a time, then all at once),
// through a frame, a simulation step, a clock tick and a menu tick, with every
// key held. The sanitizer build runs this where any overflow stops the test
// with its report. (The window's handlers around the same steps:
// tests/shell/handler_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "present/present_fixture.h"
#include "present/state_edges.h"
#include "present/title_menu.h"
#include "race/race_clocks.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"

namespace {

class StateEdges : public Frame {
protected:
  StateEdges() : started_(s) {}

  // The state after the start-up, then a race with every key held (state_edges.h).
  void Racing(bool crashed) { RaceWithEveryKeyHeld(s, started_, crashed); }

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

  GameState started_;
};

TEST_F(StateEdges, EachIntegerAtEitherEndOfItsRange) {
  ForEachIntegerAtAnEnd(s, started_, [&](const std::string& what) { RunSteps(what); });
}

TEST_F(StateEdges, EveryIntegerAtOnceAtEitherEnd) {
  EveryIntegerAtOnceAtEitherEnd(s, started_, [&](const std::string& what) { RunSteps(what); });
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
