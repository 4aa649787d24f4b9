// The frame composer: every Painting tick builds one whole picture, back to
// front: the ground from the camera, the scrolling sky, the title and menu
// buttons the flags ask for, and in a race the vehicle (or its explosion) and
// the head-up display. The window shows the surface only once the handler has
// returned, so a half-drawn frame is never seen.
#include "present/frame_composer.h"

#include <algorithm>

#include "present/hud.h"
#include "race/race_rules.h"
#include "world/ground.h"

namespace {

// The title and menu pictures in drawing order: all plain buttons before the
// highlighted ones, which lie over them at the same place.
struct Overlay {
  bool GameState::*flag;
  TBitmap Catalogue::*picture;
  int x, y;
};

constexpr Overlay kOverlays[] = {
    {&GameState::ShowTitle, &Catalogue::BmpTitle, 40, 5},
    {&GameState::ShowTitle, &Catalogue::BmpNotice, 40, 210},
    {&GameState::ShowStart, &Catalogue::BmpStart, 92, 84},
    {&GameState::ShowOptions, &Catalogue::BmpOptions, 111, 124},
    {&GameState::ShowExit, &Catalogue::BmpExit, 100, 164},
    {&GameState::ShowStartSel, &Catalogue::BmpStartSel, 92, 84},
    {&GameState::ShowOptionsSel, &Catalogue::BmpOptionsSel, 111, 124},
    {&GameState::ShowExitSel, &Catalogue::BmpExitSel, 100, 164},
};

// The top rows that the sky covers whole in a frame whose scroll is already in
// range: an opaque panorama whose two copies together span the surface. The
// ground is not converted there, since every pixel of it would be drawn over.
int RowsUnderTheSky(const TBitmap& sky, int32_t scroll, const TCanvas& canvas) {
  if (sky.Transparent || sky.Empty()) return 0;
  if (scroll > 0 || int64_t(scroll) + 2 * int64_t(sky.Width()) < canvas.Width()) return 0;
  return std::min(sky.Height(), canvas.Height());
}

}  // namespace

int32_t SkyScrollInRange(int32_t scroll) {
  // One correction each way per frame: a value far out of range comes back over several frames.
  if (scroll > 0) scroll -= 320;
  if (scroll < -320) scroll += 320;
  return scroll;
}

FramePrep PrepareFrame(GameState& s, const TrackMaps& maps) {
  FramePrep prep;
  SampleGround(CameraRefs{s.PosX, s.PosY, s.Angle}, maps, ProbeRefs{s.ProbeAhead, s.ProbeLeft, s.ProbeRight});
  s.SkyScroll = SkyScrollInRange(s.SkyScroll);
  if (s.RaceActive) prep.hudCursor = SettleHud(s);
  return prep;
}

void ComposeFrame(TCanvas& canvas, TDIB256& dib, const GameState& s, const Catalogue& p, const TrackMaps& maps,
                  const FramePrep& prep, std::span<const GhostDraw> ghosts) {
  // 1, 2. The ground, and the frame buffer copied over the whole surface, but
  // for the rows the sky then covers.
  CastGround(s.PosX, s.PosY, s.Angle, s.Horizon, maps, dib);
  TDeviceContext ground = canvas.Handle();
  const int hidden = RowsUnderTheSky(p.BmpSky, s.SkyScroll, canvas);
  ground.pixels += size_t(hidden) * size_t(ground.stride);
  ground.height -= hidden;
  dib.Draw(ground, 0, -hidden);

  // 3, 4. The sky, twice side by side so the panorama repeats without a gap.
  canvas.Draw(s.SkyScroll, 0, p.BmpSky);
  const int64_t second = int64_t(s.SkyScroll) + p.BmpSky.Width();
  if (second < canvas.Width()) canvas.Draw(int(second), 0, p.BmpSky);

  // 5. Title and menu.
  for (const Overlay& o : kOverlays)
    if (s.*o.flag) canvas.Draw(o.x, o.y, p.*o.picture);

  // 6. The race: the ghosts on the ground, then the vehicle with its shadow,
  // or the explosion's first eleven pictures and then nothing until the menu
  // returns; the display over all.
  if (!s.RaceActive) return;
  DrawGhosts(canvas, s.PosX, s.PosY, s.Angle, s.Horizon, ghosts);
  if (!s.Crashed || s.AnimFrame >= kCrashSteps) {
    canvas.Draw(131, 210, p.BmpShadow);
    canvas.Draw(117, 180 - s.JumpHeight, p.BmpPlayer);
  } else if (s.AnimFrame >= 0 && s.AnimFrame < int32_t(p.BmpBoom.size())) {
    canvas.Draw(110, 150, p.BmpBoom[size_t(s.AnimFrame)]);
  }
  DrawHud(canvas, s, p, prep.hudCursor);
}
