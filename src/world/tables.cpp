// The lookup tables and the two position helpers: world units and angles as integers.
#include "world/tables.h"

#include <cmath>
#include <numbers>

int32_t CosTab[2048];
int32_t SinTab[2048];
int32_t ProjTab[513];
double ByteCosTab[256];

void BuildByteCosTab() {
  for (int i = 0; i < 256; ++i) {
    ByteCosTab[i] = std::cos((double(i) / 256.0) * 2.0 * std::numbers::pi);
  }
}

void BuildTables() {
  // Truncation toward zero matters on the negative half: -28.997 becomes -28.
  for (int i = 0; i < 2048; ++i) {
    const double x = double(i) * std::numbers::pi / 1024.0;
    CosTab[i] = int32_t(std::trunc(std::cos(x) * 256.0));
    SinTab[i] = int32_t(std::trunc(std::sin(x) * 256.0));
  }
  // Entry j - 1 is the screen row of the ground at distance step j.
  for (int j = 1; j <= 513; ++j) {
    ProjTab[j - 1] = 1000 / j + 120;
  }
}

// Same result as adding or subtracting whole map sides one at a time: negative
// values land in 0 .. 262143, values above 262144 in 1 .. 262144.
int64_t WrapDelta(int64_t a, int64_t b) {
  int64_t d = (b - a) % kMapSide;
  if (d >= kMapSide / 2) d -= kMapSide;
  if (d < -kMapSide / 2) d += kMapSide;
  return d;
}

int32_t WrapCoord(int32_t v) {
  if (v < 0) {
    const int32_t r = v % kMapSide;  // -262143 .. 0
    return r == 0 ? 0 : r + kMapSide;
  }
  if (v > kMapSide) {
    return (v - 1) % kMapSide + 1;
  }
  return v;
}

// The low 18 bits of a two's-complement coordinate are its value mod 262144.
int32_t MapCell(int32_t x, int32_t y) {
  const uint32_t column = (uint32_t(x) & uint32_t(kMapSide - 1)) >> 8;
  const uint32_t row = (uint32_t(y) & uint32_t(kMapSide - 1)) >> 8;
  return int32_t(row * 1024u + column);
}

double CosByte(int32_t n) { return ByteCosTab[uint32_t(n) & 255u]; }

double SinByte(int32_t n) { return ByteCosTab[(uint32_t(n) + 192u) & 255u]; }
