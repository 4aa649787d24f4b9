// The simulation step: one Timer1 tick of a race moves the vehicle and reacts
// to the surface codes the last frame sampled ahead of it and beside it.
//
// The order of the 23 pieces is the game's feel and is kept exactly, odd parts
// included: the brake can leave Speed at -4 until the next step's friction, a
// wall costs energy in every step until a frame samples another code, and a
// jump that lands during a crash sequence restarts the crash count.
#include "race/vehicle_step.h"

#include "race/race_progress.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "world/tables.h"

namespace {

int32_t Cos(int32_t angle) { return CosTab[angle & 2047]; }
int32_t Sin(int32_t angle) { return SinTab[angle & 2047]; }
int32_t Turn(int32_t angle, int32_t by) { return int32_t((int64_t(angle) + by) & 2047); }

void Move(GameState& s, int64_t dx, int64_t dy) {
  s.PosX = WrapAdd(s.PosX, dx);
  s.PosY = WrapAdd(s.PosY, dy);
}

// Tenths of a cell to the vehicle's right (negative: to its left).
void SlideRight(GameState& s, int32_t tenths) {
  const int32_t right = Turn(s.Angle, kQuarterTurn);
  Move(s, (tenths * Cos(right)) / 10, (tenths * Sin(right)) / 10);
}
void SlideLeft(GameState& s, int32_t tenths) {
  const int32_t right = Turn(s.Angle, kQuarterTurn);
  Move(s, -((tenths * Cos(right)) / 10), -((tenths * Sin(right)) / 10));
}

bool SafeLanding(int32_t code) {
  return code == surface::kRoad || code == surface::kLandingHigh || code == surface::kBoostPad ||
         code == surface::kLanding || code == surface::kJumpPad;
}

// 2, 8. To the point where the renderer samples ProbeAhead (+1), or back (-1).
void LookAhead(GameState& s, int64_t direction) {
  Move(s, direction * kLookAheadCells * Cos(s.Angle), direction * kLookAheadCells * Sin(s.Angle));
}

// 3. Checkpoints, and the look-ahead point becomes the fall-back position.
void Checkpoints(GameState& s, int32_t ahead) {
  if (ahead == surface::kWall || s.JumpHeight != 0) return;
  CheckpointTests(s, ahead);
  s.SafeX = s.PosX;
  s.SafeY = s.PosY;
}

// 5. A wall ahead, while on the ground.
void Wall(GameState& s, const ProbeCodes& p) {
  if (s.WallsSolid) {
    s.PosX = s.SafeX;
    s.PosY = s.SafeY;
    s.Speed = s.Speed / kWallSpeedDivisor;
  }
  s.Energy = AddClamped(s.Energy, -int64_t(s.Speed));
  if (p.right != surface::kRoad) {  // half a cell to the left, then turn left
    const int32_t left = Turn(s.Angle, -kQuarterTurn);
    Move(s, Cos(left) / kWallPushDivisor, Sin(left) / kWallPushDivisor);
    s.Angle = Turn(s.Angle, -kWallTurn);
  }
  if (p.left != surface::kRoad) {  // half a cell to the right, then turn right
    const int32_t right = Turn(s.Angle, kQuarterTurn);
    Move(s, Cos(right) / kWallPushDivisor, Sin(right) / kWallPushDivisor);
    s.Angle = Turn(s.Angle, kWallTurn);
  }
}

// 6, 7. Pads: a jump and a boost never start while the other runs.
void Pads(GameState& s, int32_t ahead) {
  if (ahead == surface::kJumpPad && !s.Boosting) s.Jumping = true;
  if (ahead == surface::kBoostPad && !s.Jumping) s.Boosting = true;
}

// 9. The jump profile; the landing test comes in the step after its last.
void Jump(GameState& s, int32_t ahead) {
  s.AnimFrame = AddClamped(s.AnimFrame, 1);
  if (s.AnimFrame >= 1 && s.AnimFrame <= kJumpSteps) s.JumpHeight = kJumpProfile[size_t(s.AnimFrame - 1)];
  if (s.AnimFrame > kJumpSteps) {
    s.AnimFrame = 0;
    s.Jumping = false;
    if (!SafeLanding(ahead)) s.Crashed = true;
  }
  s.SafeX = s.PosX;
  s.SafeY = s.PosY;
}

// 10. The boost curve adds B(n + 1) - B(n) in each of its steps.
void Boost(GameState& s) {
  s.Speed = AddClamped(s.Speed, -int64_t(BoostCurve(s.BoostTicks)));
  s.BoostTicks = AddClamped(s.BoostTicks, 1);
  s.Speed = AddClamped(s.Speed, BoostCurve(s.BoostTicks));
  if (s.BoostTicks >= kBoostSteps) {
    s.Boosting = false;
    s.BoostTicks = 0;
  }
}

// 11. The crash sequence; the rest of the step still runs.
void CrashSequence(GameState& s) {
  s.AnimFrame = AddClamped(s.AnimFrame, 1);
  if (s.AnimFrame == kCrashSteps) EndRace(s);
}

// 12 .. 14. The energy account; out of energy, the vehicle is wrecked from the
// next step on. Then the drain and refill strips, and the cap.
void Energy(GameState& s, int32_t ahead) {
  s.EnergyPercent = TruncToInt32(double(s.Energy) / double(s.EnergyMax) * kEnergyBarPixels);
  if (s.EnergyPercent < 1) s.Crashed = true;
  if (ahead == surface::kDrain) s.Energy = AddClamped(s.Energy, -kStripEnergy);
  if (ahead == surface::kRefill) s.Energy = AddClamped(s.Energy, kStripEnergy);
  if (s.Energy > s.EnergyMax) s.Energy = s.EnergyMax;
}

// 15 .. 17. Friction, the travel factor, and the travel with the heading after
// the wall's turns and before the keys' turns.
void Travel(GameState& s) {
  s.Speed = AddClamped(s.Speed, -kFriction);
  if (s.Speed < 0) s.Speed = 0;
  s.Stride = StrideOf(s.Speed);
  const int64_t cells = s.Stride / kStrideCellsDivisor;
  Move(s, cells * Cos(s.Angle), cells * Sin(s.Angle));
}

// 18, 19. Turning costs speed above a crawl and slides the vehicle outward.
void Steer(GameState& s, const Controls& keys) {
  if (keys.left) {
    s.SkyScroll = AddClamped(s.SkyScroll, kSteerSkyScroll);
    if (s.Speed > kSteerDragSpeed) s.Speed -= kSteerDrag;
    s.Angle = Turn(s.Angle, -kSteerTurn);
    SlideRight(s, kSlideTenths);
  }
  if (keys.right) {
    s.SkyScroll = AddClamped(s.SkyScroll, -kSteerSkyScroll);
    if (s.Speed > kSteerDragSpeed) s.Speed -= kSteerDrag;
    s.Angle = Turn(s.Angle, kSteerTurn);
    SlideLeft(s, kSlideTenths);
  }
}

// 20, 21. Throttle up to the limit (a boost adds on top, at any speed); the brake has no floor here.
void Pedals(GameState& s, const Controls& keys) {
  if (keys.up) {
    if (s.Speed < kThrottleLimit) s.Speed += kThrottleStep;
    if (s.Boosting) s.Speed = AddClamped(s.Speed, kThrottleStep);
  }
  if (keys.down) s.Speed = AddClamped(s.Speed, -kBrakeStep);
}

// 22. Sliding sideways leaves the heading as it is.
void Slide(GameState& s, const Controls& keys) {
  if (keys.strafeRight) SlideRight(s, kSlideTenths);
  if (keys.strafeLeft) SlideLeft(s, kSlideTenths);
}

// 23. Pitch, without limits.
void Pitch(GameState& s, const Controls& keys) {
  if (keys.pitchUp) s.Horizon = AddClamped(s.Horizon, kPitchStep);
  if (keys.pitchDown) s.Horizon = AddClamped(s.Horizon, -kPitchStep);
}

// The flags and counters whose change over a step is an event.
struct Marks {
  bool raceActive, boosting, jumping, crashed;
  int32_t checkpoint, lap;
};

Marks MarksOf(const GameState& s) { return {s.RaceActive, s.Boosting, s.Jumping, s.Crashed, s.Checkpoint, s.Lap}; }

void Changes(const Marks& before, const GameState& after, StepEvents& e) {
  e.boostStarted = !before.boosting && after.Boosting;
  e.boostEnded = before.boosting && !after.Boosting;
  e.tookOff = !before.jumping && after.Jumping;
  e.landed = before.jumping && !after.Jumping;
  e.crashed = !before.crashed && after.Crashed;
  if (after.Checkpoint != before.checkpoint && after.Checkpoint >= 1) e.checkpoint = after.Checkpoint;
  e.lapDone = after.Lap > before.lap;
  e.lap = after.Lap;
  e.raceEnded = before.raceActive && !after.RaceActive;
}

}  // namespace

