// The player's best times of the track a race runs, kept in the player's
// folder: loaded as each race starts, improved by its finish under the file's
// lock. A game without a folder keeps none (a headless run unless told where).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "race/race_results.h"

class TrackBests {
public:
  // Where the best times and what goes with them (the best lap's ghost, the
  // ghosts' choice) are kept; empty: nowhere, and nothing is read or written.
  std::filesystem::path folder;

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

private:
  BestTimesLoad loaded_;
};
