// The player's best times of the track a race runs, kept in the player's
// folder: loaded as each race starts, improved by its finish under the file's
// lock. A game without a folder keeps none (a headless run unless told where).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "race/race_results.h"

class TrackBests {
public:
  // Where the best times and what goes with them (the best lap's ghost, the
  // ghosts' choice) are kept; empty: nowhere, and nothing is read or written.
  std::filesystem::path folder;
  // The medals' targets of the track about to be raced, as its settings give
  // them (TrackSettings::medals); nothing: bronze alone.
  std::optional<MedalTimes> medals;

  // As a race starts on the track: the file as it is now.
  void AtRaceStart(const std::string& track);

  // At the finish: the race's times that beat the file as it is now (another
  // game may have written it since the start) are written at once, so a
  // program closed over the "GAME OVER" box keeps them too; `whileLocked`
  // runs under the file's lock once the file holds them, with the race's new
  // bests. A failed write is told on standard error and keeps nothing.
  NewBests AtFinish(const std::string& track, const RaceResult& result,
                    const std::function<void(const NewBests&)>& whileLocked);

  // The best times as the last start or finish found them.
  const BestTimes& Times() const { return loaded_.times; }

  // The best times of a track as its file holds them, for the title menu:
  // read once for each track the menu shows (a damaged file reads as none
  // here and is left to the race's start), the raced track's as the last start
  // or finish found them.
  const BestTimes& Of(const std::string& track) const;

private:
  BestTimesLoad loaded_;
  std::string loadedTrack_;  // the track of `loaded_`
  mutable std::string peekedTrack_;
  mutable BestTimes peeked_;
};
