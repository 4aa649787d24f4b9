// The ghosts in the game, driven one Step at a time as a host drives it: G
// cycles off, rival, best lap, both and the choice is remembered; the rival's
// ghost file is read when a race starts (a damaged one named, never fatal) and
// drawn at the race's time slowed by 5 %; a finish that beats the best lap
// keeps that lap's poses, which the next race replays at its lap time; and
// none of it changes the race.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/errors.h"
#include "present/results_screen.h"
#include "race/race_files.h"
#include "race/race_rules.h"
#include "scoped_language.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/ghost_choice.h"
#include "shell/options.h"
#include "shell/program.h"
#include "shell/scripted_game.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

class Ghosts : public ScriptedGame {
protected:
  Ghosts() : ScriptedGame("ghosts_player") {}

  std::string Remembered() const {
    std::ifstream in(player.Root() / kGhostChoiceFileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// A straight run along +X, 100 sub-units a step, 50 ms apart.
GhostPath Straight(size_t poses) {
  GhostPath path{"Demo", 50, {}, {}};
  for (size_t i = 0; i < poses; ++i) path.poses.push_back({int32_t(10000 + 100 * i), 20000, 0, 0});
  return path;
}

TEST_F(Ghosts, GCyclesOffRivalBestBothAndTheChoiceIsRemembered) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    b.Add(100, BackendEvent::KeyDown, 'G');
    b.Add(140, BackendEvent::KeyDown, 'G');  // held: its repeats change nothing
    b.Add(180, BackendEvent::KeyDown, 'G');
    b.Add(220, BackendEvent::KeyUp, 'G');
    Key(b, 300, 'G');
    Key(b, 400, 'G');
    Key(b, 500, 'G');
  });
  EXPECT_EQ(game.TheGame.ghosts.shown, GhostShow::Off) << "off at first";
  std::vector<GhostShow> seen;
  RunTo(600, [&](int64_t t) {
    if (t == 250 || t == 350 || t == 450 || t == 550) seen.push_back(game.TheGame.ghosts.shown);
    if (t == 350) {
      EXPECT_EQ(Remembered(), "[Ghosts]\nShow=best\n");
    }
  });
  EXPECT_EQ(seen, (std::vector<GhostShow>{GhostShow::Rival, GhostShow::BestLap, GhostShow::Both, GhostShow::Off}));
  EXPECT_EQ(Remembered(), "[Ghosts]\nShow=off\n");
  EXPECT_EQ(ReadGhostChoice(player.Root()), GhostShow::Off);
}

// Whether the frame shows a notice box at the frame's foot, as the title menu
// puts it: a patch in its middle of nothing but the box's black and the
// text's white, where the sea would be.
bool NoticeAtTheFoot(TForm1& game) {
  const TDeviceContext dc = game.Image1.Canvas().Handle();
  for (int y = 222; y < 236; ++y)
    for (int x = 150; x < 170; ++x) {
      const Pixel p = dc.pixels[size_t(y) * size_t(dc.stride) + size_t(x)];
      if (p != 0x000000 && p != 0xFFFFFF) return false;
    }
  return true;
}

TEST_F(Ghosts, GSaysForAMomentWhichGhostsItChose) {
  TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 100, 'G'); });
  std::vector<int64_t> shown;
  // Looked at every 50 ms from the first frame on, before the moment's events.
  RunTo(2500, [&](int64_t t) {
    if (t >= 60 && t % 50 == 10 && NoticeAtTheFoot(game)) shown.push_back(t);
  });
  // Thirty frames of 50 ms from the first after the key, then the sea again.
  ASSERT_FALSE(shown.empty()) << "no notice after G";
  EXPECT_EQ(shown.front(), 110);
  EXPECT_EQ(shown.size(), size_t(30)) << "shown without a gap";
  EXPECT_EQ(shown.back(), shown.front() + 29 * 50);
}

// After a wreck the notice goes under the crash line, which still reads whole:
// drawn once more over the frame, the line changes no pixel.
TEST_F(Ghosts, GAfterAWreckLeavesTheCrashLineToBeRead) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 1400, 'G');
  });
  GameState& s = game.TheGame.state;
  RunTo(990);
  ASSERT_TRUE(s.RaceActive);
  s.Energy = 1;
  RunTo(1600);
  ASSERT_TRUE(s.Crashed && s.RaceActive) << "the wreck drifts";
  ASSERT_EQ(game.TheGame.ghosts.shown, GhostShow::Rival);
  TCanvas copy(320, 240);
  const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
  std::copy(shown.begin(), shown.end(), copy.Handle().pixels);
  DrawCrashLine(copy, CrashCause::EnergyGone);
  EXPECT_EQ(copy.Pixels(), shown) << "the crash line is covered";
  DrawNotice(copy, GhostShowNotice(GhostShow::Rival), 120);
  EXPECT_EQ(copy.Pixels(), shown) << "the notice is not under the crash line";
}

