// Key events become flags; Enter adds energy, Space toggles walls, repeats count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/form1.h"
#include "shell/state_json.h"

namespace {

// `down` chooses between the two handlers. The shift state may be left out and is then 0, no
// modifier held.
struct KeyStep {
  bool down;
  TKey key;
  TShiftState shift = 0;
};

// Calls the form's handlers directly, without the translation by the bindings, so the keys in
// these tests are the game's own. Each handler gets a copy of the key, which is compared with the
// step afterwards.
void Play(TForm1& form, const std::vector<KeyStep>& steps) {
  for (KeyStep s : steps) {
    TKey key = s.key;
    if (s.down) {
      form.FormKeyDown(&form, key, s.shift);
    } else {
      form.FormKeyUp(&form, key, s.shift);
    }
    EXPECT_EQ(key, s.key) << "the handlers never change the key code";
  }
}

KeyStep Down(TKey k, TShiftState shift = 0) { return {true, k, shift}; }
KeyStep Up(TKey k, TShiftState shift = 0) { return {false, k, shift}; }

// Each flag is named by a pointer to a member, so one loop serves them all. KeySelect occurs
// twice, for Enter and for Space. The first key-down carries Shift, which must not keep the flag
// from being set.
TEST(Keyboard, EveryFlagKeyFollowsItsKey) {
  struct Case {
    TKey key;
    bool GameState::*flag;
  };
  const Case cases[] = {
      {VK_PRIOR, &GameState::KeyPitchUp}, {VK_NEXT, &GameState::KeyPitchDown}, {VK_LEFT, &GameState::KeyLeft},
      {VK_UP, &GameState::KeyUp},         {VK_RIGHT, &GameState::KeyRight},    {VK_DOWN, &GameState::KeyDown},
      {VK_X, &GameState::KeyStrafeRight}, {VK_Y, &GameState::KeyStrafeLeft},   {VK_RETURN, &GameState::KeySelect},
      {VK_SPACE, &GameState::KeySelect},
  };
  for (const Case& c : cases) {
    TForm1 form;
    GameState& s = form.TheGame.state;
    Play(form, {Down(c.key, ssShift)});
    EXPECT_TRUE(s.*c.flag) << "key " << c.key;
    Play(form, {Down(c.key), Down(c.key)});  // repeats keep it set
    EXPECT_TRUE(s.*c.flag) << "key " << c.key;
    Play(form, {Up(c.key)});
    EXPECT_FALSE(s.*c.flag) << "key " << c.key;
  }
}

TEST(Keyboard, EnterAddsTenEnergyOnEveryKeyDown) {
  TForm1 form;
  GameState& s = form.TheGame.state;
  s.Energy = 1000;
  Play(form, {Down(VK_RETURN)});
  EXPECT_EQ(s.Energy, 1010);
  EXPECT_TRUE(s.KeySelect);
  // Five more key-downs of ten each: 1010 + 50 = 1060. The key-up adds nothing.
  Play(form, {Down(VK_RETURN), Down(VK_RETURN), Down(VK_RETURN), Down(VK_RETURN), Down(VK_RETURN), Up(VK_RETURN)});
  EXPECT_EQ(s.Energy, 1060) << "first press and five repeats";
  EXPECT_FALSE(s.KeySelect);
}

// The start is 7 below the largest 32-bit value, so adding ten must stop at 2147483647 rather than
// wrap to a negative energy. The second key-down checks that it stays there.
TEST(Keyboard, EnterHeldForEverStopsAtTheTopOfTheRange) {
  TForm1 form;
  form.TheGame.state.Energy = 2147483640;
  Play(form, {Down(VK_RETURN), Down(VK_RETURN)});
  EXPECT_EQ(form.TheGame.state.Energy, 2147483647);
}

TEST(Keyboard, SpaceTogglesWallsOnEveryKeyDown) {
  TForm1 form;
  GameState& s = form.TheGame.state;
  s.WallsSolid = true;
  Play(form, {Down(VK_SPACE), Up(VK_SPACE)});
  EXPECT_FALSE(s.WallsSolid) << "one press toggles";
  // The walls are soft at this point: two key-downs make them solid and soft again. The three of
  // the next step end on solid.
  Play(form, {Down(VK_SPACE), Down(VK_SPACE), Up(VK_SPACE)});
  EXPECT_FALSE(s.WallsSolid) << "press plus one repeat: an even count leaves it";
  Play(form, {Down(VK_SPACE), Down(VK_SPACE), Down(VK_SPACE), Up(VK_SPACE)});
  EXPECT_TRUE(s.WallsSolid) << "an odd count toggles";
}

// KeySelect is one flag and not a count of held keys, so either key's release clears it. The next
// key-down, here Enter's repeat, sets it again.
TEST(Keyboard, EnterAndSpaceShareKeySelect) {
  TForm1 form;
  Play(form, {Down(VK_RETURN), Down(VK_SPACE), Up(VK_SPACE)});
  EXPECT_FALSE(form.TheGame.state.KeySelect) << "Space's key-up clears it although Enter is still held";
  Play(form, {Down(VK_RETURN)});
  EXPECT_TRUE(form.TheGame.state.KeySelect);
}

TEST(Keyboard, OtherKeysAndModifiersChangeNothing) {
  TForm1 form;
  GameState& s = form.TheGame.state;
  s.Energy = 1000;
  s.WallsSolid = true;
  // The whole state is compared as text, so a change in a field that no one thought of would show
  // as well. Besides ordinary keys the list tries 0 and 65535, the ends of the 16-bit range.
  const std::string before = GameStateJson(s, form.TheGame.dib.get());
  for (TKey k : {TKey(VK_SHIFT), TKey(VK_CONTROL), TKey(VK_MENU), TKey(VK_ESCAPE), TKey('A'), TKey('Z'), TKey('0'),
                 TKey(VK_F1), TKey(0), TKey(65535)}) {
    Play(form, {Down(k, ssShift | ssCtrl), Up(k, ssShift)});
  }
  EXPECT_EQ(GameStateJson(s, form.TheGame.dib.get()), before);
}

TEST(Keyboard, KeyUpClearsAFlagTheMenuAlreadyCleared) {
  TForm1 form;
  GameState& s = form.TheGame.state;
  Play(form, {Down(VK_UP)});
  // The release must cope with a flag that is already clear, and the key-down after it must work
  // as usual.
  s.KeyUp = false;  // the menu acted on it
  Play(form, {Up(VK_UP)});
  EXPECT_FALSE(s.KeyUp);
  Play(form, {Down(VK_UP)});
  EXPECT_TRUE(s.KeyUp) << "the next repeat sets it again";
}

}  // namespace

