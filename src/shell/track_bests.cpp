// The best times of the raced track: read at the start, improved at the finish.
#include "shell/track_bests.h"

#include <cstdio>

#include "platform/errors.h"

void TrackBests::AtRaceStart(const std::string& track) {
  loaded_ = Folder.empty() ? BestTimesLoad{} : LoadBestTimes(Folder, track);
}

NewBests TrackBests::AtFinish(const std::string& track, const RaceResult& result,
                              const std::function<void(const NewBests&)>& whileLocked) {
  if (Folder.empty() || !loaded_.writable) return {};
  BestTimes atStart = loaded_.times;
  if (!Improve(atStart, result).Any()) return {};
  try {
    const BestTimesKept kept = KeepRaceBests(Folder, track, result, whileLocked);
    loaded_.times = kept.times;
    return kept.news;
  } catch (const Exception& error) {
    std::fprintf(stderr, "plinor: best times not written: %s\n", error.what());
    return {};
  }
}
