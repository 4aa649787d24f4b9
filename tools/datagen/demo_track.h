// The demo track as a whole: layout, painted maps, racing line, a test drive
// and the settings file (energy, start, laps and the rival's times).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "datagen/lap_sim.h"
#include "datagen/track_layout.h"
#include "datagen/track_paint.h"

struct DemoTrack {
  TrackLayout layout;
  GroundMaps maps;
  std::vector<Vec2> line;  // the racing line
  DriveResult drive;       // the autopilot's race: laps 0..4 from a standing start
  StartPose start;
  int32_t energyMax = 1000;
  int32_t lapCount = 3;
  std::array<std::array<int32_t, 8>, 8> rival{};  // race-clock readings, [lap][checkpoint]
};

// Time spent in the title menu before Start, included in the rival's times
// because the race clock runs from program start.
constexpr int kMenuStayMs = 6000;
// The rival drives this much slower than the autopilot (per mille).
constexpr int kRivalSlackPerMille = 50;
// The game's step: one simulation step per 50 ms timer tick.
constexpr int kStepMs = 50;

DemoTrack BuildDemoTrack();

// A race-clock reading after `ms` milliseconds, as minutes * 10000 + seconds * 100 + hundredths.
// The clock advances in tenths of a second.
int32_t ClockValue(int64_t ms);

// The contents of track\demo.ini.
std::string SettingsText(const DemoTrack& track);
