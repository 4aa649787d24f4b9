// R, or the pad's Y, races the same track again, driven one Step at a time as
// a host drives the game: in a race (wrecked or paused too) the race is left
// as Escape's question leaves it, with the record as the race found it and no
// best times, and the same track starts at once; on the results R starts it
// as Start would; a held R acts once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/scripted_game.h"

namespace {

class RaceAgain : public ScriptedGame {
protected:
  RaceAgain() : ScriptedGame("race_again_player") {}
};

void Pad(ScriptedBackend& b, int64_t ms, PadControl control) {
  b.AddPad(ms, BackendEvent::PadDown, control);
  b.AddPad(ms + 30, BackendEvent::PadUp, control);
}

// Held past the repeat delay: the key-down repeats until it comes up.
void Held(ScriptedBackend& b, int64_t down, int64_t up, TKey key) {
  b.Add(down, BackendEvent::KeyDown, key);
  for (int64_t t = down + 660; t < up; t += 40) b.Add(t, BackendEvent::KeyDown, key);
  b.Add(up, BackendEvent::KeyUp, key);
}

// Where a race starts on the track, and how it starts.
struct Grid {
  int32_t x, y, angle;
  std::string track;
};
Grid GridOf(const GameState& s) { return {s.PosX, s.PosY, s.Angle, s.TrackName}; }
bool OnTheGrid(const GameState& s, const Grid& grid) { return s.PosX == grid.x && s.PosY == grid.y; }

void ExpectAFreshStart(const TForm1& game, const Grid& grid) {
  const GameState& s = game.TheGame.state;
  EXPECT_TRUE(s.RaceActive);
  EXPECT_FALSE(s.Crashed);
  EXPECT_EQ(s.PosX, grid.x);
  EXPECT_EQ(s.PosY, grid.y);
  EXPECT_EQ(s.Angle, grid.angle);
  EXPECT_EQ(s.Speed, 0);
  EXPECT_EQ(s.Lap, 0);
  EXPECT_EQ(s.Energy, s.EnergyMax);
  EXPECT_EQ(s.CpTimes[1][0], 0) << "no stamps of the race before";
  EXPECT_EQ(s.TrackName, grid.track);
  EXPECT_FALSE(game.menu.Enabled()) << "the title menu's timer stops as at a race start";
  EXPECT_FALSE(game.TheGame.comforts.Paused());
  EXPECT_FALSE(game.TheGame.end.ShowsResults());
}

// In a race, after a throttle that moved the vehicle off the grid, wrecked or
// paused or not: R or Y starts the same race afresh, and a race left later
// leaves the record the first race found, without best times.
TEST_F(RaceAgain, InARaceAWreckOrAPauseROrYStartsTheSameTrackAfreshWithTheRecordAsFound) {
  const struct {
    const char* what;
    std::function<void(TForm1&)> at990;  // what happens to the race before the keys at 1000
    std::function<void(ScriptedBackend&)> keys;
  } cases[] = {
      {"R in a race", [](TForm1&) {}, [](ScriptedBackend& b) { Key(b, 1000, VK_R); }},
      {"Y in a race", [](TForm1&) {}, [](ScriptedBackend& b) { Pad(b, 1000, PadControl::Y); }},
      {"R after a wreck", [](TForm1& g) { g.TheGame.state.Energy = 1; }, [](ScriptedBackend& b) { Key(b, 1500, VK_R); }},
      {"R while paused", [](TForm1&) {},
       [](ScriptedBackend& b) {
         Key(b, 1000, ComfortKeys::kPauseKey);
         Key(b, 1500, VK_R);
       }},
      {"Y while paused by Start", [](TForm1&) {},
       [](ScriptedBackend& b) {
         Pad(b, 1000, PadControl::Start);
         Pad(b, 1500, PadControl::Y);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) {
      Key(b, 100, VK_RETURN);  // Start
      b.Add(300, BackendEvent::KeyDown, VK_UP);
      b.Add(900, BackendEvent::KeyUp, VK_UP);
      c.keys(b);
      Key(b, 2000, VK_ESCAPE);  // the race after R is left ...
      Key(b, 2200, VK_RETURN);  // ... and leaves the record the first race found
    });
    GameState& s = game.TheGame.state;
    RunTo(90, [&](int64_t t) {
      if (t == 0) s.CpTimes[2][5] = 12345;  // the record of an earlier run
    });
    RunTo(150);
    ASSERT_TRUE(s.RaceActive);
    const Grid grid = GridOf(s);
    RunTo(980);
    ASSERT_FALSE(OnTheGrid(s, grid)) << "the throttle moved the vehicle";
    c.at990(game);
    RunTo(1490);
    if (std::string(c.what) == "R after a wreck") {
      ASSERT_TRUE(s.Crashed);
      ASSERT_TRUE(s.RaceActive) << "the wreck still drifts";
    }
    RunTo(1540);
    ExpectAFreshStart(game, grid);
    RunTo(1990);
    EXPECT_TRUE(s.RaceActive) << "the race runs on";
    RunTo(2300);
    EXPECT_FALSE(s.RaceActive);
    EXPECT_EQ(s.CpTimes[2][5], 12345) << "the record is the one before the first race";
    EXPECT_FALSE(ReadBestTimes(player.Root(), "Demo").found) << "no best times";
    Application.Reset();
    Form1 = nullptr;
  }
}

// On the results R or Y races the track again; the finish's best times stay.
TEST_F(RaceAgain, OnTheResultsROrYRacesTheSameTrackAgain) {
  const struct {
    const char* what;
    std::function<void(ScriptedBackend&, int64_t)> again;
  } cases[] = {
      {"R", [](ScriptedBackend& b, int64_t t) { Key(b, t, VK_R); }},
      {"Y", [](ScriptedBackend& b, int64_t t) { Pad(b, t, PadControl::Y); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) {
      Key(b, 100, VK_RETURN);  // Start
      c.again(b, 1100);        // under the GAME OVER box: nothing
      Key(b, 1200, VK_SPACE);  // closes the box
      c.again(b, 1500);
    });
    GameState& s = game.TheGame.state;
    ::testing::internal::CaptureStderr();
    RunTo(150);
    const Grid grid = GridOf(s);
    RunTo(1490, [&](int64_t t) {
      if (t == 1000) StampAFinishedRace(game);
    });
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(game.TheGame.end.ShowsResults()) << "R under the box did nothing";
    ASSERT_FALSE(s.RaceActive);
    RunTo(1540);
    ExpectAFreshStart(game, grid);
    EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times.race, 7550) << "the finished race's best stays";
    EXPECT_EQ(game.TheGame.bests.Times().race, 7550) << "read again at the new start";
    Application.Reset();
    Form1 = nullptr;
  }
}

