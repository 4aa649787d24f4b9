// The ground renderer: the three surface probes and the ground cast into the
// palette frame buffer from the camera.
#pragma once

#include <cstdint>

#include "world/dib256.h"
#include "world/track_maps.h"

// The probes lie this many map cells ahead of the camera.
constexpr int32_t kProbeAheadCells = 10;
// A probe reads a surface code: the height map byte under it plus this, so
// codes run from kLowestSurfaceCode to kHighestSurfaceCode.
constexpr int32_t kSurfaceCodeOffset = 10;
constexpr int32_t kLowestSurfaceCode = kSurfaceCodeOffset;
constexpr int32_t kHighestSurfaceCode = 255 + kSurfaceCodeOffset;

// The camera as references to the game state's variables: a frame wraps the
// position and reduces the heading in place.
struct CameraRefs {
  int32_t& PosX;
  int32_t& PosY;
  int32_t& Angle;
};

// The three probes as references to the game state's variables the frame samples into.
struct ProbeRefs {
  int32_t& ProbeAhead;
  int32_t& ProbeLeft;
  int32_t& ProbeRight;
};

// Samples the probes, wraps the position and reduces the heading, then casts
// the ground for the given horizon into the 320 x 240 buffer: every pixel written.
// The two halves, SampleGround then CastGround.
void RenderGround(CameraRefs camera, int32_t horizon, const TrackMaps& maps, TDIB256& dib, ProbeRefs probes);

// What a frame writes to the game: the probes sampled ahead of the camera,
// then its position wrapped onto the map and its heading reduced to 0 .. 2047.
void SampleGround(CameraRefs camera, const TrackMaps& maps, ProbeRefs probes);

// The ground from a camera as SampleGround leaves it, cast into the buffer.
void CastGround(int32_t posX, int32_t posY, int32_t angle, int32_t horizon, const TrackMaps& maps, TDIB256& dib);

// Rows top .. bottom of the column, clamped to 0 .. 239, set to the index.
void FillColumn(TDIB256& dib, int32_t column, int32_t top, int32_t bottom, uint8_t index);
