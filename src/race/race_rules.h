// The small fixed rules of a race that several handlers and the tools share:
// the jump profile, the boost curve, the surface codes, the clock's texts and
// its checkpoint encoding, and the arithmetic that keeps any state in range.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "world/ground.h"

// Surface codes: the height map byte under a probe plus 10.
namespace surface {
constexpr int32_t kDrain = 10;
constexpr int32_t kBoostPad = 71;
constexpr int32_t kRefill = 92;
constexpr int32_t kLanding = 99;
constexpr int32_t kWall = 114;
constexpr int32_t kRoad = 160;
constexpr int32_t kJumpPad = 182;
constexpr int32_t kFinishLine = 193;
constexpr int32_t kLandingHigh = 265;
// Checkpoints 1 .. 7 in driving order; 195 and 200 are not checkpoints.
constexpr std::array<int32_t, 7> kCheckpoints = {194, 196, 197, 198, 199, 201, 202};
}  // namespace surface

// Lift of the vehicle picture for jump steps 1 .. 14 (index 0 is step 1).
constexpr std::array<int32_t, 14> kJumpProfile = {18, 28, 34, 42, 46, 48, 50, 48, 46, 42, 34, 28, 18, 0};

// The steps of a jump; the landing is judged in the step after the last.
constexpr int32_t kJumpSteps = int32_t(kJumpProfile.size());

// The highest lift of the jump profile.
constexpr int32_t kJumpTop = [] {
  int32_t top = 0;
  for (int32_t lift : kJumpProfile) top = lift > top ? lift : top;
  return top;
}();

// The steps a wreck burns before the title menu comes back.
constexpr int32_t kCrashSteps = 40;

// A track's lap count (LapCount, "Lapanz" in its settings): a lap counts at
// the finish line only after checkpoint 7, so the first pass of the line after
// the start counts nothing, and a race of lap count N is N + 1 laps raced,
// ending at the crossing that makes Lap N + 1. More than six would run the
// stamps of that last crossing off the 8 rows of the checkpoint tables.
constexpr int32_t kMinLaps = 0;
constexpr int32_t kMaxLaps = 6;

// The laps a race really runs for a lap count, which a track author writes and
// the display shows as its total.
constexpr int32_t LapsRaced(int32_t lapCount) { return lapCount + 1; }
constexpr int32_t kMinLapsRaced = LapsRaced(kMinLaps);
constexpr int32_t kMaxLapsRaced = LapsRaced(kMaxLaps);

// The rival drives this much slower than the autopilot whose race the track
// builder takes (per mille): its times, and its ghost on the track, are the
// autopilot's made 5 % slower, so that a good player can beat it.
constexpr int kRivalSlackPerMille = 50;

// The gap to the rival shown at most, in hundredths of a second: "5990" is the
// last the four digits of the display show as a sensible time.
constexpr int32_t kGapCap = 5990;

// The vehicle's speed rules: the throttle adds kThrottleStep while the speed is
// below kThrottleLimit (and as much again while a boost runs, at any speed);
// the brake takes kBrakeStep with no floor until the next step's friction;
// friction takes kFriction every step; a boost runs for kBoostSteps steps.
constexpr int32_t kThrottleLimit = 250;
constexpr int32_t kThrottleStep = 3;
constexpr int32_t kBrakeStep = 4;
constexpr int32_t kFriction = 2;
constexpr int32_t kBoostSteps = 21;
// A steering key turns the heading by this much per step (of 2048 to a full
// turn); above kSteerDragSpeed the turn costs kSteerDrag of speed, it slides
// the vehicle outward by kSlideTenths tenths of a cell, and the sky moves
// kSteerSkyScroll pixels against it.
constexpr int32_t kSteerTurn = 50;
constexpr int32_t kSteerDragSpeed = 20;
constexpr int32_t kSteerDrag = 2;
constexpr int32_t kSteerSkyScroll = 45;
// Y and X slide the vehicle sideways by the same tenths of a cell as a turn does.
constexpr int32_t kSlideTenths = 15;
// Page Up and Page Down tilt the view by this many screen rows a step.
constexpr int32_t kPitchStep = 20;
// A quarter turn: the vehicle's right-hand side is its heading plus this.
constexpr int32_t kQuarterTurn = 512;

// Walls: a solid wall puts the vehicle back on its fall-back position and
// divides the speed by kWallSpeedDivisor; a wall with no road beside the
// vehicle pushes it 1/kWallPushDivisor of a cell aside and turns it by kWallTurn.
constexpr int32_t kWallSpeedDivisor = 2;
constexpr int32_t kWallPushDivisor = 2;
constexpr int32_t kWallTurn = 10;

// Energy: a drain or refill strip ahead changes it by kStripEnergy a step, each
// Enter key-down adds kEnterEnergy, and the bar is kEnergyBarPixels long when full.
constexpr int32_t kStripEnergy = 5;
constexpr int32_t kEnterEnergy = 10;
constexpr int32_t kEnergyBarPixels = 100;

// The step looks as far ahead as the ground renderer's probes: it tests the
// surface there, stamps checkpoints there and takes its fall-back position there.
constexpr int32_t kLookAheadCells = kProbeAheadCells;

// The travel factor at a speed, trunc(kStrideScale * sqrt(speed)); a step
// travels a kStrideCellsDivisor-th of it in whole cells.
int32_t StrideOf(int32_t speed);
// The same rule at a speed between whole ones, for a driver's plans.
int32_t StrideAt(double speed);
constexpr int32_t kStrideScale = 10;
constexpr int32_t kStrideCellsDivisor = 12;
// Whole map cells a step travels at a speed.
inline int32_t CellsPerStep(int32_t speed) { return StrideOf(speed) / kStrideCellsDivisor; }

// B(n) = trunc(25 * sqrt(n)): the speed a boost has added after n of its steps.
// A count below 0 (only a hand-made state has one) adds nothing.
int32_t BoostCurve(int32_t n);

// trunc(x) as a 32-bit integer, saturating at the ends of the range; NaN gives 0.
int32_t TruncToInt32(double x);

// v + d modulo 2^32, the way the machine adds positions. The map side divides
// 2^32, so a position that runs over the end of the range lands on the same
// place of the torus.
inline int32_t WrapAdd(int32_t v, int64_t d) { return int32_t(uint32_t(int64_t(v) + d)); }

// One field of a clock text: its decimal digits, with a "0" in front below 10.
std::string ClockField(int32_t field);
// "MM.SS.HH".
std::string ClockText(int32_t minutes, int32_t seconds, int32_t hundredths);
// The clock text of a checkpoint time (minutes * 10000 + seconds * 100 + hundredths).
std::string CheckpointClockText(int32_t value);
// A clock text "MM.SS.HH" as the clock shows it (two digits a field, seconds
// below 60) in hundredths of a second; nothing for any other text.
std::optional<int64_t> ClockTextToHundredths(const std::string& text);
// The clock as one integer whose decimal digits are its three two-digit fields:
// minutes * 10000 + seconds * 100 + hundredths.
int32_t ClockValue(int32_t minutes, int32_t seconds, int32_t hundredths);
// Adds a tenth of a second to a clock with its carries; minutes stop at 99.
void AdvanceClock(int32_t& minutes, int32_t& seconds, int32_t& hundredths);

// A checkpoint time in hundredths of a second, and back (minutes capped at 99).
int64_t ClockValueToHundredths(int32_t value);
int32_t HundredthsToClockValue(int64_t hundredths);
