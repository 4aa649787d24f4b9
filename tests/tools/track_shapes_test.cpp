// The shapes a track may take beyond one plain loop: several jumps, hairpins
// at the tightest radius their road allows, and a flat crossing of two pieces
// of the road; each built, checked and raced by the autopilot to the end, and
// the refusals of what cannot be raced, each naming its line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datagen/ground_palette.h"
#include "datagen/preview.h"
#include "datagen/racing_line.h"
#include "datagen/terrain.h"
#include "datagen/track_build.h"
#include "datagen/track_checks.h"
#include "datagen_fixture.h"
#include "platform/files.h"
#include "scoped_env.h"

namespace {

using namespace datagen_fixture;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

BuiltTrack Build(const std::string& text) { return BuildTrack(ParseTrackDescription(text, "shape.track")); }

// A message of the builder in full, or "built" when the track can be raced.
std::string Outcome(const std::string& text) {
  try {
    Build(text);
    return "built";
  } catch (const TrackError& e) {
    return e.what();
  }
}

// The track raced by the autopilot in the game, from the player's folder.
RaceRun Raced(const BuiltTrack& track, const std::string& folder) {
  const Generated& g = GeneratedData();
  TempFolder xdg(folder);
  const ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());
  return WriteTrack(track, PlayerDataFolder(), g.folder.Root(), false).drive;
}

void ExpectFinished(const RaceRun& run) {
  ASSERT_EQ(run.error, "");
  EXPECT_TRUE(run.finished);
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.lap, run.lapCount + 1);
}

uint8_t HeightAt(const BuiltTrack& t, Vec2 p) {
  return t.maps.height[size_t(std::floor(p.y)) * kMapSize + size_t(std::floor(p.x))];
}

// A box of four right-hand corners (lines 1 to 9) with two jumps: one on the
// second straight, one on the third (lines 11 and 12).
const std::vector<std::string> kTwoJumps = {
    "name Jumps",                                   // 1
    "straight 400 close",                           // 2
    "right 100 90",                                 // 3
    "straight 500 close",                           // 4
    "right 100 90",                                 // 5
    "straight 400",                                 // 6
    "right 100 90",                                 // 7
    "straight 500",                                 // 8
    "right 100 90",                                 // 9
    "checkpoints 100 300 600 1000 1150 1700 2000",  // 10
    "jump 750 20 60 100",                           // 11
    "jump 1250 20 100 140",                         // 12
};

std::string TwoJumpsWith(int line, const std::string& text) {
  std::vector<std::string> lines = kTwoJumps;
  lines[size_t(line - 1)] = text;
  return Lines(lines);
}

TEST(TrackBuild, TwoJumpsEachHaveTheirPadRiverAndLandingAndAreBothFlown) {
  const BuiltTrack t = Build(Lines(kTwoJumps));
  const TrackLayout& L = t.layout;
  ASSERT_EQ(L.jumps.size(), 2u);
  const Terrain terrain = MakeTerrain(L, LookOf(t.description));
  const LapSpeeds v = FullThrottle(L);
  ASSERT_EQ(v.jumps.size(), 2u);
  for (size_t i = 0; i < L.jumps.size(); ++i) {
    SCOPED_TRACE(i);
    const Jump& j = L.jumps[i];
    EXPECT_EQ(HeightAt(t, L.PointAt((j.pad.from + j.pad.to) / 2)), code::kJump);
    EXPECT_EQ(HeightAt(t, L.PointAt((j.gap.from + j.gap.to) / 2)), code::kPlain);
    EXPECT_EQ(HeightAt(t, L.PointAt((j.landing.from + j.landing.to) / 2)), code::kLanding);
    // Its own river beyond the walls on both sides of its gap.
    const double mid = (j.gap.from + j.gap.to) / 2, h = L.HeadingAt(mid);
    const Vec2 c = L.PointAt(mid);
    for (int side : {1, -1}) {
      const double out = L.Reach() + 4;
      const int col = int(c.x - std::sin(h) * side * out), row = int(c.y + std::cos(h) * side * out);
      EXPECT_EQ(terrain.water[size_t(row) * kMapSize + size_t(col)], Terrain::kRiver) << side;
    }
    // Each lands at the speed its own run-up gives.
    EXPECT_GT(v.jumps[i].speed, 0);
    EXPECT_FALSE(v.jumps[i].boost);
    EXPECT_GE(j.pad.from + JumpCells(v.jumps[i].speed), j.gap.to);
  }
  EXPECT_EQ(v.jumpSpeed, std::min(v.jumps[0].speed, v.jumps[1].speed));

  const RaceRun run = Raced(t, "jumps_xdg");
  ExpectFinished(run);
  EXPECT_EQ(run.jumps, 2 * (run.lapCount + 1)) << "both jumps on the run-up lap and on every counted lap";
}

