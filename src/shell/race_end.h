// The end of a race and the way out of one, extras beside the game's own
// state. A finish holds its last frame under the "GAME OVER" box and shows the
// results once the box is closed, until Enter or Space; a crash says why over
// the drifting view; Escape in a race pauses it and asks whether to leave, and
// Enter then ends it without a record or best times. R races the same track
// again at once: in a race (a wreck's drift and a pause too) as a race left by
// Escape's question and started afresh, on the results as Start would.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "present/results_screen.h"
#include "race/race_results.h"
#include "race/vehicle_step.h"

class Game;

// What the race's end did with a key pressed.
enum class EndKey {
  Passed,       // not its key: the comforts and the race see it
  Swallowed,    // its key, or any key while it holds the screen: nobody else sees it
  TakenAtPress  // its key, acted on: its repeats are swallowed until it comes up
};

class RaceEnding {
public:
  // The key that races the same track again.
  static constexpr TKey kAgainKey = VK_R;

  explicit RaceEnding(Game& game) : game_(game) {}

  // As a race starts: the record as the race finds it, for a race left early.
  void AtRaceStart();
  // After every step, before its box: a wreck's cause kept, a finish's results
  // taken and the best times they beat written.
  void AfterStep(const StepEvents& events);
  // Each frame, first: true while the frame stays as it is, with the results
  // or the box over it (the results are drawn once the box has gone).
  bool HoldsFrame();
  // Over a race frame while the wreck drifts: why it was wrecked; on the
  // window's picture, or on another frame of the same state.
  void DrawCrashCause();
  void DrawCrashCause(TCanvas& canvas) const;

  // A key's press, before the comforts and the race see it.
  EndKey KeyDown(TKey key);

  bool ShowsResults() const { return phase_ == Phase::Results; }
  // The lines of the results the last finish showed (or is about to show).
  std::vector<std::string> ResultsLines() const { return ResultsBoxLines(result_, newBests_, assisted_); }
  bool AsksToLeave() const { return leaveAsked_; }
  // Neither the box, the results nor the question is up.
  bool Idle() const { return phase_ == Phase::None && !leaveAsked_; }

private:
  enum class Phase { None, Box, Results };
  void BeginResults();
  void AskToLeave();
  void LeaveRace();
  void RaceAgain();
  void CountAgain();
  void GoOn();

  Game& game_;
  Phase phase_ = Phase::None;
  RaceResult result_;
  NewBests newBests_;
  bool assisted_ = false;                                 // the finished race was assisted (race_assists.h)
  std::array<std::array<int32_t, 8>, 8> stampsBefore_{};  // the record as the race found it
  CrashCause crashCause_ = CrashCause::EnergyGone;
  bool leaveAsked_ = false;
  bool pausedBeforeLeave_ = false;    // P had paused the race already
  std::vector<Pixel> underQuestion_;  // the frame the question covers
};
