// Nearest-centre-line field: each segment of the centre line stamps its
// neighbourhood, and every cell keeps the closest segment's coordinates.
#include "datagen/track_field.h"

#include <algorithm>
#include <cmath>

TrackField ComputeField(const TrackLayout& layout, double reach) {
  TrackField f;
  const size_t cells = size_t(kMapSize) * kMapSize;
  f.dist.assign(cells, TrackField::kFar);
  f.along.assign(cells, 0.f);
  f.lateral.assign(cells, 0.f);

  // Every fourth sample is plenty: chords of eight cells stay within a tenth of
  // a cell of the tightest arc.
  const size_t n = layout.centre.size(), stride = 4;
  for (size_t i = 0; i < n; i += stride) {
    const size_t j = i + stride < n ? i + stride : 0;
    const Vec2 a = layout.centre[i], b = layout.centre[j];
    const double s0 = layout.along[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    int c0 = std::max(0, int(std::floor(std::min(a.x, b.x) - reach)));
    int c1 = std::min(kMapSize - 1, int(std::ceil(std::max(a.x, b.x) + reach)));
    int r0 = std::max(0, int(std::floor(std::min(a.y, b.y) - reach)));
    int r1 = std::min(kMapSize - 1, int(std::ceil(std::max(a.y, b.y) + reach)));
    for (int row = r0; row <= r1; ++row) {
      double py = row + 0.5 - a.y;
      for (int col = c0; col <= c1; ++col) {
        double px = col + 0.5 - a.x;
        double u = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
        double ex = px - u * dx, ey = py - u * dy;
        double d = std::sqrt(ex * ex + ey * ey);
        size_t k = f.Index(col, row);
        if (d > reach || d >= f.dist[k]) continue;
        // Cross product sign: positive when the cell lies right of the direction of travel.
        double cross = dx * py - dy * px;
        f.dist[k] = float(d);
        f.along[k] = float(s0 + u * len);
        f.lateral[k] = float(cross >= 0 ? d : -d);
      }
    }
  }
  return f;
}