namespace {

// The window's own key events, as the application delivers them.
void Press(TForm1& form, TKey key, bool down) { (down ? form.OnKeyDown : form.OnKeyUp)(&form, key, 0); }

// The keys go in through the window's events and not straight to FormKeyDown, because the pause
// has to be able to hold a key back before it reaches the flags.
TEST(Pause, OnlyARacePausesAndAPausedRaceTakesNoNewKey) {
  TForm1 form;
  ComfortKeys& comforts = form.TheGame.comforts;
  GameState& s = form.TheGame.state;
  Press(form, 'P', true);
  Press(form, 'P', false);
  EXPECT_FALSE(comforts.Paused()) << "the title menu does not pause";
  EXPECT_TRUE(form.Painting.Ticks());

  // No race is run: the flag alone makes P count. KeyLeft is set as if Left had been held when the
  // pause began.
  s.RaceActive = true;
  s.KeyLeft = true;
  Press(form, 'P', true);
  ASSERT_TRUE(comforts.Paused());
  for (TTimer* t : {&form.Painting, &form.Timer1, &form.Zaehler}) EXPECT_FALSE(t->Ticks());
  Press(form, 'P', true);  // the key's repeat
  EXPECT_TRUE(comforts.Paused()) << "a held P toggles once";
  const int32_t energy = s.Energy;
  Press(form, VK_RETURN, true);
  Press(form, VK_UP, true);
  EXPECT_EQ(s.Energy, energy) << "Enter adds no energy while paused";
  EXPECT_FALSE(s.KeyUp) << "no flag is set while paused";
  // Key-ups still pass during a pause. Otherwise a key let go meanwhile would act on as held once
  // the race continues.
  Press(form, VK_LEFT, false);
  EXPECT_FALSE(s.KeyLeft) << "a key that comes up clears its flag";
  // P must come up before it counts as a new press; until then each further key-down is taken for
  // a repeat.
  Press(form, 'P', false);
  Press(form, 'P', true);
  EXPECT_FALSE(comforts.Paused());
  // All three timers have to run again, not just the painting, or part of the game would stand
  // still after the pause.
  EXPECT_TRUE(form.Painting.Ticks() && form.Timer1.Ticks() && form.Zaehler.Ticks());
  Press(form, VK_UP, true);
  EXPECT_TRUE(s.KeyUp) << "keys act again";
}

}  // namespace
