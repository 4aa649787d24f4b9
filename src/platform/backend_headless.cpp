// The headless back-end: no window, a virtual clock that jumps from one event to
// the next, key events from a recorded input file and from a driving program
// (with the auto-repeat of a real keyboard), screenshots of the presented frame
// at chosen moments, a checksum of every presented frame and, when asked, the
// mixed sound on the same clock. The same options, input and driver always
// give the same run, down to the last pixel and sample. A replay takes its
// events, ticks and clock readings from a journal instead. With a refresh rate
// the display's refreshes come at their moments of the same clock.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/frames_file.h"
#include "platform/image_out.h"
#include "platform/locked_mixer.h"
#include "platform/whole_file.h"

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int64_t kDayMs = 24 * 3600 * 1000;

// The modifier a key is (Shift, Ctrl, Alt), or 0 for any other key.
TShiftState ModifierOf(TKey key) {
  switch (key) {
    case VK_SHIFT: return ssShift;
    case VK_CONTROL: return ssCtrl;
    case VK_MENU: return ssAlt;
    default: return 0;
  }
}

struct Shot {
  int64_t ms;
  std::filesystem::path file;
};

// ---- the input file ----

[[noreturn]] void BadLine(const std::string& name, int line, const std::string& what) {
  throw Exception("input file " + name + ", line " + std::to_string(line) + ": " + what);
}

// Digits only: from_chars alone would take a minus sign, and with it "-0".
bool ParseMs(const std::string& text, int64_t& ms) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, ms);
  return ec == std::errc() && ptr == end && ms >= 0;
}

// One line "<ms> down <KEY>", "<ms> up <KEY>" or "<ms> close"; false for a
// blank or comment line.
bool ParseLine(const std::string& raw, const std::string& name, int line, InputEvent& event) {
  std::istringstream words(raw);
  std::string time, verb, keyName, extra;
  if (!(words >> time) || time[0] == '#') return false;
  words >> verb >> keyName >> extra;
  if (!ParseMs(time, event.ms)) BadLine(name, line, "bad time '" + time + "'");
  if (verb == "close") {
    if (!keyName.empty()) BadLine(name, line, "nothing may follow 'close'");
    event.kind = BackendEvent::Close;
    return true;
  }
  if (verb != "down" && verb != "up") BadLine(name, line, "unknown action '" + verb + "' (expected: down, up, close)");
  if (keyName.empty()) BadLine(name, line, "key missing after '" + verb + "'");
  if (!extra.empty()) BadLine(name, line, "too many words ('" + extra + "')");
  event.kind = verb == "down" ? BackendEvent::KeyDown : BackendEvent::KeyUp;
  event.key = KeyFromName(keyName);
  if (event.key == 0) BadLine(name, line, "unknown key '" + keyName + "'");
  return true;
}

// The largest input file read: a line a key, and the autopilot's whole race
// takes some 11 KiB, so this is more than any script of keys; /dev/zero and
// the like are refused once they have given that much.
constexpr size_t kMaxInputBytes = size_t(16) << 20;

std::vector<InputEvent> ReadInputFile(const std::filesystem::path& file) {
  if (file.empty()) return {};
  // Anything that reads to an end will do: a file, /dev/null, a pipe, a FIFO
  // (whose writer we wait for). All of it is read here, before the run starts.
  // A folder would open and then fail to read: it is refused by name.
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored))
    throw EFOpenError("cannot open input file " + file.string() + ": it is a folder");
  std::string text, why;
  switch (ReadWholeStream(file, text, why, kMaxInputBytes)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Missing: throw EFOpenError("cannot open input file " + file.string());
    case ReadOutcome::TooLarge:
      throw EFileTooLarge("input file " + file.string() + ": larger than " + std::to_string(kMaxInputBytes >> 20) +
                          " MiB, more than any script of keys");
    case ReadOutcome::Refused: throw EFOpenError("cannot read input file " + file.string() + " (" + why + ")");
  }
  return ParseInputScript(text, file.string());
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& name) {
  std::vector<InputEvent> events;
  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    const size_t newline = std::min(text.find('\n', start), text.size());
    const std::string raw(text.substr(start, newline - start));
    start = newline + 1;
    InputEvent event;
    if (!ParseLine(raw, name, line, event)) continue;
    if (!events.empty() && event.ms < events.back().ms)
      BadLine(name, line,
              "time " + std::to_string(event.ms) + " lies before the time of the line before (" +
                  std::to_string(events.back().ms) + ")");
    events.push_back(event);
  }
  return events;
}

