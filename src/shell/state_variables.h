// The one list of the game-state variables under their names. The state dump
// writes what this list names and the state loader reads exactly these names,
// so the two can never disagree about a name, a type or the order.
#pragma once

// Calls visit(name, variable) for every variable, in the order the state
// declares them, and the window's frame buffer `Dib` last. Form is Game or const Game; the variable is
// passed by reference, so a visitor may read or set it.
template <class Form, class Visit>
void ForEachStateVariable(Form& f, Visit&& visit) {
#define PLINOR_STATE(name) visit(#name, f.State.name)
  PLINOR_STATE(RaceActive); PLINOR_STATE(Crashed); PLINOR_STATE(WallsSolid);
  PLINOR_STATE(Jumping); PLINOR_STATE(Boosting); PLINOR_STATE(AnimFrame);
  PLINOR_STATE(BoostTicks); PLINOR_STATE(JumpHeight);
  PLINOR_STATE(PosX); PLINOR_STATE(PosY); PLINOR_STATE(Angle);
  PLINOR_STATE(Speed); PLINOR_STATE(Stride); PLINOR_STATE(SafeX); PLINOR_STATE(SafeY);
  PLINOR_STATE(ProbeAhead); PLINOR_STATE(ProbeLeft); PLINOR_STATE(ProbeRight);
  PLINOR_STATE(Horizon); PLINOR_STATE(SkyScroll);
  PLINOR_STATE(Energy); PLINOR_STATE(EnergyMax); PLINOR_STATE(EnergyPercent);
  PLINOR_STATE(Lap); PLINOR_STATE(LapCrossings); PLINOR_STATE(Checkpoint);
  PLINOR_STATE(LapCount); PLINOR_STATE(HudLapTotal); PLINOR_STATE(CpTimes);
  PLINOR_STATE(RivalTimes); PLINOR_STATE(Gap); PLINOR_STATE(GapNegative);
  PLINOR_STATE(GapText); PLINOR_STATE(RacePosition);
  PLINOR_STATE(LapHundredths); PLINOR_STATE(LapSeconds); PLINOR_STATE(LapMinutes);
  PLINOR_STATE(RaceHundredths); PLINOR_STATE(RaceSeconds); PLINOR_STATE(RaceMinutes);
  PLINOR_STATE(CheckpointClock); PLINOR_STATE(RaceTimeText); PLINOR_STATE(LapTimes);
  PLINOR_STATE(TrackName);
  PLINOR_STATE(ShowTitle); PLINOR_STATE(ShowStart); PLINOR_STATE(ShowStartSel);
  PLINOR_STATE(ShowOptions); PLINOR_STATE(ShowOptionsSel); PLINOR_STATE(ShowExit);
  PLINOR_STATE(ShowExitSel); PLINOR_STATE(MenuPhase); PLINOR_STATE(MenuTurn);
  PLINOR_STATE(KeyLeft); PLINOR_STATE(KeyRight); PLINOR_STATE(KeyUp); PLINOR_STATE(KeyDown);
  PLINOR_STATE(KeyStrafeLeft); PLINOR_STATE(KeyStrafeRight); PLINOR_STATE(KeyPitchUp);
  PLINOR_STATE(KeyPitchDown); PLINOR_STATE(KeySelect);
  PLINOR_STATE(DigitX);
  // Not a variable to set: only its size is written, and a loaded state must
  // name the size the window's buffer has.
  visit("Dib", f.Dib);
#undef PLINOR_STATE
}
