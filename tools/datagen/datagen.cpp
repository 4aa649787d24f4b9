// Writes the data folder: gfx pictures, sfx sounds, Track maps and sky, track
// settings and the previews, every file from the makers in this folder.
#include "datagen/datagen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "datagen/author_drive.h"
#include "datagen/ground_palette.h"
#include "datagen/pictures.h"
#include "datagen/preview.h"
#include "datagen/shipped_tracks.h"
#include "datagen/sound_effects.h"
#include "datagen/track_checks.h"
#include "datagen/track_files.h"
#include "platform/digest.h"
#include "platform/errors.h"
#include "platform/image_out.h"
#include "platform/wav_file.h"
#include "platform/whole_file.h"
#include "race/ghost_path.h"
#include "race/race_rules.h"

namespace {

namespace fs = std::filesystem;

// The author's keys of a shipped track beside its description, as
// tracks/NAME.author: the build then replays them in place of searching.
void WriteAuthorKeys(const fs::path& folder, const std::string& file, const TrackReport& track) {
  if (track.authorTime <= 0) return;
  const fs::path target = folder / (fs::path(file).stem().string() + ".author");
  const std::string comment = "The author's keys for " + file + ", one line a run of steps: the steps and the keys\n" +
                              "held (U throttle, D brake, L and R steering, - none). Found by the track builder's\n" +
                              "search (bash scripts/author_keys.sh); the build replays them. Author time " +
                              CheckpointClockText(track.authorTime) + ".";
  const std::string why = ReplaceWholeFile(target, AuthorKeysText(track.author.plan.keys, comment));
  if (!why.empty()) throw Exception(target.string() + " cannot be written: " + why);
}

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
  if (!f) throw Exception(CannotWriteWords(file.string()));
}

void WritePicture(const fs::path& file, const Image& img) { WriteBmp24(file, img.px.data(), img.w, img.h); }

// A file of a track's new set: written at `temporary`, it is to replace `target`.
struct Staged {
  fs::path temporary, target;
};

// Writes a file of the new set; a failure names the file the author knows.
void Put(const Staged& file, const std::function<void(const fs::path&)>& write) {
  try {
    write(file.temporary);
  } catch (const std::exception& e) {
    throw Exception(OneLine(file.target.string()) + " cannot be written: " + e.what());
  }
}

// The digest of a file of the new set as it was written, which the settings
// record: the game compares it with the file it finds.
std::string Digest(const Staged& file) {
  std::string bytes, why;
  if (ReadWholeFile(file.temporary, bytes, why, size_t(64) << 20) != ReadOutcome::Read)
    throw Exception(OneLine(file.target.string()) + " cannot be read back: " + why);
  return DigestOf(bytes);
}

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

