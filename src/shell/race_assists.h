// Whether a race was assisted, an extra beside the game's own state: a race in
// which Enter added energy, or the walls were soft at its start or at any step
// of it, is marked; its results say so and it keeps neither best times nor a
// best lap's ghost. The race itself runs as it would unmarked: this part only
// watches the state, never writes it.
#pragma once

#include "platform/keys.h"
#include "race/game_state.h"

class RaceAssists {
public:
  // As a race begins, the state as the race starts: soft walls from the title
  // menu mark it at once.
  void AtRaceStart(const GameState& state);
  // Before each step of a race (a saved state may begin one with soft walls).
  void BeforeStep(const GameState& state);
  // After the race's keys took a key-down (race_keys.h). `newPress`: the
  // press began in this race, so it is not a repeat of the Enter that chose
  // Start in the title menu and is still held.
  void AfterRaceKey(const GameState& state, TKey key, bool newPress);

  bool Assisted() const { return assisted_; }

private:
  bool assisted_ = false;
};
