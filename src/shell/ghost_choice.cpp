// The ghosts a race shows, their cycle on G and their memory in the player's folder.
#include "shell/ghost_choice.h"

#include <cstdio>
#include <system_error>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/message_table.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

GhostShow NextGhostShow(GhostShow show) {
  switch (show) {
    case GhostShow::Off: return GhostShow::Rival;
    case GhostShow::Rival: return GhostShow::BestLap;
    case GhostShow::BestLap: return GhostShow::Both;
    case GhostShow::Both: return GhostShow::Off;
  }
  return GhostShow::Off;
}

bool ShowsRival(GhostShow show) { return show == GhostShow::Rival || show == GhostShow::Both; }
bool ShowsBestLap(GhostShow show) { return show == GhostShow::BestLap || show == GhostShow::Both; }

const char* GhostShowName(GhostShow show) {
  switch (show) {
    case GhostShow::Off: return "off";
    case GhostShow::Rival: return "rival";
    case GhostShow::BestLap: return "best";
    case GhostShow::Both: return "both";
  }
  return "off";
}

std::string GhostShowNotice(GhostShow show) {
  switch (show) {
    case GhostShow::Off: return Words(Msg::GhostsOff);
    case GhostShow::Rival: return Words(Msg::GhostsRival);
    case GhostShow::BestLap: return Words(Msg::GhostsBestLap);
    case GhostShow::Both: return Words(Msg::GhostsBoth);
  }
  return Words(Msg::GhostsOff);
}

std::optional<GhostShow> GhostShowFromName(const std::string& name) {
  const std::string lower = LowerCase(name);
  for (GhostShow show : {GhostShow::Off, GhostShow::Rival, GhostShow::BestLap, GhostShow::Both})
    if (lower == GhostShowName(show)) return show;
  return std::nullopt;
}

GhostChoiceRead ReadGhostChoiceFile(const fs::path& folder) {
  GhostChoiceRead read;
  const TMemIniFile ini(kGhostChoiceFileName, folder);
  read.damage = ini.ReadFailure();
  if (!read.damage.empty()) return read;
  if (!ini.Found()) {
    read.show = GhostShow::Off;
    return read;
  }
  const std::string text = ini.ReadString("Ghosts", "Show", "off");
  read.show = GhostShowFromName(text);
  if (!read.show) read.damage = "Show=" + text + " is none of off, rival, best and both";
  return read;
}

namespace {

// A damaged choice is the player's file as the best times are: moved aside,
// never written over, and named with the name it was kept under. False when it
// could not be moved: it is then left as it is (named once a run), unwritten.
bool SetAsideIfDamaged(const fs::path& folder, const std::string& why) {
  if (why.empty()) return true;
  const fs::path file = ResolveGameNameIn(folder, kGhostChoiceFileName);
  const MovedAside moved = MoveAsideDamaged(file);
  if (!moved.keptAs.empty()) {
    std::fprintf(stderr, "plinor: the ghosts' choice %s is damaged (%s): kept as %s, no ghosts\n", file.c_str(),
                 why.c_str(), moved.keptAs.c_str());
    return true;
  }
  if (!moved.failedBefore)
    std::fprintf(stderr,
                 "plinor: the ghosts' choice %s is damaged (%s) and could not be moved aside (%s): left as it is, no "
                 "ghosts\n",
                 file.c_str(), why.c_str(), moved.failure.c_str());
  return false;
}

}  // namespace

GhostShow ReadGhostChoice(const fs::path& folder) {
  if (folder.empty()) return GhostShow::Off;
  const GhostChoiceRead read = ReadGhostChoiceFile(folder);
  if (read.show) return *read.show;
  SetAsideIfDamaged(folder, read.damage);
  return GhostShow::Off;
}

void RememberGhostChoice(const fs::path& folder, GhostShow show) {
  if (folder.empty()) return;
  // Damaged since it was read: kept aside before the new choice takes its place.
  if (const GhostChoiceRead read = ReadGhostChoiceFile(folder); !read.show && !SetAsideIfDamaged(folder, read.damage))
    return;
  try {
    std::error_code error;
    fs::create_directories(folder, error);
    TMemIniFile ini(kGhostChoiceFileName, folder);
    ini.WriteString("Ghosts", "Show", GhostShowName(show));
    ini.UpdateFile();
  } catch (const Exception& error) {
    std::fprintf(stderr, "plinor: the ghosts' choice is not remembered: %s\n", error.what());
  }
}
