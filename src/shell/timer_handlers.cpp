// The window's four timer handlers and the race start: each runs the game's
// own step on the game state and turns what happened into the window's
// business: the caption, the title menu's timer, the "GAME OVER" box, the end
// of the program, the sound, and the sky and maps of a race start.
#include "platform/application.h"
#include "platform/errors.h"
#include "present/frame_composer.h"
#include "present/title_menu.h"
#include "race/race_clocks.h"
#include "race/race_files.h"
#include "race/race_start.h"
#include "race/vehicle_step.h"
#include "shell/catalogue_files.h"
#include "shell/form1.h"
#include "shell/track_choice.h"

// The frame's own writes to the state first, then the picture from the state.
// After a finish the frame is held for the results, but the frame's writes to
// the state go on as they always have.
void TForm1::PaintingTimer(TObject*) {
  const FramePrep prep = PrepareFrame(*this, Maps);
  if (HoldsFrame()) return;
  ComposeFrame(Image1.Canvas(), *Dib, *this, *this, Maps, prep, GhostsToDraw());
  DrawCrashCause();
  DrawMenuTrack();
  DrawGhostNotice();
}

void TForm1::Timer1Timer(TObject*) {
  const bool racing = RaceActive;
  const StepEvents events = SimulationStep(*this, ControlsOf(*this), ProbesOf(*this));
  if (racing) GhostsAfterStep();
  AfterRaceStep(events);
  if (events.raceEnded) menu.SetEnabled(true);
  // A window that goes without asking keeps the record of every race that ends.
  // (A window driven without a back-end, as in a test of the step alone, asks.)
  const Backend* window = Application.GetBackend();
  if (events.raceEnded && window != nullptr && !window->AsksBeforeClosing()) KeepRaceRecord();
  if (Sound) Sound->AfterStep(events, *this);
  // Once over the returning menu, as the step's very last action.
  if (events.finished) ShowMessage("GAME OVER");
}

// Start races the demo track, or the one the command line chose. A start that
// fails leaves the tick there, without a sound.
void TForm1::menuTimer(TObject*) {
  const MenuTickResult tick = MenuTick(*this);
  SetCaption(tick.caption);
  if (tick.endProgram) Application.Terminate();
  // Over the results nothing starts: an Enter held from the race chose Start.
  if (tick.startRace && raceEnd_ == RaceEnd::None) {
    TrackName = RaceTrackName();
    StartRace();
  }
  if (Sound) Sound->AfterMenuTick(tick, *this);
}

void TForm1::ZaehlerTimer(TObject*) { ClockTick(*this); }

// The settings read stay in the state even when a later key, the sky or the
// maps fail, or the files turn out not to come from one build of the track;
// the race starts only once every load has succeeded.
void TForm1::StartRace() {
  TrackSettings settings = SettingsOf(*this);
  try {
    ReadTrackSettings(TrackName, settings);
  } catch (...) {
    StoreSettings(*this, settings);
    throw;
  }
  StoreSettings(*this, settings);
  CheckTrackParts(TrackName, settings.build, SkyFileName(TrackName));
  BmpSky.LoadFromFile(SkyFileName(TrackName));
  LoadTrackMaps();
  stampsBefore_ = CpTimes;
  best_ = BestTimesFolder.empty() ? BestTimesLoad{} : LoadBestTimes(BestTimesFolder, TrackName);
  BeginRace(*this);
  GhostsAtRaceStart();
  menu.SetEnabled(false);
}

// A record that cannot be written is shown in the error box like every other
// error, with its reason; the window then closes all the same and the program
// ends with status 1, so that neither the player nor a script that runs the
// game takes the record for written.
void TForm1::KeepRaceRecord() {
  try {
    WriteRaceRecord(*this);
  } catch (const Exception& error) {
    Application.ShowException(error);
  }
}

void TForm1::FormCloseQuery(TObject*, bool&) {
  try {
    WriteRaceRecord(*this);
  } catch (const Exception& error) {
    Application.ShowException(error);
    Application.ExitCode = 1;
  }
}
