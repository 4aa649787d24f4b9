// What a recording was played on: a digest of the game data, so that a replay
// on other data (a track built since, a picture changed) is told apart from
// one on the same data before anything of it runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A digest (platform/digest.h) of the game data in the folders, in order:
// every plain file under each folder's pictures (gfx), sounds (sfx) and track
// folders (Track, track), in any letter case, by its name relative to its
// folder and the digest of its bytes, in name order. Left out is what the game writes
// itself: the race record (track\last.ini) and the writers' temporaries and
// other hidden files. A file that cannot be read counts by its name alone.
// A relative name holds no line break the game would make.
std::string GameDataDigest(const std::vector<std::filesystem::path>& folders);
