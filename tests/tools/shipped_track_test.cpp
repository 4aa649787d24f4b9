// Every shipped track is sound: stripes across the road in driving order and
// deep enough, thick walls, a start before the finish line, every surface it
// lays used and no other, and a race the autopilot finishes. The tracks are
// those of tracks/, every description there, so a new one is held to the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "datagen/ground_palette.h"
#include "datagen/shipped_tracks.h"
#include "datagen_fixture.h"

namespace {

using namespace datagen_fixture;

constexpr uint8_t kFinish = code::kFinish;

// The map repeats at its edges: masking with 1023 brings any cell back into 0..1023. Rounding must
// go down, not toward zero: x = -0.25 becomes -1 and then column 1023, where a plain cast would
// give column 0.
uint8_t CodeAt(const BuiltTrack& t, Vec2 p) {
  int col = int(std::floor(p.x)) & 1023, row = int(std::floor(p.y)) & 1023;
  return t.maps.height[size_t(row) * 1024 + size_t(col)];
}

// The stripes in driving order: the finish line, then checkpoints 1..7.
std::vector<std::pair<double, uint8_t>> Stripes(const TrackLayout& L) {
  // Each distance is where a stripe begins along the road. The finish line sits at index 0 so that
  // a count of stripes taken modulo 8 gives the expected code.
  std::vector<std::pair<double, uint8_t>> s = {{L.finishAlong, kFinish}};
  for (size_t k = 0; k < 7; ++k) s.push_back({L.checkpointAlong[k], code::kCheckpoints[k]});
  return s;
}

// Runs of equal codes met along a polyline, each with its length in cells.
struct CodeRun {
  uint8_t code;
  double length;
};
// Samples every quarter cell and joins equal neighbours, also across the corners of the path. Two
// equal points in a row add nothing, as the inner loop does not run for a length of 0, so nothing
// is divided by it.
std::vector<CodeRun> RunsAlong(const BuiltTrack& t, const std::vector<Vec2>& path) {
  std::vector<CodeRun> runs;
  for (size_t i = 1; i < path.size(); ++i) {
    Vec2 a = path[i - 1], b = path[i];
    double len = std::hypot(b.x - a.x, b.y - a.y);
    for (double u = 0; u < len; u += 0.25) {
      uint8_t c = CodeAt(t, {a.x + (b.x - a.x) * u / len, a.y + (b.y - a.y) * u / len});
      // A new run starts at 0 because the next line adds this sample's quarter cell to it.
      if (runs.empty() || runs.back().code != c) runs.push_back({c, 0});
      runs.back().length += 0.25;
    }
  }
  return runs;
}

// The parameter is the file name of a track description, as Built and ShippedReport expect it.
class ShippedTrackTest : public testing::TestWithParam<std::string> {};

bool IsStripe(uint8_t c) {
  if (c == kFinish || c == code::kJump) return true;
  for (uint8_t k : code::kCheckpoints)
    if (c == k) return true;
  return false;
}

TEST_P(ShippedTrackTest, EveryStripeSpansTheRoadFromWallToWall) {
  const BuiltTrack& t = Built(GetParam());
  for (auto [along, stripe] : Stripes(t.layout)) {
    const double s = along + t.layout.stripeDepth / 2;
    const Vec2 p = t.layout.PointAt(s);
    const double h = t.layout.HeadingAt(s);
    for (double side : {-1.0, 1.0}) {
      double d = 0;
      uint8_t c = stripe;
      for (; d < 60 && (c = CodeAt(t, {p.x - side * std::sin(h) * d, p.y + side * std::cos(h) * d})) == stripe;
           d += 0.25) {
      }
      EXPECT_EQ(c, code::kWall) << "stripe " << int(stripe) << " side " << side << " ends at " << d;
      EXPECT_GE(d, t.layout.halfWidth - 1) << "stripe " << int(stripe);
    }
  }
}

TEST_P(ShippedTrackTest, TheRacingLineMeetsTheStripesInOrderAndEachIsDeepEnough) {
  const BuiltTrack& t = Built(GetParam());
  std::vector<uint8_t> order;
  std::vector<CodeRun> runs = RunsAlong(t, ShippedReport(GetParam()).drive.path);
  runs.pop_back();  // the drive ends on the finish line, in the middle of its stripe
  for (const CodeRun& r : runs) {
    // Jumps are measured for depth like the other stripes but kept out of the order, as they have
    // no place in the sequence from Stripes.
    if (!IsStripe(r.code)) continue;
    EXPECT_GE(r.length, 16) << "code " << int(r.code);
    if (r.code != code::kJump) order.push_back(r.code);
  }
  // From the start: the finish line, checkpoints 1..7, the finish line, and so on.
  const std::vector<std::pair<double, uint8_t>> stripes = Stripes(t.layout);
  // Two full rounds of 8 stripes and the finish line that opens the third.
  ASSERT_GE(order.size(), 17u);
  // Index 8 gives the finish line again and index 15 checkpoint 7.
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], stripes[i % 8].second) << "stripe " << i;
}

