// The ghosts of a race: loaded when it starts, followed step by step, drawn in
// its frames when the player asks for them, and the best lap kept when a
// finish beats it. Nothing here writes the game state: a ghost never touches
// the race.
#include <cstdio>
#include <set>

#include "platform/files.h"
#include "platform/whole_file.h"
#include "present/results_screen.h"
#include "shell/form1.h"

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

// For a second and a half of frames (only of frames drawn: paused, or under
// the results, it waits for the frames to come back).
constexpr int kGhostNoticeFrames = 30;

void TForm1::CycleGhosts() {
  ShownGhosts = NextGhostShow(ShownGhosts);
  RememberGhostChoice(BestTimesFolder, ShownGhosts);
  ghostNoticeFrames_ = kGhostNoticeFrames;
}

// Over a race, below the road's far end, or under the crash line after a
// wreck so that the cause still reads; in the title menu, under the copyright
// line at the frame's foot.
void TForm1::DrawGhostNotice() {
  if (ghostNoticeFrames_ <= 0) return;
  --ghostNoticeFrames_;
  DrawNotice(Image1.Canvas(), GhostShowNotice(ShownGhosts), !RaceActive ? 219 : Crashed ? 120 : 96);
}

void TForm1::GhostsAtRaceStart() {
  const std::optional<std::filesystem::path> rival = FindGameFile(GhostFileName(TrackName));
  rivalGhost_ = rival ? LoadRivalGhost(*rival, TrackName) : std::nullopt;
  bestLapGhost_ = std::nullopt;
  if (!BestTimesFolder.empty()) {
    const std::filesystem::path file = ResolveGameNameIn(BestTimesFolder, BestLapGhostFileName(TrackName));
    const GhostRead read = ReadGhostFile(file, TrackName);
    if (SetAsideIfDamaged(file, read)) bestLapGhost_ = read.path;
  }
  rivalLook_ = RivalGhostPicture(BmpPlayer);
  bestLapLook_ = BestLapGhostPicture(BmpPlayer);
  racePoses_.assign(1, PoseOf(PosX, PosY, Angle, JumpHeight));
  lapStarts_.assign(1, 0);
  lapsSeen_ = Lap;
}

// After every step of a race, the finishing one included: its pose, and the
// step at which a new lap began. A race far longer than any ghost keeps no
// more poses; its best lap is then too long to keep anyway.
void TForm1::GhostsAfterStep() {
  if (racePoses_.empty() || racePoses_.size() > kMaxGhostPoses * 2) return;
  racePoses_.push_back(PoseOf(PosX, PosY, Angle, JumpHeight));
  for (; lapsSeen_ < Lap; ++lapsSeen_) lapStarts_.push_back(racePoses_.size() - 1);
}

// The fastest lap of the race that has just finished, when it beat the best
// times' file (called under its lock, so the track's name has named a file):
// its poses from the step at which it began to the one at which it ended.
void TForm1::KeepBestLapGhost() {
  const size_t lap = result_.bestLap;
  if (BestTimesFolder.empty() || lap + 1 >= lapStarts_.size()) return;
  const size_t from = lapStarts_[lap], to = lapStarts_[lap + 1];
  if (to >= racePoses_.size() || to - from + 1 > kMaxGhostPoses) return;
  GhostPath best{TrackName, Timer1.EffectiveInterval(), {}, {}};
  best.poses.assign(racePoses_.begin() + ptrdiff_t(from), racePoses_.begin() + ptrdiff_t(to) + 1);
  const std::filesystem::path file = ResolveGameNameIn(BestTimesFolder, BestLapGhostFileName(TrackName));
  // Damaged since the race began: kept aside before the new lap takes its place.
  if (!SetAsideIfDamaged(file, ReadGhostFile(file, TrackName))) return;
  const std::string why = WriteGhostFile(file, best);
  if (why.empty()) bestLapGhost_ = std::move(best);
  else std::fprintf(stderr, "plinor: the best lap's ghost %s is not written: %s\n", file.c_str(), why.c_str());
}

std::vector<GhostDraw> TForm1::GhostsToDraw() const {
  std::vector<GhostDraw> ghosts;
  if (!RaceActive || ShownGhosts == GhostShow::Off || racePoses_.empty()) return ghosts;
  const int64_t stepMs = Timer1.EffectiveInterval();
  const int64_t steps = int64_t(racePoses_.size()) - 1;
  if (ShowsRival(ShownGhosts) && rivalGhost_)
    if (const auto pose = PoseAt(*rivalGhost_, RivalPathMs(steps * stepMs))) ghosts.push_back({*pose, &rivalLook_});
  if (ShowsBestLap(ShownGhosts) && bestLapGhost_)
    if (const auto pose = PoseAt(*bestLapGhost_, (steps - int64_t(lapStarts_.back())) * stepMs))
      ghosts.push_back({*pose, &bestLapLook_});
  return ghosts;
}
