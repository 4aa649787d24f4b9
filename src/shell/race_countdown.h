// The countdown before a race, an extra the player asks for (--countdown):
// "3", "2", "1" over the grid for three seconds after Start or R, the vehicle
// held, then "GO" as the race begins. The race itself starts at "GO" exactly as
// a race starts without it: until then the game's state stays as the title
// menu left it (only the keys' flags follow the keys, and act from "GO"), and
// the grid is drawn from a state of its own, the race's start as it will be.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "race/game_state.h"

class Game;

class RaceCountdown {
public:
  // How long the count runs, and how long "GO" stays over the race.
  static constexpr int64_t kCountMs = 3000;
  static constexpr int64_t kGoMs = 1000;

  explicit RaceCountdown(Game& game) : game_(game) {}

  // Whether a race start counts down first (--countdown).
  bool enabled = false;

  // A race start asked for: the count begins, with the grid the race will
  // start on (a failed start raises its error as the race start would).
  void Begin();
  // Escape during the count: back to the title menu, whose state waited as it
  // was; no race begins. A count held by P goes on no more.
  void Cancel();
  // While true the game's state waits: no step, no clock, no menu.
  bool Counting() const { return counting_; }
  // The count's step in place of the simulation step; at its end the race starts.
  void Step();
  // The grid's frame while counting (PrepareFrame's writes go to the grid's
  // own state, never to the game's).
  void PaintGrid();
  // Over each frame: "3", "2", "1" while counting, then "GO" for kGoMs; on the
  // window's picture, or on another frame of the same moment.
  void DrawSign();
  void DrawSign(TCanvas& canvas) const;
  // The sign shown now; empty: none.
  std::string Sign() const;

private:
  Game& game_;
  GameState grid_;
  bool counting_ = false;
  int64_t steps_ = 0;        // steps since the count began
  int64_t goStepsLeft_ = 0;  // steps "GO" stays after the race began
};
