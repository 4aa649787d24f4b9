// What a player expects beyond the game itself: P pauses a race, F12 saves the
// frame as a PNG, M turns the sound off and on and G chooses the ghosts. They
// act on the window, its sound and the ghosts, never on the game's state; F12,
// M and G say for a moment what they did.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "race/game_state.h"

class Game;

// What the last of F12, M and G did, told over the frame for a moment: the one
// rule for where and how long such a notice shows. A newer notice takes the
// place of the one showing.
class ComfortNotice {
public:
  // For a second and a half of frames (only of frames drawn: paused, or under
  // the results, it waits for the frames to come back).
  static constexpr int kFrames = 30;

  // The text shown from the next frame drawn on, for kFrames frames.
  void Tell(std::string text);
  // The notice over the frame while it lasts, each call one frame of it.
  void Draw(TCanvas& canvas, const GameState& state);

  // The text last told, and how many frames of it are still to show.
  const std::string& Text() const { return text_; }
  int FramesLeft() const { return framesLeft_; }

  // Where a notice's box has its top for the state: over a race, below the
  // road's far end, or under the crash line after a wreck so that the cause
  // still reads; in the title menu, under the copyright line at the frame's foot.
  static int Top(const GameState& state);

private:
  std::string text_;
  int framesLeft_ = 0;
};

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
  // P: pauses a race or its countdown (the title menu does not pause) or goes on with a paused one.
  void TogglePause();
  // F12: the frame as it is on the screen, in the working folder, taken before
  // its notice is drawn; the file's name, empty when it could not be written
  // (told on standard error). The notice says "saved" and the name, or the
  // writer's reason.
  std::string SaveScreenshot();
  // M: the sound off or on again, and the notice that says which.
  void ToggleSound();

  // The notice of F12, M and G, which the frame draws last.
  ComfortNotice notice;

private:
  Game& game_;
};
