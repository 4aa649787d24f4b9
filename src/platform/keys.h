// The game's key codes: the old platform's virtual key codes. The window back-end
// translates its own key identifiers into these through one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using TKey = uint16_t;

enum VirtualKey : TKey {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,  // Alt
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,  // Page Up
  VK_NEXT = 34,   // Page Down
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  // Digits are '0' .. '9' (48 .. 57) and letters 'A' .. 'Z' (65 .. 90).
  VK_G = 'G',  // the ghosts' choice
  VK_R = 'R',  // the same track raced again
  VK_X = 'X',
  VK_Y = 'Y',
  VK_F1 = 112,   // F1 .. F12 are 112 .. 123
  VK_F11 = 122,  // the window's fullscreen toggle
  VK_F12 = 123,  // the frame saved as a picture
};

// Modifier keys held with a key.
enum ShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = uint8_t;

// Holding a key repeats its key-down: first after this delay, then at this pace.
// These are the X server's defaults (660 ms, then 25 a second). The headless run
// uses them; the real window takes its repeats from the window system.
constexpr int kKeyRepeatDelayMs = 660;
constexpr int kKeyRepeatIntervalMs = 40;

// The key names of recorded input ("Enter", "Space", "PageUp", "PageDown",
// "Left", "Up", "Right", "Down", "X", "Y", also "Escape", "Shift", "Ctrl"):
// the code, or 0 for an unknown name. Names match without regard to case.
TKey KeyFromName(std::string_view name);

// The game's code for a key a page reports by its place on the keyboard
// (KeyboardEvent.code: "KeyY", "Digit7", "ArrowUp", "NumpadEnter", "F5"), so
// that Y and X are the same two keys on every layout; 0 for a key the game has
// no code for. Exactly as the page writes it, letter case included.
TKey KeyFromDomCode(std::string_view code);

// The name recorded input uses for a key code, the way a person writes it
// ("Enter", "PageUp", "Left", "X", "7", "F5"), so that KeyFromName gives the
// code back; empty for a code that has no name.
std::string KeyName(TKey key);

// F11, or Enter with Alt: the window's fullscreen toggle. The window takes these
// keys itself; the game never sees them (nor the key-up of that Enter).
inline bool IsFullscreenToggle(TKey key, TShiftState shift) {
  return key == VK_F11 || (key == VK_RETURN && (shift & ssAlt) != 0);
}
