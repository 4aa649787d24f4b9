// Track maps: a colour-map file and a height-map file of any length, made
// from the input, loaded as the game loads a track. Either both are long
// enough and every byte lands where it belongs, or the load stops with
// EInOutError naming the first short file, and exactly the bytes that did
// arrive are in place.
//
// Input: two lengths, then the pattern the files repeat. A length is three
// bytes: a first byte below 128 picks a boundary (0, 54, 1078, half the map,
// the whole file) and the next two a signed distance from it; from 128 up the
// three bytes are a length of their own, any up to a little past the whole file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "world/dib256.h"
#include "world/track_maps.h"

namespace {

constexpr size_t kTableAt = 54;
constexpr size_t kPixelsAt = 1078;
// Maps of 4096 cells instead of the game's 1024 x 1024: the loader's code is
// the same for any size, and small files make the run a thousand times faster.
constexpr size_t kCells = 4096;
constexpr size_t kWhole = kPixelsAt + kCells;
constexpr uint8_t kUntouched = 0xA5;

size_t LengthFrom(const uint8_t* p) {
  if (p[0] < 128) {
    const size_t bases[] = {0, kTableAt, kPixelsAt, kPixelsAt + kCells / 2, kWhole};
    const int64_t base = int64_t(bases[p[0] % 5]);
    const int64_t distance = int16_t(uint16_t(p[1]) | uint16_t(p[2]) << 8);
    return size_t(std::max<int64_t>(0, base + distance));
  }
  return (size_t(p[0] & 0x7F) << 16 | size_t(p[1]) << 8 | p[2]) % (kWhole + 4096);
}

// The file's bytes: the pattern over and over (zeros without one); the
// height map's flipped, so the two files differ.
std::vector<uint8_t> FileBytes(const uint8_t* pattern, size_t patternSize, size_t length, uint8_t flip) {
  std::vector<uint8_t> bytes(length, flip);
  if (patternSize == 0 || length == 0) return bytes;
  for (size_t i = 0; i < std::min(patternSize, length); ++i) bytes[i] = pattern[i] ^ flip;
  for (size_t done = std::min(patternSize, length); done < length;) {
    const size_t n = std::min(done, length - done);
    std::memcpy(bytes.data() + done, bytes.data(), n);
    done += n;
  }
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr, "the scratch file can be made");
  const size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  FUZZ_CHECK(std::fclose(f) == 0 && put == bytes.size(), "the scratch file can be written");
}

// `map` holds the file's bytes from kPixelsAt on, as far as the file goes,
// and the untouched mark after them.
void CheckMap(const MapBytes& map, const std::vector<uint8_t>& file, const char* which) {
  FUZZ_CHECK(map.size() == kCells, std::string(which) + " keeps its size");
  const size_t arrived = file.size() > kPixelsAt ? std::min(file.size() - kPixelsAt, kCells) : 0;
  FUZZ_CHECK(arrived == 0 || std::memcmp(map.data(), file.data() + kPixelsAt, arrived) == 0,
             std::string(which) + " holds the file's bytes");
  static const std::vector<uint8_t> untouched(kCells, kUntouched);
  FUZZ_CHECK(std::memcmp(map.data() + arrived, untouched.data(), kCells - arrived) == 0,
             std::string(which) + " is untouched past what arrived");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static const bool ready = [] {
    SetDataFolder(fuzz::ScratchFolder());
    std::filesystem::create_directories(fuzz::ScratchFolder() / "Track");
    return true;
  }();
  (void)ready;
  const std::vector<uint8_t> colourFile = FileBytes(data + 6, size - 6, LengthFrom(data), 0x00);
  const std::vector<uint8_t> heightFile = FileBytes(data + 6, size - 6, LengthFrom(data + 3), 0xFF);
  WriteFile(fuzz::ScratchFolder() / "Track" / "FuzzG.bmp", colourFile);
  WriteFile(fuzz::ScratchFolder() / "Track" / "FuzzH.bmp", heightFile);

  static TrackMaps maps;
  maps.ColorMap.assign(kCells, kUntouched);
  maps.HeightMap.assign(kCells, kUntouched);
  TDIB256 dib;

  std::string fault;
  try {
    LoadTrackMaps("Fuzz", dib, maps, kCells);
  } catch (const EInOutError& e) {
    fault = e.Message();
  }

  const bool tableArrived = colourFile.size() >= kPixelsAt;
  for (size_t i = 0; i < 256; ++i) {
    const TPaletteEntry& e = dib.LogPalette()[i];
    if (!tableArrived) {
      FUZZ_CHECK(e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0 && e.peFlags == 0, "no table, no colours");
      continue;
    }
    const uint8_t* entry = colourFile.data() + kTableAt + 4 * i;  // blue, green, red, reserved
    FUZZ_CHECK(e.peRed == entry[2] && e.peGreen == entry[1] && e.peBlue == entry[0] && e.peFlags == 4,
               "the palette is the file's colour table");
    FUZZ_CHECK(dib.ShownPalette()[i] == MakePixel(entry[2], entry[1], entry[0]), "the table is shown");
  }

  if (colourFile.size() < kWhole) {
    FUZZ_CHECK(fault.rfind("Track\\FuzzG.bmp: ", 0) == 0, "a short colour map is reported by name: " + fault);
    // The map is read only after the table: without the table, nothing of it.
    CheckMap(maps.ColorMap, tableArrived ? colourFile : std::vector<uint8_t>{}, "the colour map");
    CheckMap(maps.HeightMap, {}, "the height map (not read after a fault)");
    return 0;
  }
  CheckMap(maps.ColorMap, colourFile, "the colour map");
  CheckMap(maps.HeightMap, heightFile, "the height map");
  if (heightFile.size() < kWhole) {
    FUZZ_CHECK(fault.rfind("Track\\FuzzH.bmp: ", 0) == 0, "a short height map is reported by name: " + fault);
  } else {
    FUZZ_CHECK(fault.empty(), "whole files load without fault: " + fault);
  }
  return 0;
}
