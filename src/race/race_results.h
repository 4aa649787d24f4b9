// What a finished race leaves: its times against the rival's, lap by lap, and
// the best times of its track, kept in the player's folder between runs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "race/game_state.h"
#include "race/race_medals.h"

// Times here are in hundredths of a second.
using StampTable = std::array<std::array<int64_t, 8>, 8>;  // [lap][checkpoint]; 0: not met

// A finished race as the results screen shows it.
struct RaceResult {
  int64_t raceTime = 0;       // the race clock at the crossing that ended the race
  int64_t rivalTime = 0;      // the rival's at the same crossing
  int32_t place = 0;          // 1 or 2, as the display counts it
  std::vector<int64_t> laps;  // every lap raced as the display showed it, the run-up to the line in the first
  size_t bestLap = 0;         // index of the fastest lap (the first of equals)
  StampTable stamps{};        // the race clock at every checkpoint met
  Medal medal = Medal::None;  // the medal it earned (none for an assisted race): the game's to give
};

// The result of a race that has just finished (RaceFinished): its laps are the
// lap count + 1 laps from the start to the last crossing.
RaceResult ResultOf(const GameState& s);

// The best times of one track; 0 where there is none yet.
struct BestTimes {
  int64_t race = 0;
  int64_t lap = 0;
  StampTable checkpoints{};   // the best race clock at each lap's checkpoint
  Medal medal = Medal::None;  // the best medal a race on the track earned
  bool operator==(const BestTimes&) const = default;
};

// Which best times a race beat.
struct NewBests {
  bool race = false;
  bool lap = false;
  int checkpoints = 0;  // how many checkpoint times
  bool medal = false;   // the race's medal is the track's first of its colour (or better)
  bool Any() const { return race || lap || checkpoints > 0 || medal; }
};

// Takes every time of the race that beats (or is the first of) its best, and
// its medal when it is better than the best before.
NewBests Improve(BestTimes& best, const RaceResult& race);

// The best-times file of a track: "best\<track>.ini" in the player's folder,
// the name in small letters; a name no track can have is refused
// (CheckedTrackName), and so is every read and write with it.
std::string BestTimesFileName(const std::string& trackName);

// What reading a best-times file found. A file that is not there reads as
// empty; one that is damaged or belongs to another track or program reads as
// empty too, with `damage` saying why.
struct BestTimesRead {
  BestTimes times;
  bool found = false;
  std::string damage;
};
BestTimesRead ReadBestTimes(const std::filesystem::path& folder, const std::string& trackName);

// Replaces the file in one atomic step, making the folders it needs: a failure
// raises its error with its reason and leaves the old file as it was.
void WriteBestTimes(const std::filesystem::path& folder, const std::string& trackName, const BestTimes& best);

// The best times of a track as a race starts: a damaged file is moved aside to
// "<name>.damaged" (or the first free ".damaged-2", ".damaged-3", ...), so that
// it is never lost and the next write starts afresh, and named on standard
// error with the name it was kept under. `writable` is false when a damaged
// file could not be moved: it is then left alone, unwritten, and named once a run.
struct BestTimesLoad {
  BestTimes times;
  bool writable = true;
};
BestTimesLoad LoadBestTimes(const std::filesystem::path& folder, const std::string& trackName);

// What a finished race leaves in the best-times file: the times the file holds
// now, and which of them are the race's.
struct BestTimesKept {
  BestTimes times;
  NewBests news;
};

// Keeps every time of a finished race that beats the file's. Another run of
// the game may have written the file since this race began, so it is read
// again, under a lock ("<name>.lock" beside it) that other runs take for the
// same, and each entry keeps the better of the file's and the race's before
// the file is replaced (a damaged file is moved aside as LoadBestTimes does).
// `whileLocked`, when given, is called under the lock after the file is
// written, with the race's new bests: what goes with them (the best lap's
// ghost) follows the same times. A failed write raises its error as
// WriteBestTimes does.
BestTimesKept KeepRaceBests(const std::filesystem::path& folder, const std::string& trackName, const RaceResult& race,
                            const std::function<void(const NewBests&)>& whileLocked = nullptr);