TEST(GhostChoice, TheNoticeNamesEveryChoiceInEitherLanguage) {
  const struct {
    GhostShow show;
    const char* german;
    const char* english;
  } cases[] = {
      {GhostShow::Off, "Geister: aus", "ghosts: off"},
      {GhostShow::Rival, "Geister: Rivale", "ghosts: rival"},
      {GhostShow::BestLap, "Geister: beste Runde", "ghosts: best lap"},
      {GhostShow::Both, "Geister: Rivale und beste Runde", "ghosts: rival and best lap"},
  };
  for (const auto& c : cases) EXPECT_EQ(GhostShowNotice(c.show), c.german);
  const ScopedLanguage english(Language::English);
  for (const auto& c : cases) EXPECT_EQ(GhostShowNotice(c.show), c.english);
}

TEST(GhostChoice, TheCycleNamesAndTheMemory) {
  GhostShow show = GhostShow::Off;
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) {
    names.push_back(GhostShowName(show));
    show = NextGhostShow(show);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"off", "rival", "best", "both", "off"}));
  EXPECT_EQ(GhostShowFromName("Rival"), GhostShow::Rival);
  EXPECT_FALSE(GhostShowFromName("ghost").has_value());

  TempFolder folder("ghost_choice");
  EXPECT_EQ(ReadGhostChoice(folder.Root()), GhostShow::Off) << "nothing remembered yet";
  RememberGhostChoice(folder.Root() / "new", GhostShow::Both);
  EXPECT_EQ(ReadGhostChoice(folder.Root() / "new"), GhostShow::Both) << "its folder made";
  EXPECT_EQ(ReadGhostChoice({}), GhostShow::Off) << "a run that keeps nothing";
  folder.Write(kGhostChoiceFileName, "[Ghosts]\nShow=all\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadGhostChoice(folder.Root()), GhostShow::Off);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Show=all is none of off, rival, best and both"), std::string::npos) << said;

  EXPECT_EQ(ParseOptions({"--ghost", "both"}).ghost, GhostShow::Both);
  EXPECT_EQ(ParseOptions({"--ghost", "off"}).ghost, GhostShow::Off);
  EXPECT_FALSE(ParseOptions({}).ghost.has_value());
  EXPECT_THROW(ParseOptions({"--ghost", "ahead"}), Exception);
  EXPECT_THROW(ParseOptions({"--ghost"}), Exception);
}

TEST_F(Ghosts, TheRivalIsDrawnAtTheRaceTimeSlowedByFivePercent) {
  data.Write("track/demo.ghost", GhostText(Straight(400)));
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    b.Add(300, BackendEvent::KeyDown, VK_UP);
  });
  GameState& s = game.TheGame.state;
  RaceGhosts& raceGhosts = game.TheGame.ghosts;
  raceGhosts.shown = GhostShow::Rival;
  RunTo(90, [&](int64_t) {
    EXPECT_TRUE(raceGhosts.ToDraw(s, game.TheGame.window.StepMs()).empty()) << "none in the title menu";
  });
  RunTo(2500);
  ASSERT_TRUE(s.RaceActive);
  ASSERT_TRUE(raceGhosts.Rival().has_value());
  EXPECT_EQ(*raceGhosts.Rival(), Straight(400));
  const int64_t stepMs = game.Timer1.EffectiveInterval();
  EXPECT_GT(raceGhosts.RaceSteps() * stepMs, 2000);
  const std::vector<GhostDraw> ghosts = raceGhosts.ToDraw(s, game.TheGame.window.StepMs());
  ASSERT_EQ(ghosts.size(), 1u);
  const std::optional<GhostPose> want = PoseAt(Straight(400), RivalPathMs(raceGhosts.RaceSteps() * stepMs));
  ASSERT_TRUE(want.has_value());
  EXPECT_EQ(ghosts[0].pose, *want);
  EXPECT_LT(ghosts[0].pose.x, 10000 + 100 * raceGhosts.RaceSteps() * stepMs / 50) << "behind the path's own time";
  // Off again: nothing to draw.
  raceGhosts.shown = GhostShow::Off;
  EXPECT_TRUE(raceGhosts.ToDraw(s, game.TheGame.window.StepMs()).empty());
  // Past the ghost's last pose the rival is gone.
  raceGhosts.shown = GhostShow::Rival;
  RunTo(22500);
  EXPECT_TRUE(raceGhosts.ToDraw(s, game.TheGame.window.StepMs()).empty());
}