TEST(TrackBuild, EachJumpIsCheckedOnItsOwnAtItsLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {TwoJumpsWith(12, "jump 1250 20 250 20"), "shape.track:12: the jump cannot be landed"},
      {TwoJumpsWith(11, "jump 750 20 200 20"), "shape.track:11: the jump cannot be landed"},
      {TwoJumpsWith(11, "jump 750 8 60 100"), "shape.track:11: the jump pad of 8 cells is shorter than"},
      {TwoJumpsWith(12, "jump 850 20 60 100"),
       "shape.track:12: the jump at 850..1030 lies on the jump at 750..930 (line 11)"},
      {Lines(kTwoJumps) + "boost 1100 24\n",
       "shape.track:12: a boost still runs when the vehicle reaches the jump pad"},
  };
  for (const auto& [text, message] : cases) {
    const std::string outcome = Outcome(text);
    EXPECT_EQ(outcome.substr(0, message.size()), message) << outcome;
  }
}

// A hairpin at the tightest radius a road 40 wide allows, 20 (line 7): the
// legs before and after it 60 degrees apart, the walls thin enough (15) for
// them to keep clear of each other.
const std::vector<std::string> kHairpin = {
    "name Hairpin",        // 1
    "width 40",            // 2
    "walls 15",            // 3
    "straight 500 close",  // 4
    "right 100 90",        // 5
    "straight 300 close",  // 6
    "right 20 120",        // 7
    "straight 300",        // 8
    "right 100 150",       // 9
};

std::string HairpinWith(int line, const std::string& text) {
  std::vector<std::string> lines = kHairpin;
  lines[size_t(line - 1)] = text;
  return Lines(lines);
}

TEST(TrackBuild, AHairpinAtTheTightestRadiusItsRoadAllowsKeepsTheRacingLineOnTheRoadAndIsRaced) {
  const BuiltTrack t = Build(Lines(kHairpin));
  const TrackLayout& L = t.layout;
  // The hairpin's samples, and the centre of its arc.
  std::vector<size_t> arc;
  for (size_t i = 0; i < L.centre.size(); ++i)
    if (L.sampleLine[i] == 7) arc.push_back(i);
  ASSERT_FALSE(arc.empty());
  const size_t apex = arc[arc.size() / 2];
  EXPECT_NEAR(1 / std::abs(L.curvature[apex]), 20, 1e-9);
  const double h = L.heading[apex];
  const Vec2 centre{L.centre[apex].x - std::sin(h) * 20, L.centre[apex].y + std::cos(h) * 20};
  // The road reaches the arc's centre, and the racing line turns round it on
  // the road, kLineRoadMargin cells off the road's inside edge or more.
  EXPECT_EQ(HeightAt(t, centre), code::kRoad);
  size_t near = 0;
  for (const Vec2& p : t.line) {
    const double r = std::hypot(p.x - centre.x, p.y - centre.y);
    if (r > 40) continue;
    ++near;
    EXPECT_GE(r, kLineRoadMargin - 0.5) << p.x << ", " << p.y;
    const uint8_t under = HeightAt(t, p);
    EXPECT_TRUE(under != code::kWall && under != code::kPlain) << p.x << ", " << p.y << ": " << int(under);
  }
  EXPECT_GT(near, 10u) << "the racing line goes round the hairpin";
  EXPECT_GT(CornerSpeed(L, L.along[apex]), 0);

  const RaceRun run = Raced(t, "hairpin_xdg");
  ExpectFinished(run);
  EXPECT_EQ(run.wallHits, 0);
}

