// The title menu and its attract-mode camera: one menu tick of the game state,
// and what it asks of the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "race/game_state.h"

// "  A: <Angle> T:  X: <PosX> Y: <PosY> G: <MenuPhase>": the camera as the menu
// tick finds it. " T: " is followed directly by " X: ", with no value between.
std::string MenuCaption(int32_t angle, int32_t x, int32_t y, int32_t phase);

// What a menu tick asks of the window, and what it made happen.
struct MenuTickResult {
  std::string caption;          // the window's caption from now on
  bool endProgram = false;      // Exit chosen: the program ends, without the race record
  bool startRace = false;       // Start chosen: a race begins (after endProgram, if both)
  bool openOptions = false;     // Options chosen: the options page opens
  bool menuShown = false;       // no race ran when the tick began
  bool chosen = false;          // Enter or Space was taken
  bool highlightMoved = false;  // the highlight is on another button
};

// The attract mode's random pick, 0 or 1: the generator reseeded from the time
// of day, then asked. Called only when a pick is due, so every reading of the
// time of day is one the game really makes.
int32_t PickMenuTurn();

// One menu tick: the title shown, the camera glided forward and swept, the
// highlight moved on the arrow keys and Enter or Space taken. Starting the race
// and ending the program are left to the window, as the result asks.
MenuTickResult MenuTick(GameState& s, const std::function<int32_t()>& pickTurn = PickMenuTurn);
