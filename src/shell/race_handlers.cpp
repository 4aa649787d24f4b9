// The window's race handlers: each runs the race's own step on the game state
// and turns what happened into the window's business (the title menu's timer,
// the "GAME OVER" box, the sound, the sky and maps of a race start).
#include "platform/application.h"
#include "race/race_clocks.h"
#include "race/race_files.h"
#include "race/race_start.h"
#include "race/vehicle_step.h"
#include "shell/catalogue.h"
#include "shell/form1.h"

void TForm1::Timer1Timer(TObject*) {
  const StepEvents events = SimulationStep(*this, ControlsOf(*this), ProbesOf(*this));
  if (events.raceEnded) menu.SetEnabled(true);
  if (Sound) Sound->AfterStep(events, *this);
  // Once over the returning menu, as the step's very last action.
  if (events.finished) ShowMessage("GAME OVER");
}

void TForm1::ZaehlerTimer(TObject*) { ClockTick(*this); }

// The settings read stay in the state even when a later key, the sky or the
// maps fail; the race starts only once every load has succeeded.
void TForm1::StartRace() {
  TrackSettings settings = SettingsOf(*this);
  try {
    ReadTrackSettings(TrackName, settings);
  } catch (...) {
    StoreSettings(*this, settings);
    throw;
  }
  StoreSettings(*this, settings);
  BmpSky.LoadFromFile(SkyFileName(TrackName));
  LoadTrackMaps();
  BeginRace(*this);
  menu.SetEnabled(false);
}

void TForm1::FormCloseQuery(TObject*, bool&) { WriteRaceRecord(*this); }
