// The view between two simulation steps: what moves on the screen from one
// step to the next (the camera, its tilt, the sky's scroll, the vehicle's
// lift) taken from the two last steps and placed between them by the time
// since the last. A frame drawn between two Painting frames shows the race
// there; the race itself stays at its steps.
#pragma once

#include <cstdint>

#include "race/game_state.h"

// What a frame shows of a state that moves between steps, and what tells a
// glide from a cut: whether a race runs, whether the vehicle is wrecked, and
// which race it is (a race start counts one on).
struct ViewPose {
  int32_t posX = 0;
  int32_t posY = 0;
  int32_t angle = 0;  // 1/2048 of a turn
  int32_t horizon = 0;
  int32_t skyScroll = 0;
  int32_t jumpHeight = 0;
  bool raceActive = false;
  bool crashed = false;
  uint32_t race = 0;

  bool operator==(const ViewPose&) const = default;
};

// Further than this a step never carries the camera (a boosted step some 16
// cells, a solid wall's step back some 10): a longer way is a jump (a state
// set by hand), shown as it is.
constexpr int64_t kMaxGlideCells = 32;

ViewPose ViewPoseOf(const GameState& state, uint32_t race);

// Whether a frame between `from` and `to` may lie on the way between them: the
// same race on both sides, or the title menu on both, no crash between and no
// jump longer than a step can go (across the map's wrap, the shorter way).
bool Glides(const ViewPose& from, const ViewPose& to);

// The pose elapsedMs after the step that reached `to`, a step lasting stepMs:
// the share elapsedMs / stepMs (0 .. 1) of the way from `from` to `to`, each
// coordinate the shorter way across the map's wrap, the heading across its
// turn, the sky's scroll across its 320 pixels; `to` itself where there is no
// glide. Integers only, rounded toward `from`, so every machine draws the same.
ViewPose PoseBetween(const ViewPose& from, const ViewPose& to, int64_t elapsedMs, int64_t stepMs);

// The pose put into a state (a copy the frame is drawn from).
void PutPose(GameState& view, const ViewPose& pose);
