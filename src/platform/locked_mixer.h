// The mixer as a back-end's sound output: commands come from the game's
// thread, samples go out on the output's own (SDL's callback thread, or the
// headless clock), and a lock keeps the two apart.
#pragma once

#include <mutex>

#include "platform/audio.h"
#include "platform/mixer.h"

class LockedMixer : public AudioOut {
public:
  explicit LockedMixer(int outputRate = kSoundRate) : mixer_(outputRate) {}
  void SetSounds(std::vector<SoundClip> sounds) override;
  void Submit(const std::vector<SoundCommand>& commands) override;
  void Render(int16_t* out, size_t count);
  // The master level the mix moves to: an output that renders far ahead of its
  // speakers cuts what it queued when this changes, so M and P are heard at once.
  float MasterTarget();

private:
  std::mutex mutex_;
  Mixer mixer_;
};
