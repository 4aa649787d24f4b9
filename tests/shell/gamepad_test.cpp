// The pad in the game: which key each control presses in the title menu and in
// a race, and keys held by the keyboard and the pad together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/form1.h"
#include "shell/state_json.h"

namespace {

// The flags the game's keys set, all of them.
struct NamedFlag {
  const char* name;
  bool GameState::*flag;
};
const NamedFlag kFlags[] = {
    {"KeyUp", &GameState::KeyUp},
    {"KeyDown", &GameState::KeyDown},
    {"KeyLeft", &GameState::KeyLeft},
    {"KeyRight", &GameState::KeyRight},
    {"KeyStrafeLeft", &GameState::KeyStrafeLeft},
    {"KeyStrafeRight", &GameState::KeyStrafeRight},
    {"KeySelect", &GameState::KeySelect},
    {"KeyPitchUp", &GameState::KeyPitchUp},
    {"KeyPitchDown", &GameState::KeyPitchDown},
};

// The names of the flags set now, in the order above.
std::vector<std::string> FlagsSet(const TForm1& form) {
  std::vector<std::string> set;
  for (const NamedFlag& f : kFlags)
    if (form.TheGame.state.*f.flag) set.push_back(f.name);
  return set;
}

using Names = std::vector<std::string>;

// The window's own events, as the application delivers them.
void Pad(TForm1& form, PadControl c, bool down) { (down ? form.OnPadDown : form.OnPadUp)(&form, c); }
void Key(TForm1& form, TKey key, bool down) {
  TKey k = key;
  (down ? form.OnKeyDown : form.OnKeyUp)(&form, k, 0);
}

struct MapCase {
  PadControl control;
  const char* menu;  // the flag it sets in the title menu; nullptr: none
  const char* race;  // the flag it sets in a race; nullptr: none
};

TEST(Gamepad, EachControlSetsItsFlagInTheMenuAndInARace) {
  const MapCase cases[] = {
      {PadControl::A, "KeySelect", "KeyUp"},
      {PadControl::B, nullptr, "KeyDown"},
      {PadControl::Start, "KeySelect", nullptr},  // in a race it pauses: see below
      {PadControl::DpadUp, "KeyUp", nullptr},
      {PadControl::DpadDown, "KeyDown", nullptr},
      {PadControl::DpadLeft, nullptr, "KeyLeft"},
      {PadControl::DpadRight, nullptr, "KeyRight"},
      {PadControl::ShoulderLeft, nullptr, "KeyStrafeLeft"},
      {PadControl::ShoulderRight, nullptr, "KeyStrafeRight"},
      {PadControl::StickLeft, nullptr, "KeyLeft"},
      {PadControl::StickRight, nullptr, "KeyRight"},
      {PadControl::StickUp, "KeyUp", nullptr},
      {PadControl::StickDown, "KeyDown", nullptr},
      {PadControl::TriggerLeft, nullptr, "KeyDown"},
      {PadControl::TriggerRight, nullptr, "KeyUp"},
      {PadControl::Back, nullptr, nullptr},  // in a race it asks to leave: see the way out's tests
      {PadControl::Y, nullptr, nullptr},     // in a race it races again: see race_again_test.cpp
  };
  ASSERT_EQ(std::size(cases), size_t(kPadControlCount)) << "every control";
  for (const MapCase& c : cases) {
    for (bool race : {false, true}) {
      if (race && c.control == PadControl::Y) continue;  // a race start needs the track's files
      const char* flag = race ? c.race : c.menu;
      TForm1 form;
      GameState& state = form.TheGame.state;
      state.RaceActive = race;
      state.Energy = 1000;
      const std::string before = GameStateJson(state, form.TheGame.dib.get());
      Pad(form, c.control, true);
      EXPECT_EQ(FlagsSet(form), flag ? Names{flag} : Names{}) << "control " << int(c.control) << " race " << race;
      EXPECT_EQ(state.Energy, std::string(flag ? flag : "") == "KeySelect" ? 1010 : 1000)
          << "the pad's Enter adds energy as the keyboard's does";
      Pad(form, c.control, false);
      EXPECT_EQ(FlagsSet(form), Names{}) << "control " << int(c.control) << " race " << race;
      if (!flag && !(race && c.control == PadControl::Start)) {
        EXPECT_EQ(GameStateJson(state, form.TheGame.dib.get()), before)
            << "control " << int(c.control) << " race " << race;
      }
      EXPECT_EQ(form.TheGame.comforts.Paused(),
                race && (c.control == PadControl::Start || c.control == PadControl::Back));
    }
  }
}

// One step of a scene: the keyboard's key or a pad control, down or up, the mode
// then, and the flags set after it.
struct Step {
  bool pad;
  int what;  // TKey, or PadControl
  bool down;
  bool race;
  Names flags;
};
Step KeyStep(TKey k, bool down, bool race, Names flags) { return {false, k, down, race, std::move(flags)}; }
Step PadStep(PadControl c, bool down, bool race, Names flags) { return {true, int(c), down, race, std::move(flags)}; }

struct Scene {
  const char* name;
  std::vector<Step> steps;
  int energyAdded = 0;  // by the key-downs of Enter
};

TEST(Gamepad, AKeyIsHeldWhileTheKeyboardOrThePadHoldsIt) {
  using C = PadControl;
  const bool M = false, R = true;
  const Names none, up{"KeyUp"}, sel{"KeySelect"}, left{"KeyLeft"}, upLeft{"KeyUp", "KeyLeft"};
  const Scene scenes[] = {
      {"keyboard's Up outlasts the pad's A",
       {KeyStep(VK_UP, true, R, up), PadStep(C::A, true, R, up), PadStep(C::A, false, R, up),
        KeyStep(VK_UP, false, R, none)}},
      {"pad's A outlasts the keyboard's Up",
       {PadStep(C::A, true, R, up), KeyStep(VK_UP, true, R, up), KeyStep(VK_UP, false, R, up),
        PadStep(C::A, false, R, none)}},
      {"A and the right trigger share the throttle",
       {PadStep(C::A, true, R, up), PadStep(C::TriggerRight, true, R, up), PadStep(C::A, false, R, up),
        PadStep(C::TriggerRight, false, R, none)}},
      {"stick and d-pad share the steering, beside the throttle",
       {PadStep(C::StickLeft, true, R, left), PadStep(C::DpadLeft, true, R, left), PadStep(C::A, true, R, upLeft),
        PadStep(C::StickLeft, false, R, upLeft), KeyStep(VK_LEFT, true, R, upLeft),
        PadStep(C::DpadLeft, false, R, upLeft), KeyStep(VK_LEFT, false, R, up), PadStep(C::A, false, R, none)}},
      {"keyboard repeats still reach the game while the pad holds the key",
       {KeyStep(VK_RETURN, true, M, sel), PadStep(C::A, true, M, sel), KeyStep(VK_RETURN, true, M, sel),
        KeyStep(VK_RETURN, true, M, sel), PadStep(C::Start, true, M, sel), KeyStep(VK_RETURN, false, M, sel),
        PadStep(C::A, false, M, sel), PadStep(C::Start, false, M, none)},
       50},
      {"a key-up the keyboard never pressed goes through as always",
       {KeyStep(VK_UP, false, R, none), PadStep(C::A, true, R, up), KeyStep(VK_LEFT, false, R, up),
        PadStep(C::A, false, R, none)}},
      {"a press again without its release, lost to a message box",
       {PadStep(C::A, true, M, sel), PadStep(C::A, true, R, up), PadStep(C::A, false, R, none)},
       10},
      {"A pressed in the menu lets go of Enter when the race has begun",
       {PadStep(C::A, true, M, sel), PadStep(C::A, false, R, none)},
       10},
      {"A pressed in a race lets go of the throttle back in the menu",
       {PadStep(C::A, true, R, up), PadStep(C::DpadLeft, true, R, upLeft), PadStep(C::A, false, M, left),
        PadStep(C::DpadLeft, false, M, none)}},
      {"the d-pad's Up in the menu and the keyboard's Up in the race",
       {PadStep(C::DpadUp, true, M, up), KeyStep(VK_UP, true, R, up), PadStep(C::DpadUp, false, R, up),
        KeyStep(VK_UP, false, R, none)}},
  };
  for (const Scene& scene : scenes) {
    TForm1 form;
    GameState& state = form.TheGame.state;
    state.Energy = 1000;
    int i = 0;
    for (const Step& s : scene.steps) {
      state.RaceActive = s.race;
      if (s.pad) {
        Pad(form, PadControl(s.what), s.down);
      } else {
        Key(form, TKey(s.what), s.down);
      }
      EXPECT_EQ(FlagsSet(form), s.flags) << scene.name << ", step " << i;
      ++i;
    }
    EXPECT_EQ(state.Energy, 1000 + scene.energyAdded) << scene.name;
    EXPECT_FALSE(form.TheGame.comforts.Paused()) << scene.name;
  }
}

// The menu clears the flag of Up once it moved the highlight: each press or
// keyboard repeat sets it again, whoever else holds the key.
TEST(Gamepad, EveryPressSetsTheFlagAgainAfterTheMenuClearedIt) {
  TForm1 form;
  GameState& state = form.TheGame.state;
  Pad(form, PadControl::DpadDown, true);
  state.KeyDown = false;  // the menu moved the highlight
  Pad(form, PadControl::StickDown, true);
  EXPECT_TRUE(state.KeyDown) << "a second control's press";
  state.KeyDown = false;
  Key(form, VK_DOWN, true);
  EXPECT_TRUE(state.KeyDown) << "the keyboard's press";
  state.KeyDown = false;
  Key(form, VK_DOWN, true);
  EXPECT_TRUE(state.KeyDown) << "the keyboard's repeat";
  Pad(form, PadControl::DpadDown, false);
  Pad(form, PadControl::StickDown, false);
  EXPECT_TRUE(state.KeyDown) << "the keyboard still holds Down";
  Key(form, VK_DOWN, false);
  EXPECT_FALSE(state.KeyDown);
}

TEST(Gamepad, StartPausesARaceAndGoesOnWithTheKeyboardsP) {
  TForm1 form;
  ComfortKeys& comforts = form.TheGame.comforts;
  form.TheGame.state.RaceActive = true;
  Pad(form, PadControl::B, true);
  Pad(form, PadControl::Start, true);
  ASSERT_TRUE(comforts.Paused());
  for (TTimer* t : {&form.Painting, &form.Timer1, &form.Zaehler}) EXPECT_FALSE(t->Ticks());
  Pad(form, PadControl::A, true);
  EXPECT_EQ(FlagsSet(form), Names{"KeyDown"}) << "a paused race takes no new press";
  Pad(form, PadControl::B, false);
  Pad(form, PadControl::A, false);
  EXPECT_EQ(FlagsSet(form), Names{}) << "releases still come through";

  // P on the keyboard while Start is held is the same key: no second toggle,
  // and its release does not count while Start holds it.
  Key(form, ComfortKeys::kPauseKey, true);
  EXPECT_TRUE(comforts.Paused());
  Pad(form, PadControl::Start, false);
  Key(form, ComfortKeys::kPauseKey, false);
  Pad(form, PadControl::Start, true);
  EXPECT_FALSE(comforts.Paused()) << "a new press of Start goes on";
  EXPECT_TRUE(form.Painting.Ticks() && form.Timer1.Ticks() && form.Zaehler.Ticks());
  Pad(form, PadControl::Start, false);
  Key(form, ComfortKeys::kPauseKey, true);
  EXPECT_TRUE(comforts.Paused()) << "the keyboard's P still pauses";
  Key(form, ComfortKeys::kPauseKey, false);
  Pad(form, PadControl::Start, true);
  EXPECT_FALSE(comforts.Paused()) << "and Start goes on";
  Pad(form, PadControl::Start, false);
  Pad(form, PadControl::A, true);
  EXPECT_EQ(FlagsSet(form), Names{"KeyUp"}) << "presses act again";

  TForm1 menu;
  Pad(menu, PadControl::Start, true);
  EXPECT_FALSE(menu.TheGame.comforts.Paused()) << "in the title menu Start chooses";
  EXPECT_TRUE(menu.TheGame.state.KeySelect);
}

}  // namespace
