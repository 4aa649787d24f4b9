// The game state: every variable of a race, the title menu and the keys held,
// read and written directly by name. It is a plain value: the race's steps
// and the menu tick take it by reference, a copy is a second race. The game
// (shell/game.h) owns the one the window plays.
//
// Everything starts at 0, false or empty; the start-up gives the variables
// that need one their start values (StartUpState in race_start.h). Every member has its
// row, in this order, in the one table of the state (state_table.h): its name
// in the state file and the values the game can give it. A member added here
// needs its row there, or the build stops.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

struct GameState {
  // Race control.
  bool RaceActive = false;  // a race runs
  bool Crashed = false;     // the vehicle is wrecked, the crash sequence runs
  bool WallsSolid = false;  // walls stop the vehicle (Space toggles it)
  bool Jumping = false;
  bool Boosting = false;
  int32_t AnimFrame = 0;   // step counter of the jump profile and the crash sequence
  int32_t BoostTicks = 0;  // step counter of the boost curve
  int32_t JumpHeight = 0;  // lift of the vehicle picture in pixels; not 0 means airborne

  // Vehicle and camera: the vehicle in a race, the attract-mode camera in the menu.
  int32_t PosX = 0;  // position in world sub-units, 256 to a map cell
  int32_t PosY = 0;
  int32_t Angle = 0;  // heading in 1/2048 of a turn
  int32_t Speed = 0;
  int32_t Stride = 0;  // trunc(sqrt(Speed) * 10): travel factor and speedometer input
  int32_t SafeX = 0;   // fall-back position
  int32_t SafeY = 0;
  int32_t ProbeAhead = 0;  // surface codes under the three probe points (map byte + 10)
  int32_t ProbeLeft = 0;
  int32_t ProbeRight = 0;
  int32_t Horizon = 0;    // screen rows added to every ground row; unbounded
  int32_t SkyScroll = 0;  // horizontal offset of the sky panorama in pixels

  // Energy.
  int32_t Energy = 0;
  int32_t EnergyMax = 0;
  // The length of the energy bar in pixels (0 .. kEnergyBarPixels while the
  // energy is within its maximum), not a percentage: the name is the state
  // file's key and stays.
  int32_t EnergyPercent = 0;

  // Race progress.
  int32_t Lap = 0;           // highest lap reached, 0 for the first
  int32_t LapCrossings = 0;  // net count of finish-line crossings
  int32_t Checkpoint = 0;    // last checkpoint met, 0 is the finish line
  int32_t LapCount = 0;      // the track's lap count ("Lapanz"): the race runs LapCount + 1 laps
  int32_t HudLapTotal = 0;   // lap total the head-up display shows: the laps raced, from each race start
  std::array<std::array<int32_t, 8>, 8> CpTimes{};     // [lap][checkpoint], the player's stamps
  std::array<std::array<int32_t, 8>, 8> RivalTimes{};  // [lap][checkpoint], from the track
  int32_t Gap = 0;
  bool GapNegative = false;
  std::string GapText;
  int32_t RacePosition = 0;

  // Clocks and their texts.
  int32_t LapHundredths = 0;
  int32_t LapSeconds = 0;
  int32_t LapMinutes = 0;
  int32_t RaceHundredths = 0;
  int32_t RaceSeconds = 0;
  int32_t RaceMinutes = 0;
  int32_t CheckpointClock = 0;  // minutes * 10000 + seconds * 100 + hundredths
  std::string RaceTimeText;
  std::array<std::string, 9> LapTimes;
  std::string TrackName;

  // Title menu display and camera.
  bool ShowTitle = false;
  bool ShowStart = false;
  bool ShowStartSel = false;
  bool ShowOptions = false;
  bool ShowOptionsSel = false;
  bool ShowExit = false;
  bool ShowExitSel = false;
  int32_t MenuPhase = 0;
  int32_t MenuTurn = 0;

  // Held keys.
  bool KeyLeft = false;
  bool KeyRight = false;
  bool KeyUp = false;
  bool KeyDown = false;
  bool KeyStrafeLeft = false;   // Y
  bool KeyStrafeRight = false;  // X
  bool KeyPitchUp = false;      // Page Up
  bool KeyPitchDown = false;    // Page Down
  bool KeySelect = false;       // Enter or Space

  // Drawing.
  int32_t DigitX = 0;

  bool operator==(const GameState&) const = default;
};

// a + b for counters that the player can push without bound (Energy with Enter
// held, Horizon with Page Up held): they stop at the ends of the 32-bit range
// instead of overflowing.
inline int32_t AddClamped(int32_t a, int64_t b) {
  const int64_t sum = int64_t(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}
