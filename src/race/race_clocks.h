// The lap and race clocks: one Zaehler tick of the game state.
#pragma once

#include "race/game_state.h"

// Adds a tenth of a second to the lap clock and the race clock and writes
// their texts and the checkpoint encoding, in the title menu as in a race.
void ClockTick(GameState& s);
