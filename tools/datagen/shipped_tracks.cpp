// Finding a shipped description by its file name.
#include "datagen/shipped_tracks.h"

#include <stdexcept>

const std::string& ShippedTrackText(const std::string& file) {
  for (const ShippedTrack& t : ShippedTracks())
    if (t.file == file) return t.text;
  throw std::out_of_range("no shipped track " + file);
}
