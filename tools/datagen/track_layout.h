// A circuit as a centre line with its features placed by distance along the
// lap, laid out from its description. World orientation throughout: x along a
// map row, y across rows (row 0 first), headings turning clockwise, as the
// driver sees them. The lap's distance 0 is the finish line.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

struct TrackDescription;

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

// A refill strip on the right of the road.
struct Strip {
  Span along;
  double width = 16;
};

// A jump: its pad across the full road width, the plain ground of the river
// gap after it and the landing ground after that, end to end.
struct Jump {
  Span pad;
  Span gap;
  Span landing;
};

// Where the lap crosses itself on the flat: two stretches of the road, the
// one driven first at `first` along the lap, the other at `second`, their
// roads and walls crossing at `degrees` (0 to 90). Along each road, `half`
// cells either side of the crossing are where the other road and its walls
// lie across it: its crossing stretch.
struct Crossing {
  Vec2 at;
  double first = 0, second = 0;
  double degrees = 90;
  double half = 0;
  int firstLine = 0, secondLine = 0;  // the description lines of the pieces that cross
  Span FirstStretch() const { return {first - half, first + half}; }
  Span SecondStretch() const { return {second - half, second + half}; }
};

// A stretch whose road has its own half width (the piece's own `width`).
struct Widening {
  Span along;
  double halfWidth = 20;
};

struct TrackLayout {
  std::vector<Vec2> centre;  // samples about every kSampleStep cells from the finish line; the loop closes back to centre[0]
  std::vector<int> sampleLine;    // the description line of the piece each sample lies on
  std::vector<double> along;      // distance along the lap of each sample
  std::vector<double> heading;    // direction of travel at each sample, radians, clockwise from +x
  std::vector<double> curvature;  // signed 1/radius at each sample, positive turning right
  double length = 0;

  double halfWidth = 20;    // road half width (cells) where no piece has its own
  double wallDepth = 22;    // wall thickness beyond the road or refill strip
  double stripeDepth = 24;  // finish line and checkpoints along the lap

  double startAlong = 0;                    // the start position (on the centre line)
  double finishAlong = 0;                   // where the finish band begins: the lap's distance 0
  std::array<double, 7> checkpointAlong{};  // checkpoints 1..7 in driving order
  std::vector<Patch> boostPads;
  std::vector<Jump> jumps;     // in driving order as written
  std::vector<Strip> refills;  // refill strips on the right of the road
  std::vector<Patch> drains;
  std::vector<Widening> widths;     // pieces with a road width of their own
  std::vector<Crossing> crossings;  // in the order of their first pass

  bool HasJump() const { return !jumps.empty(); }
  // Road half width at a distance along the lap (smooth ramps into and out of
  // pieces with their own width).
  double HalfWidthAt(double s) const;
  // The widest the road gets, and the widest refill strip.
  double MaxHalfWidth() const;
  double MaxRefillWidth() const;
  // How far from the centre line the track reaches: road, refill strip and walls.
  double Reach() const { return MaxHalfWidth() + MaxRefillWidth() + wallDepth; }
  // Whether s lies on a crossing stretch of either road (s taken modulo the lap).
  bool OnCrossing(double s) const;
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
// How far beyond its ends a refill strip narrows away to nothing.
constexpr double kRefillTaper = 40;
constexpr int kMapSize = 1024;  // the map's side, in cells

// Lays the pieces end to end like a turtle drawing, from the finish line on,
// closes the loop by giving the two closing straights their lengths (unless
// the pieces close by themselves), centres the circuit on the map and places
// every feature along the lap. Raises TrackError, naming the piece at fault
// (the first piece for the whole loop), when the loop cannot close, when the
// lap is longer or the track larger than the map can hold (both found from
// the pieces, before anything is sampled), or when the finish line is not on
// the first piece; whether the result can be raced is CheckLayout's business.
// Where the lap crosses itself it records the crossings. A loop turns by 360
// degrees either way, or, crossing itself, by another multiple of 360.
TrackLayout LayOut(const TrackDescription& description);

// The demo circuit, from its shipped description.
TrackLayout DemoLayout();
