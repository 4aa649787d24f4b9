// The player's settings that the options page changes and options.ini in the
// player's folder remembers: the style and its three extras, the sound, the
// ghosts, the window and the language. The defaults are the game as it always
// was; the command line sets any of them for one run without writing them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/message_table.h"
#include "shell/ghost_choice.h"
#include "shell/key_bindings.h"

// Classic is the original game, every extra off; modern has the three extras
// of the style on. Custom is any other mix of them, only ever shown.
enum class GameStyle { Classic, Modern, Custom };

inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 10;
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

struct PlayerSettings {
  // The style's three extras.
  bool smooth = false;              // smooth motion between the simulation's steps
  bool countdown = false;           // "3", "2", "1", "GO" before each race
  bool trackNameFromStart = false;  // the menu's track under Start before Left or Right
  int volume = kMaxVolume;          // 0 (silent) to 10 (full, the sound as it always was)
  bool mute = false;                // as M
  GhostShow ghosts = GhostShow::Off;
  int scale = kMinScale;  // the window's size in frames, 1 up to what the screen allows
  bool fullscreen = false;
  Language language = Language::German;
  KeyBindings keys;  // the race's keys, [Keys] of the file

  bool operator==(const PlayerSettings&) const = default;
};

GameStyle StyleOf(const PlayerSettings& settings);
// Classic turns the style's three extras off, modern on; custom leaves them.
void SetStyle(PlayerSettings& settings, GameStyle style);

// The file in the player's folder: [Options] with one key a setting, and the
// race's keys in [Keys] (key_bindings.h).
inline constexpr const char* kOptionsFileName = "options.ini";

// What options.ini in `folder` holds, only read: the settings (the defaults
// where the file is missing or lacks a key), whether it names the ghosts, and
// why it is damaged (empty: it is not): a file that cannot be read, a number
// out of its range, a word that is none of its key's or a line of [Keys] that
// ReadKeyBindings refuses.
struct SettingsRead {
  PlayerSettings settings;
  bool found = false;
  bool namesGhosts = false;
  std::string damage;
};
SettingsRead ReadSettingsFile(const std::filesystem::path& folder);

// The settings remembered in `folder`; the defaults when there are none (an
// empty folder: the run keeps nothing). A damaged file is moved aside as the
// best times are ("options.ini.damaged", "-2", ...), named on standard error,
// and the settings are the defaults. A player who has no ghosts in options.ini
// but a ghosts.ini of before has its choice, read once and kept in options.ini
// from then on.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& folder);

// Remembers the settings in `folder`, replacing options.ini in one atomic step
// (its other keys and sections kept as they are) and making the folder. A
// damaged file there is first moved aside, and one that cannot be is left
// unwritten. A failure is named on standard error and the settings hold for
// this run all the same. An empty folder keeps nothing.
void RememberPlayerSettings(const std::filesystem::path& folder, const PlayerSettings& settings);

// The words options.ini writes for each setting's value.
const char* OnOffWord(bool on);
const char* LanguageWord(Language language);
