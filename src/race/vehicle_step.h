// The simulation step: one Timer1 tick of a race on the game state, from the
// keys held and the surface codes under the probes, and what it made happen.
#pragma once

#include <cstdint>

#include "race/game_state.h"

// The keys a step reads.
struct Controls {
  bool left = false;
  bool right = false;
  bool up = false;           // throttle
  bool down = false;         // brake
  bool strafeLeft = false;   // Y
  bool strafeRight = false;  // X
  bool pitchUp = false;      // Page Up
  bool pitchDown = false;    // Page Down
};

// The surface codes (height map byte + 10) the last frame sampled ahead of the
// vehicle and beside it; every step between two frames sees the same.
struct ProbeCodes {
  int32_t ahead = 0;
  int32_t left = 0;
  int32_t right = 0;
};

// What one step made happen, as the player hears and sees it: each flag tells
// what changed between the step's start and its end, so a jump that starts and
// ends in the same step (a wreck rolling over a pad) is neither a take-off nor
// a landing.
struct StepEvents {
  bool stepped = false;      // a race ran, so the step acted
  bool wallContact = false;  // a wall ahead, on the ground: the wall handling ran
  bool wallSolid = false;    //   ... with the walls solid
  bool wallPush = false;     //   ... and no road beside, so it pushed the vehicle aside
  bool boostStarted = false;
  bool boostEnded = false;
  bool tookOff = false;
  bool landed = false;     // the jump ended (into the river when `crashed` too)
  bool crashed = false;    // the vehicle was wrecked in this step
  bool refilled = false;   // a refill strip ahead
  bool drained = false;    // a drain strip ahead
  int32_t checkpoint = 0;  // 1 .. 7: a checkpoint newly met; 0: none
  bool lapDone = false;    // a lap was completed at the finish line
  int32_t lap = 0;         //   ... and this is the lap now begun
  bool finished = false;   // the last lap is done: "GAME OVER"
  bool raceEnded = false;  // the title menu is back, Start highlighted
};

// The keys and probes as the state holds them: what the game's own step reads.
Controls ControlsOf(const GameState& s);
ProbeCodes ProbesOf(const GameState& s);

// One simulation step; nothing happens outside a race. The step does not wrap
// the position or reduce the heading (the next frame does), opens no box and
// touches no timer: the title menu's return is an event.
StepEvents SimulationStep(GameState& s, const Controls& keys, const ProbeCodes& probes);

// The race is over once the lap count passes the track's laps.
inline bool RaceFinished(const GameState& s) { return s.Lap > s.LapCount; }
