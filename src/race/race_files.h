// The names of a race's files as the game builds them.
#pragma once

#include <string>

// "track\" + track name + ".ini": energy, start, laps and the rival's times.
std::string SettingsFileName(const std::string& trackName);

// The race record: the player's checkpoint times of the last race, written on close.
inline const char* const kRecordFileName = "track\\last.ini";
