// The game's input: which key each pad control presses in the title menu and
// in a race, the held keys of the keyboard and the pad, and the order in which
// the game's parts see a key.
#include "shell/game_input.h"

#include <algorithm>

#include "race/race_keys.h"
#include "shell/game.h"

namespace {

// The key a pad control presses: in the title menu, and in a race (0: none).
// The stick and the d-pad steer and pick alike; the triggers back up A and B.
struct PadKeys {
  PadControl control;
  TKey menu;
  TKey race;
};
constexpr PadKeys kPadKeys[kPadControlCount] = {
    {PadControl::A, VK_RETURN, VK_UP},
    {PadControl::B, 0, VK_DOWN},
    {PadControl::Start, VK_RETURN, ComfortKeys::kPauseKey},
    {PadControl::DpadUp, VK_UP, 0},
    {PadControl::DpadDown, VK_DOWN, 0},
    {PadControl::DpadLeft, 0, VK_LEFT},
    {PadControl::DpadRight, 0, VK_RIGHT},
    {PadControl::ShoulderLeft, 0, VK_Y},
    {PadControl::ShoulderRight, 0, VK_X},
    {PadControl::StickLeft, 0, VK_LEFT},
    {PadControl::StickRight, 0, VK_RIGHT},
    {PadControl::StickUp, VK_UP, 0},
    {PadControl::StickDown, VK_DOWN, 0},
    {PadControl::TriggerLeft, 0, VK_DOWN},
    {PadControl::TriggerRight, 0, VK_UP},
    {PadControl::Back, VK_ESCAPE, VK_ESCAPE},                       // the way out of a race; nothing in the menu
    {PadControl::Y, RaceEnding::kAgainKey, RaceEnding::kAgainKey},  // a race again, on the results too
};

constexpr bool TableInControlOrder() {
  for (int i = 0; i < kPadControlCount; ++i)
    if (int(kPadKeys[i].control) != i) return false;
  return true;
}
static_assert(TableInControlOrder(), "kPadKeys lists every control in the order of PadControl");

}  // namespace

TKey GameInput::PadKey(PadControl control) const {
  const PadKeys& keys = kPadKeys[int(control)];
  const bool race = game_.state.RaceActive || game_.countdown.Counting();
  return race && !game_.end.AsksToLeave() ? keys.race : keys.menu;
}

void GameInput::AtRaceStart() {
  for (HeldKey& held : held_) held.fromBeforeRace = true;
}

// A key's repeats and its key-up stand for what its press stood for, so that
// a binding changed while it is held (the Enter that kept it) leaves no flag
// of the game's behind.
TKey GameInput::GameKey(TKey pressed, bool down) {
  const auto as =
      std::find_if(pressedAs_.begin(), pressedAs_.end(), [pressed](const PressedAs& p) { return p.pressed == pressed; });
  if (as != pressedAs_.end()) {
    const TKey game = as->game;
    if (!down) pressedAs_.erase(as);
    return game;
  }
  const TKey game = keysAsPressed ? pressed : game_.keys.GameKey(pressed);
  if (down) pressedAs_.push_back({pressed, game});
  return game;
}

// A key-down of a key the keyboard holds already is its repeat; any other is
// a press of its own.
void GameInput::KeyboardDown(TKey key) {
  HeldKey& held = Hold(key);
  if (!held.byKeyboard) held.fromBeforeRace = false;
  held.byKeyboard = true;
  Press(held);
}

void GameInput::KeyboardUp(TKey key) {
  if (HeldKey* held = Held(key)) held->byKeyboard = false;
  LetGo(key);
}

void GameInput::PadDown(PadControl control) {
  // Held already: its release went to a message box. Let go of that first.
  PadUp(control);
  const TKey key = PadKey(control);
  if (key == 0) return;
  HeldKey& held = Hold(key);
  held.fromBeforeRace = false;
  held.byPad.push_back(control);
  Press(held);
}

void GameInput::PadUp(PadControl control) {
  const auto held = std::find_if(held_.begin(), held_.end(), [control](const HeldKey& h) {
    return std::find(h.byPad.begin(), h.byPad.end(), control) != h.byPad.end();
  });
  if (held == held_.end()) return;
  std::erase(held->byPad, control);
  LetGo(held->key);
}

GameInput::HeldKey& GameInput::Hold(TKey key) {
  if (HeldKey* held = Held(key)) return *held;
  held_.emplace_back().key = key;
  return held_.back();
}

GameInput::HeldKey* GameInput::Held(TKey key) {
  const auto held = std::find_if(held_.begin(), held_.end(), [key](const HeldKey& h) { return h.key == key; });
  return held == held_.end() ? nullptr : &*held;
}

// A key-up from the window for a key nothing held (its press closed a box)
// is seen all the same: the flag it clears may have been set before the box.
void GameInput::LetGo(TKey key) {
  if (HeldKey* held = Held(key)) {
    if (held->byKeyboard || !held->byPad.empty()) return;
    std::erase_if(held_, [key](const HeldKey& h) { return h.key == key; });
  }
  Release(key);
}

// The race's end first, then the comforts; a key either takes never reaches
// the game. The title menu's track sees the keys of an idle title menu, and
// the race's keys set their flags as ever.
void GameInput::Press(HeldKey& held) {
  const TKey key = held.key;
  if (held.taker == Taker::RaceEnd) return;
  switch (game_.end.KeyDown(key)) {
    case EndKey::TakenAtPress: held.taker = Taker::RaceEnd; return;
    case EndKey::Swallowed: return;
    case EndKey::Passed: break;
  }
  if (ComfortKeys::Takes(key)) {
    if (held.taker == Taker::Comforts) return;  // a held key repeats its key-down; only the first press acts
    held.taker = Taker::Comforts;
    game_.comforts.Press(key);
    return;
  }
  // A paused race takes no new key: a flag set now would act at once on resuming.
  if (game_.comforts.Paused()) return;
  if (!game_.state.RaceActive && game_.end.Idle() && !game_.countdown.Counting()) game_.menuTrack.KeyDown(key);
  RaceKeyDown(game_.state, key);
  game_.assists.AfterRaceKey(game_.state, key, !held.fromBeforeRace);
}

// The comforts' keys are theirs alone; every other key's flag is cleared.
void GameInput::Release(TKey key) {
  if (!ComfortKeys::Takes(key)) RaceKeyUp(game_.state, key);
}
