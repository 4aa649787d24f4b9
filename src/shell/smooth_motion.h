// Smooth motion, an extra the player asks for (--smooth): at every refresh of
// the display a frame of its own, the race placed between its last two steps
// by the time since the last (pose_between.h), while the race itself stays at
// its steps. Such a frame is drawn from a copy of the game's state on a
// picture and a palette buffer of its own: it writes nothing of the game's,
// neither the state nor the window's picture, and leaves the journal alone, so
// a race ends in the same state, byte for byte, with smooth motion or without.
// The frames the Painting timer draws stay exactly as they are; where this
// draws nothing (off, paused, counting down, the race's end holding its
// frame, before the first step) the window shows them as ever.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/canvas.h"
#include "present/pose_between.h"
#include "world/dib256.h"

class Game;

class SmoothMotion {
public:
  explicit SmoothMotion(Game& game) : game_(game) {}

  // Whether the frames between steps are drawn; set at the start-up from
  // --smooth and changed at any moment between frames (the options page).
  bool enabled = false;

  // After each handler that moves what a frame shows (the step, the title
  // menu's tick), at the application's time nowMs: the pose the game has now
  // becomes the last, the one before it the one before (two handlers of one
  // moment give one pose, the later).
  void AfterMove(int64_t nowMs);
  // A race begins: no frame lies on a way from before it.
  void AtRaceStart() { ++race_; }

  // At a refresh of the display, at time nowMs: the frame between the last
  // two poses, or null where the window shows the Painting frames.
  const TCanvas* FrameAt(int64_t nowMs);

  // The pose such a frame shows at nowMs; none where it draws none.
  std::optional<ViewPose> PoseAt(int64_t nowMs) const;

private:
  struct Kept {
    ViewPose pose;
    int64_t ms = 0;
  };
  bool Draws() const;
  // The pose at nowMs and how far behind the last step it lies.
  std::optional<ViewPose> Between(int64_t nowMs, int64_t& behindMs) const;
  void FollowTheBuffer();

  Game& game_;
  uint32_t race_ = 0;
  std::optional<Kept> before_, last_;
  std::unique_ptr<TCanvas> canvas_;  // these frames, the size of the window's picture
  TDIB256 dib_;                      // their ground, in the size and colours of the game's buffer
};
