// The lap and race clocks: every Zaehler tick adds a tenth of a second to both,
// in the title menu as in a race, whatever time has really passed.
#include "race/race_clocks.h"

#include "race/race_rules.h"

void ClockTick(GameState& s) {
  AdvanceClock(s.LapMinutes, s.LapSeconds, s.LapHundredths);
  // A lap beyond the nine texts (only a hand-made state gets there) keeps no text.
  if (s.Lap >= 0 && s.Lap < int32_t(s.LapTimes.size()))
    s.LapTimes[size_t(s.Lap)] = ClockText(s.LapMinutes, s.LapSeconds, s.LapHundredths);
  AdvanceClock(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
  s.RaceTimeText = ClockText(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
  s.CheckpointClock = ClockValue(s.RaceMinutes, s.RaceSeconds, s.RaceHundredths);
}
