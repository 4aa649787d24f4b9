// Pictures for people rather than the game: the top-down track preview.
#pragma once

#include <vector>

#include "datagen/raster.h"
#include "datagen/track_paint.h"

// The colour map as the driver's world (row 0 at the top, right turns clockwise)
// with the racing line, the start, the checkpoints and the pads marked.
Image TrackPreview(const TrackLayout& layout, const GroundMaps& maps, const std::vector<Vec2>& driven);

// Half-size copy (2 x 2 averages), for the README.
Image HalfSize(const Image& img);
