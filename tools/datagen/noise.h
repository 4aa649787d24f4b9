// Deterministic randomness for the generator: a fixed-seed generator and
// smooth value noise, so the same source always gives the same bytes.
#pragma once

#include <cstdint>

// SplitMix64: small, fast and identical on every platform.
class Rng {
public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform integer in [lo, hi].
  int Range(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

private:
  uint64_t state_;
};

// A hash of a lattice point and a seed, uniform in [0, 1).
double Hash01(int32_t x, int32_t y, uint32_t seed);

// Value noise in [0, 1) with the lattice spacing `cell`; it repeats every
// `period` cells when period > 0 (period a multiple of cell), so the map and
// the sky join without seams.
double ValueNoise(double x, double y, double cell, uint32_t seed, int period = 0);

// Several octaves of value noise, halving the cell each time; result in [0, 1).
double FractalNoise(double x, double y, double cell, int octaves, uint32_t seed, int period = 0);

// A noise seed of a track: `base` names the layer (the same layer on every
// track), `trackSeed` the countryside. Seed 1 keeps the base, so the demo keeps
// its countryside; other seeds move every layer to another pattern.
constexpr uint32_t Reseed(uint32_t base, uint32_t trackSeed) { return base + (trackSeed - 1u) * 0x9E3779B1u; }
