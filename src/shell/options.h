// The program's command line.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/message_table.h"
#include "shell/ghost_choice.h"

struct ProgramOptions {
  PlatformOptions platform;
  std::filesystem::path dataFolder;       // empty: looked for (LocateDataFolder)
  std::string track;                      // the track to show and race (IsTrackName); empty: the demo track
  int stepMs = 0;                         // 0: the platform's timer resolution
  std::filesystem::path stateFile;        // game state as JSON when the program ends
  bool view = false;                      // the track author's ground view instead of the game
  std::filesystem::path loadStateFile;    // headless: game state to set after the start-up
  std::vector<std::string> ticks;         // headless: timers whose handlers run once each, in
                                          // this order, instead of a run on the clock
  std::filesystem::path recordFile;       // journal of the run (window or headless)
  std::filesystem::path replayFile;       // headless: a journal to dispatch again
  std::filesystem::path soundFile;        // headless: the run's mixed sound as a WAV file
  bool mute = false;                      // start with the sound off (M turns it on)
  int volume = 10;                        // the sound's volume, 0 (silent) to 10 (full, the default)
  Language language = Language::German;   // the language of every message the game shows or prints
  bool countdown = false;                 // "3", "2", "1", "GO" before each race
  bool smooth = false;                    // a frame between the steps at every refresh of the display
  std::filesystem::path bestTimesFolder;  // headless: keep best times in this folder (a window
                                          // keeps them in the player's folder)
  std::optional<GhostShow> ghost;         // the ghosts shown from the start (G cycles them);
                                          // none: the choice remembered beside the best times
  bool help = false;                      // print the help and end
  bool version = false;                   // print the version and end
};

// The window's timers by the names --tick takes, in the order the window makes them.
inline constexpr std::array<std::string_view, 4> kTimerNames = {"Painting", "Timer1", "menu", "Zaehler"};

// Parses the arguments after the program name. A bad argument raises Exception
// with a message that says what is wrong.
ProgramOptions ParseOptions(const std::vector<std::string>& args);

// One paragraph listing the options, for error messages.
const char* UsageText();

// The usage, every option and the keys, for --help.
std::string HelpText();

// The program's version, for --version and the headers of its files.
const char* ProgramVersion();
