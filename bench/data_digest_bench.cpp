// Cost of the game data's digest, which a recording and a replay take once at
// their start: over the whole generated data folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "shell/data_digest.h"

namespace {

void BM_GameDataDigest(benchmark::State& state) {
  const char* folder = std::getenv("PLINOR_DATA");
  const std::filesystem::path data = folder ? folder : PLINOR_DATA_DIR;
  for (auto _ : state) benchmark::DoNotOptimize(GameDataDigest({data}));
}

}  // namespace

BENCHMARK(BM_GameDataDigest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
