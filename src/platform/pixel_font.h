// A small pixel font of our own for the platform's message boxes: ASCII and the
// German letters (ä ö ü Ä Ö Ü ß), texts in UTF-8.
#pragma once

#include <string>

#include "platform/canvas.h"

constexpr int kFontHeight = 8;  // rows per line of text, spacing included

// Width in pixels of the text drawn on one line.
int TextWidth(const std::string& utf8);

// Draws the text with its top-left corner at (x, y), clipped to the context.
void DrawText(TDeviceContext dc, int x, int y, const std::string& utf8, Pixel colour);
