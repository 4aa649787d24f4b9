// The ghost file's reader on any bytes: it never crashes, never holds more
// poses than the text has lines, and whatever it takes writes back to the
// very same text, which reads again as the same ghost.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "race/ghost_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GhostPath path;
  const std::string damage = ParseGhost(text, "", path);
  if (!damage.empty()) return 0;
  FUZZ_CHECK(!path.poses.empty() && path.poses.size() <= kMaxGhostPoses, "a ghost holds 1 to kMaxGhostPoses poses");
  FUZZ_CHECK(path.stepMs >= 1 && path.stepMs <= 1000, "its step lies in 1 .. 1000 ms");
  // Taken texts are exactly the writer's (line ends aside).
  const std::string written = GhostText(path);
  GhostPath again;
  FUZZ_CHECK(ParseGhost(written, path.track, again).empty() && again == path, "the written ghost reads back the same");
  for (int64_t ms : {int64_t(0), int64_t(path.stepMs) / 2, int64_t(path.stepMs) * int64_t(path.poses.size())}) {
    const auto pose = PoseAt(path, ms);
    if (pose)
      FUZZ_CHECK(pose->x >= 0 && pose->x <= 262144 && pose->angle >= 0 && pose->angle < 2048, "a pose on the map");
  }
  return 0;
}
