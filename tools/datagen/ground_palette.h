// A track's 256 colours and the height map bytes it uses. The colour map's
// table becomes the game's palette; entry 176 is the haze above the farthest
// ground and also the bottom row of the sky panorama. The ramps keep their
// places whatever the look: the painting code picks colours by these indexes,
// and the theme and the time of day only change what the indexes show.
#pragma once

#include <array>
#include <cstdint>

#include "datagen/track_description.h"
#include "platform/color.h"
#include "race/race_rules.h"

namespace pal {

// Colour index ranges (first index of each ramp, dark to light).
constexpr uint8_t kGrass = 0;     // 16 shades
constexpr uint8_t kAsphalt = 16;  // 12 shades
constexpr uint8_t kLineWhite = 28;
constexpr uint8_t kLineYellow = 29;
constexpr uint8_t kKerbRed = 30;
constexpr uint8_t kKerbWhite = 31;
constexpr uint8_t kWallBlue = 32;
constexpr uint8_t kWallWhite = 33;
constexpr uint8_t kWallConcrete = 34;  // 4 shades
constexpr uint8_t kWallEdge = 38;
constexpr uint8_t kTyre = 39;
constexpr uint8_t kCheckBlue = 40;
constexpr uint8_t kCheckYellow = 41;
constexpr uint8_t kCheckWhite = 42;
constexpr uint8_t kFinishBlack = 48;
constexpr uint8_t kFinishWhite = 49;
constexpr uint8_t kBoost = 56;  // base, dark, arrow
constexpr uint8_t kBoostDark = 57;
constexpr uint8_t kBoostArrow = 58;
constexpr uint8_t kJump = 64;  // base, dark, arrow, edge
constexpr uint8_t kJumpDark = 65;
constexpr uint8_t kJumpArrow = 66;
constexpr uint8_t kJumpEdge = 67;
constexpr uint8_t kLanding = 72;  // 4 shades, then marks
constexpr uint8_t kLandingMark = 76;
constexpr uint8_t kRefill = 80;  // base, dark, plus sign, edge line
constexpr uint8_t kRefillDark = 81;
constexpr uint8_t kRefillPlus = 82;
constexpr uint8_t kRefillLine = 83;
constexpr uint8_t kDrain = 88;  // base, grate, rim
constexpr uint8_t kDrainGrate = 89;
constexpr uint8_t kDrainRim = 90;
constexpr uint8_t kWater = 96;    // 16 shades, deep to light
constexpr uint8_t kSand = 112;    // 8 shades
constexpr uint8_t kField = 120;   // 4 crops x 8 shades
constexpr uint8_t kForest = 152;  // 16 shades
constexpr uint8_t kDirt = 168;    // 8 shades
constexpr uint8_t kHaze = 176;
constexpr uint8_t kVerge = 177;  // 8 shades of mown grass
constexpr uint8_t kCliff = 185;  // 6 shades of earth for the river banks at the jump
constexpr uint8_t kRock = 191;   // 8 shades

}  // namespace pal

namespace code {

// Height map bytes: the game's surface codes less the 10 it adds to every byte.
constexpr uint8_t Byte(int32_t surfaceCode) { return uint8_t(surfaceCode - 10); }

constexpr uint8_t kDrain = Byte(surface::kDrain);
constexpr uint8_t kBoost = Byte(surface::kBoostPad);
constexpr uint8_t kRefill = Byte(surface::kRefill);
constexpr uint8_t kLanding = Byte(surface::kLanding);
constexpr uint8_t kWall = Byte(surface::kWall);
constexpr uint8_t kRoad = Byte(surface::kRoad);
constexpr uint8_t kJump = Byte(surface::kJumpPad);
constexpr uint8_t kFinish = Byte(surface::kFinishLine);
constexpr std::array<uint8_t, 7> kCheckpoints = {Byte(surface::kCheckpoints[0]), Byte(surface::kCheckpoints[1]),
                                                 Byte(surface::kCheckpoints[2]), Byte(surface::kCheckpoints[3]),
                                                 Byte(surface::kCheckpoints[4]), Byte(surface::kCheckpoints[5]),
                                                 Byte(surface::kCheckpoints[6])};
constexpr uint8_t kLandingAlt = Byte(surface::kLandingHigh);
constexpr uint8_t kPlain = 20;  // plain ground: none of the surface codes

}  // namespace code

// The demo's haze (a meadow at noon): palette entry 176 and the sky's bottom row.
constexpr Pixel kHazeColour = MakePixel(198, 212, 222);

// The night's haze: the dark blue over the farthest ground and along the horizon.
constexpr Pixel kNightHaze = MakePixel(22, 30, 58);

// The haze of a look: palette entry 176 and the sky's bottom row.
Pixel HazeColour(const TrackLook& look);

// A colour under the light of a time of day: the morning slightly cool and
// soft, noon unchanged, the evening warm and darker. `strength` 0..1 scales the
// change (markings take half of it, so they stay what the driver knows).
Pixel InLight(TimeOfDay time, Pixel p, double strength = 1);

// A colour of the day's under the night's moonlight: dark, and bluer than by day.
Pixel InMoonlight(Pixel p);

// The colour table of a look; the default is the demo's meadow at noon. At
// night the country lies dark in moonlight and the asphalt dim, while the
// markings, the kerbs, the walls' stripes and the pads keep their daylight
// colours, lit by the circuit's lamps; the time of day changes nothing then.
std::array<Pixel, 256> GroundPalette(const TrackLook& look = {});
