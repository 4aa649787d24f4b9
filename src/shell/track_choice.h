// The track the player chose on the command line (--track NAME). The shell
// holds it for the whole run, apart from the game state: TrackName in the state
// is the track the game shows or races at the moment, this is where it comes from.
#pragma once

#include <string>

// Set by the program before the window is made and kept until it sets another;
// empty: no choice, the game's own demo track.
void ChooseTrack(std::string name);
const std::string& ChosenTrack();

// What the start-up gives TrackName: "Demo", or the chosen track.
std::string StartUpTrackName();

// What Start in the title menu gives TrackName: "demo" (the settings file is
// track\demo.ini, the maps match in any letter case), or the chosen track.
std::string RaceTrackName();
