// The speeds the track checks assume are the race's own: a jump flies the
// steps the race's step flies, and an arc's speed is the fastest whose step,
// steered in every step, drives a circle that keeps to the arc's widest line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datagen/track_checks.h"
#include "datagen/track_description.h"
#include "datagen/track_layout.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "world/tables.h"

namespace {

// Worked by hand from the step's order (friction, travel, throttle): from 250
// every step travels at 248 .. 250, 13 cells; from standing the 14 steps of
// the flight cover 0, 0, 1, 1, 1, 1, 2 (seven times) and 3 cells. One step
// more or less in the air would give 195 or 169, and 24 or 18.
TEST(TrackSpeeds, AJumpCoversTheFourteenStepsOfItsFlight) {
  EXPECT_EQ(JumpCells(kThrottleLimit), 14 * 13);
  EXPECT_EQ(JumpCells(0), 21);
  EXPECT_LT(JumpCells(100), JumpCells(200));
}

// A square lap whose four arcs have this radius, on a road this wide.
TrackLayout Square(int radius, int width) {
  const std::string arc = "right " + std::to_string(radius) + " 90\n";
  const std::string text = "name Square\nwidth " + std::to_string(width) + "\nstraight 300 close\n" + arc +
                           "straight 300 close\n" + arc + "straight 300\n" + arc + "straight 300\n" + arc;
  return LayOut(ParseTrackDescription(text, "square.track"));
}

// Half the widest distance between two places of a vehicle that travels at
// `speed` and holds a steering key for a full turn, its speed put back before
// each step.
double SteeredCircle(int32_t speed, bool left) {
  BuildTables();
  GameState car;
  car.RaceActive = true;
  car.EnergyMax = car.Energy = 1000;
  car.LapCount = kMaxLaps;
  Controls keys;
  keys.left = left;
  keys.right = !left;
  std::vector<std::pair<double, double>> places{{0.0, 0.0}};
  for (int step = 0; step * kSteerTurn <= 2048; ++step) {
    car.Speed = speed + kFriction;  // friction takes its share before the travel
    SimulationStep(car, keys, {surface::kRoad, surface::kRoad, surface::kRoad});
    places.push_back({car.PosX / 256.0, car.PosY / 256.0});
  }
  double widest = 0;
  for (const auto& a : places)
    for (const auto& b : places) widest = std::max(widest, std::hypot(a.first - b.first, a.second - b.second));
  return widest / 2;
}

TEST(TrackSpeeds, AnArcAllowsTheFastestStepWhoseSteeredCircleKeepsToItsLine) {
  struct Case {
    int radius, width;
  };
  // Lines from 24 to 190 cells, where a step of the arc's speed covers 2 to 29 cells.
  const Case cases[] = {{16, 16}, {30, 20}, {40, 40}, {52, 16}, {80, 40}, {100, 40}, {130, 40}, {150, 80}};
  for (const Case& c : cases) {
    const TrackLayout L = Square(c.radius, c.width);
    const auto arc = std::find_if(L.curvature.begin(), L.curvature.end(), [](double k) { return k != 0; });
    ASSERT_NE(arc, L.curvature.end());
    const double s = L.along[size_t(arc - L.curvature.begin()) + 4];
    const double line = 1 / std::abs(L.curvature[L.SampleAt(s)]) + L.HalfWidthAt(s);
    const int32_t speed = CornerSpeed(L, s);
    const int32_t cells = CellsPerStep(speed);
    SCOPED_TRACE("an arc of radius " + std::to_string(c.radius) + ", its line at " + std::to_string(line));
    // The highest speed of its cells, and its circle keeps to the line both ways.
    EXPECT_EQ(CellsPerStep(speed + 1), cells + 1);
    EXPECT_LE(SteeredCircle(speed, true), line);
    EXPECT_LE(SteeredCircle(speed, false), line);
    // A cell more a step, and one of the turns runs wider than the line.
    int32_t faster = speed + 1;
    EXPECT_GT(std::max(SteeredCircle(faster, true), SteeredCircle(faster, false)), line);
    // On the straights no speed is too fast.
    EXPECT_EQ(CornerSpeed(L, 150), std::numeric_limits<int32_t>::max());
  }
}

// The step slides the vehicle to the outside of its turn, so an arc allows
// less than the turn alone would: a line of 150 cells takes a step of 22
// cells, where a turn of 50 / 2048 per step alone would follow it at 23.
TEST(TrackSpeeds, TheSlideOfATurnCostsAnArcACellWhereItIsTight) {
  const TrackLayout L = Square(130, 40);
  const auto arc = std::find_if(L.curvature.begin(), L.curvature.end(), [](double k) { return k != 0; });
  const double s = L.along[size_t(arc - L.curvature.begin()) + 4];
  EXPECT_EQ(CellsPerStep(CornerSpeed(L, s)), 22);
}

}  // namespace
