// A throw-away data folder with tiny pictures, track maps and settings, for
// tests that run the start-up sequence or a race.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_out.h"
#include "shell/catalogue_files.h"
#include "temp_folder.h"

// A track's settings: energy, a start, `laps` laps and a rival at 5 seconds everywhere.
inline std::string RaceSettings(int laps) {
  std::string settings =
      "[Allg]\nEnerM=800\nstarX=51200\nstarY=76800\nangle=512\nLapanz=" + std::to_string(laps) + "\n[Gegner]\n";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) settings += 'L' + std::to_string(i) + 'C' + std::to_string(j) + "=500\n";
  return settings;
}

class DataFixture : public TempFolder {
public:
  DataFixture() : TempFolder("shell", AsDataFolder) {
    for (const char* folder : {"gfx", "Track", "track"}) std::filesystem::create_directories(Root() / folder);
  }

  // A game name as a path inside this folder ("gfx\Player.bmp" -> gfx/Player.bmp).
  static std::filesystem::path Relative(const std::string& gameName) {
    std::string relative = gameName;
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    return relative;
  }

  // Where a game name lands in this folder ("gfx\Player.bmp" -> root/gfx/Player.bmp).
  std::filesystem::path PathOf(const std::string& gameName) const { return Root() / Relative(gameName); }

  // A 2 x 2 picture: bottom-left in the first colour, the rest in the second.
  void WritePicture(const std::string& gameName, Pixel background = 0xFF00FF, Pixel ink = 0x102030) {
    const Pixel pixels[4] = {ink, ink, background, ink};
    WriteBmp24(PathOf(gameName), pixels, 2, 2);
  }

  // Every picture of the catalogue for the track, except the names listed.
  void WriteCatalogue(const std::string& trackName = "Demo", const std::vector<std::string>& except = {}) {
    for (const CatalogueFile& row : CatalogueFiles(trackName)) {
      bool skip = false;
      for (const std::string& e : except) skip = skip || e == row.file;
      if (!skip) WritePicture(row.file);
    }
  }

  // A colour map and a height map of the size the loader reads, every byte `fill`.
  void WriteTrackMaps(const std::string& trackName = "Demo", uint8_t fill = 7) {
    const std::string bytes(1078 + 1048576, char(fill));
    for (const char* suffix : {"G.bmp", "H.bmp"}) Write(Relative("Track\\" + trackName + suffix), bytes);
  }
};
