// The data generator: writes the game's whole data folder (pictures, sounds,
// demo track maps, sky, settings) and the previews for people.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "datagen/autopilot.h"
#include "datagen/demo_track.h"

struct DatagenOptions {
  bool previews = true;  // preview/demo-track.png and its half-size copy
};

// What one run produced, for the figures the program prints.
struct DatagenReport {
  std::vector<std::string> files;  // written files, relative to the output folder
  DemoTrack track;
  RaceRun drive;      // the autopilot's race on the demo track
  RivalTable rival;   // the rival's times made from it
};

// Writes everything below `out`; raises Exception (with the file's name) when a file cannot be written.
DatagenReport GenerateData(const std::filesystem::path& out, const DatagenOptions& options = {});

// A game name ("gfx\\Player.bmp") as a path below the output folder.
std::filesystem::path OutputPath(const std::filesystem::path& out, const std::string& gameName);
