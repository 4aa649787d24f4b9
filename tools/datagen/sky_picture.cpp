// The sky panorama: a gradient of the time of day with clouds over two ranges
// of distant hills in the theme's country that melt into the haze; at night a
// dark blue sky with stars and the moon over black hills and a village's lights. Everything
// repeats every 320 pixels, so the two copies the game draws side by side join
// without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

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

struct Stop {
  double at;
  Pixel colour;
};

// The sky from the zenith (0) down to the horizon (1), which is the haze.
std::vector<Stop> Gradient(const TrackLook& look) {
  const Pixel haze = HazeColour(look);
  if (look.theme == Theme::Night) return {{0, MakePixel(4, 6, 22)}, {0.6, MakePixel(12, 20, 48)}, {1, haze}};
  switch (look.time) {
    case TimeOfDay::Morning:
      return {{0, MakePixel(84, 134, 200)}, {0.55, MakePixel(172, 200, 230)}, {0.85, MakePixel(234, 210, 200)}, {1, haze}};
    case TimeOfDay::Evening:
      return {{0, MakePixel(28, 24, 76)},
              {0.3, MakePixel(84, 56, 128)},
              {0.55, MakePixel(204, 100, 122)},
              {0.8, MakePixel(246, 148, 88)},
              {1, haze}};
    case TimeOfDay::Noon: break;
  }
  return {{0, MakePixel(44, 96, 178)}, {0.7, MakePixel(140, 184, 226)}, {1, haze}};
}

Pixel Along(const std::vector<Stop>& g, double t) {
  for (size_t i = 1; i < g.size(); ++i)
    if (t <= g[i].at) return Mix(g[i - 1].colour, g[i].colour, (t - g[i - 1].at) / (g[i].at - g[i - 1].at));
  return g.back().colour;
}

// Cloud colours: the lit tops and the shaded undersides in this light.
struct CloudLight {
  Pixel top, under;
};
CloudLight CloudsIn(const TrackLook& look) {
  if (look.theme == Theme::Night) return {MakePixel(58, 64, 90), MakePixel(24, 28, 44)};  // lit by the moon
  switch (look.time) {
    case TimeOfDay::Morning: return {MakePixel(255, 242, 232), MakePixel(180, 182, 206)};
    case TimeOfDay::Evening: return {MakePixel(255, 186, 146), MakePixel(112, 84, 128)};
    case TimeOfDay::Noon: break;
  }
  return {MakePixel(255, 255, 255), MakePixel(176, 186, 204)};
}

// A colour under the sky's light: the time of day's by day; at night the
// picture's colours are already the night's.
Pixel Lit(const TrackLook& look, Pixel p) { return look.theme == Theme::Night ? p : InLight(look.time, p); }

// The night's stars and moon over the sky's colour at (x, y), `t` 0 at the
// zenith to 1 at the horizon: more and brighter stars high up, the moon with
// its halo at a place of the seed's.
Pixel NightLights(Pixel p, int x, int y, double t, uint32_t seed) {
  const double star = Hash01(x, y, Reseed(240, seed));
  if (star < 0.02 * (1 - t)) {
    const double bright = 0.4 + 0.6 * Hash01(x, y, Reseed(241, seed));
    p = Mix(p, MakePixel(236, 238, 255), bright);
  }
  const double moonX = 30 + Hash01(1, 2, Reseed(242, seed)) * 260, moonY = 14;
  double dx = std::abs(x - moonX);
  dx = std::min(dx, kW - dx);  // round the panorama
  const double d = std::hypot(dx, y - moonY), r = 5;
  if (d < r) return Mix(MakePixel(244, 242, 226), MakePixel(214, 212, 198), Hash01(x, y, Reseed(243, seed)) * 0.6);
  if (d < 4 * r) p = Mix(p, MakePixel(64, 74, 110), 0.5 * (1 - (d - r) / (3 * r)));
  return p;
}

