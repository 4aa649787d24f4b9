// The game's handlers: each runs the game's own step on the game state and
// turns what happened into the window's business (the caption, the title
// menu's timer, the "GAME OVER" box, the end of the program, the sound, the
// sky and maps of a race start), with each extra in its place.
#include "shell/game.h"

#include "platform/application.h"
#include "platform/errors.h"
#include "present/frame_composer.h"
#include "present/title_menu.h"
#include "race/race_clocks.h"
#include "race/race_files.h"
#include "race/race_start.h"
#include "race/vehicle_step.h"
#include "shell/catalogue_files.h"
#include "shell/track_choice.h"
#include "world/tables.h"

Game::Game(GameWindow window) : Window(window) {}

void Game::Create() {
  // 2. Start values of the game state; the track is the demo track unless the
  // command line chose another.
  GiveStartValues(State, StartUpTrackName());

  // 3. Every picture of the catalogue, the sky of the track among them.
  LoadCatalogue(Pictures, State.TrackName);

  // 4. Walls are solid, and the title menu shows with Start highlighted.
  ShowTitleMenu(State);

  // 5. The palette frame buffer.
  Dib = std::make_unique<TDIB256>();
  Dib->SetWidth(320);
  Dib->SetHeight(240);
  Dib->AllocateBits();

  // 6. Lookup tables.
  BuildTables();

  // 7. The attract-mode camera's start.
  PlaceAttractCamera(State);

  // 8. The maps and palette of the first track.
  LoadTrackMaps(State.TrackName, *Dib, Maps);
}

// The frame's own writes to the state first, then the picture from the state.
// After a finish the frame is held for the results, but the frame's writes to
// the state go on as they always have.
void Game::Paint() {
  const FramePrep prep = PrepareFrame(State, Maps);
  if (End.HoldsFrame()) return;
  ComposeFrame(Window.Canvas(), *Dib, State, Pictures, Maps, prep, Ghosts.ToDraw(State, Window.StepMs()));
  End.DrawCrashCause();
  MenuTrack.DrawName();
  Ghosts.DrawChoiceNotice(Window.Canvas(), State);
}

void Game::Step() {
  const bool racing = State.RaceActive;
  const StepEvents events = SimulationStep(State, ControlsOf(State), ProbesOf(State));
  if (racing) Ghosts.AfterStep(State);
  End.AfterStep(events);
  if (events.raceEnded) Window.menu.SetEnabled(true);
  // A window that goes without asking keeps the record of every race that ends.
  // (A window driven without a back-end, as in a test of the step alone, asks.)
  const Backend* window = Application.GetBackend();
  if (events.raceEnded && window != nullptr && !window->AsksBeforeClosing()) KeepRaceRecord();
  if (Sound) Sound->AfterStep(events, State);
  // Once over the returning menu, as the step's very last action.
  if (events.finished) ShowMessage("GAME OVER");
}

// Start races the demo track, or the one the command line chose. A start that
// fails leaves the tick there, without a sound.
void Game::RunMenu() {
  const MenuTickResult tick = MenuTick(State);
  Window.form.SetCaption(tick.caption);
  if (tick.endProgram) Application.Terminate();
  // Over the results nothing starts: an Enter held from the race chose Start.
  if (tick.startRace && End.Idle()) {
    State.TrackName = RaceTrackName();
    StartRace();
  }
  if (Sound) Sound->AfterMenuTick(tick, State);
}

void Game::RunClock() { ClockTick(State); }

// The settings read stay in the state even when a later key, the sky or the
// maps fail, or the files turn out not to come from one build of the track;
// the race starts only once every load has succeeded.
void Game::StartRace() {
  const TrackBuild build = TakeTrackSettings(State);
  CheckTrackParts(State.TrackName, build, SkyFileName(State.TrackName));
  Pictures.BmpSky.LoadFromFile(SkyFileName(State.TrackName));
  LoadTrackMaps(State.TrackName, *Dib, Maps);
  End.AtRaceStart();
  Bests.AtRaceStart(State.TrackName);
  BeginRace(State);
  Ghosts.AtRaceStart(State, Bests.Folder, Pictures);
  Window.menu.SetEnabled(false);
}

// A record that cannot be written is shown in the error box like every other
// error, with its reason; the window then closes all the same and the program
// ends with status 1, so that neither the player nor a script that runs the
// game takes the record for written.
void Game::KeepRaceRecord() {
  try {
    WriteRaceRecord(State);
  } catch (const Exception& error) {
    Application.ShowException(error);
  }
}

void Game::Close() {
  try {
    WriteRaceRecord(State);
  } catch (const Exception& error) {
    Application.ShowException(error);
    Application.ExitCode = 1;
  }
}
