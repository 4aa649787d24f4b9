// The sound output a back-end offers the game: the sounds, loaded once, and
// the commands that start, steer and stop voices. The game never waits for it:
// sound is an addition, and a game without it runs exactly the same.
//
// When each call happens:
// - SetSounds: once at start-up, after the window's start-up sequence and
//   before the message loop; the commands name the sounds by their index.
// - Submit: on the game's thread, after a handler has run. The commands take
//   effect at the back-end's current clock time: headless, at that exact
//   sample of the rendered sound; in a window, in the next device buffer the
//   mixer fills (within the output latency, under 50 ms).
// - Rendering the mix is the back-end's own business: the SDL back-end does it
//   in SDL's audio callback on its own thread, the headless one as its virtual
//   clock moves on.
#pragma once

#include <vector>

#include "platform/wav_file.h"

// Fixed voices that the game steers continuously (a loop's rate and gain).
constexpr int kSteeredChannels = 8;

struct SoundCommand {
  enum Kind {
    Play,     // the sound from its start: on a free voice, or on `channel` in place of what it plays
    Steer,    // `channel` moves to rate and gain over rampMs, sample by sample; it starts the sound
              // (from silence) when the channel plays another one or nothing
    Silence,  // every voice stops at once
    Fade,     // every voice sounding now fades to silence over rampMs and stops
    Master,   // the whole mix moves to `gain` over rampMs (0: silent, and exactly so once there)
  };
  Kind kind = Play;
  int sound = -1;       // index among the sounds given to SetSounds
  int channel = -1;     // 0 .. kSteeredChannels - 1; -1 for a free voice (Play only)
  bool loop = false;    // the sound starts again at its end
  float rate = 1;       // playback speed: 2 plays an octave higher and twice as fast
  float gain = 1;       // 1 leaves the sound's own level
  int rampMs = 0;       // Steer, Fade, Master: time to reach rate and gain
  float duck = 1;       // Play: while this sound sounds, the voices that yield are lowered to this gain
  bool yields = false;  // Play, Steer: this voice is lowered while a ducking sound sounds
};

class AudioOut {
public:
  virtual ~AudioOut() = default;
  virtual void SetSounds(std::vector<SoundClip> sounds) = 0;
  virtual void Submit(const std::vector<SoundCommand>& commands) = 0;
};
