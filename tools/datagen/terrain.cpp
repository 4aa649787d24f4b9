// Countryside painting: every cell gets a colour from layered noise (the
// theme's ground, woods, fields, dunes or rock) and from the water: lakes
// placed by the seed where they stay clear of the road, and the river that
// crosses under each jump on to the nearest lake or off the map.
#include "datagen/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "datagen/ground_palette.h"
#include "datagen/noise.h"
#include "datagen/track_field.h"

namespace {

constexpr double kWobble = 1.2;    // a lake's shore reaches at most this many radii out
constexpr double kShore = 4;       // the sand (or gravel) band around the water
constexpr double kRiverHalf = 12;  // the widest river's half width
constexpr double kVergeRoom = 16;  // from a lake's shore to the walls: the mown verge and some ground

struct Lake {
  Vec2 centre;
  double radius;
};

// A piece of the river with its box, grown by the widest river and its shore.
struct Segment {
  Vec2 a, b;
  double x0, y0, x1, y1;
};

// Shortest offset on the 1024-cell torus, so water across the map's edge shows on both sides.
double TorusDelta(double d) {
  d = std::fmod(d, double(kMapSize));
  if (d > kMapSize / 2) d -= kMapSize;
  if (d < -kMapSize / 2) d += kMapSize;
  return d;
}

double TorusDistance(Vec2 a, Vec2 b) { return std::hypot(TorusDelta(a.x - b.x), TorusDelta(a.y - b.y)); }

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double u = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy);
}

// The road's reach at every centre-line sample: half width, refill strip and walls.
struct RoadReach {
  std::vector<Vec2> at;
  std::vector<double> reach;

  explicit RoadReach(const TrackLayout& L) {
    for (size_t i = 0; i < L.centre.size(); ++i) {
      at.push_back(L.centre[i]);
      reach.push_back(L.HalfWidthAt(L.along[i]) + L.RefillWidthAt(L.along[i]) + L.wallDepth);
    }
  }
  // Whether a circle of the radius keeps `room` cells away from the road's reach.
  bool Clear(Vec2 p, double radius, double room) const {
    for (size_t i = 0; i < at.size(); ++i)
      if (TorusDistance(p, at[i]) < reach[i] + radius + room) return false;
    return true;
  }
};

// Lakes at places drawn from the seed, kept where they stay clear of the road
// and of each other; late tries take smaller lakes, for crowded maps.
std::vector<Lake> PlaceLakes(const RoadReach& road, const TrackLook& look) {
  std::vector<Lake> lakes;
  Rng rng(Reseed(0x1A4E5u, look.seed));
  const int tries = 3000;
  for (int k = 0; k < tries && int(lakes.size()) < look.lakes; ++k) {
    const double small = k < tries / 2 ? 1.0 : 0.6;
    Lake l{{rng.Unit() * kMapSize, rng.Unit() * kMapSize}, small * (40 + rng.Unit() * 36)};
    const double outer = l.radius * kWobble + kShore;
    bool apart = true;
    for (const Lake& o : lakes) apart = apart && TorusDistance(l.centre, o.centre) > outer + o.radius * kWobble + 40;
    if (apart && road.Clear(l.centre, outer, kVergeRoom)) lakes.push_back(l);
  }
  return lakes;
}

