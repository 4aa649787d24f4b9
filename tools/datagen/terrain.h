// The countryside around the circuit: its ground by the track's theme (meadows,
// fields and woods, by day or by night; dunes, rock and scrub; snowfields, pines and rock), lakes
// placed by the track's seed clear of the road, and a river under the jump.
#pragma once

#include <cstdint>
#include <vector>

#include "datagen/track_description.h"
#include "datagen/track_layout.h"

struct Terrain {
  static constexpr uint8_t kRiver = 1, kLake = 2;
  std::vector<uint8_t> colour;  // a palette index for every cell
  std::vector<uint8_t> water;   // kRiver or kLake where the cell is water, else 0
};

// The countryside of a layout in a look. The same layout and look always give
// the same bytes; the seed moves the noise and the lakes.
Terrain MakeTerrain(const TrackLayout& layout, const TrackLook& look);
