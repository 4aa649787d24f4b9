// A small synthesizer for the game's sounds: oscillators, noise, filters and
// envelopes on buffers of samples in -1 .. 1 at kSoundRate. Every function is
// deterministic, so the same recipe always gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/wav_file.h"

using Wave = std::vector<double>;
// A value that changes over the sound's time in seconds: a pitch, a cutoff, a level.
using Curve = std::function<double(double seconds)>;

enum class Shape { Sine, Saw, Square, Triangle };

// Samples in that many seconds at kSoundRate.
int SampleCount(double seconds);

// An oscillator whose frequency (Hz) may glide; the phase runs on without jumps.
Wave Tone(Shape shape, const Curve& hz, int count);
// A sine at a fixed frequency: exactly periodic, for loops.
Wave Sine(double hz, int count, double phase = 0);
// White noise in -1 .. 1 from a fixed seed.
Wave Noise(int count, uint64_t seed);

// One-pole low pass with a cutoff that may glide.
void LowPass(Wave& w, const Curve& cutoffHz);
// One-pole high pass.
void HighPass(Wave& w, double cutoffHz);
// The low pass of a loop: filtered twice round, so its end runs into its start.
void LowPassLooped(Wave& w, double cutoffHz);

// A soft saturation with `drive` (1: hardly any, 4: strong), the peak kept: the
// quieter part of a struck sound comes closer to its peak, as in a body that
// rings on, so it is heard as loud with less of a spike.
void Drive(Wave& w, double drive);

// Multiplies each sample by the curve at its time.
void ApplyLevel(Wave& w, const Curve& level);
// Attack, then exponential decay to -60 dB over `decay` seconds.
Curve Strike(double attack, double decay);
// Rises over `attack`, holds, and falls to 0 over the last `release` seconds of `length`.
Curve Gate(double attack, double release, double length);

// a + gain * b, as long as the longer of the two.
Wave Mix(const Wave& a, const Wave& b, double gain = 1);
// Wave b appended after `at` seconds of a (a grows as needed).
void Place(Wave& a, const Wave& b, double at, double gain = 1);

// 16-bit samples scaled so the loudest sample reaches `peak` of full scale:
// never clipped, and every sound at a known level.
SoundClip ToClip(const Wave& w, double peak);
