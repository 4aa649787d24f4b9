// The end of a race and the way out, driven one Step at a time as a host
// drives the game: a finish holds its last frame under the GAME OVER box, the
// results come once the box is closed (and not with the key that closed it),
// Enter or Space brings back the menu; a wreck says why; Escape, or the pad's
// Back, asks whether to leave, and the answer leaves without a record or goes
// on; a key held there acts once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "race/race_rules.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "shell/scripted_game.h"
#include "world/tables.h"

namespace {

class RaceEnd : public ScriptedGame {
protected:
  RaceEnd() : ScriptedGame("race_end_player") {}
};

TEST_F(RaceEnd, TheFinishHoldsItsFrameUnderTheBoxThenTheResultsThenEnterBringsTheMenu) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    b.Add(100, BackendEvent::KeyDown, VK_RETURN);  // Start on the title menu
    b.Add(160, BackendEvent::KeyUp, VK_RETURN);
    b.Add(1200, BackendEvent::KeyDown, VK_RETURN);  // closes the box ...
    b.Add(1240, BackendEvent::KeyDown, VK_RETURN);  // ... and repeats while held
    b.Add(1320, BackendEvent::KeyDown, VK_RETURN);
    b.Add(1350, BackendEvent::KeyUp, VK_RETURN);
    b.Add(1400, BackendEvent::KeyDown, VK_DOWN);  // no key but Enter or Space leaves the results
    b.Add(1420, BackendEvent::KeyUp, VK_DOWN);
    b.Add(1600, BackendEvent::KeyDown, VK_SPACE);  // leaves them
    b.Add(1620, BackendEvent::KeyUp, VK_SPACE);
    b.Add(2000, BackendEvent::KeyDown, VK_RETURN);  // Start again
    b.Add(2060, BackendEvent::KeyUp, VK_RETURN);
  });
  GameState& s = game.TheGame.state;
  TrackBests& bests = game.TheGame.bests;
  RaceEnding& end = game.TheGame.end;
  ::testing::internal::CaptureStderr();
  uint64_t finishVersion = 0;
  std::vector<Pixel> lastRaceFrame;
  RunTo(1190, [&](int64_t t) {
    if (t == 1000) {
      ASSERT_TRUE(s.RaceActive);
      StampAFinishedRace(game);
    }
    if (t == 1010) {  // the frame drawn at 1000, before the step that finished
      lastRaceFrame = game.Image1.Canvas().Pixels();
      finishVersion = game.Image1.Canvas().Version();
    }
  });
  EXPECT_FALSE(s.RaceActive);
  EXPECT_EQ(Application.OpenBoxes(), 1u);
  EXPECT_EQ(game.Image1.Canvas().Version(), finishVersion) << "under the box the last race frame stays";
  EXPECT_EQ(game.Image1.Canvas().Pixels(), lastRaceFrame);
  EXPECT_FALSE(end.ShowsResults());

  // The box goes with the Enter at 1200; its repeats leave the results alone.
  RunTo(1590);
  EXPECT_EQ(Application.OpenBoxes(), 0u);
  EXPECT_TRUE(end.ShowsResults()) << "neither the Enter that closed the box nor its repeats, nor Down, ended them";
  EXPECT_NE(game.Image1.Canvas().Pixels(), lastRaceFrame) << "the results are over the frame";
  const Pixel middle = game.Image1.Canvas().At(160, 120);
  EXPECT_TRUE(middle == 0x000000 || middle == 0xFFFFFF || middle == 0xFFD040) << std::hex << middle;
  EXPECT_FALSE(s.RaceActive) << "no race started under the results";
  EXPECT_TRUE(s.ShowStartSel) << "the Down never reached the menu";

  // Every time of the first race on this track is a best, written at the finish.
  EXPECT_EQ(bests.Times().race, 7550);
  EXPECT_EQ(bests.Times().lap, 1700);
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times, bests.Times());

  // Space leaves the results; the menu is drawn again and Enter starts the next race.
  RunTo(1700);
  EXPECT_FALSE(end.ShowsResults());
  EXPECT_NE(game.Image1.Canvas().Pixels(), lastRaceFrame);
  RunTo(2200);
  EXPECT_TRUE(s.RaceActive) << "the menu takes Enter again";
  EXPECT_EQ(s.Lap, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kApplicationTitle) + ": GAME OVER\n");
}

