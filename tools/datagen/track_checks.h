// Whether a laid-out track can be raced: the checks the track builder makes
// before it paints and races a track, each naming the line at fault.
#pragma once

#include <cstdint>
#include <vector>

#include "datagen/track_description.h"
#include "datagen/track_layout.h"
#include "race/race_rules.h"

struct GroundMaps;

// How fast a vehicle can be along the lap: the race's own step, full throttle
// from the start for a few laps, every boost pad taken, slowed only where an
// arc is too tight to follow faster, by no wall and by no steering's cost. No
// driver who stays on the road can be faster, so what is safe at these speeds
// is safe for everyone.
struct LapSpeeds {
  int32_t topSpeed = 0;  // the highest speed anywhere
  int32_t topCells = 0;  // the longest step, in cells
  // Each jump, in the layout's order: the lowest, lap by lap, of the speeds on
  // reaching its pad (the first lap's run-up starts standing; -1: never
  // reached), and whether a boost still ran on reaching it.
  struct AtJump {
    int32_t speed = -1;
    bool boost = false;
  };
  std::vector<AtJump> jumps;
  int32_t jumpSpeed = -1;    // the lowest of the jumps' speeds (-1: no jump)
  bool boostAtJump = false;  // a boost still ran on reaching some jump pad
};
LapSpeeds FullThrottle(const TrackLayout& layout);

// The highest speed at which a vehicle can still follow the lap at s: on an
// arc, the speed whose step, with a steering key held in every step, drives a
// circle no wider than the arc's widest line; unlimited on a straight.
int32_t CornerSpeed(const TrackLayout& layout, double s);

// Cells a jump covers from where it takes off to where its landing is judged,
// at a take-off speed: the race's steps while the vehicle flies, throttle held.
int32_t JumpCells(int32_t speed);

// Raises TrackError, naming the line at fault, for the first reason the
// layout cannot be raced (that it fits the map LayOut has made sure): an arc
// is tighter than half its road, two pieces cross at less than 30 degrees or
// with roads of two widths or a refill strip where they cross, two pieces
// overlap, a feature runs over the finish line or off the lap or onto another
// or a crossing, checkpoints out of order or on the jump or a crossing,
// checkpoint 7 outside the lap between a crossing's two passes, the start
// behind the finish line or beyond a checkpoint, boost pads and drains that
// leave the racing line no room, walls or stripes that a step at top speed
// crosses, a jump that cannot be landed at the speed its run-up allows or
// that a boost keeps from taking off.
void CheckLayout(const TrackDescription& description, const TrackLayout& layout);

// The painted maps: raises TrackError when the start is not on plain road.
void CheckStart(const TrackDescription& description, const TrackLayout& layout, const GroundMaps& maps);
