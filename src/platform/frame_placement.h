// Where the frame goes on a screen (the window's client area, or the whole
// display in fullscreen): the largest whole multiple of its size that fits,
// centred, black around it; and the copy of a frame into such a screen.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/color.h"

// The frame's rectangle on the screen, in screen pixels.
struct FramePlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FramePlace&) const = default;
};

// The frame at the largest whole scale that fits the screen, centred (an odd
// pixel left over goes to the right or bottom). A screen smaller than the frame
// itself (a window manager that ignores the window's minimum size) gets the
// frame shrunk to the largest size of its proportions that fits, so nothing is
// ever cut off. An empty frame or screen places nothing.
FramePlace PlaceFrame(int frameW, int frameH, int screenW, int screenH);

// The screen (screenW x screenH pixels, rows one after another) filled with
// black and the frame drawn nearest-neighbour into its place; a null frame
// leaves the screen black.
void ComposeScreen(const Pixel* frame, int frameW, int frameH, const FramePlace& place, std::vector<Pixel>& screen,
                   int screenW, int screenH);

// The frame drawn `scale` times its size (1 or more) at `target`, whose rows lie
// `targetPitch` pixels apart (at least frameW * scale): the pixels ComposeScreen
// gives a place of a whole multiple, without its black around. Each frame row
// is written once, every pixel `scale` times across in wide stores, and then
// copied down for the other `scale` - 1 rows; nothing outside the frame's
// frameW * scale x frameH * scale pixels is written. The window draws its
// frames with it where no graphics card scales them.
void ScaleFrameWhole(const Pixel* frame, int frameW, int frameH, int scale, Pixel* target, size_t targetPitch);
