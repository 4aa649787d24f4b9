// Opens SDL's audio output at the game's own format (SDL converts to the
// device's), with a small buffer: a sound starts within about 12 ms of its
// command, plus what the device itself holds.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// 256 samples at 22050 Hz: 11.6 ms per buffer.
constexpr Uint16 kBufferSamples = 256;

// While it lives, standard error goes nowhere: the sound libraries under SDL
// (ALSA) write their own complaints there, and a machine without sound should
// cost the player one line, the game's own.
class QuietStandardError {
public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  std::string reason;
  std::unique_ptr<SdlAudio> audio;
  {
    QuietStandardError quiet;
    audio = TryOpen(reason);
  }
  if (!audio) std::fprintf(stderr, "plinor: no sound: %s\n", reason.c_str());
  return audio;
}

std::unique_ptr<SdlAudio> SdlAudio::TryOpen(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{};
  want.freq = kSoundRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudio::Callback;
  want.userdata = audio.get();
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio->device_ == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  if (device_ == 0) return;       // never opened: nothing to close
  SDL_CloseAudioDevice(device_);  // waits for a callback still running
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
  static_cast<SdlAudio*>(self)->mixer_.Render(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2);
}
