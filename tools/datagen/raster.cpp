// Artwork helpers for the generated pictures: colour mixing, shaded shapes,
// masks and outlines on a plain RGB raster.
#include "datagen/raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds and limits before narrowing, so 255.6 becomes 255 and -3 becomes 0 instead of wrapping
// round in the byte.
uint8_t Clamp8(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// A t outside 0 to 1 extrapolates beyond the two colours; only the channel limits hold it back.
Pixel Mix(Pixel a, Pixel b, double t) {
  auto ch = [t](uint8_t x, uint8_t y) { return Clamp8(x + (double(y) - double(x)) * t); };
  return Safe(MakePixel(ch(PixelRed(a), PixelRed(b)), ch(PixelGreen(a), PixelGreen(b)), ch(PixelBlue(a), PixelBlue(b))));
}

Pixel Scale(Pixel p, double f) {
  return Safe(MakePixel(Clamp8(PixelRed(p) * f), Clamp8(PixelGreen(p) * f), Clamp8(PixelBlue(p) * f)));
}

Pixel Safe(Pixel p) { return p == kKey ? MakePixel(255, 1, 255) : p; }

// A pixel belongs to the ellipse if its centre does: with cx 5 and rx 2 the widest row covers
// columns 3 to 6. A zero radius makes the quotients infinite or NaN, the test fails and nothing is
// drawn.
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, const Shader& shade) {
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0 && img.Inside(x, y)) img.Ref(x, y) = Safe(shade(x, y));
    }
}

void FillPolygon(Image& img, const std::vector<double>& xy, const Shader& shade) {
  // The last point joins back to the first, and the winding direction doesn't matter. An odd
  // trailing number is ignored.
  size_t n = xy.size() / 2;
  if (n < 3) return;
  double minY = xy[1], maxY = xy[1];
  for (size_t i = 0; i < n; ++i) {
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  // Even-odd scan conversion through pixel centres.
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      double ax = xy[2 * i], ay = xy[2 * i + 1];
      double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // One end of the edge counts as on the scan line and the other doesn't, so a corner exactly
      // at sy isn't counted twice where the outline passes through it. Level edges never match,
      // which also keeps by - ay from being zero.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit. Crossings at 2.0 and 5.0 fill columns 2, 3 and
    // 4, whose centres lie between them.
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int x = int(std::ceil(xs[k] - 0.5)); x + 0.5 <= xs[k + 1]; ++x)
        if (img.Inside(x, y)) img.Ref(x, y) = Safe(shade(x, y));
  }
}

void PaintMask(Image& img, const Mask& m, int ox, int oy, const Shader& shade) {
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.Get(x, y) && img.Inside(ox + x, oy + y)) img.Ref(ox + x, oy + y) = Safe(shade(ox + x, oy + y));
}

Mask Dilate(const Mask& m) {
  // The result keeps the mask's size, so growth past the border is lost; leave a one-pixel margin
  // for a full ring.
  Mask out(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      bool any = false;
      for (int dy = -1; dy <= 1 && !any; ++dy)
        for (int dx = -1; dx <= 1 && !any; ++dx) any = m.Get(x + dx, y + dy);
      out.Put(x, y, any);
    }
  return out;
}

void Outline(Image& img, Pixel colour, bool diagonals) {
  // Neighbours are read from this copy. Read from img, freshly painted ring pixels would count as
  // opaque and the outline would spread right and down.
  Image src = img;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (src.At(x, y) != kKey) continue;
      bool touch = false;
      for (int dy = -1; dy <= 1 && !touch; ++dy)
        for (int dx = -1; dx <= 1 && !touch; ++dx) {
          if (!diagonals && dx != 0 && dy != 0) continue;
          touch = src.Opaque(x + dx, y + dy);
        }
      if (touch) img.Ref(x, y) = Safe(colour);
    }
}
