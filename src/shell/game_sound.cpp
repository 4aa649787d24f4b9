// The sound's wiring: sounds loaded once at start-up, the observer after the
// steps and menu ticks, the volume and the mute switch.
#include "shell/game_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/loudness.h"
#include "present/sound_mix.h"
#include "shell/game.h"

namespace {

// Mute, unmute, pause, going on and a new volume fade the whole mix over this long: no tick.
constexpr int kSwitchFadeMs = 10;

}  // namespace

SoundClip LoadSound(Sfx sound, const std::filesystem::path& file, const std::string& name) {
  return NormaliseLoudness(ReadWav(file, name), kSoundFileLufs, MixRate(sound));
}

std::vector<SoundClip> LoadSounds() {
  std::vector<SoundClip> sounds(kSfxCount);
  for (size_t i = 0; i < kSfxCount; ++i) {
    try {
      sounds[i] = LoadSound(Sfx(i), ResolveGameName(kSfxFiles[i]), kSfxFiles[i]);
    } catch (const Exception& e) {
      std::fprintf(stderr, "plinor: %s; the game goes on without this sound\n", e.what());
    }
  }
  return sounds;
}

namespace {

// FNV-1a over the samples' bytes, low byte first.
uint64_t SamplesHash(const SoundClip& clip) {
  uint64_t h = 14695981039346656037ull;
  for (int16_t s : clip.samples) {
    for (int shift : {0, 8}) {
      h ^= (uint16_t(s) >> shift) & 0xff;
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace

std::string SoundLevelsReport() {
  std::string report;
  char line[256];
  for (size_t i = 0; i < kSfxCount; ++i) {
    const Sfx sound = Sfx(i);
    try {
      const std::filesystem::path file = ResolveGameName(kSfxFiles[i]);
      const SoundClip read = ReadWav(file, kSfxFiles[i]);
      const double rate = MixRate(sound);
      std::snprintf(line, sizeof line, "%s %.17g %016llx %016llx\n", kSfxFiles[i], SoundLoudness(read, rate),
                    static_cast<unsigned long long>(SamplesHash(LoadSound(sound, file, kSfxFiles[i]))),
                    static_cast<unsigned long long>(SamplesHash(NormaliseLoudness(read, kSoundFileLufs - 12, rate))));
    } catch (const Exception& e) {
      std::snprintf(line, sizeof line, "%s %s\n", kSfxFiles[i], e.what());
    }
    report += line;
  }
  return report;
}

float VolumeGain(int volume) {
  volume = std::clamp(volume, 0, kFullVolume);
  if (volume == 0) return 0;
  // pow(10, 0) is exactly 1: the full volume leaves every sample as it is.
  return float(std::pow(10.0, -kVolumeStepDb * (kFullVolume - volume) / 20));
}

GameSound::GameSound(bool muted, int volume, int stepMs)
    : observer_(stepMs), muted_(muted), volume_(std::clamp(volume, 0, kFullVolume)) {}

void GameSound::Connect(AudioOut& out) {
  out.SetSounds(LoadSounds());
  out_ = &out;
  if (MasterGain() != 1) SetMaster(0);  // at its level from the first sample
}

void GameSound::AfterStep(const StepEvents& events, const GameState& after) {
  Send(observer_.AfterStep(events, after));
}

void GameSound::AfterMenuTick(const MenuTickResult& tick, const GameState& after) {
  Send(observer_.AfterMenuTick(tick, after));
}

void GameSound::AfterRaceLeft() { Send(observer_.AfterRaceLeft()); }

// The mix follows the game muted or not, so that turning the sound on again
// brings back what sounds now, where it is.
void GameSound::Send(const std::vector<SoundCommand>& commands) {
  if (out_) out_->Submit(commands);
}

void GameSound::SetMaster(int rampMs) {
  if (!out_) return;
  SoundCommand master;
  master.kind = SoundCommand::Master;
  master.gain = MasterGain();
  master.rampMs = rampMs;
  out_->Submit({master});
}

void GameSound::ToggleMute() {
  muted_ = !muted_;
  SetMaster(kSwitchFadeMs);
}

void GameSound::SetVolume(int volume) {
  volume = std::clamp(volume, 0, kFullVolume);
  if (volume == volume_) return;
  volume_ = volume;
  SetMaster(kSwitchFadeMs);
}

void GameSound::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  SetMaster(kSwitchFadeMs);
}

void StartGameSound(Game& game, AudioOut* out, bool muted, int volume) {
  if (!out) return;
  StartGameSoundUnconnected(game, muted, volume);
  ConnectGameSound(game, out);
}

void StartGameSoundUnconnected(Game& game, bool muted, int volume) {
  game.sound = std::make_unique<GameSound>(muted, volume, int(game.window.StepMs()));
}

void ConnectGameSound(Game& game, AudioOut* out) {
  if (game.sound && out) game.sound->Connect(*out);
}
