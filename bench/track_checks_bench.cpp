// Cost of the track builder's layout and raceability checks on descriptions
// of thousands of pieces. On laps of small arcs the overlap check dominates:
// it compares each sample of the centre line only with the samples in the
// cells around it, so twice the arcs take twice the time, not four times.
#include <benchmark/benchmark.h>

#include <string>

#include "datagen/track_checks.h"
#include "datagen/track_description.h"
#include "datagen/track_layout.h"

namespace {

// A box of narrow road whose four sides wiggle: pairs of 1-degree arcs, left
// then right, `arcs` in all, one sample each.
std::string WigglyBox(int arcs) {
  std::string text = "name Wiggles\nwidth 16\n";
  for (const char* side : {"straight 100 close", "straight 100 close", "straight 100", "straight 100"}) {
    text += std::string(side) + "\n";
    for (int i = 0; i < arcs / 8; ++i) text += "left 12 1\nright 12 1\n";
    text += "right 50 90\n";
  }
  return text;
}

void BM_CheckLayoutWigglyBox(benchmark::State& state) {
  const TrackDescription d = ParseTrackDescription(WigglyBox(int(state.range(0))), "wiggles.track");
  const TrackLayout layout = LayOut(d);
  for (auto _ : state) CheckLayout(d, layout);
  state.counters["samples"] = double(layout.centre.size());
  state.SetComplexityN(int64_t(layout.centre.size()));
}

// Laying out a description of 1400 straights and a full circle, which no two
// of them can close: the builder tries every pair of straights for the
// widest crossing. Finding each straight's direction again for every pair
// took 5 s.
void BM_LayOutPairsOfManyStraights(benchmark::State& state) {
  std::string text = "name Straights\n";
  for (int i = 0; i < 1400; ++i) text += "straight 1\n";
  text += "right 8 360\n";
  const TrackDescription d = ParseTrackDescription(text, "straights.track");
  for (auto _ : state) {
    try {
      LayOut(d);
      state.SkipWithError("laid out a loop that cannot close");
    } catch (const TrackError&) {
    }
  }
}

// The same straights closed by two of them marked `close`, the second of
// which would have to be too short: the message tries every other pair of
// straights for the lengths that would close the loop.
void BM_LayOutClosingLengthsOfManyStraights(benchmark::State& state) {
  std::string text = "name Straights\nstraight 1 close\n";
  for (int i = 0; i < 700; ++i) text += "straight 1\n";
  text += "right 8 90\nstraight 1 close\n";
  for (int i = 0; i < 700; ++i) text += "straight 1\n";
  text += "right 8 90\nstraight 1\nright 8 90\nstraight 1\nright 8 90\n";
  const TrackDescription d = ParseTrackDescription(text, "straights.track");
  for (auto _ : state) {
    try {
      LayOut(d);
      state.SkipWithError("laid out a loop that cannot close");
    } catch (const TrackError&) {
    }
  }
}

}  // namespace

BENCHMARK(BM_LayOutClosingLengthsOfManyStraights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutPairsOfManyStraights)->Unit(benchmark::kMillisecond);
// 10000 arcs took 0.94 s of processor time when the overlap check compared
// every sample with every other.
BENCHMARK(BM_CheckLayoutWigglyBox)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
