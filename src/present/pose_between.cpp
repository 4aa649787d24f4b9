// The view between two steps: see pose_between.h.
#include "present/pose_between.h"

#include <algorithm>
#include <cstdlib>

#include "race/race_rules.h"
#include "world/tables.h"

namespace {

// Places a drawn frame's view between the poses of two simulation steps. ViewPoseOf reads a pose
// from a state, PoseBetween blends two where Glides allows it, and PutPose writes the result into
// a state for drawing. Nothing is kept between calls, so the caller supplies both poses.
constexpr int64_t kTurn = 2048;
constexpr int64_t kSkyPeriod = 320;  // the sky's scroll comes back into range by this (SkyScrollInRange)
constexpr int64_t kCellUnits = 256;

// b - a the shorter way round a circle of `period`: -period / 2 .. period / 2 - 1.
int64_t RoundDelta(int64_t a, int64_t b, int64_t period) {
  // The remainder keeps the sign of b - a, so either correction may be needed: from 2040 to 8 with
  // period 2048, -2032 becomes 16.
  int64_t d = (b - a) % period;
  if (d >= period / 2) d -= period;
  if (d < -period / 2) d += period;
  return d;
}

}  // namespace

ViewPose ViewPoseOf(const GameState& s, uint32_t race) {
  ViewPose p;
  p.posX = s.PosX;
  p.posY = s.PosY;
  p.angle = s.Angle;
  p.horizon = s.Horizon;
  p.skyScroll = s.SkyScroll;
  p.jumpHeight = s.JumpHeight;
  p.raceActive = s.RaceActive;
  p.crashed = s.Crashed;
  p.race = race;
  return p;
}

bool Glides(const ViewPose& from, const ViewPose& to) {
  if (from.raceActive != to.raceActive || from.race != to.race || from.crashed != to.crashed) return false;
  const int64_t far = kMaxGlideCells * kCellUnits;
  return std::abs(WrapDelta(from.posX, to.posX)) <= far && std::abs(WrapDelta(from.posY, to.posY)) <= far;
}

ViewPose PoseBetween(const ViewPose& from, const ViewPose& to, int64_t elapsedMs, int64_t stepMs) {
  // Both the clamp and the division below need a positive step length.
  if (stepMs <= 0 || !Glides(from, to)) return to;
  const int64_t part = std::clamp<int64_t>(elapsedMs, 0, stepMs);
  // Multiplying first keeps small moves: 10 units at 5 of 20 ms give 2, where dividing first would
  // give 0.
  auto along = [&](int64_t delta) { return delta * part / stepMs; };
  ViewPose p = to;
  p.posX = WrapAdd(from.posX, along(WrapDelta(from.posX, to.posX)));
  p.posY = WrapAdd(from.posY, along(WrapDelta(from.posY, to.posY)));
  p.angle = int32_t((from.angle + along(RoundDelta(from.angle, to.angle, kTurn))) & (kTurn - 1));
  p.skyScroll = int32_t(from.skyScroll + along(RoundDelta(from.skyScroll, to.skyScroll, kSkyPeriod)));
  p.horizon = int32_t(from.horizon + along(int64_t(to.horizon) - from.horizon));
  p.jumpHeight = int32_t(from.jumpHeight + along(int64_t(to.jumpHeight) - from.jumpHeight));
  return p;
}

// The pose's raceActive, crashed and race are not written back.
void PutPose(GameState& view, const ViewPose& pose) {
  view.PosX = pose.posX;
  view.PosY = pose.posY;
  view.Angle = pose.angle;
  view.Horizon = pose.horizon;
  view.SkyScroll = pose.skyScroll;
  view.JumpHeight = pose.jumpHeight;
}
