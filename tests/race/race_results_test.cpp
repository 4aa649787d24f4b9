// The results of a finished race and the best times of each track: the laps
// and the place from the stamps, what a race beats, and the best-times file's
// round trip, its damage and its one-step replacement.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "race/ghost_path.h"
#include "race/race_files.h"
#include "race/race_fixture.h"
#include "race/race_results.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A race of lap count `lapCount` whose line crossings come at the given race
// clock readings (in hundredths), the first at the first pass after the start,
// with the lap clock's texts each lap left on the display.
GameState Finished(int32_t lapCount, const std::vector<int64_t>& crossings, int64_t rivalFinish) {
  GameState s;
  s.LapCount = lapCount;
  s.Lap = lapCount + 1;
  for (size_t lap = 0; lap < crossings.size(); ++lap) {
    s.CpTimes[lap][0] = HundredthsToClockValue(crossings[lap]);
    if (lap + 1 < crossings.size())
      for (size_t cp = 1; cp < 8; ++cp) s.CpTimes[lap][cp] = HundredthsToClockValue(crossings[lap] + int64_t(cp) * 100);
    if (lap + 1 < crossings.size())
      s.LapTimes[lap] = CheckpointClockText(HundredthsToClockValue(crossings[lap + 1] - (lap ? crossings[lap] : 0)));
  }
  s.RivalTimes[size_t(lapCount + 1)][0] = HundredthsToClockValue(rivalFinish);
  return s;
}

