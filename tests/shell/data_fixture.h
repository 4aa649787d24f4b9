// A throw-away data folder with tiny pictures and track maps, for tests that
// run the start-up sequence.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/files.h"
#include "platform/image_out.h"
#include "shell/catalogue.h"

class DataFixture {
public:
  DataFixture() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("plinor-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "gfx");
    std::filesystem::create_directories(root_ / "Track");
    std::filesystem::create_directories(root_ / "track");
    SetDataFolder(root_);
  }
  ~DataFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    SetDataFolder(".");
  }

  const std::filesystem::path& Root() const { return root_; }

  // Where a game name lands in this folder ("gfx\Player.bmp" -> root/gfx/Player.bmp).
  std::filesystem::path PathOf(const std::string& gameName) const {
    std::string relative = gameName;
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    return root_ / relative;
  }

  // A 2 x 2 picture: bottom-left in the first colour, the rest in the second.
  void WritePicture(const std::string& gameName, Pixel background = 0xFF00FF, Pixel ink = 0x102030) {
    const Pixel pixels[4] = {ink, ink, background, ink};
    WriteBmp24(PathOf(gameName), pixels, 2, 2);
  }

  // Every picture of the catalogue for the track, except the names listed.
  void WriteCatalogue(const std::string& trackName = "Demo", const std::vector<std::string>& except = {}) {
    Catalogue names;
    for (const CatalogueRow& row : CatalogueRows(names, trackName)) {
      bool skip = false;
      for (const std::string& e : except) skip = skip || e == row.file;
      if (!skip) WritePicture(row.file);
    }
  }

  // A colour map and a height map of the size the loader reads, every byte `fill`.
  void WriteTrackMaps(const std::string& trackName = "Demo", uint8_t fill = 7) {
    for (const char* suffix : {"G.bmp", "H.bmp"}) {
      std::ofstream out(PathOf("Track\\" + trackName + suffix), std::ios::binary);
      const std::vector<char> bytes(1078 + 1048576, char(fill));
      out.write(bytes.data(), std::streamsize(bytes.size()));
    }
  }

private:
  std::filesystem::path root_;
};
