// The game's sound in the shell: loads the sounds from the data folder, hands
// the observer's commands to the back-end's output after every step and menu
// tick, and keeps the mute switch (M, --mute).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "present/sound_observer.h"
#include "race/game_state.h"

class Game;

// One sound file as the game plays it: read (ReadWav raises its errors) and
// brought to the loudness every sound is kept at (at the rate its row of the
// mix is heard at), a track author's own too.
SoundClip LoadSound(Sfx sound, const std::filesystem::path& file, const std::string& name);

// The sounds of kSfxFiles from the data folder, in the order of Sfx. A missing
// or broken file is reported on standard error, once, here; its place holds an
// empty clip, which the mixer leaves silent, and the game goes on. Each sound
// is brought to the one loudness the mix starts from, whoever made its file.
std::vector<SoundClip> LoadSounds();

// How the game levels its sounds, for comparing two builds of it: a line for
// each sound of the data folder with its name, its file's loudness at its mix
// rate (every digit of it), and a hash of its samples as the game plays them
// and as levelled 12 LU quieter (where the gain always changes every sample).
// A file that cannot be read has its error message in its line.
std::string SoundLevelsReport();

class GameSound {
public:
  // Follows the game from now on, silent until it is connected.
  GameSound(bool muted, int stepMs);

  // The sounds loaded into the output, where the commands go from now on.
  void Connect(AudioOut& out);

  // What a simulation step made happen, and the state it left.
  void AfterStep(const StepEvents& events, const GameState& after);
  // What a menu tick made happen, and the state the window left after acting on it.
  void AfterMenuTick(const MenuTickResult& tick, const GameState& after);
  // The race was left before its end: what still sounds of it fades out.
  void AfterRaceLeft();

  void ToggleMute();
  bool Muted() const { return muted_; }
  // A paused race falls silent, and sounds again where it stopped as it goes on.
  void SetPaused(bool paused);

private:
  bool Audible() const { return !muted_ && !paused_; }
  void Send(const std::vector<SoundCommand>& commands);
  // The whole mix to the level the mute switch and the pause give, over rampMs.
  void SetMaster(int rampMs);

  AudioOut* out_ = nullptr;
  SoundObserver observer_;
  bool muted_;
  bool paused_ = false;
};

// Gives the game its sound when the back-end has a sound output; without
// one, the game stays silent.
void StartGameSound(Game& game, AudioOut* out, bool muted);

// The same for an output that opens later (a sound device): the sound follows
// the game from now on, mute switch included, and is heard once
// ConnectGameSound gives it the output; with none (null) it stays silent.
void StartGameSoundUnconnected(Game& game, bool muted);
void ConnectGameSound(Game& game, AudioOut* out);
