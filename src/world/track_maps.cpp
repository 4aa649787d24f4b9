// Loading a track's colour map (with its colour table) and height map at fixed offsets.
#include "world/track_maps.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/track_names.h"
#include "world/tables.h"

namespace {

constexpr size_t kColorTableOffset = 54;
constexpr size_t kColorTableBytes = 1024;
constexpr size_t kPixelOffset = 1078;

// The most a map file may hold beyond its cells: the game's header with its
// colour table is 1078 bytes; a writer's larger header, a colour profile or
// padding after the rows fit in the rest. The game's maps are capped at 1088 KiB.
constexpr size_t kMapFileRoom = size_t(64) << 10;

// One raw map file, read whole under the name the game built; every fault
// names that name. Only a plain file (or a link to one) of at most the map's
// cells and kMapFileRoom is read: anything else raises EInvalidGraphic as
// ReadPictureFile says.
class RawFile {
public:
  RawFile(const std::string& name, size_t cells) : name_(name) {
    if (!ReadPictureFile(name, cells + kMapFileRoom, bytes_)) Fail(Msg::MapCannotOpen);
  }

  // Copies `count` bytes from `offset` on; when the file ends first, the bytes
  // that are there arrive in the destination before the fault is reported.
  void Read(size_t offset, uint8_t* dest, size_t count) const {
    const size_t there = offset < bytes_.size() ? std::min(count, bytes_.size() - offset) : 0;
    if (there > 0) std::memcpy(dest, bytes_.data() + offset, there);
    if (there < count) Fail(Msg::MapEndsEarly);
  }

private:
  [[noreturn]] void Fail(Msg what) const { throw EInOutError(name_ + ": " + Words(what)); }

  std::string name_;
  std::string bytes_;
};

}  // namespace

void* AllocateMapMemory(size_t bytes) {
  constexpr size_t kLargePage = size_t(2) << 20;
  if (bytes < kLargePage / 2) {
    void* memory = std::malloc(std::max<size_t>(bytes, 1));
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  const size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* memory = std::aligned_alloc(kLargePage, whole);
  if (!memory) throw std::bad_alloc();
  ::madvise(memory, whole, MADV_HUGEPAGE);  // a wish: refused, the pages are ordinary ones
  return memory;
}

void FreeMapMemory(void* memory) { std::free(memory); }

std::string ColorMapFileName(const std::string& trackName) { return "Track\\" + CheckedTrackName(trackName) + "G.bmp"; }

std::string HeightMapFileName(const std::string& trackName) {
  return "Track\\" + CheckedTrackName(trackName) + "H.bmp";
}

void LoadTrackMaps(const std::string& trackName, TDIB256& dib, TrackMaps& maps) {
  LoadTrackMaps(trackName, dib, maps, size_t(kMapCells));
}

void LoadTrackMaps(const std::string& trackName, TDIB256& dib, TrackMaps& maps, size_t cells) {
  {
    const RawFile colour(ColorMapFileName(trackName), cells);
    uint8_t table[kColorTableBytes];
    colour.Read(kColorTableOffset, table, sizeof table);
    // Each entry is blue, green, red, reserved.
    for (int32_t i = 0; i < 256; ++i) {
      const uint8_t* e = table + 4 * i;
      dib.SetPaletteEntry(i, uint32_t(e[2]) | uint32_t(e[1]) << 8 | uint32_t(e[0]) << 16);
    }
    dib.UpdatePalette();
    maps.ColorMap.resize(cells);
    colour.Read(kPixelOffset, maps.ColorMap.data(), cells);
  }
  const RawFile height(HeightMapFileName(trackName), cells);
  maps.HeightMap.resize(cells);
  height.Read(kPixelOffset, maps.HeightMap.data(), cells);
}
