// plinor_autopilot --data DIR [--track FILE.track]: races the demo track (or
// the built track a description names) in the real game, headless, as the
// author (the planned race whose time is the track's author time), or with
// --rival as the simple line follower along the builder's racing line whose
// race gives the rival's times, and prints the lap and race times, the
// checkpoint times and the rival's times they give. With --record FILE it also
// writes the keys it pressed as an input file that replays the same race.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "datagen/author_drive.h"
#include "datagen/autopilot.h"
#include "datagen/track_build.h"
#include "race/race_rules.h"
#include "shell/program.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: plinor_autopilot --data DIR [--track FILE.track] [--rival [--speed-cap N]] [--step-ms N] "
               "[--record FILE]\n");
  return 2;
}

bool Number(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  out = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::string record;
  std::string description;
  int speedCap = 1000;
  bool asRival = false, capped = false;
  RaceOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (std::strcmp(argv[i], "--speed-cap") == 0 && i + 1 < argc && Number(argv[i + 1], 1, 1000, speedCap))
      ++i, capped = true;
    else if (std::strcmp(argv[i], "--rival") == 0) asRival = true;
    else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) record = argv[++i];
    else if (std::strcmp(argv[i], "--track") == 0 && i + 1 < argc) description = argv[++i];
    else if (std::strcmp(argv[i], "--step-ms") == 0 && i + 1 < argc && Number(argv[i + 1], 1, 1000, options.stepMs))
      ++i;
    else return Usage();
  }
  // The speed cap is the simple driver's; the author plans its own speeds.
  if (data.empty() || (capped && !asRival)) return Usage();

  // The racing line comes from the track's description; the game finds the
  // built track by its name, as with plinor --track.
  BuiltTrack track;
  try {
    track = description.empty() ? BuildDemoTrack() : BuildTrack(LoadTrackDescription(description));
  } catch (const TrackError& e) {
    std::fprintf(stderr, "plinor_autopilot: %s\n", e.what());
    return 2;
  }
  if (!description.empty()) options.track = track.Name();
  const RaceRun run =
      asRival ? DriveRace(data, FollowLine(track.line, speedCap), options) : DriveAsAuthor(track, data, options).run;
  // The game's boxes as a headless game writes them: this tool shows the race as it was.
  if (run.error.empty())
    for (const std::string& box : run.boxes) std::fprintf(stderr, "%s: %s\n", kApplicationTitle, box.c_str());
  if (!run.error.empty()) {
    std::fprintf(stderr, "plinor_autopilot: %s\n", run.error.c_str());
    return 1;
  }
  if (!record.empty()) {
    const std::string script = InputScript(
        run, {"The autopilot's keys on " + (description.empty() ? std::string("the demo track") : track.Name()) +
                  (asRival ? " (plinor_autopilot --rival --speed-cap " + std::to_string(speedCap) + " --step-ms "
                           : std::string(" as the author (plinor_autopilot --step-ms ")) +
                  std::to_string(options.stepMs) + ").",
              "It ended its run at " + std::to_string(run.endMs) + " ms, after step " + std::to_string(run.steps) +
                  (run.finished ? ", the race finished." : ", the race not finished.")});
    std::ofstream out(record, std::ios::binary);
    out << script;
    out.close();
    if (!out) {
      std::fprintf(stderr, "plinor_autopilot: cannot write %s\n", record.c_str());
      return 1;
    }
  }
  std::printf("%d steps at %d ms; wall contacts %d, jumps %d, boosts %d, lowest energy %d\n", run.steps, options.stepMs,
              run.wallHits, run.jumps, run.boosts, run.minEnergy);
  // Rows 0 .. laps in full, then the finish line that ends the race.
  for (int lap = 0; lap <= run.lapCount + 1 && lap < 8; ++lap) {
    std::printf("lap %d:", lap);
    for (int cp = 0; cp < 8; ++cp) {
      if (lap == run.lapCount + 1 && cp > 0) break;
      std::printf(" %s", CheckpointClockText(run.cpTimes[size_t(lap)][size_t(cp)]).c_str());
    }
    if (lap > 0) {
      const int64_t time =
          ClockValueToHundredths(run.cpTimes[size_t(lap)][0]) - ClockValueToHundredths(run.cpTimes[size_t(lap - 1)][0]);
      std::printf("   (lap %d took %s)", lap - 1, CheckpointClockText(HundredthsToClockValue(time)).c_str());
    }
    std::printf("\n");
  }
  if (run.crashed) {
    std::printf("wrecked after step %d; the menu came back after step %d\n", run.crashStep, run.menuBackStep);
    return 1;
  }
  if (!run.finished) {
    std::printf("the race did not finish (lap %d of %d)\n", run.lap, run.lapCount);
    return 1;
  }
  const std::string finish = CheckpointClockText(run.cpTimes[size_t(run.lapCount + 1)][0]);
  if (!asRival) {
    std::printf("finished in %s, the track's author time\n", finish.c_str());
    return 0;
  }
  const auto rival = RivalTimesFrom(run, kRivalSlackPerMille);
  std::printf("finished in %s; the rival's times from it (%.1f %% slower):\n", finish.c_str(),
              kRivalSlackPerMille / 10.0);
  for (int lap = 0; lap < 8; ++lap) {
    std::printf("  L%d:", lap);
    for (int cp = 0; cp < 8; ++cp) std::printf(" %d", rival[size_t(lap)][size_t(cp)]);
    std::printf("\n");
  }
  return 0;
}
