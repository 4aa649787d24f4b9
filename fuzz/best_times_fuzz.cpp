// The best-times reader on any bytes as a track's file in a scratch folder: it
// never crashes; a damaged file gives no times at all; what it takes lies
// within the race clock, writes back to a file that reads as the same times,
// and a race that beat them once beats nothing the second time.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "race/race_results.h"

namespace {

// The longest time the race clock shows, 99:59.99.
constexpr int64_t kLongestTime = 99 * 6000 + 5999;

bool WithinTheClock(const BestTimes& b) {
  if (b.race < 0 || b.race > kLongestTime || b.lap < 0 || b.lap > kLongestTime) return false;
  for (const auto& row : b.checkpoints)
    for (int64_t t : row)
      if (t < 0 || t > kLongestTime) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::ScratchFolder();
  static const bool made = std::filesystem::create_directories(folder / "read" / "best") &&
                           std::filesystem::create_directories(folder / "written");
  FUZZ_CHECK(made, "the scratch folders are made");
  {
    std::ofstream out(folder / "read" / "best" / "fuzz.ini", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const BestTimesRead read = ReadBestTimes(folder / "read", "Fuzz");
  FUZZ_CHECK(read.found, "a file that is there is found");
  if (!read.damage.empty()) {
    FUZZ_CHECK(read.times == BestTimes{}, "nothing of a damaged file is taken");
    return 0;
  }
  FUZZ_CHECK(WithinTheClock(read.times), "every time lies within the race clock");
  WriteBestTimes(folder / "written", "Fuzz", read.times);
  const BestTimesRead again = ReadBestTimes(folder / "written", "Fuzz");
  FUZZ_CHECK(again.damage.empty() && again.times == read.times, "what is written reads back the same");

  // A race whose times come from the input beats its own times only once.
  RaceResult race;
  const uint64_t h = fuzz::Hash(data, size);
  race.raceTime = int64_t(h % (kLongestTime + 1));
  race.laps = {int64_t((h >> 20) % (kLongestTime + 1)), int64_t((h >> 40) % (kLongestTime + 1))};
  race.bestLap = race.laps[1] < race.laps[0] ? 1 : 0;
  race.stamps[h % 8][(h >> 3) % 8] = int64_t((h >> 8) % (kLongestTime + 1));
  BestTimes best = read.times;
  Improve(best, race);
  FUZZ_CHECK(WithinTheClock(best), "improved times lie within the race clock");
  FUZZ_CHECK(!Improve(best, race).Any(), "the same race beats nothing the second time");
  return 0;
}
