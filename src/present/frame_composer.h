// The frame composer's one rule of its own: where the sky panorama scrolls to.
#pragma once

#include <cstdint>

// SkyScroll brought toward -320 .. 0 by at most one correction each way.
int32_t SkyScrollInRange(int32_t scroll);
