// Head-up display pictures: figures on a 10-pixel pitch, the labels and the
// speedometer dial for a needle pivoting in the screen's top-left corner.
#include <cmath>

#include "datagen/fonts.h"
#include "datagen/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Pixel kInk = MakePixel(14, 12, 26);  // outlines: dark enough to read on sky, grass and road

// The mask painted with a vertical gradient and ringed with the ink colour.
Image Lettering(const Mask& m, int w, int h, Pixel top, Pixel bottom) {
  Image img(w, h);
  PaintMask(img, m, 1, 1, [&](int, int y) { return Mix(top, bottom, double(y - 1) / std::max(1, m.h - 1)); });
  Outline(img, kInk);
  return img;
}

}  // namespace

Image FigurePicture(char glyph) {
  Pixel top = MakePixel(255, 255, 255), bottom = MakePixel(250, 200, 60);
  if (glyph == '+') top = MakePixel(255, 150, 130), bottom = MakePixel(210, 30, 20);
  if (glyph == '-') top = MakePixel(170, 255, 160), bottom = MakePixel(30, 170, 60);
  Mask m = TextMask(FigureFont(), std::string(1, glyph), 1, false);
  return Lettering(m, 9, 13, top, bottom);
}

Image LabelPicture(const std::string& text) {
  Mask m = TextMask(LabelFont(), text, 1, false);
  return Lettering(m, m.w + 2, m.h + 2, MakePixel(255, 240, 150), MakePixel(255, 140, 30));
}

Image TachoPicture() {
  const int size = 57;  // radius 55 plus a clear last row and column
  Image img(size, size);
  const Pixel face = MakePixel(246, 241, 224), faceEdge = MakePixel(214, 206, 182);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = std::hypot(x + 0.5, y + 0.5);
      if (r > 55.5) continue;
      double theta = std::atan2(x + 0.5, y + 0.5);  // 0 straight down, growing to the right
      double k = theta * 256 / (2 * kPi);           // the needle's step count
      Pixel p;
      if (r > 52) p = Mix(MakePixel(120, 122, 134), MakePixel(36, 36, 46), (r - 52) / 3.5);
      else if (r > 51) p = MakePixel(20, 20, 28);
      else if (r > 40 && r < 48 && k >= 52) p = Mix(MakePixel(240, 60, 40), MakePixel(190, 20, 20), (r - 40) / 8);
      else if (r > 40 && r < 48 && k >= 42) p = MakePixel(250, 200, 60);
      else p = Mix(face, faceEdge, std::pow(r / 51, 3));
      if (r < 8) p = Mix(MakePixel(110, 110, 120), MakePixel(40, 40, 50), r / 8);
      img.Ref(x, y) = Safe(p);
    }
  // Ticks every 8 steps of the needle, long and bold every 16: a pixel is ink
  // when it lies within half the tick's width of the tick's ray.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = std::hypot(x + 0.5, y + 0.5);
      double k = std::atan2(x + 0.5, y + 0.5) * 256 / (2 * kPi);
      for (int tick = 0; tick <= 64; tick += 8) {
        bool major = tick % 16 == 0;
        double across = r * std::abs(k - tick) * 2 * kPi / 256;
        if (r >= (major ? 37 : 43) && r <= 50 && across < (major ? 1.1 : 0.6)) img.Ref(x, y) = MakePixel(28, 28, 40);
      }
    }
  return img;
}
