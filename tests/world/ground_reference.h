// The ground renderer written out literally, column by column and step by step:
// the yardstick the game's row-by-row renderer must match byte for byte.
#pragma once

#include <cstdint>

#include "world/dib256.h"
#include "world/tables.h"
#include "world/track_maps.h"

namespace reference {

// Whole map sides added or taken away one at a time.
inline int32_t WrapCoordLiteral(int32_t v) {
  while (v < 0) v += kMapSide;
  while (v > kMapSide) v -= kMapSide;
  return v;
}

// The cell under a point, with mod taken as the mathematical 0 .. 262143.
inline int32_t MapCellLiteral(int64_t x, int64_t y) {
  const int64_t mx = ((x % kMapSide) + kMapSide) % kMapSide;
  const int64_t my = ((y % kMapSide) + kMapSide) % kMapSide;
  return int32_t((my / 256) * 1024 + mx / 256);
}

// Rows top .. bottom of the column, clamped to the screen; each store is the
// frame buffer's PutPixel written out: rows are kept bottom-up.
inline void FillColumnLiteral(TDIB256& dib, int32_t column, int32_t top, int32_t bottom, uint8_t index) {
  if (top < 0) top = 0;
  if (bottom >= 240) bottom = 239;
  if (bottom < top) return;
  uint8_t* bits = dib.Bits();
  const int32_t lastRow = dib.LastRow(), rowBytes = dib.RowBytes();
  for (int32_t y = top; y <= bottom; ++y) bits[(lastRow - y) * rowBytes + column] = index;
}

struct Outcome {
  int32_t posX, posY, angle;
  int32_t probeAhead, probeLeft, probeRight;
};

// Probes, then the wrap and the reduction, then 320 rays of 512 steps each.
inline Outcome RenderGroundLiteral(int32_t posX, int32_t posY, int32_t angle, int32_t horizon, const TrackMaps& maps,
                                   TDIB256& dib) {
  Outcome out{};
  const int32_t a = angle & 2047;
  const int32_t b = (a + 512) & 2047;
  const int64_t ax = int64_t(posX) + 10 * CosTab[a];
  const int64_t ay = int64_t(posY) + 10 * SinTab[a];
  out.probeAhead = maps.HeightMap[size_t(MapCellLiteral(ax, ay))] + 10;
  const int64_t rx = ax + CosTab[b] / 10;
  const int64_t ry = ay + SinTab[b] / 10;
  out.probeRight = maps.HeightMap[size_t(MapCellLiteral(rx, ry))] + 10;
  const int64_t lx = rx - CosTab[b] / 5;
  const int64_t ly = ry - SinTab[b] / 5;
  out.probeLeft = maps.HeightMap[size_t(MapCellLiteral(lx, ly))] + 10;
  out.posX = WrapCoordLiteral(posX);
  out.posY = WrapCoordLiteral(posY);
  out.angle = a;

  // The step loop is written out by hand (no helper calls) so that it stays
  // quick in unoptimised and sanitised test builds; it does what the helpers do.
  const uint8_t* colorMap = maps.ColorMap.data();
  for (int32_t c = 0; c < 320; ++c) {
    const int32_t r = (a + c - 160) & 2047;
    const int32_t dx = CosTab[r];
    const int32_t dy = SinTab[r];
    int32_t x = out.posX;
    int32_t y = out.posY;
    int64_t top = 240;
    for (int32_t j = 1; j <= 512; ++j) {
      x += dx;
      while (x < 0) x += kMapSide;
      while (x > kMapSide) x -= kMapSide;
      y += dy;
      while (y < 0) y += kMapSide;
      while (y > kMapSide) y -= kMapSide;
      // Both lie in 0 .. 262144 here, so % is the mathematical mod.
      const uint8_t colour = colorMap[(y % kMapSide) / 256 * 1024 + (x % kMapSide) / 256];
      const int64_t row = int64_t(ProjTab[j - 1]) + horizon;
      if (row < top) {
        // Below the top row (at most 240) the row fits in 32 bits.
        FillColumnLiteral(dib, c, int32_t(row), int32_t(top), colour);
        top = row;
        if (row == 0) break;
      }
    }
    if (top > 0) FillColumnLiteral(dib, c, 0, int32_t(top), 176);
  }
  return out;
}

}  // namespace reference
