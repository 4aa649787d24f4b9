// The names of a race's files as the game builds them.
#pragma once

#include <string>
#include <string_view>

#include "race/game_state.h"

// Whether a text may name a track: 1 to 32 letters, digits, '-' and '_'. The
// name becomes part of file names (Track\<NAME>G.bmp, track\<NAME>.ini), so
// nothing that could leave the track folders or change the extension passes.
// The command line, the track list, the builder and the ghost files hold to it.
bool IsTrackName(std::string_view name);

// "track\" + track name + ".ini": energy, start, laps and the rival's times.
std::string SettingsFileName(const std::string& trackName);

// The race record: the player's checkpoint times of the last race, written on close.
inline const char* const kRecordFileName = "track\\last.ini";

// Writes the player's checkpoint times (CpTimes) to the race record, all at
// once: a failure raises its error with its reason and leaves the old file as it was.
void WriteRaceRecord(const GameState& s);