TEST(TrackBuild, AnArcTighterThanHalfItsRoadIsRefusedWithTheLimit) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {HairpinWith(7, "right 19.5 120"),
       "shape.track:7: the arc's radius 19.5 is too tight for its road: it must be at least 20, half the road's "
       "width of 40 (or narrow its road with 'width W')"},
      {HairpinWith(7, "right 20 120 width 48"),
       "shape.track:7: the arc's radius 20 is too tight for its road: it must be at least 24, half the road's "
       "width of 48 (or narrow its road with 'width W')"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(Outcome(text), message);
}

// A figure eight (lines 1 to 5): the first straight and the third cross at
// right angles halfway along each, between the loops of radius 150.
const std::vector<std::string> kEight = {
    "name Eight",                               // 1
    "straight 300 close",                       // 2
    "left 150 270",                             // 3
    "straight 300 close",                       // 4
    "right 150 270",                            // 5
    "checkpoints 200 300 400 500 600 700 900",  // 6
};

// The same at 30 degrees, the least two pieces may cross at.
const std::vector<std::string> kSlantEight = {
    "name Slant",                               // 1
    "straight 400 close",                       // 2
    "left 70 210",                              // 3
    "straight 400 close",                       // 4
    "right 70 210",                             // 5
    "checkpoints 330 400 500 600 650 700 800",  // 6
};

std::string With(std::vector<std::string> lines, int line, const std::string& text) {
  if (line > int(lines.size())) lines.push_back(text);
  else lines[size_t(line - 1)] = text;
  return Lines(lines);
}

TEST(TrackBuild, AFigureEightCrossesOnTheFlatAsRoadOfBothAndIsRacedToTheEnd) {
  for (const auto& [lines, degrees] : {std::pair{kEight, 90.0}, std::pair{kSlantEight, 30.0}}) {
    SCOPED_TRACE(lines.front());
    const BuiltTrack t = Build(Lines(lines));
    const TrackLayout& L = t.layout;
    ASSERT_EQ(L.crossings.size(), 1u);
    const Crossing& c = L.crossings.front();
    EXPECT_NEAR(c.degrees, degrees, 0.5);
    EXPECT_EQ(c.firstLine, 2);
    EXPECT_EQ(c.secondLine, 4);
    EXPECT_LT(c.first, c.second);
    const Vec2 a = L.PointAt(c.first), b = L.PointAt(c.second);
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 1.0) << "both passes go through one place";
    // Across each road, all along its crossing stretch, plain asphalt from edge
    // to edge: no wall, stripe or marking of the other road lies on it.
    for (const Span& stretch : {c.FirstStretch(), c.SecondStretch()})
      for (double s = std::ceil(stretch.from); s < std::floor(stretch.to); s += 1) {
        const Vec2 p = L.PointAt(s);
        const double h = L.HeadingAt(s);
        for (double across = -(L.halfWidth - 1); across <= L.halfWidth - 1; across += 1) {
          const Vec2 q{p.x - std::sin(h) * across, p.y + std::cos(h) * across};
          const size_t k = size_t(std::floor(q.y)) * kMapSize + size_t(std::floor(q.x));
          ASSERT_EQ(t.maps.height[k], code::kRoad) << s << " " << across;
          ASSERT_GE(t.maps.colour[k], pal::kAsphalt) << s << " " << across;
          ASSERT_LT(t.maps.colour[k], pal::kAsphalt + 12) << s << " " << across;
        }
      }
    // The autopilot drives straight over the crossing, both ways, lap after lap.
    const RaceRun run = Raced(t, "eight_xdg");
    ExpectFinished(run);
    EXPECT_EQ(run.wallHits, 0);
    EXPECT_EQ(run.lapEndSteps.size(), size_t(run.lapCount + 1));
  }
}

