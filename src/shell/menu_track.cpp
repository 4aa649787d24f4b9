// The title menu's track choice: the list of tracks, the change of track and
// its way back when the new one does not load.
#include "shell/menu_track.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "present/results_screen.h"
#include "shell/catalogue_files.h"
#include "shell/game.h"
#include "shell/track_choice.h"
#include "world/track_maps.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The folders tracks are read from, the player's own among them.
std::vector<std::filesystem::path> TrackFolders() {
  std::vector<std::filesystem::path> folders = SearchedFolders();
  const std::filesystem::path player = PlayerDataFolder();
  if (std::find(folders.begin(), folders.end(), player) == folders.end()) folders.push_back(player);
  return folders;
}

}  // namespace

void MenuTrackChoice::KeyDown(TKey key) {
  if (key == VK_LEFT) Choose(-1);
  if (key == VK_RIGHT) Choose(+1);
}

void MenuTrackChoice::Choose(int step) {
  shown_ = true;
  const std::string before = game_.state.TrackName;
  const std::string next = NextTrack(AvailableTracks(TrackFolders()), before, step);
  if (SameName(next, before)) return;
  const std::string chosenBefore = ChosenTrack();
  const std::vector<std::filesystem::path> foldersBefore = ReadFolders();
  auto load = [this](const std::string& track) {
    game_.state.TrackName = track;
    game_.pictures.BmpSky.LoadFromFile(SkyFileName(track));
    LoadTrackMaps(track, *game_.dib, game_.maps);
  };
  try {
    ChooseTrack(next);
    SetReadFolders({PlayerDataFolder()});  // the player's own tracks and their files
    load(next);
  } catch (...) {
    ChooseTrack(chosenBefore);
    SetReadFolders(foldersBefore);
    try {
      load(before);
    } catch (...) {
      // The error of the track chosen is the one to show.
    }
    throw;
  }
}

void MenuTrackChoice::DrawName() { DrawName(game_.window.Canvas()); }

void MenuTrackChoice::DrawName(TCanvas& canvas) const {
  if ((shown_ || shownFromStart) && !game_.state.RaceActive && game_.state.ShowStart)
    DrawMenuTrackName(canvas, game_.state.TrackName, game_.bests.Of(game_.state.TrackName));
}
