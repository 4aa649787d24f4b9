// The author's driver on the generated shipped tracks: it finishes each faster
// than the simple driver, clear of walls and drains, landing every jump, and the game goes exactly where its plan went; its line
// stays on the road within the walls' margin, takes every corner on its
// inside and uses the road's width through the hairpin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "datagen/author_drive.h"
#include "datagen/shipped_tracks.h"
#include "datagen_fixture.h"
#include "race/race_rules.h"

namespace {

using namespace datagen_fixture;

const char* const kShipped[] = {"demo.track", "mesa.track"};

TEST(AuthorDrive, FinishesEachShippedTrackFasterThanTheSimpleDriverClearOfWallsAndDrains) {
  for (const TrackReport& r : GeneratedData().report.tracks) {
    SCOPED_TRACE(r.track.description.file);
    const RaceRun& a = r.author.run;
    ASSERT_EQ(a.error, "");
    ASSERT_TRUE(a.finished);
    EXPECT_FALSE(a.crashed);
    EXPECT_TRUE(r.authorRaced);
    EXPECT_TRUE(r.author.plan.finished);
    EXPECT_EQ(r.author.leftPlan, 0) << "the game went where the plan went, step by step";
    EXPECT_EQ(a.wallHits, 0);
    EXPECT_EQ(a.minEnergy, r.track.energyMax) << "no wall and no drain cost it energy";
    const int laps = LapsRaced(a.lapCount);
    EXPECT_EQ(a.jumps, int(r.track.layout.jumps.size()) * laps) << "every jump taken and landed";
    const size_t finish = size_t(a.lapCount + 1);
    EXPECT_EQ(r.authorTime, a.cpTimes[finish][0]);
    EXPECT_EQ(AuthorTime(a), r.authorTime);
    const int64_t author = ClockValueToHundredths(r.authorTime);
    const int64_t simple = ClockValueToHundredths(r.drive.cpTimes[finish][0]);
    EXPECT_LT(author * 100, simple * 95) << "at least 5 % faster than the simple driver: " << author << " against "
                                         << simple;
  }
}

TEST(AuthorDrive, AnUnfinishedRaceHasNoAuthorTime) {
  RaceRun run = ShippedReport("demo.track").author.run;
  ASSERT_GT(AuthorTime(run), 0);
  run.finished = false;
  EXPECT_EQ(AuthorTime(run), 0);
  run = ShippedReport("demo.track").author.run;
  run.crashed = true;
  EXPECT_EQ(AuthorTime(run), 0);
}

TEST(AuthorDrive, TheRoadFramePlacesAPointByTheCentreLine) {
  const TrackLayout& L = Track().layout;
  const RoadFrame frame(L);
  for (const double s : {10.0, 700.0, 1500.0, 2686.0, 3300.0})
    for (const double across : {-15.0, 0.0, 12.0}) {
      const size_t i = L.SampleAt(s);
      const double h = L.heading[i];
      const Vec2 c = L.centre[i];
      const RoadFrame::At at = frame.Of({c.x - std::sin(h) * across, c.y + std::cos(h) * across});
      ASSERT_TRUE(at.onMap) << s;
      EXPECT_NEAR(at.along, L.along[i], 0.01) << s << " " << across;
      EXPECT_NEAR(at.across, across, 0.01) << s << " " << across;
      EXPECT_DOUBLE_EQ(at.halfWidth, L.HalfWidthAt(at.along));
    }
  EXPECT_FALSE(frame.Of({1, 1}).onMap) << "the map's corner is far off the track";
}

// A corner of the centre line: its samples from the first to the last that
// bend one way, and which way (1: right, -1: left).
struct Corner {
  size_t from, to;
  int side;
  double turnDegrees;
};

std::vector<Corner> CornersOf(const TrackLayout& L, double leastTurnDegrees) {
  std::vector<Corner> corners;
  const size_t n = L.centre.size();
  for (size_t i = 0; i < n;) {
    if (L.curvature[i] == 0) {
      ++i;
      continue;
    }
    const int side = L.curvature[i] > 0 ? 1 : -1;
    size_t j = i;
    double turn = 0;
    while (j < n && L.curvature[j] != 0 && (L.curvature[j] > 0 ? 1 : -1) == side)
      turn += std::abs(L.curvature[j]) * kSampleStep, ++j;
    const double degrees = turn * 180 / 3.14159265358979323846;
    if (degrees >= leastTurnDegrees) corners.push_back({i, j - 1, side, degrees});
    i = j;
  }
  return corners;
}

TEST(AuthorDrive, TheLineStaysOnTheRoadAndUsesItsWidthInTheCorners) {
  for (const char* file : kShipped) {
    SCOPED_TRACE(file);
    const TrackReport& r = ShippedReport(file);
    const TrackLayout& L = r.track.layout;
    const RoadFrame frame(L);
    const std::vector<Vec2>& line = r.author.plan.line;
    ASSERT_GT(line.size(), 100u);
    std::vector<RoadFrame::At> at;
    for (const Vec2& p : line) at.push_back(frame.Of(p));
    for (size_t k = 0; k < at.size(); ++k) {
      ASSERT_TRUE(at[k].onMap) << k;
      ASSERT_LE(std::abs(at[k].across), at[k].halfWidth - kAuthorRoadMargin + 1e-9) << "step " << k;
    }
    // Each corner of 80 degrees and more on lap 1, the first flying lap: the
    // line's apex lies on the inside half of the road. Across is positive on
    // the right, the inside of a right-hand corner. Where the road lets the
    // vehicle turn at full speed the line keeps to the inside, the shortest
    // way; in a hairpin (150 degrees and more), tighter than it turns at full
    // speed, it uses the road's width: from far on the outside before or after
    // it to the inside at its apex.
    const std::vector<int>& ends = r.author.run.lapEndSteps;
    ASSERT_GE(ends.size(), 2u);
    const std::vector<Corner> corners = CornersOf(L, 80);
    ASSERT_GE(corners.size(), 6u);
    int hairpins = 0;
    for (const Corner& c : corners) {
      const double first = L.along[c.from], last = L.along[c.to] + kSampleStep;
      const double usable = L.HalfWidthAt((first + last) / 2) - kAuthorRoadMargin;
      double inside = -1e9, outside = -1e9;
      for (size_t k = size_t(ends[0]); k < size_t(ends[1]) && k < at.size(); ++k) {
        const double s = at[k].along;
        const double side = at[k].across * c.side;  // towards the inside
        if (s >= first && s < last) inside = std::max(inside, side);
        if ((s >= first - 150 && s < first) || (s >= last && s < last + 150)) outside = std::max(outside, -side);
      }
      SCOPED_TRACE("corner at " + std::to_string(int(first)) + " .. " + std::to_string(int(last)));
      EXPECT_GT(inside, 0) << "the apex lies on the inside";
      if (c.turnDegrees < 150) continue;
      ++hairpins;
      EXPECT_GT(inside, usable * 0.25) << "the hairpin's apex lies well inside";
      EXPECT_GT(outside, usable * 0.5) << "the line swings out to the outside around the hairpin";
    }
    EXPECT_EQ(hairpins, 1);
  }
}

// Every shipped track comes with the author's keys, and they still bring its
// race to the finish: the build replays them and searches nothing.
TEST(AuthorDrive, EveryShippedTrackRacesOnItsStoredKeys) {
  for (const TrackReport& r : GeneratedData().report.tracks) {
    SCOPED_TRACE(r.track.description.file);
    EXPECT_FALSE(ShippedTrackEntry(r.track.description.file).authorKeys.empty())
        << "no author's keys stored: bash scripts/author_keys.sh";
    EXPECT_FALSE(r.author.searched) << "the stored keys no longer finish: bash scripts/author_keys.sh";
    EXPECT_GT(r.authorTime, 0);
  }
}

// The stored keys as text and back, and each bad line named with what is wrong.
TEST(AuthorDrive, TheKeysTextComesBackAndABadLineIsNamed) {
  const TrackReport& demo = ShippedReport("demo.track");
  const std::vector<HeldKeys>& keys = demo.author.plan.keys;
  const std::string text = AuthorKeysText(keys, "two lines\nof comment");
  EXPECT_EQ(text.rfind("# two lines\n# of comment\n", 0), 0u);
  EXPECT_EQ(ParseAuthorKeys(text), keys);
  const struct {
    const char* text;
    const char* says;
  } bad[] = {
      {"3 U\n2 UX\n", "line 2 \"2 UX\": no key X"},
      {"3 UU\n", "line 1 \"3 UU\": the key U twice"},
      {"# c\nU 3\n", "line 2 \"U 3\": not \"<steps> <keys>\""},
      {"3 U L\n", "line 1 \"3 U L\": not"},
      {"0 U\n", "line 1 \"0 U\": too many steps"},
      {"100001 -\n", "too many steps"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    try {
      ParseAuthorKeys(c.text);
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ParseAuthorKeys("2 -\n1 DR\n"), (std::vector<HeldKeys>{{}, {}, {false, true, false, true}}));
}

// On the figure eight's crossing a point lies on two passes of the lap: known
// to be near one of them, it is placed on that one, a few cells on as the
// vehicle goes, and not half a lap away on the other.
TEST(AuthorDrive, TheRoadFramePlacesAPointOnACrossingOnItsOwnPass) {
  const TrackLayout& L = Built("crossroads.track").layout;
  ASSERT_EQ(L.crossings.size(), 1u);
  const Crossing& c = L.crossings[0];
  const RoadFrame frame(L);
  for (const double pass : {c.first, c.second}) {
    for (const double ahead : {-3.0, 0.0, 3.0})
      for (const double across : {-12.0, 12.0}) {
        SCOPED_TRACE(testing::Message() << pass << " " << ahead << " " << across);
        // Off the centre line, nearer the other pass's line than its own.
        const size_t i = L.SampleAt(L.Wrap(pass + ahead));
        const double h = L.heading[i];
        const Vec2 p{L.centre[i].x - across * std::sin(h), L.centre[i].y + across * std::cos(h)};
        const RoadFrame::At at = frame.Of(p, L.Wrap(pass - 10));
        ASSERT_TRUE(at.onMap);
        EXPECT_NEAR(std::remainder(at.along - L.along[i], L.length), 0, 1.5);
        EXPECT_NEAR(at.across, across, 1.5);
      }
  }
}

}  // namespace
