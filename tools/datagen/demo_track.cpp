// Builds the demo track, drives it with the autopilot and derives the rival's
// checkpoint times and the settings file from that drive.
#include "datagen/demo_track.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

int32_t ClockValue(int64_t ms) {
  int64_t tenths = ms / 100;
  int64_t minutes = std::min<int64_t>(99, tenths / 600);
  int64_t seconds = (tenths / 10) % 60, hundredths = (tenths % 10) * 10;
  return int32_t(minutes * 10000 + seconds * 100 + hundredths);
}

namespace {

// The rival: the autopilot's stamps, a little slower, after a short stay in the
// menu. Laps the drive did not reach repeat its average flying lap.
std::array<std::array<int32_t, 8>, 8> RivalTimes(const DriveResult& d) {
  constexpr int kDrivenLaps = 5;
  std::array<std::array<int64_t, 8>, 8> ms{};
  for (int lap = 0; lap < kDrivenLaps; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      int step = d.stamps[size_t(lap)][size_t(cp)];
      if (step < 0) throw std::logic_error("the test drive missed a checkpoint");
      ms[size_t(lap)][size_t(cp)] = int64_t(step) * kStepMs * (1000 + kRivalSlackPerMille) / 1000;
    }
  const int64_t flying = (ms[4][0] - ms[1][0]) / 3;
  for (int lap = kDrivenLaps; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) ms[size_t(lap)][size_t(cp)] = ms[size_t(lap - 1)][size_t(cp)] + flying;
  std::array<std::array<int32_t, 8>, 8> out{};
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) out[lap][cp] = ClockValue(kMenuStayMs + ms[lap][cp]);
  return out;
}

}  // namespace

DemoTrack BuildDemoTrack() {
  DemoTrack t;
  t.layout = DemoLayout();
  t.maps = PaintTrack(t.layout);
  t.line = RacingLine(t.layout);
  t.start = StartOf(t.layout);
  t.drive = DriveLaps(t.layout, t.maps.height, t.line, 5, t.energyMax);
  if (t.drive.crashed || t.drive.lapEndSteps.size() < 5) throw std::logic_error("the test drive did not finish");
  t.rival = RivalTimes(t.drive);
  return t;
}

std::string SettingsText(const DemoTrack& t) {
  std::ostringstream o;
  o << "; Demo track settings, written by plinor_datagen\n";
  o << "; Rival times: the generator's autopilot lap by lap, " << kRivalSlackPerMille / 10.0
    << " percent slower, after " << kMenuStayMs / 1000 << " s in the title menu\n";
  o << "[Allg]\n";
  o << "EnerM=" << t.energyMax << "\n";
  o << "starX=" << t.start.x << "\n";
  o << "starY=" << t.start.y << "\n";
  o << "angle=" << t.start.angle << "\n";
  o << "Lapanz=" << t.lapCount << "\n";
  o << "\n[Gegner]\n";
  for (int lap = 0; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) o << "L" << lap << "C" << cp << "=" << t.rival[size_t(lap)][size_t(cp)] << "\n";
  return o.str();
}
