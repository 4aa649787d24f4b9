// The end of a race and the way out of one, beside the game's own state: the
// results after the finish, with the best times of the track; the line that
// says why the vehicle was wrecked; Escape's question whether to leave.
#include <algorithm>
#include <cstdio>

#include "platform/application.h"
#include "platform/errors.h"
#include "race/race_start.h"
#include "shell/form1.h"

namespace {

// Keys that keep working over the results and the question: the frame saved,
// the sound off, the ghosts' choice.
bool PassesThrough(TKey key) { return key == VK_F1 + 11 || key == TForm1::kMuteKey || key == TForm1::kGhostKey; }

}  // namespace

void TForm1::AfterRaceStep(const StepEvents& e) {
  if (e.crashed) crashCause_ = e.landed ? CrashCause::InTheRiver : CrashCause::EnergyGone;
  if (e.finished) BeginRaceEnd();
}

// The results are taken at the finish; the best times they beat are written
// at once, so a program closed over the box keeps them too. They are the ones
// that beat the file as it is now, which another run of the game may have
// written since this race began; the best lap's ghost goes with the best lap
// the file keeps.
void TForm1::BeginRaceEnd() {
  result_ = ResultOf(*this);
  newBests_ = {};
  raceEnd_ = RaceEnd::Box;
  if (BestTimesFolder.empty() || !best_.writable) return;
  BestTimes atStart = best_.times;
  if (!Improve(atStart, result_).Any()) return;
  try {
    const BestTimesKept kept = KeepRaceBests(BestTimesFolder, TrackName, result_, [this](const NewBests& news) {
      if (news.lap) KeepBestLapGhost();
    });
    best_.times = kept.times;
    newBests_ = kept.news;
  } catch (const Exception& error) {
    std::fprintf(stderr, "plinor: best times not written: %s\n", error.what());
  }
}

// From the finish the last race frame stays; the results come over it in the
// first frame after the box has gone. The menu's tick runs on underneath.
bool TForm1::HoldsFrame() {
  if (raceEnd_ == RaceEnd::None) return false;
  if (raceEnd_ == RaceEnd::Box && Application.OpenBoxes() == 0) {
    raceEnd_ = RaceEnd::Results;
    DrawResults(Image1.Canvas(), result_, newBests_);
  }
  return true;
}

void TForm1::DrawCrashCause() {
  if (RaceActive && Crashed) DrawCrashLine(Image1.Canvas(), crashCause_);
}

bool TForm1::RaceEndKeyDown(TKey Key) {
  // A key that asked, answered or ended the results acts once: held, its
  // repeats would ask and go on by turns, or choose Start in the menu behind.
  if (std::find(raceEndKeysDown_.begin(), raceEndKeysDown_.end(), Key) != raceEndKeysDown_.end()) return true;
  if (leaveAsked_) {
    if (Key == VK_RETURN || Key == VK_ESCAPE) raceEndKeysDown_.push_back(Key);
    if (Key == VK_RETURN) LeaveRace();
    if (Key == VK_ESCAPE) GoOn();
    return !PassesThrough(Key);
  }
  if (raceEnd_ != RaceEnd::None) {
    // Until the results are up, no key acts; then Enter or Space ends them.
    if (raceEnd_ == RaceEnd::Results && (Key == VK_RETURN || Key == VK_SPACE)) {
      raceEndKeysDown_.push_back(Key);
      raceEnd_ = RaceEnd::None;
    }
    return !PassesThrough(Key);
  }
  if (Key == VK_ESCAPE && RaceActive) {
    raceEndKeysDown_.push_back(Key);
    AskToLeave();
    return true;
  }
  return false;
}

void TForm1::RaceEndKeyUp(TKey Key) { std::erase(raceEndKeysDown_, Key); }

void TForm1::AskToLeave() {
  pausedBeforeLeave_ = Paused();
  if (!pausedBeforeLeave_) {
    SuspendTimers();
    if (Sound) Sound->SetPaused(true);
  }
  underQuestion_ = Image1.Canvas().Pixels();
  leaveAsked_ = true;
  DrawLeaveQuestion(Image1.Canvas());
}

// The race goes on as it was, paused still when P had paused it.
void TForm1::GoOn() {
  leaveAsked_ = false;
  const TDeviceContext dc = Image1.Canvas().Handle();
  if (underQuestion_.size() == size_t(dc.stride) * size_t(dc.height))
    std::copy(underQuestion_.begin(), underQuestion_.end(), dc.pixels);
  if (!pausedBeforeLeave_) {
    ResumeTimers();
    if (Sound) Sound->SetPaused(false);
  }
}

// The race ends as a finished crash sequence would, but leaves no times: the
// record holds the stamps it held before this race, and no best time is kept.
void TForm1::LeaveRace() {
  leaveAsked_ = false;
  ResumeTimers();
  if (Sound) {  // the race's sounds fade out as the mix comes back from the pause
    Sound->AfterRaceLeft();
    Sound->SetPaused(false);
  }
  CpTimes = stampsBefore_;
  EndRace(*this);
  menu.SetEnabled(true);
}