namespace {

// ---- the back-end ----

class HeadlessBackend : public Backend {
public:
  explicit HeadlessBackend(const PlatformOptions& options)
      : runMs_(RunLength(options)),
        replay_(options.replay),
        startTimeOfDayMs_(options.startTimeOfDayMs),
        script_(ReadInputFile(options.inputFile)),
        driver_(options.driver),
        frames_(options.framesFile),
        sound_(options.soundCapture),
        boxListener_(options.boxListener),
        refreshHz_(std::max(options.refreshHz, 0)) {
    if (sound_) mixer_ = std::make_unique<LockedMixer>();
    for (const auto& [ms, file] : options.shots) shots_.push_back({ms, file});
    std::stable_sort(shots_.begin(), shots_.end(), [](const Shot& a, const Shot& b) { return a.ms < b.ms; });
  }

  int64_t NowMs() override { return clockMs_; }
  int64_t TimeOfDayMs() override {
    if (replay_) return ReplayedTimeOfDay();
    return VirtualTimeOfDay();
  }

  void CreateWindow(const std::string&, int, int, int, int) override {}
  void ShowWindow() override {}
  void SetCaption(const std::string&) override {}
  void SetClientSize(int, int) override {}
  bool KeepsBoxesOpen() const override { return replay_ && replay_->boxesWait; }
  bool TellBox(const MessageBoxView& box) override {
    if (!boxListener_) return false;
    boxListener_(box);
    return true;
  }
  bool DeliversTicks() const override { return replay_ != nullptr; }
  AudioOut* Audio() override { return mixer_.get(); }

  // Refresh k of a display of N Hz comes at k * 1000 / N ms, rounded down: at
  // 60 Hz 0, 16, 33, 50, 66, ..., every third on a 50 ms step.
  int64_t NextRefreshMs(int64_t afterMs) override {
    if (refreshHz_ <= 0) return kNoRefresh;
    int64_t k = afterMs < 0 ? 0 : afterMs * refreshHz_ / 1000;
    while (k * 1000 / refreshHz_ <= afterMs) ++k;
    askedRefreshMs_ = k * 1000 / refreshHz_;
    return askedRefreshMs_;
  }

  void Present(const TCanvas* surface, const MessageBoxView*) override {
    if (!surface) return;
    frame_ = surface->Pixels();
    frameWidth_ = surface->Width();
    frameHeight_ = surface->Height();
    presented_ = true;
    frames_.Add(clockMs_, frame_);
  }

  // A look at the present (untilMs no later than the clock) never moves the clock.
  bool WaitEvent(int64_t untilMs, BackendEvent& event) override {
    if (replay_) return NextReplayed(untilMs, event);
    if (!ended_) {
      // The application waits only right after a look at this moment that
      // found nothing due: no handler ran since, and the driver, asked by that
      // look, has nothing new to say.
      const bool waitAfterEmptyLook = untilMs > clockMs_ && foundNothingAtMs_ == clockMs_;
      if (!waitAfterEmptyLook) AskDriver();
      foundNothingAtMs_ = -1;
      const int64_t limit = std::min(untilMs, runMs_);
      const int64_t inputMs = NextInputMs();
      if (inputMs <= limit) {
        AdvanceTo(inputMs);
        TakeInput(event);
        return true;
      }
      if (untilMs <= runMs_) {
        if (untilMs <= clockMs_) foundNothingAtMs_ = clockMs_;
        AdvanceTo(untilMs);
        return false;
      }
      EndRun();
    }
    event = BackendEvent{};
    event.kind = BackendEvent::EndOfRun;
    return true;
  }

private:
  // The game time a run lasts: --run-ms, or a replay to its last entry.
  static int64_t RunLength(const PlatformOptions& options) {
    if (options.replay && options.runMs <= 0)
      return options.replay->entries.empty() ? 0 : options.replay->entries.back().ms;
    return std::max<int64_t>(options.runMs, 0);
  }

  int64_t VirtualTimeOfDay() const {
    const int64_t t = (startTimeOfDayMs_ + clockMs_) % kDayMs;
    return t < 0 ? t + kDayMs : t;
  }

  // ---- a replay ----

