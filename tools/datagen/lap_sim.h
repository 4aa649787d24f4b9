// A test drive of the demo track: the race step's rules (probes, walls, pads,
// jump, boost, energy, checkpoints, laps) run on the generated height map,
// steered by a simple autopilot along the racing line. It tells the lap time,
// the checkpoint times for the rival and whether the track can be driven.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datagen/track_layout.h"

struct CarKeys {
  bool up = false, down = false, left = false, right = false;
};

// The race variables the step moves, with their start values after a race start.
struct CarState {
  int32_t PosX = 0, PosY = 0, Angle = 0;
  int32_t Speed = 0, Stride = 0;
  int32_t Energy = 0, EnergyMax = 1;
  int32_t SafeX = 0, SafeY = 0;
  bool Jumping = false, Boosting = false, Crashed = false;
  int32_t AnimFrame = 0, BoostTicks = 0, JumpHeight = 0;
  int32_t ProbeAhead = 10, ProbeLeft = 10, ProbeRight = 10;
  int32_t Lap = 0, LapCrossings = 0, Checkpoint = 0;
};

// One simulated race on a height map (game cell order), a frame before every step.
class RaceSim {
public:
  RaceSim(const std::vector<uint8_t>& height, int32_t startX, int32_t startY, int32_t angle, int32_t energyMax);

  // The ground renderer's part: samples the three probes, wraps the position.
  void Frame();
  // One simulation step with the given keys held.
  void Step(const CarKeys& keys);

  const CarState& State() const { return s_; }
  int steps() const { return steps_; }
  // Step number of the last stamp of [lap][checkpoint]; -1 where none happened.
  const std::array<std::array<int, 8>, 8>& Stamps() const { return stamps_; }
  int wallHits() const { return wallHits_; }
  int jumps() const { return jumps_; }
  int boosts() const { return boosts_; }
  bool Airborne() const { return s_.JumpHeight != 0; }

private:
  void CheckpointTests();
  void Stamp(int k);

  const std::vector<uint8_t>& height_;
  CarState s_;
  int steps_ = 0;
  std::array<std::array<int, 8>, 8> stamps_{};
  int wallHits_ = 0, jumps_ = 0, boosts_ = 0;
};

// The racing line: the centre line pulled smooth inside the road (and around
// the drains), one point every two cells.
std::vector<Vec2> RacingLine(const TrackLayout& layout);

struct DriveResult {
  std::vector<Vec2> path;        // the car's place (the look-ahead point) at every step, in cells
  std::array<std::array<int, 8>, 8> stamps{};
  std::vector<int> lapEndSteps;  // step at which each counted lap ended
  int steps = 0;
  int wallHits = 0, jumps = 0, boosts = 0;
  bool crashed = false;
  int crashStep = -1;
  int32_t minEnergy = 0;
};

// Drives `laps` counted laps from the start (or until a crash or the step limit),
// never faster than `speedCap`.
DriveResult DriveLaps(const TrackLayout& layout, const std::vector<uint8_t>& height, const std::vector<Vec2>& line,
                      int laps, int32_t energyMax, int32_t speedCap = 1000, int stepLimit = 20000);

// The start pose in world sub-units and heading (1/2048 turn), from the layout.
struct StartPose {
  int32_t x = 0, y = 0, angle = 0;
};
StartPose StartOf(const TrackLayout& layout);
