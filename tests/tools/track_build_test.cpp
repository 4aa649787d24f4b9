// The track builder: a small description builds, the same description gives
// the same bytes, every kind of unraceable track is refused naming its line,
// and the second shipped track is raced to the end, also through --track.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "datagen/racing_line.h"
#include "datagen/track_build.h"
#include "datagen/track_checks.h"
#include "datagen_fixture.h"
#include "platform/files.h"
#include "race/race_rules.h"
#include "scoped_env.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/program.h"

namespace {

using namespace datagen_fixture;

// A plain box: four right-hand corners, the first two straights closing it.
const std::vector<std::string> kBox = {
    "name Box",            // 1
    "straight 400 close",  // 2
    "right 100 90",        // 3
    "straight 300 close",  // 4
    "right 100 90",        // 5
    "straight 400",        // 6
    "right 100 90",        // 7
    "straight 300",        // 8
    "right 100 90",        // 9
};

// The box with some lines replaced (by their numbers) and some added at the end (from line 10).
std::string Box(const std::vector<std::pair<int, std::string>>& replaced, const std::vector<std::string>& added = {}) {
  std::vector<std::string> lines = kBox;
  for (const auto& [number, text] : replaced) lines[size_t(number - 1)] = text;
  lines.insert(lines.end(), added.begin(), added.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

BuiltTrack Build(const std::string& text) { return BuildTrack(ParseTrackDescription(text, "box.track")); }

TEST(TrackBuild, APlainBoxBuildsTheSameBytesTwice) {
  const BuiltTrack a = Build(Box({}));
  const BuiltTrack b = Build(Box({}));
  EXPECT_EQ(a.maps.colour, b.maps.colour);
  EXPECT_EQ(a.maps.height, b.maps.height);
  EXPECT_EQ(a.maps.palette, b.maps.palette);
  EXPECT_EQ(a.sky.px, b.sky.px);
  EXPECT_EQ(SettingsText(a, RivalTable{}), SettingsText(b, RivalTable{}));
  // Two corners of radius 100 and two straights each way: the lap is about
  // 2 * 400 + 2 * 300 + 2 * pi * 100 cells, and the checkpoints share it evenly.
  EXPECT_NEAR(a.layout.length, 2028.3, 2.0);
  for (size_t k = 0; k < 7; ++k)
    EXPECT_NEAR(a.layout.checkpointAlong[k], a.layout.length * double(k + 1) / 8, 0.5) << k;
  EXPECT_EQ(a.lapCount, 3);
  // Another seed paints other countryside around the same road.
  const BuiltTrack c = Build(Box({}, {"seed 99"}));
  EXPECT_EQ(c.maps.height, a.maps.height);
  EXPECT_NE(c.maps.colour, a.maps.colour);
}

TEST(TrackBuild, TheLoopClosesThroughTheMarkedStraights) {
  // Both closing straights written too short: the builder lengthens them so the
  // end meets the beginning, and the lap comes out as the box's.
  const BuiltTrack t = Build(Box({{2, "straight 250 close"}, {4, "straight 120 close"}}));
  EXPECT_NEAR(t.layout.length, 2028.3, 2.0);
  const Vec2 first = t.layout.centre.front(), last = t.layout.centre.back();
  EXPECT_LT(std::hypot(first.x - last.x, first.y - last.y), kSampleStep + 0.01);
  // Without marks the builder picks two straights itself.
  const BuiltTrack unmarked = Build(Box({{2, "straight 400"}, {4, "straight 300"}}));
  EXPECT_NEAR(unmarked.layout.length, 2028.3, 2.0);
}

// Checkpoints that leave room for a jump at 1000, on the third straight.
const char* const kAwayFromTheJump = "checkpoints 100 300 600 900 1300 1500 1700";

struct Refusal {
  const char* what;
  std::string text;
  int line;
  const char* message;  // a part of the message after "box.track:LINE: "
};

TEST(TrackBuild, RefusesTracksThatCannotBeRacedNamingTheLine) {
  const std::vector<Refusal> cases = {
      {"a loop that does not close", Box({{9, "straight 10"}}), 2, "its pieces turn by 270 degrees"},
      {"parallel closing straights", Box({{4, "straight 300"}, {6, "straight 390 close"}}), 6,
       "runs parallel to the other closing straight (line 2)"},
      {"no straights to close with", "name Box\nstraight 10\nright 100 180\nright 100 180\n", 2,
       "it needs two straights that cross at 20 degrees or more (its pieces end 10 cells from where they begin)"},
      {"the first piece an arc",
       Box({{2, "right 100 90"}, {3, "straight 400 close"}, {4, "right 100 90"}, {5, "straight 300 close"}}), 2,
       "the first piece must be a straight"},
      {"the finish beyond the first piece", Box({}, {"finish 450"}), 10,
       "the finish line at 450 lies beyond the first piece, which is 400 cells long"},
      {"an arc tighter than its road", Box({{5, "right 16 90"}}), 5, "the arc's radius 16 is too tight"},
      {"a track larger than the map", Box({{2, "straight 1000 close"}, {6, "straight 1000"}}), 2,
       "larger than the map's 1024 x 1024"},
      {"two pieces that overlap",
       Box({{3, "right 30 90"},
            {4, "straight 2 close"},
            {5, "right 30 90"},
            {7, "right 30 90"},
            {8, "straight 2"},
            {9, "right 30 90"}}),
       6, "overlaps the piece on line 2"},
      {"a pad on the finish line", Box({}, {"boost 10 24"}), 10, "the boost pad at 10..34 lies on the finish line"},
      {"a drain past the end of the lap", Box({}, {"drain 2020 40 -10 10"}), 10, "runs past the end of the lap"},
      {"a drain on a boost pad", Box({}, {"boost 500 24", "drain 510 20 -10 10"}), 11,
       "the drain at 510..530 lies on the boost pad at 500..524 (line 10)"},
      {"checkpoints out of order", Box({}, {"checkpoints 100 300 200 900 1100 1300 1500"}), 10,
       "checkpoint 3 at 200 is out of order"},
      {"a checkpoint on the jump", Box({}, {"jump 600 20 100 140", "checkpoints 100 300 650 900 1100 1300 1500"}), 11,
       "checkpoint 3 at 650 lies on the jump at 600..860 (line 10)"},
      // A stripe ends at the road's edge: a driver on a refill strip beside it would pass it by.
      {"a checkpoint beside a refill strip", Box({}, {"refill 100 120", "checkpoints 250 500 700 900 1100 1300 1500"}),
       11, "checkpoint 1 at 250 lies beside the refill strip at 100..220 (line 10)"},
      {"the finish line beside a refill strip", Box({}, {"refill 30 100"}), 10,
       "the refill strip at 30..130 lies beside the finish line (0..24)"},
      {"a refill strip beside the finish line at the lap's end", Box({}, {"refill 1900 100", "start 20"}), 10,
       "the refill strip at 1900..2000 lies beside the finish line (0..24)"},
      {"the start behind the finish line", Box({}, {"start 0"}), 10, "the start lies behind the finish line"},
      {"the start before the last checkpoint", Box({}, {"start 400"}), 10, "lies before checkpoint 7's stripe"},
      {"the start on a drain", Box({}, {"drain 1960 40 -20 2"}), 10, "is not on plain road"},
      {"walls a step crosses", Box({}, {"walls 8"}), 10, "walls of 8 cells are too thin"},
      {"stripes a step crosses", Box({}, {"stripes 10"}), 10, "stripes of 10 cells are too thin"},
      {"a jump pad a step crosses", Box({}, {kAwayFromTheJump, "jump 1000 8 100 140"}), 11,
       "the jump pad of 8 cells is shorter than"},
      {"a jump too long to land", Box({}, {kAwayFromTheJump, "jump 1000 20 250 20"}), 11, "the jump cannot be landed"},
      {"a jump too early after the start",
       Box({}, {"checkpoints 100 200 700 900 1300 1500 1700", "jump 300 20 100 140"}), 11,
       "the fastest its run-up allows on the first lap"},
      {"a boost running at the jump", Box({}, {kAwayFromTheJump, "boost 850 24", "jump 1000 20 100 140"}), 12,
       "a boost still runs when the vehicle reaches the jump pad"},
  };
  for (const Refusal& c : cases) {
    try {
      Build(c.text);
      ADD_FAILURE() << c.what << ": built";
    } catch (const TrackError& e) {
      const std::string message = e.what();
      const std::string where = "box.track:" + std::to_string(c.line) + ": ";
      EXPECT_EQ(message.substr(0, where.size()), where) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
}

// A message of the builder in full, or "built" when the track can be raced.
std::string Outcome(const std::string& text) {
  try {
    Build(text);
    return "built";
  } catch (const TrackError& e) {
    return e.what();
  }
}

// The racing line keeps 6 cells inside the road, 3 inside a boost pad while on
// it and 6 off a drain at the road's edge: a pad or drain that leaves it no
// room is refused at its line (the racing line's clamp needs a room whose
// bounds do not cross), and one at the edge of what is allowed builds.
TEST(TrackBuild, RefusesPadsAndDrainsThatLeaveTheRacingLineNoRoom) {
  const std::string road = "the road reaches 20 cells to either side and the racing line keeps 6 cells inside it and ";
  const std::string drain = "6 cells off a drain at the road's edge (from 30 cells before it to 30 after it)";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"boost 550 24 30 50"},
       "box.track:10: the boost pad's left edge 30 lies beside the road: at 551 " + road +
           "3 cells inside a boost pad's edges, so a pad's left edge may be 11 at most"},
      {{"boost 550 24 -50 -30"},
       "box.track:10: the boost pad's right edge -30 lies beside the road: at 551 " + road +
           "3 cells inside a boost pad's edges, so a pad's right edge must be -11 at least"},
      {{"boost 550 24 -1 1"},
       "box.track:10: the boost pad is 2 cells wide across the road (-1 to 1): the racing line keeps 3 cells inside a "
       "boost pad's edges, so a pad must be 6 cells wide at least"},
      {{"boost 550 24 -2.5 2.5"},
       "box.track:10: the boost pad is 5 cells wide across the road (-2.5 to 2.5): the racing line keeps 3 cells "
       "inside a boost pad's edges, so a pad must be 6 cells wide at least"},
      {{"drain 1960 40 -20 20"},  // wider than the road
       "box.track:10: the drain from the road's left edge to 20 leaves the racing line no room: at 1931 " + road +
           drain + ", so a drain from the left edge may reach to 8 at most"},
      {{"drain 550 40 -10 20"},
       "box.track:10: the drain from -10 to the road's right edge leaves the racing line no room: at 521 " + road +
           drain + ", so a drain to the right edge must begin at -8 at least"},
      {{"drain 550 40 -20 0", "boost 610 24 -20 -4"},
       "box.track:11: the boost pad at 610..634 and the drain at 550..590 (line 10) leave the racing line no room "
       "across the road at 611: it keeps 3 cells inside a boost pad's edges and " +
           drain + "; move them apart along the lap or across the road"},
      {{"drain 550 40 -20 -2", "drain 600 40 2 20"},
       "box.track:11: the drain at 600..640 and the drain at 550..590 (line 10) leave the racing line no room across "
       "the road at 571: it keeps " +
           drain + "; move them apart along the lap or across the road"},
      // At the edge of what is allowed.
      {{"boost 550 24 11 50"}, "built"},
      {{"boost 550 24 -50 -11"}, "built"},
      {{"boost 550 24 -3 3"}, "built"},
      {{"drain 550 40 -20 8"}, "built"},
      {{"drain 550 40 -8 20"}, "built"},
      {{"drain 550 40 -20 0", "boost 625 24 -20 -4"}, "built"},
  };
  for (const auto& [added, message] : cases) EXPECT_EQ(Outcome(Box({}, added)), message) << added.front();
}

TEST(TrackBuild, TheRacingLineKeepsToTheMiddleWhereNothingLeavesItRoom) {
  // Laid out but not checked: a pad too narrow to keep inside of. The line
  // runs down the middle of what the pad asks (0) instead of clamping to a
  // room whose bounds cross.
  const TrackDescription d = ParseTrackDescription(Box({}, {"boost 550 24 -1 1"}), "box.track");
  const TrackLayout layout = LayOut(d);
  const std::vector<Vec2> line = RacingLine(layout);
  ASSERT_EQ(line.size(), layout.centre.size());
  int onPad = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!layout.boostPads[0].along.Has(layout.along[i])) continue;
    ++onPad;
    EXPECT_NEAR(line[i].x, layout.centre[i].x, 1e-9) << i;
    EXPECT_NEAR(line[i].y, layout.centre[i].y, 1e-9) << i;
  }
  EXPECT_GE(onPad, 10);
  // On a pad it can keep to, the line stays inside the pad's edges less 3.
  const BuiltTrack wide = Build(Box({}, {"boost 550 24 4 14"}));
  for (size_t i = 0; i < wide.line.size(); ++i) {
    if (!wide.layout.boostPads[0].along.Has(wide.layout.along[i])) continue;
    const double h = wide.layout.heading[i];
    const double offset = (wide.line[i].x - wide.layout.centre[i].x) * -std::sin(h) +
                          (wide.line[i].y - wide.layout.centre[i].y) * std::cos(h);
    EXPECT_GE(offset, 7 - 1e-9) << i;
    EXPECT_LE(offset, 11 + 1e-9) << i;
  }
}

