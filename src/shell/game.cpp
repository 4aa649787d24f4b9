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

Game::Game(GameWindow window) : window(window) {}

void Game::Create() {
  // 2. Start values of the game state; the track is the demo track unless the
  // command line chose another.
  GiveStartValues(state, StartUpTrackName());

  // 3. Every picture of the catalogue, the sky of the track among them.
  LoadCatalogue(pictures, state.TrackName);

  // 4. Walls are solid, and the title menu shows with Start highlighted.
  ShowTitleMenu(state);

  // 5. The palette frame buffer.
  dib = std::make_unique<TDIB256>();
  AllocateFrame(*dib);

  // 6. Lookup tables.
  BuildTables();

  // 7. The attract-mode camera's start.
  PlaceAttractCamera(state);

  // 8. The maps and palette of the first track.
  LoadTrackMaps(state.TrackName, *dib, maps);
}

// The frame's own writes to the state first, then the picture from the state.
// After a finish the frame is held for the results, but the frame's writes to
// the state go on as they always have.
void Game::Paint() {
  if (countdown.Counting()) {
    countdown.PaintGrid();
    countdown.DrawSign();
    return;
  }
  const FramePrep prep = PrepareFrame(state, maps);
  if (end.HoldsFrame()) return;
  ComposeFrame(window.Canvas(), *dib, state, pictures, maps, prep, ghosts.ToDraw(state, window.StepMs()));
  end.DrawCrashCause();
  if (optionsPage.IsOpen()) optionsPage.Draw();
  else menuTrack.DrawName();
  comforts.notice.Draw(window.Canvas(), state);
  countdown.DrawSign();
}

// While the countdown runs the game's state waits for "GO"; the race's first
// step is the one after, as after a start from the menu's tick.
void Game::Step() {
  const bool counting = countdown.Counting();
  countdown.Step();
  if (counting) {
    smooth.AfterMove(Application.NowMs());
    return;
  }
  const bool racing = state.RaceActive;
  assists.BeforeStep(state);
  const StepEvents events = SimulationStep(state, ControlsOf(state), ProbesOf(state));
  if (racing) ghosts.AfterStep(state);
  end.AfterStep(events);
  if (events.raceEnded) window.menu.SetEnabled(true);
  // A window that goes without asking keeps the record of every race that ends.
  // (A window driven without a back-end, as in a test of the step alone, asks.)
  const Backend* backend = Application.GetBackend();
  if (events.raceEnded && backend != nullptr && !backend->AsksBeforeClosing()) KeepRaceRecord();
  if (sound) sound->AfterStep(events, state);
  smooth.AfterMove(Application.NowMs());
  // Once over the returning menu, as the step's very last action.
  if (events.finished) ShowMessage("GAME OVER");
}

// Start races the demo track, or the one the command line chose; Enter on
// Options opens the options page. A start that fails leaves the tick there, without a sound.
void Game::RunMenu() {
  const MenuTickResult tick = MenuTick(state);
  window.form.SetCaption(tick.caption);
  if (tick.endProgram) Application.Terminate();
  // Over the results nothing starts: an Enter held from the race chose Start.
  if (tick.startRace && end.Idle()) {
    state.TrackName = RaceTrackName();
    AskForRace();
  }
  if (tick.openOptions && end.Idle() && input.LastChoosingKey() == VK_RETURN) optionsPage.Open();
  if (sound) sound->AfterMenuTick(tick, state);
  smooth.AfterMove(Application.NowMs());
}

void Game::RunClock() {
  if (!countdown.Counting()) ClockTick(state);
}

const TCanvas* Game::Refresh() {
  try {
    return smooth.FrameAt(Application.NowMs());
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The settings read stay in the state even when a later key, the sky or the
// maps fail, or the files turn out not to come from one build of the track;
// the race starts only once every load has succeeded.
void Game::StartRace() {
  LoadTrackForRace();
  BeginRaceOnTrack();
}

void Game::LoadTrackForRace() {
  const TrackSettings settings = TakeTrackSettings(state);
  bests.medals = settings.medals;
  CheckTrackParts(state.TrackName, settings.build, SkyFileName(state.TrackName));
  pictures.BmpSky.LoadFromFile(SkyFileName(state.TrackName));
  LoadTrackMaps(state.TrackName, *dib, maps);
}

void Game::BeginRaceOnTrack() {
  end.AtRaceStart();
  bests.AtRaceStart(state.TrackName);
  BeginRace(state);
  smooth.AtRaceStart();
  assists.AtRaceStart(state);
  input.AtRaceStart();
  ghosts.AtRaceStart(state, bests.folder, pictures);
  window.menu.SetEnabled(false);
}

void Game::Pause() {
  window.Pause();
  if (sound) sound->SetPaused(true);
}

void Game::Resume() {
  window.Resume();
  if (sound) sound->SetPaused(false);
}

void Game::AskForRace() {
  if (countdown.enabled) countdown.Begin();
  else StartRace();
}

// A record that cannot be written is shown in the error box like every other
// error, with its reason; the window then closes all the same and the program
// ends with status 1, so that neither the player nor a script that runs the
// game takes the record for written.
void Game::KeepRaceRecord() {
  try {
    WriteRaceRecord(state);
  } catch (const Exception& error) {
    Application.ShowException(error);
  }
}

void Game::Close() {
  try {
    WriteRaceRecord(state);
  } catch (const Exception& error) {
    Application.ShowException(error);
    Application.ExitCode = 1;
  }
}
