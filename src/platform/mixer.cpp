// Mixing: linear interpolation between a clip's samples at any rate, rate and
// gain ramped per output sample, ducking, a master level, and a soft limiter on the sum.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// A voice that starts from silence fades in over this long: no click at its start.
constexpr int kFadeInMs = 5;

// The product is taken in 64 bits so that a long ramp cannot overflow before the division. The
// result is at least 1 because callers divide by it: 5 ms at 44100 Hz gives 220, and 0 ms gives 1.
int RampSamples(int ms, int outputRate) { return std::max(1, int(int64_t(ms) * outputRate / 1000)); }

}  // namespace

// Works on the magnitude and puts the sign back at the end, so both half-waves bend alike. An
// input of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94.
float Mixer::Limit(float x) {
  const float size = std::abs(x);
  if (size <= kKnee) return x;
  // Above the knee the tanh bends the rest of the range into the last quarter.
  const float room = 1 - kKnee;
  const float bent = kKnee + room * std::tanh((size - kKnee) / room);
  // For loud sums tanh rounds to 1 in float; the cap keeps the result times 32768 within int16_t.
  return std::copysign(std::min(bent, 32767.0f / 32768.0f), x);
}

void Mixer::SetSounds(std::vector<SoundClip> sounds) {
  // Voices point into sounds_, so they are cleared before the old clips go away.
  for (Voice& v : channels_) v = Voice{};
  for (Voice& v : oneShots_) v = Voice{};
  sounds_ = std::move(sounds);
}

void Mixer::Apply(const SoundCommand& c) {
  if (c.kind == SoundCommand::Silence) {
    for (Voice& v : channels_) v.clip = nullptr;
    for (Voice& v : oneShots_) v.clip = nullptr;
    return;
  }
  if (c.kind == SoundCommand::Fade) return FadeAll(c.rampMs);
  if (c.kind == SoundCommand::Master) return SetMaster(c);
  // Only commands that name a sound get this far; the negative test must precede the cast to
  // size_t.
  if (c.sound < 0 || size_t(c.sound) >= sounds_.size() || sounds_[size_t(c.sound)].samples.empty()) return;
  if (c.channel < -1 || c.channel >= kSteeredChannels) return;
  const SoundClip* clip = &sounds_[size_t(c.sound)];
  if (c.kind == SoundCommand::Play) {
    Start(c.channel < 0 ? FreeVoice() : channels_[size_t(c.channel)], clip, c, c.gain);
    return;
  }
  if (c.channel < 0) return;
  Voice& v = channels_[size_t(c.channel)];
  if (v.clip != clip) {
    if (c.gain <= 0) return;  // nothing to fade out, nothing to start
    // A different clip starts at gain 0 and is then steered up, over kFadeInMs at least.
    Start(v, clip, c, 0);
    SoundCommand fade = c;
    fade.rampMs = std::max(c.rampMs, kFadeInMs);
    Steer(v, fade);
    return;
  }
  Steer(v, c);
}

void Mixer::Start(Voice& v, const SoundClip* clip, const SoundCommand& c, float gain) {
  // The reset drops the previous sound's position and any unfinished ramp.
  v = Voice{};
  v.clip = clip;
  v.loop = c.loop;
  v.rate = std::max(c.rate, 0.0f);
  v.gain = std::max(gain, 0.0f);
  v.started = ++starts_;
  v.duck = std::clamp(c.duck, 0.0f, 1.0f);
  v.yields = c.yields;
}

void Mixer::Steer(Voice& v, const SoundCommand& c) {
  v.yields = c.yields;
  v.rampLeft = RampSamples(c.rampMs, outputRate_);
  v.rateStep = (std::max(c.rate, 0.0f) - v.rate) / float(v.rampLeft);
  v.gainStep = (std::max(c.gain, 0.0f) - v.gain) / float(v.rampLeft);
  // The targets are kept beside the steps because repeated float additions drift; Next assigns
  // them on the ramp's last sample.
  v.rateTarget = std::max(c.rate, 0.0f);
  v.gainTarget = std::max(c.gain, 0.0f);
}