TEST(TrackBuild, RefusesWhatACrossingCannotCarryNamingTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Lines({"name Flat", "straight 400 close", "left 50 200", "straight 400 close", "right 50 200"}),
       "shape.track:4: this piece crosses the piece on line 2 at 20 degrees: two pieces may cross at 30 degrees or "
       "more; cross more squarely, or move the pieces apart"},
      {With(kEight, 6, "checkpoints 100 300 400 500 600 700 900"),
       "shape.track:6: checkpoint 1 at 100 lies on the crossing of the pieces on lines 2 and 4 (44..128 and "
       "1051..1135 along the lap): move it off the crossing"},
      {With(kEight, 6, "checkpoints 200 300 400 500 600 700 1100"),
       "shape.track:6: checkpoint 7 at 1100 lies on the crossing of the pieces on lines 2 and 4 (44..128 and "
       "1051..1135 along the lap): move it off the crossing"},
      {With(kEight, 6, "checkpoints 200 300 400 500 600 700 1500"),
       "shape.track:6: checkpoint 7 at 1500 lies outside the lap between the two passes of the crossing of the "
       "pieces on lines 2 and 4 (44..128 and 1051..1135 along the lap): a driver who turns at the crossing leaves "
       "that part out, so checkpoint 7 must lie in it, from 128 to 1027"},
      {With(kEight, 7, "finish 140"),
       "shape.track:7: the finish line at 0..24 lies on the crossing of the pieces on lines 2 and 4 (-32..52 and "
       "975..1059 along the lap): move it off the crossing"},
      {With(kEight, 7, "boost 1080 24"),
       "shape.track:7: the boost pad at 1080..1104 lies on the crossing of the pieces on lines 2 and 4 (44..128 and "
       "1051..1135 along the lap): move it off the crossing"},
      {With(kEight, 7, "jump 30 20 40 60"), "shape.track:7: the jump at 30..150 lies on the crossing"},
      {With(kEight, 7, "refill 1150 100"),
       "shape.track:7: the refill strip at 1150..1250 comes within 40 cells of the crossing of the pieces on lines 2 "
       "and 4 (28..144 and 1035..1151): it would lie across the other road"},
      {With(kEight, 4, "straight 300 close width 48"),
       "shape.track:4: this piece crosses the piece on line 2, and the road there is 48 wide on one and 40 on the "
       "other: roads that cross must be one width from 46 cells before the crossing to as far after it, on both"},
  };
  for (const auto& [text, message] : cases) {
    const std::string outcome = Outcome(text);
    EXPECT_EQ(outcome.substr(0, message.size()), message) << outcome;
  }
}

// A box of four right-hand corners (lines 1 to 9), as the track builder's own tests have it.
const std::vector<std::string> kBox = {
    "name Box",     "straight 400 close", "right 100 90", "straight 300 close", "right 100 90",
    "straight 400", "right 100 90",       "straight 300", "right 100 90",
};

std::string Changed(std::vector<std::string> lines, const std::vector<std::pair<int, std::string>>& changes) {
  for (const auto& [line, text] : changes) {
    if (line > int(lines.size())) lines.resize(size_t(line));
    lines[size_t(line - 1)] = text;
  }
  return Lines(lines);
}

// How far the pieces as written end from where they begin: each laid exactly,
// the arcs about their centres.
double GapOfPieces(const TrackDescription& d) {
  constexpr double kPi = 3.14159265358979323846;
  double x = 0, y = 0, h = d.heading * kPi / 180;
  for (const PieceSpec& p : d.pieces) {
    if (p.kind == PieceSpec::Kind::Straight) {
      x += std::cos(h) * p.length, y += std::sin(h) * p.length;
      continue;
    }
    const double side = p.kind == PieceSpec::Kind::Right ? 1 : -1, turn = side * p.degrees * kPi / 180;
    const double cx = x - side * p.radius * std::sin(h), cy = y + side * p.radius * std::cos(h);
    h += turn;
    x = cx + side * p.radius * std::sin(h), y = cy - side * p.radius * std::cos(h);
  }
  return std::hypot(x, y);
}

