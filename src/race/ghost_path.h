// A ghost: a race driven before, as the vehicle's pose at every simulation
// step, replayed beside the race that runs now. It never touches the game
// state: it is only drawn. The rival's ghost is the autopilot's race that the
// track builder kept with the track (track\<name>.ghost beside the settings);
// the best lap's is the player's fastest lap, kept with the best times
// (best\<name>.ghost in the player's folder).
//
// The ghost file is text, one item a line, lines ending in "\n" (a "\r"
// before it is allowed), nothing before the first line or after the last:
//
//     plinor-ghost 1            the format and its version
//     track Demo                the track it was driven on (letter case aside):
//                               a track's name (IsTrackName)
//     build 0123456789abcdef    only in the rival's ghost, which the track
//                               builder writes: the build of the track it was
//                               driven on, as the track's settings name it
//                               ([Bau] Nummer), 16 hexadecimal digits in small letters
//     step-ms 50                the time from one pose to the next, 1 .. 1000 ms
//     poses 1285                how many pose lines follow, 1 .. kMaxGhostPoses
//     131072 100864 1536 0      one pose a line: PosX PosY Angle Lift
//     ...
//
// A pose is the camera of the ghost's vehicle after a step, as the game keeps
// its own: PosX and PosY in sub-units on the map (0 .. 262144, wrapped), the
// heading Angle (0 .. 2047) and the lift of its picture in a jump (JumpHeight,
// 0 .. kJumpTop). The first pose is the one before the first step. Numbers are
// decimal digits only, separated by one space. A file larger than
// kMaxGhostBytes is refused unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GhostPose {
  int32_t x = 0;      // PosX, sub-units
  int32_t y = 0;      // PosY
  int32_t angle = 0;  // heading, 0 .. 2047
  int32_t lift = 0;   // JumpHeight, pixels
  bool operator==(const GhostPose&) const = default;
};

struct GhostPath {
  std::string track;
  int32_t stepMs = 0;
  std::vector<GhostPose> poses;
  std::string build;  // the build of the track it was driven on; empty: none named
  bool operator==(const GhostPath&) const = default;
};

// An hour of poses at 20 steps a second, more than twice over; and the bytes
// that many of the longest pose lines take, rounded up.
constexpr size_t kMaxGhostPoses = 150000;
constexpr size_t kMaxGhostBytes = size_t(4) << 20;

// The pose of a vehicle as a ghost keeps it: position wrapped onto the map,
// heading reduced.
GhostPose PoseOf(int32_t posX, int32_t posY, int32_t angle, int32_t jumpHeight);

// Where the ghost is `ms` after its first pose: between the two poses around
// that moment, the position along the shorter way across the map's wrap and
// the heading along the shorter turn. Nothing before its start or after its last pose.
std::optional<GhostPose> PoseAt(const GhostPath& path, int64_t ms);

// The rival at race time `raceMs` is where the autopilot was at raceMs / 1.05:
// its ghost is slowed as its times are (kRivalSlackPerMille).
int64_t RivalPathMs(int64_t raceMs);

// The text of a ghost file, and the reading of one: the error names the line
// and what is wrong with it; empty when the text is a whole ghost of `track`
// (letter case aside; an empty `track` takes any).
std::string GhostText(const GhostPath& path);
std::string ParseGhost(std::string_view text, const std::string& track, GhostPath& out);

// The files: "track\<name>.ghost" beside the track's settings, and
// "best\<name>.ghost" beside its best times, the name in small letters; a
// name no track can have is refused (CheckedTrackName).
std::string GhostFileName(const std::string& trackName);
std::string BestLapGhostFileName(const std::string& trackName);

// What reading a ghost file found: a file that is not there is no ghost and no
// damage; one that cannot be read, is too large or is not a whole ghost of the
// track is no ghost, with `damage` saying why.
struct GhostRead {
  std::optional<GhostPath> path;
  bool found = false;
  std::string damage;
};
GhostRead ReadGhostFile(const std::filesystem::path& file, const std::string& trackName);

// Replaces the file in one atomic step, making its folder when it is missing;
// returns why it could not, empty on success (the old file is then as it was).
std::string WriteGhostFile(const std::filesystem::path& file, const GhostPath& path);
