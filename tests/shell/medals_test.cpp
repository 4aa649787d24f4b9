// The medals through the window: the results show the medal a finish earned
// against the track's settings, "new" the first time the track has it, none
// for an assisted race; the best medal stays in the best times' file, and the
// title menu shows it under the track's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/scripted_game.h"

namespace {

// RaceSettings' track with a rival that finishes at 2:00.00 and the medals of
// an author at 1:00.00: gold to 1:15.00, silver to 1:16.00. The race the
// fixture stamps finishes at 1:15.50: silver.
std::string SettingsWithMedals() {
  std::string settings = RaceSettings(3);
  const size_t finish = settings.find("L4C0=500\n");
  settings.replace(finish, 9, "L4C0=20000\n");
  return settings + "[Medaillen]\nAutor=10000\nGold=11500\nSilber=11600\n";
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HasMedalLine(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Medaille") != l.npos; });
}

class Medals : public ScriptedGame {
protected:
  Medals() : ScriptedGame("medals_player") {}

  // Races from Start at `start` to a finish stamped 1000 ms later, closes the
  // box and returns the results' lines; Space then ends them. `during` runs in
  // the race, before each frame's step.
  std::vector<std::string> Race(TForm1& game, int64_t start, const std::function<void(int64_t)>& during = nullptr) {
    Key(*window, start, VK_RETURN);
    Key(*window, start + 1200, VK_SPACE);  // closes the box
    Key(*window, start + 1500, VK_SPACE);  // ends the results
    std::vector<std::string> lines;
    RunTo(start + 1400, [&](int64_t t) {
      if (during && game.TheGame.state.RaceActive) during(t);
      if (t == start + 1000) StampAFinishedRace(game);
    });
    EXPECT_TRUE(game.TheGame.end.ShowsResults());
    lines = game.TheGame.end.ResultsLines();
    RunTo(start + 1800);
    return lines;
  }
};

TEST_F(Medals, TheResultsShowTheMedalNewTheFirstTimeAndTheBestIsKept) {
  TForm1& game = Begin([](ScriptedBackend&) {});
  data.Write("track/demo.ini", SettingsWithMedals());
  ::testing::internal::CaptureStderr();
  const std::vector<std::string> first = Race(game, 100);
  EXPECT_TRUE(Has(first, "*Medaille Silber  neu")) << ::testing::PrintToString(first);
  EXPECT_EQ(game.TheGame.bests.Times().medal, Medal::Silver);
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times.medal, Medal::Silver) << "kept in the file at the finish";

  // The same race again: silver, the track's already.
  const std::vector<std::string> again = Race(game, 2100);
  EXPECT_TRUE(Has(again, "Medaille Silber")) << ::testing::PrintToString(again);

  // A better best from another game's run stays the best: silver is not new,
  // and gold is kept.
  BestTimes gold = ReadBestTimes(player.Root(), "Demo").times;
  gold.medal = Medal::Gold;
  WriteBestTimes(player.Root(), "Demo", gold);
  const std::vector<std::string> third = Race(game, 4100);
  EXPECT_TRUE(Has(third, "Medaille Silber")) << ::testing::PrintToString(third);
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times.medal, Medal::Gold);
  ::testing::internal::GetCapturedStderr();
}

TEST_F(Medals, AnAssistedRaceEarnsNone) {
  TForm1& game = Begin([](ScriptedBackend&) {});
  data.Write("track/demo.ini", SettingsWithMedals());
  ::testing::internal::CaptureStderr();
  // Enter in the race adds energy: the race is assisted.
  Key(*window, 500, VK_RETURN);
  const std::vector<std::string> lines = Race(game, 100);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(game.TheGame.assists.Assisted());
  EXPECT_FALSE(HasMedalLine(lines)) << ::testing::PrintToString(lines);
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times.medal, Medal::None);
}

// The fixture's own track has no [Medaillen] and a rival at 0:05.00 that the
// race does not beat: no medal, and the results are as they were.
TEST_F(Medals, ATrackWithoutMedalsGivesBronzeAloneAndASlowRaceNone) {
  TForm1& game = Begin([](ScriptedBackend&) {});
  ::testing::internal::CaptureStderr();
  const std::vector<std::string> slow = Race(game, 100);
  EXPECT_FALSE(HasMedalLine(slow)) << ::testing::PrintToString(slow);
  std::string settings = RaceSettings(3);
  settings.replace(settings.find("L4C0=500\n"), 9, "L4C0=20000\n");
  data.Write("track/demo.ini", settings);
  const std::vector<std::string> beaten = Race(game, 2100);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Has(beaten, "*Medaille Bronze  neu")) << ::testing::PrintToString(beaten);
}

}  // namespace

namespace {

// The title menu asks for the best times of the track it shows: read from the
// player's file once a track, the raced track's as the game holds them.
TEST(TrackBestsForTheMenu, EachTracksFileIsReadOnceAndTheRacedTracksIsTheGames) {
  TempFolder player("medals_menu_bests");
  TrackBests bests;
  BestTimes mesa;
  mesa.race = 6230;
  mesa.medal = Medal::Gold;
  WriteBestTimes(player.Root(), "Mesa", mesa);
  EXPECT_EQ(bests.Of("Mesa"), BestTimes{}) << "no folder: nothing is read";
  bests.folder = player.Root();
  EXPECT_EQ(bests.Of("Demo"), BestTimes{});
  EXPECT_EQ(bests.Of("Mesa"), mesa);
  BestTimes faster = mesa;
  faster.race = 6000;
  WriteBestTimes(player.Root(), "Mesa", faster);
  EXPECT_EQ(bests.Of("Mesa"), mesa) << "read once while the menu shows the track";
  EXPECT_EQ(bests.Of("Demo"), BestTimes{});
  EXPECT_EQ(bests.Of("Mesa"), faster) << "read again when the menu comes back to it";
  bests.AtRaceStart("Mesa");
  EXPECT_EQ(bests.Of("Mesa"), bests.Times());
  player.Write("best/demo.ini", "[Plinor]\nFormat=9\n");
  EXPECT_EQ(bests.Of("Demo"), BestTimes{}) << "a damaged file shows nothing";
  EXPECT_TRUE(std::filesystem::exists(player.Root() / "best" / "demo.ini")) << "and is left to the race's start";
}

}  // namespace
