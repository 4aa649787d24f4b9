// The one rule for the names of tracks. A track's name becomes part of the
// names of its files (Track\<NAME>G.bmp, track\<NAME>.ini, best\<name>.ini,
// ...), so it is checked wherever it becomes one.
#pragma once

#include <string>
#include <string_view>

// Whether a text may name a track: 1 to 32 letters, digits, '-' and '_'.
// Nothing that could leave the track folders or change the extension passes.
// The command line, the track list, the builder, the ghost files and saved
// states hold to it, and every file name built from a track's name checks it.
bool IsTrackName(std::string_view name);

// The names the track builder gives a track's new files while it writes and
// races them, before they replace the track's own ("_staging-<process>-<n>"):
// track names, so that the game can race them, but no description may take
// one, and the track list leaves them out, since they are no player's track.
inline constexpr const char* kStagingPrefix = "_staging-";
bool IsStagingName(std::string_view name);

// The rule in the words of every message that states it: "1 to 32 letters,
// digits, '-' and '_'".
const char* TrackNameRule();

// The name itself where it becomes part of a file name; a name that is no
// track's raises an Exception saying so, with the rule, before any path is
// made of it: "'../x' is not a track name (1 to 32 letters, ...)".
const std::string& CheckedTrackName(const std::string& name);