TrackReport WriteTrack(const BuiltTrack& t, const fs::path& out, const fs::path& gameData, bool previews) {
  TrackReport report;
  report.track = t;
  for (const char* dir : {"Track", "track"}) fs::create_directories(out / dir);

  // What a build of this track that was killed left is of no more use.
  RemoveLeftStaging(out);
  // The new files go beside the old ones under a name of their own, the
  // autopilot races them there, and they replace the old ones only when every
  // one is written, the settings last: the game takes a track by its settings.
  // Any failure leaves the old track as it was.
  const TrackFileNames names = FileNamesOf(t.Name());
  const std::string staging = StagingName();
  const TrackFileNames staged = FileNamesOf(staging);
  StagedFiles set;
  auto add = [&](const std::string& stagedName, const std::string& gameName) {
    const Staged file{OutputPath(out, stagedName), OutputPath(out, gameName)};
    set.Add(file.temporary, file.target);
    return file;
  };
  // They go in place in an order that a build stopped anywhere leaves as a set
  // the game refuses rather than races: the ghost first, the settings last
  // (PlacingOrder).
  std::map<std::string, Staged> files;
  const std::vector<std::string> stagedOrder = PlacingOrder(staged, previews);
  const std::vector<std::string> order = PlacingOrder(names, previews);
  for (size_t i = 0; i < order.size(); ++i) files.emplace(order[i], add(stagedOrder[i], order[i]));
  const Staged &colour = files.at(names.colourMap), &height = files.at(names.heightMap), &sky = files.at(names.sky);
  const Staged &ghost = files.at(names.ghost), &settings = files.at(names.settings);
  report.files = {names.colourMap, names.heightMap, names.sky, names.ghost, names.settings};
  if (previews) report.files.insert(report.files.end(), {names.preview, names.previewSmall});

  Put(colour, [&](const fs::path& f) { WriteBmp8(f, TopDown(t.maps.colour).data(), 1024, 1024, t.maps.palette); });
  Put(height, [&](const fs::path& f) { WriteBmp8(f, TopDown(t.maps.height).data(), 1024, 1024, HeightLegend()); });
  Put(sky, [&](const fs::path& f) { WritePicture(f, t.sky); });

  // The rival's times come from the autopilot racing the finished track in the
  // game itself; the race needs a settings file first, with any rival times.
  Put(settings, [&](const fs::path& f) { WriteText(f, SettingsText(t, RivalTable{})); });
  RaceOptions race;
  race.track = staging;
  report.drive = DriveRace(gameData, FollowLine(t.line), race);
  if (!report.drive.error.empty())
    throw Exception("the autopilot's race on " + t.Name() + " did not start: " + report.drive.error);
  if (report.drive.crashed || !report.drive.finished)
    throw Exception("the autopilot did not finish the race on " + t.Name() + " (lap " +
                    std::to_string(report.drive.lap) + (report.drive.crashed ? ", wrecked" : "") + ")");
  report.rival = RivalTimesFrom(report.drive, kRivalSlackPerMille);
  // The race itself, pose by pose, is the rival's ghost. The build's number is
  // the digest of what it made: the maps, the sky and the ghost's race, so that
  // the same description built twice alike gives the same files.
  GhostPath rivalGhost{t.Name(), race.stepMs, report.drive.poses, {}};
  TrackBuild build;
  build.colourMap = Digest(colour);
  build.heightMap = Digest(height);
  build.sky = Digest(sky);
  build.number = DigestOf(build.colourMap + build.heightMap + build.sky + GhostText(rivalGhost));
  rivalGhost.build = build.number;
  report.build = build;
  Put(ghost, [&](const fs::path& f) { WriteText(f, GhostText(rivalGhost)); });
  Put(settings, [&](const fs::path& f) { WriteText(f, SettingsText(t, report.rival, build)); });

  if (previews) {
    const Image picture = TrackPreview(t.layout, t.maps, report.drive.path);
    const Image half = HalfSize(picture);
    Put(files.at(names.preview), [&](const fs::path& f) {
      fs::create_directories(out / "preview");
      WritePng(f, picture.px.data(), picture.w, picture.h);
    });
    Put(files.at(names.previewSmall), [&](const fs::path& f) { WritePng(f, half.px.data(), half.w, half.h); });
  }
  set.PutInPlace();
  return report;
}

std::string TrackFigures(const TrackReport& r) {
  std::string out;
  char buf[256];
  const BuiltTrack& t = r.track;
  const RaceRun& d = r.drive;
  double line = 0;
  for (size_t i = 0; i < t.line.size(); ++i) {
    const Vec2 &a = t.line[i], &b = t.line[(i + 1) % t.line.size()];
    line += std::hypot(b.x - a.x, b.y - a.y);
  }
  std::snprintf(buf, sizeof buf,
                "%s: centre line %.0f cells, racing line %.0f cells; the autopilot's race in the game:\n",
                t.Name().c_str(), t.layout.length, line);
  out += buf;
  int previous = 0;
  for (size_t lap = 0; lap < d.lapEndSteps.size(); ++lap) {
    int steps = d.lapEndSteps[lap] - previous;
    std::snprintf(buf, sizeof buf, "  %s %zu: %d steps = %.2f s at %d ms per step\n",
                  lap == 0 ? "run-up and lap" : "lap", lap, steps, steps * kStepMs / 1000.0, kStepMs);
    out += buf;
    previous = d.lapEndSteps[lap];
  }
  std::snprintf(buf, sizeof buf, "  wall contacts %d, jumps %d, boosts %d, lowest energy %d of %d\n", d.wallHits,
                d.jumps, d.boosts, d.minEnergy, t.energyMax);
  out += buf;
  // What the raceability checks assumed: the fastest a lap allows, and the jump.
  const LapSpeeds v = FullThrottle(t.layout);
  std::snprintf(buf, sizeof buf, "  fastest step %d cells (speed %d) against walls of %.0f and stripes of %.0f cells\n",
                v.topCells, v.topSpeed, t.layout.wallDepth, t.layout.stripeDepth);
  out += buf;
  for (size_t i = 0; i < t.layout.jumps.size(); ++i) {
    const Jump& jump = t.layout.jumps[i];
    const int32_t speed = v.jumps[i].speed;
    std::snprintf(buf, sizeof buf,
                  "  jump at %.0f: first-lap take-off at speed %d comes down %d cells on, the river ends %.0f on\n",
                  jump.pad.from, speed, JumpCells(speed), jump.gap.to - jump.pad.from);
    out += buf;
  }
  const size_t finish = size_t(d.lapCount + 1);
  std::snprintf(buf, sizeof buf, "  race clock at the finish %s; rival %s\n",
                CheckpointClockText(d.cpTimes[finish][0]).c_str(), CheckpointClockText(r.rival[finish][0]).c_str());
  out += buf;
  const RaceRun& a = r.author.run;
  if (!r.authorRaced) return out;
  if (r.authorTime > 0)
    std::snprintf(buf, sizeof buf,
                  "  the author's race: %d steps, wall contacts %d, jumps %d, boosts %d; author time %s\n", a.steps,
                  a.wallHits, a.jumps, a.boosts, CheckpointClockText(r.authorTime).c_str());
  else std::snprintf(buf, sizeof buf, "  the author's race did not finish: no author time\n");
  out += buf;
  if (r.medals)
    std::snprintf(buf, sizeof buf, "  medals: author %s, gold %s, silver %s, bronze (the rival) %s\n",
                  CheckpointClockText(HundredthsToClockValue(r.medals->author)).c_str(),
                  CheckpointClockText(HundredthsToClockValue(r.medals->gold)).c_str(),
                  CheckpointClockText(HundredthsToClockValue(r.medals->silver)).c_str(),
                  CheckpointClockText(r.rival[finish][0]).c_str());
  else std::snprintf(buf, sizeof buf, "  medals: bronze (the rival) alone\n");
  out += buf;
  // A search means the stored keys are missing or stale: the build took most
  // of a minute more for this track than it needs to.
  if (r.author.searched)
    out +=
        "  the author's keys were searched: none stored for this track, or they no longer finish it "
        "(bash scripts/author_keys.sh stores them in tracks/)\n";
  return out;
}

