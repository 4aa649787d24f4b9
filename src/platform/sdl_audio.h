// SDL's audio device, filled by the mixer from SDL's audio callback.
#pragma once

#include <memory>
#include <string>

#include "platform/locked_mixer.h"

class SdlAudio {
public:
  // The default output device, or null with one line on standard error when
  // there is none (a server, CI): the game then runs silently.
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  AudioOut& Out() { return mixer_; }

private:
  SdlAudio() = default;
  // Open without a word; the reason is SDL's when it fails.
  static std::unique_ptr<SdlAudio> TryOpen(std::string& reason);
  static void Callback(void* self, unsigned char* stream, int bytes);

  LockedMixer mixer_;
  unsigned device_ = 0;
};
