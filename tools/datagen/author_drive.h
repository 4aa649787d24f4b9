// The author's driver: the strong way round a track whose race gives the
// track's author time. Before the race it plans the whole race step by step on
// copies of the game's own state with the game's own step (SampleGround, then
// SimulationStep, as a frame and a step do), searching the keys that bring it
// round soonest without touching a wall or a drain and landing every jump;
// then it drives the real game, headless, through key events only, pressing
// the keys of the plan.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/autopilot.h"
#include "datagen/track_build.h"
#include "race/game_state.h"
#include "world/track_maps.h"

// The look-ahead point of the planned race keeps this far inside the road's
// edges: the walls' margin of the author's line.
constexpr double kAuthorRoadMargin = 3;

// How wide the search looks: the plans kept after each step, and of those at
// most this many in one band of speed, so that the slower ones that brake for
// a corner in time are not all crowded out by quicker ones that will not make it.
struct AuthorSearch {
  int beam = 3000;
  int perSpeedBand = 170;
  int speedBand = 8;
  // How much faster than the simple driver's speed at a point a plan may go,
  // the boldest first: each is tried until one finds a way round.
  std::vector<double> boldness = {3, 1.8, 1.4, 1.1};
  // What a boost pad taken is worth to the search, in cells of progress: a pad
  // pays only some steps after the detour to it, which a search that ranks by
  // the progress of the moment would not wait for. Each is tried.
  std::vector<double> padBonus = {0, 40};
  // The keys stored with a shipped track (tracks/NAME.author): tried first,
  // and the search runs only when they do not bring the race to its finish
  // (none stored, or the track changed since they were found). The search
  // takes most of a minute a track; replaying the keys takes a race's time.
  std::vector<HeldKeys> stored;
};

// Where a point lies on a track: its distance along the lap (cells from the
// finish line, along the centre line) and across the road (cells from the
// centre line, negative to the left), from the nearest sample of the centre line.
class RoadFrame {
public:
  explicit RoadFrame(const TrackLayout& layout);
  struct At {
    double along = 0, across = 0, halfWidth = 0;
    bool onMap = false;  // near enough to the centre line to say
  };
  At Of(Vec2 cells) const;
  // The same, for a point known to lie near `nearAlong` on the lap: on a
  // crossing, placed on its own pass and not the other.
  At Of(Vec2 cells, double nearAlong) const;

private:
  At FromSample(Vec2 cells, size_t sample) const;
  const TrackLayout& layout_;
  std::vector<int32_t> nearest_;  // per map cell: the nearest sample, or -1 far off the track
};

// The planned race: the keys of every step from the state the race was
// planned from, the state each step starts from (as the policy sees the game
// between a frame and its step), and the look-ahead point after each step: the
// author's racing line as driven.
struct AuthorPlan {
  struct Motion {
    int32_t PosX = 0, PosY = 0, Angle = 0, Speed = 0, Energy = 0, AnimFrame = 0, BoostTicks = 0, Lap = 0;
    bool Jumping = false, Boosting = false;
    bool operator==(const Motion&) const = default;
  };
  std::vector<HeldKeys> keys;
  std::vector<Motion> before;  // the motion each step starts from, and last the motion after the last step
  std::vector<Vec2> line;      // the look-ahead point after each step, cells
  bool finished = false;       // the plan reaches the race's end
};

AuthorPlan::Motion MotionOf(const GameState& g);

// Plans the race from `start` (a race just begun on the track whose maps are
// `maps`): the fewest steps to the finish the search finds, every step clear
// of walls and drains, within kAuthorRoadMargin of the road's edges, and never
// faster than `speedCap` at the centre line's sample beside it (empty: no cap);
// a boost taken counts `padBonus` cells more in the ranking.
AuthorPlan PlanAuthorRace(const TrackLayout& layout, const GameState& start, const TrackMaps& maps,
                          const std::vector<double>& speedCap, double padBonus, const AuthorSearch& search = {});

// The plan's race again from `start` with `keys`: the motion before each
// step, the line, and whether the keys bring the race to its finish.
AuthorPlan ReplayAuthorPlan(const GameState& start, const TrackMaps& maps, const std::vector<HeldKeys>& keys);

// A plan's keys as the text of a tracks/NAME.author file: `comment` as lines
// beginning with '#', then one line a run of steps with the same keys,
// "<steps> <keys>", the keys the letters U (throttle), D (brake), L and R
// (steering), or "-" for none.
std::string AuthorKeysText(const std::vector<HeldKeys>& keys, const std::string& comment);
// The keys of such a text; raises std::invalid_argument naming the first bad
// line and what is wrong with it.
std::vector<HeldKeys> ParseAuthorKeys(const std::string& text);

// Races the built track in the game on the data folder as the author: plans at
// the race's first step from the game as it is, then presses the plan's keys.
// Should the game ever leave the plan, the simple line follower on the track's
// racing line takes over (`leftPlan` in the result counts those moments).
struct AuthorRun {
  RaceRun run;
  AuthorPlan plan;
  int leftPlan = 0;       // looks at the game that found it where the plan does not go
  bool searched = false;  // the stored keys did not finish (or there were none): the plan was searched
};
AuthorRun DriveAsAuthor(const BuiltTrack& track, const std::filesystem::path& dataFolder,
                        const RaceOptions& options = {}, const AuthorSearch& search = {});

// The track's author time: the race clock at the finish of a finished race
// (minutes * 10000 + seconds * 100 + hundredths); 0 when it did not finish.
int32_t AuthorTime(const RaceRun& run);