// The river under one jump's gap, added to `river`.
void RiverUnder(const TrackLayout& L, const Span& gap, const std::vector<Lake>& lakes, Rng& rng,
                std::vector<Segment>& river) {
  const double mid = (gap.from + gap.to) / 2;
  const Vec2 c = L.PointAt(mid);
  const double h = L.HeadingAt(mid);
  const double reach = L.HalfWidthAt(mid) + L.RefillWidthAt(mid) + L.wallDepth;
  std::vector<Vec2> path;
  for (int side : {1, -1}) {
    const Vec2 dir{-std::sin(h) * side, std::cos(h) * side};
    const Vec2 out{c.x + dir.x * (reach + 24), c.y + dir.y * (reach + 24)};
    const Lake* best = nullptr;
    Vec2 toBest{};
    for (const Lake& l : lakes) {
      Vec2 d{TorusDelta(l.centre.x - out.x), TorusDelta(l.centre.y - out.y)};
      if (d.x * dir.x + d.y * dir.y <= 0) continue;  // behind the river: on the other side
      if (best == nullptr || std::hypot(d.x, d.y) < std::hypot(toBest.x, toBest.y)) best = &l, toBest = d;
    }
    Vec2 end{out.x + toBest.x, out.y + toBest.y};
    if (best == nullptr) {
      double t = std::numeric_limits<double>::infinity();
      if (dir.x > 1e-9) t = std::min(t, (kMapSize - out.x) / dir.x);
      if (dir.x < -1e-9) t = std::min(t, -out.x / dir.x);
      if (dir.y > 1e-9) t = std::min(t, (kMapSize - out.y) / dir.y);
      if (dir.y < -1e-9) t = std::min(t, -out.y / dir.y);
      end = {std::clamp(out.x + dir.x * std::max(t, 0.0), 0.0, double(kMapSize)),
             std::clamp(out.y + dir.y * std::max(t, 0.0), 0.0, double(kMapSize))};
    }
    path = {c, out};
    const double len = std::hypot(end.x - out.x, end.y - out.y);
    const int bends = std::max(1, int(len / 48));
    const Vec2 across{len > 0 ? -(end.y - out.y) / len : 0, len > 0 ? (end.x - out.x) / len : 0};
    const double swing = std::min(22.0, len * 0.1);
    for (int k = 1; k <= bends; ++k) {
      const double u = double(k) / bends, w = k < bends ? (rng.Unit() - 0.5) * 2 * swing : 0;
      path.push_back({out.x + (end.x - out.x) * u + across.x * w, out.y + (end.y - out.y) * u + across.y * w});
    }
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const Vec2 a = path[i], b = path[i + 1];
      // A piece that reaches past the map's edge shows again on the other side
      // (the map wraps); one that ends on the edge does not.
      for (int sy = -1; sy <= 1; ++sy)
        for (int sx = -1; sx <= 1; ++sx) {
          const double dx = sx * kMapSize, dy = sy * kMapSize;
          const double x0 = std::min(a.x, b.x) + dx, x1 = std::max(a.x, b.x) + dx;
          const double y0 = std::min(a.y, b.y) + dy, y1 = std::max(a.y, b.y) + dy;
          if ((sx != 0 || sy != 0) && (x1 <= 0 || x0 >= kMapSize || y1 <= 0 || y0 >= kMapSize)) continue;
          const double g = kRiverHalf + kShore;
          river.push_back({{a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}, x0 - g, y0 - g, x1 + g, y1 + g});
        }
    }
  }
}

// The rivers: one under each jump, from under the middle of its gap straight
// out across the road at right angles, then with a few bends on to the nearest
// lake on that side, or on to the map's edge. The bends are drawn from one
// stream of the seed, jump after jump.
std::vector<Segment> RiversUnderJumps(const TrackLayout& L, const std::vector<Lake>& lakes, uint32_t seed) {
  std::vector<Segment> river;
  Rng rng(Reseed(0x21BE5u, seed));
  for (const Jump& jump : L.jumps) {
    if (!(jump.gap.to > jump.gap.from)) continue;
    RiverUnder(L, jump.gap, lakes, rng, river);
  }
  return river;
}

