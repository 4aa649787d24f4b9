// A track's colour table: ramps for textured ground, flat colours for markings
// and pads, and the haze at entry 176. The ground's ramps take the theme's
// colours; everything then takes the light of the time of day.
#include "datagen/ground_palette.h"

#include <algorithm>

#include "datagen/raster.h"

namespace {

void RampInto(std::array<Pixel, 256>& p, int first, int count, Pixel dark, Pixel light) {
  for (int i = 0; i < count; ++i) p[size_t(first + i)] = Mix(dark, light, count > 1 ? double(i) / (count - 1) : 0);
}

// The road, its markings, walls and pads: the same on every track, so the
// driver reads them alike everywhere.
void Surfaces(std::array<Pixel, 256>& p) {
  RampInto(p, pal::kAsphalt, 12, MakePixel(70, 72, 78), MakePixel(122, 124, 130));
  p[pal::kLineWhite] = MakePixel(236, 236, 228);
  p[pal::kLineYellow] = MakePixel(240, 200, 40);
  p[pal::kKerbRed] = MakePixel(206, 36, 32);
  p[pal::kKerbWhite] = MakePixel(240, 240, 236);
  p[pal::kWallBlue] = MakePixel(30, 70, 170);
  p[pal::kWallWhite] = MakePixel(232, 236, 244);
  RampInto(p, pal::kWallConcrete, 4, MakePixel(120, 118, 112), MakePixel(170, 166, 158));
  p[pal::kWallEdge] = MakePixel(72, 70, 66);
  p[pal::kTyre] = MakePixel(34, 34, 38);
  p[pal::kCheckBlue] = MakePixel(20, 90, 220);
  p[pal::kCheckYellow] = MakePixel(250, 210, 30);
  p[pal::kCheckWhite] = MakePixel(245, 245, 245);
  p[pal::kFinishBlack] = MakePixel(16, 16, 20);
  p[pal::kFinishWhite] = MakePixel(250, 250, 250);
  p[pal::kBoost] = MakePixel(0, 196, 214);
  p[pal::kBoostDark] = MakePixel(0, 120, 160);
  p[pal::kBoostArrow] = MakePixel(240, 255, 255);
  p[pal::kJump] = MakePixel(250, 130, 10);
  p[pal::kJumpDark] = MakePixel(190, 70, 0);
  p[pal::kJumpArrow] = MakePixel(30, 20, 10);
  p[pal::kJumpEdge] = MakePixel(255, 224, 40);
  RampInto(p, pal::kLanding, 4, MakePixel(168, 138, 96), MakePixel(204, 176, 130));
  p[pal::kLandingMark] = MakePixel(250, 210, 30);
  p[pal::kRefill] = MakePixel(40, 170, 120);
  p[pal::kRefillDark] = MakePixel(24, 120, 86);
  p[pal::kRefillPlus] = MakePixel(240, 255, 244);
  p[pal::kRefillLine] = MakePixel(250, 250, 240);
  p[pal::kDrain] = MakePixel(46, 16, 56);
  p[pal::kDrainGrate] = MakePixel(130, 80, 150);
  p[pal::kDrainRim] = MakePixel(200, 180, 40);
}

// Green country: grass, crops, deciduous woods, a blue lake.
void Meadow(std::array<Pixel, 256>& p) {
  RampInto(p, pal::kGrass, 16, MakePixel(46, 92, 34), MakePixel(128, 176, 70));
  RampInto(p, pal::kWater, 16, MakePixel(20, 60, 120), MakePixel(90, 160, 210));
  RampInto(p, pal::kSand, 8, MakePixel(176, 150, 100), MakePixel(232, 214, 160));
  // Four crops: ripe wheat, ploughed earth, lavender, young green rows.
  RampInto(p, pal::kField + 0, 8, MakePixel(190, 150, 50), MakePixel(240, 210, 100));
  RampInto(p, pal::kField + 8, 8, MakePixel(92, 62, 38), MakePixel(150, 110, 70));
  RampInto(p, pal::kField + 16, 8, MakePixel(104, 80, 150), MakePixel(170, 140, 210));
  RampInto(p, pal::kField + 24, 8, MakePixel(60, 120, 40), MakePixel(150, 200, 80));
  RampInto(p, pal::kForest, 16, MakePixel(16, 48, 22), MakePixel(70, 120, 48));
  RampInto(p, pal::kDirt, 8, MakePixel(110, 86, 60), MakePixel(170, 140, 100));
  RampInto(p, pal::kVerge, 8, MakePixel(70, 130, 50), MakePixel(120, 180, 80));
  RampInto(p, pal::kCliff, 6, MakePixel(60, 40, 28), MakePixel(130, 96, 64));
  RampInto(p, pal::kRock, 8, MakePixel(90, 90, 96), MakePixel(170, 170, 176));
}

// Dry country: ochre ground, dunes, scrub, red rock, a green-blue oasis.
void Desert(std::array<Pixel, 256>& p) {
  RampInto(p, pal::kGrass, 16, MakePixel(168, 120, 70), MakePixel(236, 198, 138));
  RampInto(p, pal::kWater, 16, MakePixel(12, 74, 88), MakePixel(80, 176, 164));
  RampInto(p, pal::kSand, 8, MakePixel(132, 112, 70), MakePixel(196, 172, 112));  // damp shore
  // Four grounds: pale dunes, red dunes, dry cracked earth, salt flat.
  RampInto(p, pal::kField + 0, 8, MakePixel(196, 150, 86), MakePixel(250, 224, 168));
  RampInto(p, pal::kField + 8, 8, MakePixel(160, 92, 50), MakePixel(228, 156, 96));
  RampInto(p, pal::kField + 16, 8, MakePixel(112, 80, 52), MakePixel(172, 134, 90));
  RampInto(p, pal::kField + 24, 8, MakePixel(186, 176, 156), MakePixel(238, 230, 210));
  // Scrub and palms: dark olive to dusty sage.
  RampInto(p, pal::kForest, 16, MakePixel(46, 44, 22), MakePixel(128, 130, 72));
  RampInto(p, pal::kDirt, 8, MakePixel(124, 86, 54), MakePixel(188, 142, 92));
  RampInto(p, pal::kVerge, 8, MakePixel(170, 138, 96), MakePixel(212, 184, 138));  // raked gravel
  RampInto(p, pal::kCliff, 6, MakePixel(92, 44, 26), MakePixel(176, 100, 58));
  RampInto(p, pal::kRock, 8, MakePixel(112, 52, 36), MakePixel(204, 122, 84));
}

// Winter: snow from white to blue-grey shadow, dark pines, ice.
void Snow(std::array<Pixel, 256>& p) {
  RampInto(p, pal::kGrass, 16, MakePixel(150, 166, 192), MakePixel(248, 250, 255));
  RampInto(p, pal::kWater, 16, MakePixel(22, 38, 58), MakePixel(150, 182, 206));   // deep water to ice
  RampInto(p, pal::kSand, 8, MakePixel(120, 124, 132), MakePixel(198, 204, 214));  // frosted gravel
  // Four frozen fields: snowy furrows, bare frozen earth, ice, stubble under snow.
  RampInto(p, pal::kField + 0, 8, MakePixel(176, 186, 204), MakePixel(238, 242, 250));
  RampInto(p, pal::kField + 8, 8, MakePixel(92, 82, 80), MakePixel(158, 150, 148));
  RampInto(p, pal::kField + 16, 8, MakePixel(156, 188, 214), MakePixel(216, 234, 248));
  RampInto(p, pal::kField + 24, 8, MakePixel(150, 146, 132), MakePixel(218, 216, 206));
  // Pines: near black-green, snow on the lit branches.
  RampInto(p, pal::kForest, 16, MakePixel(10, 30, 26), MakePixel(96, 122, 114));
  RampInto(p, pal::kDirt, 8, MakePixel(98, 94, 96), MakePixel(160, 158, 162));
  RampInto(p, pal::kVerge, 8, MakePixel(196, 206, 222), MakePixel(238, 242, 250));  // ploughed banks
  RampInto(p, pal::kCliff, 6, MakePixel(48, 48, 58), MakePixel(128, 130, 142));
  RampInto(p, pal::kRock, 8, MakePixel(78, 82, 94), MakePixel(172, 176, 190));
}

// After dark: the meadow's country in moonlight, water with a gleam of the
// sky, the asphalt dim under the lamps; the markings and pads stay lit. The
// drain glows brighter than by day, or it would sink into the dark asphalt.
void Night(std::array<Pixel, 256>& p) {
  Meadow(p);
  for (size_t i = 0; i < p.size(); ++i)
    if (i < pal::kAsphalt || i >= pal::kWater) p[i] = InMoonlight(p[i]);
  RampInto(p, pal::kWater, 16, MakePixel(6, 12, 30), MakePixel(40, 58, 96));
  RampInto(p, pal::kAsphalt, 12, MakePixel(34, 36, 44), MakePixel(62, 64, 74));
  RampInto(p, pal::kWallConcrete, 4, MakePixel(58, 58, 62), MakePixel(88, 86, 84));
  p[pal::kWallEdge] = MakePixel(34, 34, 40);
  RampInto(p, pal::kLanding, 4, MakePixel(118, 98, 70), MakePixel(150, 128, 94));
  p[pal::kDrain] = MakePixel(110, 40, 140);
  p[pal::kDrainGrate] = MakePixel(170, 110, 200);
}

}  // namespace

