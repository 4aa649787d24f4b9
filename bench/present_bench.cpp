// The frame scaled for the window where no graphics card scales it: the game's
// 320 x 240 frame by our whole-multiple scaler at 1 and 4 times its size, and
// into its place on a 1920 x 1080 display in fullscreen (4 times, centred);
// beside the last, the plain nearest-neighbour screen (ComposeScreen: black
// everywhere, then one pixel at a time), the way a stretch without whole
// multiples goes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "platform/frame_placement.h"

namespace {

constexpr int kFrameW = 320, kFrameH = 240;

std::vector<Pixel> BenchFrame() {
  std::vector<Pixel> frame(size_t(kFrameW) * kFrameH);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = Pixel((i * 2654435761u) & 0xFFFFFFu);
  return frame;
}

// The frame scaled into a screen of screenW x screenH at its place there.
void ScaleInto(benchmark::State& state, int screenW, int screenH) {
  const std::vector<Pixel> frame = BenchFrame();
  const FramePlace place = PlaceFrame(kFrameW, kFrameH, screenW, screenH);
  const int scale = place.width / kFrameW;
  std::vector<Pixel> screen(size_t(screenW) * size_t(screenH));
  Pixel* target = screen.data() + size_t(place.y) * size_t(screenW) + size_t(place.x);
  for (auto _ : state) {
    ScaleFrameWhole(frame.data(), kFrameW, kFrameH, scale, target, size_t(screenW));
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * place.width * place.height * int64_t(sizeof(Pixel)));
}

void BM_ScaleFrameX1(benchmark::State& state) { ScaleInto(state, kFrameW, kFrameH); }
void BM_ScaleFrameX4(benchmark::State& state) { ScaleInto(state, kFrameW * 4, kFrameH * 4); }
void BM_ScaleFrameFullscreen1920x1080(benchmark::State& state) { ScaleInto(state, 1920, 1080); }

void BM_ComposeScreenFullscreen1920x1080(benchmark::State& state) {
  const std::vector<Pixel> frame = BenchFrame();
  const FramePlace place = PlaceFrame(kFrameW, kFrameH, 1920, 1080);
  std::vector<Pixel> screen;
  for (auto _ : state) {
    ComposeScreen(frame.data(), kFrameW, kFrameH, place, screen, 1920, 1080);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_ScaleFrameX1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScaleFrameX4)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScaleFrameFullscreen1920x1080)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComposeScreenFullscreen1920x1080)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