// R held acts at its press only: its repeats do not start the race again and
// again, so the throttle held with it drives the new race off the grid.
TEST_F(RaceAgain, RHeldStartsTheRaceAgainOnce) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    b.Add(300, BackendEvent::KeyDown, VK_UP);
    Held(b, 1000, 3000, VK_R);
  });
  GameState& s = game.TheGame.state;
  RunTo(150);
  const Grid grid = GridOf(s);
  RunTo(990);
  const int32_t speed = s.Speed;
  ASSERT_GT(speed, 10);
  // A stamp of the race after the press, which a start would wipe.
  RunTo(1020, [&](int64_t t) {
    if (t == 1010) s.CpTimes[3][3] = 4242;
  });
  EXPECT_LT(s.Speed, speed) << "the press started the race again";
  RunTo(2900);
  EXPECT_TRUE(s.RaceActive);
  EXPECT_EQ(s.CpTimes[3][3], 4242) << "no repeat started it again";
  EXPECT_GT(s.Speed, speed) << "the throttle drove the new race on";
}

// In the title menu R and Y are nobody's keys.
TEST_F(RaceAgain, InTheTitleMenuRAndYDoNothing) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 500, VK_R);
    Pad(b, 700, PadControl::Y);
  });
  RunTo(1000);
  EXPECT_FALSE(game.TheGame.state.RaceActive);
  EXPECT_TRUE(game.menu.Enabled());
  EXPECT_TRUE(game.TheGame.state.ShowStartSel);
}

}  // namespace
