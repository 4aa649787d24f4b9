// What a player expects beyond the game itself: P pauses a race, F12 saves the
// frame as a PNG, M turns the sound off and on and G chooses the ghosts. They
// act on the window, its sound and the ghosts, never on the game's state.
#pragma once

#include <string>

#include "platform/keys.h"

class Game;

class ComfortKeys {
public:
  static constexpr TKey kPauseKey = 'P';
  static constexpr TKey kScreenshotKey = VK_F12;
  static constexpr TKey kMuteKey = 'M';
  static constexpr TKey kGhostKey = VK_G;

  explicit ComfortKeys(Game& game) : game_(game) {}

  // Whether the key is one of the comforts'.
  static bool Takes(TKey key);
  // The first press of a comfort key (the input swallows its repeats).
  void Press(TKey key);

  // A paused race takes no key of the game's: the input holds them back.
  bool Paused() const;
  // P: pauses a race (the title menu does not pause) or goes on with a paused one.
  void TogglePause();
  // F12: the frame as it is on the screen, in the working folder; the file's
  // name, empty when it could not be written (told on standard error).
  std::string SaveScreenshot();

private:
  Game& game_;
};
