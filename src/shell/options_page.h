// The options page: Options in the title menu opens it over the attract
// camera, which glides on. Up and Down choose an item, Left and Right change
// it, Enter acts (defaults, back), Escape or back returns to the title menu.
// Every change takes effect at once and is remembered in options.ini in the
// player's folder (player_settings.h). While the page is open every key goes
// to it alone: the title menu's flags stay as they are, so nothing of the menu
// moves under it.
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"
#include "present/options_screen.h"
#include "shell/player_settings.h"

class Game;

class OptionsPage {
public:
  // The page's items, top to bottom.
  enum class Item { Style, Smooth, Countdown, Volume, Mute, Ghosts, Scale, Fullscreen, Language, Defaults, Back };

  explicit OptionsPage(Game& game) : game_(game) {}

  // At the start-up, once the window is there: what options.ini holds and
  // what this run has in effect (the command line's over it), which takes
  // effect now. The file is kept beside the best times (TrackBests::folder).
  void AtStartUp(const PlayerSettings& remembered, const PlayerSettings& inEffect);

  void Open();
  bool IsOpen() const { return open_; }
  // A key's press while the page is open (the input gives it nothing else).
  void KeyDown(TKey key);
  // Whether a held key's repeats act again: those that move and change.
  static bool Repeats(TKey key);

  // Over the title menu's frame while the page is open.
  void Draw();
  // The page's items as they read now, top to bottom, in the language set.
  std::vector<OptionsLine> Lines() const;
  const std::vector<Item>& Items() const { return items_; }
  size_t Chosen() const { return chosen_; }

  // The settings in effect in this run, and those options.ini keeps.
  const PlayerSettings& InEffect() const { return inEffect_; }
  const PlayerSettings& Remembered() const { return remembered_; }

  // G chose the ghosts: in effect and remembered, as the page's own change.
  void ChooseGhosts(GhostShow show);

private:
  // Left (-1) or Right (+1) on the chosen item.
  void Change(int step);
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
  std::vector<Item> items_ = {Item::Style, Item::Smooth,     Item::Countdown, Item::Volume,   Item::Mute, Item::Ghosts,
                              Item::Scale, Item::Fullscreen, Item::Language,  Item::Defaults, Item::Back};
  size_t chosen_ = 0;
  bool open_ = false;
};
