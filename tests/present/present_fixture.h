// A game window after a real start-up on tiny data (every map byte 7, so the
// ground is palette colour 0x070707), whose pictures a test then replaces by
// solid blocks of colours of its own, so every layer of a frame can be told
// apart by the colour at a known place.
#pragma once

#include <gtest/gtest.h>

#include "platform/bmp_fixture.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "world/tables.h"

// An opaque picture of one colour.
inline TBitmap Solid(int w, int h, Pixel colour) {
  bmpfix::BmpRecipe r;
  r.width = w;
  r.height = h;
  r.data = bmpfix::PackPixels(std::vector<Pixel>(size_t(w) * size_t(h), colour), w, h, 24, false);
  const std::vector<uint8_t> bytes = bmpfix::MakeBmp(r);
  TBitmap b;
  b.LoadFromMemory(bytes.data(), bytes.size());
  return b;
}

constexpr Pixel kGround = 0x070707;
constexpr Pixel kSky = 0x3060C0;
constexpr Pixel kPlayer = 0xD01010;
constexpr Pixel kShadow = 0x202020;
constexpr Pixel kSeparator = 0xABCDEF;
inline Pixel BoomColour(int i) { return MakePixel(200, uint8_t(100 + i), 0); }
inline Pixel DigitColour(int i) { return MakePixel(0, 50, uint8_t(10 * i + 5)); }

class Frame : public ::testing::Test {
protected:
  Frame() {
    BuildByteCosTab();  // the program builds it before the window exists
    data.WriteCatalogue();
    data.WriteTrackMaps("Demo", 7);
    f.FormCreate(&f);
    f.BmpSky = Solid(320, 40, kSky);
    f.BmpPlayer = Solid(20, 10, kPlayer);
    f.BmpShadow = Solid(20, 4, kShadow);
    for (int i = 0; i < 11; ++i) f.BmpBoom[size_t(i)] = Solid(8, 8, BoomColour(i));
    for (int i = 0; i < 10; ++i) f.BmpDigit[size_t(i)] = Solid(2, 2, DigitColour(i));
    f.BmpDigit[10] = Solid(2, 2, kSeparator);
    // Labels and the dial out of the way: nothing drawn for them.
    for (TBitmap* b : {&f.BmpEnergy, &f.BmpBestLabel, &f.BmpPosLabel, &f.BmpDistanceLabel, &f.BmpPreviousLabel,
                       &f.BmpLapLabel, &f.BmpTacho, &f.BmpSlash, &f.BmpPlus, &f.BmpMinus, &f.BmpTitle,
                       &f.BmpNotice})
      *b = TBitmap();
    f.ShowTitle = f.ShowStart = f.ShowStartSel = f.ShowOptions = f.ShowExit = false;
  }

  void Paint() { f.PaintingTimer(&f); }
  Pixel At(int x, int y) { return f.Image1.Canvas().At(x, y); }

  DataFixture data;
  TForm1 f;
};
