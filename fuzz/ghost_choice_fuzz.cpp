// The ghosts' choice (ghosts.ini) on any bytes in a scratch player's folder:
// it never crashes; a file reads as one of the four choices or as damaged,
// never both; and a choice remembered over a file that was not damaged reads
// back as remembered, the file's other lines left to the INI file's rules.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "shell/ghost_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::ScratchFolder();
  {
    std::ofstream out(folder / kGhostChoiceFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const GhostChoiceRead read = ReadGhostChoiceFile(folder);
  FUZZ_CHECK(read.show.has_value() == read.damage.empty(), "a choice or a reason, never both");
  if (!read.show) return 0;
  FUZZ_CHECK(GhostShowFromName(GhostShowName(*read.show)) == read.show, "the choice has its name");
  const GhostShow next = NextGhostShow(*read.show);
  RememberGhostChoice(folder, next);
  const GhostChoiceRead again = ReadGhostChoiceFile(folder);
  FUZZ_CHECK(again.damage.empty() && again.show == next, "the remembered choice reads back");
  return 0;
}
