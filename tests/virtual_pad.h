// A gamepad made of software, plugged into SDL for the pad tests: SDL's
// virtual joystick with a game controller's buttons and axes, and a window
// back-end that SDL runs without a display.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

// The SDL environment of a pad test: the dummy video driver makes windows
// nobody sees, and since it gives no window the keyboard focus, SDL is told to
// deliver pad input all the same (it drops presses for a program in the
// background). Both are put back as they were afterwards.
class PadEnvironment {
public:
  PadEnvironment()
      : video_(Set("SDL_VIDEODRIVER", "dummy")), background_(Set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1")) {}
  ~PadEnvironment() {
    Restore("SDL_VIDEODRIVER", video_);
    Restore("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", background_);
  }
  PadEnvironment(const PadEnvironment&) = delete;
  PadEnvironment& operator=(const PadEnvironment&) = delete;

  // The window back-end of the game, as the program makes it.
  static std::unique_ptr<Backend> MakeBackend() { return MakeSdlBackend(PlatformOptions{}); }

private:
  static std::optional<std::string> Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(name, value, 1);
    return kept;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::optional<std::string> video_;
  std::optional<std::string> background_;
};

// A virtual game controller: SDL maps its buttons and axes in SDL's own order
// (button 0 is A, axis 4 the left trigger). Plugged in when made, pulled out
// when destroyed or by Unplug. SDL's joystick subsystem must be running.
class VirtualPad {
public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (index < 0) return;
    EXPECT_TRUE(SDL_IsGameController(index)) << "SDL knows the virtual pad as a game controller";
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Press(SDL_GameControllerButton button, bool down) {
    ASSERT_NE(joystick_, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
  }

  // A stick axis at a value from -32768 to 32767 (Y grows downwards).
  void Stick(SDL_GameControllerAxis axis, int value) {
    ASSERT_NE(joystick_, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(value)), 0) << SDL_GetError();
  }

  // A trigger pulled by that many thousandths of its travel. The virtual
  // joystick's trigger axis spans the whole range and SDL maps it onto 0 .. 32767.
  void Trigger(SDL_GameControllerAxis axis, int thousandths) {
    Stick(axis, -32768 + int(65535LL * thousandths / 1000));
  }

  // Pulls the pad out, as a player does with the cable.
  void Unplug() {
    if (!joystick_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
        EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
        break;
      }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }

private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// The pad events a back-end has ready now, in order; other events are left out.
// It only polls: SDL notices the virtual pad's changes at once.
inline std::vector<BackendEvent> PadEventsNow(Backend& backend) {
  std::vector<BackendEvent> events;
  BackendEvent event;
  while (backend.WaitEvent(0, event)) {
    if (event.kind == BackendEvent::PadDown || event.kind == BackendEvent::PadUp) events.push_back(event);
  }
  return events;
}
