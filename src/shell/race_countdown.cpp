// The countdown: the grid from a state of its own, the count in simulation
// steps (so the race begins on a step's beat, as a start from the menu does),
// and the race's start itself at "GO".
#include "shell/race_countdown.h"

#include "present/frame_composer.h"
#include "present/results_screen.h"
#include "race/race_start.h"
#include "shell/game.h"

namespace {

// Whole steps to cover `ms`: a step that ends past it still counts.
int64_t StepsFor(int64_t ms, int64_t stepMs) { return (ms + stepMs - 1) / stepMs; }

}  // namespace

// The track is read and loaded once, now: the grid is the race begun on a copy
// of the state, while the game's own state is put back as the title menu left
// it. At "GO" the race begins on it with the settings read now, exactly as a
// start from the menu would have begun it then.
void RaceCountdown::Begin() {
  const GameState waiting = game_.state;
  game_.LoadTrackForRace();
  grid_ = game_.state;
  BeginRace(grid_);
  game_.ghosts.AtRaceStart(grid_, game_.bests.folder, game_.pictures);
  game_.window.menu.SetEnabled(false);
  game_.state = waiting;
  counting_ = true;
  steps_ = 0;
  goStepsLeft_ = 0;
}

void RaceCountdown::Cancel() {
  counting_ = false;
  goStepsLeft_ = 0;
  if (game_.window.Paused()) game_.Resume();
  game_.window.menu.SetEnabled(true);
}

void RaceCountdown::Step() {
  if (goStepsLeft_ > 0) --goStepsLeft_;
  if (!counting_) return;
  const int64_t stepMs = game_.window.StepMs();
  if (++steps_ < StepsFor(kCountMs, stepMs)) return;
  counting_ = false;
  StoreSettings(game_.state, SettingsOf(grid_));
  game_.BeginRaceOnTrack();
  goStepsLeft_ = StepsFor(kGoMs, stepMs);
}

void RaceCountdown::PaintGrid() {
  const FramePrep prep = PrepareFrame(grid_, game_.maps);
  ComposeFrame(game_.window.Canvas(), *game_.dib, grid_, game_.pictures, game_.maps, prep,
               game_.ghosts.ToDraw(grid_, game_.window.StepMs()));
}

std::string RaceCountdown::Sign() const {
  if (counting_) return std::to_string(3 - steps_ * game_.window.StepMs() / 1000);
  return goStepsLeft_ > 0 ? "GO" : "";
}

void RaceCountdown::DrawSign() { DrawSign(game_.window.Canvas()); }

void RaceCountdown::DrawSign(TCanvas& canvas) const {
  const std::string sign = Sign();
  if (!sign.empty()) DrawCountdownSign(canvas, sign);
}
