// A small pixel font of our own for the platform's message boxes: ASCII and the
// German letters (ä ö ü Ä Ö Ü ß), texts in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

constexpr int kFontHeight = 8;  // rows per line of text, spacing included

// Width in pixels of the text drawn on one line.
int TextWidth(const std::string& utf8);

// Draws the text with its top-left corner at (x, y), clipped to the context.
void DrawText(TDeviceContext dc, int x, int y, const std::string& utf8, Pixel colour);

// Breaks the text at spaces, and at its own line breaks, into lines no wider
// than width pixels; a word wider than that is split between letters.
std::vector<std::string> WrapText(const std::string& utf8, int width);

// The text cut to fit width pixels, ending in "..." when something was left out.
std::string FitText(const std::string& utf8, int width);