TEST_F(RaceEnd, ARaceSlowerThanTheBestKeepsTheBestAndItsFile) {
  BestTimes best;
  best.race = 7000;
  best.lap = 1600;
  WriteBestTimes(player.Root(), "Demo", best);
  TForm1& game = Begin([](ScriptedBackend& b) {
    b.Add(100, BackendEvent::KeyDown, VK_RETURN);
    b.Add(160, BackendEvent::KeyUp, VK_RETURN);
  });
  TrackBests& bests = game.TheGame.bests;
  ::testing::internal::CaptureStderr();
  RunTo(1100, [&](int64_t t) {
    if (t == 1000) StampAFinishedRace(game);
  });
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(game.TheGame.state.RaceActive);
  EXPECT_EQ(bests.Times().race, 7000);
  EXPECT_EQ(bests.Times().lap, 1600);
  EXPECT_EQ(bests.Times().checkpoints[4][0], 7550) << "the checkpoints it did beat";
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times, bests.Times());
}

// Escape and the pad's Back both ask; Escape or Back again goes on, Enter or A leaves.
struct LeaveCase {
  const char* what;
  std::function<void(ScriptedBackend&, int64_t)> ask, answer;
  bool leaves;
};

void Pad(ScriptedBackend& b, int64_t ms, PadControl control) {
  b.AddPad(ms, BackendEvent::PadDown, control);
  b.AddPad(ms + 30, BackendEvent::PadUp, control);
}

// A wreck says why in the frames it drifts through: drawing the line it names
// over such a frame changes nothing, drawing the other one does. The tiny
// track is no safe landing ground anywhere, so a jump ends in the river.
TEST_F(RaceEnd, AWreckSaysWhyOverTheDriftingView) {
  const struct {
    const char* what;
    std::function<void(TForm1&)> wreck;
    CrashCause said, notSaid;
  } cases[] = {
      {"energy gone", [](TForm1& g) { g.TheGame.state.Energy = 1; }, CrashCause::EnergyGone, CrashCause::InTheRiver},
      {"in the river",
       [](TForm1& g) {
         g.TheGame.state.Jumping = true;
         g.TheGame.state.AnimFrame = kJumpSteps;
       },
       CrashCause::InTheRiver, CrashCause::EnergyGone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 100, VK_RETURN); });
    GameState& s = game.TheGame.state;
    RunTo(990);
    ASSERT_TRUE(s.RaceActive);
    c.wreck(game);
    RunTo(1500);
    ASSERT_TRUE(s.Crashed);
    ASSERT_TRUE(s.RaceActive) << "the wreck still drifts";
    const auto drawnOver = [&](CrashCause cause) {
      TCanvas copy(320, 240);
      const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
      std::copy(shown.begin(), shown.end(), copy.Handle().pixels);
      DrawCrashLine(copy, cause);
      return copy.Pixels() == shown;
    };
    EXPECT_TRUE(drawnOver(c.said)) << "the frame shows the line";
    EXPECT_FALSE(drawnOver(c.notSaid));
    Application.Reset();
    Form1 = nullptr;
  }
}

