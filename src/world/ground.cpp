// The ground renderer: surface probes, then the flat ground cast row by row.
//
// Each column is a ray of 512 steps whose projected rows climb the screen (or
// stay) as the ray goes further out, so screen row y shows the first step whose
// row lies above it (row 0: at or above it), or palette index 176 when no step does. That step
// is the same for every column, so the frame is built one screen row at a time
// with one map read per pixel.
#include "world/ground.h"

#include <algorithm>
#include <cstring>

#include "world/tables.h"

namespace {

constexpr int kColumns = kFrameWidth;
constexpr int kRows = kFrameHeight;
constexpr int kSteps = 512;
constexpr uint8_t kAboveGround = 176;  // palette index above the farthest ground
constexpr uint32_t kCoordMask = uint32_t(kMapSide - 1);

// Cell under a point given modulo 2^32: a whole number of map sides, so the
// cell is that of the exact coordinates.
inline uint32_t CellOf(uint32_t x, uint32_t y) { return ((y & kCoordMask) >> 8) << 10 | ((x & kCoordMask) >> 8); }

int32_t ProbeAt(const TrackMaps& maps, uint32_t x, uint32_t y) {
  return int32_t(maps.HeightMap[CellOf(x, y)]) + kSurfaceCodeOffset;
}

// The three probes ten cells ahead of the camera; b is a quarter turn to the
// right of a. The truncating divisions put the left point one sub-unit further
// out than the right one.
void SampleProbes(int32_t posX, int32_t posY, int32_t a, const TrackMaps& maps, ProbeRefs probes) {
  const int32_t b = (a + 512) & 2047;
  const uint32_t aheadX = uint32_t(posX) + uint32_t(kProbeAheadCells * CosTab[a]);
  const uint32_t aheadY = uint32_t(posY) + uint32_t(kProbeAheadCells * SinTab[a]);
  const uint32_t rightX = aheadX + uint32_t(CosTab[b] / 10);
  const uint32_t rightY = aheadY + uint32_t(SinTab[b] / 10);
  const uint32_t leftX = rightX - uint32_t(CosTab[b] / 5);
  const uint32_t leftY = rightY - uint32_t(SinTab[b] / 5);
  probes.ProbeAhead = ProbeAt(maps, aheadX, aheadY);
  probes.ProbeRight = ProbeAt(maps, rightX, rightY);
  probes.ProbeLeft = ProbeAt(maps, leftX, leftY);
}

// For every screen row the distance step (1..512) whose colour it shows, or 0
// for the index above the ground. Going up the screen the limit falls, so the
// step only grows; Horizon is widened so that no sum can overflow.
void RowSteps(int32_t horizon, int32_t steps[kRows]) {
  int32_t j = 1;
  for (int32_t y = kRows - 1; y >= 0; --y) {
    const int64_t limit = std::max(y, 1);  // row 0 takes a step that reaches 0
    while (j <= kSteps && int64_t(ProjTab[j - 1]) + horizon >= limit) ++j;
    steps[y] = j <= kSteps ? j : 0;
  }
}

// The map cell of every column's ray point at step j. Pure arithmetic on
// whole rows, which the compiler does eight columns at a time where the
// processor has AVX2 (the program picks the version when it starts).
#if defined(__x86_64__)
#define PLINOR_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PLINOR_ROW_CLONES
#endif
PLINOR_ROW_CLONES void RowCells(uint32_t* __restrict cells, int32_t j, uint32_t posX, uint32_t posY,
                                const int32_t* __restrict dx, const int32_t* __restrict dy) {
  for (int c = 0; c < kColumns; ++c) {
    const uint32_t x = posX + uint32_t(j * dx[c]);
    const uint32_t y = posY + uint32_t(j * dy[c]);
    cells[c] = CellOf(x, y);
  }
}

// One screen row: in column c the ray point of step j, read from the colour
// map. The cells come first, then the reads, which then do nothing else.
void CastRow(uint8_t* out, int32_t j, uint32_t posX, uint32_t posY, const int32_t* dx, const int32_t* dy,
             const uint8_t* colorMap) {
  uint32_t cells[kColumns];
  RowCells(cells, j, posX, posY, dx, dy);
  for (int c = 0; c < kColumns; ++c) out[c] = colorMap[cells[c]];
}

void CastGround(int32_t posX, int32_t posY, int32_t a, int32_t horizon, const uint8_t* colorMap, TDIB256& dib) {
  // Column c looks along heading a + c - 160.
  int32_t dx[kColumns];
  int32_t dy[kColumns];
  for (int c = 0; c < kColumns; ++c) {
    const int32_t r = (a + c - 160) & 2047;
    dx[c] = CosTab[r];
    dy[c] = SinTab[r];
  }
  int32_t steps[kRows];
  RowSteps(horizon, steps);
  const uint8_t* previous = nullptr;  // the row drawn last, reused while the step repeats
  for (int32_t y = kRows - 1; y >= 0; --y) {
    uint8_t* out = dib.Bits() + size_t(dib.LastRow() - y) * size_t(dib.RowBytes());
    if (previous != nullptr && steps[y] == steps[y + 1]) {
      std::memcpy(out, previous, kColumns);
    } else if (steps[y] == 0) {
      std::memset(out, kAboveGround, kColumns);
    } else {
      CastRow(out, steps[y], uint32_t(posX), uint32_t(posY), dx, dy, colorMap);
    }
    previous = out;
  }
}

}  // namespace

void RenderGround(CameraRefs camera, int32_t horizon, const TrackMaps& maps, TDIB256& dib, ProbeRefs probes) {
  SampleGround(camera, maps, probes);
  CastGround(camera.PosX, camera.PosY, camera.Angle, horizon, maps, dib);
}

void SampleGround(CameraRefs camera, const TrackMaps& maps, ProbeRefs probes) {
  const int32_t a = camera.Angle & 2047;
  SampleProbes(camera.PosX, camera.PosY, a, maps, probes);
  camera.PosX = WrapCoord(camera.PosX);
  camera.PosY = WrapCoord(camera.PosY);
  camera.Angle = a;
}

void CastGround(int32_t posX, int32_t posY, int32_t angle, int32_t horizon, const TrackMaps& maps, TDIB256& dib) {
  // A frame buffer that was never made (or is too small) gets no ground.
  if (dib.Bits() == nullptr || dib.Width() < kColumns || dib.Height() < kRows) return;
  CastGround(posX, posY, angle & 2047, horizon, maps.ColorMap.data(), dib);
}

void FillColumn(TDIB256& dib, int32_t column, int32_t top, int32_t bottom, uint8_t index) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kRows - 1);
  for (int32_t y = top; y <= bottom; ++y) dib.PutPixel(column, y, index);
}
