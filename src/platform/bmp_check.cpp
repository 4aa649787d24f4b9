// Structural checks of Windows bitmap files: every size, offset and run is
// proven to lie inside the file and the picture, so a malformed file is
// reported as invalid and never reaches the decoder.
#include "platform/bmp_check.h"

#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/little_endian.h"

namespace {

constexpr uint64_t kFileHeaderSize = 14;
// Sides are held in an int everywhere after the check.
constexpr int64_t kMaxSide = INT32_MAX;
constexpr int64_t kMaxPixels = int64_t(kMaxBitmapPixels);

constexpr uint32_t kPlain = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// The loader's one message, with what is wrong after it.
[[noreturn]] void Invalid(Msg why) { throw EInvalidGraphic(Words(why)); }

// A signed 32-bit field; the caller has checked that the bytes exist.
int64_t S32(const uint8_t* p) {
  const uint32_t u = Get32(p);
  return u < 0x80000000u ? int64_t(u) : int64_t(u) - (int64_t(1) << 32);
}

bool KnownInfoSize(uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool KnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

bool CompressionFits(uint32_t compression, int bits) {
  switch (compression) {
    case kPlain: return true;
    case kRle8: return bits == 8;
    case kRle4: return bits == 4;
    case kBitFields: return bits == 16 || bits == 32;
    default: return false;
  }
}

// Follows a run-length stream through the picture without writing pixels:
// every run must stay inside its row, every row inside the picture, and the
// stream must reach its end marker before the file ends.
void WalkRunLengths(const uint8_t* data, size_t size, uint64_t pos, const BmpFacts& facts) {
  const bool rle4 = facts.compression == kRle4;
  int64_t x = 0;
  int64_t row = 0;  // counted from the bottom, as stored
  auto placePixels = [&](int64_t count) {
    if (row >= facts.height || x + count > facts.width) Invalid(Msg::RunsOutside);
    x += count;
  };
  for (;;) {
    if (pos + 2 > size) Invalid(Msg::RunsCut);
    const uint8_t first = data[pos];
    const uint8_t second = data[pos + 1];
    pos += 2;
    if (first > 0) {  // a run of one value (RLE4: two alternating nibbles)
      placePixels(first);
      continue;
    }
    switch (second) {
      case 0:  // end of row
        x = 0;
        if (++row > facts.height) Invalid(Msg::RunsOutside);
        break;
      case 1:  // end of picture
        return;
      case 2:  // jump right and up
        if (pos + 2 > size) Invalid(Msg::RunsCut);
        x += data[pos];
        row += data[pos + 1];
        pos += 2;
        if (x > facts.width || row > facts.height) Invalid(Msg::RunsOutside);
        break;
      default: {  // literal pixels, padded to a 16-bit boundary
        placePixels(second);
        const uint64_t bytes = rle4 ? (uint64_t(second) + 1) / 2 : uint64_t(second);
        pos += (bytes + 1) & ~uint64_t(1);
        if (pos > size) Invalid(Msg::RunsCut);
      }
    }
  }
}

// Colour-table entries the file declares: the used count, or the full table.
uint64_t PaletteEntries(uint32_t used, int bits) {
  if (used != 0) return used;
  return bits <= 8 ? uint64_t(1) << bits : 0;
}

}  // namespace

BmpFacts CheckBitmapFile(const uint8_t* data, size_t size) {
  if (size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') Invalid(Msg::NotBmp);
  const uint32_t declaredSize = Get32(data + 2);  // 0 from some writers: unknown
  const uint64_t pixelOffset = Get32(data + 10);
  const uint32_t infoSize = Get32(data + 14);
  if (declaredSize > size) Invalid(Msg::ShorterThanHeader);
  if (!KnownInfoSize(infoSize)) Invalid(Msg::UnknownHeader);
  const uint64_t infoEnd = kFileHeaderSize + infoSize;
  if (infoEnd > size) Invalid(Msg::EndsInInfo);

  const uint8_t* info = data + kFileHeaderSize;
  const bool core = infoSize == 12;
  const int64_t width = core ? int64_t(Get16(info + 4)) : S32(info + 4);
  const int64_t signedHeight = core ? int64_t(Get16(info + 6)) : S32(info + 8);
  const uint32_t planes = Get16(info + (core ? 8 : 12));
  const int bits = int(Get16(info + (core ? 10 : 14)));
  const uint32_t compression = core ? kPlain : Get32(info + 16);
  const uint32_t used = core ? 0 : Get32(info + 32);

  const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide) Invalid(Msg::BadSides);
  if (planes != 1 || !KnownBitCount(bits)) Invalid(Msg::DepthUnsupported);
  if (!CompressionFits(compression, bits)) Invalid(Msg::CompressionUnsupported);
  const bool runLength = compression == kRle8 || compression == kRle4;
  if (runLength && width * height > kMaxPixels) Invalid(Msg::RunsTooManyPixels);
  if (runLength && signedHeight < 0) Invalid(Msg::RunsTopDown);

  // Bit masks follow a 40-byte header; larger headers hold them inside.
  uint64_t tableStart = infoEnd;
  if (compression == kBitFields && infoSize == 40) tableStart += 12;
  if (tableStart > size) Invalid(Msg::EndsBeforeMasks);

  const uint64_t entries = PaletteEntries(used, bits);
  if (bits <= 8 && entries > (uint64_t(1) << bits)) Invalid(Msg::MoreColoursThanDepth);
  if (tableStart + entries * (core ? 3 : 4) > size) Invalid(Msg::EndsInColourTable);

  if (pixelOffset < infoEnd || pixelOffset >= size) Invalid(Msg::PixelsOutside);

  BmpFacts facts;
  facts.width = int(width);
  facts.height = int(height);
  facts.topDown = signedHeight < 0;
  facts.bitCount = bits;
  facts.compression = compression;
  facts.infoSize = infoSize;
  facts.pixelOffset = uint32_t(pixelOffset);
  facts.colorsUsed = used;
  if (runLength) {
    WalkRunLengths(data, size, pixelOffset, facts);
  } else {
    const uint64_t rowBytes = ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4;
    if (pixelOffset + rowBytes * uint64_t(height) > size) Invalid(Msg::EndsBeforeLastPixel);
    // A file of one bit per pixel backs 32 times the pixels of one of 32 bits.
    if (width * height > kMaxPixels) Invalid(Msg::TooManyPixels);
  }
  return facts;
}
