// Finding a shipped description by its file name.
#include "datagen/shipped_tracks.h"

#include <stdexcept>

const ShippedTrack& ShippedTrackEntry(const std::string& file) {
  for (const ShippedTrack& t : ShippedTracks())
    if (t.file == file) return t;
  throw std::out_of_range("no shipped track " + file);
}

const std::string& ShippedTrackText(const std::string& file) { return ShippedTrackEntry(file).text; }
