// The application object: the main window's creation, the message loop that
// delivers ticks, keys and close requests one handler at a time in steps that
// never wait, modal boxes as a state of the application, and the end of the program.
#include "platform/application.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/errors.h"

TApplication Application;

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// See ~TApplication.
Backend* backEndLeftToTheSystem = nullptr;

bool ClosesBox(TKey key) { return key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE; }
// The pad's confirming buttons close a box as Enter does.
bool PadClosesBox(PadControl control) { return control == PadControl::A || control == PadControl::Start; }

}  // namespace

std::string WithFullStop(const std::string& text) {
  if (text.empty() || text.back() == '.') return text;
  return text + ".";
}

void ShowMessage(const std::string& text) { Application.ShowModalMessage(text); }

void TApplication::Initialize() {
  if (!backend_) throw Exception(Words(Msg::NoBackend));
}

// The program's own end resets the application (RunGame), which closes the
// window properly. A back-end still set here is met by exit() itself, called
// from a library that cannot go on: Xlib calls it when the display has gone
// away, and destroying the window then would wait forever, at full speed, for
// an answer from a display that is no more. The system takes the window and
// everything else with the process; the pointer is kept so it stays reachable.
TApplication::~TApplication() {
  if (backend_) backEndLeftToTheSystem = backend_.release();
}

void TApplication::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

int64_t TApplication::NowMs() const { return backend_ ? backend_->NowMs() : 0; }

int64_t TApplication::TimeOfDayMs() const {
  const int64_t timeOfDay = backend_ ? backend_->TimeOfDayMs() : 0;
  JournalEntry entry;
  entry.kind = JournalEntry::Clock;
  entry.timeOfDayMs = timeOfDay;
  Note(entry);
  return timeOfDay;
}

void TApplication::Note(JournalEntry entry) const {
  if (!journal_) return;
  entry.ms = NowMs();
  journal_->Add(entry);
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::Reset() {
  mainForm_.reset();  // the window and its members go before the back-end that shows them
  *this = TApplication();
}

template <class F>
bool TApplication::Guarded(F&& handler) {
  std::string message;
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = Words(Msg::UnknownError);
  }
  ShowModalMessage(WithFullStop(message));
  return false;
}

bool TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (mainForm_) throw Exception(Words(Msg::MainFormExists));
  mainForm_ = std::move(form);
  TForm& f = *mainForm_;
  if (backend_) {
    backend_->CreateWindow(f.Caption(), f.Left, f.Top, f.ClientWidth(), f.ClientHeight());
    f.window_ = backend_.get();
  }
  if (!f.OnCreate) return true;
  auto onCreate = f.OnCreate;
  if (Guarded([&] { onCreate(&f); })) return true;
  startFailed_ = true;
  return false;
}

void TApplication::ShowMainWindow() {
  if (windowShown_ || !backend_) return;
  backend_->ShowWindow();
  windowShown_ = true;
  repaint_ = true;
}

// Timers count from when they were made or last changed, as the old
// framework's do: they start with the window, before its creation handler, so
// the time the start-up takes counts towards the first tick and the first frame
// is not an interval later than it need be. A tick that fell due during the
// start-up is delivered at once, and the timer then keeps its beat.
void TApplication::ArmTimers() { timersRunning_ = true; }

void TApplication::Run() {
  if (!backend_ || !mainForm_ || !GoesOn()) return;
  while (Step()) WaitForNext();
  timersRunning_ = false;
}

// The window shows and the timers start with the first step; after a failed
// start only its error box shows, and no timer ever ticks.
void TApplication::BeginRun() {
  runBegun_ = true;
  ShowMainWindow();
  if (!startFailed_) ArmTimers();
}

