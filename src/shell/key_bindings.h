// The race's keys as the player binds them: each of the race's actions on a
// keyboard key of the player's choice, "defaults" for today's keys. A value
// and no more: the options page edits one, options.ini keeps it in [Keys],
// and the game's own (`Game::keys`) decides what each keyboard key stands for.
//
// A key the player presses stands for the game's own key of the action bound
// to it, the action's default key: with Energy on E, E is Enter to the race,
// the title menu, the race's end and the journal alike, and Enter itself
// stands for nothing (unless another action is bound to it). Keys of no
// action pass as they are: the comforts' (P, F12, M, G), R, Escape, F11 and
// every key the game has no use for. The pad is no part of this: its controls
// press the game's keys as ever (game_input.cpp).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/inifile.h"
#include "platform/keys.h"

// The race's actions a key can be bound to, in the order the options page
// lists them and [Keys] holds them.
enum class KeyAction {
  Throttle,    // Up
  Brake,       // Down
  Left,        // Left (also the title menu's track to the left)
  Right,       // Right
  SlideLeft,   // Y
  SlideRight,  // X
  TiltUp,      // PageUp
  TiltDown,    // PageDown
  Energy,      // Enter: energy at every key-down, the title menu's choice, the leave question's yes
  Walls,       // Space: solid walls on and off at every key-down, the title menu's choice
};
constexpr int kKeyActionCount = 10;

// What a Bind did.
struct BindResult {
  bool taken = false;                // the action is on the key now
  std::optional<KeyAction> swapped;  // the action that had the key, now on the action's key before
  std::string why;                   // not taken: why, in the messages' language (KeyRefusal)
};

class KeyBindings {
public:
  // Today's keys (DefaultKey of every action): the game's until the options
  // page or options.ini gives others, and what "defaults" on the page puts back.
  KeyBindings();
  static KeyBindings Defaults() { return KeyBindings(); }

  // The key an action is on now, and its key by default: the game's own key
  // for the action, which the race's rules (race_keys.cpp) know.
  TKey Key(KeyAction action) const { return keys_[size_t(action)]; }
  static TKey DefaultKey(KeyAction action);

  // Puts the action on the key, when the player has pressed the new key for it
  // on the options page (the page reads it as pressed: GameInput's
  // keysAsPressed). A key the game keeps (KeyRefusal) is refused and nothing
  // changes; a key another action is on swaps the two, so no key ever holds
  // two actions; the action's own key changes nothing.
  BindResult Bind(KeyAction action, TKey key);

  // The game's key a keyboard key stands for: the default key of the action
  // bound to it; 0 (nothing) for a default key whose action is elsewhere and
  // that holds no other; any other key as it is. With the defaults every key
  // stands for itself. Asked at every key's press by GameInput::GameKey,
  // before the journal and the game see the key.
  TKey GameKey(TKey pressed) const;

  bool IsDefault() const { return *this == Defaults(); }
  bool operator==(const KeyBindings&) const = default;

private:
  friend KeyBindings ReadKeyBindings(const TMemIniFile& ini);
  std::array<TKey, kKeyActionCount> keys_;
};

// The action's name for the player, in the messages' language ("Gas",
// "Throttle"), for the options page's rows; the key's name beside it is
// KeyName(keys.Key(action)).
std::string ActionName(KeyAction action);
// The action's key in [Keys] of options.ini ("Throttle", "SlideLeft"), the
// same in every language.
std::string_view ActionIniName(KeyAction action);

// Why a race action cannot be put on the key, in the messages' language
// ("die Taste P gehört der Pause"); empty when it can. The game keeps the
// comforts' keys (P, F12, M, G), R, Escape and F11, and a key needs a name
// (KeyName) to be written down. A key the game takes for itself later goes
// into this one list.
std::string KeyRefusal(TKey key);

// The section of options.ini that holds the bindings, one line an action,
// "Throttle=Up", the key by its name (KeyName, read back by KeyFromName).
constexpr const char* kKeysSection = "Keys";

// The bindings of [Keys] in the file, read when the options page's file is
// read (at the start-up, and when the page opens it). An action without a line
// keeps its default key, and a file without the section is the defaults. A
// line that names no action, a key name KeyFromName does not know, a key the
// game keeps or a key on two actions raises EConvertError naming the line
// ("Schlüssel Throttle in [Keys] von options.ini: ...") and nothing is taken.
KeyBindings ReadKeyBindings(const TMemIniFile& ini);

// Every action's line into [Keys] of the copy in memory, in the order of
// KeyAction, when the options page keeps its settings; the caller's
// UpdateFile puts the file on the disk in one atomic step.
void WriteKeyBindings(TMemIniFile& ini, const KeyBindings& keys);
