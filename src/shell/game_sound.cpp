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

GameSound::GameSound(bool muted, int stepMs) : observer_(stepMs), muted_(muted) {}

void GameSound::Connect(AudioOut& out) {
  out.SetSounds(LoadSounds());
  out_ = &out;
}

void GameSound::AfterStep(const StepEvents& events, const GameState& after) {
  Send(observer_.AfterStep(events, after));
}

void GameSound::AfterMenuTick(const MenuTickResult& tick, const GameState& after) {
  Send(observer_.AfterMenuTick(tick, after));
}

void GameSound::Send(const std::vector<SoundCommand>& commands) {
  if (!out_ || muted_ || paused_) return;
  out_->Submit(commands);
}

void GameSound::Silence() {
  if (!out_) return;
  SoundCommand silence;
  silence.kind = SoundCommand::Silence;
  out_->Submit({silence});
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
  StartGameSoundUnconnected(form, muted);
  ConnectGameSound(form, out);
}

void StartGameSoundUnconnected(TForm1& form, bool muted) {
  form.Sound = std::make_unique<GameSound>(muted, form.Timer1.EffectiveInterval());
}

void ConnectGameSound(TForm1& form, AudioOut* out) {
  if (form.Sound && out) form.Sound->Connect(*out);
}
