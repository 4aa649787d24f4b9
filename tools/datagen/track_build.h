// A track built from its description: layout, painted maps, sky, racing line,
// start, and the settings file (energy, start, laps and the rival's times).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/racing_line.h"
#include "datagen/raster.h"
#include "datagen/track_description.h"
#include "datagen/track_layout.h"
#include "datagen/track_paint.h"
#include "race/race_rules.h"
#include "race/race_start.h"

// The name the game knows the demo track by: the track it starts with, whose
// files are Track\DemoG.bmp, Track\DemoH.bmp and the sky Track\Demoz.bmp.
inline constexpr const char* kDemoTrackName = "Demo";
// The shipped description it is built from.
inline constexpr const char* kDemoTrackFile = "demo.track";

struct BuiltTrack {
  TrackDescription description;
  TrackLayout layout;
  GroundMaps maps;
  Image sky;
  std::vector<Vec2> line;  // the racing line
  StartPose start;
  int32_t energyMax = 1000;
  int32_t lapCount = 3;  // the settings' "Lapanz": the laps raced less one

  const std::string& Name() const { return description.name; }
};

using RivalTable = std::array<std::array<int32_t, 8>, 8>;  // race-clock readings, [lap][checkpoint]

// The game's step: one simulation step per 50 ms timer tick.
constexpr int kStepMs = 50;

// Lays out, checks and paints a track. Raises TrackError, naming the line at
// fault, when it cannot be raced.
BuiltTrack BuildTrack(const TrackDescription& description);

// Where everything of a laid-out track lies along the lap, for its author: a
// line for each piece, the finish line, the start, each checkpoint, boost pad,
// drain, refill strip, jump and crossing, with the description line it comes
// from and where it starts and ends in cells from the finish line ("1964..2028"
// for the first piece's end, the lap's distance 0 being the finish line).
std::string LapPlan(const TrackDescription& description, const TrackLayout& layout);

// A shipped track by its description's file name ("demo.track"), and the demo track.
BuiltTrack BuildShippedTrack(const std::string& file);
BuiltTrack BuildDemoTrack();

// The game's names of a track's files: its colour map, height map, sky,
// settings and the rival's ghost, and the previews for people (the picture and
// its half-size copy).
struct TrackFileNames {
  std::string colourMap, heightMap, sky, settings, ghost, preview, previewSmall;
  std::string lower;  // the name in small letters, for the settings file and the previews
};
TrackFileNames FileNamesOf(const std::string& trackName);

// The order in which a build puts a track's files in place, by their game
// names: the rival's ghost first, which names the build, then the maps, the
// sky and (with previews) the previews, and the settings last, which name the
// build and the digests of the maps and the sky. Stopped anywhere between, a
// build leaves a ghost or settings of its own beside the other build's: the
// game refuses that mix (CheckTrackParts).
std::vector<std::string> PlacingOrder(const TrackFileNames& names, bool previews);

// The contents of the track's settings file with the given rival times,
// when its number is not empty, the build the files come from ([Bau]), and
// when given, the medals' targets ([Medaillen]).
std::string SettingsText(const BuiltTrack& track, const RivalTable& rival, const TrackBuild& build = {},
                         const std::optional<MedalTimes>& medals = {});
