// Smooth motion: the frames between the steps, drawn from a copy of the state
// (see smooth_motion.h).
#include "shell/smooth_motion.h"

#include <algorithm>

#include "present/frame_composer.h"
#include "present/results_screen.h"
#include "shell/game.h"

void SmoothMotion::AfterMove(int64_t nowMs) {
  const ViewPose now = ViewPoseOf(game_.state, race_);
  if (last_ && last_->ms == nowMs) {
    last_->pose = now;
    return;
  }
  before_ = last_;
  last_ = Kept{now, nowMs};
}

// Paused, asking whether to leave, under the results or counting down, the
// Painting frame is the one to see.
bool SmoothMotion::Draws() const {
  return enabled && last_ && game_.dib && game_.window.image.Surface() != nullptr && !game_.window.Paused() &&
         game_.end.Idle() && !game_.countdown.Counting();
}

// The state as it is now, where it went from the last pose by a way no step
// goes (a race started by a key, a state set by hand); otherwise between the
// last two poses. The state's camera wrapped by a frame is still on the way.
std::optional<ViewPose> SmoothMotion::Between(int64_t nowMs, int64_t& behindMs) const {
  behindMs = 0;
  if (!Draws()) return std::nullopt;
  const ViewPose live = ViewPoseOf(game_.state, race_);
  if (!Glides(last_->pose, live)) return live;
  if (!before_ || !Glides(before_->pose, last_->pose)) return last_->pose;
  const int64_t stepMs = std::max<int64_t>(game_.window.StepMs(), 1);
  behindMs = stepMs - std::clamp<int64_t>(nowMs - last_->ms, 0, stepMs);
  return PoseBetween(before_->pose, last_->pose, nowMs - last_->ms, stepMs);
}

std::optional<ViewPose> SmoothMotion::PoseAt(int64_t nowMs) const {
  int64_t behindMs = 0;
  return Between(nowMs, behindMs);
}

// The buffer of these frames has the game buffer's size and the colours its
// picture is shown in (a track's palette comes with its maps).
void SmoothMotion::FollowTheBuffer() {
  const TDIB256& shown = *game_.dib;
  if (dib_.Width() != shown.Width() || dib_.Height() != shown.Height() || !dib_.Bits()) {
    dib_.SetWidth(shown.Width());
    dib_.SetHeight(shown.Height());
    dib_.AllocateBits();
  }
  if (dib_.ShownPalette() == shown.ShownPalette()) return;
  for (size_t i = 0; i < shown.LogPalette().size(); ++i) {
    const TPaletteEntry& e = shown.LogPalette()[i];
    dib_.SetPaletteEntry(int32_t(i), uint32_t(e.peRed) + uint32_t(e.peGreen) * 256 + uint32_t(e.peBlue) * 65536);
  }
  dib_.UpdatePalette();
}

// Drawn as Game::Paint draws, on a copy: the frame's own writes go to the
// copy, the overlays read what their parts keep.
const TCanvas* SmoothMotion::FrameAt(int64_t nowMs) {
  int64_t behindMs = 0;
  const std::optional<ViewPose> pose = Between(nowMs, behindMs);
  if (!pose) return nullptr;
  const TCanvas& picture = *game_.window.image.Surface();
  if (!canvas_ || canvas_->Width() != picture.Width() || canvas_->Height() != picture.Height())
    canvas_ = std::make_unique<TCanvas>(picture.Width(), picture.Height());
  FollowTheBuffer();
  GameState view = game_.state;
  PutPose(view, *pose);
  const FramePrep prep = PrepareFrame(view, game_.maps);
  ComposeFrame(*canvas_, dib_, view, game_.pictures, game_.maps, prep,
               game_.ghosts.ToDraw(view, game_.window.StepMs(), behindMs));
  game_.end.DrawCrashCause(*canvas_);
  game_.menuTrack.DrawName(*canvas_);
  const ComfortNotice& notice = game_.comforts.notice;
  if (notice.FramesLeft() > 0) DrawNotice(*canvas_, notice.Text(), ComfortNotice::Top(view));
  game_.countdown.DrawSign(*canvas_);
  return canvas_.get();
}
