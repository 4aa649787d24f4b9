// Paints a track's colour map and height map from the layout, the
// nearest-centre-line field and the countryside.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datagen/track_description.h"
#include "datagen/track_layout.h"
#include "platform/color.h"

// Both maps in the game's cell order: index = row * 1024 + column, row 0 first
// (the first pixel row stored in the BMP file).
struct GroundMaps {
  std::vector<uint8_t> colour;
  std::vector<uint8_t> height;
  std::array<Pixel, 256> palette{};
};

// The countryside and the colours follow the look; the default is the demo's.
GroundMaps PaintTrack(const TrackLayout& layout, const TrackLook& look = {});
