// The application: its title, the main window, the message loop with its single
// step, message boxes and the end of the program. One instance, `Application`.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/journal.h"

class TApplication {
public:
  TApplication() = default;
  TApplication& operator=(TApplication&&) = default;
  // Leaves a back-end still set to the system: see application.cpp.
  ~TApplication();

  // Shown on every message box as its caption.
  std::string Title;

  // The status the program ends with, as the run time's ExitCode: 0 unless a
  // handler that failed in a way the caller of the program must learn of set another.
  int ExitCode = 0;

  // Prepares the application; the back-end must be set first.
  void Initialize();
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend* GetBackend() const { return backend_.get(); }

  // Creates the main window: the form's constructor makes its image area and
  // timers, the back-end makes the (hidden) window, then OnCreate runs. An error
  // that escapes OnCreate is reported in the error box; CreateForm then returns
  // false. The box stays open: Run (or Step) shows it until the player closes
  // it, and then the program ends. No timer ticks after a failed start.
  template <class T>
  bool CreateForm(T*& form) {
    auto made = std::make_unique<T>();
    form = made.get();
    return Adopt(std::move(made));
  }

  // Shows the main window and handles ticks, keys, pads and close requests until the
  // program is told to end (Terminate, an accepted close request, or the end of
  // a headless run). Timers tick from here on, on the count they began when
  // they were made or last changed. After a failed start it shows the error
  // box until it is closed. A loop of Step and WaitForNext.
  void Run();

  // Handles what is due now and returns without waiting: the events the back-end
  // has at hand, one at a time, and between them the timer ticks that are due,
  // in the order Run has always handled them. The first call shows the main
  // window and starts the timers, as Run does. Nothing here waits for a box: a
  // box is a state of the application. False once the program is to end (see
  // Run; after a failed start, when its error box has been closed); nothing
  // more happens then. For a host that calls back once a frame, like a
  // browser, this is the whole message loop.
  bool Step();

  // Waits until the back-end has an event or the next timer falls due (a
  // virtual clock moves there); the next Step handles what it waited for. Call
  // it only right after a Step, with nothing done in between; a second call
  // before the next Step, or one after the end of the program, does nothing.
  void WaitForNext();

  // Runs the timer's handler once, now, outside the message loop, whether the
  // timer is enabled or not, and guarded as the loop runs it: an error that
  // escapes goes to the error box. The timer's own schedule is left alone.
  // For the headless run that replays single ticks of a saved state. True when
  // the handler returned normally (or the timer has none).
  bool TickOnce(TTimer& timer);

  // The loop ends once the running handler has returned; the close event does not run.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Boxes open at the same time, at most. Timers tick while a box is open, so
  // a handler that shows a box (or fails) on every tick would otherwise stack
  // up boxes without end; beyond this many, a box is only written to standard
  // error.
  static constexpr size_t kMaxOpenBoxes = 16;

  // A modal box with an OK button, captioned with Title, also written to
  // standard error. It opens over the window and the call returns at once:
  // from then on, until the box is closed, the timers go on ticking and key
  // and pad events go to the topmost box (Enter, Space or Escape close it, and
  // so do the pad's A and Start; a close request closes it too). The key that
  // closed it repeats into nothing until it comes up. A headless
  // back-end that keeps no boxes open only writes it out.
  void ShowModalMessage(const std::string& text);

  // Boxes open now, the topmost last.
  size_t OpenBoxes() const { return boxes_.size(); }

  // The default report of an error that escaped a handler: a modal box with the
  // message and a full stop added unless it ends in one.
  void ShowException(const std::exception& error);

  // Application clock and time of day, in milliseconds (0 without a back-end).
  // The time of day is what the game reads, so a journal notes every reading.
  int64_t NowMs() const;
  int64_t TimeOfDayMs() const;

  // From now on every key and close event that reaches the game or a box, every
  // timer tick and every reading of the time of day goes into the journal
  // before it is handled (null: none). The journal must outlive the run.
  void SetJournal(JournalWriter* journal) { journal_ = journal; }

  TForm* MainForm() const { return mainForm_.get(); }

