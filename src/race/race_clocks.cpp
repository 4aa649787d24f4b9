// The lap and race clocks: every Zaehler tick adds a tenth of a second to both,
// in the title menu as in a race, whatever time has really passed.
#include "race/race_rules.h"
#include "shell/form1.h"

void TForm1::ZaehlerTimer(TObject*) {
  AdvanceClock(LapMinutes, LapSeconds, LapHundredths);
  // A lap beyond the nine texts (only a hand-made state gets there) keeps no text.
  if (Lap >= 0 && Lap < int32_t(LapTimes.size()))
    LapTimes[size_t(Lap)] = ClockText(LapMinutes, LapSeconds, LapHundredths);
  AdvanceClock(RaceMinutes, RaceSeconds, RaceHundredths);
  RaceTimeText = ClockText(RaceMinutes, RaceSeconds, RaceHundredths);
  CheckpointClock = ClockValue(RaceMinutes, RaceSeconds, RaceHundredths);
}
