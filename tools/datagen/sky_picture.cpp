// The sky panorama: a blue gradient with clouds over two ranges of distant
// hills that melt into the haze. Everything repeats every 320 pixels, so the
// two copies the game draws side by side join without a seam.
#include <algorithm>
#include <cmath>

#include "datagen/ground_palette.h"
#include "datagen/noise.h"
#include "datagen/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 320, kH = 88;

// A ridge line: whole numbers of waves across the panorama keep it periodic.
double Ridge(double x, double base, const double (&amp)[3], const int (&freq)[3], double phase, uint32_t seed) {
  double h = base;
  for (int i = 0; i < 3; ++i) h += amp[i] * std::sin(2 * kPi * freq[i] * x / kW + phase * (i + 1));
  return h + 6 * (FractalNoise(x, 0, 16, 3, seed, kW) - 0.5);
}

}  // namespace

Image SkyPicture(const TrackLook&) {
  Image img(kW, kH, kHazeColour);
  const Pixel zenith = MakePixel(44, 96, 178), mid = MakePixel(140, 184, 226);
  for (int x = 0; x < kW; ++x) {
    const double far = Ridge(x, 24, {9, 6, 3}, {2, 5, 11}, 0.7, 201);   // height above the bottom row
    const double near = Ridge(x, 11, {4, 3, 2}, {3, 7, 13}, 2.1, 202);
    for (int y = 0; y < kH; ++y) {
      const double up = kH - 1 - y;  // rows above the bottom row
      double t = double(y) / (kH - 1);
      Pixel p = t < 0.7 ? Mix(zenith, mid, t / 0.7) : Mix(mid, kHazeColour, (t - 0.7) / 0.3);
      // Clouds: soft, brighter on top, thicker in the upper middle of the sky.
      double cloud = FractalNoise(x, y * 2.4, 64, 4, 203, kW);
      double band = std::exp(-std::pow((y - 26) / 22.0, 2));
      double c = std::clamp((cloud - 0.52) * 4.5 * band, 0.0, 1.0);
      if (c > 0) {
        double under = std::clamp((FractalNoise(x, y * 2.4 + 6, 64, 4, 203, kW) - cloud) * 6 + 0.5, 0.0, 1.0);
        p = Mix(p, Mix(MakePixel(255, 255, 255), MakePixel(176, 186, 204), under), c);
      }
      if (up < far) {
        // Far range: blue-grey rock, snow near the crests, fading into haze below.
        Pixel rock = Mix(MakePixel(112, 130, 164), MakePixel(146, 160, 188), Hash01(x / 3, y / 2, 204) * 0.5);
        if (far - up < 3 + 3 * std::sin(2 * kPi * 13 * x / kW) && far > 26) rock = MakePixel(236, 240, 250);
        p = Mix(rock, kHazeColour, std::clamp(1 - up / far, 0.0, 1.0) * 0.8);
      }
      if (up < near) {
        Pixel hill = Mix(MakePixel(92, 124, 110), MakePixel(120, 150, 128), Hash01(x / 2, y, 205) * 0.6);
        p = Mix(hill, kHazeColour, std::clamp(1 - up / near, 0.0, 1.0) * 0.7);
      }
      if (up < 3) p = Mix(p, kHazeColour, 1 - up / 3);
      img.Ref(x, y) = y == kH - 1 ? kHazeColour : Safe(p);
    }
  }
  return img;
}
