// The sound's wiring: sounds loaded once at start-up, the observer around the
// timers' handlers, and the mute switch.
#include "shell/game_sound.h"

#include <cstdio>

#include "platform/errors.h"
#include "platform/files.h"
#include "shell/form1.h"

namespace {

// Clears the running-step mark however the step ends.
struct StepMark {
  bool& inStep;
  explicit StepMark(bool& flag) : inStep(flag) { inStep = true; }
  ~StepMark() { inStep = false; }
};

const GameState& StateOf(const TForm1& form) { return form; }

}  // namespace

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

void GameSound::Attach(TForm1& form) {
  auto step = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [this, &form, step](TObject* sender) {
    stepBefore_ = StateOf(form);
    {
      StepMark mark(inStep_);
      step(sender);
    }
    Send(observer_.AfterStep(stepBefore_, form));
  };
  auto menuTick = form.menu.OnTimer;
  form.menu.OnTimer = [this, &form, menuTick](TObject* sender) {
    const GameState before = StateOf(form);
    menuTick(sender);
    Send(observer_.AfterMenuTick(before, form));
  };
  // A frame drawn while a step runs means a message box is open inside that
  // step ("GAME OVER"): what the step did so far sounds now, not when the box closes.
  auto frame = form.Painting.OnTimer;
  form.Painting.OnTimer = [this, &form, frame](TObject* sender) {
    frame(sender);
    if (!inStep_) return;
    Send(observer_.AfterStep(stepBefore_, form));
    stepBefore_ = StateOf(form);
  };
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
  form.Sound->Attach(form);
}

void ConnectGameSound(TForm1& form, AudioOut* out) {
  if (form.Sound && out) form.Sound->Connect(*out);
}
