// Checks the structure of a Windows bitmap file before any decoder touches it.
#pragma once

#include <cstddef>
#include <cstdint>

// What the headers of a well-formed bitmap file say about its picture.
struct BmpFacts {
  int width = 0;
  int height = 0;       // rows, always positive
  bool topDown = false; // rows stored from the top (negative height in the file)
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
