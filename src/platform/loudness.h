// Loudness as the EBU R 128 method measures it (K-weighted and gated, by
// libebur128): how loud a sound or a whole mix is heard, which its peak does
// not tell. The game keeps every sound at one loudness and mixes from there.
#pragma once

#include "platform/wav_file.h"

// The loudness every sound is kept at, in its file and once loaded; the
// mixing gains of the game start from it.
constexpr double kSoundFileLufs = -24;

struct LoudnessFigures {
  double integrated = 0;  // LUFS; -inf for silence or less than one 400 ms block
  double range = 0;       // LU
  double truePeak = 0;    // dBTP; -inf for silence
};

// The clip as it is, start to end.
LoudnessFigures MeasureLoudness(const SoundClip& clip);

// A sound's own loudness, in LUFS: its integrated loudness played back to back
// for at least three seconds, so a blip counts as loud as it is while it
// sounds and a loop as loud as it runs; played at `rate` (2: an octave up, as
// the mixer plays it), since a sound's pitch moves its loudness. -inf for silence.
double SoundLoudness(const SoundClip& clip, double rate = 1);

// The clip scaled so its SoundLoudness at `rate` is `lufs`, as far as full
// scale allows (its loudest sample never clips). Silence stays silence, and a
// clip already within 0.1 LU of that loudness is left as it is, sample for sample.
SoundClip NormaliseLoudness(const SoundClip& clip, double lufs, double rate = 1);