// The simplest track there is: its pieces close by themselves, so no straight
// needs to be closing and none is changed.
const char* const kOval = "name Oval\nstraight 500\nright 150 180\nstraight 500\nright 150 180\n";

TEST(TrackBuild, AnOvalWhosePiecesCloseBuildsAsWrittenAndIsRacedToTheEnd) {
  const BuiltTrack oval = Build(kOval);
  EXPECT_NEAR(oval.layout.length, 1000 + 2 * 3.14159265358979 * 150, 0.5) << "the straights keep their lengths";
  const Vec2 first = oval.layout.centre.front(), last = oval.layout.centre.back();
  EXPECT_NEAR(std::hypot(first.x - last.x, first.y - last.y), kSampleStep, 0.01);
  // Straights marked `close` on pieces that close already are left as they are.
  const BuiltTrack marked = Build("name Oval\nstraight 500 close\nright 150 180\nstraight 500 close\nright 150 180\n");
  EXPECT_EQ(marked.maps.height, oval.maps.height);
  EXPECT_EQ(marked.line.size(), oval.line.size());
  // A cell short, the oval no longer closes, and its straights cannot close it.
  EXPECT_EQ(Outcome("name Oval\nstraight 500\nright 150 180\nstraight 499\nright 150 180\n"),
            "box.track:2: the loop cannot close: it needs two straights that cross at 20 degrees or more (its pieces "
            "end 1 cells from where they begin)");

  // Raced in the game by the autopilot, from the player's folder, to the finish.
  const Generated& g = GeneratedData();
  TempFolder xdg("oval_xdg");
  const ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());
  const TrackReport report = WriteTrack(oval, PlayerDataFolder(), g.folder.Root(), false);
  const RaceRun& run = report.drive;
  ASSERT_EQ(run.error, "");
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.lap, run.lapCount + 1);
  EXPECT_EQ(run.lapEndSteps.size(), size_t(run.lapCount + 1)) << "the run-up lap and every counted lap";
  EXPECT_GT(report.rival[size_t(run.lapCount + 1)][0], run.cpTimes[size_t(run.lapCount + 1)][0])
      << "the rival is a little slower than the autopilot";
}

