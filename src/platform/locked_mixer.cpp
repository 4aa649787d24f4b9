// The mixer behind its lock.
#include "platform/locked_mixer.h"

void LockedMixer::SetSounds(std::vector<SoundClip> sounds) {
  // Held while the clips are replaced, so a Render on another thread never meets a half-exchanged
  // set.
  std::lock_guard lock(mutex_);
  mixer_.SetSounds(std::move(sounds));
}

void LockedMixer::Submit(const std::vector<SoundCommand>& commands) {
  // One lock spans the whole batch: a concurrent Render hears all of its commands or none, and
  // they apply in the order given.
  std::lock_guard lock(mutex_);
  for (const SoundCommand& c : commands) mixer_.Apply(c);
}

void LockedMixer::Render(int16_t* out, size_t count) {
  std::lock_guard lock(mutex_);
  mixer_.Render(out, count);
}

float LockedMixer::MasterTarget() {
  std::lock_guard lock(mutex_);
  return mixer_.MasterTarget();
}
