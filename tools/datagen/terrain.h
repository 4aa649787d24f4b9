// The countryside around the circuit: meadows, fields, woods, a lake in the
// infield, a river that runs under the jump and a lake across the map's edge.
#pragma once

#include <cstdint>
#include <vector>

#include "datagen/track_layout.h"

struct Terrain {
  std::vector<uint8_t> colour;  // a palette index for every cell
  std::vector<uint8_t> water;   // 1 where the cell is river or lake
};

// `riverCrossing` is where the river passes under the jump's gap.
Terrain MakeTerrain(Vec2 riverCrossing);