Pixel InMoonlight(Pixel p) {
  auto ch = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
  return MakePixel(ch(PixelRed(p) * 0.22 + 3), ch(PixelGreen(p) * 0.26 + 6), ch(PixelBlue(p) * 0.36 + 16));
}

Pixel InLight(TimeOfDay time, Pixel p, double strength) {
  auto tinted = [p](double r, double g, double b, Pixel soft, double softness) {
    auto ch = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
    Pixel q = MakePixel(ch(PixelRed(p) * r), ch(PixelGreen(p) * g), ch(PixelBlue(p) * b));
    return Mix(q, soft, softness);
  };
  switch (time) {
    case TimeOfDay::Noon: return p;
    // Cool, with the contrast softened by the morning haze.
    case TimeOfDay::Morning: return Mix(p, tinted(0.95, 0.99, 1.05, MakePixel(196, 202, 218), 0.12), strength);
    // Low warm sun: reds kept, blues taken, everything a little darker.
    case TimeOfDay::Evening: return Mix(p, tinted(0.98, 0.80, 0.64, MakePixel(90, 50, 60), 0.08), strength);
  }
  return p;
}

Pixel HazeColour(const TrackLook& look) {
  if (look.theme == Theme::Night) return kNightHaze;
  const Pixel theme = look.theme == Theme::Desert ? MakePixel(224, 212, 188)
                      : look.theme == Theme::Snow ? MakePixel(216, 226, 238)
                                                  : kHazeColour;
  switch (look.time) {
    case TimeOfDay::Noon: return theme;
    case TimeOfDay::Morning: return Mix(theme, MakePixel(242, 214, 198), 0.5);   // pale peach
    case TimeOfDay::Evening: return Mix(theme, MakePixel(238, 146, 104), 0.62);  // orange glow
  }
  return theme;
}

std::array<Pixel, 256> GroundPalette(const TrackLook& look) {
  std::array<Pixel, 256> p{};
  // Unused entries: a quiet grey ramp, so nothing is undefined.
  RampInto(p, 0, 256, MakePixel(40, 40, 40), MakePixel(220, 220, 220));
  Surfaces(p);
  switch (look.theme) {
    case Theme::Meadow: Meadow(p); break;
    case Theme::Desert: Desert(p); break;
    case Theme::Snow: Snow(p); break;
    case Theme::Night:
      Night(p);
      p[pal::kHaze] = HazeColour(look);
      return p;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    // The road and everything on it (asphalt to drain) take half the light's
    // colour, so the pads and stripes keep the colours the driver knows.
    const bool surface = i >= pal::kAsphalt && i < pal::kWater;
    // Snow takes less of it: white fields under a full evening light would read as sand.
    const double ground = look.theme == Theme::Snow ? 0.35 : 1.0;
    p[i] = InLight(look.time, p[i], surface ? 0.5 : ground);
  }
  p[pal::kHaze] = HazeColour(look);
  return p;
}
