// The assisted race: Enter's energy and soft walls, seen at every moment of a
// race at which either can happen: its start, each of its key-downs and each
// of its steps.
#include "shell/race_assists.h"

void RaceAssists::AtRaceStart(const GameState& state) { assisted_ = !state.WallsSolid; }

void RaceAssists::BeforeStep(const GameState& state) {
  if (state.RaceActive && !state.WallsSolid) assisted_ = true;
}

// Seen at the key, not only at the steps: Space pressed twice between two
// steps made the walls soft for a moment all the same. Enter counts when its
// press began in the race; the repeats of the Enter that chose Start add
// energy in the race's first steps as ever, but the player only chose Start.
void RaceAssists::AfterRaceKey(const GameState& state, TKey key, bool newPress) {
  if (!state.RaceActive) return;
  if (key == VK_RETURN && newPress) assisted_ = true;
  if (!state.WallsSolid) assisted_ = true;
}
