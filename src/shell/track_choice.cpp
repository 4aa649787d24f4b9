// The command line's choice of track, and the names the game uses without one.
#include "shell/track_choice.h"

#include <utility>

namespace {

std::string& Chosen() {
  static std::string name;
  return name;
}

}  // namespace

void ChooseTrack(std::string name) { Chosen() = std::move(name); }

const std::string& ChosenTrack() { return Chosen(); }

std::string StartUpTrackName() { return ChosenTrack().empty() ? "Demo" : ChosenTrack(); }

std::string RaceTrackName() { return ChosenTrack().empty() ? "demo" : ChosenTrack(); }
