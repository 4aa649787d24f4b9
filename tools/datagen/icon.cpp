// The game's icon for desktop menus: the player's car from behind on a strip
// of road under a night-blue sky, 64 x 64.
#include "datagen/pictures.h"

Image GameIcon() {
  constexpr int kSide = 64;
  Image icon(kSide, kSide, MakePixel(26, 44, 92));
  for (int y = 0; y < 40; ++y)  // the sky lightens toward the horizon
    FillRect(icon.Dc(), 0, y, kSide, 1, MakePixel(uint8_t(26 + y * 2), uint8_t(44 + y * 2), uint8_t(92 + y * 2)));
  FillRect(icon.Dc(), 0, 40, kSide, 24, MakePixel(72, 72, 80));
  for (int y = 44; y < kSide; y += 8) FillRect(icon.Dc(), 30, y, 4, 5, MakePixel(236, 236, 236));

  // The car, scaled to 60 pixels wide by taking every source pixel's nearest.
  const Image car = PlayerPicture();
  constexpr int kWidth = 60;
  const int height = car.h * kWidth / car.w;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Pixel p = car.At(x * car.w / kWidth, y * car.h / height);
      if (p != kKey) icon.px[size_t(kSide - 4 - height + y) * kSide + size_t(2 + x)] = p;
    }
  }
  return icon;
}
