// The synthesizer's oscillators, noise, filters and envelopes.
#include "datagen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "datagen/noise.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Time(size_t i) { return double(i) / kSoundRate; }

// One cycle of a shape at phase p in [0, 1).
double Cycle(Shape shape, double p) {
  switch (shape) {
    case Shape::Sine: return std::sin(kTwoPi * p);
    case Shape::Saw: return 2 * p - 1;
    case Shape::Square: return p < 0.5 ? 1 : -1;
    case Shape::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}

// The smoothing factor of a one-pole filter at that cutoff.
double PoleFactor(double cutoffHz) {
  // A cutoff curve may fall to zero or below; the limits keep the factor above 0 and at most about
  // 0.94, so the filter can't grow without bound.
  const double hz = std::clamp(cutoffHz, 1.0, kSoundRate * 0.45);
  return 1 - std::exp(-kTwoPi * hz / kSoundRate);
}

}  // namespace

int SampleCount(double seconds) { return int(std::lround(seconds * kSoundRate)); }

// Adds up the phase sample by sample, in cycles, so a changing pitch bends the wave without jumps.
// Multiplying the current pitch by the time would give a wrong sweep.
Wave Tone(Shape shape, const Curve& hz, int count) {
  Wave w(size_t(std::max(count, 0)));
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = Cycle(shape, phase);
    phase += hz(Time(i)) / kSoundRate;
    // Keeps the phase in the range Cycle expects, for negative pitches too: -0.25 becomes 0.75.
    phase -= std::floor(phase);
  }
  return w;
}

// The phase here is in radians, not cycles. Each sample comes straight from its index, so no
// rounding error builds up over a loop.
Wave Sine(double hz, int count, double phase) {
  Wave w(size_t(std::max(count, 0)));
  for (size_t i = 0; i < w.size(); ++i) w[i] = std::sin(kTwoPi * hz * Time(i) + phase);
  return w;
}

Wave Noise(int count, uint64_t seed) {
  Rng rng(seed);
  Wave w(size_t(std::max(count, 0)));
  for (double& s : w) s = 2 * rng.Unit() - 1;
  return w;
}

// The cutoff is looked up anew for each sample. The state starts at silence, and a second call
// with the same curve steepens the slope.
void LowPass(Wave& w, const Curve& cutoffHz) {
  double y = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    y += PoleFactor(cutoffHz(Time(i))) * (w[i] - y);
    w[i] = y;
  }
}

void HighPass(Wave& w, double cutoffHz) {
  const double a = PoleFactor(cutoffHz);
  double low = 0;
  for (double& s : w) {
    // The low part must take in the sample before the next line overwrites it.
    low += a * (s - low);
    s -= low;
  }
}

void LowPassLooped(Wave& w, double cutoffHz) {
  const double a = PoleFactor(cutoffHz);
  double y = 0;
  // Starting the second pass from this state, not from zero, lets the filtered end run into the
  // start.
  for (double s : w) y += a * (s - y);  // the state at the loop's end
  for (double& s : w) {
    y += a * (s - y);
    s = y;
  }
}

void Drive(Wave& w, double drive) {
  double loudest = 0;
  for (double s : w) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0 || drive <= 0) return;
  // Dividing by tanh(drive) keeps the peak where it was while quieter samples rise: at drive 4,
  // half the peak comes out at about 0.96 of it.
  for (double& s : w) s = loudest * std::tanh(drive * s / loudest) / std::tanh(drive);
}

void ApplyLevel(Wave& w, const Curve& level) {
  for (size_t i = 0; i < w.size(); ++i) w[i] *= level(Time(i));
}

// The level falls to a thousandth one decay time after the attack ends. A zero attack skips the
// division and starts at full level.
Curve Strike(double attack, double decay) {
  return [attack, decay](double t) {
    if (t < attack) return t / attack;
    return std::exp(-6.9 * (t - attack) / decay);  // e^-6.9 is -60 dB
  };
}

// Gate(0.01, 0.08, 0.15) holds full level until 0.07 s, is at half by 0.11 s and stays at zero
// from 0.15 s.
Curve Gate(double attack, double release, double length) {
  return [attack, release, length](double t) {
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1.0;
  };
}

Wave Mix(const Wave& a, const Wave& b, double gain) {
  // The shorter wave counts as silence past its end. Sums aren't limited here; ToClip scales the
  // finished wave.
  Wave w(std::max(a.size(), b.size()), 0.0);
  for (size_t i = 0; i < a.size(); ++i) w[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) w[i] += gain * b[i];
  return w;
}

void Place(Wave& a, const Wave& b, double at, double gain) {
  // The start is in seconds and must not be negative, as it becomes an unsigned index. A 0.08 s
  // note placed at 0.07 stretches an empty wave to 0.15 s.
  const size_t start = size_t(SampleCount(at));
  if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0);
  for (size_t i = 0; i < b.size(); ++i) a[start + i] += gain * b[i];
}

SoundClip ToClip(const Wave& w, double peak) {
  double loudest = 0;
  for (double s : w) loudest = std::max(loudest, std::abs(s));
  // Silence stays silence instead of dividing by zero. The peak must not exceed 1, or the loudest
  // samples won't fit 16 bits; 0.999 gives 32734.
  const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
  SoundClip clip;
  clip.samples.reserve(w.size());
  for (double s : w) clip.samples.push_back(int16_t(std::lround(s * scale)));
  return clip;
}
