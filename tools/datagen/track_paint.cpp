// Track painting: for each cell near the circuit, its offset across the road
// and distance along the lap decide the surface (height map byte) and its look
// (colour index): asphalt with lines and kerbs, stripes, pads, walls, refill.
#include "datagen/track_paint.h"

#include <algorithm>
#include <cmath>

#include "datagen/fonts.h"
#include "datagen/ground_palette.h"
#include "datagen/noise.h"
#include "datagen/terrain.h"
#include "datagen/track_field.h"

namespace {

// The surface byte and palette index of one map cell, decided together so the ground's behaviour
// and its look cannot drift apart; PaintTrack writes them to its two maps.
struct Cell {
  uint8_t height;
  uint8_t colour;
};

// Truncates v * count to pick one of count consecutive palette entries, and clamps so that noise
// outside 0..1 stays inside the ramp: with 12 entries, 0.5 gives first + 6 and 1.0 gives first +
// 11.
uint8_t Shade(uint8_t first, int count, double v) { return uint8_t(first + std::clamp(int(v * count), 0, count - 1)); }

// std::fmod keeps the sign of a, so negative remainders are lifted into 0..m. Offsets left of the
// centre line are negative: Mod(-1, 8) is 7, which keeps patterns regular across t = 0.
double Mod(double a, double m) {
  double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

// Arrow heads pointing along the lap: rows of chevrons.
bool Chevron(double along, double across, double period, double thickness) {
  // Cells off the centre reach the next stripe earlier along the lap, so the tip leads. With
  // period 10, a stripe 5 cells to the side starts 4.5 cells before the centre's.
  return Mod(along + 0.9 * std::abs(across), period) < thickness;
}

// Noise is keyed to the map cell, not to lap distance, so the grain runs on unbroken where two
// roads cross.
uint8_t Asphalt(int col, int row) {
  double v = 0.5 + 0.7 * (FractalNoise(col, row, 32, 3, 71, kMapSize) - 0.5) + 0.25 * (Hash01(col, row, 72) - 0.5);
  return Shade(pal::kAsphalt, 12, v);
}

// The number of the checkpoint painted on the road before its stripe, upright for the driver.
bool PaintedDigit(int digit, double before, double across) {
  // Glyph row 0 lies farthest along the lap, so the top of the figure is away from the driver. The
  // 7 columns span 16.8 cells centred on the road: before 7, across 0 reads row 2, column 3.
  const double cellAcross = 2.4, cellAlong = 3.0;
  const auto& g = FigureFont().glyphs.at(char('0' + digit));
  int r = int(std::floor(before / cellAlong));
  int c = int(std::floor((across + 3.5 * cellAcross) / cellAcross));
  if (before < 0 || r < 0 || r >= 11 || c < 0 || c >= 7) return false;
  return g[size_t(r)][size_t(c)] == '#';
}

// The first match wins: finish, checkpoints, jumps, boost pads, drains, then plain road.
// Reordering the tests changes the surface as well as the colour wherever features overlap.
// Expects s already wrapped and t within hw of the centre.
Cell RoadCell(const TrackLayout& L, double s, double t, double hw, int col, int row) {
  const double depth = L.stripeDepth;
  const double edge = hw - std::abs(t);
  if (s >= L.finishAlong && s < L.finishAlong + depth) {
    // Squares of 4 cells, counted across from the left road edge: 5 cells into the band and 9 from
    // the edge gives 1 + 2, odd, so white.
    bool black = (int(std::floor((s - L.finishAlong) / 4)) + int(std::floor((t + hw) / 4))) % 2 == 0;
    return {code::kFinish, black ? pal::kFinishBlack : pal::kFinishWhite};
  }
  for (size_t k = 0; k < L.checkpointAlong.size(); ++k) {
    double from = L.checkpointAlong[k];
    if (s >= from && s < from + depth) {
      double in = s - from;
      uint8_t c =
          (in < 2 || in >= depth - 2) ? pal::kCheckYellow : (int(in / 4) % 2 ? pal::kCheckWhite : pal::kCheckBlue);
      return {code::kCheckpoints[k], c};
    }
  }
  // The jumps lie apart (CheckPlaces), so at most one holds s.
  for (const Jump& j : L.jumps) {
    if (j.pad.Has(s)) {
      double in = s - j.pad.from;
      uint8_t c = (in < 2 || in >= j.pad.to - j.pad.from - 2 || edge < 2) ? pal::kJumpEdge
                  : Chevron(in, t, 10, 4)                                 ? pal::kJumpArrow
                                                                          : pal::kJump;
      return {code::kJump, c};
    }
    if (j.gap.Has(s)) {
      double toEdge = std::min(s - j.gap.from, j.gap.to - s);
      // The gap keeps the plain surface code; only the colour makes banks and water. The bank
      // shade rises over the 6 cells from either end.
      if (toEdge < 6) return {code::kPlain, Shade(pal::kCliff, 6, toEdge / 6 * 0.7 + 0.3 * Hash01(col, row, 81))};
      double ripple = 0.6 * ValueNoise(col, row, 6, 82) + 0.4 * Hash01(col, row, 83);
      return {code::kPlain, Shade(pal::kWater, 16, 0.15 + 0.4 * ripple)};
    }
    if (j.landing.Has(s)) {
      if (edge < 6) {
        bool yellow = Mod(s + t, 8) < 4;
        return {code::kLandingAlt, yellow ? pal::kLandingMark : pal::kTyre};
      }
      double in = s - j.landing.from;
      if (in < 40 && Chevron(in, t, 14, 3)) return {code::kLanding, pal::kLandingMark};
      return {code::kLanding, Shade(pal::kLanding, 4, ValueNoise(col, row, 8, 84) * 0.7 + 0.3 * Hash01(col, row, 85))};
    }
  }
  for (const Patch& p : L.boostPads) {
    if (!p.along.Has(s) || t < p.left || t > p.right) continue;
    double in = s - p.along.from;
    bool rim = in < 1 || in >= p.along.to - p.along.from - 1 || t < p.left + 1 || t > p.right - 1;
    // Arrows are centred on the pad's own middle, not the road's: a pad from -20 to -8 has its
    // tips at -14.
    uint8_t c = rim ? pal::kBoostDark : Chevron(in, t - (p.left + p.right) / 2, 8, 3) ? pal::kBoostArrow : pal::kBoost;
    return {code::kBoost, c};
  }
  for (const Patch& p : L.drains) {
    if (!p.along.Has(s) || t < p.left || t > p.right) continue;
    bool rim = s - p.along.from < 1 || p.along.to - s <= 1 || t < p.left + 1 || t > p.right - 1;
    bool grate = Mod(s, 4) < 1 || Mod(t, 4) < 1;
    return {code::kDrain, rim ? pal::kDrainRim : grate ? pal::kDrainGrate : pal::kDrain};
  }
  // Plain road: markings over asphalt.
  const double curv = std::abs(L.curvature[L.SampleAt(s)]);
  // A radius under 300 cells counts as a bend and gets kerbs in place of edge and lane lines.
  const bool bend = curv > 1.0 / 300;
  uint8_t c = Asphalt(col, row);
  // Where two roads cross, plain asphalt across both: no edge of one runs over the other.
  if (L.OnCrossing(s)) return {code::kRoad, c};
  // Only one marking of this chain applies. With hw 20, the dashed lines lie at t = 0 and t = 10
  // either side, since offsets below 5 are measured from the centre.
  if (bend && edge < 4) c = int(std::floor(s / 14)) % 2 ? pal::kKerbRed : pal::kKerbWhite;
  else if (!bend && edge >= 1.5 && edge < 3) c = pal::kLineWhite;
  else if (!bend && std::abs(std::abs(t) - (std::abs(t) < hw / 4 ? 0 : hw / 2)) < 0.9 && Mod(s, 48) < 24)
    c = pal::kLineWhite;                       // dashed centre and lane lines
  else if (Mod(s, 40) < 1) c = pal::kAsphalt;  // dark joints across the road, so speed shows
  // Digits and the start frame overwrite the markings but leave the surface as road. Crossing
  // stretches have already returned, so neither appears there.
  for (size_t k = 0; k < L.checkpointAlong.size(); ++k)
    if (PaintedDigit(int(k) + 1, L.checkpointAlong[k] - 10 - s, t)) c = pal::kLineWhite;
  // The start slot: a white frame around the start position.
  double ds = s - L.startAlong;
  if (std::abs(ds) < 8 && std::abs(t) < 7 && (std::abs(ds) >= 7 || std::abs(t) >= 6)) c = pal::kLineWhite;
  return {code::kRoad, c};
}

// Here in counts outward from the road or refill edge: painted blocks, a tyre row, concrete, then
// a thin outer rim.
uint8_t WallColour(double s, double in, double depth, int col, int row) {
  if (in < 3) return int(std::floor(s / 16)) % 2 ? pal::kWallBlue : pal::kWallWhite;
  if (in < 7) return Mod(s, 4) < 3 && in > 3.5 && in < 6.5 ? pal::kTyre : pal::kWallEdge;
  if (in > depth - 1.5) return pal::kWallEdge;
  return Shade(pal::kWallConcrete, 4, 0.3 + 0.5 * ValueNoise(col, row, 4, 91) + 0.2 * Hash01(col, row, 92));
}

uint8_t RefillColour(double s, double in, double width) {
  if (in < 1) return pal::kRefillLine;
  double u = Mod(s, 20) - 10, v = in - width / 2;
  bool plus = (std::abs(u) < 1.3 && std::abs(v) < 5) || (std::abs(v) < 1.3 && std::abs(u) < 5);
  // The plus is nearly 10 cells across, so it is left out where the strip tapers to 12 or less.
  if (plus && width > 12) return pal::kRefillPlus;
  return Mod(s, 40) < 20 ? pal::kRefill : pal::kRefillDark;
}

}  // namespace

GroundMaps PaintTrack(const TrackLayout& L, const TrackLook& look) {
  // The margin must cover the 10 cells of verge painted beyond the walls.
  const double reach = L.Reach() + 12;
  const TrackField f = ComputeField(L, reach);
  const Terrain ter = MakeTerrain(L, look);

  GroundMaps g;
  g.palette = GroundPalette(look);
  g.colour = ter.colour;
  g.height.assign(ter.colour.size(), code::kPlain);
  for (int row = 0; row < kMapSize; ++row)
    for (int col = 0; col < kMapSize; ++col) {
      size_t k = f.Index(col, row);
      if (f.dist[k] >= TrackField::kFar) continue;
      const double s = L.Wrap(f.along[k]), t = f.lateral[k], a = std::abs(t);
      const double hw = L.HalfWidthAt(s);
      // Refill widens the right side only, pushing that wall outward. With hw 20, refill 16 and
      // walls 22, t = 30 is refill, t = 40 is 4 cells into the wall, and t = -30 is 10 cells into
      // it.
      const double outer = hw + (t > 0 ? L.RefillWidthAt(s) : 0);
      if (a > outer + L.wallDepth) {
        // Mown verge beside the walls, in stripes along the lap.
        if (!ter.water[k] && a - outer - L.wallDepth < 10)
          g.colour[k] = Shade(pal::kVerge, 8, (int(std::floor(s / 24)) % 2 ? 0.7 : 0.3) + 0.2 * Hash01(col, row, 93));
        // Verge cells change colour only; their height stays plain from the initial fill.
        continue;
      }
      Cell c;
      if (a > outer) c = {code::kWall, WallColour(s, a - outer, L.wallDepth, col, row)};
      else if (t > hw) c = {code::kRefill, RefillColour(s, t - hw, outer - hw)};
      else c = RoadCell(L, s, t, hw, col, row);
      g.height[k] = c.height;
      g.colour[k] = c.colour;
    }
  return g;
}
