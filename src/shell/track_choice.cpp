// The command line's choice of track, and the names the game uses without one.
#include "shell/track_choice.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "platform/convert.h"
#include "platform/track_names.h"
#include "race/race_files.h"
#include "shell/options.h"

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

namespace {

// The names of the colour maps in one folder's Track folder, in name order.
std::vector<std::string> TracksIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& sub : std::filesystem::directory_iterator(folder, ec)) {
    if (LowerCase(sub.path().filename().string()) != "track" || !sub.is_directory(ec)) continue;
    for (const auto& file : std::filesystem::directory_iterator(sub.path(), ec)) {
      const std::string name = file.path().filename().string();
      if (name.size() <= 5 || LowerCase(name.substr(name.size() - 5)) != "g.bmp") continue;
      const std::string track = name.substr(0, name.size() - 5);
      // A build at work, or one killed before its end, is no track to choose.
      if (IsTrackName(track) && !IsStagingName(track) && file.is_regular_file(ec)) names.push_back(track);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> AvailableTracks(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::string> tracks;
  std::set<std::string> seen;
  for (const std::filesystem::path& folder : folders)
    for (const std::string& track : TracksIn(folder))
      if (seen.insert(LowerCase(track)).second) tracks.push_back(track);
  return tracks;
}

std::string NextTrack(const std::vector<std::string>& tracks, const std::string& current, int step) {
  if (tracks.empty()) return current;
  const auto at = std::find_if(tracks.begin(), tracks.end(),
                               [&](const std::string& t) { return LowerCase(t) == LowerCase(current); });
  if (at == tracks.end()) return tracks.front();
  const int64_t n = int64_t(tracks.size());
  const int64_t i = ((at - tracks.begin() + step) % n + n) % n;
  return tracks[size_t(i)];
}
