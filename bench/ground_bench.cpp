// Per-frame cost of the ground: the literal column-by-column renderer against the
// game's row-by-row one on a map of the demo track's size, and the palette
// conversion of the frame buffer into the 320 x 240 frame surface. Ends with
// lines that give the speed-up, the conversion against the ground, the cost of
// both, and the whole race frame against the literal caster. Holds the
// benchmark program's main(); the other files under bench/ only add benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include <unistd.h>

#include "platform/canvas.h"
#include "world/dib256.h"
#include "world/ground.h"
#include "world/ground_reference.h"
#include "world/palette_converter.h"
#include "world/tables.h"
#include "world/track_maps.h"

namespace {

// A demo-size track of random cells and palette, and a frame buffer as the game makes it.
struct Scene {
  TrackMaps maps;
  TDIB256 dib;
  TCanvas surface{320, 240};

  Scene() {
    BuildTables();
    std::mt19937 rng(1);
    for (uint8_t& b : maps.ColorMap) b = uint8_t(rng());
    for (uint8_t& b : maps.HeightMap) b = uint8_t(rng());
    AllocateFrame(dib);
    for (int32_t i = 0; i < 256; ++i) dib.SetPaletteEntry(i, rng() & 0xFFFFFF);
    dib.UpdatePalette();
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

constexpr int32_t kHorizon = -40;  // the start value, the one the game mostly shows

// The camera drives along and turns a little every frame, as in a race.
struct Drive {
  int32_t x = 8000, y = 8000, angle = 1536;
  void Next() {
    x += 300;
    y += 170;
    angle += 5;
  }
};

void GameFrame(Scene& s, Drive& d) {
  int32_t ahead, left, right;
  RenderGround(CameraRefs{d.x, d.y, d.angle}, kHorizon, s.maps, s.dib, ProbeRefs{ahead, left, right});
  benchmark::DoNotOptimize(ahead + left + right);
}

void BM_GroundReference(benchmark::State& state) {
  Scene& s = TheScene();
  Drive d;
  for (auto _ : state) {
    const reference::Outcome o = reference::RenderGroundLiteral(d.x, d.y, d.angle, kHorizon, s.maps, s.dib);
    d.x = o.posX;
    d.y = o.posY;
    d.angle = o.angle;
    benchmark::DoNotOptimize(s.dib.Bits());
    d.Next();
  }
}

void BM_GroundGame(benchmark::State& state) {
  Scene& s = TheScene();
  Drive d;
  for (auto _ : state) {
    GameFrame(s, d);
    benchmark::DoNotOptimize(s.dib.Bits());
    d.Next();
  }
}

void BM_PaletteConversion(benchmark::State& state) {
  Scene& s = TheScene();
  Drive d;
  GameFrame(s, d);
  for (auto _ : state) {
    s.dib.Draw(s.surface.Handle(), 0, 0);
    benchmark::ClobberMemory();
  }
}

// The portable way alone, row by row as Draw goes, for processors without the wide one.
void BM_PaletteConversionPortable(benchmark::State& state) {
  Scene& s = TheScene();
  Drive d;
  GameFrame(s, d);
  PaletteConverter portable;
  portable.SetColours(s.dib.ShownPalette());
  const TDeviceContext dc = s.surface.Handle();
  const PaletteConverter::Rows frame{s.dib.Bits() + 239 * 320, -320, dc.pixels, dc.stride, 320, 240};
  for (auto _ : state) {
    portable.ConvertPortable(frame);
    benchmark::ClobberMemory();
  }
}

void BM_GroundAndConversion(benchmark::State& state) {
  Scene& s = TheScene();
  Drive d;
  for (auto _ : state) {
    GameFrame(s, d);
    s.dib.Draw(s.surface.Handle(), 0, 0);
    benchmark::ClobberMemory();
    d.Next();
  }
}

BENCHMARK(BM_GroundReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteConversion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteConversionPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundAndConversion)->Unit(benchmark::kMicrosecond);

// The console report, keeping each benchmark's time per frame for the last line.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  // Colours only on a terminal, so a saved report stays plain text.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // A benchmark run with repetitions reports its median under its own name.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const Micros time{r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
      if (r.run_type == Run::RT_Iteration) micros_[r.benchmark_name()] = time;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") micros_[r.run_name.function_name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    const double reference = Get("BM_GroundReference"), game = Get("BM_GroundGame");
    const double conversion = Get("BM_PaletteConversion"), both = Get("BM_GroundAndConversion");
    if (reference > 0 && game > 0) {
      std::printf("ground per frame: reference %.1f us, game %.1f us, %.1fx faster (goal: at least 4x)\n", reference,
                  game, reference / game);
    }
    if (conversion > 0 && game > 0) {
      std::printf("palette conversion per frame: %.1f us (%s), %s of the game's ground (goal: at most 1)\n", conversion,
                  PaletteConverter::HasWide() ? "AVX-512 VBMI" : "portable",
                  Ratio("BM_PaletteConversion", "BM_GroundGame").c_str());
    }
    const double portable = Get("BM_PaletteConversionPortable");
    if (portable > 0 && game > 0) {
      std::printf("portable palette conversion per frame: %.1f us, %s of the game's ground\n", portable,
                  Ratio("BM_PaletteConversionPortable", "BM_GroundGame").c_str());
    }
    if (both > 0) std::printf("ground + palette conversion per frame: %.1f us (goal: under 100 us)\n", both);
    const double frame = Get("BM_RaceFrame"), ground = Get("BM_RaceGroundOnly");
    if (frame > 0 && ground > 0) {
      std::printf(
          "race frame on the demo track, median: whole frame %.1f us, ground alone %.1f us, "
          "the rest %.1f us (goal: whole frame under 100 us)\n",
          frame, ground, frame - ground);
    }
    const double between = Get("BM_RaceFrameBetweenSteps");
    if (frame > 0 && between > 0) {
      std::printf("frame between two steps (smooth motion), median: %.1f us, %s of a race frame\n", between,
                  Ratio("BM_RaceFrameBetweenSteps", "BM_RaceFrame").c_str());
    }
    if (frame > 0 && reference > 0) {
      std::printf("race frame / literal ground caster: %s (%.1f us / %.1f us; goal: at most 0.1)\n",
                  Ratio("BM_RaceFrame", "BM_GroundReference").c_str(), frame, reference);
    }
  }

private:
  struct Micros {
    double real = 0, cpu = 0;
  };

  double Get(const std::string& name) const {
    const auto it = micros_.find(name);
    return it == micros_.end() ? 0.0 : it->second.real;
  }

  // The ratio of two benchmarks' times, as the clock on the wall and as the
  // processor counts it: on a machine busy with other work the first swings
  // with the load, the second much less.
  std::string Ratio(const std::string& part, const std::string& whole) const {
    const Micros a = micros_.at(part), b = micros_.at(whole);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (processor time: %.3f)", a.real / b.real, a.cpu / b.cpu);
    return text;
  }
  std::map<std::string, Micros> micros_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
