// The mixer: voices playing sound clips at variable rate and gain, summed into
// 16-bit samples without clipping; sounds that duck others while they sound,
// fades of everything at once, and a master level. Plain C++ with no device and no clock: the
// back-ends call Render with as many samples as their output needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

class Mixer {
public:
  explicit Mixer(int outputRate = kSoundRate) : outputRate_(outputRate) {}

  // The sounds commands name by index; voices playing the old ones stop.
  void SetSounds(std::vector<SoundClip> sounds);
  // A command naming a sound that does not exist (or is empty), or a channel
  // out of range, does nothing.
  void Apply(const SoundCommand& command);
  // The next `count` output samples.
  void Render(int16_t* out, size_t count);

  // Voices sounding now, steered channels included.
  int ActiveVoices() const;
  // The level the master moves to (or stays at): what the last Master command asked.
  float MasterTarget() const { return masterTarget_; }
  // Free voices for one-shots; when all are busy the oldest gives way.
  static constexpr size_t kOneShotVoices = 16;

  // The limiter: the summed signal (1 is full scale) as it goes out, always
  // below full scale; below the knee it is left alone.
  static float Limit(float x);
  static constexpr float kKnee = 0.75f;

  // Ducking moves in over this long as a ducking sound starts, and back out
  // over the release after the last one ended: a dip, not a cut.
  static constexpr int kDuckAttackMs = 10;
  static constexpr int kDuckReleaseMs = 150;

private:
  struct Voice {
    const SoundClip* clip = nullptr;  // null: silent
    double position = 0;              // in the clip's samples
    bool loop = false;
    float rate = 1, gain = 1;
    float rateStep = 0, gainStep = 0;      // per output sample, while rampLeft > 0
    float rateTarget = 1, gainTarget = 1;  // where the ramp ends, exactly
    int rampLeft = 0;
    uint64_t started = 0;  // order of starting, for giving way
    float duck = 1;        // while it sounds, yielding voices are lowered to this
    bool yields = false;   // lowered while a ducking voice sounds
  };

  void Start(Voice& v, const SoundClip* clip, const SoundCommand& c, float gain);
  void Steer(Voice& v, const SoundCommand& c);
  Voice& FreeVoice();
  // The voice's next sample, advancing it; false when it ended.
  bool Next(Voice& v, float& sample) const;
  void FadeAll(int rampMs);
  void SetMaster(const SoundCommand& c);
  // The gain of yielding voices for the next sample, moved toward the deepest duck now asked for.
  float NextDuck();
  // The master level for the next sample.
  float NextMaster();

  int outputRate_;
  std::vector<SoundClip> sounds_;
  std::array<Voice, kSteeredChannels> channels_{};
  std::array<Voice, kOneShotVoices> oneShots_{};
  uint64_t starts_ = 0;
  float ducked_ = 1;
  float master_ = 1, masterTarget_ = 1, masterStep_ = 0;
  int masterLeft_ = 0;
};
