// The sound's wiring: sounds loaded once at start-up, the observer after the
// steps and menu ticks, and the mute switch.
#include "shell/game_sound.h"

#include <cstdio>

#include "platform/errors.h"
#include "platform/files.h"
#include "shell/form1.h"

std::vector<SoundClip> LoadSounds() {
  std::vector<SoundClip> sounds(kSfxCount);
  for (size_t i = 0; i < kSfxCount; ++i) {
    try {
      sounds[i] = ReadWav(ResolveGameName(kSfxFiles[i]), kSfxFiles[i]);
    } catch (const Exception& e) {
      std::fprintf(stderr, "plinor: %s; the game goes on without this sound\n", e.what());
    }
  }
  return sounds;
}

GameSound::GameSound(AudioOut& out, bool muted, int stepMs) : out_(out), observer_(stepMs), muted_(muted) {
  out_.SetSounds(LoadSounds());
}

void GameSound::AfterStep(const StepEvents& events, const GameState& after) {
  Send(observer_.AfterStep(events, after));
}

void GameSound::AfterMenuTick(const MenuTickResult& tick, const GameState& after) {
  Send(observer_.AfterMenuTick(tick, after));
}

void GameSound::Send(const std::vector<SoundCommand>& commands) {
  if (muted_ || paused_) return;
  out_.Submit(commands);
}

void GameSound::Silence() {
  SoundCommand silence;
  silence.kind = SoundCommand::Silence;
  out_.Submit({silence});
}

void GameSound::ToggleMute() {
  muted_ = !muted_;
  if (muted_) Silence();
}

void GameSound::SetPaused(bool paused) {
  paused_ = paused;
  if (paused_) Silence();
}

void StartGameSound(TForm1& form, AudioOut* out, bool muted) {
  if (!out) return;
  form.Sound = std::make_unique<GameSound>(*out, muted, form.Timer1.EffectiveInterval());
}