// Each turn handles one thing: an event the back-end has at hand, or else the
// earliest timer that is due (of timers due together, the first made). Events
// come first, so a key that arrived while a handler ran is handled before the
// ticks that fell due meanwhile. The look for an event waits for nothing: its
// deadline is the due time of the next timer, or now if that lies ahead.
bool TApplication::Step() {
  if (!backend_ || !mainForm_ || !GoesOn()) return false;
  if (!runBegun_) BeginRun();
  if (waited_) HandleWaited();
  while (GoesOn()) {
    if (!refreshPresents_) PresentIfChanged(false);
    TTimer* timer = NextTimer();
    const int64_t refresh = NextRefresh();
    const int64_t due = std::min(timer ? timer->DueMs() : kNever, refresh);
    const int64_t now = backend_->NowMs();
    BackendEvent event;
    if (backend_->WaitEvent(std::min(due, now), event)) {
      Dispatch(event);
      continue;
    }
    const int64_t later = backend_->NowMs();
    if (later < due) break;
    // A timer due at the refresh's moment goes first: the refresh shows what it did.
    if (timer && timer->DueMs() <= refresh) {
      FireTimer(timer, later);
    } else {
      Refresh(later);
    }
  }
  return GoesOn();
}

void TApplication::WaitForNext() {
  if (!backend_ || !mainForm_ || !GoesOn() || waited_) return;
  TTimer* timer = NextTimer();
  waitedForEvent_ = backend_->WaitEvent(std::min(timer ? timer->DueMs() : kNever, NextRefresh()), waitedEvent_);
  waited_ = true;
}

// What the wait ended for: its event, or the timer that has fallen due.
void TApplication::HandleWaited() {
  waited_ = false;
  if (waitedForEvent_) {
    Dispatch(waitedEvent_);
    return;
  }
  TTimer* timer = NextTimer();
  const int64_t refresh = NextRefresh();
  const int64_t now = backend_->NowMs();
  if (timer && now >= timer->DueMs() && timer->DueMs() <= refresh) {
    FireTimer(timer, now);
  } else if (now >= refresh) {
    Refresh(now);
  }
}

// No refreshes are asked for without a handler, nor before the timers run
// (after a failed start they never do).
int64_t TApplication::NextRefresh() const {
  if (!refreshHandler_ || !timersRunning_) return kNever;
  return backend_->NextRefreshMs(lastRefreshMs_);
}

void TApplication::Refresh(int64_t now) {
  lastRefreshMs_ = now;
  const TCanvas* own = nullptr;
  const auto handler = refreshHandler_;
  Guarded([&] { own = handler(); });
  refreshPresents_ = own != nullptr;
  if (!own) {
    PresentIfChanged(false);
    return;
  }
  if (mainForm_) mainForm_->repaintAsked_ = false;
  repaint_ = false;
  presentedSurface_ = own;
  presentedVersion_ = own->Version();
  backend_->PresentAtRefresh(own, boxes_.empty() ? nullptr : &boxes_.back());
  AfterPresented(own);
}

void TApplication::ShowModalMessage(const std::string& text) {
  if (!backend_ || !backend_->TellBox({Title, text})) {
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), text.c_str());
    std::fflush(stderr);
  }
  if (!backend_ || !backend_->KeepsBoxesOpen() || LoopsEnded()) return;
  if (boxes_.size() >= kMaxOpenBoxes) return;
  ShowMainWindow();  // a box during start-up needs the window to appear in
  boxes_.push_back({Title, text});
  repaint_ = true;
}

void TApplication::ShowException(const std::exception& error) { ShowModalMessage(WithFullStop(error.what())); }

TTimer* TApplication::NextTimer() const {
  if (!timersRunning_ || !mainForm_ || backend_->DeliversTicks()) return nullptr;
  TTimer* next = nullptr;
  for (TTimer* timer : mainForm_->Timers()) {
    // Strictly earlier only: of timers due at the same moment the first made goes first.
    if (timer->Ticks() && (!next || timer->DueMs() < next->DueMs())) next = timer;
  }
  return next;
}

void TApplication::FireTimer(TTimer* timer, int64_t now) {
  // The next due time is set before the handler runs, so that a handler which
  // restarts its own timer (Enabled, Interval) has the last word.
  timer->SetDueMs(NextTickDueMs(timer->DueMs(), timer->EffectiveInterval(), now));
  JournalEntry entry;
  entry.kind = JournalEntry::Tick;
  entry.timer = timer->Name;
  Note(entry);
  auto onTimer = timer->OnTimer;
  Guarded([&] { onTimer(timer); });
}

