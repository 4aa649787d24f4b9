// What the game sounds like: what each simulation step and each title-menu
// tick made happen becomes sound commands. It only listens; the race goes on
// exactly as it would without it.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "present/sound_set.h"
#include "present/title_menu.h"
#include "race/game_state.h"
#include "race/vehicle_step.h"

// The steered channels: loops whose level follows the race, and the boost,
// which stops with the boost.
enum SoundChannel { kEngineChannel = 0, kRefillChannel = 1, kDrainChannel = 2, kBoostChannel = 3 };

// The engine's playback rate (1 is the recorded pitch) and level at a speed,
// as a share of its row in the mix: 1 at full speed under load.
float EngineRate(int32_t speed);
float EngineGain(const GameState& s);

class SoundObserver {
public:
  // stepMs: the time between steps, over which the engine glides from one
  // step's speed to the next, so its pitch has no steps.
  explicit SoundObserver(int stepMs) : stepMs_(stepMs) {}

  // After a Timer1 step, from its events and the state it left: the engine,
  // walls, pushes, pads, jumps, strips, checkpoints, laps, the crash and the
  // end of the race.
  std::vector<SoundCommand> AfterStep(const StepEvents& events, const GameState& after);
  // After a menu tick and what the window did on its choice: the highlight
  // moving, a choice, the engine of a race just started.
  std::vector<SoundCommand> AfterMenuTick(const MenuTickResult& tick, const GameState& after);
  // After a race left before its end (Escape, then Enter), which no step ends:
  // what still sounds of it fades out as at the end of any race.
  std::vector<SoundCommand> AfterRaceLeft();

private:
  SoundCommand EngineCommand(const GameState& after) const;
  void Contacts(const StepEvents& events, const GameState& after, std::vector<SoundCommand>& out);
  void Pads(const StepEvents& events, std::vector<SoundCommand>& out) const;
  void Strips(const StepEvents& events, const GameState& after, std::vector<SoundCommand>& out) const;
  void Progress(const StepEvents& events, std::vector<SoundCommand>& out) const;

  int stepMs_;
  bool wallContact_ = false;  // the step before was against a wall
  bool pushed_ = false;       // and was pushed sideways by it
  int32_t speed_ = 0;         // the speed the step before left
};
