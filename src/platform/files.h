// File names: the game's relative backslash names, resolved in the data folder.
//
// The game builds names such as "gfx\Plinor.bmp", "Track\DemoG.bmp" or
// "track\last.ini". They are resolved against the data folder (the working
// directory unless the program was told another), splitting at backslashes and
// matching every component without regard to letter case, so "Track\demoG.bmp"
// and "track\DemoG.bmp" reach the same file.
//
// Reading may look beyond the data folder: a name that does not exist there is
// looked for in the read folders (SetReadFolders), so tracks can lie in the
// player's own folder too. Writing never does (WriteFolder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The folder against which game names are resolved. Set once at program start.
void SetDataFolder(const std::filesystem::path& folder);
const std::filesystem::path& DataFolder();

// The folders read after the data folder, in this order; empty (the default):
// the data folder alone. The program sets them once at its start, before the
// window reads anything, and they hold for the whole run.
void SetReadFolders(std::vector<std::filesystem::path> folders);
const std::vector<std::filesystem::path>& ReadFolders();

// Every folder a game name is read from: the data folder, then the read folders.
std::vector<std::filesystem::path> SearchedFolders();

// The game name resolved in the first searched folder that holds it (letter
// case ignored in each), or nothing when none does.
std::optional<std::filesystem::path> FindGameFile(const std::string& name);

// Resolves a game name for reading. Each component that exists under some
// letter case is replaced by the existing entry (an exact match wins over
// other spellings). A name that exists in the data folder is resolved there;
// else the first read folder that holds it wins; a name that exists nowhere is
// resolved in the data folder with its missing components kept as written, so
// the result names where a new file would be created, as without read folders.
std::filesystem::path ResolveGameName(const std::string& name);

// The same in one given folder only; the read folders play no part.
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
// resolved. Until set it is the data folder. `own`: the folder is the game's
// own (the player's folder), which the game makes, with the folders a name
// needs in it, when it writes there (MakeWriteFolders).
void SetWriteFolder(const std::filesystem::path& folder, bool own = false);
const std::filesystem::path& WriteFolder();

// Makes the folders that the game name needs in the write folder when that is
// the game's own; in any other folder the game makes none. Returns 0, or the
// errno of the call that failed.
int MakeWriteFolders(const std::string& name);

// Why a file could not be read or written, in the words of the game's other
// messages, from the errno of the call that failed: "keine Schreibberechtigung",
// "das Dateisystem ist schreibgeschützt", "kein Platz auf dem Datenträger", ...
enum class FileAccess { Read, Write };
std::string FileErrorReason(int error, FileAccess access);
