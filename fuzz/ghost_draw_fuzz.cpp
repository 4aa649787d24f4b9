// A ghost file on any bytes, read as a race reads the best lap's, and what it
// holds drawn into a frame as the game draws its ghosts: the camera at one
// moment of the path, the ghosts at others. It never crashes; a ghost the
// projection hides leaves the frame as it was, and one it shows changes no
// pixel outside the place it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_support.h"
#include "present/ghost_view.h"
#include "race/ghost_path.h"
#include "world/tables.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A picture the size of the player's, opaque but for a hole, in two colours.
GhostPicture Picture(Pixel colour) {
  GhostPicture p;
  p.width = 64;
  p.height = 40;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      p.pixels.push_back((x + y) % 2 ? colour : 0x102030);
      p.opaque.push_back(x < 4 || x >= 60 || y < 4 || y >= 36 ? 0 : 1);
    }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = (BuildTables(), true);
  (void)tables;
  static const GhostPicture rival = Picture(0xE04040), best = Picture(0x4060E0);
  const std::filesystem::path file = fuzz::ScratchFolder() / "fuzz.ghost";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const GhostRead read = ReadGhostFile(file, "");
  FUZZ_CHECK(read.found, "a file that is there is found");
  FUZZ_CHECK(read.path.has_value() == read.damage.empty(), "a ghost or a reason, never both");
  if (!read.path) return 0;
  const GhostPath& path = *read.path;

  const uint64_t h = fuzz::Hash(data, size);
  const int64_t length = int64_t(path.stepMs) * int64_t(path.poses.size() - 1);
  const auto at = [&](int shift) { return length > 0 ? int64_t((h >> shift) % uint64_t(length + 1)) : 0; };
  const std::optional<GhostPose> camera = PoseAt(path, at(0));
  FUZZ_CHECK(camera.has_value(), "the path has a pose at every moment of its length");
  const int32_t horizon = int32_t((h >> 56) % 121) - 80;  // where Page Up and Down take it
  std::vector<GhostDraw> ghosts;
  for (int shift : {16, 32})
    if (const auto pose = PoseAt(path, at(shift))) ghosts.push_back({*pose, shift == 16 ? &rival : &best});
  ghosts.push_back({path.poses.back(), &best});

  static TCanvas canvas(kWidth, kHeight);
  static std::vector<Pixel> before;
  const TDeviceContext dc = canvas.Handle();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) dc.pixels[size_t(y) * size_t(dc.stride) + size_t(x)] = Pixel(x * 0x010203 + y);
  before = canvas.Pixels();
  DrawGhosts(canvas, camera->x, camera->y, camera->angle, horizon, ghosts);

  // Where each ghost may draw: its place on the screen, lifted in a jump.
  int64_t x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
  for (const GhostDraw& g : ghosts) {
    const GhostSprite s =
        ProjectGhost(camera->x, camera->y, camera->angle, horizon, g.pose, g.picture->width, g.picture->height);
    if (!s.visible) continue;
    const int64_t left = int64_t(s.column) - s.width / 2, top = int64_t(s.row) - s.height - s.lift;
    x0 = std::min(x0, left), x1 = std::max(x1, left + s.width);
    y0 = std::min(y0, top), y1 = std::max(y1, top + s.height);
  }
  const std::vector<Pixel>& after = canvas.Pixels();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = size_t(y) * size_t(dc.stride) + size_t(x);
      if (after[i] != before[i])
        FUZZ_CHECK(x >= x0 && x < x1 && y >= y0 && y < y1, "a ghost draws only where it was placed");
    }
  return 0;
}