TEST(RaceResult, LapsRunFromLineToLineAndThePlaceComesFromTheFinish) {
  const struct {
    const char* what;
    int32_t lapCount;
    std::vector<int64_t> crossings;
    int64_t rival;
    std::vector<int64_t> laps;
    size_t bestLap;
    int32_t place;
  } cases[] = {
      {"one lap", 0, {150, 2150}, 3000, {2150}, 0, 1},
      {"four laps, the third fastest", 3, {150, 2150, 3950, 5650, 7500}, 7400, {2150, 1800, 1700, 1850}, 2, 2},
      {"the second lap faster", 1, {100, 1100, 2100}, 2200, {1100, 1000}, 1, 1},
      {"equal laps: the first is the best", 1, {100, 1100, 2200}, 2200, {1100, 1100}, 0, 1},
      {"a tie with the rival is first", 1, {100, 2000, 3900}, 3900, {2000, 1900}, 1, 1},
      {"more than a minute", 1, {100, 7000, 13100}, 13000, {7000, 6100}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RaceResult r = ResultOf(Finished(c.lapCount, c.crossings, c.rival));
    EXPECT_EQ(r.raceTime, c.crossings.back());
    EXPECT_EQ(r.rivalTime, c.rival);
    EXPECT_EQ(r.laps, c.laps);
    EXPECT_EQ(r.bestLap, c.bestLap);
    EXPECT_EQ(r.place, c.place);
    int64_t sum = 0;
    for (int64_t lap : r.laps) sum += lap;
    EXPECT_EQ(sum, r.raceTime) << "the laps add up to the race";
    // A state made by hand without the lap texts: the laps run from stamp to stamp.
    GameState bare = Finished(c.lapCount, c.crossings, c.rival);
    bare.LapTimes.fill("");
    EXPECT_EQ(ResultOf(bare).laps, c.laps);
  }
}

TEST(RaceResult, ALapIsTheClockTextTheDisplayShowed) {
  const struct {
    const char* text;
    std::optional<int64_t> hundredths;
  } cases[] = {
      {"00.12.60", 1260},
      {"01.02.30", 6230},
      {"99.59.90", 99 * 6000 + 5990},
      {"00.00.00", 0},
      {"00.60.00", std::nullopt},
      {"0.12.60", std::nullopt},
      {"00:12:60", std::nullopt},
      {"00.1a.60", std::nullopt},
      {"", std::nullopt},
      {"100.00.00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockTextToHundredths(c.text), c.hundredths) << c.text;
}

TEST(RaceResult, OnlyTheStampsOfThisRaceCount) {
  GameState s = Finished(1, {100, 1100, 2100}, 3000);
  s.CpTimes[2][3] = 4321;  // beyond the last crossing: not of this race
  s.CpTimes[5][1] = 999;
  const RaceResult r = ResultOf(s);
  EXPECT_EQ(r.stamps[2][0], 2100);
  EXPECT_EQ(r.stamps[2][3], 0);
  EXPECT_EQ(r.stamps[5][1], 0);
  EXPECT_EQ(r.stamps[1][4], 1500);
}

TEST(BestTimes, ARaceTakesEveryTimeItBeats) {
  const RaceResult race = ResultOf(Finished(1, {100, 1100, 2100}, 3000));  // laps 1100, 1000
  const struct {
    const char* what;
    int64_t bestRace, bestLap, bestStamp;  // the stamp of lap 1, checkpoint 4 (race: 1500)
    bool newRace, newLap;
    int64_t afterRace, afterLap, afterStamp;
  } cases[] = {
      {"none yet: all taken", 0, 0, 0, true, true, 2100, 1000, 1500},
      {"all slower before", 2200, 1001, 1600, true, true, 2100, 1000, 1500},
      {"all faster before", 2000, 900, 1400, false, false, 2000, 900, 1400},
      {"an equal time is no new best", 2100, 1000, 1500, false, false, 2100, 1000, 1500},
      {"only the lap", 2000, 1200, 1400, false, true, 2000, 1000, 1400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BestTimes best;
    best.race = c.bestRace;
    best.lap = c.bestLap;
    if (c.bestStamp)
      for (auto& row : best.checkpoints) row.fill(c.bestStamp);
    const NewBests news = Improve(best, race);
    EXPECT_EQ(news.race, c.newRace);
    EXPECT_EQ(news.lap, c.newLap);
    EXPECT_EQ(best.race, c.afterRace);
    EXPECT_EQ(best.lap, c.afterLap);
    EXPECT_EQ(best.checkpoints[1][4], c.afterStamp);
    EXPECT_EQ(best.checkpoints[6][6], c.bestStamp) << "a checkpoint the race never met keeps its best";
  }
}

// ---- the file ----

BestTimes Sample() {
  BestTimes b;
  b.race = 6235;
  b.lap = 1480;
  for (size_t lap = 0; lap < 5; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) b.checkpoints[lap][cp] = int64_t(lap * 1500 + cp * 180 + 7);
  return b;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BestTimesFile, WhatIsWrittenReadsBackAndANewTrackHasNone) {
  TempFolder player("best_round_trip");
  EXPECT_EQ(BestTimesFileName("Demo"), "best\\demo.ini");
  const BestTimesRead none = ReadBestTimes(player.Root(), "Demo");
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.damage, "");
  EXPECT_EQ(none.times, BestTimes{});

  WriteBestTimes(player.Root(), "Demo", Sample());
  ASSERT_TRUE(fs::is_regular_file(player.Root() / "best" / "demo.ini")) << "the folder is made";
  const BestTimesRead read = ReadBestTimes(player.Root(), "Demo");
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.times, Sample());
  EXPECT_EQ(ReadBestTimes(player.Root(), "demo").times, Sample()) << "track names match in any letter case";
  EXPECT_FALSE(ReadBestTimes(player.Root(), "Mesa").found) << "each track has its own";

  // Replaced in one step: nothing but the file is left in its folder.
  BestTimes faster = Sample();
  faster.race = 6000;
  WriteBestTimes(player.Root(), "Demo", faster);
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times, faster);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(player.Root() / "best")) ++entries;
  EXPECT_EQ(entries, 1u);
}

// Every file name built from a track's name holds to the one rule, so that a
// name no track can have never becomes a path, however it reached the writer:
// each refuses it naming the rule, and a write with it leaves no file anywhere.
TEST(TrackFileNames, ANameNoTrackCanHaveIsRefusedWhereItWouldBecomeAPath) {
  const std::vector<std::string> bad = {
      "",
      "../../victim/profile.sh",
      "..",
      "a/b",
      "a\\b",
      "De.mo",
      "a b",
      "demo\n",
      std::string("demo\0x", 6),
      "Tr\xC3\xA4"
      "ck",
      std::string(33, 'a'),
      "/etc/passwd",
      "C:x",
  };
  using Namer = std::string (*)(const std::string&);
  const std::vector<std::pair<const char*, Namer>> namers = {
      {"BestTimesFileName", BestTimesFileName},
      {"GhostFileName", GhostFileName},
      {"BestLapGhostFileName", BestLapGhostFileName},
      {"SettingsFileName", SettingsFileName},
  };
  for (const auto& [which, namer] : namers)
    for (const std::string& name : bad) {
      try {
        const std::string made = namer(name);
        ADD_FAILURE() << which << " took '" << name << "' as " << made;
      } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(std::string("is not a track name (") + TrackNameRule() + ")"), std::string::npos)
            << which << ": " << e.Message();
      }
    }
  // The names of a real track pass, whatever their letter case.
  EXPECT_EQ(SettingsFileName("My-Track_2"), "track\\My-Track_2.ini");
  EXPECT_EQ(BestTimesFileName("My-Track_2"), "best\\my-track_2.ini");

  TempFolder root("track_file_names");
  const fs::path player = root.Root() / "player";
  fs::create_directories(player);
  for (const std::string& name : bad) {
    EXPECT_THROW(WriteBestTimes(player, name, Sample()), Exception) << name;
    EXPECT_THROW(LoadBestTimes(player, name), Exception) << name;
  }
  std::vector<fs::path> written;
  for (const auto& entry : fs::recursive_directory_iterator(root.Root())) written.push_back(entry.path());
  EXPECT_EQ(written, std::vector<fs::path>{player}) << "nothing written, not even a folder";
}

