// Writes the data folder: gfx pictures, sfx sounds, Track maps and sky, track
// settings and the previews, every file from the makers in this folder.
#include "datagen/datagen.h"

#include <algorithm>
#include <fstream>

#include "datagen/ground_palette.h"
#include "datagen/pictures.h"
#include "datagen/preview.h"
#include "datagen/sound_effects.h"
#include "platform/errors.h"
#include "platform/image_out.h"
#include "platform/wav_file.h"

namespace {

namespace fs = std::filesystem;

// The height map's own colour table is never read by the game; it makes the
// surfaces tell apart in an image editor (grey for plain ground).
std::array<Pixel, 256> HeightLegend() {
  std::array<Pixel, 256> p{};
  for (int i = 0; i < 256; ++i) p[size_t(i)] = MakePixel(uint8_t(i / 2), uint8_t(i / 2), uint8_t(i / 2));
  p[code::kDrain] = MakePixel(120, 40, 160);
  p[code::kBoost] = MakePixel(0, 210, 230);
  p[code::kRefill] = MakePixel(40, 200, 120);
  p[code::kLanding] = MakePixel(200, 170, 120);
  p[code::kLandingAlt] = MakePixel(230, 200, 140);
  p[code::kWall] = MakePixel(40, 60, 140);
  p[code::kRoad] = MakePixel(170, 170, 170);
  p[code::kJump] = MakePixel(255, 140, 0);
  p[code::kFinish] = MakePixel(255, 255, 255);
  for (uint8_t c : code::kCheckpoints) p[c] = MakePixel(255, 230, 40);
  p[code::kPlain] = MakePixel(60, 110, 50);
  return p;
}

// The game's cell order stores map row 0 first, which a BMP holds as its bottom
// row; the writer takes rows top-down, so the rows are handed over reversed.
std::vector<uint8_t> TopDown(const std::vector<uint8_t>& cells) {
  std::vector<uint8_t> out(cells.size());
  for (size_t row = 0; row < 1024; ++row)
    std::copy_n(cells.begin() + ptrdiff_t(row * 1024), 1024, out.begin() + ptrdiff_t((1023 - row) * 1024));
  return out;
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream f(file, std::ios::binary);
  f << text;
  f.close();
  if (!f) throw Exception("nach " + file.string() + " kann nicht geschrieben werden");
}

void WritePicture(const fs::path& file, const Image& img) { WriteBmp24(file, img.px.data(), img.w, img.h); }

}  // namespace

fs::path OutputPath(const fs::path& out, const std::string& gameName) {
  fs::path p = out;
  size_t start = 0;
  for (size_t i = 0; i <= gameName.size(); ++i)
    if (i == gameName.size() || gameName[i] == '\\') {
      p /= gameName.substr(start, i - start);
      start = i + 1;
    }
  return p;
}

DatagenReport GenerateData(const fs::path& out, const DatagenOptions& options) {
  DatagenReport report;
  auto record = [&](const std::string& gameName) {
    report.files.push_back(gameName);
    return OutputPath(out, gameName);
  };
  for (const char* dir : {"gfx", "Track", "track", "sfx"}) fs::create_directories(out / dir);

  const std::map<std::string, CataloguePicture> pictures = AllPictures(kDemoTrackName);
  for (const auto& [name, pic] : pictures) WritePicture(record(name), pic.image);
  for (const auto& [name, clip] : AllSounds()) WriteWav(record(name), clip);

  report.track = BuildDemoTrack();
  const DemoTrack& t = report.track;
  WriteBmp8(record("Track\\DemoG.bmp"), TopDown(t.maps.colour).data(), 1024, 1024, t.maps.palette);
  WriteBmp8(record("Track\\DemoH.bmp"), TopDown(t.maps.height).data(), 1024, 1024, HeightLegend());

  // The rival's times come from the autopilot racing the finished track in the
  // game itself; the race needs a settings file first, with any rival times.
  const fs::path settings = record("track\\demo.ini");
  WriteText(settings, SettingsText(t, RivalTable{}));
  report.drive = DriveRace(out, FollowLine(t.line));
  if (!report.drive.error.empty()) throw Exception("the autopilot's race did not start: " + report.drive.error);
  if (report.drive.crashed || !report.drive.finished)
    throw Exception("the autopilot did not finish the demo race (lap " + std::to_string(report.drive.lap) + ")");
  report.rival = RivalTimesFrom(report.drive, kRivalSlackPerMille);
  WriteText(settings, SettingsText(t, report.rival));

  // The desktop icon lies apart from the game's own files; the install puts it
  // where desktop menus look for it.
  fs::create_directories(out / "icon");
  const Image icon = GameIcon();
  WritePng(record("icon\\plinor.png"), icon.px.data(), icon.w, icon.h);

  if (options.previews) {
    fs::create_directories(out / "preview");
    Image preview = TrackPreview(t.layout, t.maps, report.drive.path);
    WritePng(record("preview\\demo-track.png"), preview.px.data(), preview.w, preview.h);
    Image small = HalfSize(preview);
    WritePng(record("preview\\demo-track-small.png"), small.px.data(), small.w, small.h);
  }
  return report;
}
