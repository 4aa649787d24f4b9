// The start and the end of a race: the track's settings as the race reads
// them, the hand-over from the title menu, and the menu's return.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "race/game_state.h"

// What a track's settings file (race_files.h) gives a race.
struct TrackSettings {
  int32_t energyMax = 0;  // EnerM: the energy maximum and the energy at the start
  int32_t startX = 0;     // starX, starY: the start position in world sub-units
  int32_t startY = 0;
  int32_t angle = 0;      // angle: the start heading, reduced to 0 .. 2047
  int32_t lapCount = 0;   // Lapanz: kMinLaps .. kMaxLaps, one lap fewer than are raced
  std::array<std::array<int32_t, 8>, 8> rivalTimes{};  // Gegner L<lap>C<checkpoint>
};

// The settings the state holds now.
TrackSettings SettingsOf(const GameState& s);

// Reads the track's settings file into `settings`, key by key in the file's
// order, each value as soon as it is read. A file that is not there, a key
// that is missing or holds no number, and a value that would break the race
// raise their error at that key; the values read before it stay in `settings`.
void ReadTrackSettings(const std::string& trackName, TrackSettings& settings);

// Puts the settings into the state: EnergyMax, PosX, PosY, Angle, LapCount and
// RivalTimes.
void StoreSettings(GameState& s, const TrackSettings& settings);

// The race begins on the settings stored and the track loaded: full energy, the
// lap clock and the speed at 0, the menu hidden, the fall-back position at the
// start, no wreck, and the laps, checkpoints, stamps, lap texts, race clock and
// standing from zero. The title menu's timer is the caller's to stop.
void BeginRace(GameState& s);

// The title menu's buttons with Start highlighted: at program start and after every race.
void ShowMenuButtons(GameState& s);

// The race is over: the title menu comes back with Start highlighted. The
// title menu's timer is the caller's to start.
void EndRace(GameState& s);
