// The player's racer seen from behind, its shadow and the eleven explosion
// frames, drawn from simple shaded shapes.
#include <algorithm>
#include <cmath>

#include "datagen/noise.h"
#include "datagen/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Shader Flat(Pixel p) {
  return [p](int, int) { return p; };
}
// A vertical gradient between two rows.
Shader Vertical(Pixel top, Pixel bottom, int y0, int y1) {
  return [=](int, int y) { return Mix(top, bottom, std::clamp(double(y - y0) / std::max(1, y1 - y0), 0.0, 1.0)); };
}

void Tyre(Image& img, int x0, int x1, int y0, int y1) {
  // Rubber with tread lines, a lighter shoulder on the outer side.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      bool corner = (y == y0 || y == y1) && (x == x0 || x == x1);
      if (corner) continue;
      Pixel p = (y - y0) % 4 == 1 ? MakePixel(46, 46, 52) : MakePixel(26, 26, 30);
      if (x == x0 + 1 || x == x1 - 1) p = MakePixel(70, 70, 78);
      img.Set(x, y, p);
    }
}

}  // namespace

Image PlayerPicture() {
  const int width = 86, height = 58;
  Image img(width, height);
  const Pixel red = MakePixel(214, 34, 30), redLight = MakePixel(255, 120, 96), redDark = MakePixel(110, 12, 14);
  const Pixel white = MakePixel(244, 244, 240), black = MakePixel(22, 22, 26);
  // Light from the upper left: a gentle sideways shade on every painted surface.
  auto lit = [](Shader base) { return [base](int x, int y) { return Scale(base(x, y), 1.08 - 0.16 * x / 85.0); }; };

  Tyre(img, 3, 19, 32, 55);
  Tyre(img, 66, 82, 32, 55);

  // Diffuser between the wheels, with fins, and the exhausts glowing in it.
  FillPolygon(img, {12, 42, 74, 42, 70, 54, 16, 54}, Vertical(MakePixel(74, 74, 82), MakePixel(28, 28, 34), 42, 54));
  for (int x = 22; x <= 64; x += 7) FillRect(img.Dc(), x, 48, 2, 6, MakePixel(16, 16, 20));
  for (double cx : {33.0, 53.0}) {
    FillEllipse(img, cx, 46.5, 4, 2.6, Flat(MakePixel(160, 160, 170)));
    FillEllipse(img, cx, 46.5, 2.6, 1.6, Flat(MakePixel(255, 150, 40)));
  }

  // Rear panel with rounded shoulders, a shine along its upper edge.
  FillPolygon(img, {6, 28, 9, 23, 14, 21, 72, 21, 77, 23, 80, 28, 80, 40, 76, 44, 10, 44, 6, 40},
              lit(Vertical(redLight, redDark, 21, 45)));
  FillPolygon(img, {10, 23, 14, 22, 72, 22, 76, 23, 76, 24, 10, 24}, lit(Flat(MakePixel(255, 170, 150))));
  // Cabin roof, the racing stripe over roof and panel, then the glass.
  FillPolygon(img, {26, 9, 60, 9, 66, 21, 20, 21}, lit(Vertical(redLight, red, 8, 21)));
  FillPolygon(img, {39, 9, 47, 9, 47, 44, 39, 44}, Vertical(white, MakePixel(196, 196, 192), 9, 44));
  FillPolygon(img, {29, 11, 57, 11, 62, 20, 24, 20}, Vertical(MakePixel(76, 104, 150), MakePixel(16, 22, 38), 11, 20));
  FillPolygon(img, {31, 12, 36, 12, 31, 19, 27, 19}, Flat(MakePixel(150, 180, 220)));
  // The driver's helmet behind the glass, visor dark.
  FillEllipse(img, 43, 16.5, 6, 4.5, Vertical(MakePixel(250, 232, 90), MakePixel(200, 140, 20), 12, 21));
  FillRect(img.Dc(), 38, 16, 11, 2, MakePixel(30, 30, 44));
  // Tail lights: a dark frame, a bright bar and a hot core.
  for (int x0 : {10, 59}) {
    FillRect(img.Dc(), x0, 26, 18, 7, MakePixel(96, 8, 10));
    FillRect(img.Dc(), x0 + 1, 27, 16, 5, MakePixel(255, 40, 30));
    FillRect(img.Dc(), x0 + 3, 28, 12, 3, MakePixel(255, 176, 140));
  }
  // Number plate.
  FillRect(img.Dc(), 35, 34, 17, 7, MakePixel(250, 220, 60));
  FillRect(img.Dc(), 35, 34, 17, 1, MakePixel(176, 146, 20));
  for (int x : {38, 39, 41, 42, 43, 45, 46, 48}) FillRect(img.Dc(), x, 36, 1, 3, black);

  // Rear wing on two struts, with red end plates.
  FillRect(img.Dc(), 29, 5, 3, 6, black);
  FillRect(img.Dc(), 55, 5, 3, 6, black);
  FillPolygon(img, {2, 2, 84, 2, 83, 8, 3, 8}, Vertical(MakePixel(96, 96, 108), MakePixel(20, 20, 26), 2, 8));
  FillRect(img.Dc(), 3, 2, 81, 1, MakePixel(210, 210, 220));
  FillPolygon(img, {0, 0, 4, 0, 4, 15, 0, 13}, lit(Vertical(redLight, redDark, 0, 15)));
  FillPolygon(img, {82, 0, 86, 0, 86, 13, 82, 15}, lit(Vertical(redLight, redDark, 0, 15)));

  Outline(img, MakePixel(8, 8, 12), false);
  return img;
}

