// The track in the title menu: Left and Right go round the tracks there are,
// the shipped ones of the data folder first, then the player's own; the choice
// is the one --track would have made, so Start races it and the attract camera
// shows it under its own sky.
#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "shell/form1.h"
#include "shell/track_choice.h"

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

// Only in the title menu, and never taken: the game's flag for the key is set as ever.
void TForm1::MenuTrackKeyDown(TKey Key) {
  if (RaceActive || raceEnd_ != RaceEnd::None || leaveAsked_ || Paused()) return;
  if (Key == VK_LEFT) ChooseMenuTrack(-1);
  if (Key == VK_RIGHT) ChooseMenuTrack(+1);
}

// A track that does not load leaves the one before in place, and its error
// goes to the error box.
void TForm1::ChooseMenuTrack(int Step) {
  menuTrackShown_ = true;
  const std::string before = TrackName;
  const std::string next = NextTrack(AvailableTracks(TrackFolders()), before, Step);
  if (SameName(next, before)) return;
  const std::string chosenBefore = ChosenTrack();
  const std::vector<std::filesystem::path> foldersBefore = ReadFolders();
  auto load = [this](const std::string& track) {
    TrackName = track;
    BmpSky.LoadFromFile(SkyFileName(track));
    LoadTrackMaps();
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

void TForm1::DrawMenuTrack() {
  if (menuTrackShown_ && !RaceActive && ShowStart) DrawMenuTrackName(Image1.Canvas(), TrackName);
}
