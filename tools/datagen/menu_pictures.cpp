// Title screen pictures: the "Plinor" lettering, the credit line and the
// button plates in their plain and highlighted looks.
#include <algorithm>
#include <cmath>

#include "datagen/fonts.h"
#include "datagen/pictures.h"

namespace {

const Pixel kInk = MakePixel(14, 10, 24);

// Gold-to-ember lettering with a bevel: lit edges on the upper left, shaded on the lower right.
Pixel TitleFill(const Mask& m, int x, int y) {
  // t runs from 0 on the top row to just under 1 on the last. The two ramps do not meet at 0.5:
  // the colour jumps there from gold to ember, a hard line across the middle of the letters.
  double t = double(y) / m.h;
  Pixel base = t < 0.5 ? Mix(MakePixel(255, 252, 214), MakePixel(255, 200, 50), t / 0.5)
                       : Mix(MakePixel(236, 112, 20), MakePixel(150, 26, 12), (t - 0.5) / 0.5);
  // A pixel is lit when the mask is empty a few pixels above or up and left of it, shaded when it
  // is empty to the right or down and right. In strokes so thin that both hold, the plain gradient
  // stays.
  bool lit = !m.Get(x - 2, y - 2) || !m.Get(x, y - 3);
  bool shaded = !m.Get(x + 2, y + 2) || !m.Get(x + 3, y);
  if (lit && !shaded) return Mix(base, MakePixel(255, 255, 255), 0.55);
  if (shaded && !lit) return Mix(base, MakePixel(60, 10, 0), 0.45);
  return base;
}

}  // namespace

Image TitlePicture() {
  const Mask m = TextMask(TitleFont(), "Plinor", 5, true);
  const int pad = 2, shadow = 3;
  // The margin equals the number of dilation passes below, which leaves the outline room on every
  // side.
  Mask ring(m.w + 2 * pad, m.h + 2 * pad);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) ring.Put(x + pad, y + pad, m.Get(x, y));
  for (int i = 0; i < pad; ++i) ring = Dilate(ring);
  // The shadow lies 3 pixels right and down, so the first three columns of the last three rows get
  // no paint and the bottom-left pixel stays background.
  Image img(ring.w + shadow, ring.h + shadow);
  // A half-tone drop shadow, then a thick dark outline, then the lettering.
  for (int y = 0; y < ring.h; ++y)
    for (int x = 0; x < ring.w; ++x)
      if (ring.Get(x, y) && (x + y) % 2 == 0) img.Ref(x + shadow, y + shadow) = MakePixel(10, 8, 20);
  PaintMask(img, ring, 0, 0, [](int, int) { return kInk; });
  // The callback receives picture coordinates; taking off the margin turns them back into the
  // mask's own for the bevel tests.
  PaintMask(img, m, pad, pad, [&](int x, int y) { return TitleFill(m, x - pad, y - pad); });
  return img;
}

Image NoticePicture() {
  Mask m = WordMask("(C) THE PLINOR DEVELOPERS", 1, false);
  Image img(240, m.h + 4);
  int x0 = (240 - m.w) / 2;
  PaintMask(img, m, x0, 2,
            [&](int, int y) { return Mix(MakePixel(255, 255, 255), MakePixel(190, 210, 240), (y - 2) / 7.0); });
  Outline(img, kInk);
  return img;
}

Image ButtonPicture(const std::string& text, int width, bool highlighted) {
  const int height = 30, radius = 7;
  Image img(width, height);
  const Pixel top = highlighted ? MakePixel(255, 226, 96) : MakePixel(72, 96, 150);
  const Pixel bottom = highlighted ? MakePixel(236, 110, 18) : MakePixel(26, 36, 74);
  const Pixel rimLight = highlighted ? MakePixel(255, 252, 220) : MakePixel(150, 176, 224);
  const Pixel rimDark = highlighted ? MakePixel(150, 54, 0) : MakePixel(12, 16, 40);
  // Rounded plate; the corner test keeps the four corners (and so the bottom-left pixel) clear.
  auto inside = [&](int x, int y) {
    // Measures the distance to the nearest point of the rectangle between the corner centres. (0,
    // 15) clamps to (7, 15), 7 away and beyond 6.7, so even the straight sides leave one clear
    // pixel around the plate. The width must be at least 15, or the clamp bounds cross.
    int cx = std::clamp(x, radius, width - 1 - radius), cy = std::clamp(y, radius, height - 1 - radius);
    return std::hypot(x - cx, y - cy) <= radius - 0.3;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!inside(x, y)) continue;
      // Along the left side column 1 becomes ink and column 2 the light rim, since their
      // neighbours one and two pixels out are clear.
      bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      bool upper = !inside(x, y - 2) || !inside(x - 2, y);
      bool lower = !inside(x, y + 2) || !inside(x + 2, y);
      Pixel p = Mix(top, bottom, double(y) / (height - 1));
      if (y < height / 2 - 1 && !edge) p = Mix(p, MakePixel(255, 255, 255), 0.12);  // glassy upper half
      if (upper && !lower) p = rimLight;
      if (lower && !upper) p = rimDark;
      if (edge) p = kInk;
      img.Ref(x, y) = Safe(p);
    }
  Mask m = WordMask(text, 2, true);
  int x0 = (width - m.w) / 2, y0 = (height - m.h) / 2;
  const Pixel ink = highlighted ? MakePixel(60, 20, 4) : MakePixel(8, 12, 30);
  const Pixel letters = highlighted ? MakePixel(255, 255, 255) : MakePixel(222, 230, 246);
  PaintMask(img, m, x0 + 1, y0 + 1, [&](int, int) { return ink; });
  PaintMask(img, m, x0, y0, [&](int, int y) {
    return highlighted ? letters : Mix(letters, MakePixel(160, 180, 220), double(y - y0) / m.h);
  });
  return img;
}
