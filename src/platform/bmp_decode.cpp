// Reads the pixels of checked Windows bitmap files: colour tables, packed
// indexes, run-length streams and true-colour values with their bit masks.
#include "platform/bmp_decode.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/errors.h"
#include "platform/little_endian.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// A file whose structure is sound but whose pixels have no colour we read.
[[noreturn]] void Unreadable() { throw EInvalidGraphic(Words(Msg::PixelsUnreadable)); }

// The red, green and blue bits of a true-colour pixel value.
struct ColorMasks {
  uint32_t red, green, blue;
  bool operator==(const ColorMasks&) const = default;
};
constexpr ColorMasks k555{0x7C00, 0x03E0, 0x001F};
constexpr ColorMasks k565{0xF800, 0x07E0, 0x001F};
constexpr ColorMasks k888{0xFF0000, 0x00FF00, 0x0000FF};  // our own pixel layout

// Bit-field layouts the game's pictures could always be read in: red, green,
// blue and alpha mask as the file declares them. A file declares its alpha
// mask only in a header of 56 bytes or more, else it counts as 0. The pixels
// are read with the file's red, green and blue masks; the alpha bits are
// never shown.
struct BitFieldLayout {
  int bits;
  uint32_t red, green, blue, alpha;
};
constexpr BitFieldLayout kBitFieldLayouts[] = {
    {16, 0x7C00, 0x03E0, 0x001F, 0x0000},
    {16, 0x001F, 0x03E0, 0x7C00, 0x0000},  // 5-5-5
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {16, 0xF000, 0x0F00, 0x00F0, 0x000F},  // 4-4-4 with alpha
    {16, 0x000F, 0x00F0, 0x0F00, 0xF000},
    {16, 0x00F0, 0x0F00, 0xF000, 0x000F},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {16, 0xF800, 0x07C0, 0x003E, 0x0001},  // 5-5-5 with alpha
    {16, 0x001F, 0x03E0, 0x7C00, 0x8000},
    {16, 0x003E, 0x07C0, 0xF800, 0x0001},
    {16, 0xF800, 0x07E0, 0x001F, 0x0000},
    {16, 0x001F, 0x07E0, 0xF800, 0x0000},                  // 5-6-5
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000},  // 8-8-8, the alpha byte in any place
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x00000000},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00000000},
    {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x00000000},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},  // 10-10-10 with alpha
};

// The masks a bit-field picture is read with, or false for an unknown layout.
// Two quirks of the loader the pictures were first read with stay: a file
// without a red mask is read in the depth's usual layout whatever its other
// masks say, and 6-5-5 from the low bits up is read as 5-6-5 from the top.
bool BitFieldMasks(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, ColorMasks& read) {
  if (red == 0) {
    read = bits == 16 ? k565 : k888;
    return true;
  }
  if (bits == 16 && red == 0x003F && green == 0x07C0 && blue == 0xF800 && alpha == 0) {
    read = k565;
    return true;
  }
  for (const BitFieldLayout& l : kBitFieldLayouts) {
    if (l.bits == bits && l.red == red && l.green == green && l.blue == blue && l.alpha == alpha) {
      read = {red, green, blue};
      return true;
    }
  }
  return false;
}

// The masks of a true-colour picture: its bit fields, or the depth's layout
// for a file without them (16 bits: 5-5-5; 24 and 32 bits: 8-8-8).
ColorMasks TrueColorMasks(const uint8_t* data, const BmpFacts& facts) {
  if (facts.compression != kBitFields) return facts.bitCount == 16 ? k555 : k888;
  // The masks follow the 40-byte part of the header, inside a larger header
  // or after a header of exactly 40 bytes; alpha only inside 56 bytes and up.
  const uint8_t* masks = data + kFileHeaderSize + 40;
  const uint32_t alpha = facts.infoSize >= 56 ? Get32(masks + 12) : 0;
  ColorMasks read{};
  if (!BitFieldMasks(facts.bitCount, Get32(masks), Get32(masks + 4), Get32(masks + 8), alpha, read)) Unreadable();
  return read;
}

using ColorTable = std::array<Pixel, 256>;

// The colours of indexes 0 .. 255: the file's table right after the header
// (3 bytes an entry in the core header, else 4), black beyond its entries.
ColorTable ReadColorTable(const uint8_t* data, const BmpFacts& facts) {
  ColorTable table{};
  const bool core = facts.infoSize == 12;
  const uint32_t entries = facts.colorsUsed != 0 ? facts.colorsUsed : uint32_t(1) << facts.bitCount;
  const uint8_t* entry = data + kFileHeaderSize + facts.infoSize;
  for (uint32_t i = 0; i < entries; ++i, entry += core ? 3 : 4) table[i] = MakePixel(entry[2], entry[1], entry[0]);
  return table;
}

size_t StoredRowBytes(const BmpFacts& facts) { return ((size_t(facts.width) * size_t(facts.bitCount) + 31) / 32) * 4; }