// Flat tops and steep steps: a ridge cut into the terraces of mesas.
double Terraced(double h, double step) {
  const double k = std::floor(h / step), f = h / step - k;
  return (k + std::clamp((f - 0.75) / 0.25, 0.0, 1.0)) * step;
}

// The far range at column x and row height `up` above the bottom row, before the haze.
Pixel FarRock(Theme theme, int x, int y, double up, double top) {
  switch (theme) {
    case Theme::Desert: {
      // Red mesas with pale strata.
      const bool stratum = std::fmod(up + 40, 5.0) < 1.2;
      Pixel rock = Mix(MakePixel(170, 94, 66), MakePixel(198, 124, 86), Hash01(x / 3, y / 2, 214) * 0.6);
      return stratum ? Mix(rock, MakePixel(226, 178, 130), 0.5) : rock;
    }
    case Theme::Snow: {
      // White peaks, their shadowed faces blue-grey.
      const bool shade = std::sin(2 * kPi * 17 * x / kW + up * 0.25) > 0.3;
      Pixel snow = Mix(MakePixel(240, 244, 252), MakePixel(226, 232, 244), Hash01(x / 2, y / 2, 224));
      if (top - up > 14 && Hash01(x / 2, y / 3, 225) < 0.25) snow = MakePixel(120, 132, 156);  // bare rock
      return shade ? Mix(snow, MakePixel(160, 176, 206), 0.55) : snow;
    }
    case Theme::Night:
      // Far hills against the sky, a shade lighter than the near ones.
      return Mix(MakePixel(30, 36, 58), MakePixel(40, 46, 70), Hash01(x / 3, y / 2, 244) * 0.5);
    case Theme::Meadow: break;
  }
  // Blue-grey rock, snow near the crests of the highest parts.
  Pixel rock = Mix(MakePixel(112, 130, 164), MakePixel(146, 160, 188), Hash01(x / 3, y / 2, 204) * 0.5);
  if (top - up < 3 + 3 * std::sin(2 * kPi * 13 * x / kW) && top > 26) rock = MakePixel(236, 240, 250);
  return rock;
}

Pixel NearHill(Theme theme, int x, int y, double slope) {
  switch (theme) {
    case Theme::Desert:
      // Dunes: the face towards the light bright, the lee side ochre.
      return Mix(MakePixel(204, 156, 96), MakePixel(240, 206, 146), std::clamp(0.5 - slope * 0.6, 0.0, 1.0));
    case Theme::Snow:
      // Snowy slopes, shaded on the side away from the light.
      return Mix(MakePixel(200, 212, 232), MakePixel(238, 242, 250),
                 std::clamp(0.6 - slope * 0.5, 0.0, 1.0) * (0.8 + 0.2 * Hash01(x, y, 237)));
    case Theme::Night:
      // Black hills with the lit windows of a village here and there.
      if (Hash01(x, y, 245) < 0.012) return Mix(MakePixel(250, 206, 120), MakePixel(255, 236, 170), Hash01(x, y, 246));
      return Mix(MakePixel(10, 14, 24), MakePixel(18, 24, 36), Hash01(x / 2, y, 247) * 0.6);
    case Theme::Meadow: break;
  }
  return Mix(MakePixel(92, 124, 110), MakePixel(120, 150, 128), Hash01(x / 2, y, 205) * 0.6);
}

}  // namespace

