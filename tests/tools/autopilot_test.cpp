// The autopilot in the real game on the generated demo track: it finishes the
// race without a crash meeting every checkpoint in order, a slow jump falls into
// the river, and driving through the walls burns the energy until the crash
// sequence brings the menu back; the keys it gave replay from an input file.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "datagen_fixture.h"
#include "race/race_rules.h"
#include "scoped_env.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/program.h"
#include "world/tables.h"

namespace {

using namespace datagen_fixture;

TEST(Autopilot, FinishesTheDemoRaceMeetingEveryCheckpointInOrder) {
  const RaceRun& d = GeneratedData().report.Demo().drive;
  ASSERT_EQ(d.error, "");
  EXPECT_TRUE(d.finished);
  EXPECT_FALSE(d.crashed);
  EXPECT_TRUE(d.menuBack);
  EXPECT_EQ(d.lapCount, 3);
  EXPECT_EQ(d.lap, 4) << "the crossing that ends the race";
  ASSERT_EQ(d.lapEndSteps.size(), 4u);
  EXPECT_EQ(d.wallHits, 0);
  EXPECT_EQ(d.jumps, 4);
  EXPECT_GE(d.boosts, 12);
  int32_t previous = 0;
  for (int lap = 0; lap <= 3; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      EXPECT_GT(d.cpTimes[size_t(lap)][size_t(cp)], previous) << "lap " << lap << " checkpoint " << cp;
      previous = d.cpTimes[size_t(lap)][size_t(cp)];
    }
  EXPECT_GT(d.cpTimes[4][0], previous);
  EXPECT_LT(d.cpTimes[0][0], 500) << "the race clock starts with the race: the line is a few seconds away";
  for (size_t lap = 1; lap < 4; ++lap) {
    const int steps = d.lapEndSteps[lap] - d.lapEndSteps[lap - 1];
    EXPECT_GT(steps, 200) << lap;
    EXPECT_LT(steps, 400) << lap;
  }
}

TEST(Autopilot, TheRivalIsTheAutopilotALittleSlower) {
  const DatagenReport& r = GeneratedData().report;
  for (int lap = 0; lap <= 3; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      const int64_t own = ClockValueToHundredths(r.Demo().drive.cpTimes[size_t(lap)][size_t(cp)]);
      const int64_t rival = ClockValueToHundredths(r.Demo().rival[size_t(lap)][size_t(cp)]);
      EXPECT_GE(rival * 1000, own * 1050) << lap << "/" << cp;
      EXPECT_LT(rival * 1000, own * 1050 + 10 * 1000) << lap << "/" << cp;
      EXPECT_EQ(rival % 10, 0);
    }
  // Laps the race never reaches go on at the average flying lap.
  const int32_t lap =
      int32_t(ClockValueToHundredths(r.Demo().rival[5][0]) - ClockValueToHundredths(r.Demo().rival[4][0]));
  EXPECT_EQ(ClockValueToHundredths(r.Demo().rival[7][3]) - ClockValueToHundredths(r.Demo().rival[6][3]), lap);
  EXPECT_GT(lap, 1000);
}

TEST(Autopilot, ASlowJumpFallsIntoTheRiverAndAQuickerOneLands) {
  const Generated& g = GeneratedData();
  const TrackLayout& L = g.report.Demo().track.layout;
  const Vec2 river = L.PointAt((L.jumps.at(0).gap.from + L.jumps.at(0).gap.to) / 2);
  RaceOptions first;
  first.stopAtLap = 1;
  const RaceRun slow = DriveRace(g.folder.Root(), FollowLine(g.report.Demo().track.line, 100), first);
  ASSERT_TRUE(slow.crashed);
  const Vec2 wreck = slow.path[size_t(slow.crashStep)];
  EXPECT_LT(std::hypot(wreck.x - river.x, wreck.y - river.y), 80) << "crashed at " << wreck.x << ", " << wreck.y;
  EXPECT_EQ(slow.menuBackStep - slow.crashStep, 39) << "a failed landing counts from its own step";

  const RaceRun quicker = DriveRace(g.folder.Root(), FollowLine(g.report.Demo().track.line, 150), first);
  EXPECT_FALSE(quicker.crashed);
  EXPECT_EQ(quicker.jumps, 1);
  EXPECT_EQ(quicker.lap, 1);
}

TEST(Autopilot, DrivingThroughTheWallsBurnsTheEnergyAndTheMenuComesBack) {
  const Generated& g = GeneratedData();
  // Space makes the walls soft, then full throttle straight ahead, never steering.
  const RaceRun run = DriveRace(g.folder.Root(), [](const GameState& game) {
    HeldKeys k;
    k.space = game.WallsSolid;
    k.up = true;
    return k;
  });
  ASSERT_EQ(run.error, "");
  EXPECT_GT(run.wallHits, 0);
  ASSERT_TRUE(run.crashed);
  EXPECT_LT(run.minEnergy, 10);
  EXPECT_TRUE(run.menuBack);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.menuBackStep - run.crashStep, 40) << "an energy crash counts from the next step";
}

