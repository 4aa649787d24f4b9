// The generator's output, made once per test program: a data folder written by
// GenerateData into a temporary folder (removed at exit), and the demo track
// and pictures in memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "datagen/datagen.h"
#include "datagen/pictures.h"
#include "temp_folder.h"

namespace datagen_fixture {

struct Generated {
  TempFolder folder{"datagen_out"};
  DatagenReport report = GenerateData(folder.Root());
};

// The generated data folder (with previews), made at the first call.
inline const Generated& GeneratedData() {
  static const Generated g;
  return g;
}

// The demo track in memory (no files), made at the first call.
inline const BuiltTrack& Track() {
  static const BuiltTrack t = BuildDemoTrack();
  return t;
}

// A shipped track in memory by its description's file name, made at the first call.
inline const BuiltTrack& Built(const std::string& file) {
  static std::map<std::string, BuiltTrack> built;
  auto it = built.find(file);
  if (it == built.end()) it = built.emplace(file, BuildShippedTrack(file)).first;
  return it->second;
}

// What the generator wrote for a shipped track, with the autopilot's race on it.
inline const TrackReport& ShippedReport(const std::string& file) {
  for (const TrackReport& t : GeneratedData().report.tracks)
    if (t.track.description.file == file) return t;
  throw std::out_of_range("the generator wrote no track from " + file);
}

// Every picture in memory, made at the first call.
inline const std::map<std::string, CataloguePicture>& Pictures() {
  static const std::map<std::string, CataloguePicture> p = AllPictures(kDemoTrackName);
  return p;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace datagen_fixture
