// The game's run from start to end, in the one order that matters: the byte
// cosine table, the platform, the window and its start-up, the message loop.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "shell/options.h"

// The application title: the game's name and a credit to its makers.
extern const char* const kApplicationTitle;

// Runs the game on the given back-end; returns the exit status: 1 when the
// start-up failed, after its error box was closed; 2 when the state to load
// was refused (the message on standard error, nothing run, no state written).
// With ticks named, their handlers run once each instead of the message loop.
int RunGame(const ProgramOptions& options, std::unique_ptr<Backend> backend);
