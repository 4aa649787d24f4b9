// The one input of the game: the keyboard's keys and the pad's controls meet
// here in one set of held keys. A key goes down on every press by either
// (keyboard repeats included) and up only when nothing holds it any more.
// A keyboard key is first the game's key it stands for (GameKey). This part
// decides who sees a key, in this order: the race's end (the
// results, the leave question), the comforts, the title menu's track choice,
// then the race's own keys (race_keys.h), which set the state's key flags.
#pragma once

#include <vector>

#include "platform/keys.h"
#include "platform/pad.h"

class Game;

class GameInput {
public:
  explicit GameInput(Game& game) : game_(game) {}

  // The game's key a keyboard key stands for under the game's bindings
  // (`Game::keys`, key_bindings.h), asked by the window for every key of the
  // player before anything sees it (TForm::OnGameKey): the journal, a box,
  // then KeyboardDown and KeyboardUp. A key comes up as the key it went down
  // as, though the bindings changed meanwhile; 0: it stands for nothing. While
  // `keysAsPressed` holds, every key stands for itself.
  TKey GameKey(TKey pressed, bool down);
  // Set while a page asks for the key to bind (the options page), so that it
  // is told the key as pressed; the journal then notes that key.
  bool keysAsPressed = false;

  // The window's key events, of the game's keys.
  void KeyboardDown(TKey key);
  void KeyboardUp(TKey key);
  // The window's pad events: a control presses the key PadKey gives it now
  // and holds that key until it is released, whatever happens meanwhile (A
  // pressed in the title menu lets go of Enter even when a race has begun since).
  void PadDown(PadControl control);
  void PadUp(PadControl control);

  // The key a control presses now: the title menu's (the leave question is
  // answered as the menu is) or the race's; 0: none.
  TKey PadKey(PadControl control) const;

  // As a race begins: every key held now was pressed before it (the Enter
  // that chose Start among them), until it is pressed afresh.
  void AtRaceStart();

private:
  // Who took a key at its press; its repeats go nowhere until it comes up.
  enum class Taker { None, RaceEnd, Comforts };
  struct HeldKey {
    TKey key = 0;
    bool byKeyboard = false;
    std::vector<PadControl> byPad;  // the controls that hold it
    Taker taker = Taker::None;
    bool fromBeforeRace = false;  // held since before the race began, not pressed again since
  };

  HeldKey& Hold(TKey key);
  HeldKey* Held(TKey key);
  void LetGo(TKey key);  // the key's entry gone once nothing holds it, and its key-up seen
  void Press(HeldKey& held);
  void Release(TKey key);

  // A keyboard key held, and the game's key it went down as.
  struct PressedAs {
    TKey pressed;
    TKey game;
  };

  Game& game_;
  std::vector<HeldKey> held_;
  std::vector<PressedAs> pressedAs_;
};