TEST_F(RaceEnd, EscapeOrBackPausesAndAsksAndTheAnswerLeavesWithoutARecordOrGoesOn) {
  const LeaveCase cases[] = {
      {"Escape, Enter", [](ScriptedBackend& b, int64_t t) { Key(b, t, VK_ESCAPE); },
       [](ScriptedBackend& b, int64_t t) { Key(b, t, VK_RETURN); }, true},
      {"Escape, Escape", [](ScriptedBackend& b, int64_t t) { Key(b, t, VK_ESCAPE); },
       [](ScriptedBackend& b, int64_t t) { Key(b, t, VK_ESCAPE); }, false},
      {"Back, A", [](ScriptedBackend& b, int64_t t) { Pad(b, t, PadControl::Back); },
       [](ScriptedBackend& b, int64_t t) { Pad(b, t, PadControl::A); }, true},
      {"Back, Back", [](ScriptedBackend& b, int64_t t) { Pad(b, t, PadControl::Back); },
       [](ScriptedBackend& b, int64_t t) { Pad(b, t, PadControl::Back); }, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) {
      b.Add(100, BackendEvent::KeyDown, VK_RETURN);
      b.Add(160, BackendEvent::KeyUp, VK_RETURN);
      b.Add(300, BackendEvent::KeyDown, VK_UP);  // throttle held throughout
      c.ask(b, 1000);
      b.Add(1100, BackendEvent::KeyDown, VK_LEFT);  // a key while asked: nothing
      b.Add(1120, BackendEvent::KeyUp, VK_LEFT);
      c.answer(b, 1500);
    });
    GameState& s = game.TheGame.state;
    // The record of an earlier race, which a race that is left must not replace.
    RunTo(90, [&](int64_t t) {
      if (t == 0) s.CpTimes[2][5] = 12345;
    });
    RunTo(990);
    ASSERT_TRUE(s.RaceActive);
    EXPECT_EQ(s.CpTimes[2][5], 0) << "the race started afresh";
    RunTo(1090);
    EXPECT_TRUE(game.TheGame.end.AsksToLeave());
    EXPECT_TRUE(game.TheGame.comforts.Paused());
    const GameState asked = s;
    RunTo(1490);
    EXPECT_EQ(s, asked) << "nothing moves while the question stands";
    EXPECT_FALSE(s.KeyLeft);
    RunTo(1590);
    EXPECT_FALSE(game.TheGame.end.AsksToLeave());
    EXPECT_FALSE(game.TheGame.comforts.Paused());
    EXPECT_EQ(s.RaceActive, !c.leaves);
    if (c.leaves) {
      EXPECT_TRUE(s.ShowStartSel);
      EXPECT_TRUE(game.menu.Enabled());
      EXPECT_EQ(s.CpTimes[2][5], 12345) << "the record is the one before the race";
      EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").found, false) << "no best times";
    } else {
      const int32_t speed = s.Speed;
      RunTo(1800);
      EXPECT_GT(s.Speed, speed) << "the race goes on, the throttle still held";
    }
    Application.Reset();
    Form1 = nullptr;
  }
}

// A key held past the repeat delay repeats its key-down, as X does: the first
// press acts, the repeats that follow until it comes up do nothing.
void Held(ScriptedBackend& b, int64_t down, int64_t up, TKey key) {
  b.Add(down, BackendEvent::KeyDown, key);
  for (int64_t t = down + 660; t < up; t += 40) b.Add(t, BackendEvent::KeyDown, key);
  b.Add(up, BackendEvent::KeyUp, key);
}

// What the game shows at a moment of a held-key case.
struct HeldLook {
  int64_t at;
  bool asks, raceActive, results;
};
struct HeldCase {
  const char* what;
  bool finish;  // the race is finished at 1000 (the box is closed by Space at 1200)
  std::function<void(ScriptedBackend&)> keys;
  std::vector<HeldLook> looks;
};