// A smooth noise layer sampled every fourth cell and interpolated between: the
// same picture as sampling every cell, at a sixteenth of the cost.
class CoarseNoise {
public:
  CoarseNoise(double cell, int octaves, uint32_t seed) : v_(size_t(kN) * kN) {
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i)
        v_[size_t(j) * kN + size_t(i)] = FractalNoise(i * kStep, j * kStep, cell, octaves, seed, kMapSize);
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

uint8_t Shade(uint8_t first, int count, double v) { return uint8_t(first + std::clamp(int(v * count), 0, count - 1)); }

// Trees, bushes or palms: round crowns on a jittered grid of 8 cells (which
// divides the map side, so they join across its edges), `density` of the
// grid's places holding one. Gives the crown's light 0..1, lit from the upper
// left, or -1 where no crown covers the cell.
double Crown(int col, int row, double rmin, double rspan, double density, uint32_t seed) {
  const int cell = 8;
  int gx = col / cell, gy = row / cell;
  double best = 1e9, bx = 0, by = 0, br = 1;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      if (density < 1 && Hash01(gx + i, gy + j, Reseed(36, seed)) >= density) continue;
      double cx = (gx + i) * cell + 1 + Hash01(gx + i, gy + j, Reseed(31, seed)) * (cell - 2);
      double cy = (gy + j) * cell + 1 + Hash01(gx + i, gy + j, Reseed(32, seed)) * (cell - 2);
      double r = rmin + Hash01(gx + i, gy + j, Reseed(33, seed)) * rspan;
      double d = std::hypot(col + 0.5 - cx, row + 0.5 - cy) / r;
      if (d < best) {
        best = d;
        bx = col + 0.5 - cx;
        by = row + 0.5 - cy;
        br = r;
      }
    }
  if (best > 1) return -1;
  return std::clamp(0.55 - 0.35 * (bx + by) / (2 * br) + 0.15 * Hash01(col, row, Reseed(35, seed)), 0.0, 1.0);
}

// Woods: crowns close together over a dark floor.
uint8_t WoodColour(int col, int row, uint32_t seed) {
  const double light = Crown(col, row, 2.6, 1.6, 1.0, seed);
  if (light < 0) return Shade(pal::kForest, 16, 0.05 + 0.1 * Hash01(col, row, Reseed(34, seed)));
  return Shade(pal::kForest, 16, light);
}

// Farmland: patches of crops in rows, hedges between them. Under snow the same
// patches are frozen fields, the hedges dark lines of shrubs.
uint8_t FieldColour(int col, int row, uint32_t seed) {
  const int fw = 64, fh = 64;  // divide the map side
  int gx = col / fw, gy = row / fh;
  int lx = col - gx * fw, ly = row - gy * fh;
  if (lx < 2 || ly < 2) return Shade(pal::kForest, 16, 0.3 + 0.4 * Hash01(col, row, Reseed(41, seed)));
  int kind = int(Hash01(gx, gy, Reseed(42, seed)) * 5);
  bool across = Hash01(gx, gy, Reseed(43, seed)) < 0.5;
  int stripe = (across ? ly : lx) / 3 % 2;
  double n =
      0.25 + 0.35 * ValueNoise(col, row, 16, Reseed(44, seed), kMapSize) + 0.15 * Hash01(col, row, Reseed(45, seed));
  if (kind == 4) return Shade(pal::kGrass, 16, 0.45 + 0.3 * n);
  return Shade(uint8_t(pal::kField + kind * 8), 8, n + (stripe ? 0.3 : 0.0));
}

uint8_t MeadowColour(int col, int row, double broad, uint32_t seed) {
  double v = 0.2 + 0.55 * broad + 0.25 * ValueNoise(col, row, 4, Reseed(51, seed), kMapSize);
  if (Hash01(col, row, Reseed(52, seed)) < 0.004) return Shade(pal::kField + 0, 8, 0.9);  // buttercups
  if (Hash01(col, row, Reseed(53, seed)) < 0.003) return Shade(pal::kRock, 8, 0.6);
  return Shade(pal::kGrass, 16, v);
}