  // The next entry that is an event, if it comes by untilMs; a clock entry met
  // here is one the game did not read this time. The run ends after the last
  // entry, at its end (runMs), once untilMs reaches it.
  bool NextReplayed(int64_t untilMs, BackendEvent& event) {
    const std::vector<JournalEntry>& entries = replay_->entries;
    while (!ended_ && nextEntry_ < entries.size() && entries[nextEntry_].ms <= runMs_) {
      if (entries[nextEntry_].ms > untilMs) {
        AdvanceTo(untilMs);
        return false;
      }
      const JournalEntry& entry = entries[nextEntry_++];
      AdvanceTo(entry.ms);
      if (entry.kind == JournalEntry::Clock) {
        LeftTheRun(entry.line, "the game did not read the time of day here");
        continue;
      }
      event = BackendEvent{};
      event.kind = EventKindOf(entry.kind);
      event.key = entry.key;
      event.shift = entry.shift;
      event.pad = entry.pad;
      event.timer = entry.timer;
      return true;
    }
    // A refresh due at the run's end still belongs to it, as on the clock.
    const bool refreshAtTheEnd = askedRefreshMs_ <= runMs_ && untilMs <= askedRefreshMs_;
    if (!ended_ && (untilMs < runMs_ || refreshAtTheEnd)) {
      AdvanceTo(untilMs);
      return false;
    }
    if (!ended_) EndRun();
    event = BackendEvent{};
    event.kind = BackendEvent::EndOfRun;
    return true;
  }

  static BackendEvent::Kind EventKindOf(JournalEntry::Kind kind) {
    switch (kind) {
      case JournalEntry::KeyDown: return BackendEvent::KeyDown;
      case JournalEntry::KeyUp: return BackendEvent::KeyUp;
      case JournalEntry::PadDown: return BackendEvent::PadDown;
      case JournalEntry::PadUp: return BackendEvent::PadUp;
      case JournalEntry::Close: return BackendEvent::Close;
      case JournalEntry::Tick:
      case JournalEntry::Clock: break;
    }
    return BackendEvent::Tick;
  }

  int64_t ReplayedTimeOfDay() {
    const std::vector<JournalEntry>& entries = replay_->entries;
    if (nextEntry_ < entries.size() && entries[nextEntry_].kind == JournalEntry::Clock)
      return entries[nextEntry_++].timeOfDayMs;
    LeftTheRun(nextEntry_ < entries.size() ? entries[nextEntry_].line : 0,
               "the game reads the time of day where the recorded run did not");
    return VirtualTimeOfDay();
  }

  // Told once: after the first difference, more are to be expected.
  void LeftTheRun(int line, const char* what) {
    if (leftTheRun_) return;
    leftTheRun_ = true;
    std::fprintf(stderr, "plinor: the replay no longer follows the recorded run at line %d: %s\n", line, what);
  }

  // The driver's events join those it gave before, in time order; at one
  // moment in the order given.
  void AskDriver() {
    if (!driver_) return;
    for (InputEvent given : driver_(clockMs_)) {
      const bool isKey = given.kind == BackendEvent::KeyDown || given.kind == BackendEvent::KeyUp;
      if (!(isKey && given.key != 0) && given.kind != BackendEvent::Close)
        throw Exception("headless driver: an event at " + std::to_string(given.ms) +
                        " ms is neither a key with its code nor close");
      given.ms = std::max(given.ms, clockMs_);
      const auto later = std::upper_bound(driven_.begin(), driven_.end(), given.ms,
                                          [](int64_t ms, const InputEvent& e) { return ms < e.ms; });
      driven_.insert(later, given);
    }
  }

  int64_t NextInputMs() const {
    int64_t next = nextScripted_ < script_.size() ? script_[nextScripted_].ms : kNever;
    if (!driven_.empty()) next = std::min(next, driven_.front().ms);
    return repeatKey_ ? std::min(next, nextRepeatMs_) : next;
  }

  // Moves the clock forward to ms, taking every screenshot whose moment the
  // clock leaves behind: it shows everything that happened up to that moment.
  // The sound is mixed up to the new moment, so a command submitted now
  // starts at this moment's sample.
  void AdvanceTo(int64_t ms) {
    if (ms <= clockMs_) return;
    while (nextShot_ < shots_.size() && shots_[nextShot_].ms < ms) TakeShot(shots_[nextShot_++]);
    clockMs_ = ms;
    MixSoundUpTo(ms);
  }

  void MixSoundUpTo(int64_t ms) {
    if (!mixer_) return;
    const size_t end = size_t(ms * kSoundRate / 1000);
    if (end <= sound_->size()) return;
    const size_t from = sound_->size();
    sound_->resize(end);
    mixer_->Render(sound_->data() + from, end - from);
  }

