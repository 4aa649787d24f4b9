// A pad plugged into the running game: its presses go through SDL, the window
// back-end and the application's message loop to the game's handlers and flags,
// beside keys typed on the keyboard.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "shell/form1.h"
#include "virtual_pad.h"

namespace {

// The game window without its data and its game: the start-up and the game's
// timers are left out, so only the pad and the keys change the flags. A script
// timer of its own plays the scene; hooks see every pad event after the game did.
class PadForm : public TForm1 {
public:
  PadForm() {
    OnCreate = nullptr;
    SetClientWidth(320);
    SetClientHeight(240);
    for (TTimer* t : {&Painting, &Timer1, &menu, &Zaehler}) t->SetEnabled(false);
    Script.SetInterval(50);
    OnPadDown = [this](TObject* s, PadControl c) {
      FormPadDown(s, c);
      if (afterPad) afterPad(c, true);
    };
    OnPadUp = [this](TObject* s, PadControl c) {
      FormPadUp(s, c);
      if (afterPad) afterPad(c, false);
    };
    OnCloseQuery = [this](TObject*, bool&) {
      closeAsked = true;
      Application.Terminate();
    };
  }
  TTimer Script{this};
  std::function<void(PadControl, bool)> afterPad;
  bool closeAsked = false;
};

std::vector<std::string> FlagsSet(const TForm1& form) {
  const GameState& s = form.TheGame.state;
  std::vector<std::string> set;
  if (s.KeyUp) set.push_back("KeyUp");
  if (s.KeyDown) set.push_back("KeyDown");
  if (s.KeyLeft) set.push_back("KeyLeft");
  if (s.KeyRight) set.push_back("KeyRight");
  if (s.KeyStrafeLeft) set.push_back("KeyStrafeLeft");
  if (s.KeyStrafeRight) set.push_back("KeyStrafeRight");
  if (s.KeySelect) set.push_back("KeySelect");
  return set;
}

// A key on the keyboard, as SDL reports it.
void Type(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Should the scene stall, the window is asked to close after this long.
Uint32 AskToClose(Uint32, void*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  return 0;
}

using Names = std::vector<std::string>;

TEST(GamepadWindow, APadPluggedIntoTheRunningGamePlaysBesideTheKeyboard) {
  PadEnvironment environment;
  Application.Reset();
  Application.SetBackend(PadEnvironment::MakeBackend());
  Application.Initialize();
  PadForm* form = nullptr;
  ASSERT_TRUE(Application.CreateForm(form));
  GameState& s = form->TheGame.state;
  const SDL_TimerID watchdog = SDL_AddTimer(30000, AskToClose, nullptr);

  std::optional<VirtualPad> pad;
  // One step a tick: check what the step before did, then do the next.
  struct Step {
    const char* what;
    std::function<void()> act;
    Names flags;  // after it
    bool race = false;
  };
  const std::vector<Step> steps = {
      {"plugged in", [&] { pad.emplace(); }, {}},
      {"menu: d-pad down", [&] { pad->Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true); }, {"KeyDown"}},
      {"menu: d-pad let go", [&] { pad->Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false); }, {}},
      {"menu: stick up", [&] { pad->Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768); }, {"KeyUp"}},
      {"menu: stick back", [&] { pad->Stick(SDL_CONTROLLER_AXIS_LEFTY, 0); }, {}},
      {"menu: A", [&] { pad->Press(SDL_CONTROLLER_BUTTON_A, true); }, {"KeySelect"}},
      {"the race begins, A let go: Enter comes up",
       [&] {
         s.RaceActive = true;
         pad->Press(SDL_CONTROLLER_BUTTON_A, false);
       },
       {},
       true},
      {"race: right trigger", [&] { pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000); }, {"KeyUp"}, true},
      {"race: stick left", [&] { pad->Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768); }, {"KeyUp", "KeyLeft"}, true},
      {"race: stick left inside the dead zone",
       [&] { pad->Stick(SDL_CONTROLLER_AXIS_LEFTX, -kPadPressAt / 2); },
       {"KeyUp"},
       true},
      {"race: keyboard Up, trigger let go",
       [&] {
         Type(SDLK_UP, true);
         pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
       },
       {"KeyUp"},
       true},
      {"race: keyboard Up let go", [&] { Type(SDLK_UP, false); }, {}, true},
      {"race: left shoulder", [&] { pad->Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); }, {"KeyStrafeLeft"}, true},
      {"race: B", [&] { pad->Press(SDL_CONTROLLER_BUTTON_B, true); }, {"KeyDown", "KeyStrafeLeft"}, true},
      {"pulled out while held", [&] { pad->Unplug(); }, {}, true},
      {"a pad plugged in again", [&] { pad.emplace(); }, {}, true},
      {"race: right shoulder", [&] { pad->Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true); }, {"KeyStrafeRight"}, true},
      {"race: Start pauses", [&] { pad->Press(SDL_CONTROLLER_BUTTON_START, true); }, {"KeyStrafeRight"}, true},
  };
  size_t next = 0;
  std::vector<std::string> pauses;
  form->Script.OnTimer = [&](TObject*) {
    if (next > 0) {
      const Step& done = steps[next - 1];
      EXPECT_EQ(FlagsSet(*form), done.flags) << done.what;
      EXPECT_EQ(s.RaceActive, done.race) << done.what;
    }
    if (next < steps.size()) steps[next++].act();
  };
  // The pause stops every timer of the window, the script's too: from the first
  // Start on, the pad's own events play the scene to its end.
  form->afterPad = [&](PadControl c, bool down) {
    if (c != PadControl::Start) return;
    if (down && form->TheGame.comforts.Paused()) {
      pauses.push_back("paused");
      pad->Press(SDL_CONTROLLER_BUTTON_START, false);
    } else if (!down && form->TheGame.comforts.Paused()) {
      pauses.push_back("released, still paused");
      pad->Press(SDL_CONTROLLER_BUTTON_START, true);
    } else if (down) {
      pauses.push_back("going on");
      Application.Terminate();
    }
  };
  Application.Run();
  SDL_RemoveTimer(watchdog);

  EXPECT_FALSE(form->closeAsked) << "the scene stalled at step " << next;
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(pauses, (Names{"paused", "released, still paused", "going on"}));
  EXPECT_TRUE(form->Script.Ticks()) << "the timers go on after the pause";
  EXPECT_EQ(FlagsSet(*form), steps.back().flags) << "Start held nothing else down or up";
  EXPECT_EQ(s.Energy, 10) << "the pad's A in the menu was one Enter";
  pad.reset();
  Application.Reset();
}

}  // namespace
