// The descriptions of the tracks that ship with the game (tracks/*.track),
// built into the generator so it needs no source tree to make them.
#pragma once

#include <string>
#include <vector>

struct ShippedTrack {
  std::string file;  // "demo.track"
  std::string text;  // the description as written
};

// Every shipped description, ordered by file name.
const std::vector<ShippedTrack>& ShippedTracks();

// The text of one shipped description; raises std::out_of_range for a file that is not shipped.
const std::string& ShippedTrackText(const std::string& file);
