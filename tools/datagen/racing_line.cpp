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
  pose.x = int32_t(std::lround(p.x * 256));
  pose.y = int32_t(std::lround(p.y * 256));
  pose.angle = int32_t(std::lround(h * 1024 / kPi)) & 2047;
  return pose;
}

namespace {

// Lateral room for the racing line at sample i: inside the road with a margin,
// off the drains and onto the boost pads.
std::pair<double, double> LineBounds(const TrackLayout& L, double s) {
  const double margin = 6;
  double hw = L.HalfWidthAt(s);
  double lo = -hw + margin, hi = hw - margin;
  for (const Patch& p : L.drains) {
    if (!Span{p.along.from - 30, p.along.to + 30}.Has(s)) continue;
    if (p.left <= -hw + 1) lo = std::max(lo, p.right + margin);
    else if (p.right >= hw - 1) hi = std::min(hi, p.left - margin);
  }
  for (const Patch& p : L.boostPads)
    if (p.along.Has(s)) {
      lo = std::max(lo, p.left + 3);
      hi = std::min(hi, p.right - 3);
    }
  return {lo, hi};
}

}  // namespace

std::vector<Vec2> RacingLine(const TrackLayout& L) {
  const size_t n = L.centre.size();
  std::vector<double> off(n, 0.0), lo(n), hi(n);
  std::vector<Vec2> normal(n);
  for (size_t i = 0; i < n; ++i) {
    normal[i] = {-std::sin(L.heading[i]), std::cos(L.heading[i])};
    auto [a, b] = LineBounds(L, L.along[i]);
    lo[i] = a;
    hi[i] = b;
  }
  std::vector<Vec2> pts = L.centre;
  // Smoothing that lowers the bending (fourth differences), clamped to the room.
  for (int iter = 0; iter < 1500; ++iter)
    for (size_t i = 0; i < n; ++i) {
      const Vec2& a = pts[(i + n - 2) % n];
      const Vec2& b = pts[(i + n - 1) % n];
      const Vec2& c = pts[(i + 1) % n];
      const Vec2& d = pts[(i + 2) % n];
      const double tx = (-a.x + 4 * b.x + 4 * c.x - d.x) / 6, ty = (-a.y + 4 * b.y + 4 * c.y - d.y) / 6;
      const double o = (tx - L.centre[i].x) * normal[i].x + (ty - L.centre[i].y) * normal[i].y;
      off[i] = std::clamp(off[i] + 0.7 * (o - off[i]), lo[i], hi[i]);
      pts[i] = {L.centre[i].x + off[i] * normal[i].x, L.centre[i].y + off[i] * normal[i].y};
    }
  return pts;
}
