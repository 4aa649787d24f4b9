// The gamepad in the shell: which key each pad control presses in the title
// menu and in a race, and the one place where the keyboard's and the pad's
// held keys meet before the comforts and the game's handlers see them.
#include <algorithm>

#include "shell/form1.h"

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
    {PadControl::Start, VK_RETURN, TForm1::kPauseKey},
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
    {PadControl::Back, VK_ESCAPE, VK_ESCAPE},  // the way out of a race; nothing in the menu
};

constexpr bool TableInControlOrder() {
  for (int i = 0; i < kPadControlCount; ++i)
    if (int(kPadKeys[i].control) != i) return false;
  return true;
}
static_assert(TableInControlOrder(), "kPadKeys lists every control in the order of PadControl");

}  // namespace

TKey TForm1::PadKey(PadControl Control) const {
  const PadKeys& keys = kPadKeys[int(Control)];
  // The question whether to leave is answered as the menu is: A is Enter.
  return RaceActive && !AsksToLeave() ? keys.race : keys.menu;
}

void TForm1::KeyboardKeyDown(TKey Key, TShiftState Shift) {
  if (std::find(keyboardHeld_.begin(), keyboardHeld_.end(), Key) == keyboardHeld_.end())
    keyboardHeld_.push_back(Key);
  PressKey(Key, Shift);
}

void TForm1::KeyboardKeyUp(TKey Key, TShiftState Shift) {
  std::erase(keyboardHeld_, Key);
  if (!KeyHeld(Key)) ReleaseKey(Key, Shift);
}

// A control holds the key it pressed until it is released, whatever happens
// meanwhile: A pressed in the title menu releases Enter even when the race has
// begun since.
void TForm1::FormPadDown(TObject* Sender, PadControl Control) {
  // Held already: its release went to a message box. Let go of that first.
  if (padHeld_[int(Control)] != 0) FormPadUp(Sender, Control);
  const TKey key = PadKey(Control);
  if (key == 0) return;
  padHeld_[int(Control)] = key;
  PressKey(key, 0);
}

void TForm1::FormPadUp(TObject*, PadControl Control) {
  const TKey key = padHeld_[int(Control)];
  if (key == 0) return;
  padHeld_[int(Control)] = 0;
  if (!KeyHeld(key)) ReleaseKey(key, 0);
}

bool TForm1::KeyHeld(TKey Key) const {
  return std::find(keyboardHeld_.begin(), keyboardHeld_.end(), Key) != keyboardHeld_.end() ||
         (Key != 0 && std::find(padHeld_.begin(), padHeld_.end(), Key) != padHeld_.end());
}

// The end of a race and the way out see every key first, then the comforts;
// a key either takes never reaches the game.
void TForm1::PressKey(TKey Key, TShiftState Shift) {
  if (RaceEndKeyDown(Key)) return;
  if (ComfortKeyDown(Key, Shift)) return;
  MenuTrackKeyDown(Key);
  FormKeyDown(this, Key, Shift);
}

void TForm1::ReleaseKey(TKey Key, TShiftState Shift) {
  RaceEndKeyUp(Key);
  if (!ComfortKeyUp(Key)) FormKeyUp(this, Key, Shift);
}
