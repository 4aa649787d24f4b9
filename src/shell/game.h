// The game: the one game state the window plays, the pictures, the track's
// maps, the palette frame buffer, the sound and the extras, with the work of
// the window's four timers and its key, pad and close events. The window
// (form1.h) only holds the image and the timers and forwards to it.
//
// A tick of each timer runs one handler here, start to end, and every extra
// has its place in it written once, below in game.cpp:
//   Painting (50 ms)  PrepareFrame's writes to the state (the probes the next
//                     step reads), then, unless the race's end holds the frame,
//                     the frame, the crash line, the menu's track or the
//                     options page over it, and the notice of F12, M or G;
//   Timer1 (1 ms, so one step a timer resolution)  the assists' look at the
//                     walls, the simulation step, the ghosts' poses, the race's
//                     end, the menu timer, the race record, the sound, "GAME OVER";
//   menu (50 ms)      the title menu's tick, a race start or the options page
//                     opened, the sound;
//   Zaehler (100 ms)  the race clock.
// While the countdown counts (race_countdown.h), Painting draws the grid and
// its sign, Timer1 only counts and Zaehler waits: the state waits for "GO".
// With smooth motion (smooth_motion.h) the step and the menu's tick keep the
// pose they leave, and at each refresh of the display between the handlers
// (Refresh) a frame between the last two is drawn from a copy of the state.
#pragma once

#include <filesystem>
#include <memory>

#include "present/catalogue.h"
#include "race/game_state.h"
#include "shell/comforts.h"
#include "shell/game_input.h"
#include "shell/game_sound.h"
#include "shell/game_window.h"
#include "shell/key_bindings.h"
#include "shell/menu_track.h"
#include "shell/options_page.h"
#include "shell/race_assists.h"
#include "shell/race_countdown.h"
#include "shell/race_end.h"
#include "shell/race_ghosts.h"
#include "shell/smooth_motion.h"
#include "shell/track_bests.h"
#include "world/dib256.h"
#include "world/track_maps.h"

class Game {
public:
  explicit Game(GameWindow window);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The start-up sequence after the window's client area: the start values,
  // the pictures, the title menu, the frame buffer, the tables, the attract
  // camera, the first track's maps. A step that fails raises its error out of
  // here and the steps after it do not happen.
  void Create();

  // The four timers' handlers (see the top of this file).
  void Paint();
  void Step();
  void RunMenu();
  void RunClock();
  // At a refresh of the display: the frame between the last two steps to show,
  // or null for the Painting frame (smooth motion off, or nothing to draw; an
  // error is left to the Painting frame, which meets it too). Reads the state.
  const TCanvas* Refresh();

  // Reads the track's settings, loads the track and begins a race: the two
  // halves below, one after the other.
  void StartRace();
  // The track's settings read into the state, its parts checked, its sky and
  // maps loaded: everything a race start reads of the track itself.
  void LoadTrackForRace();
  // The race begun on the track loaded: the record as found, the best times,
  // the race's own start, the assists, the keys held, the ghosts, the menu's
  // timer stopped.
  void BeginRaceOnTrack();
  // Start or R asks for a race: it starts now, or after the countdown when
  // the player asked for one.
  void AskForRace();
  // The window's timers and the sound held together (P, Escape's question), and
  // let go together: one pause of the whole game.
  void Pause();
  void Resume();
  // The race record written now, a failure told in the error box: for a
  // window that goes without asking, at the end of every race.
  void KeepRaceRecord();
  // The window is about to close: the race record written, a failure told in
  // the error box and the program's status set to 1.
  void Close();

  // The window this game runs in.
  const GameWindow window;

  GameState state;
  Catalogue pictures;
  TrackMaps maps;
  std::unique_ptr<TDIB256> dib;  // made by the start-up
  // The sound (game_sound.h); null when the back-end has no sound output.
  std::unique_ptr<GameSound> sound;

  // The race's keys as the player bound them (the defaults until the options
  // page or options.ini says otherwise): what each keyboard key stands for.
  KeyBindings keys;

  // The extras, each apart from the game's state.
  TrackBests bests;
  RaceAssists assists;
  RaceGhosts ghosts;
  RaceEnding end{*this};
  ComfortKeys comforts{*this};
  MenuTrackChoice menuTrack{*this};
  RaceCountdown countdown{*this};
  SmoothMotion smooth{*this};
  OptionsPage optionsPage{*this};
  GameInput input{*this};
};