  // Runs the action once, just after the first frame drawn by the game has
  // been handed to the window (a surface drawn on, no box over it): work that
  // the player need not wait for before seeing the game.
  void AfterFirstFrame(std::function<void()> action) { afterFirstFrame_ = std::move(action); }

  // From now on, at each refresh of the display (Backend::NextRefreshMs: between
  // handlers, after the timers due at that moment), the handler may make a
  // frame of its own: it returns the surface to show, which the window then
  // shows at the refresh (PresentAtRefresh) with the topmost box over it, or
  // null to leave the window to the frames the handlers draw, shown as they
  // change as without a refresh handler. While its last answer was a surface
  // the window shows only the refreshes' frames. It must leave whatever the
  // handlers keep alone: no journal entry, no timer, no state of the game. An
  // empty handler (the default) asks for no refreshes at all.
  void SetRefreshHandler(std::function<const TCanvas*()> handler) { refreshHandler_ = std::move(handler); }

  // Destroys the main window (end of program, or between tests).
  void Reset();

private:
  bool Adopt(std::unique_ptr<TForm> form);
  void ShowMainWindow();
  void ArmTimers();
  void BeginRun();
  void HandleWaited();
  void Dispatch(const BackendEvent& event);
  bool TakeWindowKey(const BackendEvent& event);
  std::optional<BackendEvent> GameKeyEvent(const BackendEvent& event);  // none: the key stands for nothing
  void DispatchGameEvent(const BackendEvent& event);
  void DispatchToBox(const BackendEvent& event);
  void CloseQuery();
  void FireTimer(TTimer* timer, int64_t now);
  void FireNamedTimer(const std::string& name);
  void Note(JournalEntry entry) const;
  void NoteInput(const BackendEvent& event) const;
  TTimer* NextTimer() const;
  void PresentIfChanged(bool force);
  int64_t NextRefresh() const;
  void Refresh(int64_t now);
  void AfterPresented(const TCanvas* surface);
  bool LoopsEnded() const { return terminated_ || closed_; }
  // The program goes on: not told to end, and not a failed start whose boxes are all closed.
  bool GoesOn() const { return !LoopsEnded() && !(startFailed_ && boxes_.empty()); }
  // Runs a handler; an error that escapes it goes to the error box. True when
  // the handler returned normally.
  template <class F>
  bool Guarded(F&& handler);

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<TForm> mainForm_;
  bool terminated_ = false;       // Terminate, or the end of a headless run
  bool closed_ = false;           // a close request was accepted
  bool closeAfterBoxes_ = false;  // accepted, and takes effect once the boxes its handler opened are closed
  bool timersRunning_ = false;    // from the first Step on; never after a failed start
  bool startFailed_ = false;
  bool windowShown_ = false;
  bool runBegun_ = false;        // the first Step has shown the window and started the timers
  bool waited_ = false;          // WaitForNext returned; the next Step handles what it waited for
  bool waitedForEvent_ = false;  // ... an event (else the clock reached the next timer)
  BackendEvent waitedEvent_;
  bool repaint_ = false;              // a box opened or closed, or the window must be drawn again
  std::vector<TKey> windowKeysDown_;  // fullscreen keys held (F11, the Enter of Alt+Enter)
  JournalWriter* journal_ = nullptr;
  bool replayLeftTheRun_ = false;      // a replayed tick came for a stopped timer (told once)
  std::vector<MessageBoxView> boxes_;  // the open boxes, the topmost last
  std::vector<TKey> boxKeys_;          // keys that closed a box and have not come up since
  const TCanvas* presentedSurface_ = nullptr;
  uint64_t presentedVersion_ = ~uint64_t(0);
  std::function<void()> afterFirstFrame_;  // cleared once it has run
  std::function<const TCanvas*()> refreshHandler_;
  int64_t lastRefreshMs_ = -1;    // when the last refresh was handled (-1: none yet)
  bool refreshPresents_ = false;  // the last refresh made a frame of its own
};

extern TApplication Application;

// The plain message box: Application.ShowModalMessage.
void ShowMessage(const std::string& text);

// Message text with a full stop added unless it ends in one.
std::string WithFullStop(const std::string& text);
