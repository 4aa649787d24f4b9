// The old run time's pseudo-random generator: a 32-bit linear congruential
// generator whose state the game reseeds from the time of day.
#include "platform/random.h"

#include "platform/application.h"

uint32_t RandSeed = 0;

void Randomize() { RandSeed = static_cast<uint32_t>(Application.TimeOfDayMs()); }

int32_t Random(int32_t range) {
  // The state advances on every call, whatever the range, as it always did.
  RandSeed = RandSeed * 134775813u + 1u;
  if (range <= 0) return 0;
  // The high half of seed × range: a value below range, each about equally likely.
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(range)) >> 32);
}
