// Builds the demo track: its layout, painted maps, racing line and start, and
// writes its settings file.
#include "datagen/demo_track.h"

#include <sstream>

// The layout comes first because the maps, the racing line and the start are all derived from it.
// Energy and lap count keep the struct's defaults, 1000 and 3.
DemoTrack BuildDemoTrack() {
  DemoTrack t;
  t.layout = DemoLayout();
  t.maps = PaintTrack(t.layout);
  t.line = RacingLine(t.layout);
  t.start = StartOf(t.layout);
  return t;
}

std::string SettingsText(const DemoTrack& t, const RivalTable& rival) {
  std::ostringstream o;
  o << "; Demo track settings, written by plinor_datagen\n";
  // Dividing by 10.0 turns per mille into percent without losing a tenth: 50 prints as 5, and 45
  // would print as 4.5.
  o << "; Rival times: the autopilot's race in the game, " << kRivalSlackPerMille / 10.0 << " percent slower\n";
  o << "[Allg]\n";
  o << "EnerM=" << t.energyMax << "\n";
  o << "starX=" << t.start.x << "\n";
  o << "starY=" << t.start.y << "\n";
  o << "angle=" << t.start.angle << "\n";
  o << "Lapanz=" << t.lapCount << "\n";
  o << "\n[Gegner]\n";
  // All 64 keys, L0C0 to L7C7, are written whatever the lap count.
  for (int lap = 0; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) o << "L" << lap << "C" << cp << "=" << rival[size_t(lap)][size_t(cp)] << "\n";
  return o.str();
}
