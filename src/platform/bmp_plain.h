// Decodes the uncompressed kinds of Windows bitmap without SDL: the web build
// has no SDL, and the game's generated pictures are all of these kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bmp_check.h"
#include "platform/color.h"

// Top-down 0x00RRGGBB pixels of a file CheckBitmapFile admitted with these
// facts, as SDL gives them: indexed pictures through their colour table, 16-,
// 24- and 32-bit ones through their masks (the default ones unless the file
// gives bit fields). A run-length file, and a pixel whose index lies beyond
// the colour table, raise EInvalidGraphic.
std::vector<Pixel> DecodePlainBitmap(const uint8_t* data, size_t size, const BmpFacts& facts);
