// The handlers at the edges of the state: every integer at the lowest and the
// highest value a saved state may give it (one at a time, then all at once),
// through a frame, a simulation step, a clock tick and a menu tick, with every
// key held. The sanitizer build runs this where any overflow stops the test
// with its report. (A lap past the track's count shows "GAME OVER" on
// standard error, as it should.)
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "present/present_fixture.h"
#include "race/race_rules.h"
#include "race/state_table.h"

namespace {

using Table = std::array<std::array<int32_t, 8>, 8>;

// Sets the variable (every cell of a table) to the edge of its range.
void SetTo(TForm1& f, const StateRange& range, bool high) {
  const int32_t value = high ? range.high : range.low;
  ForEachStateVariable(f, [&](const char* name, auto& variable) {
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
  StateEdges() : started_(f) {}

  // The state after the start-up, then a race with every key held, jumping
  // and boosting, crashed or not, so that every piece of the step and the
  // frame runs.
  void Racing(bool crashed) {
    static_cast<GameState&>(f) = started_;
    f.PosX = 8000, f.PosY = 8000, f.Angle = 1536;
    f.RaceActive = true;
    f.Crashed = crashed;
    f.Jumping = true;
    f.Boosting = true;
    f.KeyLeft = f.KeyRight = f.KeyUp = f.KeyDown = true;
    f.KeyStrafeLeft = f.KeyStrafeRight = f.KeyPitchUp = f.KeyPitchDown = true;
    f.LapCount = 3;
  }

  // Every handler once, the frame twice (a step between); the frame must end
  // its rows of digits, so DigitX is back at 0, whatever it was.
  void RunHandlers(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NO_THROW(Paint());
    EXPECT_EQ(f.DigitX, 0);
    EXPECT_NO_THROW(f.Timer1Timer(&f));
    EXPECT_NO_THROW(f.ZaehlerTimer(&f));
    EXPECT_NO_THROW(Paint());
    f.RaceActive = false;
    f.KeySelect = false;  // no race start from the menu: it would read the settings
    EXPECT_NO_THROW(f.menuTimer(&f));
  }

private:
  GameState started_;
};

TEST_F(StateEdges, EachIntegerAtEitherEndOfItsRange) {
  for (const StateRange& range : StateRanges()) {
    for (bool high : {false, true}) {
      for (bool crashed : {false, true}) {
        Racing(crashed);
        SetTo(f, range, high);
        RunHandlers(std::string(range.name) + (high ? " highest" : " lowest") + (crashed ? ", crashed" : ""));
      }
    }
  }
}

TEST_F(StateEdges, EveryIntegerAtOnceAtEitherEnd) {
  for (bool high : {false, true}) {
    for (bool crashed : {false, true}) {
      Racing(crashed);
      for (const StateRange& range : StateRanges()) SetTo(f, range, high);
      RunHandlers(std::string(high ? "all highest" : "all lowest") + (crashed ? ", crashed" : ""));
    }
  }
}

// The two found by hand-made states: the vehicle's lift and the digits' place.
TEST_F(StateEdges, TheHighestLiftDrawsTheVehicleThatMuchHigherAndAFarDigitPlaceIsSaturated) {
  Racing(false);
  f.Jumping = false;
  f.JumpHeight = kJumpTop;
  Paint();
  EXPECT_EQ(At(117, 180 - kJumpTop), kPlayer);
  // A row of digits that starts at the last place ends off the surface and
  // puts DigitX back at 0 for the next row.
  f.DigitX = INT32_MAX;
  Paint();
  EXPECT_EQ(f.DigitX, 0);
}

}  // namespace