void Mixer::FadeAll(int rampMs) {
  auto fade = [&](Voice& v) {
    if (!v.clip) return;
    v.rampLeft = RampSamples(rampMs, outputRate_);
    // Replaces any ramp under way: the pitch stays where it is now, and the gain target of 0 makes
    // Next end the voice.
    v.rateStep = 0;
    v.rateTarget = v.rate;
    v.gainStep = -v.gain / float(v.rampLeft);
    v.gainTarget = 0;
  };
  for (Voice& v : channels_) fade(v);
  for (Voice& v : oneShots_) fade(v);
}

void Mixer::SetMaster(const SoundCommand& c) {
  masterTarget_ = std::max(c.gain, 0.0f);
  if (c.rampMs <= 0) {
    master_ = masterTarget_;
    // Cancels a ramp still running, which would otherwise move the level away again.
    masterLeft_ = 0;
    return;
  }
  masterLeft_ = RampSamples(c.rampMs, outputRate_);
  masterStep_ = (masterTarget_ - master_) / float(masterLeft_);
}

float Mixer::NextMaster() {
  const float now = master_;
  // The last step assigns the target itself, so no rounding error remains.
  if (masterLeft_ > 0) master_ = --masterLeft_ == 0 ? masterTarget_ : master_ + masterStep_;
  return now;
}

float Mixer::NextDuck() {
  float target = 1;
  for (const Voice& v : channels_)
    if (v.clip) target = std::min(target, v.duck);
  for (const Voice& v : oneShots_)
    if (v.clip) target = std::min(target, v.duck);
  // The steps are for the full range from 1 to 0, so a dip to 0.5 takes half of kDuckAttackMs.
  const float attack = 1.0f / float(RampSamples(kDuckAttackMs, outputRate_));
  const float release = 1.0f / float(RampSamples(kDuckReleaseMs, outputRate_));
  if (ducked_ > target) ducked_ = std::max(target, ducked_ - attack);
  else if (ducked_ < target) ducked_ = std::min(target, ducked_ + release);
  return ducked_;
}

Mixer::Voice& Mixer::FreeVoice() {
  Voice* oldest = &oneShots_[0];
  for (Voice& v : oneShots_) {
    if (!v.clip) return v;
    if (v.started < oldest->started) oldest = &v;
  }
  return *oldest;
}

bool Mixer::Next(Voice& v, float& sample) const {
  // Needs a clip with samples and a position inside it; Apply turns empty clips away, and the end
  // of this function keeps the position in range.
  const std::vector<int16_t>& s = v.clip->samples;
  const size_t n = s.size();
  const size_t i = size_t(v.position);
  const double frac = v.position - double(i);
  const float a = s[i];
  // Past the last sample a loop blends into its first one, while a one-shot glides to zero.
  const float b = i + 1 < n ? s[i + 1] : v.loop ? s[0] : 0;
  sample = (a + float(frac) * (b - a)) / 32768.0f * v.gain;
  if (v.rampLeft > 0) {
    v.rate += v.rateStep;
    v.gain += v.gainStep;
    if (--v.rampLeft == 0) {
      v.rate = v.rateTarget;
      v.gain = v.gainTarget;
      if (v.gain <= 0) return false;  // faded out
    }
  }
  // A 22050 Hz clip at rate 1 moves half a sample per output sample at 44100 Hz.
  v.position += double(v.rate) * v.clip->sampleRate / outputRate_;
  if (v.position < double(n)) return true;
  if (!v.loop) return false;
  // One step can pass the end by more than a whole clip; the remainder keeps the fraction, so the
  // loop stays in tune.
  v.position = std::fmod(v.position, double(n));
  return true;
}

void Mixer::Render(int16_t* out, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    // Called once per output sample, since each call moves the duck level by one step.
    const float duck = NextDuck();
    float sum = 0;
    auto add = [&](Voice& v) {
      if (!v.clip) return;
      float sample = 0;
      const float lowered = v.yields ? duck : 1.0f;
      // Next fills in the sample even when it returns false, so a voice's last sample is still
      // heard.
      if (!Next(v, sample)) v.clip = nullptr;
      sum += sample * lowered;
    };
    for (Voice& v : channels_) add(v);
    for (Voice& v : oneShots_) add(v);
    out[k] = int16_t(std::lround(Limit(sum * NextMaster()) * 32768.0f));
  }
}

int Mixer::ActiveVoices() const {
  int active = 0;
  for (const Voice& v : channels_) active += v.clip != nullptr;
  for (const Voice& v : oneShots_) active += v.clip != nullptr;
  return active;
}
