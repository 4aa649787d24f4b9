// How a message box looks inside the game window: a framed box with a caption
// bar, the text (wrapped to the width available) and an OK button, centred.
#pragma once

#include <vector>

#include "platform/backend.h"
#include "platform/canvas.h"

void DrawMessageBox(TDeviceContext dc, const MessageBoxView& box);

// The picture a back-end shows while a box is open: the box over its frame.
struct BoxFrame {
  std::vector<Pixel> pixels;
  int width = 0;
  int height = 0;
};

// Draws `box` over a copy of the game's surface, never over the surface itself;
// before the first frame (no surface), over the bare grey of a client area of
// clientWidth x clientHeight.
void DrawBoxFrame(BoxFrame& frame, const TCanvas* surface, int clientWidth, int clientHeight, const MessageBoxView& box);
