// File names: the game's relative backslash names, resolved in the data folder.
//
// The game builds names such as "gfx\Plinor.bmp", "Track\DemoG.bmp" or
// "track\last.ini". They are resolved against the data folder (the working
// directory unless the program was told another), splitting at backslashes and
// matching every component without regard to letter case, so "Track\demoG.bmp"
// and "track\DemoG.bmp" reach the same file.
#pragma once

#include <filesystem>
#include <string>

// The folder against which game names are resolved. Set once at program start.
void SetDataFolder(const std::filesystem::path& folder);
const std::filesystem::path& DataFolder();

// Resolves a game name. Each component that exists under some letter case is
// replaced by the existing entry (an exact match wins over other spellings);
// a component that does not exist is kept as written, so the result names
// where a new file would be created.
std::filesystem::path ResolveGameName(const std::string& name);
