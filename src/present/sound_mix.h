// The mix: how loud each sound is heard against the engine, which sounds make
// the engine and the boost step back while they sound, and the level of the
// whole. Every sound file is kept at one loudness (kSoundFileLufs), so a row
// here is the only place a sound's level is chosen.
#pragma once

#include "present/sound_set.h"

struct MixRow {
  double lu;   // loudness relative to the engine at full speed, in LU
  bool ducks;  // the engine and the boost are lowered while it sounds
};

// The engine at full speed (top speed, throttle held) in the mix, in LUFS: the
// level a race sounds at around its events.
constexpr double kEngineFullLufs = -18.3;

// How far the engine and the boost are lowered under a ducking sound.
constexpr double kDuckDb = -6;

const MixRow& MixOf(Sfx sound);

// The playback rate a row is heard at: the engine's at full speed, an octave
// up; 1 for the others. A sound is kept at its loudness at this rate.
double MixRate(Sfx sound);

// The gain that brings the sound from its file's loudness to its row in the mix.
float MixGain(Sfx sound);
// The gain of the ducked voices while a ducking sound sounds; 1 for the others.
float DuckGain(Sfx sound);
