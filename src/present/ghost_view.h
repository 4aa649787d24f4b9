// Ghosts in the picture: a ghost's vehicle projected into the view with the
// ground's own camera, and drawn translucent over the ground, before the
// player's vehicle and the head-up display. A ghost only shows; it touches
// nothing of the race.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "race/ghost_path.h"

// The player's picture stands on the ground this far ahead of the camera, in
// sub-units: its wheels (its last row, 237, at the start's Horizon of -40) sit
// on the ground row of 1000 / 158 steps, 6.33 cells. A ghost's picture stands
// as far ahead of the ghost's own camera, so that a ghost driving exactly
// where the player drives covers the player's picture.
constexpr int32_t kPictureAheadSubUnits = 1620;

// A ghost's place and size on the screen.
struct GhostSprite {
  bool visible = false;
  int32_t column = 0;  // the screen column (of the ground's 320 rays, extended to either side) of its middle
  int32_t row = 0;     // the ground row its wheels stand on: the ground's own row for that distance, Horizon included
  int64_t steps1024 = 0;                    // its distance along that column's ray, in 1/1024 of a ground step
  int32_t width = 0, height = 0, lift = 0;  // the picture's size and its lift in a jump, scaled to the distance
};

// Projects the ghost's vehicle (its picture's foot, kPictureAheadSubUnits
// ahead of its pose) into the view of the camera at (posX, posY) with heading
// angle and the given horizon, as the ground caster would find that point:
// the column whose ray passes it, the ray's step count to it, and the row
// ProjTab gives that distance, 1000 / steps + 120 + horizon. The picture of
// `pictureWidth` x `pictureHeight` shrinks with the distance, full size at the
// player's own. Hidden behind the camera, nearer than the ground's first step,
// beyond its last (512 steps) and more than a quarter turn to either side. The
// map wraps: the ghost is seen where the nearer of its images lies.
GhostSprite ProjectGhost(int32_t posX, int32_t posY, int32_t angle, int32_t horizon, const GhostPose& ghost,
                         int32_t pictureWidth, int32_t pictureHeight);

// A ghost's picture: the player's, in the ghost's colours, drawn half over
// what lies under it.
struct GhostPicture {
  int32_t width = 0, height = 0;
  std::vector<Pixel> pixels;    // top-down, row after row
  std::vector<uint8_t> opaque;  // 1 where the picture has a pixel
};

// The rival's ghost in the player's own colours, and the best lap's in a cold blue.
GhostPicture RivalGhostPicture(const TBitmap& player);
GhostPicture BestLapGhostPicture(const TBitmap& player);

// A ghost to draw in a frame: where it is and how it looks.
struct GhostDraw {
  GhostPose pose;
  const GhostPicture* picture = nullptr;
};

// Draws the ghosts into the frame from the camera, the farthest first: each
// opaque pixel of a ghost's scaled picture is the even mix of its colour and
// the pixel under it.
void DrawGhosts(TCanvas& canvas, int32_t posX, int32_t posY, int32_t angle, int32_t horizon,
                std::span<const GhostDraw> ghosts);