TEST_F(Ghosts, ADamagedRivalGhostIsNamedOnceAndTheRaceRunsWithout) {
  data.Write("track/demo.ghost", "plinor-ghost 1\ntrack Demo\nstep-ms 50\nposes 3\n0 0 0 0\n");
  TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 100, VK_RETURN); });
  RaceGhosts& raceGhosts = game.TheGame.ghosts;
  raceGhosts.shown = GhostShow::Both;
  ::testing::internal::CaptureStderr();
  RunTo(600);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.TheGame.state.RaceActive);
  EXPECT_FALSE(raceGhosts.Rival().has_value());
  EXPECT_TRUE(raceGhosts.ToDraw(game.TheGame.state, game.TheGame.window.StepMs()).empty());
  EXPECT_NE(said.find("the rival's ghost"), std::string::npos) << said;
  EXPECT_NE(said.find("demo.ghost is damaged (the file ends after 1 of 3 poses): the race goes without it"), std::string::npos)
      << said;
}

TEST_F(Ghosts, AFinishThatBeatsTheBestLapKeepsThatLapsPosesWhichTheNextRaceReplays) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 2000, VK_RETURN);  // closes the box
    Key(b, 2200, VK_SPACE);   // leaves the results
    Key(b, 2500, VK_RETURN);  // the next race
  });
  GameState& s = game.TheGame.state;
  RaceGhosts& raceGhosts = game.TheGame.ghosts;
  // Each lap begins as Lap rises, the vehicle placed anew where it begins.
  ::testing::internal::CaptureStderr();
  RunTo(1100, [&](int64_t t) {
    if (t == 300) s.Lap = 1, s.PosX = 3000;
    if (t == 500) s.Lap = 2, s.PosX = 5000;
    if (t == 700) s.Lap = 3, s.PosX = 7000;
    if (t == 1000) StampAFinishedRace(game);
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kApplicationTitle) + ": GAME OVER\n");
  ASSERT_FALSE(s.RaceActive);
  const GhostRead kept = ReadGhostFile(player.Root() / "best" / "demo.ghost", "Demo");
  ASSERT_EQ(kept.damage, "");
  ASSERT_TRUE(kept.path.has_value());
  const GhostPath& best = *kept.path;
  EXPECT_EQ(best.stepMs, game.Timer1.EffectiveInterval());
  // The third lap: from the step in which Lap became 2 to the one in which it became 3.
  EXPECT_EQ(best.poses.front().x, 5000);
  EXPECT_EQ(best.poses.back().x, 7000);
  for (size_t i = 1; i + 1 < best.poses.size(); ++i) EXPECT_EQ(best.poses[i].x, 5000) << i;
  EXPECT_EQ(int64_t(best.poses.size()), 200 / best.stepMs + 1);

  // The next race reads it and replays it from the start of each lap.
  raceGhosts.shown = GhostShow::BestLap;
  RunTo(2700);
  ASSERT_TRUE(s.RaceActive);
  ASSERT_TRUE(raceGhosts.BestLap().has_value());
  EXPECT_EQ(*raceGhosts.BestLap(), best);
  const std::vector<GhostDraw> ghosts = raceGhosts.ToDraw(s, game.TheGame.window.StepMs());
  ASSERT_EQ(ghosts.size(), 1u);
  const std::optional<GhostPose> want = PoseAt(best, raceGhosts.RaceSteps() * game.Timer1.EffectiveInterval());
  ASSERT_TRUE(want.has_value());
  EXPECT_EQ(ghosts[0].pose, *want);
}

// A race whose track name is none a track can have, however it got there,
// finishes as any other: the best lap's ghost and the best times are refused
// their files, each saying why, and nothing is written outside the player's folder.
TEST_F(Ghosts, AFinishUnderANameNoTrackCanHaveWritesNoFileAndSaysWhy) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 2000, VK_RETURN);  // closes the box
  });
  GameState& s = game.TheGame.state;
  ::testing::internal::CaptureStderr();
  RunTo(2100, [&](int64_t t) {
    if (t == 300) s.Lap = 1, s.PosX = 3000;
    if (t == 500) s.Lap = 2, s.PosX = 5000;
    if (t == 700) s.Lap = 3, s.PosX = 7000;
    if (t == 1000) StampAFinishedRace(game), s.TrackName = "../../outside";
  });
  const std::string refused = "'../../outside' is not a track name (" + std::string(TrackNameRule()) + ")";
  // The best lap's ghost goes with the best times it belongs to, so the one
  // refusal of the name tells of both.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "plinor: best times not written: " + refused + "\n" + kApplicationTitle + ": GAME OVER\n");
  EXPECT_FALSE(s.RaceActive);
  EXPECT_FALSE(std::filesystem::exists(player.Root() / "best"));
  EXPECT_FALSE(std::filesystem::exists(player.Root().parent_path() / "outside.ghost"));
  EXPECT_FALSE(std::filesystem::exists(player.Root().parent_path() / "outside.ini"));
}

