// The assisted race, played through the window: a race in which Enter added
// energy, or the walls were soft at its start or at any step, says so on the
// results and keeps neither best times nor the best lap's ghost; the race
// itself runs as it would unmarked. The Enter that chose Start, held into the
// race, adds energy with its repeats but marks nothing: the player only chose
// Start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "present/results_screen.h"
#include "race/race_keys.h"
#include "race/race_results.h"
#include "shell/form1.h"
#include "shell/scripted_game.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A key held from `down` to `up`, repeating its key-down every 40 ms after
// the repeat delay, as a keyboard does.
void Held(ScriptedBackend& b, int64_t down, int64_t up, TKey key) {
  b.Add(down, BackendEvent::KeyDown, key);
  for (int64_t t = down + 660; t < up; t += 40) b.Add(t, BackendEvent::KeyDown, key);
  b.Add(up, BackendEvent::KeyUp, key);
}

struct AssistCase {
  const char* what;
  std::function<void(ScriptedBackend&)> keys;  // Start chosen at 400, the race's keys from 1000 to 1290
  bool assisted;
  bool energyAdded;    // Energy rose from 1000 to 1290
  bool wallsSoftSeen;  // some frame of the race saw the walls soft
};

const std::vector<AssistCase>& Cases() {
  static const std::vector<AssistCase> cases = {
      {"a clean race", [](ScriptedBackend& b) { Key(b, 400, VK_RETURN); }, false, false, false},
      {"Enter pressed in the race",
       [](ScriptedBackend& b) {
         Key(b, 400, VK_RETURN);
         Key(b, 1100, VK_RETURN);
       },
       true, true, false},
      {"Space twice between two steps",
       [](ScriptedBackend& b) {
         Key(b, 400, VK_RETURN);
         b.Add(1112, BackendEvent::KeyDown, VK_SPACE);
         b.Add(1114, BackendEvent::KeyUp, VK_SPACE);
         b.Add(1116, BackendEvent::KeyDown, VK_SPACE);
         b.Add(1118, BackendEvent::KeyUp, VK_SPACE);
       },
       true, false, false},
      {"walls made soft in the title menu",
       [](ScriptedBackend& b) {
         Key(b, 100, VK_DOWN);   // Options
         Key(b, 200, VK_SPACE);  // does nothing there but make the walls soft
         Key(b, 300, VK_UP);     // Start again
         Key(b, 400, VK_RETURN);
       },
       true, false, true},
      {"the Enter that chose Start held into the race", [](ScriptedBackend& b) { Held(b, 400, 1260, VK_RETURN); },
       false, true, false},
      {"the Enter that chose Start held, let go, pressed again",
       [](ScriptedBackend& b) {
         Held(b, 400, 1150, VK_RETURN);
         Key(b, 1200, VK_RETURN);
       },
       true, true, false},
  };
  return cases;
}

class AssistedRace : public ScriptedGame {
protected:
  AssistedRace() : ScriptedGame("assisted_player") {}

  // A race of three laps begun at 400: each lap begins as Lap rises (so the
  // best lap has poses for its ghost), half the energy is gone at 1000 (so
  // that Enter's shows: the step keeps it at most full), the finish at 1300,
  // Space closes the box at 1500, the results are up at 1600. `at` runs
  // before each frame's step, after the race's own changes.
  void RaceThrough(TForm1& game, const std::function<void(int64_t)>& at) {
    GameState& s = game.TheGame.state;
    window->Add(1500, BackendEvent::KeyDown, VK_SPACE);
    window->Add(1520, BackendEvent::KeyUp, VK_SPACE);
    RunTo(1600, [&](int64_t t) {
      if (t == 590) {
        ASSERT_TRUE(s.RaceActive);
      }
      if (t == 600) s.Lap = 1;
      if (t == 800) s.Lap = 2;
      if (t == 1000) s.Lap = 3, s.Energy = s.EnergyMax / 2;
      if (t == 1300) StampAFinishedRace(game);
      at(t);
    });
  }
};

