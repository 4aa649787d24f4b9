// The player's options (options.ini) on any bytes in a scratch player's
// folder: it never crashes; a file reads as settings within their ranges or
// as damaged, and a damaged one gives the defaults; settings remembered over
// a file that was not damaged read back as remembered.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "shell/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::ScratchFolder();
  {
    std::ofstream out(folder / kOptionsFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const SettingsRead read = ReadSettingsFile(folder);
  const PlayerSettings& s = read.settings;
  if (!read.damage.empty()) {
    FUZZ_CHECK(s == PlayerSettings{}, "a damaged file gives the defaults");
    return 0;
  }
  FUZZ_CHECK(s.volume >= kMinVolume && s.volume <= kMaxVolume, "the volume within its range");
  FUZZ_CHECK(s.scale >= kMinScale && s.scale <= kMaxScale, "the scale within its range");
  PlayerSettings next = s;
  next.volume = s.volume == kMaxVolume ? kMinVolume : s.volume + 1;
  next.ghosts = NextGhostShow(s.ghosts);
  SetStyle(next, StyleOf(s) == GameStyle::Modern ? GameStyle::Classic : GameStyle::Modern);
  RememberPlayerSettings(folder, next);
  const SettingsRead again = ReadSettingsFile(folder);
  FUZZ_CHECK(again.damage.empty() && again.settings == next, "the remembered settings read back");
  return 0;
}
