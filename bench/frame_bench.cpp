// One whole composed frame in a race on the generated demo track (ground,
// palette conversion, sky, vehicle and shadow, head-up display), beside the
// ground alone, and one simulation step, all through the game window's own
// handlers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "shell/form1.h"
#include "world/tables.h"

namespace {

// The game window after start-up and a race start, or null without data.
TForm1* RacingWindow() {
  static TForm1* form = [] {
    const char* folder = std::getenv("PLINOR_DATA");
    SetDataFolder(folder ? folder : PLINOR_DATA_DIR);
    BuildByteCosTab();
    auto* f = new TForm1;
    try {
      f->FormCreate(f);
      f->TrackName = "demo";
      f->StartRace();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "frame benchmark: no race on the generated data (%s)\n", e.what());
      return static_cast<TForm1*>(nullptr);
    }
    return f;
  }();
  return form;
}

// The vehicle drives on and the clock runs, so every frame differs as in a race.
void Advance(TForm1& f) {
  f.PosX += 3 * 256;
  f.Angle += 3;
  f.Stride = (f.Stride + 7) % 200;
  f.ZaehlerTimer(&f);
}

void BM_RaceFrame(benchmark::State& state) {
  TForm1* f = RacingWindow();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  for (auto _ : state) {
    f->PaintingTimer(f);
    benchmark::DoNotOptimize(f->Image1.Canvas().Pixels().data());
    Advance(*f);
  }
}

void BM_RaceGroundOnly(benchmark::State& state) {
  TForm1* f = RacingWindow();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  for (auto _ : state) {
    f->RenderGround();
    benchmark::DoNotOptimize(f->Dib->Bits());
    Advance(*f);
  }
}

// The ghosts' share of a frame at its dearest: both ghosts near and large
// ahead of the camera (their feet 2.3 and 5.3 cells out, about 230 and 100
// pixels wide), each projected and drawn half over the race's frame.
void BM_RaceFrameGhosts(benchmark::State& state) {
  TForm1* f = RacingWindow();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  const GhostPicture rival = RivalGhostPicture(f->BmpPlayer), best = BestLapGhostPicture(f->BmpPlayer);
  for (auto _ : state) {
    const int32_t a = f->Angle & 2047;
    const GhostDraw ghosts[] = {
        {PoseOf(f->PosX - 4 * CosTab[a], f->PosY - 4 * SinTab[a], a, 0), &rival},
        {PoseOf(f->PosX - 1 * CosTab[a], f->PosY - 1 * SinTab[a], a, 0), &best},
    };
    DrawGhosts(f->Image1.Canvas(), f->PosX, f->PosY, f->Angle, f->Horizon, ghosts);
    benchmark::DoNotOptimize(f->Image1.Canvas().Pixels().data());
    Advance(*f);
  }
}

// One simulation step with Up held from the start: the first 200 steps of a
// race (run-up, the first corner, a boost pad), begun again from the same state.
void BM_RaceStep(benchmark::State& state) {
  TForm1* f = RacingWindow();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  GameState start = *f;
  start.KeyUp = true;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 200 == 0) {
      state.PauseTiming();
      static_cast<GameState&>(*f) = start;
      state.ResumeTiming();
    }
    f->Timer1Timer(f);
    benchmark::DoNotOptimize(f->PosX);
  }
}

BENCHMARK(BM_RaceGroundOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrameGhosts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceStep)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
