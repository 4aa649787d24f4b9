// The two maps of a track: colour map (with the palette) and height map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/dib256.h"

struct TrackMaps {
  std::vector<uint8_t> ColorMap = std::vector<uint8_t>(1048576, 0);
  std::vector<uint8_t> HeightMap = std::vector<uint8_t>(1048576, 0);
};

// The file names of a track's maps: "Track\" + trackName + "G.bmp" (colour)
// and "Track\" + trackName + "H.bmp" (height).
std::string ColorMapFileName(const std::string& trackName);
std::string HeightMapFileName(const std::string& trackName);

// Reads "Track\" + trackName + "G.bmp" (colour table at byte 54 into Dib's
// palette, then the map at 1078) and "Track\" + trackName + "H.bmp" (map at
// 1078), without looking at the headers. A file that cannot be opened or ends
// early raises EInOutError; what was read before the failure stays.
void LoadTrackMaps(const std::string& trackName, TDIB256& Dib, TrackMaps& maps);

// The same for maps of `cells` bytes each (the maps are resized to it). The
// game always loads kMapCells; the fuzz target loads small maps, so that it
// tries a thousand times more file lengths in the same time over the same code.
void LoadTrackMaps(const std::string& trackName, TDIB256& Dib, TrackMaps& maps, size_t cells);
