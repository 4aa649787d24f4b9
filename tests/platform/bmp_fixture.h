// Small bitmap files made byte by byte for tests, and a throw-away data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/little_endian.h"
#include "temp_folder.h"

namespace bmpfix {

using ::Put16;
using ::Put32;
// Overwrites four bytes of a built file (to break one header field).
inline void Poke32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline uint32_t Peek32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// Offsets of the fields a test may want to break.
constexpr size_t kFileSizeAt = 2;
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kInfoSizeAt = 14;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kPlanesAt = 26;  // 16 bits, followed by the bit count
constexpr size_t kCompressionAt = 30;
constexpr size_t kColorsUsedAt = 46;

struct BmpRecipe {
  int width = 1;
  int height = 1;  // negative: rows stored from the top
  int bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;              // 12 makes an old core header
  std::vector<Pixel> palette;          // colour table, 0x00RRGGBB
  std::optional<uint32_t> colorsUsed;  // default: the palette's size
  std::vector<uint32_t> masks;         // bit masks after a 40-byte header
  std::vector<uint8_t> data;           // pixel data exactly as stored
};

inline std::vector<uint8_t> MakeBmp(const BmpRecipe& s) {
  const bool core = s.infoSize == 12;
  const uint32_t tableBytes = uint32_t(s.palette.size()) * (core ? 3 : 4);
  const uint32_t offset = 14 + s.infoSize + uint32_t(s.masks.size()) * 4 + tableBytes;
  std::vector<uint8_t> out{'B', 'M'};
  Put32(out, offset + uint32_t(s.data.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, s.infoSize);
  if (core) {
    Put16(out, uint32_t(s.width));
    Put16(out, uint32_t(s.height));
    Put16(out, 1);
    Put16(out, uint32_t(s.bits));
  } else {
    Put32(out, uint32_t(s.width));
    Put32(out, uint32_t(s.height));
    Put16(out, 1);
    Put16(out, uint32_t(s.bits));
    Put32(out, s.compression);
    Put32(out, uint32_t(s.data.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, s.colorsUsed.value_or(uint32_t(s.palette.size())));
    Put32(out, 0);
    out.resize(14 + s.infoSize, 0);  // larger headers: masks and colour space left 0
  }
  for (uint32_t m : s.masks) Put32(out, m);
  for (Pixel p : s.palette) {
    out.push_back(PixelBlue(p));
    out.push_back(PixelGreen(p));
    out.push_back(PixelRed(p));
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), s.data.begin(), s.data.end());
  return out;
}

inline size_t StoredRowBytes(int width, int bits) { return ((size_t(width) * size_t(bits) + 31) / 32) * 4; }

// Row order as stored: bottom-up unless topDown.
inline int StoredRow(int i, int height, bool topDown) { return topDown ? i : height - 1 - i; }

// Palette indexes given top-down, packed into stored rows of 1, 4 or 8 bits.
inline std::vector<uint8_t> PackIndexes(const std::vector<uint8_t>& idx, int w, int h, int bits, bool topDown) {
  const size_t rowBytes = StoredRowBytes(w, bits);
  std::vector<uint8_t> out(rowBytes * size_t(h), 0);
  for (int i = 0; i < h; ++i) {
    const int y = StoredRow(i, h, topDown);
    for (int x = 0; x < w; ++x) {
      const size_t bit = size_t(x) * size_t(bits);
      const int shift = 8 - bits - int(bit % 8);
      out[size_t(i) * rowBytes + bit / 8] |= uint8_t(idx[size_t(y) * size_t(w) + size_t(x)] << shift);
    }
  }
  return out;
}

// True-colour pixels given top-down, packed into stored rows of 16 (5-6-5), 24 or 32 bits.
inline std::vector<uint8_t> PackPixels(const std::vector<Pixel>& px, int w, int h, int bits, bool topDown) {
  const size_t rowBytes = StoredRowBytes(w, bits);
  std::vector<uint8_t> out(rowBytes * size_t(h), 0);
  for (int i = 0; i < h; ++i) {
    const int y = StoredRow(i, h, topDown);
    uint8_t* row = out.data() + size_t(i) * rowBytes;
    for (int x = 0; x < w; ++x) {
      const Pixel p = px[size_t(y) * size_t(w) + size_t(x)];
      if (bits == 16) {
        const uint32_t v =
            uint32_t(PixelRed(p) >> 3) << 11 | uint32_t(PixelGreen(p) >> 2) << 5 | uint32_t(PixelBlue(p) >> 3);
        row[2 * x] = uint8_t(v);
        row[2 * x + 1] = uint8_t(v >> 8);
        continue;
      }
      const size_t at = size_t(x) * size_t(bits / 8);
      row[at] = PixelBlue(p);
      row[at + 1] = PixelGreen(p);
      row[at + 2] = PixelRed(p);
      if (bits == 32) row[at + 3] = 0;
    }
  }
  return out;
}

// A fresh folder, made the data folder for the test's lifetime.
class TempDataFolder : public TempFolder {
public:
  explicit TempDataFolder(const std::string& tag) : TempFolder(tag, AsDataFolder) {}
};

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace bmpfix
