// plinor_datagen --out DIR: writes the game's data folder and prints the demo
// track's figures (lap length, lap times, the rival's times).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "datagen/datagen.h"
#include "race/race_rules.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: plinor_datagen --out DIR [--no-preview]\n");
  return 2;
}

void PrintFigures(const DatagenReport& r) {
  const DemoTrack& t = r.track;
  const RaceRun& d = r.drive;
  double line = 0;
  for (size_t i = 0; i < t.line.size(); ++i) {
    const Vec2 &a = t.line[i], &b = t.line[(i + 1) % t.line.size()];
    line += std::hypot(b.x - a.x, b.y - a.y);
  }
  std::printf("demo track: centre line %.0f cells, racing line %.0f cells; the autopilot's race in the game:\n",
              t.layout.length, line);
  int previous = 0;
  for (size_t lap = 0; lap < d.lapEndSteps.size(); ++lap) {
    int steps = d.lapEndSteps[lap] - previous;
    std::printf("  %s %zu: %d steps = %.2f s at %d ms per step\n", lap == 0 ? "run-up and lap" : "lap", lap, steps,
                steps * kStepMs / 1000.0, kStepMs);
    previous = d.lapEndSteps[lap];
  }
  std::printf("  wall contacts %d, jumps %d, boosts %d, lowest energy %d of %d\n", d.wallHits, d.jumps, d.boosts,
              d.minEnergy, t.energyMax);
  const size_t finish = size_t(d.lapCount + 1);
  std::printf("  race clock at the finish %s; rival %s\n", CheckpointClockText(d.cpTimes[finish][0]).c_str(),
              CheckpointClockText(r.rival[finish][0]).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  DatagenOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--no-preview") == 0) options.previews = false;
    else return Usage();
  }
  if (out.empty()) return Usage();
  try {
    DatagenReport report = GenerateData(out, options);
    std::printf("plinor_datagen: %zu files in %s\n", report.files.size(), out.c_str());
    PrintFigures(report);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinor_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
