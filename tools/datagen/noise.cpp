// Lattice hashing and smooth value noise for terrain and sky textures.
#include "datagen/noise.h"

#include <cmath>

double Hash01(int32_t x, int32_t y, uint32_t seed) {
  // The casts through uint32_t give negative coordinates a defined value without sign extension
  // into the upper half.
  uint64_t h =
      uint64_t(uint32_t(x)) * 0x9E3779B1ull ^ uint64_t(uint32_t(y)) * 0x85EBCA77ull ^ uint64_t(seed) * 0xC2B2AE3Dull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  // Keeps the top 53 bits, which a double holds exactly, so the result never rounds up to 1.
  return double(h >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// The slope is 0 at both ends, so neighbouring cells join without a crease.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

int32_t WrapLattice(int32_t i, int32_t n) {
  if (n <= 0) return i;
  // The remainder takes the sign of i: with n = 8, -1 gives -1 and then 7.
  int32_t r = i % n;
  return r < 0 ? r + n : r;
}

}  // namespace

double ValueNoise(double x, double y, double cell, uint32_t seed, int period) {
  double fx = x / cell, fy = y / cell;
  int32_t ix = int32_t(std::floor(fx)), iy = int32_t(std::floor(fy));
  double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  // With period 320 and cell 40, n is 8 and lattice column 8 reads column 0 again.
  int32_t n = period > 0 ? int32_t(std::lround(period / cell)) : 0;
  auto v = [&](int32_t a, int32_t b) { return Hash01(WrapLattice(a, n), WrapLattice(b, n), seed); };
  double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, double cell, int octaves, uint32_t seed, int period) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, cell, seed + uint32_t(o) * 101u, period) * weight;
    total += weight;
    weight *= 0.5;
    cell *= 0.5;
    if (cell < 1) break;
  }
  // Dividing by the weights used, 1.75 after three octaves, keeps the range even when the loop
  // stops early; octaves must be at least 1.
  return sum / total;
}
