// A small RGB raster for the game's pictures, shaded pixel by pixel, and the
// artwork helpers the picture makers share (shaded shapes, masks, outlines,
// colour mixing). Lines, flat rectangles and words are the platform's: pen
// lines on its canvas, FillRect into Dc(), its pixel font through fonts.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/canvas.h"
#include "platform/color.h"

// The background of every transparent picture. No drawing colour may equal it:
// the game leaves out every pixel of the bottom-left pixel's colour.
constexpr Pixel kKey = MakePixel(255, 0, 255);

struct Image {
  int w = 0;
  int h = 0;
  std::vector<Pixel> px;

  Image() = default;
  Image(int width, int height, Pixel fill = kKey) : w(width), h(height), px(size_t(width) * size_t(height), fill) {}
  // What was drawn on the platform's canvas, to go on with shaded artwork.
  explicit Image(const TCanvas& canvas) : w(canvas.Width()), h(canvas.Height()), px(canvas.Pixels()) {}

  // The picture as a device context, for the platform's drawing (FillRect, DrawText).
  TDeviceContext Dc() { return TDeviceContext{px.data(), w, h, w}; }

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Pixel At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  Pixel& Ref(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
  // Sets a pixel, ignoring points outside the picture.
  void Set(int x, int y, Pixel p) {
    if (Inside(x, y)) Ref(x, y) = p;
  }
  bool Opaque(int x, int y) const { return Inside(x, y) && At(x, y) != kKey; }
};

// A one-bit coverage mask, the intermediate form of text and shapes.
struct Mask {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> on;

  Mask() = default;
  Mask(int width, int height) : w(width), h(height), on(size_t(width) * size_t(height), 0) {}
  bool Get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y) * size_t(w) + size_t(x)]; }
  void Put(int x, int y, bool v = true) {
    if (x >= 0 && y >= 0 && x < w && y < h) on[size_t(y) * size_t(w) + size_t(x)] = v ? 1 : 0;
  }
};

// Colour arithmetic.
Pixel Mix(Pixel a, Pixel b, double t);  // t = 0 gives a, 1 gives b
Pixel Scale(Pixel p, double f);         // brightness times f, clamped
// Never the key colour: a drawing colour that would equal it is nudged by one step of green.
Pixel Safe(Pixel p);

// Shapes, filled with a colour or with a colour chosen per pixel.
using Shader = std::function<Pixel(int x, int y)>;
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, const Shader& shade);
void FillPolygon(Image& img, const std::vector<double>& xy, const Shader& shade);  // x0,y0,x1,y1,...

// Paints every set pixel of the mask at (ox, oy) with the shader (given picture coordinates).
void PaintMask(Image& img, const Mask& m, int ox, int oy, const Shader& shade);
// The mask grown by one pixel in the eight directions (for outlines).
Mask Dilate(const Mask& m);
// Adds a ring of the colour around every opaque area (pixels that are key and touch opaque ones).
void Outline(Image& img, Pixel colour, bool diagonals = true);
