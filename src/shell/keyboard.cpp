// Keyboard input: key events become flags of the game state; Enter adds energy
// and Space toggles solid walls at once. Every key-down counts, repeats included.
#include "race/race_rules.h"
#include "shell/form1.h"

namespace {

// Which flag each of the game's keys holds. Enter and Space share KeySelect,
// so releasing either clears it.
struct KeyFlag {
  TKey key;
  bool GameState::*flag;
};

constexpr KeyFlag kKeyFlags[] = {
    {VK_RETURN, &GameState::KeySelect},   {VK_SPACE, &GameState::KeySelect},
    {VK_PRIOR, &GameState::KeyPitchUp},   {VK_NEXT, &GameState::KeyPitchDown},
    {VK_LEFT, &GameState::KeyLeft},       {VK_UP, &GameState::KeyUp},
    {VK_RIGHT, &GameState::KeyRight},     {VK_DOWN, &GameState::KeyDown},
    {VK_X, &GameState::KeyStrafeRight},   {VK_Y, &GameState::KeyStrafeLeft},
};

bool GameState::*FlagOf(TKey key) {
  for (const KeyFlag& k : kKeyFlags)
    if (k.key == key) return k.flag;
  return nullptr;
}

}  // namespace

void TForm1::FormKeyDown(TObject*, TKey& Key, TShiftState) {
  if (Key == VK_RETURN) Energy = AddClamped(Energy, kEnterEnergy);
  if (Key == VK_SPACE) WallsSolid = !WallsSolid;
  if (bool GameState::*flag = FlagOf(Key)) this->*flag = true;
}

// Key-up clears its key's flag whatever happened to it since.
void TForm1::FormKeyUp(TObject*, TKey& Key, TShiftState) {
  if (bool GameState::*flag = FlagOf(Key)) this->*flag = false;
}
