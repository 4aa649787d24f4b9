// The mixing table: each sound's level against the engine and why.
#include "present/sound_mix.h"

#include <array>
#include <cmath>

#include "platform/loudness.h"
#include "present/sound_observer.h"
#include "race/race_rules.h"

namespace {

// In the order of Sfx.
constexpr std::array<MixRow, kSfxCount> kMix = {{
    {0, false},   // engine: the reference, under everything that tells the player something
    {2, true},    // soft wall: an impact, 8 dB over the engine ducked under it, but cushioned
    {3, true},    // solid wall: the hardest impact the player causes
    {-1, false},  // push: a scrape that goes with a wall hit, under it and level with the engine
    {-3, false},  // boost: a whoosh behind the engine's peak; it lasts a second and would mask
    {0, false},   // take-off: level with the engine it leaves the ground with, not a blare
    {2, true},    // landing: an impact, like the soft wall
    {3, true},    // splash: the race is lost in the river; as loud as the hardest hit
    {-6, false},  // refill: a loop that says where the car is, beside the engine, not over it
    {-6, false},  // drain: the same
    {2, true},    // checkpoint: a signal, heard over the ducked engine without startling
    {3, true},    // lap: a little more than a checkpoint
    {4, true},    // explosion: the wreck, the loudest moment; the engine is gone by then
    {4, false},   // game over: the end of the race, alone in the title screen
    {-6, false},  // menu move: a quiet blip, often repeated, with no engine around it
    {-3, false},  // menu choose: a choice, a little above the blips
}};

}  // namespace

const MixRow& MixOf(Sfx sound) { return kMix[size_t(sound)]; }

double MixRate(Sfx sound) { return sound == Sfx::Engine ? EngineRate(kThrottleLimit) : 1; }

float MixGain(Sfx sound) { return float(std::pow(10.0, (kEngineFullLufs + MixOf(sound).lu - kSoundFileLufs) / 20)); }

float DuckGain(Sfx sound) { return MixOf(sound).ducks ? float(std::pow(10.0, kDuckDb / 20)) : 1.0f; }
