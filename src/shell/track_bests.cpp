// The best times of the raced track: read at the start, improved at the finish.
#include "shell/track_bests.h"

#include <cstdio>

#include "platform/errors.h"

void TrackBests::AtRaceStart(const std::string& track) {
  loaded_ = folder.empty() ? BestTimesLoad{} : LoadBestTimes(folder, track);
  loadedTrack_ = track;
}

const BestTimes& TrackBests::Of(const std::string& track) const {
  if (track == loadedTrack_) return loaded_.times;
  if (track != peekedTrack_) {
    peekedTrack_ = track;
    peeked_ = {};
    if (!folder.empty()) {
      try {
        const BestTimesRead read = ReadBestTimes(folder, track);
        if (read.damage.empty()) peeked_ = read.times;
      } catch (const Exception&) {
        // A name no track can have has no best times to show.
      }
    }
  }
  return peeked_;
}

NewBests TrackBests::AtFinish(const std::string& track, const RaceResult& result,
                              const std::function<void(const NewBests&)>& whileLocked) {
  if (folder.empty() || !loaded_.writable) return {};
  BestTimes atStart = loaded_.times;
  if (!Improve(atStart, result).Any()) return {};
  try {
    const BestTimesKept kept = KeepRaceBests(folder, track, result, whileLocked);
    loaded_.times = kept.times;
    return kept.news;
  } catch (const Exception& error) {
    std::fprintf(stderr, "plinor: best times not written: %s\n", error.what());
    return {};
  }
}