TEST(BestTimesFile, AWriteThatFailsRaisesItsReasonAndLeavesTheOldFile) {
  TempFolder player("best_write_fails");
  WriteBestTimes(player.Root(), "Demo", Sample());
  const std::string before = FileText(player.Root() / "best" / "demo.ini");
  // The file's place is taken by a folder: the rename cannot put a file there.
  TempFolder other("best_write_fails_other");
  fs::create_directories(other.Root() / "best" / "demo.ini" / "inside");
  EXPECT_THROW(WriteBestTimes(other.Root(), "Demo", Sample()), Exception);
  EXPECT_TRUE(fs::is_directory(other.Root() / "best" / "demo.ini" / "inside"));
  // And a folder "best" that is a file cannot be made.
  TempFolder blocked("best_write_blocked");
  blocked.Write("best", "not a folder");
  try {
    WriteBestTimes(blocked.Root(), "Demo", Sample());
    ADD_FAILURE() << "written where no folder can be made";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("best\\demo.ini"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileText(blocked.Root() / "best"), "not a folder");
  EXPECT_EQ(FileText(player.Root() / "best" / "demo.ini"), before);
}

TEST(BestTimesFile, ADamagedOrForeignFileReadsAsEmptyAndSaysWhy) {
  auto file = [](const std::string& race, const std::string& lap, const std::string& stamps) {
    return "[Plinor]\nFormat=1\nTrack=Demo\n[Best]\nRace=" + race + "\nLap=" + lap + "\n[Checkpoints]\n" + stamps;
  };
  // Every checkpoint's time 0, up to `last` (which gets `value`, and ends the list).
  auto stamps = [](const std::string& last = "", const std::string& value = "") {
    std::string text;
    for (int lap = 0; lap < 8; ++lap)
      for (int cp = 0; cp < 8; ++cp) {
        std::string key = "L";
        key += char('0' + lap);
        key += 'C';
        key += char('0' + cp);
        if (key == last) {
          if (!value.empty()) text.append(key).append("=").append(value).append("\n");
          return text;
        }
        text.append(key).append("=0\n");
      }
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    const char* why;  // a part of the reason; empty: not damaged
  } cases[] = {
      {"whole", file("6235", "1480", stamps()), ""},
      {"another program's", "[Allg]\nEnerM=1000\n", "keine Bestzeiten-Datei"},
      {"a later format", "[Plinor]\nFormat=2\nTrack=Demo\n", "keine Bestzeiten-Datei"},
      {"another track's", "[Plinor]\nFormat=1\nTrack=Mesa\n[Best]\nRace=1\nLap=1\n" + stamps(), "anderen Strecke"},
      {"a time that is no number", file("6x", "1480", stamps()), "Race"},
      {"a negative time", file("6235", "-5", stamps()), "Lap"},
      {"a time beyond the clock", file("6235", "1480", stamps("L3C3", "600000")), "L3C3"},
      {"cut short", file("6235", "1480", stamps("L7C7")), "L7C7"},
      {"binary", std::string("\x00\xff\x10garbage", 10), "keine Bestzeiten-Datei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder player("best_damaged");
    player.Write("best/demo.ini", c.text);
    const BestTimesRead read = ReadBestTimes(player.Root(), "Demo");
    EXPECT_TRUE(read.found);
    if (*c.why == '\0') {
      EXPECT_EQ(read.damage, "");
      EXPECT_EQ(read.times.race, 6235);
      continue;
    }
    EXPECT_NE(read.damage.find(c.why), std::string::npos) << read.damage;
    EXPECT_EQ(read.times, BestTimes{}) << "nothing of a damaged file is taken";
  }
}

TEST(BestTimesFile, ADamagedFileIsNamedOnceAndKeptBesideAndTheTrackStartsAfresh) {
  TempFolder player("best_kept");
  player.Write("best/demo.ini", "[Plinor]\nFormat=1\nTrack=Demo\n[Best]\nRace=oops\n");
  player.Write("best/demo.ini.damaged", "an older damaged one");
  ::testing::internal::CaptureStderr();
  const BestTimesLoad first = LoadBestTimes(player.Root(), "Demo");
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(first.writable);
  EXPECT_EQ(first.times, BestTimes{});
  const fs::path kept = player.Root() / "best" / "demo.ini.damaged-2";
  EXPECT_NE(told.find((player.Root() / "best" / "demo.ini").string()), std::string::npos) << told;
  EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
  EXPECT_EQ(FileText(kept), "[Plinor]\nFormat=1\nTrack=Demo\n[Best]\nRace=oops\n") << "kept byte for byte";
  EXPECT_EQ(FileText(player.Root() / "best" / "demo.ini.damaged"), "an older damaged one")
      << "nor is an older one lost";
  EXPECT_FALSE(fs::exists(player.Root() / "best" / "demo.ini"));

  // The next race starts afresh and writes a whole file; the damage is not named again.
  WriteBestTimes(player.Root(), "Demo", Sample());
  ::testing::internal::CaptureStderr();
  const BestTimesLoad second = LoadBestTimes(player.Root(), "Demo");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(second.times, Sample());
}

// The display's lap text "mm.ss.hh" in hundredths.
int64_t ShownHundredths(const std::string& text) {
  EXPECT_EQ(text.size(), 8u) << text;
  if (text.size() != 8) return -1;
  return std::stoll(text.substr(0, 2)) * 6000 + std::stoll(text.substr(3, 2)) * 100 + std::stoll(text.substr(6, 2));
}

// A race of two laps driven step by step over the surface codes, two steps to
// every tenth of the clocks: the vehicle stays on the finish line for a few
// steps, across a tick of the clocks, as a slow car does. After every step in
// which a lap ends the display shows that lap's time; the results show the same.
TEST_F(RaceStep, TheResultsShowEveryLapAsTheDisplayShowedIt) {
  s.LapCount = 1;
  BeginRace(s);
  int steps = 0;
  std::vector<std::string> shown;  // the previous lap's text after each lap's end
  auto drive = [&](int32_t code, int times = 1) {
    for (int i = 0; i < times && s.RaceActive; ++i) {
      const int32_t lap = s.Lap;
      Probes(code);
      Step();
      if (s.Lap > lap) shown.push_back(s.LapTimes[size_t(s.Lap - 1)]);
      if (++steps % 2 == 0) Tick();
    }
  };
  auto lap = [&](int roadSteps, int lineSteps) {
    for (int32_t cp : surface::kCheckpoints) {
      drive(surface::kRoad, roadSteps);
      drive(cp);
    }
    drive(surface::kRoad, roadSteps);
    drive(surface::kFinishLine, lineSteps);
  };
  drive(surface::kRoad, 7);
  drive(surface::kFinishLine, 3);  // the first pass counts no lap
  lap(9, 3);                       // lingers on the line over a tick
  ASSERT_EQ(s.Lap, 1);
  ASSERT_TRUE(s.RaceActive);
  lap(8, 1);
  ASSERT_FALSE(s.RaceActive) << "the race is finished";
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back(), s.LapTimes[size_t(s.Lap - 1)]) << "the last frame's previous lap";
  const RaceResult r = ResultOf(s);
  ASSERT_EQ(r.laps.size(), shown.size());
  for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(r.laps[k], ShownHundredths(shown[k])) << "lap " << k + 1;
}

// However many damaged files were kept before, a new one takes the next free
// name and never one of theirs, and the message names where it went.
TEST(BestTimesFile, ADamagedFileTakesTheNextFreeNameHoweverManyWereKeptBefore) {
  TempFolder player("best_kept_many");
  const fs::path best = player.Root() / "best";
  player.Write("best/demo.ini.damaged", "kept 1");
  for (int n = 2; n <= 999; ++n)
    player.Write("best/demo.ini.damaged-" + std::to_string(n), "kept " + std::to_string(n));
  const struct {
    const char* what;
    std::string keptAs;
  } cases[] = {{"the thousandth", "demo.ini.damaged-1000"}, {"and the next", "demo.ini.damaged-1001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player.Write("best/demo.ini", "[Plinor]\nFormat=1\nTrack=Demo\n[Best]\nRace=oops\n");
    ::testing::internal::CaptureStderr();
    const BestTimesLoad load = LoadBestTimes(player.Root(), "Demo");
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(load.writable);
    EXPECT_NE(told.find("kept as " + (best / c.keptAs).string() + ","), std::string::npos) << told;
    EXPECT_EQ(FileText(best / c.keptAs), "[Plinor]\nFormat=1\nTrack=Demo\n[Best]\nRace=oops\n");
    EXPECT_FALSE(fs::exists(best / "demo.ini"));
  }
  EXPECT_EQ(FileText(best / "demo.ini.damaged"), "kept 1");
  for (int n = 2; n <= 999; ++n)
    ASSERT_EQ(FileText(best / ("demo.ini.damaged-" + std::to_string(n))), "kept " + std::to_string(n)) << n;
}

// ---- two games on one track ----

// A finished race of lap count 1 with the given laps and a checkpoint time.
RaceResult RaceOf(int64_t firstLap, int64_t secondLap, int64_t checkpoint) {
  GameState s = Finished(1, {100, firstLap, firstLap + secondLap}, 9000);
  s.CpTimes[1][3] = HundredthsToClockValue(checkpoint);
  return ResultOf(s);
}

// Two games start on a track with the same best times and finish one after the
// other: the second's write keeps what the first wrote where it was better.
TEST(BestTimesFile, TwoGamesFinishingEachKeepTheBetterOfEveryTime) {
  TempFolder player("best_two_games");
  BestTimes before;
  before.race = 5000;
  before.lap = 2000;
  WriteBestTimes(player.Root(), "Demo", before);
  const BestTimesLoad first = LoadBestTimes(player.Root(), "Demo");
  const BestTimesLoad second = LoadBestTimes(player.Root(), "Demo");
  ASSERT_EQ(first.times, before);
  ASSERT_EQ(second.times, before);
  // The first: the faster race and lap; the second: slower, but a better checkpoint.
  const BestTimesKept a = KeepRaceBests(player.Root(), "Demo", RaceOf(2300, 1500, 2500));  // race 3800, lap 1500
  EXPECT_TRUE(a.news.race && a.news.lap);
  std::vector<NewBests> underLock;
  const BestTimesKept b = KeepRaceBests(player.Root(), "Demo", RaceOf(2400, 1800, 2400),  // race 4200, lap 1800
                                        [&](const NewBests& news) { underLock.push_back(news); });
  EXPECT_FALSE(b.news.race) << "the first game's race is better";
  EXPECT_FALSE(b.news.lap) << "and its lap: the second's lap keeps no ghost";
  EXPECT_GT(b.news.checkpoints, 0);
  ASSERT_EQ(underLock.size(), 1u) << "told of its new bests under the lock";
  EXPECT_FALSE(underLock[0].lap);
  const BestTimes kept = ReadBestTimes(player.Root(), "Demo").times;
  EXPECT_EQ(kept, b.times);
  EXPECT_EQ(kept.race, 3800);
  EXPECT_EQ(kept.lap, 1500);
  EXPECT_EQ(kept.checkpoints[1][3], 2400) << "the second game's checkpoint";
  EXPECT_EQ(kept.checkpoints[1][0], 2300) << "the first game's line";
  // A race that beats nothing leaves the file alone and calls nothing.
  bool called = false;
  const BestTimesKept none =
      KeepRaceBests(player.Root(), "Demo", RaceOf(2500, 1900, 2600), [&](const NewBests&) { called = true; });
  EXPECT_FALSE(none.news.Any());
  EXPECT_FALSE(called);
  EXPECT_EQ(none.times, kept);
}

// Several processes finish races on one track at the same moment, each its own
// times: the file ends with the best of every entry, none lost to a write that
// read the file before another's was in it.
TEST(BestTimesFile, GamesInSeveralProcessesAtOnceLoseNoBestTime) {
  TempFolder player("best_processes");
  // Each race of each process beats a checkpoint of its own by a little: one of
  // the 7 of each of the first 7 laps of a race of 7 laps.
  constexpr int kProcesses = 6, kRaces = 8;
  auto slot = [](int p, int r) { return std::pair{size_t(p * kRaces + r) / 7, size_t(p * kRaces + r) % 7 + 1}; };
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int r = 0; r < kRaces; ++r) {
        GameState s;
        s.LapCount = 6;
        s.Lap = 7;
        s.CpTimes[7][0] = HundredthsToClockValue(9000);
        const auto [lap, cp] = slot(p, r);
        s.CpTimes[lap][cp] = HundredthsToClockValue(1000 + p * kRaces + r);
        try {
          KeepRaceBests(player.Root(), "Demo", ResultOf(s));
        } catch (...) {
          _exit(2);
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const BestTimes kept = ReadBestTimes(player.Root(), "Demo").times;
  for (int p = 0; p < kProcesses; ++p)
    for (int r = 0; r < kRaces; ++r) {
      const auto [lap, cp] = slot(p, r);
      EXPECT_EQ(kept.checkpoints[lap][cp], 1000 + p * kRaces + r) << "process " << p << ", race " << r;
    }
}

}  // namespace

namespace {

// The best medal is kept as the best times are: a race's medal is the track's
// new one only when it is better than the best before it, and never lost.
TEST(BestTimes, TheBestMedalIsKeptAndARaceIsNewOnlyWithABetterOne) {
  RaceResult race = ResultOf(Finished(1, {100, 1100, 2100}, 3000));
  const struct {
    Medal before, race;
    bool isNew;
    Medal after;
  } cases[] = {
      {Medal::None, Medal::Bronze, true, Medal::Bronze},  {Medal::None, Medal::None, false, Medal::None},
      {Medal::Bronze, Medal::Gold, true, Medal::Gold},    {Medal::Gold, Medal::Gold, false, Medal::Gold},
      {Medal::Gold, Medal::Silver, false, Medal::Gold},   {Medal::Silver, Medal::Author, true, Medal::Author},
      {Medal::Author, Medal::None, false, Medal::Author},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MedalKey(c.before) + std::string(" then ") + MedalKey(c.race));
    BestTimes best;
    best.race = 1;  // every time of the race is slower: the medal alone can be new
    best.lap = 1;
    for (auto& row : best.checkpoints) row.fill(1);
    best.medal = c.before;
    race.medal = c.race;
    const NewBests news = Improve(best, race);
    EXPECT_EQ(news.medal, c.isNew);
    EXPECT_EQ(news.Any(), c.isNew) << "a new medal alone is worth writing the file";
    EXPECT_EQ(best.medal, c.after);
  }
}

// The medal is a key of its own in [Best], beside the times the file held
// before medals: a file without it (an older game's) reads as before, with
// none, and an older game reading a file with it finds every key it knows.
TEST(BestTimesFile, TheBestMedalIsANewKeyAndAFileWithoutItHasNone) {
  TempFolder player("best_medal");
  BestTimes gold = Sample();
  gold.medal = Medal::Gold;
  WriteBestTimes(player.Root(), "Demo", gold);
  const std::string text = FileText(player.Root() / "best" / "demo.ini");
  EXPECT_NE(text.find("Medal=gold"), std::string::npos) << text;
  EXPECT_NE(text.find("Format=1"), std::string::npos) << "the format the older game reads";
  EXPECT_EQ(ReadBestTimes(player.Root(), "Demo").times, gold);

  WriteBestTimes(player.Root(), "Mesa", Sample());
  EXPECT_EQ(FileText(player.Root() / "best" / "mesa.ini").find("Medal"), std::string::npos)
      << "no medal, no key: the file is the older game's byte for byte";
  EXPECT_EQ(ReadBestTimes(player.Root(), "Mesa").times.medal, Medal::None);

  const struct {
    const char* value;
    const char* damage;  // empty: read
    Medal medal;
  } cases[] = {{"author", "", Medal::Author},
               {"bronze", "", Medal::Bronze},
               {"", "", Medal::None},
               {"Gold", "Schlüssel Medal in [Best] ist keine Medaille", Medal::None},
               {"platinum", "Schlüssel Medal in [Best] ist keine Medaille", Medal::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string changed = text;
    changed.replace(changed.find("Medal=gold"), 10, std::string("Medal=") + c.value);
    player.Write("best/demo.ini", changed);
    const BestTimesRead read = ReadBestTimes(player.Root(), "Demo");
    EXPECT_EQ(read.damage, c.damage);
    EXPECT_EQ(read.times.medal, c.medal);
    if (!*c.damage) EXPECT_EQ(read.times.race, gold.race);
  }
}

}  // namespace
