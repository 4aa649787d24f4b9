// The game's sound in the shell: loads the sounds from the data folder, hands
// the observer's commands to the back-end's output after every step and menu
// tick, and keeps the volume (--volume) and the mute switch (M, --mute).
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

// The volume the player sets, 0 to kFullVolume; full is the level every sound
// is levelled for, and the default.
inline constexpr int kFullVolume = 10;
// Each step down is this much quieter: 3 dB halves the sound's power, an even
// step to the ear at every level, and nine of them reach -27 dB, as quiet as a
// sound can be and still be followed; 0 is silence.
inline constexpr double kVolumeStepDb = 3;

// The factor of the mix's master level at a volume: exactly 1 at kFullVolume
// (the samples as they are), kVolumeStepDb less for each step below, exactly 0
// at 0. A volume outside 0 to kFullVolume is taken as the nearer end.
float VolumeGain(int volume);

class GameSound {
public:
  // Follows the game from now on, silent until it is connected.
  GameSound(bool muted, int volume, int stepMs);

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
  // The whole mix to this volume (0 to kFullVolume, outside: the nearer end),
  // faded as mute fades it so that nothing clicks; muted, it is heard once the
  // sound is on again.
  void SetVolume(int volume);
  int Volume() const { return volume_; }
  // A paused race falls silent, and sounds again where it stopped as it goes on.
  void SetPaused(bool paused);

private:
  bool Audible() const { return !muted_ && !paused_; }
  void Send(const std::vector<SoundCommand>& commands);
  // The level of the whole mix the volume, the mute switch and the pause give.
  float MasterGain() const { return Audible() ? VolumeGain(volume_) : 0; }
  // The whole mix to MasterGain, over rampMs.
  void SetMaster(int rampMs);

  AudioOut* out_ = nullptr;
  SoundObserver observer_;
  bool muted_;
  int volume_;
  bool paused_ = false;
};

// Gives the game its sound when the back-end has a sound output, at `volume`;
// without one, the game stays silent.
void StartGameSound(Game& game, AudioOut* out, bool muted, int volume = kFullVolume);

// The same for an output that opens later (a sound device): the sound follows
// the game from now on, mute switch included, and is heard once
// ConnectGameSound gives it the output; with none (null) it stays silent.
void StartGameSoundUnconnected(Game& game, bool muted, int volume = kFullVolume);
void ConnectGameSound(Game& game, AudioOut* out);
