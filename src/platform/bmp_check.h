// Checks the structure of a Windows bitmap file before any decoder touches it.
#pragma once

#include <cstddef>
#include <cstdint>

// The most pixels a picture may have, stored plain or run-length: 16 Mi,
// 4096 x 4096 or 64 MiB decoded, several times the largest picture the game
// ships (the 2100 x 2100 sky). A run-length picture could otherwise claim a
// huge area in a few bytes, and a plain one of one bit per pixel 32 times
// what its file would hold at 32 bits.
constexpr size_t kMaxBitmapPixels = size_t(1) << 24;

// The largest file of the largest picture admitted, stored without gaps: the
// file header, the largest info header, a full colour table (or the bit
// masks, which are smaller) and rows of at most 4 bytes per pixel, which is
// 64 MiB and 1162 bytes, rounded up to 65 MiB. A larger file holds more than
// any picture needs and is refused before it is read.
constexpr size_t kMaxBitmapFileBytes = (((14 + 124 + 1024 + 4 * kMaxBitmapPixels) >> 20) + 1) << 20;
static_assert(kMaxBitmapFileBytes == size_t(65) << 20);

// What the headers of a well-formed bitmap file say about its picture.
struct BmpFacts {
  int width = 0;
  int height = 0;        // rows, always positive
  bool topDown = false;  // rows stored from the top (negative height in the file)
  int bitCount = 0;
  uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t infoSize = 0;     // 12 for the old core header, else 40 and up
  uint32_t pixelOffset = 0;  // where the pixel data starts in the file
  uint32_t colorsUsed = 0;   // colour-table entries the header names; 0 for a full table
};

// Returns the picture's facts, or raises EInvalidGraphic "Bitmap ist ungültig
// (<what is wrong>)" when anything in the file is malformed: headers, colour table, pixel data or
// run-length stream that do not fit the file or the picture.
BmpFacts CheckBitmapFile(const uint8_t* data, size_t size);
