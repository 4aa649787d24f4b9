// Which ghosts a race shows: none (the game as it always was), the rival's,
// the player's best lap, or both. G cycles through them in that order; the
// choice is remembered with the player's other options in options.ini
// (player_settings.h), and --ghost sets it for one run. ghosts.ini, beside
// best\, is where it was remembered before: read once for a player who has it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

enum class GhostShow { Off, Rival, BestLap, Both };

// off -> rival -> best -> both -> off.
GhostShow NextGhostShow(GhostShow show);
bool ShowsRival(GhostShow show);
bool ShowsBestLap(GhostShow show);

// "off", "rival", "best", "both", as --ghost and the file write them; a name
// matched without regard to letter case, nothing for any other text.
const char* GhostShowName(GhostShow show);
std::optional<GhostShow> GhostShowFromName(const std::string& name);

// What the player is told for a moment after G: "ghosts: rival" and the like.
std::string GhostShowNotice(GhostShow show);

// The file in the player's folder: [Ghosts] Show=<name>.
inline constexpr const char* kGhostChoiceFileName = "ghosts.ini";

// What the file in `folder` holds, only read: the choice (off when there is
// no file or no Show), or nothing with `damage` saying why not.
struct GhostChoiceRead {
  std::optional<GhostShow> show;
  std::string damage;
};
GhostChoiceRead ReadGhostChoiceFile(const std::filesystem::path& folder);

// The choice remembered in `folder`; off when there is none (an empty folder:
// the run keeps nothing). A file that cannot be read or holds another value
// reads as off and is moved aside as damaged best times are ("ghosts.ini.damaged"
// or the first free "-2", "-3", ...), named on standard error with that name.
GhostShow ReadGhostChoice(const std::filesystem::path& folder);

// Remembers the choice in `folder`, replacing the file in one atomic step and
// making the folder it needs; a damaged file there is first moved aside (and
// one that cannot be is left as it is, unwritten). A failure is named on
// standard error and the choice holds for this run all the same. An empty
// folder keeps nothing.
void RememberGhostChoice(const std::filesystem::path& folder, GhostShow show);
