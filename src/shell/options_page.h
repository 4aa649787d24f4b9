// The options page: Options in the title menu opens it over the attract
// camera, which glides on. Up and Down choose an item, Left and Right change
// it, Enter acts (a race key waits for its new key, defaults puts today's
// keys back, back), Escape or back returns to the title menu.
// Every change takes effect at once and is remembered in options.ini in the
// player's folder (player_settings.h). While the page is open every key goes
// to it alone: the title menu's flags stay as they are, so nothing of the menu
// moves under it.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "present/options_screen.h"
#include "shell/player_settings.h"

class Game;

class OptionsPage {
public:
  // The page's items, top to bottom: Key stands for one row a race key, in
  // the order of KeyAction, before defaults.
  enum class Item { Style, Smooth, Countdown, Volume, Mute, Ghosts, Scale, Fullscreen, Language, Key, Defaults, Back };
  struct Row {
    Item item;
    KeyAction action = KeyAction::Throttle;  // a Key row's
  };
  // Every row of the page, and where the first row of an item is.
  static const std::vector<Row>& Rows();
  static size_t RowOf(Item item, KeyAction action = KeyAction::Throttle);

  explicit OptionsPage(Game& game) : game_(game) {}

  // At the start-up, once the window is there: what options.ini holds and
  // what this run has in effect (the command line's over it), which takes
  // effect now. The file is kept beside the best times (TrackBests::folder).
  void AtStartUp(const PlayerSettings& remembered, const PlayerSettings& inEffect);

  void Open();
  bool IsOpen() const { return open_; }
  // A key's press while the page is open (the input gives it nothing else).
  // While a race key waits for its new key (WaitsForKey), the key as pressed
  // (GameInput::keysAsPressed) is bound to it, and Escape leaves it as it was.
  void KeyDown(TKey key);
  bool WaitsForKey() const { return waiting_; }
  // Why the key pressed last for a race key was refused; empty when it was not.
  const std::string& Refusal() const { return refusal_; }
  // Whether a held key's repeats act again: those that move and change.
  static bool Repeats(TKey key);

  // Over the title menu's frame while the page is open: the window's picture,
  // or a frame of smooth motion's between the menu's ticks.
  void Draw();
  void Draw(TCanvas& canvas) const;
  // The page's items as they read now, top to bottom, in the language set.
  std::vector<OptionsLine> Lines() const;
  size_t Chosen() const { return chosen_; }

  // The settings in effect in this run, and those options.ini keeps.
  const PlayerSettings& InEffect() const { return inEffect_; }
  const PlayerSettings& Remembered() const { return remembered_; }

  // G chose the ghosts: in effect and remembered, as the page's own change.
  void ChooseGhosts(GhostShow show);

private:
  // Left (-1) or Right (+1) on the chosen item.
  void Change(int step);
  // Enter on the chosen item.
  void Act();
  // The new key for the race key that waits for it.
  void BindWaiting(TKey key);
  void StopWaiting();
  // The settings from now on: each that changed takes effect and is remembered.
  void Take(const PlayerSettings& next);
  // What a change of each setting does to the game, the window and the sound.
  void Apply(const PlayerSettings& next, bool all);
  // The settings in effect as the game's parts have them now.
  void Follow();
  int MaxScale() const;

  Game& game_;
  PlayerSettings remembered_;
  PlayerSettings inEffect_;
  size_t chosen_ = 0;
  bool open_ = false;
  bool waiting_ = false;
  std::string refusal_;  // why the last key pressed for a race key was not taken, until the next key
};
