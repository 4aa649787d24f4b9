// The game state as JSON, every variable under its own name: what a headless
// run leaves behind for tests and for anyone reproducing a bug.
#pragma once

#include <filesystem>
#include <string>

class TForm1;

std::string GameStateJson(const TForm1& form);
// Replaces the file in one atomic step: a failure raises its error with its
// reason and leaves the old file as it was.
void WriteGameStateJson(const TForm1& form, const std::filesystem::path& file);
