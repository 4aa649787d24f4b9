// The game's sound in the shell: loads the sounds from the data folder, hands
// the observer's commands to the back-end's output after every step and menu
// tick, and keeps the mute switch (M, --mute).
#pragma once

#include <vector>

#include "platform/audio.h"
#include "present/sound_observer.h"
#include "shell/game_state.h"

class TForm1;

// The sounds of kSfxFiles from the data folder, in the order of Sfx. A missing
// or broken file is reported on standard error, once, here; its place holds an
// empty clip, which the mixer leaves silent, and the game goes on.
std::vector<SoundClip> LoadSounds();

class GameSound {
public:
  // Follows the game from now on, silent until it is connected.
  GameSound(bool muted, int stepMs);

  // The sounds loaded into the output, where the commands go from now on.
  void Connect(AudioOut& out);

  // Wraps the window's step, menu and frame handlers so that the observer sees
  // the state before and after each; the handlers themselves are left as they are.
  void Attach(TForm1& form);

  void ToggleMute();
  bool Muted() const { return muted_; }
  // A paused race falls silent; its next step after the pause brings the engine back.
  void SetPaused(bool paused);

private:
  void Send(const std::vector<SoundCommand>& commands);
  void Silence();

  AudioOut* out_ = nullptr;
  SoundObserver observer_;
  bool muted_;
  bool paused_ = false;
  GameState stepBefore_;  // the state when the running step began
  bool inStep_ = false;   // a step runs (a message box can open inside one)
};

// Gives the window its sound when the back-end has a sound output; without
// one, the game stays silent and nothing of it is wrapped.
void StartGameSound(TForm1& form, AudioOut* out, bool muted);

// The same for an output that opens later (a sound device): the sound follows
// the game from now on, mute switch included, and is heard once
// ConnectGameSound gives it the output; with none (null) it stays silent.
void StartGameSoundUnconnected(TForm1& form, bool muted);
void ConnectGameSound(TForm1& form, AudioOut* out);
