// The page back-end: the game in a browser tab, one 320 x 240 canvas, keys by
// their physical place, the pad of the Gamepad API and Web Audio. Only the web
// build compiles it (scripts/build-web.sh).
#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"

// The back-end that draws into the page's canvas (index.html). The options'
// frames file, when named, gets a line for every frame shown, as headless.
// With a steady frame time (above 0) the game's clock no longer follows the
// page's: each animation frame moves it on by exactly that much, landing on
// every timer's due moment as the headless clock does, so a run gives the
// same frames however late the browser's animation frames come. For tests.
std::unique_ptr<Backend> MakeWebBackend(const PlatformOptions& options, int steadyFrameMs = 0);

// Hands the message loop to the browser: `step` runs once each animation
// frame, on a clock that stands still while the tab is hidden and never moves
// more than kMaxCatchUpMs in one frame, so a tab that comes back, or a frame
// that came very late, goes on where it stopped instead of racing to catch
// up. On a steady clock the frame goes on with `waitForNext` (the loop's wait
// for its next event or tick, which moves that clock) and `step` again, until
// the frame's time is used. Once `step` returns false, `atEnd` runs and the
// frames stop. Returns at once; the page goes on calling.
void RunInAnimationFrames(std::function<bool()> step, std::function<void()> waitForNext, std::function<void()> atEnd);

// The most game time one animation frame moves the clock by.
constexpr int kMaxCatchUpMs = 200;

// The value of a parameter of the page's address (?track=Mesa), empty when it
// has none.
std::string PageParameter(const char* name);
