// Head-up display pictures: figures on a 10-pixel pitch, the labels and the
// speedometer, a corner gauge for a needle pivoting in the screen's top-left corner.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "datagen/fonts.h"
#include "datagen/pictures.h"
#include "present/hud.h"
#include "race/race_rules.h"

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

// The speedometer: a round gauge whose centre sits in the screen's top-left
// corner, so that a quarter of it shows. A metal bezel runs along the quarter
// circle and down both screen edges; on the face the scale runs from 0 at the
// bottom, along the left edge, to the top edge, each mark where the needle
// points at that speed (the needle's rule in the display, the travel factor's
// in the race rules), so the scale reads as the needle does. The throttle takes
// the vehicle to kThrottleLimit; the red band beyond it, up to the top edge, is
// the range only a boost reaches. Figures give the speed in hundreds.
Image TachoPicture() {
  const int size = 57;           // radius 55 plus a clear last row and column
  const double outer = 55.5;     // the bezel's outer rim
  const double faceEdge = 51.5;  // where the face meets the bezel along the circle
  const double edgeBezel = 3;    // the bezel's width along the screen edges
  Image img(size, size);

  // The needle's direction at a speed, in 1/256 turns from straight down.
  auto stepAt = [](int speed) { return double(NeedleStepFor(StrideOf(speed))); };
  // The direction of a pixel's centre in the same measure.
  auto stepOf = [](int x, int y) { return std::atan2(x + 0.5, y + 0.5) * 256 / (2 * kPi); };

  const Pixel metalLight = MakePixel(196, 198, 210), metalDark = MakePixel(52, 54, 66);
  const Pixel rimLine = MakePixel(20, 20, 28);
  const Pixel face = MakePixel(246, 241, 224), faceShade = MakePixel(210, 202, 178);
  const Pixel ink = MakePixel(28, 28, 40);
  const double boostFrom = stepAt(kThrottleLimit);

  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5, y + 0.5);
      if (r > outer) continue;
      const double k = stepOf(x, y);
      // How far into the bezel a pixel lies: 0 at the face, 1 at its outer side.
      const double intoArc = (r - faceEdge) / (outer - faceEdge);
      const double intoEdge = (edgeBezel - std::min(x, y) - 0.5) / edgeBezel;
      const double into = std::max(intoArc, intoEdge);
      Pixel p;
      if (into > 0) {
        p = Mix(metalLight, metalDark, into);
      } else if (r > faceEdge - 1 || std::min(x, y) == int(edgeBezel)) {
        p = rimLine;  // a dark line between bezel and face
      } else if (r > 44 && k >= boostFrom) {
        p = Mix(MakePixel(250, 90, 50), MakePixel(196, 24, 20), (r - 44) / 6.5);
      } else {
        p = Mix(face, faceShade, std::pow(r / faceEdge, 3));
      }
      img.Ref(x, y) = Safe(p);
    }

  // The scale: a mark every 50, long and twice as wide every 100, each drawn
  // as a line out along the needle's ray to the rim.
  // A major mark is two lines side by side, a minor one a single line.
  static constexpr double kMajorSides[] = {-0.5, 0.5};
  static constexpr double kMinorSides[] = {0};
  for (int speed = 50; stepAt(speed) < 64; speed += 50) {
    const bool major = speed % 100 == 0;
    const double a = stepAt(speed) * 2 * kPi / 256;
    for (double r = major ? 41 : 45; r < faceEdge - 1; r += 0.25)
      for (double side : major ? std::span<const double>(kMajorSides) : std::span<const double>(kMinorSides)) {
        const int x = int(std::floor(r * std::sin(a) + side * std::cos(a)));
        const int y = int(std::floor(r * std::cos(a) - side * std::sin(a)));
        if (std::min(x, y) > int(edgeBezel)) img.Set(x, y, ink);  // on the face, never on a bezel
      }
  }

  // The figures inside the long marks, kept off the bezels.
  for (int hundreds = 0; stepAt(hundreds * 100) < 64; ++hundreds) {
    const Mask m = TextMask(DialFont(), std::to_string(hundreds), 1, false);
    const double a = stepAt(hundreds * 100) * 2 * kPi / 256;
    const int left = std::max(int(edgeBezel) + 2, int(std::lround(35 * std::sin(a) - m.w / 2.0)));
    const int top = std::max(int(edgeBezel) + 2, int(std::lround(35 * std::cos(a) - m.h / 2.0)));
    PaintMask(img, m, left, top, [&](int, int) { return ink; });
  }

  // The hub the needle turns on.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5, y + 0.5);
      if (r < 8) img.Ref(x, y) = Safe(Mix(MakePixel(150, 150, 162), MakePixel(40, 40, 50), r / 8));
    }
  return img;
}