DatagenReport GenerateData(const fs::path& out, const DatagenOptions& options) {
  DatagenReport report;
  auto record = [&](const std::string& gameName) {
    report.files.push_back(gameName);
    return OutputPath(out, gameName);
  };
  for (const char* dir : {"gfx", "Track", "track", "sfx"}) fs::create_directories(out / dir);

  // Every picture of the catalogue but the demo's sky, which comes with its track.
  const std::string demoSky = FileNamesOf(kDemoTrackName).sky;
  for (const auto& [name, pic] : AllPictures(kDemoTrackName))
    if (name != demoSky) WritePicture(record(name), pic.image);
  for (const auto& [name, clip] : AllSounds()) WriteWav(record(name), clip);

  // The shipped tracks, the demo first: the game starts on it.
  std::vector<std::string> files = {kDemoTrackFile};
  for (const ShippedTrack& shipped : ShippedTracks())
    if (shipped.file != kDemoTrackFile) files.push_back(shipped.file);
  // Each raced a second time by the author's driver, in place: its time is the
  // track's author time. That race makes no file.
  for (const std::string& file : files) {
    const auto began = std::chrono::steady_clock::now();
    report.tracks.push_back(WriteTrack(BuildShippedTrack(file), out, out, options.previews));
    TrackReport& track = report.tracks.back();
    for (const std::string& f : track.files) report.files.push_back(f);
    RaceOptions race;
    if (track.track.Name() != kDemoTrackName) race.track = track.track.Name();
    AuthorSearch search;
    const std::string& stored = ShippedTrackEntry(file).authorKeys;
    if (!options.searchAuthors && !stored.empty()) search.stored = ParseAuthorKeys(stored);
    track.author = DriveAsAuthor(track.track, out, race, search);
    track.authorRaced = true;
    track.authorTime = AuthorTime(track.author.run);
    // The medals go into the settings the race read: the author's race took
    // nothing from them, and no digest of the build covers them.
    if (track.authorTime > 0) {
      const size_t finish = size_t(LapsRaced(track.track.lapCount));
      track.medals = MedalsFrom(ClockValueToHundredths(track.authorTime), ClockValueToHundredths(track.rival[finish][0]));
    }
    if (track.medals) {
      const std::string settings = FileNamesOf(track.track.Name()).settings;
      const std::string why =
          ReplaceWholeFile(OutputPath(out, settings), SettingsText(track.track, track.rival, track.build, track.medals));
      if (!why.empty()) throw Exception(settings + ": " + why);
    }
    if (!options.authorKeysOut.empty()) WriteAuthorKeys(options.authorKeysOut, file, track);
    track.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }

  // The desktop icon lies apart from the game's own files; the install puts it
  // where desktop menus look for it.
  fs::create_directories(out / "icon");
  const Image icon = GameIcon();
  WritePng(record("icon\\plinor.png"), icon.px.data(), icon.w, icon.h);
  return report;
}