TEST(Autopilot, TheKeysItGaveReplayFromAnInputFileToTheSameRace) {
  const Generated& g = GeneratedData();
  RaceOptions first;
  first.stopAtLap = 1;
  const RaceRun run = DriveRace(g.folder.Root(), FollowLine(g.report.Demo().track.line), first);
  ASSERT_EQ(run.error, "");
  ASSERT_EQ(run.lap, 1);
  const std::string script = InputScript(run, {"first lap", "of the demo track"});

  // The script: the comments, then every key the run gave in its order, and at
  // the end the keys still held going up.
  std::istringstream lines(script);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "# first lap");
  std::getline(lines, line);
  EXPECT_EQ(line, "# of the demo track");
  std::vector<std::string> events;
  while (std::getline(lines, line)) events.push_back(line);
  ASSERT_GE(events.size(), run.keys.size());
  EXPECT_EQ(events[0], std::to_string(run.keys[0].ms) + " down Enter");
  std::set<std::string> held;
  for (size_t i = 0; i < events.size(); ++i) {
    std::istringstream words(events[i]);
    std::string ms, verb, key;
    words >> ms >> verb >> key;
    if (i < run.keys.size()) {
      EXPECT_EQ(ms, std::to_string(run.keys[i].ms)) << i;
      EXPECT_EQ(verb, run.keys[i].kind == BackendEvent::KeyDown ? "down" : "up") << i;
      EXPECT_EQ(KeyFromName(key), run.keys[i].key) << i;
    } else {
      EXPECT_EQ(ms, std::to_string(run.endMs)) << i;
      EXPECT_EQ(verb, "up") << i;
    }
    if (verb == "down") held.insert(key);
    if (verb == "up") held.erase(key);
  }
  EXPECT_TRUE(held.empty()) << "every key goes up in the end";
  EXPECT_GT(events.size(), run.keys.size()) << "the throttle was held when the lap ended";

  // The game replays the file to the same lap: the same checkpoint stamps and the same place.
  TempFolder dir("autopilot_replay");
  const auto input = dir.Write("input.txt", script);
  std::array<std::array<int32_t, 8>, 8> stamps{};
  int32_t lap = -1;
  Vec2 place{};
  ProgramOptions o;
  o.dataFolder = g.folder.Root();
  o.platform.headless = true;
  o.platform.runMs = run.endMs;
  o.platform.inputFile = input;
  o.platform.driver = [&](int64_t nowMs) {
    // Only looks: the state at the first moment the autopilot's run ended on.
    const Game* game = RunningGame();
    if (game != nullptr && nowMs == run.endMs && lap < 0) {
      const GameState& s = game->state;
      stamps = s.CpTimes;
      lap = s.Lap;
      place = {(s.PosX + 10.0 * CosTab[s.Angle & 2047]) / 256, (s.PosY + 10.0 * SinTab[s.Angle & 2047]) / 256};
    }
    return std::vector<InputEvent>{};
  };
  ASSERT_EQ(RunGame(o, MakeHeadlessBackend(o.platform)), 0);
  EXPECT_EQ(lap, 1);
  EXPECT_EQ(stamps, run.cpTimes);
  EXPECT_GT(stamps[1][0], 0) << "the lap was stamped at the line";
  EXPECT_EQ(place.x, run.path.back().x);
  EXPECT_EQ(place.y, run.path.back().y);
}

TEST(Autopilot, RacesTheTrackItIsToldAsTheGameFindsIt) {
  // The demo track as "One" in the player's folder, with a single lap: a race
  // of one lap shows the autopilot raced One and not the demo track's three.
  const Generated& g = GeneratedData();
  TempFolder xdg("autopilot_xdg");
  const ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());
  const std::filesystem::path player = xdg.Root() / "plinor";
  std::filesystem::create_directories(player / "Track");
  for (const char* suffix : {"G.bmp", "H.bmp", "z.bmp"})
    std::filesystem::copy_file(g.folder.Root() / "Track" / (std::string("Demo") + suffix),
                               player / "Track" / (std::string("One") + suffix));
  const std::vector<uint8_t> demo = ReadBytes(g.folder.Root() / "track" / "demo.ini");
  std::string settings(demo.begin(), demo.end());
  const size_t laps = settings.find("Lapanz=3\n");
  ASSERT_NE(laps, std::string::npos) << settings;
  settings.replace(laps, 9, "Lapanz=1\n");
  xdg.Write("plinor/track/one.ini", settings);

  RaceOptions one;
  one.track = "One";
  const RaceRun run = DriveRace(g.folder.Root(), FollowLine(g.report.Demo().track.line), one);
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.lapCount, 1);
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.lapEndSteps.size(), 2u) << "the run-up to the line, then the one lap";
}

// A race of lap count 0 is one lap raced: with no flying lap from line to
// line, the one lap with its run-up is what the laps it did not reach repeat.
TEST(Autopilot, TheRivalOfASingleLapRepeatsThatLap) {
  RaceRun run;
  run.finished = true;
  run.lapCount = 0;
  for (int cp = 0; cp < 8; ++cp) run.cpTimes[0][size_t(cp)] = ClockValue(0, 2 + 3 * cp, 0);
  run.cpTimes[1][0] = ClockValue(0, 30, 0);
  const auto rival = RivalTimesFrom(run, 50);  // 5 % slower
  EXPECT_EQ(rival[0][1], ClockValue(0, 5, 30)) << "rounded up to the tenth";
  EXPECT_EQ(rival[1][0], ClockValue(0, 31, 50)) << "the finish of the race";
  EXPECT_EQ(rival[1][1], ClockValue(0, 36, 80)) << "lap 1 repeats lap 0 one lap later";
  EXPECT_EQ(rival[2][0], ClockValue(1, 3, 0));
}

}  // namespace
