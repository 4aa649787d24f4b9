// The countdown before a race, driven one Step at a time as a host drives the
// game: "3", "2", "1" over the grid while the game's state waits as the menu
// left it, then the race starts with "GO" over it; keys held meanwhile set
// their flags and act from "GO", the pad's as in a race; R counts down too.
#include <gtest/gtest.h>

#include <string>

#include "present/results_screen.h"
#include "shell/scripted_game.h"

namespace {

class Countdown : public ScriptedGame {
protected:
  Countdown() : ScriptedGame("countdown_player") {}

  TForm1& BeginCounted(const std::function<void(ScriptedBackend&)>& script) {
    TForm1& game = Begin(script);
    game.TheGame.countdown.enabled = true;
    return game;
  }
};

// Whether the frame shown is drawn over with `sign` already: drawing it again
// changes nothing.
bool Shows(TForm1& game, const std::string& sign) {
  TCanvas copy(320, 240);
  const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
  std::copy(shown.begin(), shown.end(), copy.Handle().pixels);
  DrawCountdownSign(copy, sign);
  return copy.Pixels() == shown;
}

TEST_F(Countdown, ThreeTwoOneOverTheWaitingStateThenTheRaceBeginsWithGo) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) { Key(b, 100, VK_RETURN); });  // Start, at the menu's tick of 100
  GameState& s = game.TheGame.state;
  RunTo(100);
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(game.TheGame.countdown.Counting());
  EXPECT_FALSE(game.menu.Enabled()) << "the title menu's tick stops for the count";
  const GameState waiting = s;
  const struct {
    int64_t at;
    const char* sign;
    const char* notShown;
  } looks[] = {{600, "3", "2"}, {1600, "2", "1"}, {2600, "1", "3"}, {3300, "GO", "1"}};
  for (const auto& look : looks) {
    RunTo(look.at);
    SCOPED_TRACE(look.at);
    EXPECT_TRUE(Shows(game, look.sign));
    EXPECT_FALSE(Shows(game, look.notShown));
    if (look.at < 3100) {
      EXPECT_EQ(s, waiting) << "the game's state waits for GO";
    }
  }
  EXPECT_TRUE(s.RaceActive) << "the race began at GO";
  EXPECT_FALSE(game.TheGame.countdown.Counting());
  RunTo(4200);
  EXPECT_EQ(game.TheGame.countdown.Sign(), "") << "GO shows for a second";
  EXPECT_FALSE(Shows(game, "GO"));
}

// Up and the pad's A (the throttle, as in a race) held through the count act
// from GO; Left and Right choose no track meanwhile.
TEST_F(Countdown, KeysHeldThroughTheCountActFromGo) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    b.AddPad(1000, BackendEvent::PadDown, PadControl::A);
    Key(b, 1500, VK_RIGHT);
  });
  GameState& s = game.TheGame.state;
  RunTo(1490);
  EXPECT_TRUE(s.KeyUp) << "the pad's A throttles during the count";
  EXPECT_EQ(s.Speed, 0);
  RunTo(3090);
  EXPECT_EQ(s.Speed, 0) << "the vehicle is held";
  EXPECT_EQ(s.TrackName, "demo") << "Right chose no other track";
  RunTo(3600);
  EXPECT_GT(s.Speed, 0) << "the throttle acts from GO";
}

// R in a race with the countdown: the race is left, and the count begins again.
TEST_F(Countdown, RInARaceCountsDownAgain) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 4000, VK_R);
  });
  GameState& s = game.TheGame.state;
  RunTo(3990);
  ASSERT_TRUE(s.RaceActive);
  RunTo(4010);
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(game.TheGame.countdown.Counting());
  RunTo(7100);
  EXPECT_TRUE(s.RaceActive);
}

// The keys that leave, restart and pause a race act on its count too. Escape
// goes back to the title menu as the menu left it, with no race begun.
TEST_F(Countdown, EscapeDuringTheCountGoesBackToTheTitleMenu) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 1600, VK_ESCAPE);
  });
  GameState& s = game.TheGame.state;
  RunTo(150);
  const GameState waiting = s;
  RunTo(1650);
  EXPECT_FALSE(game.TheGame.countdown.Counting()) << "Escape ends the count";
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(game.menu.Enabled()) << "the title menu's tick goes on";
  EXPECT_EQ(s.ShowStartSel, waiting.ShowStartSel);
  EXPECT_EQ(game.TheGame.countdown.Sign(), "");
  RunTo(5000);
  EXPECT_FALSE(s.RaceActive) << "no race begins after the count was left";
}

// R counts down from "3" again.
TEST_F(Countdown, RDuringTheCountBeginsItAgain) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 2100, VK_R);
  });
  GameState& s = game.TheGame.state;
  RunTo(2150);
  EXPECT_TRUE(game.TheGame.countdown.Counting());
  EXPECT_EQ(game.TheGame.countdown.Sign(), "3") << "from the start of the count";
  RunTo(5000);
  EXPECT_FALSE(s.RaceActive) << "three seconds from R, not from Start";
  RunTo(5200);
  EXPECT_TRUE(s.RaceActive);
}

// P holds the count, and P again goes on where it stopped.
TEST_F(Countdown, PHoldsTheCountAndGoesOnWhereItStopped) {
  TForm1& game = BeginCounted([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 1100, 'P');
    Key(b, 4100, 'P');
  });
  GameState& s = game.TheGame.state;
  RunTo(1150);
  EXPECT_TRUE(game.TimersSuspended());
  const std::string held = game.TheGame.countdown.Sign();
  RunTo(4050);
  EXPECT_EQ(game.TheGame.countdown.Sign(), held) << "the count is held";
  EXPECT_TRUE(Shows(game, held)) << "the held sign still reads beside the pause's label";
  EXPECT_FALSE(s.RaceActive);
  RunTo(6000);
  EXPECT_FALSE(s.RaceActive) << "two seconds of the count were still to come";
  RunTo(6200);
  EXPECT_TRUE(s.RaceActive);
}

}  // namespace
