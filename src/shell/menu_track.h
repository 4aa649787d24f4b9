// The track in the title menu: Left and Right go round the tracks there are,
// the shipped ones of the data folder first, then the player's own; the choice
// is the one --track would have made, so Start races it and the attract camera
// shows it under its own sky. Its name shows once the player has chosen.
#pragma once

#include "platform/canvas.h"
#include "platform/keys.h"

class Game;

class MenuTrackChoice {
public:
  explicit MenuTrackChoice(Game& game) : game_(game) {}

  // A key the title menu sees (the input hands on only those): Left and Right
  // choose. The game's flag for the key is set as ever.
  void KeyDown(TKey key);
  // `step` tracks on in the list. A track that does not load leaves the one
  // before in place, and its error goes to the error box.
  void Choose(int step);
  // Over a title menu frame, once the player has chosen: the track's name; on
  // the window's picture, or on another frame of the same state.
  void DrawName();
  void DrawName(TCanvas& canvas) const;

private:
  Game& game_;
  bool shown_ = false;
};
