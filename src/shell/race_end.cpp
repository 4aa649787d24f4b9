// The end of a race and the way out of one, beside the game's own state: the
// results after the finish, with the best times of the track; the line that
// says why the vehicle was wrecked; Escape's question whether to leave.
#include "shell/race_end.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/errors.h"
#include "race/race_start.h"
#include "shell/game.h"

namespace {

// Keys that keep working over the results and the question: the frame saved,
// the sound off, the ghosts' choice.
bool PassesThrough(TKey key) {
  return key == ComfortKeys::kScreenshotKey || key == ComfortKeys::kMuteKey || key == ComfortKeys::kGhostKey;
}

EndKey Over(TKey key) { return PassesThrough(key) ? EndKey::Passed : EndKey::Swallowed; }

}  // namespace

void RaceEnding::AtRaceStart() { stampsBefore_ = game_.state.CpTimes; }

void RaceEnding::AfterStep(const StepEvents& e) {
  if (e.crashed) crashCause_ = e.landed ? CrashCause::InTheRiver : CrashCause::EnergyGone;
  if (e.finished) BeginResults();
}

// The results are taken at the finish; the best lap's ghost goes with the best
// lap the best times' file keeps. An assisted race keeps neither.
void RaceEnding::BeginResults() {
  result_ = ResultOf(game_.state);
  phase_ = Phase::Box;
  assisted_ = game_.assists.Assisted();
  newBests_ = {};
  if (assisted_) return;
  result_.medal = MedalOf(result_.raceTime, game_.bests.medals, result_.rivalTime);
  newBests_ = game_.bests.AtFinish(game_.state.TrackName, result_, [this](const NewBests& news) {
    if (news.lap)
      game_.ghosts.KeepBestLap(game_.bests.folder, game_.state.TrackName, result_.bestLap, game_.window.StepMs());
  });
}

// From the finish the last race frame stays; the results come over it in the
// first frame after the box has gone. The menu's tick runs on underneath.
bool RaceEnding::HoldsFrame() {
  if (phase_ == Phase::None) return false;
  if (phase_ == Phase::Box && Application.OpenBoxes() == 0) {
    phase_ = Phase::Results;
    DrawResults(game_.window.Canvas(), result_, newBests_, assisted_);
  }
  return true;
}

void RaceEnding::DrawCrashCause() { DrawCrashCause(game_.window.Canvas()); }

void RaceEnding::DrawCrashCause(TCanvas& canvas) const {
  if (game_.state.RaceActive && game_.state.Crashed) DrawCrashLine(canvas, crashCause_);
}

// A key that asks, answers or ends the results acts once: held, its repeats
// would ask and go on by turns, or choose Start in the menu behind.
EndKey RaceEnding::KeyDown(TKey key) {
  if (leaveAsked_) {
    if (key == VK_RETURN) LeaveRace();
    if (key == VK_ESCAPE) GoOn();
    return key == VK_RETURN || key == VK_ESCAPE ? EndKey::TakenAtPress : Over(key);
  }
  if (phase_ != Phase::None) {
    // Until the results are up, no key acts; then Enter or Space ends them,
    // and R races the track again.
    if (phase_ == Phase::Results && (key == VK_RETURN || key == VK_SPACE || key == kAgainKey)) {
      phase_ = Phase::None;
      if (key == kAgainKey) game_.AskForRace();
      return EndKey::TakenAtPress;
    }
    return Over(key);
  }
  // The count before a race has nothing to lose: Escape leaves it without a
  // question, and R counts again from "3".
  if (game_.countdown.Counting() && (key == VK_ESCAPE || key == kAgainKey)) {
    if (key == VK_ESCAPE) game_.countdown.Cancel();
    else CountAgain();
    return EndKey::TakenAtPress;
  }
  if (key == VK_ESCAPE && game_.state.RaceActive) {
    AskToLeave();
    return EndKey::TakenAtPress;
  }
  if (key == kAgainKey && game_.state.RaceActive) {
    RaceAgain();
    return EndKey::TakenAtPress;
  }
  return EndKey::Passed;
}

void RaceEnding::AskToLeave() {
  pausedBeforeLeave_ = game_.window.Paused();
  if (!pausedBeforeLeave_) game_.Pause();
  underQuestion_ = game_.window.Canvas().Pixels();
  leaveAsked_ = true;
  DrawLeaveQuestion(game_.window.Canvas());
}

// The race goes on as it was, paused still when P had paused it.
void RaceEnding::GoOn() {
  leaveAsked_ = false;
  const TDeviceContext dc = game_.window.Canvas().Handle();
  if (underQuestion_.size() == size_t(dc.stride) * size_t(dc.height))
    std::copy(underQuestion_.begin(), underQuestion_.end(), dc.pixels);
  if (!pausedBeforeLeave_) game_.Resume();
}

// The race ends as a finished crash sequence would, but leaves no times: the
// record holds the stamps it held before this race, and no best time is kept.
void RaceEnding::LeaveRace() {
  leaveAsked_ = false;
  game_.window.Resume();
  if (game_.sound) {  // the race's sounds fade out as the mix comes back from the pause
    game_.sound->AfterRaceLeft();
    game_.sound->SetPaused(false);
  }
  game_.state.CpTimes = stampsBefore_;
  EndRace(game_.state);
  game_.window.menu.SetEnabled(true);
}

// R during the count, paused or not: the count is left as Escape leaves it,
// and begins again at once.
void RaceEnding::CountAgain() {
  game_.countdown.Cancel();
  game_.countdown.Begin();
}

// R in a race, paused or wrecked: the race is left as Escape's question
// leaves it, and the same track starts at once, as Start starts it.
void RaceEnding::RaceAgain() {
  LeaveRace();
  game_.AskForRace();
}
