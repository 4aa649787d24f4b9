// The race's keys: which flag each key holds, and the two keys that act at once.
#include "race/race_keys.h"

#include "race/race_rules.h"

namespace {

// Which flag each of the game's keys holds. Enter and Space share KeySelect,
// so releasing either clears it.
struct KeyFlag {
  TKey key;
  bool GameState::*flag;
};

constexpr KeyFlag kKeyFlags[] = {
    {VK_RETURN, &GameState::KeySelect},  {VK_SPACE, &GameState::KeySelect}, {VK_PRIOR, &GameState::KeyPitchUp},
    {VK_NEXT, &GameState::KeyPitchDown}, {VK_LEFT, &GameState::KeyLeft},    {VK_UP, &GameState::KeyUp},
    {VK_RIGHT, &GameState::KeyRight},    {VK_DOWN, &GameState::KeyDown},    {VK_X, &GameState::KeyStrafeRight},
    {VK_Y, &GameState::KeyStrafeLeft},
};

bool GameState::*FlagOf(TKey key) {
  for (const KeyFlag& k : kKeyFlags)
    if (k.key == key) return k.flag;
  return nullptr;
}

}  // namespace

void RaceKeyDown(GameState& s, TKey key) {
  if (key == VK_RETURN) s.Energy = AddClamped(s.Energy, kEnterEnergy);
  if (key == VK_SPACE) s.WallsSolid = !s.WallsSolid;
  if (bool GameState::*flag = FlagOf(key)) s.*flag = true;
}

void RaceKeyUp(GameState& s, TKey key) {
  if (bool GameState::*flag = FlagOf(key)) s.*flag = false;
}
