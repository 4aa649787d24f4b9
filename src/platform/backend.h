// What a window back-end provides to the application: a clock, a window, input
// events, presentation and the display's refresh moments. Three back-ends
// implement it: the real SDL window (backend_sdl.cpp), the page's canvas
// (backend_web.cpp) and the headless one on a virtual clock
// (backend_headless.cpp), which is the executable definition of this interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/journal.h"
#include "platform/keys.h"
#include "platform/pad.h"

struct BackendEvent {
  enum Kind {
    KeyDown,   // a key went down, or repeats while held
    KeyUp,     // a key went up
    Close,     // the user asks the window to close
    Resize,    // the client area changed size (width, height in frame pixels)
    Expose,    // the window must be drawn again
    EndOfRun,  // a headless run reached its end: stop without asking the window
    Tick,      // a replay: the timer named `timer` ticks now (DeliversTicks)
    PadDown,   // a pad control was pressed (no repeats); pad says which
    PadUp,     // a pad control was released
  };
  Kind kind = Expose;
  TKey key = 0;
  PadControl pad = PadControl::A;
  TShiftState shift = 0;
  int width = 0;
  int height = 0;
  std::string timer;  // Tick
};

// A message box as the window shows it.
struct MessageBoxView {
  std::string caption;
  std::string text;
};

class Backend {
public:
  virtual ~Backend() = default;

  // Milliseconds on the application's monotonic clock (virtual when headless).
  virtual int64_t NowMs() = 0;
  // Milliseconds since midnight, local time (virtual when headless).
  virtual int64_t TimeOfDayMs() = 0;

  // Makes the window, hidden, with the given outer position and client size.
  virtual void CreateWindow(const std::string& caption, int left, int top, int clientWidth, int clientHeight) = 0;
  virtual void ShowWindow() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetClientSize(int width, int height) = 0;

  // Returns the next input event at once if there is one; otherwise waits until
  // one arrives (true) or the clock reaches untilMs (false). Never spins. With
  // untilMs at or before now it only looks and returns at once: that is how the
  // application's step takes what is at hand without waiting.
  virtual bool WaitEvent(int64_t untilMs, BackendEvent& event) = 0;

  // Shows the frame surface (may be null: no frame yet) with the topmost open
  // message box over it (null: none). Called between handlers, so the window
  // only ever shows finished frames.
  virtual void Present(const TCanvas* surface, const MessageBoxView* box) = 0;

  // The display's refresh moments, for a game that draws a frame of its own at
  // each (the application's refresh handler): the first moment after afterMs
  // on NowMs's clock, or kNoRefresh where there are none to tell. The
  // application asks once a refresh has been handled (afterMs: when it was)
  // and handles the next one when the clock reaches it, between handlers,
  // after the timers due at that moment and before those due later. Headless:
  // every multiple of 1000 / PlatformOptions::refreshHz ms (rounded down), none
  // without refreshHz; the window: the display mode's rate, on the beat of the
  // last frame the display took at its refresh; the page: once each animation
  // frame.
  static constexpr int64_t kNoRefresh = std::numeric_limits<int64_t>::max();
  virtual int64_t NextRefreshMs(int64_t afterMs) {
    (void)afterMs;
    return kNoRefresh;
  }
  // Shows a frame made for a refresh of the display, as Present does; a window
  // then waits for the display's refresh (vsync) so that each is seen whole
  // and once. Called right after the refresh handler, between handlers.
  virtual void PresentAtRefresh(const TCanvas* surface, const MessageBoxView* box) { Present(surface, box); }

  // Headless back-ends write a box to standard error and close it at once;
  // window back-ends show it and wait for the player.
  virtual bool KeepsBoxesOpen() const = 0;

  // Hands a message box, as it opens, to whoever the run named to hear of it
  // (PlatformOptions::boxListener) and returns true; false when nobody was
  // named, and the application writes the box to standard error.
  virtual bool TellBox(const MessageBoxView&) { return false; }

  // Desktop fullscreen on or off (F11, Alt+Enter). Nothing without a window.
  virtual void ToggleFullscreen() {}

  // False where the window can go without a close request the game could
  // answer (a browser's tab): the game then keeps as it goes what its close
  // would write.
  virtual bool AsksBeforeClosing() const { return true; }

