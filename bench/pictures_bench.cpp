// Cost of the picture work in one frame (sky, sprites and head-up lines on the
// 320 x 240 surface), of decoding a sky panorama from its file, and of loading
// the whole catalogue of generated pictures as start-up does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmp_fixture.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "shell/catalogue_files.h"

namespace {

// A picture with a noisy body and the transparent colour scattered through it.
TBitmap MakePicture(int w, int h, bool transparent) {
  std::vector<Pixel> px(size_t(w) * size_t(h));
  uint32_t seed = 7;
  for (Pixel& p : px) {
    seed = seed * 1664525u + 1013904223u;
    p = (seed >> 28) < 4 ? 0xFF00FF : (seed >> 8) & 0xFFFFFF;
  }
  px[size_t(h - 1) * size_t(w)] = 0xFF00FF;
  bmpfix::BmpRecipe s;
  s.width = w;
  s.height = h;
  s.data = bmpfix::PackPixels(px, w, h, 24, false);
  const std::vector<uint8_t> bytes = bmpfix::MakeBmp(s);
  TBitmap pic;
  pic.LoadFromMemory(bytes.data(), bytes.size());
  pic.Transparent = transparent;
  return pic;
}

// Two sky copies, the vehicle, its shadow, 40 small head-up pictures and 34 lines.
void BM_FramePictures(benchmark::State& state) {
  TCanvas surface(320, 240);
  const TBitmap sky = MakePicture(320, 100, false);
  const TBitmap vehicle = MakePicture(86, 56, true);
  const TBitmap shadow = MakePicture(58, 20, true);
  const TBitmap digit = MakePicture(10, 14, true);
  int scroll = 0;
  for (auto _ : state) {
    scroll = (scroll + 3) % 320;
    surface.Draw(-scroll, 0, sky);
    surface.Draw(320 - scroll, 0, sky);
    surface.Draw(131, 210, shadow);
    surface.Draw(117, 180, vehicle);
    for (int i = 0; i < 40; ++i) surface.Draw(80 + (i % 8) * 10, 20 + (i / 8) * 15, digit);
    for (int i = 0; i < 34; ++i) {
      surface.Pen.Color = clWhite;
      surface.MoveTo(80, 11 + i % 7);
      surface.LineTo(180, 11 + i % 7);
    }
    benchmark::DoNotOptimize(surface.Pixels().data());
  }
}
BENCHMARK(BM_FramePictures)->Unit(benchmark::kMicrosecond);

// Loading a 640 x 120 panorama of 24 bits per pixel from bytes in memory.
void BM_LoadSky(benchmark::State& state) {
  std::vector<Pixel> px(640 * 120);
  for (size_t i = 0; i < px.size(); ++i) px[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
  bmpfix::BmpRecipe s;
  s.width = 640;
  s.height = 120;
  s.data = bmpfix::PackPixels(px, 640, 120, 24, false);
  const std::vector<uint8_t> bytes = bmpfix::MakeBmp(s);
  TBitmap sky;
  for (auto _ : state) {
    sky.LoadFromMemory(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(sky.Pixels().data());
  }
}
BENCHMARK(BM_LoadSky)->Unit(benchmark::kMicrosecond);

// The 49 pictures of start-up, read and decoded from the generated data folder
// (PLINOR_DATA overrides it); the files stay in the system's cache after the first round.
void BM_LoadCatalogue(benchmark::State& state) {
  const char* folder = std::getenv("PLINOR_DATA");
  SetDataFolder(folder ? folder : PLINOR_DATA_DIR);
  Catalogue pictures;
  for (auto _ : state) {
    try {
      LoadCatalogue(pictures, "Demo");
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    benchmark::DoNotOptimize(pictures.BmpSky.Pixels().data());
  }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace
