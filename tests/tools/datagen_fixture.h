// The generator's output, made once per test program: a data folder written by
// GenerateData into a temporary folder (removed at exit), and the demo track
// and pictures in memory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datagen/datagen.h"
#include "datagen/pictures.h"

namespace datagen_fixture {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("plinor_datagen_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct Generated {
  TempFolder folder{"out"};
  DatagenReport report = GenerateData(folder.Path());
};

// The generated data folder (with previews), made at the first call.
inline const Generated& GeneratedData() {
  static const Generated g;
  return g;
}

// The demo track in memory (no files), made at the first call.
inline const DemoTrack& Track() {
  static const DemoTrack t = BuildDemoTrack();
  return t;
}

// Every picture in memory, made at the first call.
inline const std::map<std::string, CataloguePicture>& Pictures() {
  static const std::map<std::string, CataloguePicture> p = AllPictures();
  return p;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace datagen_fixture
