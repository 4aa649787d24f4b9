// Race standing, checkpoints and laps. Checkpoints 1 .. 6 may be skipped: a
// code simply names the checkpoint met last, and a lap counts when the finish
// line follows checkpoint 7. LapCrossings is the net count of crossings, so
// driving back and forth over the line counts no lap.
#include "race/race_progress.h"

#include <array>

#include "platform/convert.h"
#include "race/race_rules.h"

namespace {

bool InTables(int32_t lap, int32_t checkpoint) { return lap >= 0 && lap < 8 && checkpoint >= 0 && checkpoint < 8; }

void Stamp(GameState& s, int32_t k) {
  if (InTables(s.Lap, k)) s.CpTimes[size_t(s.Lap)][size_t(k)] = s.CheckpointClock;
}

// The four digits of 0 .. 9999.
std::array<char, 4> FourDigits(int32_t n) {
  return {char('0' + n / 1000), char('0' + n / 100 % 10), char('0' + n / 10 % 10), char('0' + n % 10)};
}

}  // namespace

std::string GapDigits(int32_t gap) {
  if (gap >= 0 && gap <= 9999) {
    const std::array<char, 4> digits = FourDigits(gap);
    return std::string(digits.data(), digits.size());
  }
  std::string digits = IntToStr(gap);
  if (gap < 1000) digits.insert(0, gap < 10 ? 3 : gap < 100 ? 2 : 1, '0');
  return digits;
}

void UpdateRaceStanding(GameState& s) {
  if (!InTables(s.Lap, s.Checkpoint)) return;
  const int64_t player = s.CpTimes[size_t(s.Lap)][size_t(s.Checkpoint)];
  const int64_t rival = s.RivalTimes[size_t(s.Lap)][size_t(s.Checkpoint)];
  int64_t gap = player - rival;
  if (gap < 0) {
    gap = -gap;
    s.GapNegative = true;
  } else {
    s.GapNegative = false;
  }
  if (gap > kGapCap) gap = kGapCap;
  s.Gap = int32_t(gap);
  // The text of every step: GapDigits of 0 .. kGapCap, written into the one the state holds.
  static_assert(kGapCap <= 9999);
  const std::array<char, 4> digits = FourDigits(s.Gap);
  s.GapText.assign(digits.data(), digits.size());
  s.RacePosition = PlaceAgainst(player, rival);
}

void CheckpointTests(GameState& s, int32_t probeAhead) {
  const auto& cp = surface::kCheckpoints;
  // Checkpoint 7 right after the finish line: the vehicle drives backwards over the line.
  if (probeAhead == cp[6]) {
    if (s.Checkpoint == 0) s.LapCrossings = AddClamped(s.LapCrossings, -1);
    s.Checkpoint = 7;
    Stamp(s, 7);
    return;
  }
  for (int32_t k = 6; k >= 1; --k) {
    if (probeAhead != cp[size_t(k - 1)]) continue;
    s.Checkpoint = k;
    Stamp(s, k);
    return;
  }
  if (probeAhead != surface::kFinishLine) return;
  if (s.Checkpoint == 7) {
    s.LapCrossings = AddClamped(s.LapCrossings, 1);
    if (s.LapCrossings > s.Lap) {
      s.Lap = s.LapCrossings;
      if (s.Lap >= 0 && s.Lap <= 8) s.LapTimes[size_t(s.Lap)] = "";
      s.LapHundredths = 0;
      s.LapSeconds = 0;
      s.LapMinutes = 0;
    }
  }
  s.Checkpoint = 0;
  Stamp(s, 0);
}

void ResetRaceProgress(GameState& s) {
  s.Lap = 0;
  s.LapCrossings = 0;
  s.Checkpoint = 0;
  for (auto& row : s.CpTimes) row.fill(0);
  s.LapTimes[0] = "";
  for (size_t i = 1; i < s.LapTimes.size(); ++i) s.LapTimes[i] = "00.00.00";
  s.RaceHundredths = 0;
  s.RaceSeconds = 0;
  s.RaceMinutes = 0;
  s.RaceTimeText = "";
  s.CheckpointClock = 0;
  s.Gap = 0;
  s.GapNegative = false;
  s.GapText = "";
  s.RacePosition = 0;
  s.Jumping = false;
  s.Boosting = false;
  s.BoostTicks = 0;
  s.JumpHeight = 0;
}