TEST_F(Ghosts, ARaceWithEveryGhostShownEndsInTheSameStateAsOneWithout) {
  data.Write("track/demo.ghost", GhostText(Straight(400)));
  GameState shown, hidden;
  for (GhostShow show : {GhostShow::Both, GhostShow::Off}) {
    TForm1& game = Begin([](ScriptedBackend& b) {
      Key(b, 100, VK_RETURN);
      b.Add(300, BackendEvent::KeyDown, VK_UP);
      b.Add(900, BackendEvent::KeyDown, VK_RIGHT);
    });
    game.TheGame.ghosts.shown = show;
    RunTo(1500);
    (show == GhostShow::Both ? shown : hidden) = game.TheGame.state;
    Form1 = nullptr;
    Application.Reset();
    frame = 0;
  }
  EXPECT_TRUE(shown.RaceActive);
  EXPECT_EQ(shown, hidden);
}

// The best lap's ghost and the ghosts' choice are the player's files as the
// best times are: a damaged one is moved aside under the next free name, named
// with it, and what is written next starts afresh beside it.
TEST_F(Ghosts, ADamagedBestLapGhostIsKeptAsideAndTheNextBestLapWrittenBesideIt) {
  const std::string damaged = "plinor-ghost 1\ntrack Demo\nstep-ms 50\nposes 3\n0 0 0 0\n";
  player.Write("best/demo.ghost", damaged);
  player.Write("best/demo.ghost.damaged", "an older one");
  TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 100, VK_RETURN); });
  GameState& s = game.TheGame.state;
  game.TheGame.ghosts.shown = GhostShow::BestLap;
  ::testing::internal::CaptureStderr();
  RunTo(1100, [&](int64_t t) {
    if (t == 300) s.Lap = 1;
    if (t == 500) s.Lap = 2;
    if (t == 700) s.Lap = 3;
    if (t == 1000) StampAFinishedRace(game);
  });
  const std::string said = ::testing::internal::GetCapturedStderr();
  const fs::path kept = player.Root() / "best" / "demo.ghost.damaged-2";
  EXPECT_NE(said.find("the best lap's ghost " + (player.Root() / "best" / "demo.ghost").string() + " is damaged"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("kept as " + kept.string()), std::string::npos) << said;
  std::ifstream in(kept);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), damaged) << "kept byte for byte";
  std::ifstream older(player.Root() / "best" / "demo.ghost.damaged");
  std::stringstream olderText;
  olderText << older.rdbuf();
  EXPECT_EQ(olderText.str(), "an older one");
  const GhostRead fresh = ReadGhostFile(player.Root() / "best" / "demo.ghost", "Demo");
  EXPECT_EQ(fresh.damage, "");
  EXPECT_TRUE(fresh.path.has_value()) << "the finish's best lap is written afresh";
}

TEST(GhostChoice, ADamagedChoiceIsKeptAsideAndTheNextChoiceWrittenBesideIt) {
  const struct {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"a value of no choice", "[Ghosts]\nShow=all\n", "Show=all is none of off, rival, best and both"},
      {"larger than any choice", std::string(5 << 20, '\n'), "größer als 4 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("ghost_choice_damaged");
    folder.Write(kGhostChoiceFileName, c.text);
    folder.Write(std::string(kGhostChoiceFileName) + ".damaged", "an older one");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadGhostChoice(folder.Root()), GhostShow::Off);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const fs::path kept = folder.Root() / "ghosts.ini.damaged-2";
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find("kept as " + kept.string()), std::string::npos) << said;
    std::ifstream in(kept, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str() == c.text) << "kept byte for byte";
    RememberGhostChoice(folder.Root(), GhostShow::Rival);
    EXPECT_EQ(ReadGhostChoice(folder.Root()), GhostShow::Rival);
    std::ifstream older(folder.Root() / "ghosts.ini.damaged");
    std::stringstream olderText;
    olderText << older.rdbuf();
    EXPECT_EQ(olderText.str(), "an older one");
  }
}

// A choice damaged while the game runs is not written over by the next G either.
TEST(GhostChoice, AChoiceDamagedSinceItWasReadIsKeptAsideBeforeTheNextIsWritten) {
  TempFolder folder("ghost_choice_damaged_later");
  RememberGhostChoice(folder.Root(), GhostShow::Both);
  folder.Write(kGhostChoiceFileName, "[Ghosts]\nShow=several\n");
  ::testing::internal::CaptureStderr();
  RememberGhostChoice(folder.Root(), GhostShow::Off);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("kept as " + (folder.Root() / "ghosts.ini.damaged").string()), std::string::npos) << said;
  std::ifstream in(folder.Root() / "ghosts.ini.damaged");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Ghosts]\nShow=several\n");
  EXPECT_EQ(ReadGhostChoice(folder.Root()), GhostShow::Off);
}

}  // namespace
