// Loudness through libebur128, and the one rule that sets a sound's level.
#include "platform/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kSoundMeasureSeconds = 3;
// Closer than this to the wanted loudness, a clip keeps its samples.
constexpr double kLeaveAloneLu = 0.1;
constexpr int kNormaliseRounds = 4;

struct StateFree {
  void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};
using State = std::unique_ptr<ebur128_state, StateFree>;

State Measured(const std::vector<int16_t>& samples, int rate, int mode) {
  State st(ebur128_init(1, static_cast<unsigned long>(rate), mode));
  if (st && !samples.empty()) ebur128_add_frames_short(st.get(), samples.data(), samples.size());
  return st;
}

double Decibels(double linear) {
  return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

LoudnessFigures MeasureLoudness(const SoundClip& clip) {
  LoudnessFigures f;
  const State st = Measured(clip.samples, clip.sampleRate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
  if (!st) return f;
  ebur128_loudness_global(st.get(), &f.integrated);
  ebur128_loudness_range(st.get(), &f.range);
  double peak = 0;
  ebur128_true_peak(st.get(), 0, &peak);
  f.truePeak = Decibels(peak);
  return f;
}

namespace {

// The clip back to back at `rate`, read between its samples as the mixer reads
// it, until it lasts `seconds`.
std::vector<int16_t> BackToBack(const SoundClip& clip, double rate, double seconds) {
  const size_t n = clip.samples.size();
  const size_t wanted = size_t(seconds * clip.sampleRate);
  std::vector<int16_t> out;
  out.reserve(wanted + n);
  if (rate == 1) {
    while (out.size() < wanted) out.insert(out.end(), clip.samples.begin(), clip.samples.end());
    return out;
  }
  for (double at = 0; out.size() < wanted; at = std::fmod(at + rate, double(n))) {
    const size_t i = size_t(at);
    const double a = clip.samples[i], b = clip.samples[(i + 1) % n];
    out.push_back(int16_t(std::lround(a + (at - double(i)) * (b - a))));
  }
  return out;
}

}  // namespace

double SoundLoudness(const SoundClip& clip, double rate) {
  const double silence = -std::numeric_limits<double>::infinity();
  if (clip.samples.empty() || rate <= 0) return silence;
  const State st = Measured(BackToBack(clip, rate, kSoundMeasureSeconds), clip.sampleRate, EBUR128_MODE_I);
  double lufs = silence;
  if (st) ebur128_loudness_global(st.get(), &lufs);
  return std::isfinite(lufs) ? lufs : silence;
}

SoundClip NormaliseLoudness(const SoundClip& clip, double lufs, double rate) {
  double now = SoundLoudness(clip, rate);
  if (!std::isfinite(now) || std::abs(now - lufs) < kLeaveAloneLu) return clip;
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  const double most = 32767.0 / peak;
  // The absolute gate leaves out more of a long tail the quieter the sound is,
  // so the loudness is not quite in proportion to the gain: a few more rounds
  // close the gap.
  double gain = 1;
  SoundClip out = clip;
  for (int round = 0; round < kNormaliseRounds && std::abs(now - lufs) >= kLeaveAloneLu / 4; ++round) {
    gain = std::min(gain * std::pow(10.0, (lufs - now) / 20), most);
    for (size_t k = 0; k < clip.samples.size(); ++k)
      out.samples[k] = int16_t(std::lround(double(clip.samples[k]) * gain));
    now = SoundLoudness(out, rate);
    if (gain == most) break;
  }
  return out;
}
