// The ghosts of a race, extras beside the game's own state that are only
// drawn: the rival's, from the track's ghost file, at the race's time slowed as
// its times are, and the player's best lap, kept beside the best times, at the
// time of the lap that runs. G cycles which show (off at first), remembered in
// the best times' folder; the race's own poses are kept for the best lap a
// finish may bring. Nothing here writes the game state: a ghost never touches
// the race.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "present/catalogue.h"
#include "present/ghost_view.h"
#include "race/game_state.h"
#include "race/ghost_path.h"
#include "shell/ghost_choice.h"

class RaceGhosts {
public:
  // Which ghosts show; set at the start-up from the folder's choice or --ghost.
  GhostShow shown = GhostShow::Off;

  // G: the next choice, remembered in `folder` (the comforts' notice tells it).
  void Cycle(const std::filesystem::path& folder);

  // As a race starts on the state's track: both ghosts read, the race's first pose kept.
  void AtRaceStart(const GameState& state, const std::filesystem::path& folder, const Catalogue& pictures);
  // After every step of a race, the finishing one included.
  void AfterStep(const GameState& state);
  // The race's fastest lap (`lap`) as the track's best lap's ghost, when the
  // finish has just made it the best times' lap (under their lock).
  void KeepBestLap(const std::filesystem::path& folder, const std::string& track, size_t lap, int64_t stepMs);

  // What a race frame draws of them now, a step lasting `stepMs`; a frame
  // between two steps, `behindMs` before the time of the last (each ghost no
  // earlier than its path's start).
  std::vector<GhostDraw> ToDraw(const GameState& state, int64_t stepMs, int64_t behindMs = 0) const;

  const std::optional<GhostPath>& Rival() const { return rival_; }
  const std::optional<GhostPath>& BestLap() const { return bestLap_; }
  // Steps raced since the start.
  int64_t RaceSteps() const { return racePoses_.empty() ? 0 : int64_t(racePoses_.size()) - 1; }

private:
  std::optional<GhostPath> rival_, bestLap_;
  GhostPicture rivalLook_, bestLapLook_;
  std::vector<GhostPose> racePoses_;  // the start's pose and one after every step of the race
  std::vector<size_t> lapStarts_;     // the step count at which each lap began, the first at 0
  int32_t lapsSeen_ = 0;
};