// Where picture row y (counted from the top) is stored.
const uint8_t* StoredRow(const uint8_t* data, const BmpFacts& facts, int y) {
  const int stored = facts.topDown ? y : facts.height - 1 - y;
  return data + facts.pixelOffset + size_t(stored) * StoredRowBytes(facts);
}

// Uncompressed indexes of 1, 4 or 8 bits, the leftmost pixel in the highest
// bits of its byte. An index beyond a short table makes the picture unreadable.
void DecodeIndexed(const uint8_t* data, const BmpFacts& facts, Pixel* out) {
  const ColorTable table = ReadColorTable(data, facts);
  const uint32_t known = facts.colorsUsed != 0 ? facts.colorsUsed : 256;
  const int bits = facts.bitCount;
  const uint32_t valueMask = (uint32_t(1) << bits) - 1;
  for (int y = 0; y < facts.height; ++y, out += facts.width) {
    const uint8_t* row = StoredRow(data, facts, y);
    for (int x = 0; x < facts.width; ++x) {
      const size_t bit = size_t(x) * size_t(bits);
      const uint32_t index = uint32_t(row[bit / 8] >> (8 - bits - int(bit % 8))) & valueMask;
      if (index >= known) Unreadable();
      out[x] = table[index];
    }
  }
}

// Uncompressed true colour of 16, 24 or 32 bits, lowest byte first.
void DecodeTrueColor(const uint8_t* data, const BmpFacts& facts, Pixel* out) {
  const ColorMasks masks = TrueColorMasks(data, facts);
  const int bytes = facts.bitCount / 8;
  for (int y = 0; y < facts.height; ++y, out += facts.width) {
    const uint8_t* p = StoredRow(data, facts, y);
    if (masks == k888) {  // blue, green, red: our own layout already
      for (int x = 0; x < facts.width; ++x, p += bytes) out[x] = MakePixel(p[2], p[1], p[0]);
      continue;
    }
    for (int x = 0; x < facts.width; ++x, p += bytes) {
      const uint32_t raw = bytes == 2 ? Get16(p) : bytes == 3 ? Get16(p) | uint32_t(p[2]) << 16 : Get32(p);
      out[x] = MakePixel(WidenChannel(raw, masks.red), WidenChannel(raw, masks.green), WidenChannel(raw, masks.blue));
    }
  }
}

// A run-length stream (RLE8, or RLE4 with two pixels a byte), rows from the
// bottom. Pixels the stream skips (jumps, short rows, an early end) keep the
// colour of index 0.
void DecodeRunLength(const uint8_t* data, const BmpFacts& facts, Pixel* out) {
  const ColorTable table = ReadColorTable(data, facts);
  const bool rle4 = facts.compression == kRle4;
  std::fill(out, out + size_t(facts.width) * size_t(facts.height), table[0]);
  const uint8_t* p = data + facts.pixelOffset;
  int x = 0;
  int row = 0;  // from the bottom, as stored
  // Pixel n of a run or literal: RLE4 takes the high nibble first.
  auto nibble = [](uint8_t byte, int n) { return n % 2 == 0 ? byte >> 4 : byte & 0x0F; };
  // The row being written, top-down; only asked for while a run places pixels,
  // which the checks keep inside the picture.
  auto line = [&] { return out + size_t(facts.height - 1 - row) * size_t(facts.width); };
  for (;;) {
    const uint8_t first = p[0];
    const uint8_t second = p[1];
    p += 2;
    if (first > 0) {  // a run of one value, or of two alternating nibbles
      Pixel* at = line() + x;
      for (int n = 0; n < first; ++n) at[n] = table[rle4 ? nibble(second, n) : second];
      x += first;
      continue;
    }
    switch (second) {
      case 0:  // end of row
        x = 0;
        ++row;
        break;
      case 1:  // end of picture
        return;
      case 2:  // jump right and up
        x += p[0];
        row += p[1];
        p += 2;
        break;
      default: {  // literal pixels, padded to a 16-bit boundary
        Pixel* at = line() + x;
        for (int n = 0; n < second; ++n) at[n] = table[rle4 ? nibble(p[n / 2], n) : p[n]];
        x += second;
        const size_t bytes = rle4 ? (size_t(second) + 1) / 2 : size_t(second);
        p += (bytes + 1) & ~size_t(1);
      }
    }
  }
}

}  // namespace

uint8_t WidenChannel(uint32_t raw, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (raw & mask) >> shift;
  return max == 255 ? uint8_t(value) : uint8_t((uint64_t(value) * 255 + max / 2) / max);
}

std::vector<Pixel> DecodeBitmapPixels(const uint8_t* data, const BmpFacts& facts) {
  std::vector<Pixel> pixels(size_t(facts.width) * size_t(facts.height));
  if (facts.compression == kRle8 || facts.compression == kRle4) {
    DecodeRunLength(data, facts, pixels.data());
  } else if (facts.bitCount <= 8) {
    DecodeIndexed(data, facts, pixels.data());
  } else {
    DecodeTrueColor(data, facts, pixels.data());
  }
  return pixels;
}
