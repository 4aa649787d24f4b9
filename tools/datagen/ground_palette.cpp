// The demo track's colour table: ramps for textured ground, flat colours for
// markings and pads, and the haze at entry 176.
#include "datagen/ground_palette.h"

#include "datagen/raster.h"

namespace {

void RampInto(std::array<Pixel, 256>& p, int first, int count, Pixel dark, Pixel light) {
  for (int i = 0; i < count; ++i) p[size_t(first + i)] = Mix(dark, light, count > 1 ? double(i) / (count - 1) : 0);
}

}  // namespace

std::array<Pixel, 256> GroundPalette() {
  std::array<Pixel, 256> p{};
  // Unused entries: a quiet grey ramp, so nothing is undefined.
  RampInto(p, 0, 256, MakePixel(40, 40, 40), MakePixel(220, 220, 220));

  RampInto(p, pal::kGrass, 16, MakePixel(46, 92, 34), MakePixel(128, 176, 70));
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
  RampInto(p, pal::kWater, 16, MakePixel(20, 60, 120), MakePixel(90, 160, 210));
  RampInto(p, pal::kSand, 8, MakePixel(176, 150, 100), MakePixel(232, 214, 160));
  // Four crops: ripe wheat, ploughed earth, lavender, young green rows.
  RampInto(p, pal::kField + 0, 8, MakePixel(190, 150, 50), MakePixel(240, 210, 100));
  RampInto(p, pal::kField + 8, 8, MakePixel(92, 62, 38), MakePixel(150, 110, 70));
  RampInto(p, pal::kField + 16, 8, MakePixel(104, 80, 150), MakePixel(170, 140, 210));
  RampInto(p, pal::kField + 24, 8, MakePixel(60, 120, 40), MakePixel(150, 200, 80));
  RampInto(p, pal::kForest, 16, MakePixel(16, 48, 22), MakePixel(70, 120, 48));
  RampInto(p, pal::kDirt, 8, MakePixel(110, 86, 60), MakePixel(170, 140, 100));
  p[pal::kHaze] = kHazeColour;
  RampInto(p, pal::kVerge, 8, MakePixel(70, 130, 50), MakePixel(120, 180, 80));
  RampInto(p, pal::kCliff, 6, MakePixel(60, 40, 28), MakePixel(130, 96, 64));
  RampInto(p, pal::kRock, 8, MakePixel(90, 90, 96), MakePixel(170, 170, 176));
  return p;
}