Image ShadowPicture() {
  // A dithered ellipse: every other pixel, so the ground shows through.
  const int width = 58, height = 22;
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0 - 1);
      double r = dx * dx + dy * dy;
      if (r > 1) continue;
      bool on = (x + y) % 2 == 0 || (r < 0.45 && (x % 2 == 0));
      if (on) img.Ref(x, y) = MakePixel(12, 12, 18);
    }
  return img;
}

Image BoomPicture(int frame) {
  const int width = 100, height = 90;
  const double cx = 50, cy = 48;
  Image img(width, height);
  const double f = frame / 10.0;                                     // 0 .. 1 through the explosion
  const double radius = 11 + 31 * std::sqrt(f);                      // grows quickly, then slowly
  const double density = frame < 5 ? 1.0 : 1.0 - (frame - 4) / 7.5;  // fades by thinning out
  const double bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double ang = std::atan2(dy, dx);
      double lump = 0.75 + 0.5 * ValueNoise(ang * 8 / kPi + 16, frame * 0.7, 1, 171);
      double q = std::hypot(dx, dy * 1.1) / (radius * lump);
      if (q > 1) continue;
      double grain = ValueNoise(x, y, 4, 172 + uint32_t(frame));
      if (bayer[y % 4][x % 4] / 16.0 >= density * (1.15 - 0.3 * q) - 0.1 * grain) continue;
      // Heat: white core, yellow, orange, red rim; smoke takes over as it cools.
      double heat = std::clamp(1.0 - q - 0.9 * f + 0.25 * grain, 0.0, 1.0);
      Pixel fire = heat > 0.55   ? Mix(MakePixel(255, 220, 90), MakePixel(255, 255, 230), (heat - 0.55) / 0.45)
                   : heat > 0.25 ? Mix(MakePixel(240, 100, 20), MakePixel(255, 220, 90), (heat - 0.25) / 0.3)
                                 : Mix(MakePixel(150, 30, 14), MakePixel(240, 100, 20), heat / 0.25);
      Pixel smoke = Mix(MakePixel(90, 80, 74), MakePixel(40, 36, 34), grain);
      double smoky = std::clamp(1.6 * f + 0.8 * q - 0.9, 0.0, 1.0);
      img.Ref(x, y) = Safe(Mix(fire, smoke, smoky));
    }
  // Sparks and debris flying out in the early frames.
  Rng rng(900);
  for (int i = 0; i < 26; ++i) {
    double ang = rng.Unit() * 2 * kPi, speed = 0.5 + rng.Unit();
    double d = (6 + 36 * speed * std::sqrt(f + 0.05));
    int x = int(cx + std::cos(ang) * d), y = int(cy + std::sin(ang) * d * 0.9);
    if (frame > 7 || std::hypot(x - cx, y - cy) > 44) continue;
    Pixel p = i % 3 == 0 ? MakePixel(60, 56, 52) : MakePixel(255, 240, 160);
    FillRect(img.Dc(), x, y, 1 + i % 2, 2, p);
  }
  return img;
}
