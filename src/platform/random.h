// The pseudo-random generator of the old run time: a 32-bit linear congruential
// generator, reseeded from the time of day.
#pragma once

#include <cstdint>

// The generator's state.
extern uint32_t RandSeed;

// Reseeds from the time of day in milliseconds, as the application's clock gives
// it (the virtual clock in a headless run, so such runs repeat exactly).
void Randomize();

// A number in 0 .. range - 1 with equal chance; 0 when range is not positive.
int32_t Random(int32_t range);
