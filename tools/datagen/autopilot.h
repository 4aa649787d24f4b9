// The autopilot: drives the real game, headless, through key events only (the
// flags a player sets), around a track along its racing line. It proves that a
// track can be raced to the end and gives the times the rival's are made from.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datagen/track_layout.h"
#include "platform/backend.h"
#include "race/game_state.h"
#include "race/ghost_path.h"

// The keys the autopilot holds for the next step.
struct HeldKeys {
  bool up = false, down = false, left = false, right = false, space = false;
  bool operator==(const HeldKeys&) const = default;
};

// Decides the keys for the next step from the game as a player sees it.
using DrivingPolicy = std::function<HeldKeys(const GameState& game)>;

// The speed the autopilot aims at on each point of a line, never above `cap`:
// what the line's bends allow, lowered ahead of them by braking and friction.
std::vector<double> SpeedProfile(const std::vector<Vec2>& line, double cap);

// The autopilot's way round: steer along the racing line at the fastest speed
// each point allows, never above speedCap.
DrivingPolicy FollowLine(const std::vector<Vec2>& line, int32_t speedCap = 1000);

struct RaceRun {
  std::string error;             // the race did not start; empty when it ran
  std::vector<Vec2> path;        // the vehicle's place (the look-ahead point), cells, before each step
  std::vector<GhostPose> poses;  // the vehicle's pose at the start and after every step, to the race's end
  std::array<std::array<int32_t, 8>, 8> cpTimes{};  // the player's stamps when the race ended
  std::vector<int> lapEndSteps;                     // the step in which each counted lap ended
  int steps = 0;                                    // simulation steps driven
  int wallHits = 0, jumps = 0, boosts = 0;
  int32_t minEnergy = 0;
  bool crashed = false;   // the vehicle was wrecked
  int crashStep = -1;     // the step after which it was first seen wrecked
  bool finished = false;  // the race ended after its last lap
  bool menuBack = false;  // the title menu came back
  int menuBackStep = -1;  // the step after which the menu was back
  int32_t lap = 0, lapCount = 0;
  std::vector<InputEvent> keys;    // every key event the autopilot gave the game, in order
  std::vector<std::string> boxes;  // the text of every message box the game showed, in order
  int64_t endMs = 0;               // the virtual time the autopilot was last asked for keys
};

struct RaceOptions {
  int stepMs = 50;                 // the timer resolution, so one step per frame
  int64_t maxMs = 30 * 60 * 1000;  // game time after which the run gives up
  int32_t stopAtLap = 1000;        // ends the run early once Lap reaches this
  std::string track;               // the game's --track: the track to race; empty: the demo track
};

// Starts the game on the data folder, begins a race from the title menu with
// Enter on Start (the demo track, or options.track, found as the game finds it:
// in the data folder, else in the player's folder) and drives it with the
// policy until the title menu is back (finish or crash), the lap to stop at is
// reached, or the time is up. The game's message boxes ("GAME OVER", an error
// box) go into the run's boxes, not to standard error; an error names the
// boxes that tell why.
RaceRun DriveRace(const std::filesystem::path& dataFolder, const DrivingPolicy& policy, const RaceOptions& options = {});

// The keys of a run as an input file for `plinor --headless --input`: one line
// per event, "<ms> down <KEY>", "<ms> up <KEY>" or "<ms> close", after the
// comment lines given (each kept to its line: control characters as \xNN). Keys still held at the end (endMs) go up
// then, so that a replay leaves the title menu alone afterwards.
std::string InputScript(const RaceRun& run, const std::vector<std::string>& comments = {});

// The rival's 64 times from a finished race: the player's stamps made `slackPerMille`
// slower and rounded up to the clock's tenths; laps the race did not reach repeat
// its average flying lap.
std::array<std::array<int32_t, 8>, 8> RivalTimesFrom(const RaceRun& run, int slackPerMille);
