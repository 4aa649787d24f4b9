// The demo circuit as a centre line with its features placed by distance along
// the lap. World orientation throughout: x along a map row, y across rows
// (row 0 first), headings turning clockwise, as the driver sees them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

struct Vec2 {
  double x = 0;
  double y = 0;
};

// A stretch of the lap, [from, to) in cells along the centre line.
struct Span {
  double from = 0;
  double to = 0;
  bool Has(double s) const { return s >= from && s < to; }
};

// A patch of the road: a span along the lap and a lateral band (negative = left).
struct Patch {
  Span along;
  double left = 0;
  double right = 0;
};

struct TrackLayout {
  std::vector<Vec2> centre;      // samples every kSampleStep cells; the loop closes back to centre[0]
  std::vector<double> along;     // distance along the lap of each sample
  std::vector<double> heading;   // direction of travel at each sample, radians, clockwise from +x
  std::vector<double> curvature; // signed 1/radius at each sample, positive turning right
  double length = 0;

  double halfWidth = 20;         // road half width (cells) where not widened
  double wallDepth = 22;         // wall thickness beyond the road or refill strip
  double stripeDepth = 24;       // finish line and checkpoints along the lap

  double startAlong = 0;         // the start position (on the centre line)
  double finishAlong = 0;        // where the finish band begins
  std::array<double, 7> checkpointAlong{};  // checkpoints 1..7 in driving order
  std::vector<Patch> boostPads;
  Span jumpPad;                  // full road width
  Span gap;                      // plain ground between pad and landing
  Span landing;                  // landing ground
  Span refill;                   // refill strip on the right of the road
  double refillWidth = 16;
  std::vector<Patch> drains;
  std::vector<Span> widened;     // stretches where the road is wider (tight turns)
  double widenedHalfWidth = 24;

  // Road half width at a distance along the lap (smooth ramps into widened stretches).
  double HalfWidthAt(double s) const;
  // Refill strip width at s (0 outside the strip, tapered at its ends).
  double RefillWidthAt(double s) const;
  // Index of the sample at or before s (s taken modulo the lap).
  size_t SampleAt(double s) const;
  Vec2 PointAt(double s) const;
  double HeadingAt(double s) const;
  // s brought into 0 .. length.
  double Wrap(double s) const;
};

constexpr double kSampleStep = 2.0;

// The demo circuit.
TrackLayout DemoLayout();