Image SkyPicture(const TrackLook& look) {
  const Pixel haze = HazeColour(look);
  const std::vector<Stop> gradient = Gradient(look);
  const CloudLight light = CloudsIn(look);
  const uint32_t s = look.seed;
  const double phase = (s - 1u) % 1000u * 0.37;
  // Cover: 40 percent gives the demo's scattered clouds; towards 100 the band
  // widens to the whole sky, the clouds darken and the blue goes grey.
  const double cover = std::clamp(look.clouds / 100.0, 0.0, 1.0);
  const double threshold = 0.72 - 0.5 * cover;
  const double spread = std::clamp((cover - 0.4) / 0.6, 0.0, 1.0);
  const double grey = std::clamp((cover - 0.6) / 0.4, 0.0, 1.0);
  Image img(kW, kH, haze);
  for (int x = 0; x < kW; ++x) {
    // Heights above the bottom row.
    double far = Ridge(x, 24, {9, 6, 3}, {2, 5, 11}, 0.7 + phase, Reseed(201, s));
    double near = Ridge(x, 11, {4, 3, 2}, {3, 7, 13}, 2.1 + phase, Reseed(202, s));
    double nearSlope = Ridge(x + 1, 11, {4, 3, 2}, {3, 7, 13}, 2.1 + phase, Reseed(202, s)) - near;
    if (look.theme == Theme::Desert) {
      far = Terraced(far, 9);
      near = Ridge(x, 9, {4, 2, 0}, {2, 5, 9}, 2.1 + phase, Reseed(202, s));  // low rolling dunes
      nearSlope = Ridge(x + 1, 9, {4, 2, 0}, {2, 5, 9}, 2.1 + phase, Reseed(202, s)) - near;
    } else if (look.theme == Theme::Snow) {
      // Pine tips: a tree every five columns, most places holding one.
      if (Hash01(x / 5, 1, Reseed(236, s)) < 0.8) near += 3.5 * (1 - std::abs(x % 5 - 2) / 2.5);
      // Sharp peaks: folded sines make pointed crests.
      far = 20 + 14 * (1 - std::abs(std::sin(2 * kPi * 3 * x / kW + phase))) +
            7 * (1 - std::abs(std::sin(2 * kPi * 7 * x / kW + 2 * phase))) +
            6 * (FractalNoise(x, 0, 16, 3, Reseed(201, s), kW) - 0.5);
    }
    for (int y = 0; y < kH; ++y) {
      const double up = kH - 1 - y;  // rows above the bottom row
      Pixel p = Along(gradient, double(y) / (kH - 1));
      if (look.theme == Theme::Night) p = NightLights(p, x, y, double(y) / (kH - 1), s);
      const Pixel overcast = look.theme == Theme::Night ? MakePixel(36, 40, 58) : MakePixel(170, 174, 184);
      p = Mix(p, Lit(look, overcast), 0.6 * grey);
      // Clouds: soft, brighter on top, thicker in the upper middle of the sky.
      if (look.clouds > 0) {
        const double cloud = FractalNoise(x, y * 2.4, 64, 4, Reseed(203, s), kW);
        double band = std::exp(-std::pow((y - 26) / 22.0, 2));
        band += (1 - band) * spread;
        const double c = std::clamp((cloud - threshold) * 4.5 * band, 0.0, 1.0);
        if (c > 0) {
          double under =
              std::clamp((FractalNoise(x, y * 2.4 + 6, 64, 4, Reseed(203, s), kW) - cloud) * 6 + 0.5, 0.0, 1.0);
          under = std::min(1.0, under + 0.5 * grey);
          p = Mix(p, Mix(light.top, light.under, under), c);
        }
      }
      if (up < far) {
        Pixel rock = Lit(look, FarRock(look.theme, x, y, up, far));
        p = Mix(rock, haze, std::clamp(1 - up / far, 0.0, 1.0) * 0.8);
      }
      if (up < near) {
        Pixel hill = NearHill(look.theme, x, y, nearSlope);
        // Snow: pines crowd along the crest, a saw of dark tips against the sky.
        if (look.theme == Theme::Snow && up > near - 5 - 3 * Hash01(x / 5, 0, Reseed(236, s)))
          hill = Mix(MakePixel(30, 52, 50), MakePixel(56, 82, 72), Hash01(x, y, Reseed(238, s)));
        hill = Lit(look, hill);
        p = Mix(hill, haze, std::clamp(1 - up / near, 0.0, 1.0) * 0.7);
      }
      if (up < 3) p = Mix(p, haze, 1 - up / 3);
      img.Ref(x, y) = y == kH - 1 ? haze : Safe(p);
    }
  }
  return img;
}