// Dunes: ridges across the map (whole numbers of waves across it, so they join
// at its edges), bent by the warp noise: a long windward slope rising to the
// crest, then a short dark slip face. `red` picks the red sand.
uint8_t DuneColour(int col, int row, double warp, bool red, uint32_t seed) {
  const double phase = (19.0 * col + 8.0 * row) / kMapSize * 1.0 + 2.2 * warp;
  const double f = phase - std::floor(phase);
  const double v = f < 0.8 ? 0.3 + 0.6 * f / 0.8 : 0.9 - 0.8 * (f - 0.8) / 0.2;
  return Shade(red ? uint8_t(pal::kField + 8) : pal::kField, 8, v + 0.1 * (Hash01(col, row, Reseed(54, seed)) - 0.5));
}

// Rock: shaded slabs with dark cracks; under snow, drifts in its hollows.
uint8_t RockColour(int col, int row, double broad, uint32_t seed, bool snow) {
  const double fine = ValueNoise(col, row, 6, Reseed(55, seed), kMapSize);
  if (snow && fine + 0.3 * broad > 0.78) return Shade(pal::kGrass, 16, 0.6 + 0.3 * fine);
  if (std::abs(fine - 0.5) < 0.03) return Shade(pal::kRock, 8, 0.05);
  return Shade(pal::kRock, 8, 0.2 + 0.5 * fine + 0.3 * Hash01(col, row, Reseed(56, seed)));
}

// The ground that is neither water nor its shore, by theme. `nearWater` is how
// far the cell lies outside the water (cells).
struct Country {
  uint32_t seed;
  Theme theme;
  CoarseNoise woods, farm, meadow, rock, warp;

  explicit Country(const TrackLook& look)
      : seed(look.seed),
        theme(look.theme),
        woods(128, 3, Reseed(64, seed)),
        farm(256, 2, Reseed(65, seed)),
        meadow(64, 3, Reseed(66, seed)),
        rock(96, 3, Reseed(68, seed)),
        warp(128, 2, Reseed(69, seed)) {}

  uint8_t At(int col, int row, double fromWater) const {
    switch (theme) {
      case Theme::Desert: return Desert(col, row, fromWater);
      case Theme::Snow: return Snow(col, row);
      case Theme::Meadow:
      case Theme::Night: break;  // the same country, its colours those of the night
    }
    if (woods.At(col, row) > 0.64) return WoodColour(col, row, seed);
    if (farm.At(col, row) > 0.55) return FieldColour(col, row, seed);
    return MeadowColour(col, row, meadow.At(col, row), seed);
  }

  // Open ochre ground with sparse scrub, dunes, red rock, cracked dry earth,
  // and palms round the water.
  uint8_t Desert(int col, int row, double fromWater) const {
    if (fromWater < 40) {
      const double palm = Crown(col, row, 2.4, 1.4, 0.8 - fromWater / 60, seed);
      if (palm >= 0) return Shade(pal::kForest, 16, 0.2 + 0.8 * palm);
    }
    const double broad = meadow.At(col, row);
    if (rock.At(col, row) > 0.63) return RockColour(col, row, broad, seed, false);
    const double dunes = farm.At(col, row);
    if (dunes > 0.5) return DuneColour(col, row, warp.At(col, row), woods.At(col, row) > 0.52, seed);
    const double bush = Crown(col, row, 1.3, 1.2, 0.07, seed);
    if (bush >= 0) return Shade(pal::kForest, 16, 0.1 + 0.5 * bush);
    if (broad > 0.62) {
      const double crack = ValueNoise(col, row, 10, Reseed(57, seed), kMapSize);
      return Shade(pal::kField + 16, 8,
                   std::abs(crack - 0.5) < 0.025 ? 0.05 : 0.45 + 0.4 * Hash01(col, row, Reseed(58, seed)));
    }
    if (broad < 0.3) return Shade(pal::kField + 24, 8, 0.4 + 0.5 * Hash01(col, row, Reseed(59, seed)));  // salt flat
    if (Hash01(col, row, Reseed(53, seed)) < 0.004) return Shade(pal::kRock, 8, 0.5);                    // pebbles
    return Shade(pal::kGrass, 16, 0.25 + 0.5 * broad + 0.2 * ValueNoise(col, row, 4, Reseed(51, seed), kMapSize));
  }

