// The track the player chose on the command line (--track NAME). The shell
// holds it for the whole run, apart from the game state: TrackName in the state
// is the track the game shows or races at the moment, this is where it comes from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Set by the program before the window is made and kept until it sets another;
// empty: no choice, the game's own demo track.
void ChooseTrack(std::string name);
const std::string& ChosenTrack();

// What the start-up gives TrackName: "Demo", or the chosen track.
std::string StartUpTrackName();

// What Start in the title menu gives TrackName: "demo" (the settings file is
// track\demo.ini, the maps match in any letter case), or the chosen track.
std::string RaceTrackName();

// The tracks the title menu offers, by name: every colour map Track\<NAME>G.bmp
// (any letter case) whose NAME may name a track, the first folder's in name
// order, then each later folder's that no earlier folder has (names compared
// without regard to letter case).
std::vector<std::string> AvailableTracks(const std::vector<std::filesystem::path>& folders);

// The track `step` places after `current` in the list (before it when step is
// negative), round the ends; `current` itself when the list does not hold it
// and is empty, else the list's first.
std::string NextTrack(const std::vector<std::string>& tracks, const std::string& current, int step);
