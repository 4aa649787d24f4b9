// Track map files for tests: a temporary data folder with a Track folder, and
// colour and height maps whose every byte is known, written whole or cut short.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace track_fixture {

constexpr size_t kPixelOffset = 1078;
constexpr size_t kMapBytes = 1048576;
constexpr size_t kFileBytes = kPixelOffset + kMapBytes;

// Colour table entry i as stored: blue, green, red, reserved.
inline uint8_t Blue(int i) { return uint8_t(i); }
inline uint8_t Green(int i) { return uint8_t(255 - i); }
inline uint8_t Red(int i) { return uint8_t(i ^ 0x55); }

// Map bytes that differ from cell to cell and from one map to the other.
inline uint8_t ColourByte(size_t k) { return uint8_t(k * 7 + k / 1024); }
inline uint8_t HeightByte(size_t k) { return uint8_t(k * 13 + k / 1024 * 3 + 1); }

// A whole file: a header that claims some other picture, a colour table, the map, one byte more.
inline std::vector<uint8_t> MapFile(uint8_t (*pixel)(size_t)) {
  std::vector<uint8_t> bytes(kFileBytes + 1, 0xEE);
  bytes[0] = 'B';
  bytes[1] = 'M';
  bytes[18] = 17;  // width 17, 4 bits per pixel: never examined
  bytes[28] = 4;
  for (int i = 0; i < 256; ++i) {
    bytes[54 + 4 * i] = Blue(i);
    bytes[55 + 4 * i] = Green(i);
    bytes[56 + 4 * i] = Red(i);
    bytes[57 + 4 * i] = 99;
  }
  for (size_t k = 0; k < kMapBytes; ++k) bytes[kPixelOffset + k] = pixel(k);
  return bytes;
}

// A fresh data folder with an empty Track folder, made the game's data folder; removed at the end.
class TrackFolder {
public:
  TrackFolder() { std::filesystem::create_directories(Root() / "Track"); }

  const std::filesystem::path& Root() const { return folder_.Root(); }

  // Writes the first `length` bytes of the file into Track/<name>.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes, size_t length) const {
    folder_.Write(std::filesystem::path("Track") / name, std::span<const uint8_t>(bytes).first(length));
  }

  // A complete track under the given file-name stem (e.g. "Demo": DemoG.bmp, DemoH.bmp).
  void WriteTrack(const std::string& stem) const {
    Write(stem + "G.bmp", MapFile(ColourByte), kFileBytes + 1);
    Write(stem + "H.bmp", MapFile(HeightByte), kFileBytes + 1);
  }

private:
  // Held rather than inherited: this folder's Write names files inside Track.
  TempFolder folder_{"track", TempFolder::AsDataFolder};
};

}  // namespace track_fixture
