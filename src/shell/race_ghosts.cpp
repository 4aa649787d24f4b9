// The ghosts of a race: loaded when it starts, followed step by step, drawn in
// its frames when the player asks for them, and the best lap kept when a
// finish beats it.
#include "shell/race_ghosts.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/files.h"
#include "platform/whole_file.h"

namespace {

// The rival's ghost as a race starts: none when it is not there; a damaged one
// is named once a run on standard error and the race goes without it. It is
// the track's, not the player's: it stays where it is.
std::optional<GhostPath> LoadRivalGhost(const std::filesystem::path& file, const std::string& track) {
  const GhostRead read = ReadGhostFile(file, track);
  if (read.damage.empty()) return read.path;
  static std::set<std::filesystem::path> named;
  if (named.insert(file).second)
    std::fprintf(stderr, "plinor: the rival's ghost %s is damaged (%s): the race goes without it\n", file.c_str(),
                 read.damage.c_str());
  return std::nullopt;
}

// The best lap's ghost is the player's, kept as the best times are: a damaged
// one is moved aside, never written over, and named with the name it was kept
// under. False when it could not be moved: it is then left as it is (named
// once a run) and no lap is written in its place.
bool SetAsideIfDamaged(const std::filesystem::path& file, const GhostRead& read) {
  if (read.damage.empty()) return true;
  const MovedAside moved = MoveAsideDamaged(file);
  if (!moved.keptAs.empty()) {
    std::fprintf(stderr, "plinor: the best lap's ghost %s is damaged (%s): kept as %s, the race goes without it\n",
                 file.c_str(), read.damage.c_str(), moved.keptAs.c_str());
    return true;
  }
  if (!moved.failedBefore)
    std::fprintf(stderr,
                 "plinor: the best lap's ghost %s is damaged (%s) and could not be moved aside (%s): left as it is, "
                 "the race goes without it\n",
                 file.c_str(), read.damage.c_str(), moved.failure.c_str());
  return false;
}

}  // namespace

void RaceGhosts::Cycle(const std::filesystem::path& folder) {
  shown = NextGhostShow(shown);
  RememberGhostChoice(folder, shown);
}

void RaceGhosts::AtRaceStart(const GameState& state, const std::filesystem::path& folder, const Catalogue& pictures) {
  const std::string& track = state.TrackName;
  const std::optional<std::filesystem::path> rival = FindGameFile(GhostFileName(track));
  rival_ = rival ? LoadRivalGhost(*rival, track) : std::nullopt;
  bestLap_ = std::nullopt;
  if (!folder.empty()) {
    const std::filesystem::path file = ResolveGameNameIn(folder, BestLapGhostFileName(track));
    const GhostRead read = ReadGhostFile(file, track);
    if (SetAsideIfDamaged(file, read)) bestLap_ = read.path;
  }
  rivalLook_ = RivalGhostPicture(pictures.BmpPlayer);
  bestLapLook_ = BestLapGhostPicture(pictures.BmpPlayer);
  racePoses_.assign(1, PoseOf(state.PosX, state.PosY, state.Angle, state.JumpHeight));
  lapStarts_.assign(1, 0);
  lapsSeen_ = state.Lap;
}

// A race far longer than any ghost keeps no more poses; its best lap is then
// too long to keep anyway.
void RaceGhosts::AfterStep(const GameState& state) {
  if (racePoses_.empty() || racePoses_.size() > kMaxGhostPoses * 2) return;
  racePoses_.push_back(PoseOf(state.PosX, state.PosY, state.Angle, state.JumpHeight));
  for (; lapsSeen_ < state.Lap; ++lapsSeen_) lapStarts_.push_back(racePoses_.size() - 1);
}

// Called under the best times' lock, so the track's name has named a file:
// the lap's poses from the step at which it began to the one at which it ended.
void RaceGhosts::KeepBestLap(const std::filesystem::path& folder, const std::string& track, size_t lap, int64_t stepMs) {
  if (folder.empty() || lap + 1 >= lapStarts_.size()) return;
  const size_t from = lapStarts_[lap], to = lapStarts_[lap + 1];
  if (to >= racePoses_.size() || to - from + 1 > kMaxGhostPoses) return;
  GhostPath best{track, int32_t(stepMs), {}, {}};
  best.poses.assign(racePoses_.begin() + ptrdiff_t(from), racePoses_.begin() + ptrdiff_t(to) + 1);
  const std::filesystem::path file = ResolveGameNameIn(folder, BestLapGhostFileName(track));
  // Damaged since the race began: kept aside before the new lap takes its place.
  if (!SetAsideIfDamaged(file, ReadGhostFile(file, track))) return;
  const std::string why = WriteGhostFile(file, best);
  if (why.empty()) bestLap_ = std::move(best);
  else std::fprintf(stderr, "plinor: the best lap's ghost %s is not written: %s\n", file.c_str(), why.c_str());
}

std::vector<GhostDraw> RaceGhosts::ToDraw(const GameState& state, int64_t stepMs, int64_t behindMs) const {
  std::vector<GhostDraw> ghosts;
  if (!state.RaceActive || shown == GhostShow::Off || racePoses_.empty()) return ghosts;
  const int64_t steps = int64_t(racePoses_.size()) - 1;
  auto back = [&](int64_t ms) { return std::max<int64_t>(ms - behindMs, 0); };
  if (ShowsRival(shown) && rival_)
    if (const auto pose = PoseAt(*rival_, RivalPathMs(back(steps * stepMs)))) ghosts.push_back({*pose, &rivalLook_});
  if (ShowsBestLap(shown) && bestLap_)
    if (const auto pose = PoseAt(*bestLap_, back((steps - int64_t(lapStarts_.back())) * stepMs)))
      ghosts.push_back({*pose, &bestLapLook_});
  return ghosts;
}
