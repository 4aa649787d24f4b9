// The racing line of a layout and its start pose.
#include "datagen/racing_line.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

StartPose StartOf(const TrackLayout& layout) {
  Vec2 p = layout.PointAt(layout.startAlong);
  double h = layout.HeadingAt(layout.startAlong);
  StartPose pose;
  // One cell is 256 sub-units; a full circle of 2 pi radians is 2048 heading steps.
  pose.x = int32_t(std::lround(p.x * 256));
  pose.y = int32_t(std::lround(p.y * 256));
  // The mask folds the heading into 0..2047, negative ones too: -pi/2 gives -512, which becomes
  // 1536.
  pose.angle = int32_t(std::lround(h * 1024 / kPi)) & 2047;
  return pose;
}

// Starts from the road's edges and lets features only narrow the room. Conflicting features can
// leave lo above hi, so callers must check Empty().
LineRoom LineRoomAt(const TrackLayout& L, double s) {
  LineRoom room;
  const double hw = L.HalfWidthAt(s);
  room.halfWidth = hw;
  room.lo = -hw + kLineRoadMargin;
  room.hi = hw - kLineRoadMargin;
  auto raise = [&](double lo, LineRoom::By by, size_t i) {
    // Strict, so on a tie the bound stays credited to whatever set it first.
    if (lo > room.lo) room.lo = lo, room.loBy = by, room.loIndex = i;
  };
  auto lower = [&](double hi, LineRoom::By by, size_t i) {
    if (hi < room.hi) room.hi = hi, room.hiBy = by, room.hiIndex = i;
  };
  // Off the drains at the road's edges, a little before and after them too.
  for (size_t i = 0; i < L.drains.size(); ++i) {
    const Patch& p = L.drains[i];
    if (!Span{p.along.from - kLineDrainReach, p.along.to + kLineDrainReach}.Has(s)) continue;
    // Only a drain within one cell of an edge counts. With hw 20, a drain from -20 to -8 raises lo
    // from -14 to -2.
    if (p.left <= -hw + 1) raise(p.right + kLineDrainMargin, LineRoom::By::Drain, i);
    else if (p.right >= hw - 1) lower(p.left - kLineDrainMargin, LineRoom::By::Drain, i);
  }
  // Onto the boost pads.
  for (size_t i = 0; i < L.boostPads.size(); ++i) {
    const Patch& p = L.boostPads[i];
    if (!p.along.Has(s)) continue;
    raise(p.left + kLinePadMargin, LineRoom::By::Pad, i);
    lower(p.right - kLinePadMargin, LineRoom::By::Pad, i);
  }
  return room;
}

std::vector<Vec2> RacingLine(const TrackLayout& L) {
  const size_t n = L.centre.size();
  std::vector<double> off(n, 0.0), lo(n), hi(n);
  std::vector<Vec2> normal(n);
  for (size_t i = 0; i < n; ++i) {
    // Unit vector across the road, so an offset along it has the same sign as the room's bounds.
    normal[i] = {-std::sin(L.heading[i]), std::cos(L.heading[i])};
    const LineRoom room = LineRoomAt(L, L.along[i]);
    // Never a room whose bounds cross: the clamp below needs lo <= hi.
    const double middle = (room.lo + room.hi) / 2;
    lo[i] = room.Empty() ? middle : room.lo;
    hi[i] = room.Empty() ? middle : room.hi;
  }
  std::vector<Vec2> pts = L.centre;
  // Smoothing that lowers the bending (fourth differences), clamped to the room.
  for (int iter = 0; iter < 1500; ++iter)
    for (size_t i = 0; i < n; ++i) {
      // The lap is a closed loop, so neighbours wrap; adding n first keeps the unsigned index from
      // underflowing.
      const Vec2& a = pts[(i + n - 2) % n];
      const Vec2& b = pts[(i + n - 1) % n];
      const Vec2& c = pts[(i + 1) % n];
      const Vec2& d = pts[(i + 2) % n];
      // The position that makes the fourth difference a - 4b + 6p - 4c + d zero.
      const double tx = (-a.x + 4 * b.x + 4 * c.x - d.x) / 6, ty = (-a.y + 4 * b.y + 4 * c.y - d.y) / 6;
      // Only the sideways part of the move is kept, so a point never slides along the road away
      // from its own centre point.
      const double o = (tx - L.centre[i].x) * normal[i].x + (ty - L.centre[i].y) * normal[i].y;
      // Goes 0.7 of the way, then clamps. Points change in place, so later ones in the same pass
      // already see the new positions.
      off[i] = std::clamp(off[i] + 0.7 * (o - off[i]), lo[i], hi[i]);
      pts[i] = {L.centre[i].x + off[i] * normal[i].x, L.centre[i].y + off[i] * normal[i].y};
    }
  return pts;
}
