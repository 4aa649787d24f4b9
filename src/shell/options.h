// The program's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

struct ProgramOptions {
  PlatformOptions platform;
  std::filesystem::path dataFolder = ".";
  int stepMs = 0;                        // 0: the platform's timer resolution
  std::filesystem::path stateFile;       // headless: game state as JSON at the end
  bool view = false;                     // the track author's ground view instead of the game
};

// Parses the arguments after the program name. A bad argument raises Exception
// with a message that says what is wrong.
ProgramOptions ParseOptions(const std::vector<std::string>& args);

// One paragraph listing the options, for error messages.
const char* UsageText();
