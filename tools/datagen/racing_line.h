// The racing line and the start pose of a track layout: where a good driver
// goes, planned from the layout alone (no driving rules here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "datagen/track_layout.h"

// The room across the road the racing line keeps to: this far inside the
// road's edges; this far inside a boost pad's edges while on it; and this far
// off a drain at the road's edge, from this far before the drain to as far
// after it.
constexpr double kLineRoadMargin = 6;
constexpr double kLinePadMargin = 3;
constexpr double kLineDrainMargin = 6;
constexpr double kLineDrainReach = 30;

// The racing line's room at a distance along the lap: from `lo` to `hi`, cells
// from the centre line (negative to the left), and what sets each bound: the
// road's edge, or a boost pad or drain (its index in the layout's list).
struct LineRoom {
  enum class By { Road, Pad, Drain };
  double lo = 0, hi = 0;
  By loBy = By::Road, hiBy = By::Road;
  size_t loIndex = 0, hiIndex = 0;
  double halfWidth = 0;  // the road's half width there
  bool Empty() const { return lo > hi; }
};
LineRoom LineRoomAt(const TrackLayout& layout, double s);

// The centre line pulled smooth inside the road (and around the drains), one
// point every two cells. Where features leave the line no room (which the
// track checks refuse), it keeps to the middle of what they ask.
std::vector<Vec2> RacingLine(const TrackLayout& layout);

// The start pose in world sub-units and heading (1/2048 turn), from the layout.
struct StartPose {
  int32_t x = 0, y = 0, angle = 0;
};
StartPose StartOf(const TrackLayout& layout);
