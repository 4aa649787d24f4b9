// The simulation step: one Timer1 tick of a race moves the vehicle and reacts
// to the surface codes the last frame sampled ahead of it and beside it.
//
// The order of the 23 pieces is the game's feel and is kept exactly, odd parts
// included: the brake can leave Speed at -4 until the next step's friction, a
// wall costs energy in every step until a frame samples another code, and a
// jump that lands during a crash sequence restarts the crash count.
#include <cmath>

#include "platform/application.h"
#include "race/race_progress.h"
#include "race/race_rules.h"
#include "shell/form1.h"
#include "world/tables.h"

namespace {

int32_t Cos(int32_t angle) { return CosTab[angle & 2047]; }
int32_t Sin(int32_t angle) { return SinTab[angle & 2047]; }
int32_t Turn(int32_t angle, int32_t by) { return int32_t((int64_t(angle) + by) & 2047); }

bool SafeLanding(int32_t code) {
  return code == surface::kRoad || code == surface::kLandingHigh || code == surface::kBoostPad ||
         code == surface::kLanding || code == surface::kJumpPad;
}

}  // namespace

void TForm1::Timer1Timer(TObject*) {
  if (!RaceActive) return;
  // The probes change only with a frame; every piece of this step sees the same codes.
  const int32_t ahead = ProbeAhead;

  // 1. Standing against the rival, from the stamps earlier steps made.
  UpdateRaceStanding(*this);

  // 2. Look ahead to the point where the renderer samples ProbeAhead.
  PosX = WrapAdd(PosX, 10 * Cos(Angle));
  PosY = WrapAdd(PosY, 10 * Sin(Angle));

  // 3. Checkpoints, and the look-ahead point becomes the fall-back position.
  if (ahead != surface::kWall && JumpHeight == 0) {
    CheckpointTests(*this, ahead);
    SafeX = PosX;
    SafeY = PosY;
  }

  // 4. The last lap is done: the race ends as a finished crash sequence would,
  // and "GAME OVER" shows once over the returning menu after this step.
  const bool gameOver = Lap > LapCount;
  if (gameOver) EndRace();

  // 5. A wall ahead, while on the ground.
  if (ahead == surface::kWall && JumpHeight == 0) {
    if (WallsSolid) {
      PosX = SafeX;
      PosY = SafeY;
      Speed = Speed / 2;
    }
    Energy = AddClamped(Energy, -int64_t(Speed));
    if (ProbeRight != surface::kRoad) {  // half a cell to the left, then turn left
      PosX = WrapAdd(PosX, Cos(Turn(Angle, -512)) / 2);
      PosY = WrapAdd(PosY, Sin(Turn(Angle, -512)) / 2);
      Angle = Turn(Angle, -10);
    }
    if (ProbeLeft != surface::kRoad) {  // half a cell to the right, then turn right
      PosX = WrapAdd(PosX, Cos(Turn(Angle, 512)) / 2);
      PosY = WrapAdd(PosY, Sin(Turn(Angle, 512)) / 2);
      Angle = Turn(Angle, 10);
    }
  }

  // 6, 7. Pads: a jump and a boost never start while the other runs.
  if (ahead == surface::kJumpPad && !Boosting) Jumping = true;
  if (ahead == surface::kBoostPad && !Jumping) Boosting = true;

  // 8. Undo the look-ahead with the heading as it is now; a wall's turn stays as a displacement.
  PosX = WrapAdd(PosX, -10 * int64_t(Cos(Angle)));
  PosY = WrapAdd(PosY, -10 * int64_t(Sin(Angle)));

  // 9. The jump profile; the landing test comes in the 15th jumping step.
  if (Jumping) {
    AnimFrame = AddClamped(AnimFrame, 1);
    if (AnimFrame >= 1 && AnimFrame <= 14) JumpHeight = kJumpProfile[size_t(AnimFrame - 1)];
    if (AnimFrame > 14) {
      AnimFrame = 0;
      Jumping = false;
      if (!SafeLanding(ahead)) Crashed = true;
    }
    SafeX = PosX;
    SafeY = PosY;
  }

  // 10. The boost curve adds B(n + 1) - B(n) in each of its 21 steps.
  if (Boosting) {
    Speed = AddClamped(Speed, -int64_t(BoostCurve(BoostTicks)));
    BoostTicks = AddClamped(BoostTicks, 1);
    Speed = AddClamped(Speed, BoostCurve(BoostTicks));
    if (BoostTicks >= kBoostSteps) {
      Boosting = false;
      BoostTicks = 0;
    }
  }

  // 11. The crash sequence; the rest of this step still runs.
  if (Crashed) {
    AnimFrame = AddClamped(AnimFrame, 1);
    if (AnimFrame == kCrashSteps) EndRace();
  }

  // 12. The energy account; out of energy, the vehicle is wrecked from the next step on.
  EnergyPercent = TruncToInt32(double(Energy) / double(EnergyMax) * 100);
  if (EnergyPercent < 1) Crashed = true;

  // 13, 14. Drain and refill surfaces, then the cap.
  if (ahead == surface::kDrain) Energy = AddClamped(Energy, -5);
  if (ahead == surface::kRefill) Energy = AddClamped(Energy, 5);
  if (Energy > EnergyMax) Energy = EnergyMax;

  // 15, 16. Friction, then the travel factor.
  Speed = AddClamped(Speed, -kFriction);
  if (Speed < 0) Speed = 0;
  Stride = StrideOf(Speed);

  // 17. Travel, with the heading after the wall's turns and before the keys' turns.
  PosX = WrapAdd(PosX, int64_t(Stride / kStrideCellsDivisor) * Cos(Angle));
  PosY = WrapAdd(PosY, int64_t(Stride / kStrideCellsDivisor) * Sin(Angle));

  // 18, 19. Turning costs speed above 20 and slides the vehicle outward by one and a half cells.
  if (KeyLeft) {
    SkyScroll = AddClamped(SkyScroll, 45);
    if (Speed > 20) Speed -= 2;
    Angle = Turn(Angle, -kSteerTurn);
    PosX = WrapAdd(PosX, (15 * Cos(Turn(Angle, 512))) / 10);
    PosY = WrapAdd(PosY, (15 * Sin(Turn(Angle, 512))) / 10);
  }
  if (KeyRight) {
    SkyScroll = AddClamped(SkyScroll, -45);
    if (Speed > 20) Speed -= 2;
    Angle = Turn(Angle, kSteerTurn);
    PosX = WrapAdd(PosX, -((15 * Cos(Turn(Angle, 512))) / 10));
    PosY = WrapAdd(PosY, -((15 * Sin(Turn(Angle, 512))) / 10));
  }

  // 20, 21. Throttle up to 250 (a boost adds on top, at any speed); the brake has no floor here.
  if (KeyUp) {
    if (Speed < kThrottleLimit) Speed += kThrottleStep;
    if (Boosting) Speed = AddClamped(Speed, kThrottleStep);
  }
  if (KeyDown) Speed = AddClamped(Speed, -4);

  // 22. Sliding sideways leaves the heading as it is.
  if (KeyStrafeRight) {
    PosX = WrapAdd(PosX, (15 * Cos(Turn(Angle, 512))) / 10);
    PosY = WrapAdd(PosY, (15 * Sin(Turn(Angle, 512))) / 10);
  }
  if (KeyStrafeLeft) {
    PosX = WrapAdd(PosX, -((15 * Cos(Turn(Angle, 512))) / 10));
    PosY = WrapAdd(PosY, -((15 * Sin(Turn(Angle, 512))) / 10));
  }

  // 23. Pitch, without limits.
  if (KeyPitchUp) Horizon = AddClamped(Horizon, 20);
  if (KeyPitchDown) Horizon = AddClamped(Horizon, -20);

  if (gameOver) ShowMessage("GAME OVER");
}

// The race is over: the title menu comes back with Start highlighted.
void TForm1::EndRace() {
  menu.SetEnabled(true);
  RaceActive = false;
  ShowStartSel = true;
  ShowStart = true;
  ShowOptions = true;
  ShowExit = true;
}
