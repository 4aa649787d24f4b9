// The SDL back-end's gamepads: pads plugged in at any time, their buttons,
// stick and triggers as the game's pad controls, and pads pulled out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "virtual_pad.h"

namespace {

// "down A", "up StickLeft": what the test expects and what came, readably.
std::string Describe(const BackendEvent& event) {
  static const char* const kNames[kPadControlCount] = {
      "A",          "B",         "Start",        "DpadUp",        "DpadDown",
      "DpadLeft",   "DpadRight", "ShoulderLeft", "ShoulderRight", "StickLeft",
      "StickRight", "StickUp",   "StickDown",    "TriggerLeft",   "TriggerRight",
      "Back",       "Y"};
  return std::string(event.kind == BackendEvent::PadDown ? "down " : "up ") + kNames[int(event.pad)];
}

std::vector<std::string> Described(const std::vector<BackendEvent>& events) {
  std::vector<std::string> out;
  for (const BackendEvent& e : events) out.push_back(Describe(e));
  return out;
}

std::vector<std::string> PadNow(Backend& backend) { return Described(PadEventsNow(backend)); }

using Strings = std::vector<std::string>;

class SdlPads : public ::testing::Test {
protected:
  void SetUp() override {
    backend_ = PadEnvironment::MakeBackend();
    // Made, as the program makes it; the window too, though nobody sees it.
    backend_->CreateWindow("Plinor", 0, 0, 320, 240);
    backend_->ShowWindow();
  }
  void TearDown() override { backend_.reset(); }

  Backend& TheBackend() { return *backend_; }

private:
  PadEnvironment environment_;  // made first, put back last

protected:
  std::unique_ptr<Backend> backend_;
};

TEST_F(SdlPads, EveryButtonOfTheGamePressesAndReleasesItsControlOnce) {
  VirtualPad pad;  // plugged in while the game runs
  EXPECT_EQ(PadNow(TheBackend()), Strings{}) << "plugging in presses nothing";
  struct Case {
    SDL_GameControllerButton button;
    const char* control;  // nullptr: the game has no use for it
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "A"},
      {SDL_CONTROLLER_BUTTON_B, "B"},
      {SDL_CONTROLLER_BUTTON_START, "Start"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "DpadUp"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DpadDown"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DpadLeft"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DpadRight"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ShoulderLeft"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "ShoulderRight"},
      {SDL_CONTROLLER_BUTTON_X, nullptr},
      {SDL_CONTROLLER_BUTTON_Y, "Y"},
      {SDL_CONTROLLER_BUTTON_BACK, "Back"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, nullptr},
  };
  for (const Case& c : cases) {
    pad.Press(c.button, true);
    EXPECT_EQ(PadNow(TheBackend()), c.control ? Strings{std::string("down ") + c.control} : Strings{})
        << "button " << c.button;
    pad.Press(c.button, false);
    EXPECT_EQ(PadNow(TheBackend()), c.control ? Strings{std::string("up ") + c.control} : Strings{})
        << "button " << c.button;
  }
}