// How long and how large the track is comes from the pieces before a cell of
// them is sampled; a fault of the loop names the piece at fault, or the first
// piece when it is the whole loop's.
TEST(TrackBuild, RefusesLoopsTooLongOrLargeAtTheirPieceBeforeSampling) {
  // A thousand straights of 2000 cells and two closing straights 3 degrees
  // apart: once the layout sampled 40 million cells for this, 1.8 GB.
  std::string parallel = "name P\nstraight 10 close\nleft 8 90\n";
  for (int i = 0; i < 1000; ++i) parallel += "straight 2000\n";
  parallel += "left 8 93\nstraight 10 close\nleft 8 177\n";
  // The same with forty: short enough as written, too long once closed.
  std::string forty = "name P\nstraight 10 close\nleft 8 90\n";
  for (int i = 0; i < 40; ++i) forty += "straight 2000\n";
  forty += "left 8 93\nstraight 10 close\nleft 8 177\n";
  const std::string lap = "the lap is longer than the map can hold: by the end of this piece it is ";
  const std::string map = " cells with its walls, larger than the map's 1024 x 1024";
  const std::pair<std::string, std::string> cases[] = {
      {parallel, "box.track:53: " + lap + "100023 cells long, and no lap on the map is longer than 100000"},
      {forty, "box.track:2: " + lap + "1526491 cells long, and no lap on the map is longer than 100000"},
      {"name P\nstraight 10 close\nleft 30 90\nstraight 100\nstraight 100\nstraight 100\nstraight 100\nleft 30 93\n"
       "straight 10 close\nleft 30 177\n",
       "box.track:2: the track is 7782 x 550" + map},
      // The straight that makes the track too tall, not the closing straights after it.
      {"name L\nstraight 300\nright 100 90\nstraight 900\nright 100 90\nstraight 300 close\nright 100 90\n"
       "straight 300 close\nright 100 90\n",
       "box.track:4: the track is 590 x 1190" + map},
      // Exactly as wide as the map with its walls and the margin for centring, and half a cell more.
      {Box({{2, "straight 735 close"}, {6, "straight 735"}}), "built"},
      {Box({{2, "straight 735.5 close"}, {6, "straight 735.5"}}), "box.track:7: the track is 1025 x 590" + map},
      // The whole loop at fault: its first piece, after comments and blank lines.
      {"# the loop\nname L\n\nstraight 300\nright 100 90\nstraight 300\nright 100 90\nstraight 300\nright 100 90\n",
       "box.track:4: the loop cannot close: its pieces turn by 270 degrees in all, a loop turns by 360 (right) or "
       "-360 (left), or, crossing itself, by another multiple of 360 (0 for a figure eight)"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(Outcome(text), message) << text.substr(0, 80);
    if (message == "built") continue;
    // Refused while laying out, before anything is sampled.
    EXPECT_THROW(LayOut(ParseTrackDescription(text, "box.track")), TrackError) << message;
  }
}

TEST(TrackBuild, FullThrottleMeetsEveryPadAtItsSpeed) {
  // No boost: the throttle's limit is the top speed; a boost adds its curve.
  const BuiltTrack plain = Build(Box({}));
  const LapSpeeds v = FullThrottle(plain.layout);
  EXPECT_EQ(v.topSpeed, kThrottleLimit + kFriction) << "the throttle adds 3 while friction leaves it below 250";
  EXPECT_EQ(v.topCells, StrideOf(v.topSpeed) / kStrideCellsDivisor);
  const LapSpeeds boosted = FullThrottle(Build(Box({}, {"boost 400 24"})).layout);
  EXPECT_GT(boosted.topSpeed, v.topSpeed + BoostCurve(kBoostSteps) - 10);
  // A jump far from any pad: the first lap's run-up from standing is the
  // slowest, below the throttle's limit, and still flies far enough.
  const BuiltTrack jump = Build(Box({}, {kAwayFromTheJump, "jump 1000 20 100 140"}));
  const LapSpeeds j = FullThrottle(jump.layout);
  EXPECT_FALSE(j.boostAtJump);
  EXPECT_GT(j.jumpSpeed, 100);
  EXPECT_LT(j.jumpSpeed, kThrottleLimit);
  EXPECT_GE(jump.layout.jumps.at(0).pad.from + JumpCells(j.jumpSpeed), jump.layout.jumps.at(0).gap.to);
  EXPECT_LT(JumpCells(0), JumpCells(kThrottleLimit));
}

TEST(TrackBuild, TheSecondShippedTrackIsLongerAndRacedToTheEnd) {
  const TrackReport& mesa = ShippedReport("mesa.track");
  const TrackReport& demo = ShippedReport("demo.track");
  EXPECT_EQ(mesa.track.Name(), "Mesa");
  EXPECT_GT(mesa.track.layout.length, demo.track.layout.length + 400);
  EXPECT_NE(mesa.track.description.theme, demo.track.description.theme);
  EXPECT_NE(mesa.track.description.time, demo.track.description.time);
  EXPECT_GT(mesa.track.layout.boostPads.size(), demo.track.layout.boostPads.size());
  EXPECT_EQ(mesa.track.layout.refills.size(), 2u);
  EXPECT_TRUE(mesa.track.layout.HasJump());
  const RaceRun& d = mesa.drive;
  ASSERT_EQ(d.error, "");
  EXPECT_TRUE(d.finished);
  EXPECT_FALSE(d.crashed);
  EXPECT_EQ(d.lap, d.lapCount + 1);
  EXPECT_EQ(d.jumps, d.lapCount + 1) << "the run-up lap and every counted lap jump once";
}

TEST(TrackBuild, TheSecondTrackRacesHeadlessWithTrackToGameOver) {
  // The autopilot's keys on Mesa, replayed through the command line.
  const Generated& g = GeneratedData();
  const RaceRun& run = ShippedReport("mesa.track").drive;
  TempFolder dir("mesa_replay");
  const auto input = dir.Write("input.txt", InputScript(run));
  ProgramOptions o = ParseOptions({"--headless", "--data", g.folder.Root().string(), "--track", "Mesa", "--input",
                                   input.string(), "--run-ms", std::to_string(run.endMs + 100)});
  std::string startTrack, raceTrack;
  int32_t lap = -1, lapCount = -1;
  bool raced = false, menuBack = false;
  o.platform.driver = [&](int64_t) {
    if (const Game* game = RunningGame()) {
      const GameState& s = game->state;
      if (startTrack.empty()) startTrack = s.TrackName;
      if (s.RaceActive) {
        raced = true;
        raceTrack = s.TrackName;
        lap = s.Lap;
        lapCount = s.LapCount;
      } else if (raced) {
        menuBack = true;
        lap = s.Lap;
      }
    }
    return std::vector<InputEvent>{};
  };
  ASSERT_EQ(RunGame(o, MakeHeadlessBackend(o.platform)), 0);
  EXPECT_EQ(startTrack, "Mesa") << "the attract camera glides over the chosen track";
  EXPECT_EQ(raceTrack, "Mesa");
  EXPECT_TRUE(menuBack);
  EXPECT_EQ(lapCount, 3);
  EXPECT_EQ(lap, lapCount + 1) << "the race ended after its last lap: GAME OVER";
}

}  // namespace
