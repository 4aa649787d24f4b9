// Reads the pixels of a Windows bitmap file whose structure has been checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bmp_check.h"
#include "platform/color.h"

// The picture of `data`, top row first, as 0x00RRGGBB. `facts` must be what
// CheckBitmapFile said of the same bytes: every row, table entry and run the
// reader touches is then known to lie inside the file and the picture.
//
// The colours are those the game's pictures have always been read with (SDL's
// bitmap loader): indexed pictures look their colours up in the file's table,
// where a run-length picture shows black for an index beyond a short table and
// its skipped pixels take colour 0; true-colour pictures go through one of the
// known mask layouts and are widened with WidenChannel.
// Raises EInvalidGraphic "die Bildpunkte lassen sich nicht lesen" for the two
// files that loader refused although their structure is sound: an
// uncompressed pixel naming a colour beyond a short colour table, and bit
// masks of no known layout.
std::vector<Pixel> DecodeBitmapPixels(const uint8_t* data, const BmpFacts& facts);

// One colour channel of a true-colour value, widened to 8 bits with rounding
// so that a full channel of any width becomes 255; 0 for an empty mask.
uint8_t WidenChannel(uint32_t raw, uint32_t mask);
