// The demo track as a whole: layout, painted maps, racing line, start, and the
// settings file (energy, start, laps and the rival's times).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "datagen/racing_line.h"
#include "datagen/track_layout.h"
#include "datagen/track_paint.h"

// The name the game knows the demo track by: the track it starts with, whose
// files are Track\DemoG.bmp, Track\DemoH.bmp and the sky Track\Demoz.bmp.
inline constexpr const char* kDemoTrackName = "Demo";

struct DemoTrack {
  TrackLayout layout;
  GroundMaps maps;
  std::vector<Vec2> line;  // the racing line
  StartPose start;
  int32_t energyMax = 1000;
  int32_t lapCount = 3;
};

using RivalTable = std::array<std::array<int32_t, 8>, 8>;  // race-clock readings, [lap][checkpoint]

// The rival drives this much slower than the autopilot (per mille), so a good
// player can beat it.
constexpr int kRivalSlackPerMille = 50;
// The game's step: one simulation step per 50 ms timer tick.
constexpr int kStepMs = 50;

DemoTrack BuildDemoTrack();

// The contents of track\demo.ini with the given rival times.
std::string SettingsText(const DemoTrack& track, const RivalTable& rival);
