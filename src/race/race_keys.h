// The race's keys: what a key pressed or let go does to the game state. Each
// of the game's keys holds a flag the step and the menu read; Enter adds
// energy and Space toggles solid walls at once, on every key-down, a held
// key's repeats included.
#pragma once

#include "platform/keys.h"
#include "race/game_state.h"

// A key's press (or repeat), as the game's own handler takes it.
void RaceKeyDown(GameState& s, TKey key);

// A key let go: its flag cleared, whatever happened to it since.
void RaceKeyUp(GameState& s, TKey key);
