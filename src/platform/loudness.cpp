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

double SoundLoudness(const SoundClip& clip) {
  const double silence = -std::numeric_limits<double>::infinity();
  if (clip.samples.empty()) return silence;
  const size_t wanted = size_t(kSoundMeasureSeconds * clip.sampleRate);
  std::vector<int16_t> repeated;
  repeated.reserve(wanted + clip.samples.size());
  while (repeated.size() < wanted) repeated.insert(repeated.end(), clip.samples.begin(), clip.samples.end());
  const State st = Measured(repeated, clip.sampleRate, EBUR128_MODE_I);
  double lufs = silence;
  if (st) ebur128_loudness_global(st.get(), &lufs);
  return std::isfinite(lufs) ? lufs : silence;
}

SoundClip NormaliseLoudness(const SoundClip& clip, double lufs) {
  const double now = SoundLoudness(clip);
  if (!std::isfinite(now) || std::abs(now - lufs) < kLeaveAloneLu) return clip;
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  const double gain = std::min(std::pow(10.0, (lufs - now) / 20), 32767.0 / peak);
  SoundClip out = clip;
  for (int16_t& s : out.samples) s = int16_t(std::lround(double(s) * gain));
  return out;
}