// A loop its closing straights cannot close: the message names the lengths
// of two straights (or one) that would, and with the first of them written
// in, the loop closes.
TEST(TrackBuild, ALoopThatCannotCloseSaysWhichLengthsWouldCloseIt) {
  struct Case {
    std::string text, message;
    std::vector<std::pair<int, std::string>> told;  // the first lengths the message gives, written in
  };
  const Case cases[] = {
      {Changed(kBox, {{4, "straight 300"}, {6, "straight 390 close"}}),
       "shape.track:6: the loop cannot close: this straight runs parallel to the other closing straight (line 2); "
       "lengths that close it: make the straight on line 2 390 cells instead of 400, or the straight on line 6 400 "
       "cells instead of 390",
       {{2, "straight 390 close"}}},
      {Changed(kBox, {{2, "straight 400"},
                      {4, "straight 300"},
                      {10, "straight 30"},
                      {11, "left 100 90"},
                      {12, "straight 500"},
                      {13, "right 100 90"}}),
       "shape.track:12: the loop cannot close: this straight would have to be -200 cells long; lengths that close "
       "it: make the straight on line 2 170 cells instead of 400 and the straight on line 4 1000 cells instead of "
       "300, or the straight on line 4 1000 cells instead of 300 and the straight on line 6 630 cells instead of 400",
       {{2, "straight 170"}, {4, "straight 1000"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(c.text), c.message);
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < c.text.size(); at = end + 1) {
      end = c.text.find('\n', at);
      lines.push_back(c.text.substr(at, end - at));
    }
    // With the lengths the message gives, the pieces as written end where they begin.
    EXPECT_LT(GapOfPieces(ParseTrackDescription(Changed(lines, c.told), "shape.track")), 0.05);
    EXPECT_GT(GapOfPieces(ParseTrackDescription(c.text, "shape.track")), 5);
  }
}

TEST(TrackBuild, TheLapPlanSaysWhereEachPieceAndFeatureStartsAndEnds) {
  const BuiltTrack jumps = Build(Lines(kTwoJumps));
  const std::string plan = LapPlan(jumps.description, jumps.layout);
  // The first piece holds the finish line 64 cells into it: it ends the lap too.
  for (const char* row :
       {"Jumps along the lap, in cells from the finish line (a lap is 2428):\n",
        "  line 2    straight               0..336, 2364..2428\n", "  line 2    finish line            0..24\n",
        "  line 3    right                  336..493\n", "  line 4    straight               493..993\n",
        "  line 10   checkpoint 4           1000..1024\n",
        "  line 11   jump                   pad 750..770, river 770..830, landing 830..930\n",
        "  line 12   jump                   pad 1250..1270, river 1270..1370, landing 1370..1510\n",
        "  (default) start                  2388 (40 before the finish line)\n"})
    EXPECT_NE(plan.find(row), std::string::npos) << row << plan;
  // A crossing gives both its stretches.
  const BuiltTrack eight = Build(Lines(kEight));
  const std::string eightPlan = LapPlan(eight.description, eight.layout);
  EXPECT_NE(eightPlan.find("  line 4    crossing with line 2   44..128 and 1051..1135\n"), std::string::npos)
      << eightPlan;
}

TEST(TrackBuild, ThePreviewMarksTheLapsDistanceEveryHundredCells) {
  const BuiltTrack t = Build(Lines(kTwoJumps));
  const TrackLayout& L = t.layout;
  const Image picture = TrackPreview(L, t.maps, t.line);
  // Whether a white tick lies across the wall on the right of the road at s.
  auto ticked = [&](double s) {
    const Vec2 p = L.PointAt(s);
    const double h = L.HeadingAt(s), out = -(L.HalfWidthAt(s) + L.wallDepth / 2);
    const int x = int(p.x + std::sin(h) * out), y = int(p.y - std::cos(h) * out);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (picture.At(x + dx, y + dy) == MakePixel(255, 255, 255)) return true;
    return false;
  };
  int marks = 0;
  for (double s = kPreviewMarkStep; s < L.length - kPreviewMarkStep / 2; s += kPreviewMarkStep) {
    EXPECT_TRUE(ticked(s)) << s;
    EXPECT_FALSE(ticked(s + kPreviewMarkStep / 2)) << s + kPreviewMarkStep / 2;
    ++marks;
  }
  EXPECT_EQ(marks, 23);
}

}  // namespace