TEST_P(ShippedTrackTest, WallsBesideTheRacingLineAreAtLeastSixteenCellsThick) {
  const BuiltTrack& t = Built(GetParam());
  const std::vector<Vec2>& line = t.line;
  // Where two roads cross, the other road runs on beside the line in place of a wall.
  auto onCrossing = [&](Vec2 p) {
    for (const Crossing& c : t.layout.crossings)
      if (std::hypot(p.x - c.at.x, p.y - c.at.y) < c.half + 2) return true;
    return false;
  };
  size_t measured = 0;
  for (size_t i = 0; i < line.size(); i += 3) {
    const Vec2 a = line[i], b = line[(i + 1) % line.size()];
    if (onCrossing(a)) continue;
    ++measured;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const Vec2 n{-(b.y - a.y) / len, (b.x - a.x) / len};
    for (double side : {-1.0, 1.0}) {
      double d = 0, wall = 0;
      for (; d < 90; d += 0.25) {
        uint8_t c = CodeAt(t, {a.x + side * n.x * d, a.y + side * n.y * d});
        if (c == code::kWall) wall += 0.25;
        else if (wall > 0) break;
      }
      EXPECT_GE(wall, 16) << "at (" << a.x << ", " << a.y << ") side " << side;
    }
  }
  EXPECT_GT(measured, line.size() / 4) << "the crossings leave most of the lap to measure";
}

TEST_P(ShippedTrackTest, StartIsOnTheRoadShortlyBeforeTheFinishLine) {
  const BuiltTrack& t = Built(GetParam());
  // Positions are in 256ths of a cell and angles in 2048ths of a turn, so an angle of 512 is a
  // quarter turn.
  const Vec2 start{t.start.x / 256.0, t.start.y / 256.0};
  const double h = t.start.angle * M_PI / 1024;
  const Vec2 dir{std::cos(h), std::sin(h)};
  EXPECT_EQ(CodeAt(t, start), code::kRoad);
  EXPECT_EQ(CodeAt(t, {start.x + 10 * dir.x, start.y + 10 * dir.y}), code::kRoad) << "the car's place";
  double d = 0;
  uint8_t c = code::kRoad;
  // Follows the start heading over plain road; the first other code must be the finish line, so a
  // start facing the wrong way or off to the side fails.
  for (; d < 150 && (c = CodeAt(t, {start.x + d * dir.x, start.y + d * dir.y})) == code::kRoad; d += 0.5) {
  }
  EXPECT_EQ(c, kFinish);
  EXPECT_GT(d, 15);
  EXPECT_LT(d, 100);
}

TEST_P(ShippedTrackTest, EverySurfaceItLaysIsUsedAndNoOtherCode) {
  const BuiltTrack& t = Built(GetParam());
  const TrackLayout& L = t.layout;
  std::set<uint8_t> used(t.maps.height.begin(), t.maps.height.end());
  std::set<uint8_t> expected = {code::kWall, code::kRoad, kFinish, code::kPlain};
  expected.insert(code::kCheckpoints.begin(), code::kCheckpoints.end());
  // What lies along the lap, where the description has it: a track without a
  // jump has no pad, river or landing ground.
  if (!L.drains.empty()) expected.insert(code::kDrain);
  if (!L.boostPads.empty()) expected.insert(code::kBoost);
  if (!L.refills.empty()) expected.insert(code::kRefill);
  if (L.HasJump()) expected.insert({code::kJump, code::kLanding, code::kLandingAlt});
  EXPECT_EQ(used, expected);
}

TEST_P(ShippedTrackTest, TheAutopilotRacesItToTheEndJumpingEveryJumpOnEveryLap) {
  const TrackReport& r = ShippedReport(GetParam());
  const RaceRun& d = r.drive;
  ASSERT_EQ(d.error, "");
  EXPECT_TRUE(d.finished);
  EXPECT_FALSE(d.crashed);
  EXPECT_EQ(d.lap, d.lapCount + 1);
  EXPECT_EQ(d.jumps, int(r.track.layout.jumps.size()) * (d.lapCount + 1)) << "the run-up lap and every counted lap";
  EXPECT_EQ(d.wallHits, 0) << "the racing line keeps off the walls";
  // Its files are in the data folder the game reads, so the title menu lists it.
  for (const std::string& file : r.files)
    EXPECT_TRUE(std::filesystem::is_regular_file(OutputPath(GeneratedData().folder.Root(), file))) << file;
}

TEST_P(ShippedTrackTest, EveryRefillStripLiesBesideTheRoadInsideTheWall) {
  const BuiltTrack& t = Built(GetParam());
  // Without a strip the loop would check nothing and pass.
  ASSERT_FALSE(t.layout.refills.empty());
  for (const Strip& refill : t.layout.refills) {
    const double s = (refill.along.from + refill.along.to) / 2;
    const Vec2 p = t.layout.PointAt(s);
    const double h = t.layout.HeadingAt(s);
    // Looks to one side only, from the centre line at the middle of the strip's length, so a strip
    // must lie on that side.
    std::vector<CodeRun> runs = RunsAlong(t, {p, {p.x - std::sin(h) * 80, p.y + std::cos(h) * 80}});
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].code, code::kRoad);
    EXPECT_EQ(runs[1].code, code::kRefill);
    // Up to four cells less than the planned width are accepted.
    EXPECT_GE(runs[1].length, refill.width - 4);
    EXPECT_EQ(runs[2].code, code::kWall);
  }
}

// Every description the generator has built in.
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  for (const ShippedTrack& t : ShippedTracks()) files.push_back(t.file);
  return files;
}

TEST(ShippedTracks, EveryDescriptionInTheTracksFolderIsBuiltIn) {
  std::vector<std::string> inFolder;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PLINOR_SOURCE_DIR) / "tracks"))
    if (entry.path().extension() == ".track") inFolder.push_back(entry.path().filename().string());
  std::sort(inFolder.begin(), inFolder.end());
  EXPECT_EQ(ShippedFiles(), inFolder);
  EXPECT_GE(inFolder.size(), 2u) << "the demo track and Mesa at the least";
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackTest, testing::ValuesIn(ShippedFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

}  // namespace