// A replayed tick. The recorded run ticked only running timers; one that is
// stopped here means the replay no longer follows it (other data, another
// version), which is told once, and the tick is left out as the loop would.
void TApplication::FireNamedTimer(const std::string& name) {
  if (!timersRunning_ || !mainForm_) return;
  for (TTimer* timer : mainForm_->Timers()) {
    if (timer->Name != name) continue;
    if (timer->Ticks()) {
      FireTimer(timer, backend_->NowMs());
    } else if (!replayLeftTheRun_) {
      replayLeftTheRun_ = true;
      std::fprintf(
          stderr,
          "plinor: the replay no longer follows the recorded run: timer %s ticks at %lld ms while it is stopped\n",
          name.c_str(), static_cast<long long>(backend_->NowMs()));
    }
    return;
  }
}

bool TApplication::TickOnce(TTimer& timer) {
  auto onTimer = timer.OnTimer;
  if (!onTimer) return true;
  return Guarded([&] { onTimer(&timer); });
}

void TApplication::Dispatch(const BackendEvent& event) {
  TForm* form = mainForm_.get();
  switch (event.kind) {
    case BackendEvent::EndOfRun: terminated_ = true; return;
    case BackendEvent::Expose: repaint_ = true; return;
    case BackendEvent::Resize:
      if (!form) return;
      form->ClientResized(event.width, event.height);
      if (auto onResize = form->OnResize) Guarded([&] { onResize(form); });
      repaint_ = true;
      return;
    case BackendEvent::Tick: FireNamedTimer(event.timer); return;
    case BackendEvent::KeyDown:
    case BackendEvent::KeyUp:
    case BackendEvent::PadDown:
    case BackendEvent::PadUp:
    case BackendEvent::Close: break;
  }
  if (TakeWindowKey(event)) return;
  const std::optional<BackendEvent> game = GameKeyEvent(event);
  if (!game) return;
  DispatchGameEvent(*game);
}

// A key of the player is the key it stands for from here on, in the journal
// too: a journal holds the game's keys, so that a replay races the same race
// whatever keys the machine it replays on has bound, and its keys, the
// game's already, are not asked about again. (A journal of the keys as
// pressed would also need every binding and every change of one in it.) A
// key that stands for nothing goes nowhere and into no journal.
std::optional<BackendEvent> TApplication::GameKeyEvent(const BackendEvent& event) {
  TForm* form = mainForm_.get();
  const bool key = event.kind == BackendEvent::KeyDown || event.kind == BackendEvent::KeyUp;
  if (!key || !form || !form->OnGameKey || backend_->DeliversTicks()) return event;
  BackendEvent game = event;
  auto onGameKey = form->OnGameKey;
  if (!Guarded([&] { game.key = onGameKey(form, event.key, event.kind == BackendEvent::KeyDown); })) return {};
  if (game.key == 0) return {};
  return game;
}

void TApplication::DispatchGameEvent(const BackendEvent& event) {
  TForm* form = mainForm_.get();
  NoteInput(event);
  if (!boxes_.empty()) {
    DispatchToBox(event);
    return;
  }
  // The key that closed a box stays the box's until it comes up: its repeats
  // never reach the window behind, where a held Enter would choose again.
  if (event.kind == BackendEvent::KeyDown && std::find(boxKeys_.begin(), boxKeys_.end(), event.key) != boxKeys_.end())
    return;
  if (event.kind == BackendEvent::KeyUp) std::erase(boxKeys_, event.key);
  if (event.kind == BackendEvent::Close) {
    CloseQuery();
    return;
  }
  if (!form) return;
  if (event.kind == BackendEvent::PadDown || event.kind == BackendEvent::PadUp) {
    auto padHandler = event.kind == BackendEvent::PadDown ? form->OnPadDown : form->OnPadUp;
    if (padHandler) Guarded([&] { padHandler(form, event.pad); });
    return;
  }
  auto handler = event.kind == BackendEvent::KeyDown ? form->OnKeyDown : form->OnKeyUp;
  if (!handler) return;
  TKey key = event.key;
  Guarded([&] { handler(form, key, event.shift); });
}