// The stick and the triggers as digital controls: pressed from a third of the
// travel on, released only below a quarter, so a value between the two does
// not change what is held, either way.
TEST_F(SdlPads, TheStickAndTriggersHaveADeadZoneWithAGap) {
  VirtualPad pad;
  PadNow(TheBackend());
  struct Step {
    enum { X, Y, LeftTrigger, RightTrigger } axis;
    int value;  // stick: its value; trigger: thousandths of its travel
    Strings expected;
  };
  const int in = kPadPressAt, out = kPadReleaseBelow;
  const Step steps[] = {
      {Step::X, in - 1, {}},  // inside the dead zone
      {Step::X, in, {"down StickRight"}},
      {Step::X, out, {}},        // in the gap: still held
      {Step::X, in + 3000, {}},  // no second press
      {Step::X, out - 1, {"up StickRight"}},
      {Step::X, in - 1, {}},  // in the gap from inside: still released
      {Step::X, -in + 1, {}},
      {Step::X, -in, {"down StickLeft"}},
      {Step::X, -out, {}},
      {Step::X, 32767, {"up StickLeft", "down StickRight"}},  // across in one move
      {Step::X, -32768, {"up StickRight", "down StickLeft"}},
      {Step::X, 0, {"up StickLeft"}},
      {Step::Y, -in, {"down StickUp"}},  // SDL's Y grows downwards
      {Step::Y, 32767, {"up StickUp", "down StickDown"}},
      {Step::Y, out, {}},
      {Step::Y, 0, {"up StickDown"}},
      {Step::LeftTrigger, 300, {}},
      {Step::LeftTrigger, 400, {"down TriggerLeft"}},
      {Step::LeftTrigger, 280, {}},
      {Step::LeftTrigger, 200, {"up TriggerLeft"}},
      {Step::RightTrigger, 1000, {"down TriggerRight"}},
      {Step::RightTrigger, 0, {"up TriggerRight"}},
  };
  int i = 0;
  for (const Step& s : steps) {
    switch (s.axis) {
      case Step::X: pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, s.value); break;
      case Step::Y: pad.Stick(SDL_CONTROLLER_AXIS_LEFTY, s.value); break;
      case Step::LeftTrigger: pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, s.value); break;
      case Step::RightTrigger: pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.value); break;
    }
    EXPECT_EQ(PadNow(TheBackend()), s.expected) << "step " << i << ", value " << s.value;
    ++i;
  }
  // The right stick means nothing to the game.
  pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  pad.Stick(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  EXPECT_EQ(PadNow(TheBackend()), Strings{});
}

TEST_F(SdlPads, APadPulledOutLetsGoOfWhatItHeldAndALaterOneWorks) {
  {
    VirtualPad pad;
    pad.Press(SDL_CONTROLLER_BUTTON_A, true);
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(PadNow(TheBackend()), (Strings{"down A", "down StickRight"}));
    pad.Unplug();
    Strings released = PadNow(TheBackend());
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (Strings{"up A", "up StickRight"})) << "each once, nothing left held";
    EXPECT_EQ(PadNow(TheBackend()), Strings{});
  }
  VirtualPad again;
  again.Press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(PadNow(TheBackend()), Strings{"down B"});
  again.Press(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(PadNow(TheBackend()), Strings{"up B"});
}

// Two pads play as one: a control is down while either holds it.
TEST_F(SdlPads, TwoPadsHoldAControlTogether) {
  VirtualPad first;
  VirtualPad second;
  PadNow(TheBackend());
  first.Press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(PadNow(TheBackend()), Strings{"down A"});
  second.Press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(PadNow(TheBackend()), Strings{});
  first.Press(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(PadNow(TheBackend()), Strings{}) << "the second still holds it";
  second.Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(PadNow(TheBackend()), Strings{"down StickLeft"});
  second.Unplug();
  Strings released = PadNow(TheBackend());
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (Strings{"up A", "up StickLeft"}));
  first.Press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(PadNow(TheBackend()), Strings{"down B"}) << "the first goes on";
}

// A pad already plugged in when the game starts is opened with it.
TEST(SdlPadsAtStart, APadPluggedInBeforeTheStartIsOpened) {
  PadEnvironment environment;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  std::unique_ptr<Backend> backend;
  {
    VirtualPad pad;
    backend = PadEnvironment::MakeBackend();
    // The back-end starts its pads when it makes its window or is first asked for events.
    EXPECT_EQ(PadNow(*backend), Strings{});
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the back-end keeps its own
    EXPECT_EQ(PadNow(*backend), Strings{});
    pad.Press(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(PadNow(*backend), Strings{"down Start"}) << "once, though SDL announces the pad again";
    pad.Press(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(PadNow(*backend), Strings{"up Start"});
  }
  backend.reset();
}

}  // namespace
