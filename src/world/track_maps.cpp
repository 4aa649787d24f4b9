// Loading a track's colour map (with its colour table) and height map at fixed offsets.
#include "world/track_maps.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/errors.h"
#include "platform/files.h"
#include "world/tables.h"
#include "world/track_names.h"

namespace {

constexpr long kColorTableOffset = 54;
constexpr size_t kColorTableBytes = 1024;
constexpr long kPixelOffset = 1078;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One raw map file, opened under the name the game built; every fault names that name.
class RawFile {
public:
  explicit RawFile(const std::string& name) : name_(name) {
    file_.reset(std::fopen(ResolveGameName(name).c_str(), "rb"));
    if (!file_) Fail("Datei kann nicht geöffnet werden");
  }

  void Seek(long offset) {
    if (std::fseek(file_.get(), offset, SEEK_SET) != 0) Fail("Positionieren in der Datei nicht möglich");
  }

  // Reads straight into the destination, so after a short read the bytes that
  // did arrive are there; then reports the fault.
  void Read(uint8_t* dest, size_t count) {
    const size_t got = std::fread(dest, 1, count, file_.get());
    if (got == count) return;
    if (std::ferror(file_.get())) Fail("Lesefehler");
    Fail("Lesefehler, Datei endet vor dem erwarteten Ende");
  }

private:
  [[noreturn]] void Fail(const char* what) const { throw EInOutError(name_ + ": " + what); }

  std::string name_;
  File file_;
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

std::string ColorMapFileName(const std::string& trackName) {
  return "Track\\" + CheckedTrackName(trackName) + "G.bmp";
}

std::string HeightMapFileName(const std::string& trackName) {
  return "Track\\" + CheckedTrackName(trackName) + "H.bmp";
}

void LoadTrackMaps(const std::string& trackName, TDIB256& Dib, TrackMaps& maps) {
  LoadTrackMaps(trackName, Dib, maps, size_t(kMapCells));
}

void LoadTrackMaps(const std::string& trackName, TDIB256& Dib, TrackMaps& maps, size_t cells) {
  {
    RawFile colour(ColorMapFileName(trackName));
    colour.Seek(kColorTableOffset);
    uint8_t table[kColorTableBytes];
    colour.Read(table, sizeof table);
    // Each entry is blue, green, red, reserved.
    for (int32_t i = 0; i < 256; ++i) {
      const uint8_t* e = table + 4 * i;
      Dib.SetPaletteEntry(i, uint32_t(e[2]) | uint32_t(e[1]) << 8 | uint32_t(e[0]) << 16);
    }
    Dib.UpdatePalette();
    maps.ColorMap.resize(cells);
    colour.Read(maps.ColorMap.data(), cells);
  }
  RawFile height(HeightMapFileName(trackName));
  height.Seek(kPixelOffset);
  maps.HeightMap.resize(cells);
  height.Read(maps.HeightMap.data(), cells);
}
