// The results of a finished race and the best times of each track. The best
// times live in the player's folder as a small INI file of hundredths of a
// second, replaced in one atomic step like the race record; a file that is not
// ours or not whole is moved aside, never written over.
#include "race/race_results.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/whole_file.h"
#include "race/race_files.h"
#include "race/race_progress.h"
#include "race/race_rules.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "1";
// The longest time the race clock shows, 99:59.99.
constexpr int64_t kLongestTime = 99 * 6000 + 5999;

std::string StampKey(size_t lap, size_t checkpoint) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
  std::string key = "L";
  key += std::to_string(lap);
  key += 'C';
  key += std::to_string(checkpoint);
  return key;
}

// A time as the file holds it: decimal digits only, 0 .. kLongestTime.
bool ParseTime(const std::string& text, int64_t& time) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  time = std::stoll(text);
  return time <= kLongestTime;
}

// Keeps the smaller of a best and a new time; 0 is no time at all.
bool Beats(int64_t time, int64_t& best) {
  if (time <= 0 || (best > 0 && time >= best)) return false;
  best = time;
  return true;
}

}  // namespace

RaceResult ResultOf(const GameState& s) {
  RaceResult r;
  const size_t last = size_t(std::clamp(LapsRaced(s.LapCount), 1, 7));
  for (size_t lap = 0; lap <= last; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) r.stamps[lap][cp] = ClockValueToHundredths(s.CpTimes[lap][cp]);
  // The last crossing stamps only the finish line; anything after it is not of this race.
  for (size_t cp = 1; cp < 8; ++cp) r.stamps[last][cp] = 0;
  for (size_t lap = last + 1; lap < 8; ++lap) r.stamps[lap].fill(0);
  r.raceTime = r.stamps[last][0];
  r.rivalTime = ClockValueToHundredths(s.RivalTimes[last][0]);
  r.place = PlaceAgainst(r.raceTime, r.rivalTime);
  // A lap's time is the one the display showed: the lap clock's text as the
  // crossing that ended the lap left it. The stamps may not say the same: a
  // vehicle that stays on the line over a tick stamps the line again while
  // its new lap clock has already started, which would move a tenth from one
  // lap to the other. Only a state made by hand holds a lap text that is no
  // clock text; such a lap runs from line stamp to line stamp.
  int64_t begun = 0;
  for (size_t lap = 1; lap <= last; ++lap) {
    const std::optional<int64_t> shown = ClockTextToHundredths(s.LapTimes[lap - 1]);
    r.laps.push_back(shown ? *shown : r.stamps[lap][0] - begun);
    begun = r.stamps[lap][0];
  }
  for (size_t lap = 1; lap < r.laps.size(); ++lap)
    if (r.laps[lap] < r.laps[r.bestLap]) r.bestLap = lap;
  return r;
}

NewBests Improve(BestTimes& best, const RaceResult& race) {
  NewBests news;
  news.race = Beats(race.raceTime, best.race);
  if (!race.laps.empty()) news.lap = Beats(race.laps[race.bestLap], best.lap);
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp)
      if (Beats(race.stamps[lap][cp], best.checkpoints[lap][cp])) ++news.checkpoints;
  news.medal = race.medal > best.medal;
  if (news.medal) best.medal = race.medal;
  return news;
}

std::string BestTimesFileName(const std::string& trackName) {
  return "best\\" + LowerCase(CheckedTrackName(trackName)) + ".ini";
}

BestTimesRead ReadBestTimes(const fs::path& folder, const std::string& trackName) {
  BestTimesRead read;
  const TMemIniFile ini(BestTimesFileName(trackName), folder);
  if (!ini.ReadFailure().empty()) {
    read.found = true;
    read.damage = ini.ReadFailure();
    return read;
  }
  if (!ini.Found()) return read;
  read.found = true;
  const char* const missing = "\x01";
  if (ini.ReadString("Plinor", "Format", missing) != kFormat) {
    read.damage = Words(Msg::NotBestTimes);
    return read;
  }
  if (LowerCase(ini.ReadString("Plinor", "Track", missing)) != LowerCase(trackName)) {
    read.damage = Words(Msg::OtherTrackBests);
    return read;
  }
  BestTimes times;
  auto take = [&](const char* section, const std::string& key, int64_t& into) {
    if (!read.damage.empty()) return;
    const std::string text = ini.ReadString(section, key, missing);
    if (!ParseTime(text, into)) read.damage = Words(Msg::KeyNotTime, key, section);
  };
  take("Best", "Race", times.race);
  take("Best", "Lap", times.lap);
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) take("Checkpoints", StampKey(lap, cp), times.checkpoints[lap][cp]);
  // The best medal came after the times: a file of a game before medals has
  // none, and such a game reads and keeps the key as it is.
  if (read.damage.empty()) {
    const std::optional<Medal> medal = MedalFromKey(ini.ReadString("Best", "Medal", ""));
    if (medal) times.medal = *medal;
    else read.damage = Words(Msg::KeyNotMedal, "Medal", "Best");
  }
  if (read.damage.empty()) read.times = times;
  return read;
}