Controls ControlsOf(const GameState& s) {
  Controls c;
  c.left = s.KeyLeft;
  c.right = s.KeyRight;
  c.up = s.KeyUp;
  c.down = s.KeyDown;
  c.strafeLeft = s.KeyStrafeLeft;
  c.strafeRight = s.KeyStrafeRight;
  c.pitchUp = s.KeyPitchUp;
  c.pitchDown = s.KeyPitchDown;
  return c;
}

ProbeCodes ProbesOf(const GameState& s) { return {s.ProbeAhead, s.ProbeLeft, s.ProbeRight}; }

StepEvents SimulationStep(GameState& s, const Controls& keys, const ProbeCodes& probes) {
  StepEvents e;
  if (!s.RaceActive) return e;
  e.stepped = true;
  const Marks before = MarksOf(s);
  const int32_t ahead = probes.ahead;

  // 1. Standing against the rival, from the stamps earlier steps made.
  UpdateRaceStanding(s);
  LookAhead(s, +1);
  Checkpoints(s, ahead);

  // 4. The last lap is done: the race ends as a finished crash sequence would,
  // and "GAME OVER" shows once over the returning menu after this step.
  e.finished = RaceFinished(s);
  if (e.finished) EndRace(s);

  if (ahead == surface::kWall && s.JumpHeight == 0) {
    e.wallContact = true;
    e.wallSolid = s.WallsSolid;
    e.wallPush = probes.left != surface::kRoad || probes.right != surface::kRoad;
    Wall(s, probes);
  }
  Pads(s, ahead);
  // 8. Undo the look-ahead with the heading as it is now; a wall's turn stays as a displacement.
  LookAhead(s, -1);
  if (s.Jumping) Jump(s, ahead);
  if (s.Boosting) Boost(s);
  if (s.Crashed) CrashSequence(s);
  Energy(s, ahead);
  e.drained = ahead == surface::kDrain;
  e.refilled = ahead == surface::kRefill;
  Travel(s);
  Steer(s, keys);
  Pedals(s, keys);
  Slide(s, keys);
  Pitch(s, keys);

  Changes(before, s, e);
  return e;
}
