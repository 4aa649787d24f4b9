// The game's sounds: one name for each, and the file in the data folder it is
// read from (the generator writes the same files, a track author may replace them).
#pragma once

#include <array>
#include <cstddef>

enum class Sfx {
  Engine,      // looped: the motor, its rate and loudness follow Speed
  WallSoft,    // running into a soft wall
  WallSolid,   // running into a solid wall
  Push,        // a wall pushing the vehicle sideways
  Boost,       // the whoosh of a boost pad, as long as the boost
  TakeOff,     // leaving a jump pad
  Landing,     // touching down safely
  Splash,      // landing off the track, in the river
  Refill,      // looped while on a refill strip
  Drain,       // looped while on a drain strip
  Checkpoint,  // a checkpoint met
  Lap,         // a lap done at the finish line; higher for each lap
  Explosion,   // the crash sequence's explosion
  GameOver,    // the race is over
  MenuMove,    // the menu highlight moves
  MenuChoose,  // a menu button chosen
};

constexpr size_t kSfxCount = size_t(Sfx::MenuChoose) + 1;

// Game names of the files, in the order of Sfx.
constexpr std::array<const char*, kSfxCount> kSfxFiles = {
    "sfx\\engine.wav",    "sfx\\wall_soft.wav", "sfx\\wall_solid.wav", "sfx\\push.wav",
    "sfx\\boost.wav",     "sfx\\takeoff.wav",   "sfx\\landing.wav",    "sfx\\splash.wav",
    "sfx\\refill.wav",    "sfx\\drain.wav",     "sfx\\checkpoint.wav", "sfx\\lap.wav",
    "sfx\\explosion.wav", "sfx\\gameover.wav",  "sfx\\menu_move.wav",  "sfx\\menu_choose.wav",
};

// The looped sounds: they must join end to start without a click.
constexpr bool IsLoop(Sfx s) { return s == Sfx::Engine || s == Sfx::Refill || s == Sfx::Drain; }

constexpr const char* SfxFile(Sfx s) { return kSfxFiles[size_t(s)]; }
