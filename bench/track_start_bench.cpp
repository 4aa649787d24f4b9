// What a race start costs for the files of the generated demo track (PLINOR_DATA
// overrides the folder): the check that its maps, sky and rival's ghost come
// from the build its settings name, beside the loading of the two maps it
// always did, and the digest of a map's bytes alone. The files stay in the
// system's cache after the first round.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/digest.h"
#include "platform/files.h"
#include "race/race_start.h"
#include "shell/catalogue_files.h"
#include "world/dib256.h"
#include "world/track_maps.h"

namespace {

void UseGeneratedData() {
  const char* folder = std::getenv("PLINOR_DATA");
  SetDataFolder(folder ? folder : PLINOR_DATA_DIR);
}

void BM_CheckTrackParts(benchmark::State& state) {
  UseGeneratedData();
  TrackSettings settings;
  try {
    ReadTrackSettings("demo", settings);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (settings.build.number.empty()) {
    state.SkipWithError("the demo's settings name no build");
    return;
  }
  for (auto _ : state) {
    try {
      CheckTrackParts("demo", settings.build, SkyFileName("demo"));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
}
BENCHMARK(BM_CheckTrackParts)->Unit(benchmark::kMillisecond);

// The digest alone, of a map's bytes.
void BM_DigestOfAMap(benchmark::State& state) {
  std::string bytes(1078 + 1048576, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 2654435761u >> 13);
  for (auto _ : state) benchmark::DoNotOptimize(DigestOf(bytes));
}
BENCHMARK(BM_DigestOfAMap)->Unit(benchmark::kMillisecond);

void BM_LoadTrackMaps(benchmark::State& state) {
  UseGeneratedData();
  TDIB256 dib;
  TrackMaps maps;
  for (auto _ : state) {
    try {
      LoadTrackMaps("demo", dib, maps);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    benchmark::DoNotOptimize(maps.ColorMap.data());
  }
}
BENCHMARK(BM_LoadTrackMaps)->Unit(benchmark::kMillisecond);

}  // namespace
