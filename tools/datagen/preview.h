// Pictures for people rather than the game: the top-down track preview.
#pragma once

#include <vector>

#include "datagen/raster.h"
#include "datagen/track_paint.h"

// The lap's distance is marked every kPreviewMarkStep cells from the finish
// line: a white tick across the wall on the right of the road, and beside it
// the distance in cells.
inline constexpr double kPreviewMarkStep = 100;

// The colour map as the driver's world (row 0 at the top, right turns clockwise)
// with the racing line, the start, the checkpoints, the pads and the lap's
// distances marked.
Image TrackPreview(const TrackLayout& layout, const GroundMaps& maps, const std::vector<Vec2>& driven);

// Half-size copy (2 x 2 averages), for the README.
Image HalfSize(const Image& img);
