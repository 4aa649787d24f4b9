// Race progress: the player's standing against the rival, the checkpoint and
// lap count, and the game-over test. Pieces of the simulation step.
#pragma once

#include <cstdint>
#include <string>

#include "race/game_state.h"

// Gap, GapNegative, GapText and RacePosition from the stamps of the current lap
// and checkpoint as earlier steps left them. Outside the 8 x 8 tables (only a
// hand-made state gets there) the standing keeps its last values.
void UpdateRaceStanding(GameState& s);

// The checkpoint and finish-line tests for the code ahead; at most one matches.
// A stamp for a lap beyond the tables is dropped.
void CheckpointTests(GameState& s, int32_t probeAhead);

// The place against the rival at one stamp: second only when slower.
inline int32_t PlaceAgainst(int64_t player, int64_t rival) { return player > rival ? 2 : 1; }

// "0000" .. "5990": a gap as four digits.
std::string GapDigits(int32_t gap);

// The lap texts and clocks as a race start leaves them: the same as at program start.
void ResetRaceProgress(GameState& s);
