// The names of a race's files as the game builds them.
#pragma once

#include <string>
#include <string_view>

#include "race/game_state.h"

// Whether a text may name a track: 1 to 32 letters, digits, '-' and '_'. The
// name becomes part of file names (Track\<NAME>G.bmp, track\<NAME>.ini), so
// nothing that could leave the track folders or change the extension passes.
// The command line, the track list, the builder, the ghost files and saved
// states hold to it, and every file name built from a track's name checks it.
bool IsTrackName(std::string_view name);

// The rule in the words of every message that states it: "1 to 32 letters,
// digits, '-' and '_'".
const char* TrackNameRule();

// The name itself where it becomes part of a file name; a name that is no
// track's raises an Exception saying so, with the rule, before any path is
// made of it: "'../x' is not a track name (1 to 32 letters, ...)".
const std::string& CheckedTrackName(const std::string& name);

// "track\" + track name + ".ini": energy, start, laps and the rival's times
// (CheckedTrackName).
std::string SettingsFileName(const std::string& trackName);

// The race record: the player's checkpoint times of the last race, written on close.
inline const char* const kRecordFileName = "track\\last.ini";

// Writes the player's checkpoint times (CpTimes) to the race record, all at
// once: a failure raises its error with its reason and leaves the old file as it was.
void WriteRaceRecord(const GameState& s);
