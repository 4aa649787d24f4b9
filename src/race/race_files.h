// The names of a race's files as the game builds them.
#pragma once

#include <string>
#include <string_view>

#include "platform/track_names.h"  // the track-name rule, for every name made of one
#include "race/game_state.h"

// "track\" + track name + ".ini": energy, start, laps and the rival's times
// (CheckedTrackName).
std::string SettingsFileName(const std::string& trackName);

// The race record: the player's checkpoint times of the last race, written on close.
inline const char* const kRecordFileName = "track\\last.ini";

// Writes the player's checkpoint times (CpTimes) to the race record, all at
// once: a failure raises its error with its reason and leaves the old file as it was.
void WriteRaceRecord(const GameState& s);
