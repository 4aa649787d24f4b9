// Reading back a state dump: sets the game state from the JSON that the state
// dump writes, so that a situation can be rebuilt exactly and the handlers run
// on it one tick at a time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "race/game_state.h"

class TDIB256;

// Sets every variable the JSON object names to the value it gives; variables
// it does not name keep their values. The names, types and shapes are those
// the state dump writes, row by row of the state's table (race/state_table.h):
// true/false for flags, integers within 32 bits, texts, the 8 x 8 tables
// CpTimes and RivalTimes, the 9 texts LapTimes, and "Dib", which cannot be set
// and must name the size of `frame`, the frame buffer the state is played into.
// The title-menu timer is the caller's: it runs exactly while no race does.
//
// Refuses the whole input, changing nothing, with an Exception whose message
// begins with `source` and names the variable at fault (an unknown name, a
// value of the wrong type or shape, an integer outside 32 bits or outside the
// values the game can give the variable, with that range, a text the game
// cannot write there, with its rule, a name given twice)
// or the line and column of a syntax error.
void LoadGameStateJson(GameState& state, const TDIB256& frame, std::string_view json, const std::string& source);

// The most a state file may hold: a state the game writes takes some 2 KiB,
// and a hand-made one room enough beside it to lay it out as one likes.
inline constexpr size_t kMaxStateBytes = size_t(64) << 10;

// The same from a file, read only when it is a plain file of at most
// kMaxStateBytes; any other is refused with the reason, one that is not there
// as one that cannot be read.
void LoadGameStateFile(GameState& state, const TDIB256& frame, const std::filesystem::path& file);