// F11 and Alt+Enter belong to the window, whatever has the keyboard: the first
// press toggles fullscreen, and neither its repeats nor its key-up (that of the
// Enter too, whether Alt is still down or not) reach the game or a box.
bool TApplication::TakeWindowKey(const BackendEvent& event) {
  if (event.kind != BackendEvent::KeyDown && event.kind != BackendEvent::KeyUp) return false;
  const auto held = std::find(windowKeysDown_.begin(), windowKeysDown_.end(), event.key);
  if (event.kind == BackendEvent::KeyUp) {
    if (held == windowKeysDown_.end()) return false;
    windowKeysDown_.erase(held);
    return true;
  }
  if (held != windowKeysDown_.end()) return true;  // a repeat
  if (!IsFullscreenToggle(event.key, event.shift)) return false;
  windowKeysDown_.push_back(event.key);
  backend_->ToggleFullscreen();
  repaint_ = true;
  return true;
}

void TApplication::NoteInput(const BackendEvent& event) const {
  JournalEntry entry;
  switch (event.kind) {
    case BackendEvent::KeyDown: entry.kind = JournalEntry::KeyDown; break;
    case BackendEvent::KeyUp: entry.kind = JournalEntry::KeyUp; break;
    case BackendEvent::PadDown: entry.kind = JournalEntry::PadDown; break;
    case BackendEvent::PadUp: entry.kind = JournalEntry::PadUp; break;
    default: entry.kind = JournalEntry::Close; break;
  }
  entry.key = event.key;
  entry.shift = event.shift;
  entry.pad = event.pad;
  Note(entry);
}

void TApplication::DispatchToBox(const BackendEvent& event) {
  // The topmost box has the keyboard and the pad; input that does not close it is swallowed.
  const bool closes = event.kind == BackendEvent::Close ||
                      (event.kind == BackendEvent::KeyDown && ClosesBox(event.key)) ||
                      (event.kind == BackendEvent::PadDown && PadClosesBox(event.pad));
  if (!closes) return;
  if (event.kind == BackendEvent::KeyDown) boxKeys_.push_back(event.key);
  boxes_.pop_back();
  repaint_ = true;
  if (boxes_.empty() && closeAfterBoxes_) closed_ = true;
}

void TApplication::CloseQuery() {
  TForm* form = mainForm_.get();
  bool canClose = true;
  bool returned = true;
  const size_t boxesBefore = boxes_.size();
  if (form && form->OnCloseQuery) {
    auto onCloseQuery = form->OnCloseQuery;
    returned = Guarded([&] { onCloseQuery(form, canClose); });
  }
  if (!returned || !canClose) return;
  // A box the close handler opened (the record that could not be written) is
  // read before the window goes: the close takes effect once it is closed, as
  // it would if the handler had waited for the box.
  if (boxes_.size() > boxesBefore) {
    closeAfterBoxes_ = true;
    return;
  }
  closed_ = true;
}

void TApplication::PresentIfChanged(bool force) {
  const TImage* image = mainForm_ ? mainForm_->DisplayImage() : nullptr;
  const TCanvas* surface = image ? image->Surface() : nullptr;
  if (mainForm_ && mainForm_->repaintAsked_) {
    mainForm_->repaintAsked_ = false;
    force = true;
  }
  const uint64_t version = surface ? surface->Version() : 0;
  if (!force && !repaint_ && surface == presentedSurface_ && version == presentedVersion_) return;
  repaint_ = false;
  presentedSurface_ = surface;
  presentedVersion_ = version;
  backend_->Present(surface, boxes_.empty() ? nullptr : &boxes_.back());
  AfterPresented(surface);
}

void TApplication::AfterPresented(const TCanvas* surface) {
  // A surface never drawn on is the blank before the first frame.
  if (afterFirstFrame_ && surface && surface->Version() != 0 && boxes_.empty()) {
    const std::function<void()> action = std::move(afterFirstFrame_);
    afterFirstFrame_ = nullptr;
    action();
  }
}
