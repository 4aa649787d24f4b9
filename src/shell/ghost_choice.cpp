// The ghosts a race shows, their cycle on G and their memory in the player's folder.
#include "shell/ghost_choice.h"

#include <cstdio>
#include <system_error>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"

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
    case GhostShow::Off: return "ghosts: off";
    case GhostShow::Rival: return "ghosts: rival";
    case GhostShow::BestLap: return "ghosts: best lap";
    case GhostShow::Both: return "ghosts: rival and best lap";
  }
  return "ghosts: off";
}

std::optional<GhostShow> GhostShowFromName(const std::string& name) {
  const std::string lower = LowerCase(name);
  for (GhostShow show : {GhostShow::Off, GhostShow::Rival, GhostShow::BestLap, GhostShow::Both})
    if (lower == GhostShowName(show)) return show;
  return std::nullopt;
}

GhostShow ReadGhostChoice(const fs::path& folder) {
  if (folder.empty()) return GhostShow::Off;
  const TMemIniFile ini(kGhostChoiceFileName, folder);
  std::string why = ini.ReadFailure();
  std::optional<GhostShow> show = GhostShow::Off;
  if (why.empty() && ini.Found()) {
    const std::string text = ini.ReadString("Ghosts", "Show", "off");
    show = GhostShowFromName(text);
    if (!show) why = "Show=" + text + " is none of off, rival, best and both";
  }
  if (why.empty()) return *show;
  static bool named = false;
  if (!named)
    std::fprintf(stderr, "plinor: the ghosts' choice %s is not read (%s): no ghosts\n",
                 ResolveGameNameIn(folder, kGhostChoiceFileName).c_str(), why.c_str());
  named = true;
  return GhostShow::Off;
}

void RememberGhostChoice(const fs::path& folder, GhostShow show) {
  if (folder.empty()) return;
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