TEST_F(RaceEnd, AKeyHeldAsksAnswersOrEndsTheResultsOnceAndItsRepeatsDoNothing) {
  const HeldCase cases[] = {
      {"Escape held asks once",
       false,
       [](ScriptedBackend& b) { Held(b, 1000, 2500, VK_ESCAPE); },
       {{1100, true, true, false}, {1800, true, true, false}, {2490, true, true, false}, {2700, true, true, false}}},
      {"Escape held goes on once",
       false,
       [](ScriptedBackend& b) {
         Key(b, 1000, VK_ESCAPE);
         Held(b, 1500, 2500, VK_ESCAPE);
       },
       {{1400, true, true, false}, {1600, false, true, false}, {2300, false, true, false}, {2700, false, true, false}}},
      {"Enter held leaves once, and the menu takes the next Enter",
       false,
       [](ScriptedBackend& b) {
         Key(b, 1000, VK_ESCAPE);
         Held(b, 1500, 2500, VK_RETURN);
         Key(b, 3000, VK_RETURN);
       },
       {{1600, false, false, false}, {2400, false, false, false}, {2900, false, false, false}, {3200, false, true, false}}},
      {"Enter held ends the results once, and the menu takes the next Enter",
       true,
       [](ScriptedBackend& b) {
         Key(b, 1200, VK_SPACE);  // closes the GAME OVER box
         Held(b, 1500, 2500, VK_RETURN);
         Key(b, 3000, VK_RETURN);
       },
       {{1400, false, false, true}, {1600, false, false, false}, {2400, false, false, false}, {3200, false, true, false}}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) {
      Key(b, 100, VK_RETURN);  // Start
      c.keys(b);
    });
    ::testing::internal::CaptureStderr();
    RunTo(990);
    ASSERT_TRUE(game.TheGame.state.RaceActive);
    if (c.finish) StampAFinishedRace(game);
    for (const HeldLook& look : c.looks) {
      RunTo(look.at);
      SCOPED_TRACE(look.at);
      EXPECT_EQ(game.TheGame.end.AsksToLeave(), look.asks);
      EXPECT_EQ(game.TheGame.comforts.Paused(), look.asks);
      EXPECT_EQ(game.TheGame.state.RaceActive, look.raceActive);
      EXPECT_EQ(game.TheGame.end.ShowsResults(), look.results);
    }
    ::testing::internal::GetCapturedStderr();
    Application.Reset();
    Form1 = nullptr;
  }
}

TEST_F(RaceEnd, EscapeInTheTitleMenuDoesNothing) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 500, VK_ESCAPE);
    Pad(b, 700, PadControl::Back);
  });
  GameState& s = game.TheGame.state;
  RunTo(100);
  const bool title = s.ShowTitle;
  RunTo(1000);
  EXPECT_FALSE(game.TheGame.end.AsksToLeave());
  EXPECT_FALSE(s.RaceActive);
  EXPECT_EQ(s.ShowTitle, title);
  EXPECT_TRUE(s.ShowStartSel);
  EXPECT_FALSE(Application.Terminated());
}

// Another run of the game on the same track finishes while this race runs and
// writes a faster lap and race, and its lap's ghost: this race's finish keeps
// the better of each time, and its slower lap leaves the other run's ghost.
TEST_F(RaceEnd, AFinishKeepsTheBetterTimesAnotherRunWroteMeanwhileAndItsGhost) {
  TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 100, VK_RETURN); });
  BestTimes other;
  other.race = 7000;
  other.lap = 1600;
  other.checkpoints[4][0] = 7000;
  GhostPath otherLap{"Demo", 50, {{1, 2, 3, 0}, {4, 5, 6, 0}}, {}};
  ::testing::internal::CaptureStderr();
  RunTo(1100, [&](int64_t t) {
    if (t == 500) {  // the race is on, its best times read at its start
      ASSERT_TRUE(game.TheGame.state.RaceActive);
      WriteBestTimes(player.Root(), "Demo", other);
      ASSERT_EQ(WriteGhostFile(player.Root() / "best" / "demo.ghost", otherLap), "");
    }
    if (t == 1000) StampAFinishedRace(game);  // race 7550, best lap 1700, checkpoint 3 at 5650
  });
  ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(game.TheGame.state.RaceActive);
  const BestTimes kept = ReadBestTimes(player.Root(), "Demo").times;
  EXPECT_EQ(kept.race, 7000) << "the other run's race";
  EXPECT_EQ(kept.lap, 1600) << "the other run's lap";
  EXPECT_EQ(kept.checkpoints[4][0], 7000);
  EXPECT_EQ(kept.checkpoints[3][0], 5650) << "this race's checkpoint, which the other run did not reach";
  EXPECT_EQ(game.TheGame.bests.Times(), kept);
  const GhostRead ghost = ReadGhostFile(player.Root() / "best" / "demo.ghost", "Demo");
  ASSERT_TRUE(ghost.path.has_value());
  EXPECT_EQ(*ghost.path, otherLap) << "the ghost of the lap that is kept";
}

}  // namespace
