// The sound's wiring: sounds loaded once at start-up, the observer after the
// steps and menu ticks, and the mute switch.
#include "shell/game_sound.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/loudness.h"
#include "present/sound_mix.h"
#include "shell/game.h"

namespace {

// Mute, unmute, pause and going on fade the whole mix over this long: no tick.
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

GameSound::GameSound(bool muted, int stepMs) : observer_(stepMs), muted_(muted) {}

void GameSound::Connect(AudioOut& out) {
  out.SetSounds(LoadSounds());
  out_ = &out;
  if (!Audible()) SetMaster(0);  // silent from the first sample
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
  master.gain = Audible() ? 1 : 0;
  master.rampMs = rampMs;
  out_->Submit({master});
}

void GameSound::ToggleMute() {
  muted_ = !muted_;
  SetMaster(kSwitchFadeMs);
}

void GameSound::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  SetMaster(kSwitchFadeMs);
}

void StartGameSound(Game& game, AudioOut* out, bool muted) {
  if (!out) return;
  StartGameSoundUnconnected(game, muted);
  ConnectGameSound(game, out);
}

void StartGameSoundUnconnected(Game& game, bool muted) {
  game.sound = std::make_unique<GameSound>(muted, int(game.window.StepMs()));
}

void ConnectGameSound(Game& game, AudioOut* out) {
  if (game.sound && out) game.sound->Connect(*out);
}
