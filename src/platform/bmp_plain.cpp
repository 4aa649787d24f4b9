// The uncompressed bitmap kinds decoded without SDL, for the web build.
#include "platform/bmp_plain.h"

#include <algorithm>
#include <bit>

#include "platform/errors.h"

namespace {

// Turns the bytes of an uncompressed bitmap into top-down pixels. The byte helpers assemble
// little-endian numbers whatever the host's order or alignment. DecodePlainBitmap first builds a
// colour table or channel masks, then converts row by row, and finally checks indexes against a
// short table. Only the table read is bounded by size, so facts must belong to the same bytes.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

// One channel widened to 8 bits with rounding, so a full channel of any width is 255.
uint8_t Channel(uint32_t raw, uint32_t mask) {
  // An empty mask has 32 trailing zeros, and shifting by 32 would be undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (raw & mask) >> shift;
  // Adding max / 2 rounds to nearest: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 = 132.
  return max == 255 ? uint8_t(value) : uint8_t((uint64_t(value) * 255 + max / 2) / max);
}

}  // namespace

std::vector<Pixel> DecodePlainBitmap(const uint8_t* data, size_t size, const BmpFacts& facts) {
  if (facts.compression == 1 || facts.compression == 2)
    throw EInvalidGraphic("komprimierte Bilder liest diese Fassung nicht");
  const uint8_t* info = data + 14;
  const uint32_t infoSize = U32(info);
  const bool core = infoSize == 12;
  const int bits = facts.bitCount;

  // The colour table of an indexed picture. A pixel beyond the table's
  // entries is refused, as SDL refuses it.
  std::vector<Pixel> table;
  size_t tableSize = 256;
  if (bits <= 8) {
    // All 256 slots exist, so the pixel loop can look up any index before the range check; entries
    // not read stay black.
    table.assign(256, 0);
    const uint32_t used = core ? 0 : U32(info + 32);
    // A count of 0 means the full table, 16 entries at 4 bits.
    const size_t entries = used != 0 ? used : size_t(1) << bits;
    const uint8_t* entry = info + infoSize;
    const size_t step = core ? 3 : 4;
    tableSize = std::min<size_t>(entries, 256);
    for (size_t i = 0; i < entries && i < 256 && entry + step <= data + size; ++i, entry += step)
      table[i] = MakePixel(entry[2], entry[1], entry[0]);
  }
  // The masks of 16- and 32-bit pictures: the file's bit fields, or the defaults.
  uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  if (bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  if (facts.compression == 3) {
    for (int i = 0; i < 3; ++i) masks[i] = U32(info + 40 + 4 * i);
  }

  // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
  const size_t rowBytes = ((size_t(facts.width) * size_t(bits) + 31) / 32) * 4;
  const uint8_t* pixelData = data + U32(data + 10);
  std::vector<Pixel> pixels(size_t(facts.width) * size_t(facts.height));
  for (int y = 0; y < facts.height; ++y) {
    // Bottom-up files store the last row first: at height 3, output row 0 comes from stored row 2.
    const int stored = facts.topDown ? y : facts.height - 1 - y;
    const uint8_t* row = pixelData + size_t(stored) * rowBytes;
    Pixel* out = pixels.data() + size_t(y) * size_t(facts.width);
    for (int x = 0; x < facts.width; ++x) {
      switch (bits) {
        case 1: out[x] = table[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: out[x] = table[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15]; break;
        case 8: out[x] = table[row[x]]; break;
        case 24: out[x] = MakePixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
          const uint32_t raw = bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
          out[x] = MakePixel(Channel(raw, masks[0]), Channel(raw, masks[1]), Channel(raw, masks[2]));
        }
      }
    }
  }
  if (bits <= 8 && tableSize < 256) {
    for (int y = 0; y < facts.height; ++y) {
      const int stored = facts.topDown ? y : facts.height - 1 - y;
      const uint8_t* row = pixelData + size_t(stored) * rowBytes;
      for (int x = 0; x < facts.width; ++x) {
        const size_t bit = size_t(x) * size_t(bits);
        // At 4 bits, x = 3 starts at bit 12: byte 1, shift 0, the low half.
        const size_t index = (row[bit / 8] >> (8 - bits - int(bit % 8))) & ((1u << bits) - 1);
        if (index >= tableSize) throw EInvalidGraphic("die Bildpunkte lassen sich nicht lesen");
      }
    }
  }
  return pixels;
}