  // Snowfields with blue shadows in their drifts, pine woods, rock, frozen fields.
  uint8_t Snow(int col, int row) const {
    if (woods.At(col, row) > 0.6) {
      const double pine = Crown(col, row, 2.8, 1.6, 1.0, seed);
      if (pine >= 0) return Shade(pal::kForest, 16, 0.8 * pine);
      return Shade(pal::kForest, 16, 0.05 + 0.1 * Hash01(col, row, Reseed(34, seed)));  // the dark under the pines
    }
    const double broad = meadow.At(col, row);
    if (rock.At(col, row) > 0.67) return RockColour(col, row, broad, seed, true);
    if (farm.At(col, row) > 0.58) return FieldColour(col, row, seed);
    const double lone = Crown(col, row, 2.0, 1.2, 0.03, seed);
    if (lone >= 0) return Shade(pal::kForest, 16, lone);
    return Shade(pal::kGrass, 16, 0.35 + 0.5 * broad + 0.15 * ValueNoise(col, row, 4, Reseed(51, seed), kMapSize));
  }
};

}  // namespace

Terrain MakeTerrain(const TrackLayout& L, const TrackLook& look) {
  const RoadReach road(L);
  const std::vector<Lake> lakes = PlaceLakes(road, look);
  const std::vector<Segment> river = RiversUnderJumps(L, lakes, look.seed);
  const CoarseNoise wobbleNoise(32, 3, Reseed(61, look.seed));
  const Country country(look);
  const uint32_t s = look.seed;

  Terrain t;
  t.colour.assign(size_t(kMapSize) * kMapSize, 0);
  t.water.assign(size_t(kMapSize) * kMapSize, 0);
  for (int row = 0; row < kMapSize; ++row)
    for (int col = 0; col < kMapSize; ++col) {
      const Vec2 p{col + 0.5, row + 0.5};
      const double wobble = wobbleNoise.At(col, row);
      // How far inside the water the cell lies (negative: that far outside).
      double lake = -1e9, stream = -1e9;
      for (const Lake& l : lakes) {
        const double dx = TorusDelta(p.x - l.centre.x), dy = TorusDelta(p.y - l.centre.y);
        const double outer = l.radius * kWobble + 60;  // farther than any shore or palm grove
        if (std::abs(dx) > outer || std::abs(dy) > outer) continue;
        lake = std::max(lake, l.radius * (0.8 + 0.4 * wobble) - std::hypot(dx, dy));
      }
      double dr = 1e9;
      for (const Segment& g : river) {
        if (p.x < g.x0 || p.x > g.x1 || p.y < g.y0 || p.y > g.y1) continue;
        dr = std::min(dr, SegmentDistance(p, g.a, g.b));
      }
      stream = 8 + 4 * wobble - dr;
      const double inside = std::max(lake, stream);

      uint8_t c;
      if (inside >= 0) {
        double depth = std::min(1.0, inside / 18);
        double ripple = 0.7 * ValueNoise(col, row, 8, Reseed(62, s), kMapSize) + 0.3 * Hash01(col, row, Reseed(67, s));
        c = Shade(pal::kWater, 16, 0.75 - 0.55 * depth + 0.3 * ripple);
      } else if (inside > -kShore) {
        c = Shade(pal::kSand, 8, 0.4 + 0.6 * Hash01(col, row, Reseed(63, s)) * 0.6 + 0.2 * (inside + 4) / 4);
      } else {
        c = country.At(col, row, -inside);
      }
      const size_t k = size_t(row) * kMapSize + size_t(col);
      t.colour[k] = c;
      t.water[k] = lake >= 0 ? Terrain::kLake : stream >= 0 ? Terrain::kRiver : 0;
    }
  return t;
}
