// The racing line and the start pose of a track layout: where a good driver
// goes, planned from the layout alone (no driving rules here).
#pragma once

#include <cstdint>
#include <vector>

#include "datagen/track_layout.h"

// The centre line pulled smooth inside the road (and around the drains), one
// point every two cells.
std::vector<Vec2> RacingLine(const TrackLayout& layout);

// The start pose in world sub-units and heading (1/2048 turn), from the layout.
struct StartPose {
  int32_t x = 0, y = 0, angle = 0;
};
StartPose StartOf(const TrackLayout& layout);