void WriteBestTimes(const fs::path& folder, const std::string& trackName, const BestTimes& best) {
  const std::string name = BestTimesFileName(trackName);
  std::error_code error;
  fs::create_directories(ResolveGameNameIn(folder, name).parent_path(), error);
  if (error)
    throw EIniFileException(WithDetail(CannotWriteWords(name), FileErrorReason(error.value(), FileAccess::Write)));
  TMemIniFile file(name, folder);
  file.WriteString("Plinor", "Format", kFormat);
  file.WriteString("Plinor", "Track", trackName);
  file.WriteString("Best", "Race", std::to_string(best.race));
  file.WriteString("Best", "Lap", std::to_string(best.lap));
  if (best.medal != Medal::None) file.WriteString("Best", "Medal", MedalKey(best.medal));
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp)
      file.WriteString("Checkpoints", StampKey(lap, cp), std::to_string(best.checkpoints[lap][cp]));
  file.UpdateFile();
}

namespace {

fs::path BestTimesPath(const fs::path& folder, const std::string& trackName) {
  return ResolveGameNameIn(folder, BestTimesFileName(trackName));
}

// The lock that a read, change and replacement of the file holds.
fs::path LockFileOf(const fs::path& folder, const std::string& trackName) {
  return BestTimesPath(folder, trackName).string() + ".lock";
}

// The file's times, a damaged file moved aside (LoadBestTimes).
BestTimesLoad ReadOrSetAside(const fs::path& folder, const std::string& trackName) {
  BestTimesLoad load;
  const BestTimesRead read = ReadBestTimes(folder, trackName);
  if (read.damage.empty()) {
    load.times = read.times;
    return load;
  }
  const fs::path path = BestTimesPath(folder, trackName);
  const MovedAside moved = MoveAsideDamaged(path);
  load.writable = !moved.keptAs.empty();
  if (load.writable) {
    std::fprintf(stderr, "plinor: best times %s are damaged (%s): kept as %s, the track starts with none\n",
                 path.c_str(), read.damage.c_str(), moved.keptAs.c_str());
    return load;
  }
  if (!moved.failedBefore)
    std::fprintf(stderr, "plinor: best times %s are damaged (%s) and could not be moved aside (%s): left as they are\n",
                 path.c_str(), read.damage.c_str(), moved.failure.c_str());
  return load;
}

}  // namespace

BestTimesLoad LoadBestTimes(const fs::path& folder, const std::string& trackName) {
  // No folder yet: no file to read and none to lock.
  std::error_code error;
  if (!fs::is_directory(BestTimesPath(folder, trackName).parent_path(), error)) return {};
  const FileLock lock(LockFileOf(folder, trackName));
  return ReadOrSetAside(folder, trackName);
}

BestTimesKept KeepRaceBests(const fs::path& folder, const std::string& trackName, const RaceResult& race,
                            const std::function<void(const NewBests&)>& whileLocked) {
  const std::string name = BestTimesFileName(trackName);
  std::error_code error;
  fs::create_directories(BestTimesPath(folder, trackName).parent_path(), error);
  if (error)
    throw EIniFileException(WithDetail(CannotWriteWords(name), FileErrorReason(error.value(), FileAccess::Write)));
  const FileLock lock(LockFileOf(folder, trackName));
  const BestTimesLoad now = ReadOrSetAside(folder, trackName);
  BestTimesKept kept;
  kept.times = now.times;
  if (!now.writable) return kept;
  kept.news = Improve(kept.times, race);
  if (!kept.news.Any()) return kept;
  WriteBestTimes(folder, trackName, kept.times);
  if (whileLocked) whileLocked(kept.news);
  return kept;
}