TEST_F(AssistedRace, EnterOrSoftWallsMarkTheRaceWhichThenKeepsNoBestTimesNorGhost) {
  std::map<std::string, GameState> lastStates;
  for (const AssistCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin(c.keys);
    const TempFolder bestsFolder("assisted_bests");
    game.TheGame.bests.folder = bestsFolder.Root();
    GameState& s = game.TheGame.state;
    ::testing::internal::CaptureStderr();
    int32_t energyBefore = 0;
    bool wallsSoftSeen = false;
    std::vector<Pixel> lastRaceFrame;
    bool keptAtFinish = false, ghostAtFinish = false;
    RaceThrough(game, [&](int64_t t) {
      if (t == 1000) energyBefore = s.Energy;
      if (t == 1290) {
        EXPECT_EQ(s.Energy > energyBefore, c.energyAdded);
      }
      if (t == 1310) {
        lastRaceFrame = game.Image1.Canvas().Pixels();
        ASSERT_FALSE(s.RaceActive) << "finished";
        keptAtFinish = ReadBestTimes(bestsFolder.Root(), "Demo").found;
        ghostAtFinish = fs::exists(bestsFolder.Root() / "best" / "demo.ghost");
      }
      if (s.RaceActive && !s.WallsSolid) wallsSoftSeen = true;
    });
    EXPECT_EQ(wallsSoftSeen, c.wallsSoftSeen);
    EXPECT_EQ(game.TheGame.assists.Assisted(), c.assisted);
    EXPECT_EQ(keptAtFinish, !c.assisted) << "the best times' file";
    EXPECT_EQ(ghostAtFinish, !c.assisted) << "the best lap's ghost";
    EXPECT_EQ(ReadBestTimes(bestsFolder.Root(), "Demo").found, !c.assisted) << "nor later";
    EXPECT_EQ(game.TheGame.bests.Times().race == 0, c.assisted) << "the best times the game holds";

    // The results over the race's last frame, with the assisted line or without.
    ASSERT_TRUE(game.TheGame.end.ShowsResults());
    NewBests news;  // the first race on the track beats every best, unless nothing is kept
    news.race = news.lap = !c.assisted;
    const auto results = [&](bool assisted) {
      TCanvas drawn(320, 240);
      std::copy(lastRaceFrame.begin(), lastRaceFrame.end(), drawn.Handle().pixels);
      DrawResults(drawn, ResultOf(s), news, assisted);
      return drawn.Pixels();
    };
    EXPECT_EQ(game.Image1.Canvas().Pixels(), results(c.assisted)) << "the results, assisted or not";
    EXPECT_NE(game.Image1.Canvas().Pixels(), results(!c.assisted));
    ::testing::internal::GetCapturedStderr();
    lastStates[c.what] = s;
    Application.Reset();
    Form1 = nullptr;
  }
  // Space twice between two steps leaves the walls solid at every step: the
  // race is the clean one, state for state, only marked.
  EXPECT_EQ(lastStates["Space twice between two steps"], lastStates["a clean race"]);
}

// The mark only watches: each race played through the window, where the game
// sees its keys and marks it, ends in the very state of the same race whose
// keys the test gives straight to the race's keys (race_keys.h), unseen by the
// mark, at the moments the window would.
TEST_F(AssistedRace, TheMarkChangesNothingOfTheRace) {
  for (const AssistCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    GameState states[2];
    bool marked[2] = {};
    for (const bool throughWindow : {true, false}) {
      Clean();
      frame = 0;
      ScriptedBackend keys;
      c.keys(keys);
      TForm1& game = Begin(throughWindow ? c.keys : [](ScriptedBackend&) {});
      GameState& s = game.TheGame.state;
      ::testing::internal::CaptureStderr();
      RaceThrough(game, [&](int64_t t) {
        for (; !throughWindow && !keys.script.empty() && keys.script.front().ms <= t; keys.script.pop_front()) {
          const BackendEvent& e = keys.script.front().event;
          e.kind == BackendEvent::KeyDown ? RaceKeyDown(s, e.key) : RaceKeyUp(s, e.key);
        }
      });
      ::testing::internal::GetCapturedStderr();
      states[throughWindow] = s;
      marked[throughWindow] = game.TheGame.assists.Assisted();
      Application.Reset();
      Form1 = nullptr;
    }
    EXPECT_EQ(marked[true], c.assisted);
    EXPECT_EQ(states[true], states[false]) << "the same race, marked or not";
  }
}

}  // namespace
