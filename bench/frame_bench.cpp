// One whole composed frame in a race on the generated demo track (ground,
// palette conversion, sky, vehicle and shadow, head-up display), beside the
// ground alone, a frame between two steps (smooth motion) and one simulation
// step, all through the game's own handlers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bare_game.h"
#include "platform/files.h"
#include "world/ground.h"
#include "world/tables.h"

namespace {

// The game after start-up and a race start, or null without data.
Game* RacingGame() {
  static Game* game = [] {
    const char* folder = std::getenv("PLINOR_DATA");
    SetDataFolder(folder ? folder : PLINOR_DATA_DIR);
    BuildByteCosTab();
    auto* bare = new BareGame;
    Game& g = bare->game;
    try {
      g.Create();
      g.state.TrackName = "demo";
      g.StartRace();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "frame benchmark: no race on the generated data (%s)\n", e.what());
      return static_cast<Game*>(nullptr);
    }
    return &g;
  }();
  return game;
}

// The vehicle drives on and the clock runs, so every frame differs as in a race.
void Advance(Game& g) {
  g.state.PosX += 3 * 256;
  g.state.Angle += 3;
  g.state.Stride = (g.state.Stride + 7) % 200;
  g.RunClock();
}

void BM_RaceFrame(benchmark::State& state) {
  Game* f = RacingGame();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  for (auto _ : state) {
    f->Paint();
    benchmark::DoNotOptimize(f->window.Canvas().Pixels().data());
    Advance(*f);
  }
}

void BM_RaceGroundOnly(benchmark::State& state) {
  Game* f = RacingGame();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  for (auto _ : state) {
    GameState& s = f->state;
    RenderGround(CameraRefs{s.PosX, s.PosY, s.Angle}, s.Horizon, f->maps, *f->dib,
                 ProbeRefs{s.ProbeAhead, s.ProbeLeft, s.ProbeRight});
    benchmark::DoNotOptimize(f->dib->Bits());
    Advance(*f);
  }
}

// The ghosts' share of a frame at its dearest: both ghosts near and large
// ahead of the camera (their feet 2.3 and 5.3 cells out, about 230 and 100
// pixels wide), each projected and drawn half over the race's frame.
void BM_RaceFrameGhosts(benchmark::State& state) {
  Game* f = RacingGame();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  const GhostPicture rival = RivalGhostPicture(f->pictures.BmpPlayer);
  const GhostPicture best = BestLapGhostPicture(f->pictures.BmpPlayer);
  for (auto _ : state) {
    const GameState& s = f->state;
    const int32_t a = s.Angle & 2047;
    const GhostDraw ghosts[] = {
        {PoseOf(s.PosX - 4 * CosTab[a], s.PosY - 4 * SinTab[a], a, 0), &rival},
        {PoseOf(s.PosX - 1 * CosTab[a], s.PosY - 1 * SinTab[a], a, 0), &best},
    };
    DrawGhosts(f->window.Canvas(), s.PosX, s.PosY, s.Angle, s.Horizon, ghosts);
    benchmark::DoNotOptimize(f->window.Canvas().Pixels().data());
    Advance(*f);
  }
}

// Smooth motion's frame between two steps, halfway: the pose between the last
// two, a copy of the state put there, and its whole frame composed from it on
// its own picture, with the frame's own writes to the copy.
void BM_RaceFrameBetweenSteps(benchmark::State& state) {
  Game* f = RacingGame();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  f->Paint();
  f->smooth.enabled = true;
  int64_t ms = 0;
  f->smooth.AfterMove(ms);
  for (auto _ : state) {
    Advance(*f);
    ms += 50;
    f->smooth.AfterMove(ms);
    const TCanvas* frame = f->smooth.FrameAt(ms + 25);
    if (!frame) {
      state.SkipWithError("no frame between the steps");
      return;
    }
    benchmark::DoNotOptimize(frame->Pixels().data());
  }
  f->smooth.enabled = false;
}

// One simulation step with Up held from the start: the first 200 steps of a
// race (run-up, the first corner, a boost pad), begun again from the same state.
void BM_RaceStep(benchmark::State& state) {
  Game* f = RacingGame();
  if (!f) {
    state.SkipWithError("no generated data");
    return;
  }
  GameState start = f->state;
  start.KeyUp = true;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % 200 == 0) {
      state.PauseTiming();
      f->state = start;
      state.ResumeTiming();
    }
    f->Step();
    benchmark::DoNotOptimize(f->state.PosX);
  }
}

BENCHMARK(BM_RaceGroundOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrameBetweenSteps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrameGhosts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceStep)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
