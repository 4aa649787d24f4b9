// For every map cell near the circuit: the nearest point of the centre line,
// as distance along the lap and signed offset to the right of the driving direction.
#pragma once

#include <cstdint>
#include <vector>

#include "datagen/track_layout.h"

struct TrackField {
  static constexpr float kFar = 1e9f;
  std::vector<float> dist;     // distance to the centre line; kFar beyond the reach
  std::vector<float> along;    // distance along the lap of the nearest point
  std::vector<float> lateral;  // signed offset, positive to the right of the driving direction

  size_t Index(int col, int row) const { return size_t(row) * kMapSize + size_t(col); }
};

// Cells farther than `reach` from the centre line keep kFar. The circuit must lie
// inside the map (no wrap across its edges).
TrackField ComputeField(const TrackLayout& layout, double reach);
