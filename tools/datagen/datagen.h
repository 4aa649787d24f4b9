// The data generator: writes the game's whole data folder (pictures, sounds,
// the shipped tracks' maps, skies and settings) and the previews for people.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datagen/author_drive.h"
#include "datagen/autopilot.h"
#include "datagen/track_build.h"

struct DatagenOptions {
  bool previews = true;  // preview/<track>-track.png and its half-size copy, per track
  // The author's race searched afresh on every shipped track, its stored keys
  // (tracks/NAME.author) left aside.
  bool searchAuthors = false;
  // Where each shipped track's author keys go as NAME.author, when not empty:
  // the tracks/ folder of the sources, to store what the search found.
  std::filesystem::path authorKeysOut;
};

// One track written: its files, the autopilot's race on it and the rival's times made from it.
struct TrackReport {
  BuiltTrack track;
  std::vector<std::string> files;  // written files, relative to the output folder
  RaceRun drive;
  RivalTable rival;
  TrackBuild build;  // the build the files come from, as the settings name it
  // The shipped tracks only (GenerateData): the author's race on the track
  // (DriveAsAuthor), its time at the finish, the track's author time
  // (AuthorTime; 0: it did not finish), and how long the track took to write
  // and race both races, in seconds of the clock on the wall.
  bool authorRaced = false;
  AuthorRun author;
  int32_t authorTime = 0;
  // The medals the author time gives (MedalsFrom), in the settings' [Medaillen];
  // nothing without an author time, or with one slower than the rival's.
  std::optional<MedalTimes> medals;
  double buildSeconds = 0;
};

// What one run produced, for the figures the program prints.
struct DatagenReport {
  std::vector<std::string> files;   // written files, relative to the output folder
  std::vector<TrackReport> tracks;  // the shipped tracks, the demo first
  const TrackReport& Demo() const { return tracks.front(); }
};

// Writes everything below `out` and races each shipped track there as its
// author too, whose time gives the track's medals: its settings are written
// again with them; raises Exception (with the file's name) when a file cannot be written.
DatagenReport GenerateData(const std::filesystem::path& out, const DatagenOptions& options = {});

// Writes a built track's maps, sky and settings below `out`, races it with the
// autopilot in the game on the data folder `gameData` to make the rival's
// times (`out` is a folder the game finds tracks in: the data folder or the
// player's own), and, with previews, writes its top-down preview. The files
// are written and raced under a name of their own (StagingName) and replace the
// track's old files only when every one is ready, in PlacingOrder (the ghost
// first, the settings last); the ghost and the settings name the build
// (TrackBuild), so that a set left mixed by a killed build is not raced. First
// it removes what a killed build of the track left (RemoveLeftStaging). Raises
// Exception when a file cannot be written or put in place or the autopilot
// cannot finish the race; the old files are then as they were, and no new one is left.
TrackReport WriteTrack(const BuiltTrack& track, const std::filesystem::path& out, const std::filesystem::path& gameData,
                       bool previews);

// A track's figures for people: lap length, the autopilot's lap times and race,
// the rival's time at the finish, and the author's race and time where it ran.
std::string TrackFigures(const TrackReport& report);

// A game name ("gfx\\Player.bmp") as a path below the output folder.
std::filesystem::path OutputPath(const std::filesystem::path& out, const std::string& gameName);
