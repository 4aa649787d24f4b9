// The frame surface and its canvas: picture copies, pen lines, and the device
// context through which the palette frame buffer presents itself, with flat
// rectangles for whoever draws into a device context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"

// Raw access to a 32-bit surface, the stand-in for the old device context.
// Whoever writes through it must stay inside width x height.
struct TDeviceContext {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};

// Fills the w x h pixels whose top-left corner is (x, y) with the colour, cut
// off at every edge of the context; an empty or negative size fills nothing.
// Flat areas for whatever draws straight into a context, as the message box does.
void FillRect(const TDeviceContext& dc, int64_t x, int64_t y, int64_t w, int64_t h, Pixel colour);

class TCanvas {
public:
  TCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  Pixel At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

  // Copies the picture unscaled with its top-left corner at (x, y), cut off at
  // every edge. A transparent picture leaves out its transparent colour; a
  // picture without image, or none at all, draws nothing.
  void Draw(int x, int y, const TBitmap& picture);
  void Draw(int x, int y, const TBitmap* picture);

  // The colour of the lines drawn next: a solid line one pixel wide.
  struct TPen {
    TColor Color = clBlack;
  } Pen;

  // Moves the pen without drawing.
  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y): the start pixel is drawn, the end
  // pixel is not, and the pen ends at (x, y). Clipped to the surface.
  void LineTo(int x, int y);

  // The device context of the surface. Taking it counts as a change of the
  // surface, since the caller may write through it.
  TDeviceContext Handle();

  // Counts changes, so the window knows when there is a new picture to show.
  uint64_t Version() const { return version_; }

private:
  void Plot(int x, int y, Pixel p);

  int width_;
  int height_;
  std::vector<Pixel> pixels_;
  int penX_ = 0;
  int penY_ = 0;
  uint64_t version_ = 0;
};
