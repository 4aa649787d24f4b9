// The start and the end of a race: the track's settings as the race reads
// them, the hand-over from the title menu, and the menu's return.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "race/game_state.h"
#include "race/race_medals.h"

// The build a track's files come from, as its settings name it in [Bau]:
// the build's number (Nummer, which the rival's ghost names too) and the
// digests (DigestOf) of the colour map, the height map and the sky the build
// wrote (Farbkarte, Hoehenkarte, Himmel). All empty: a track built before
// builds were numbered, which races as it always has.
struct TrackBuild {
  std::string number, colourMap, heightMap, sky;
  bool operator==(const TrackBuild&) const = default;
};

// What a track's settings file (race_files.h) gives a race.
struct TrackSettings {
  int32_t energyMax = 0;  // EnerM: the energy maximum and the energy at the start
  int32_t startX = 0;     // starX, starY: the start position in world sub-units
  int32_t startY = 0;
  int32_t angle = 0;                                   // angle: the start heading, reduced to 0 .. 2047
  int32_t lapCount = 0;                                // Lapanz: kMinLaps .. kMaxLaps, one lap fewer than are raced
  std::array<std::array<int32_t, 8>, 8> rivalTimes{};  // Gegner L<lap>C<checkpoint>
  TrackBuild build;                                    // Bau: never in the game state, only checked at the start
  // Medaillen: the targets of the author, gold and silver, never in the game
  // state; nothing for a track without the section (a player's own, or one
  // built before medals), which has bronze, the rival's time, alone.
  std::optional<MedalTimes> medals;
};

// The settings the state holds now.
TrackSettings SettingsOf(const GameState& s);

// Reads the track's settings file into `settings`, key by key in the file's
// order, each value as soon as it is read. A file that is not there, a key
// that is missing or holds no number, and a value that would break the race
// raise their error at that key; the values read before it stay in `settings`.
void ReadTrackSettings(const std::string& trackName, TrackSettings& settings);

// Whether the colour map, the height map, the sky (`skyFileName`) and the
// rival's ghost the race is about to read come from the build the settings
// name. The track builder puts a build's files in place one by one, the ghost
// first and the settings last; a build stopped on the way leaves new files
// beside old settings, and those are refused here, so that no race runs on new
// maps from an old start. A track without a build number races as before,
// unless its ghost names a build: then a numbered build was stopped over it.
// A part that is missing is left to its loader, and a damaged ghost to the
// race, which goes without it. Raises EInOutError naming the track and the
// part that does not belong.
void CheckTrackParts(const std::string& trackName, const TrackBuild& build, const std::string& skyFileName);

// Puts the settings into the state: EnergyMax, PosX, PosY, Angle, LapCount and
// RivalTimes.
void StoreSettings(GameState& s, const TrackSettings& settings);

// A race start's reading of the settings of the state's track (TrackName):
// each value is in the state as soon as it is read, so that what was read
// before a bad key stays there when its error is raised. Returns every
// setting read: the build (for CheckTrackParts) and the medals are the game's
// beside the state.
TrackSettings TakeTrackSettings(GameState& s);

// The race begins on the settings stored and the track loaded: full energy, the
// lap clock and the speed at 0, the menu hidden, the fall-back position at the
// start, no wreck, and the laps, checkpoints, stamps, lap texts, race clock and
// standing from zero. The title menu's timer is the caller's to stop.
void BeginRace(GameState& s);

// The title menu's buttons with Start highlighted: at program start and after every race.
void ShowMenuButtons(GameState& s);

// The state the game starts from, before any track is raced: the three
// groups of start values below, given in the start-up's order, with
// everything else 0, false or empty. Tests, tools and the page start from it;
// the window's start-up gives the same groups between its own steps, so that
// a start-up that fails part-way leaves exactly the groups given before it.
GameState StartUpState(const std::string& trackName);

// The start-up's values before the pictures load: the track it shows, full
// energy of the default maximum with the bar at half, the display's eight
// laps with their texts zeroed, the ground tilted by -40 rows.
void GiveStartValues(GameState& s, const std::string& trackName);

// Once the pictures are there: solid walls and the title menu with Start highlighted.
void ShowTitleMenu(GameState& s);

// The attract camera's start, over the track: 8000, 8000 heading 1536.
void PlaceAttractCamera(GameState& s);

// The race is over: the title menu comes back with Start highlighted. The
// title menu's timer is the caller's to start.
void EndRace(GameState& s);
