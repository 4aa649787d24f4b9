// A frame composed from values: the state the start-up gives, the track maps
// and palette of tiny data (every map byte 7, so the ground is palette colour
// 0x070707), a 320 x 240 surface and pictures that are solid blocks of colours
// of their own, so every layer of a frame can be told apart by the colour at a
// known place.
#pragma once

#include <gtest/gtest.h>

#include "platform/bmp_fixture.h"
#include "platform/canvas.h"
#include "present/catalogue.h"
#include "present/frame_composer.h"
#include "race/game_state.h"
#include "race/race_start.h"
#include "shell/data_fixture.h"
#include "world/dib256.h"
#include "world/tables.h"
#include "world/track_maps.h"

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

// The sky, the vehicle, its shadow, the explosion's frames, the digits and
// their separator as solid blocks of their own colours.
inline void PutSolidPictures(Catalogue& pictures) {
  pictures.BmpSky = Solid(320, 40, kSky);
  pictures.BmpPlayer = Solid(20, 10, kPlayer);
  pictures.BmpShadow = Solid(20, 4, kShadow);
  for (int i = 0; i < 11; ++i) pictures.BmpBoom[size_t(i)] = Solid(8, 8, BoomColour(i));
  for (int i = 0; i < 10; ++i) pictures.BmpDigit[size_t(i)] = Solid(2, 2, DigitColour(i));
  pictures.BmpDigit[10] = Solid(2, 2, kSeparator);
}

class Frame : public ::testing::Test {
protected:
  Frame() {
    BuildByteCosTab();
    BuildTables();
    data.WriteTrackMaps("Demo", 7);
    AllocateFrame(dib);
    LoadTrackMaps("Demo", dib, maps);
    PutSolidPictures(pictures);
    // Labels, the dial, the title and the buttons stay empty: nothing is drawn
    // for them unless a test gives them a picture.
    s.ShowTitle = s.ShowStart = s.ShowStartSel = s.ShowOptions = s.ShowExit = false;
  }

  // The frame's writes to the state, then the frame composed from the values.
  void Paint() {
    const FramePrep prep = PrepareFrame(s, maps);
    ComposeFrame(canvas, dib, s, pictures, maps, prep);
  }
  Pixel At(int x, int y) const { return canvas.At(x, y); }

  DataFixture data;
  GameState s = StartUpState("Demo");
  Catalogue pictures;
  TrackMaps maps;
  TDIB256 dib;
  TCanvas canvas{320, 240};
};
