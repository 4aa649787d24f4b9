// The game state as JSON, every variable under its own name: what a headless
// run leaves behind for tests and for anyone reproducing a bug.
#pragma once

#include <filesystem>
#include <string>

class Game;

std::string GameStateJson(const Game& form);
// Replaces the file in one atomic step: a failure raises its error with its
// reason and leaves the old file as it was.
void WriteGameStateJson(const Game& form, const std::filesystem::path& file);