  // A replay says when each timer ticks (Tick events): the application then
  // runs no timer on its own clock.
  virtual bool DeliversTicks() const { return false; }

  // The sound output (audio.h), or null where there is none: no audio device,
  // or a headless run that keeps no sound. The game is silent then, and
  // otherwise exactly the same.
  virtual AudioOut* Audio() { return nullptr; }
  // True where the first Audio() opens a device, which can take a good part of
  // a second (ALSA and PulseAudio looking for one): the game asks for it only
  // once its first frame is on the screen. The headless output is there at once.
  virtual bool OpensAudioLate() const { return false; }
};

// A key or close event that a headless run receives at a moment of its virtual clock.
struct InputEvent {
  int64_t ms = 0;
  BackendEvent::Kind kind = BackendEvent::KeyDown;
  TKey key = 0;
};
// Headless: asked every time the application waits for its next event (that is, between
// handlers), with the virtual clock's current time. It returns events to deliver; each
// must lie at nowMs or later (earlier ones are delivered at nowMs). They merge with the
// input file's events in time order (at equal times the file's first) and go through the
// same keyboard model (auto-repeat of the last key pressed, modifiers).
using HeadlessDriver = std::function<std::vector<InputEvent>(int64_t nowMs)>;

// The events of a headless input file, from its whole text: one event a line,
// "<ms> down <KEY>", "<ms> up <KEY>" or "<ms> close", words apart by blanks;
// blank lines and lines whose first word begins with '#' are left out. Times
// are milliseconds from 0 up, each no earlier than the one before. The first
// bad line raises Exception "input file <name>, line <n>: <what is wrong>";
// `name` only goes into that message. The headless back-end reads its input
// file through this, so it is also the way to check a text without a file.
std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& name);

// How the program was asked to run.
struct PlatformOptions {
  bool headless = false;
  int64_t runMs = 0;                                             // headless: game time to run
  std::filesystem::path inputFile;                               // headless: recorded key events
  HeadlessDriver driver;                                         // headless: a program's own key events
  std::vector<std::pair<int64_t, std::filesystem::path>> shots;  // headless: frame surface at ms
  std::filesystem::path framesFile;                              // headless: a checksum line per frame shown
  int64_t startTimeOfDayMs = 12 * 3600 * 1000;                   // headless: virtual time of day at start
  int refreshHz = 0;                                             // headless: the display's refreshes a second (0: none)
  int scale = 1;                                                 // window: frame pixels per screen pixel
  bool fullscreen = false;                                       // window: start in desktop fullscreen
  std::shared_ptr<const Journal> replay;                         // headless: the run to dispatch again
  // Headless: the run's mixed sound goes here, one 16-bit sample at kSoundRate
  // for each moment of the virtual clock from 0 to the end (null: no sound is made).
  std::shared_ptr<std::vector<int16_t>> soundCapture;
  // Headless: told of every message box in place of its line on standard
  // error, for a program that races the game and reports in its own words
  // (null: the line, as a player's headless run gives it).
  std::function<void(const MessageBoxView&)> boxListener;
};

// A headless replay delivers the journal's entries one after another at
// their times: key and close events as they are, ticks as Tick events (it
// DeliversTicks), and the time of day from the clock entry that follows the
// event being handled. Its message boxes wait as the recorded run's did, for
// the journal's key that closed them. It ends after the last entry, or at
// runMs when that is given (above 0). Where the game does not do what the
// journal says (it reads no clock where the journal has one, or reads one
// where it has none), one line on standard error says so and the run goes on.
//
// Raises Exception with a clear message when the back-end cannot start (no
// display, unreadable input file, a frames file that cannot be made); the
// window back-end reaches the display only in CreateWindow and raises it there.
// The headless back-end reads the whole input file at the start: a file, /dev/null,
// a pipe or a FIFO, but not a folder. Its frames file gets one line for every
// frame presented, "<ms> <checksum>": the virtual time and PixelChecksum of the
// frame in 16 lower-case hexadecimal digits; a run without frames leaves it empty.
std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options);
std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options);

// A message for a program that cannot start at all (its data is missing), before
// any window exists: on standard error as "<title>: <text>", and for a program
// meant to run in a window also in the system's own message box where a display
// offers one, so a player who started the game from a menu sees it too.
void ShowMessageWithoutWindow(const std::string& title, const std::string& text, bool inWindow);
