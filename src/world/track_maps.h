// The two maps of a track: colour map (with the palette) and height map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/dib256.h"

// Memory for the maps, in whole 2 MiB pages where the system grants them: a
// map is filled once per track and read all over in every frame, and in large
// pages the filling takes a few page faults instead of hundreds (each costly
// under a virtual machine's supervisor), and the ground caster's scattered
// reads miss the address cache less. Small sizes take ordinary memory.
void* AllocateMapMemory(size_t bytes);
void FreeMapMemory(void* memory);

template <class T>
struct MapAllocator {
  using value_type = T;
  MapAllocator() = default;
  template <class U>
  MapAllocator(const MapAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateMapMemory(n * sizeof(T))); }
  void deallocate(T* p, size_t) { FreeMapMemory(p); }
  template <class U>
  bool operator==(const MapAllocator<U>&) const {
    return true;
  }
};

using MapBytes = std::vector<uint8_t, MapAllocator<uint8_t>>;

struct TrackMaps {
  MapBytes ColorMap = MapBytes(1048576, 0);
  MapBytes HeightMap = MapBytes(1048576, 0);
};

// The file names of a track's maps: "Track\" + trackName + "G.bmp" (colour)
// and "Track\" + trackName + "H.bmp" (height); a name no track can have is
// refused (CheckedTrackName), and with it the loading of the maps.
std::string ColorMapFileName(const std::string& trackName);
std::string HeightMapFileName(const std::string& trackName);

// Reads "Track\" + trackName + "G.bmp" (colour table at byte 54 into dib's
// palette, then the map at 1078) and "Track\" + trackName + "H.bmp" (map at
// 1078), without looking at the headers. A file that cannot be opened or ends
// early raises EInOutError; one that is no plain file (a FIFO, a device) or
// holds more than 64 KiB beyond its map raises EInvalidGraphic "Bitmap ist
// ungültig (Track\<name>G.bmp: <why>)" unread. What was read before the
// failure stays.
void LoadTrackMaps(const std::string& trackName, TDIB256& dib, TrackMaps& maps);

// The same for maps of `cells` bytes each (the maps are resized to it). The
// game always loads kMapCells; the fuzz target loads small maps, so that it
// tries a thousand times more file lengths in the same time over the same code.
void LoadTrackMaps(const std::string& trackName, TDIB256& dib, TrackMaps& maps, size_t cells);
