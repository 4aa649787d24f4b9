// Text for the generated pictures as coverage masks that the picture makers
// shade. Words are in the platform's pixel font; the artwork has fonts of its
// own that the platform's has no match for: a compact 6-row font for the
// head-up labels, 7x11 figures for the digit pictures and the road, 3x5 figures
// for the speedometer's scale, and the big letters of the title.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "datagen/raster.h"

struct PixelFont {
  int height = 0;
  int spacing = 1;                                  // blank columns between glyphs
  std::map<char, std::vector<std::string>> glyphs;  // rows of '#' and '.'
};

const PixelFont& LabelFont();   // capitals; 6 rows, so a label with outline is 8 rows high
const PixelFont& FigureFont();  // digits and . : / + - ; 11 rows, 7 columns
const PixelFont& TitleFont();   // the letters of "Plinor"; 14 rows
const PixelFont& DialFont();    // digits for the speedometer's scale; 5 rows, 3 columns

// Width in font pixels of the text (before scaling).
int TextWidth(const PixelFont& font, const std::string& text);

// The text as a mask, every font pixel a scale x scale block. With smoothing,
// outer corners of the blocks are cut and inner corners filled along the
// diagonal, so enlarged letters look drawn rather than blocky.
Mask TextMask(const PixelFont& font, const std::string& text, int scale, bool smooth);

// The same for words in the platform's pixel font (the one of the message
// boxes), down to the lowest row that has ink.
Mask WordMask(const std::string& text, int scale, bool smooth);
