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

// The same in another folder than the data folder.
std::filesystem::path ResolveGameNameIn(const std::filesystem::path& folder, const std::string& name);

// Whether a folder holds the game's data: its pictures (gfx\Player.bmp) and its
// tracks (Track\), names matched as the game matches them.
bool HoldsGameData(const std::filesystem::path& folder);

// The folder the running program lies in (from /proc/self/exe); empty when
// the system does not tell.
std::filesystem::path ProgramFolder();

// The player's own folder for what the game writes where its data folder may
// not be written: $XDG_DATA_HOME/plinor, by default ~/.local/share/plinor.
std::filesystem::path PlayerDataFolder();

// The folder in which the files the game writes (its race record) are
// resolved. Until set it is the data folder.
void SetWriteFolder(const std::filesystem::path& folder);
const std::filesystem::path& WriteFolder();
