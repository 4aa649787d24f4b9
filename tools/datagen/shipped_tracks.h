// The descriptions of the tracks that ship with the game (tracks/*.track),
// built into the generator so it needs no source tree to make them.
#pragma once

#include <string>
#include <vector>

struct ShippedTrack {
  std::string file;        // "demo.track"
  std::string text;        // the description as written
  std::string authorKeys;  // tracks/demo.author: the author's keys found for it (empty: none stored)
};

// Every shipped description, ordered by file name.
const std::vector<ShippedTrack>& ShippedTracks();

// One shipped track by its description's file name, and its description's
// text; both raise std::out_of_range for a file that is not shipped.
const ShippedTrack& ShippedTrackEntry(const std::string& file);
const std::string& ShippedTrackText(const std::string& file);
