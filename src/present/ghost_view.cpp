// Ghosts in the picture. The ground caster sends the ray of screen column c
// along heading Angle + c - 160 and paints its step j (j map cells out) at row
// 1000 / j + 120 + Horizon; a ghost is found the same way, so that it sits on
// the ground at the very place the ground shows under it.
#include "present/ghost_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "world/tables.h"

namespace {

// The picture's foot ahead of the ghost's camera, in 1/1024 ground steps: its
// full size there.
constexpr int64_t kPictureAhead1024 = int64_t(kPictureAheadSubUnits) * 1024 / 256;
constexpr int64_t kNearest1024 = 1024;         // the ground's first step
constexpr int64_t kFarthest1024 = 512 * 1024;  // and its last

int32_t ToInt32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

GhostPicture Recoloured(const TBitmap& player, Pixel (*colour)(Pixel)) {
  GhostPicture g;
  if (player.Empty()) return g;
  g.width = player.Width();
  g.height = player.Height();
  g.pixels.resize(player.Pixels().size());
  for (size_t i = 0; i < g.pixels.size(); ++i) g.pixels[i] = colour(player.Pixels()[i]);
  g.opaque = player.Transparent ? player.OpaqueMask() : std::vector<uint8_t>(g.pixels.size(), 1);
  return g;
}

Pixel Own(Pixel p) { return p; }

// A cold blue of the pixel's brightness, so that the best lap never looks like
// the player's red or the rival.
Pixel ColdBlue(Pixel p) {
  const int light = (PixelRed(p) * 77 + PixelGreen(p) * 150 + PixelBlue(p) * 29) >> 8;
  return MakePixel(uint8_t(light / 3), uint8_t(std::min(255, light * 3 / 4 + 40)), uint8_t(std::min(255, light + 70)));
}

// The even mix of two pixels, each channel rounded down.
Pixel Half(Pixel under, Pixel over) { return ((under & 0xFEFEFE) >> 1) + ((over & 0xFEFEFE) >> 1); }

void DrawScaled(const TDeviceContext& dc, const GhostSprite& s, const GhostPicture& p) {
  if (p.width <= 0 || p.height <= 0 || s.width <= 0 || s.height <= 0) return;
  const int64_t left = int64_t(s.column) - s.width / 2;
  const int64_t top = int64_t(s.row) - s.height - s.lift;
  const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(dc.width, left + s.width);
  const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(dc.height, top + s.height);
  if (x0 >= x1 || y0 >= y1) return;
  // The picture's column under each screen column, worked out once.
  std::vector<size_t> across(size_t(x1 - x0));
  for (int64_t x = x0; x < x1; ++x) across[size_t(x - x0)] = size_t((x - left) * p.width / s.width);
  for (int64_t y = y0; y < y1; ++y) {
    const size_t from = size_t((y - top) * p.height / s.height) * size_t(p.width);
    const uint8_t* opaque = p.opaque.data() + from;
    const Pixel* colour = p.pixels.data() + from;
    Pixel* row = dc.pixels + size_t(y) * size_t(dc.stride) + x0;
    for (size_t i = 0; i < across.size(); ++i)
      if (opaque[across[i]]) row[i] = Half(row[i], colour[across[i]]);
  }
}

}  // namespace

GhostSprite ProjectGhost(int32_t posX, int32_t posY, int32_t angle, int32_t horizon, const GhostPose& ghost,
                         int32_t pictureWidth, int32_t pictureHeight) {
  GhostSprite s;
  const int32_t a = angle & 2047;
  const int32_t g = ghost.angle & 2047;
  const int64_t footX = int64_t(ghost.x) + int64_t(kPictureAheadSubUnits) * CosTab[g] / 256;
  const int64_t footY = int64_t(ghost.y) + int64_t(kPictureAheadSubUnits) * SinTab[g] / 256;
  const int64_t vx = WrapDelta(posX, footX), vy = WrapDelta(posY, footY);
  if (vx * CosTab[a] + vy * SinTab[a] <= 0) return s;  // behind the camera

  // The ray a quarter turn either side of the heading whose side of the foot
  // changes: larger headings lie to the right, where the cross product of the
  // ray and the foot turns from positive to 0 and below.
  auto side = [&](int32_t offset) {
    const int32_t r = (a + offset) & 2047;
    return int64_t(CosTab[r]) * vy - int64_t(SinTab[r]) * vx;
  };
  int32_t lo = -511, hi = 511;
  if (side(lo) <= 0 || side(hi) > 0) return s;  // beyond a quarter turn
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (side(mid) <= 0) hi = mid;
    else lo = mid + 1;
  }
  // Of the rays on either side, the one that passes nearest; the truncated
  // tables make some neighbours parallel (heading 2047 runs as 0, a little
  // shorter), and then the longer ray, nearer the true heading, wins.
  auto length2 = [&](int32_t offset) {
    const int32_t r = (a + offset) & 2047;
    return int64_t(CosTab[r]) * CosTab[r] + int64_t(SinTab[r]) * SinTab[r];
  };
  auto apart = [&](int32_t offset) { return std::fabs(double(side(offset))) / std::sqrt(double(length2(offset))); };
  int32_t best = lo;
  for (int32_t offset : {lo - 1, lo + 1}) {
    if (offset > 511) continue;
    const double d = apart(offset), b = apart(best);
    if (d < b || (d == b && length2(offset) > length2(best))) best = offset;
  }
  lo = best;
  const int32_t r = (a + lo) & 2047;
  const int64_t along = vx * CosTab[r] + vy * SinTab[r];
  const int64_t steps1024 = along * 1024 / length2(lo);
  if (steps1024 < kNearest1024 || steps1024 > kFarthest1024) return s;

  s.visible = true;
  s.column = 160 + lo;
  s.steps1024 = steps1024;
  s.row = ToInt32(1000 * 1024 / steps1024 + 120 + int64_t(horizon));
  auto scaled = [&](int64_t size) { return int32_t(std::max<int64_t>(1, size * kPictureAhead1024 / steps1024)); };
  s.width = scaled(pictureWidth);
  s.height = scaled(pictureHeight);
  s.lift = int32_t(int64_t(std::max(0, ghost.lift)) * kPictureAhead1024 / steps1024);
  return s;
}

GhostPicture RivalGhostPicture(const TBitmap& player) { return Recoloured(player, Own); }

GhostPicture BestLapGhostPicture(const TBitmap& player) { return Recoloured(player, ColdBlue); }

void DrawGhosts(TCanvas& canvas, int32_t posX, int32_t posY, int32_t angle, int32_t horizon,
                std::span<const GhostDraw> ghosts) {
  struct Placed {
    GhostSprite sprite;
    const GhostPicture* picture;
  };
  std::vector<Placed> placed;
  for (const GhostDraw& g : ghosts) {
    if (g.picture == nullptr) continue;
    const GhostSprite s = ProjectGhost(posX, posY, angle, horizon, g.pose, g.picture->width, g.picture->height);
    if (s.visible) placed.push_back({s, g.picture});
  }
  if (placed.empty()) return;
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.sprite.steps1024 > b.sprite.steps1024; });
  const TDeviceContext dc = canvas.Handle();
  for (const Placed& p : placed) DrawScaled(dc, p.sprite, *p.picture);
}
