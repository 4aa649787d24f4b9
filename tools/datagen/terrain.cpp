// Countryside painting: every cell gets a colour from layered noise (meadow,
// farmland, woods) and from the water features, which are described by a few
// points and radii around the circuit.
#include "datagen/terrain.h"

#include <algorithm>
#include <cmath>

#include "datagen/ground_palette.h"
#include "datagen/noise.h"
#include "datagen/track_field.h"

namespace {

struct Lake {
  Vec2 centre;
  double radius;
};

// Shortest offset on the 1024-cell torus, so the edge lake shows on both sides.
double TorusDelta(double d) {
  d = std::fmod(d, double(kMapSize));
  if (d > kMapSize / 2) d -= kMapSize;
  if (d < -kMapSize / 2) d += kMapSize;
  return d;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy);
}

// A smooth noise layer sampled every fourth cell and interpolated between: the
// same picture as sampling every cell, at a sixteenth of the cost.
class CoarseNoise {
public:
  CoarseNoise(double cell, int octaves, uint32_t seed) : v_(size_t(kN) * kN) {
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i) v_[size_t(j) * kN + size_t(i)] = FractalNoise(i * kStep, j * kStep, cell, octaves, seed, kMapSize);
  }
  double At(int col, int row) const {
    const int i = col / kStep, j = row / kStep;
    const double fx = double(col % kStep) / kStep, fy = double(row % kStep) / kStep;
    auto v = [&](int a, int b) { return v_[size_t(b) * kN + size_t(a)]; };
    const double top = v(i, j) + (v(i + 1, j) - v(i, j)) * fx;
    const double bottom = v(i, j + 1) + (v(i + 1, j + 1) - v(i, j + 1)) * fx;
    return top + (bottom - top) * fy;
  }

private:
  static constexpr int kStep = 4, kN = kMapSize / kStep + 1;
  std::vector<double> v_;
};

uint8_t Shade(uint8_t first, int count, double v) {
  return uint8_t(first + std::clamp(int(v * count), 0, count - 1));
}

// Woods: tree crowns on a jittered grid, lit from the upper left.
uint8_t WoodColour(int col, int row) {
  const int cell = 8;  // divides the map side, so the woods join across its edges
  int gx = col / cell, gy = row / cell;
  double best = 1e9, bx = 0, by = 0, br = 1;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      double cx = (gx + i) * cell + 1 + Hash01(gx + i, gy + j, 31) * (cell - 2);
      double cy = (gy + j) * cell + 1 + Hash01(gx + i, gy + j, 32) * (cell - 2);
      double r = 2.6 + Hash01(gx + i, gy + j, 33) * 1.6;
      double d = std::hypot(col + 0.5 - cx, row + 0.5 - cy) / r;
      if (d < best) { best = d; bx = col + 0.5 - cx; by = row + 0.5 - cy; br = r; }
    }
  if (best > 1) return Shade(pal::kForest, 16, 0.05 + 0.1 * Hash01(col, row, 34));
  double light = 0.55 - 0.35 * (bx + by) / (2 * br) + 0.15 * Hash01(col, row, 35);
  return Shade(pal::kForest, 16, light);
}

// Farmland: patches of crops in rows, hedges between them.
uint8_t FieldColour(int col, int row) {
  const int fw = 64, fh = 64;  // divide the map side
  int gx = col / fw, gy = row / fh;
  int lx = col - gx * fw, ly = row - gy * fh;
  if (lx < 2 || ly < 2) return Shade(pal::kForest, 16, 0.3 + 0.4 * Hash01(col, row, 41));
  int kind = int(Hash01(gx, gy, 42) * 5);
  bool across = Hash01(gx, gy, 43) < 0.5;
  int stripe = (across ? ly : lx) / 3 % 2;
  double n = 0.25 + 0.35 * ValueNoise(col, row, 16, 44, kMapSize) + 0.15 * Hash01(col, row, 45);
  if (kind == 4) return Shade(pal::kGrass, 16, 0.45 + 0.3 * n);
  return Shade(uint8_t(pal::kField + kind * 8), 8, n + (stripe ? 0.3 : 0.0));
}

uint8_t MeadowColour(int col, int row, double broad) {
  double v = 0.2 + 0.55 * broad + 0.25 * ValueNoise(col, row, 4, 51, kMapSize);
  if (Hash01(col, row, 52) < 0.004) return Shade(pal::kField + 0, 8, 0.9);  // buttercups
  if (Hash01(col, row, 53) < 0.003) return Shade(pal::kRock, 8, 0.6);
  return Shade(pal::kGrass, 16, v);
}

}  // namespace

Terrain MakeTerrain(Vec2 crossing) {
  const Lake infield{{632, 470}, 70};
  const Lake edge{{70, 968}, 56};
  const std::vector<Vec2> river = {
      {infield.centre.x - 20, infield.centre.y + 60}, {crossing.x + 24, 690}, {crossing.x - 4, 800},
      crossing, {crossing.x - 20, 962}, {crossing.x - 140, 986}, {crossing.x - 300, 972},
      {crossing.x - 430, 994}, edge.centre};

  const CoarseNoise wobbleNoise(32, 3, 61), woodsNoise(128, 3, 64), farmNoise(256, 2, 65), meadowNoise(64, 3, 66);
  Terrain t;
  t.colour.assign(size_t(kMapSize) * kMapSize, 0);
  t.water.assign(size_t(kMapSize) * kMapSize, 0);
  for (int row = 0; row < kMapSize; ++row)
    for (int col = 0; col < kMapSize; ++col) {
      Vec2 p{col + 0.5, row + 0.5};
      const double wobble = wobbleNoise.At(col, row);
      // How far inside the water the cell lies (negative: that far outside).
      double inside = -1e9;
      for (const Lake& l : {infield, edge}) {
        double d = std::hypot(TorusDelta(p.x - l.centre.x), TorusDelta(p.y - l.centre.y));
        inside = std::max(inside, l.radius * (0.8 + 0.4 * wobble) - d);
      }
      double dr = 1e9;
      for (size_t i = 0; i + 1 < river.size(); ++i) {
        const Vec2 &a = river[i], &b = river[i + 1];
        // Only segments whose box (grown by the widest river) holds the cell can matter.
        if (p.x < std::min(a.x, b.x) - 16 || p.x > std::max(a.x, b.x) + 16 || p.y < std::min(a.y, b.y) - 16 ||
            p.y > std::max(a.y, b.y) + 16)
          continue;
        dr = std::min(dr, SegmentDistance(p, a, b));
      }
      inside = std::max(inside, 8 + 4 * wobble - dr);

      uint8_t c;
      if (inside >= 0) {
        double depth = std::min(1.0, inside / 18);
        double ripple = 0.7 * ValueNoise(col, row, 8, 62, kMapSize) + 0.3 * Hash01(col, row, 67);
        c = Shade(pal::kWater, 16, 0.75 - 0.55 * depth + 0.3 * ripple);
      } else if (inside > -4) {
        c = Shade(pal::kSand, 8, 0.4 + 0.6 * Hash01(col, row, 63) * 0.6 + 0.2 * (inside + 4) / 4);
      } else {
        const double woods = woodsNoise.At(col, row);
        const double farm = farmNoise.At(col, row);
        if (woods > 0.64) c = WoodColour(col, row);
        else if (farm > 0.55) c = FieldColour(col, row);
        else c = MeadowColour(col, row, meadowNoise.At(col, row));
      }
      size_t k = size_t(row) * kMapSize + size_t(col);
      t.colour[k] = c;
      t.water[k] = inside >= 0 ? 1 : 0;
    }
  return t;
}