  void EndRun() {
    AdvanceTo(runMs_);
    while (nextShot_ < shots_.size() && shots_[nextShot_].ms <= runMs_) TakeShot(shots_[nextShot_++]);
    for (; nextShot_ < shots_.size(); ++nextShot_)
      std::fprintf(stderr, "screenshot %s not written: %lld ms lies after the end of the run (%lld ms)\n",
                   shots_[nextShot_].file.string().c_str(), static_cast<long long>(shots_[nextShot_].ms),
                   static_cast<long long>(runMs_));
    ended_ = true;
  }

  void TakeShot(const Shot& shot) {
    if (!presented_) {
      std::fprintf(stderr, "screenshot %s not written: no frame was shown by %lld ms\n", shot.file.string().c_str(),
                   static_cast<long long>(shot.ms));
      return;
    }
    // A shot that cannot be written costs only itself: the run goes on to its
    // end, its later shots and the state dump of the program.
    try {
      WriteScreenshot(shot.file, frame_.data(), frameWidth_, frameHeight_);
    } catch (const Exception& error) {
      std::fprintf(stderr, "screenshot at %lld ms not written: %s\n", static_cast<long long>(shot.ms), error.what());
    }
  }

  // The input event due now: the input file's before the driver's, and both
  // before a repeat of the same moment, so a key-up cancels a repeat that falls on it.
  void TakeInput(BackendEvent& event) {
    event = BackendEvent{};
    if (nextScripted_ < script_.size() && script_[nextScripted_].ms == clockMs_) {
      Deliver(script_[nextScripted_++], event);
      return;
    }
    if (!driven_.empty() && driven_.front().ms == clockMs_) {
      Deliver(driven_.front(), event);
      driven_.pop_front();
      return;
    }
    nextRepeatMs_ += kKeyRepeatIntervalMs;
    event.kind = BackendEvent::KeyDown;
    event.key = repeatKey_;
    event.shift = modifiers_;
  }

  void Deliver(const InputEvent& input, BackendEvent& event) {
    event.kind = input.kind;
    event.key = input.key;
    if (input.kind == BackendEvent::KeyDown) Press(input.key);
    if (input.kind == BackendEvent::KeyUp) Release(input.key);
    event.shift = modifiers_;
  }

  // The keyboard of an X server: only the key pressed last repeats, after the
  // delay. Modifiers never repeat, and pressing or releasing one leaves the
  // repeat of the key before it running on its pace (its repeats then carry
  // the new modifiers).
  void Press(TKey key) {
    if (const TShiftState modifier = ModifierOf(key)) {
      modifiers_ |= modifier;
      return;
    }
    repeatKey_ = key;
    nextRepeatMs_ = clockMs_ + kKeyRepeatDelayMs;
  }

  // Only the release of the repeating key ends the repeat, and then no key
  // repeats, even if earlier keys are still held.
  void Release(TKey key) {
    modifiers_ &= TShiftState(~ModifierOf(key));
    if (key == repeatKey_) repeatKey_ = 0;
  }

  const int64_t runMs_;
  const std::shared_ptr<const Journal> replay_;
  size_t nextEntry_ = 0;
  bool leftTheRun_ = false;
  const int64_t startTimeOfDayMs_;
  int64_t clockMs_ = 0;
  bool ended_ = false;
  int64_t foundNothingAtMs_ = -1;  // a look at this moment found nothing due (-1: none)

  std::vector<InputEvent> script_;
  size_t nextScripted_ = 0;
  const HeadlessDriver driver_;
  std::deque<InputEvent> driven_;  // the driver's events still to come, by time
  TShiftState modifiers_ = 0;      // the modifier keys held
  TKey repeatKey_ = 0;             // the key that repeats, 0 for none
  int64_t nextRepeatMs_ = 0;

  std::vector<Shot> shots_;  // by time
  size_t nextShot_ = 0;
  std::vector<Pixel> frame_;  // the most recently presented surface
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool presented_ = false;
  FramesFile frames_;
  const std::shared_ptr<std::vector<int16_t>> sound_;             // the mixed sound so far; null: none kept
  const std::function<void(const MessageBoxView&)> boxListener_;  // null: boxes go to standard error
  std::unique_ptr<LockedMixer> mixer_;
  const int refreshHz_;                  // the display's refreshes a second; 0: none
  int64_t askedRefreshMs_ = kNoRefresh;  // the refresh the application waits for
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}
