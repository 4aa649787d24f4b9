// The game state as JSON, every variable under its own name: what a headless
// run leaves behind for tests and for anyone reproducing a bug.
#pragma once

#include <filesystem>
#include <string>

#include "race/game_state.h"

class TDIB256;

// The state file's last entry: not a variable of the state but the size of the
// frame buffer the state was played into, {"Width": w, "Height": h}.
inline constexpr const char* kFrameBufferKey = "Dib";

// Every variable of the state in the order of its table, then the frame
// buffer's size; null in its place before the start-up has made one (a
// start-up that failed before it still leaves its state).
std::string GameStateJson(const GameState& state, const TDIB256* frame);
// Replaces the file in one atomic step: a failure raises its error with its
// reason and leaves the old file as it was.
void WriteGameStateJson(const GameState& state, const TDIB256* frame, const std::filesystem::path& file);
