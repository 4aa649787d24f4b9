// The page back-end: the frame goes into the page's canvas as ImageData, keys
// come from the page's key events by their place on the keyboard, the pads
// from the Gamepad API, and the sound from the game's own mixer into Web
// Audio, a few frames ahead. The browser calls the message loop once each
// animation frame (RunInAnimationFrames); nothing here ever waits. The page
// (web/index.html) keeps what JavaScript must keep in `plinorPage`.
#include "platform/backend_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/errors.h"
#include "platform/frames_file.h"
#include "platform/locked_mixer.h"
#include "platform/msgbox_view.h"
#include "platform/whole_file.h"

// ---- what the page does for us ----

// The bodies below are JavaScript: the C++ formatter would break them.
// clang-format off
EM_JS(double, PagePerformanceNow, (), { return performance.now(); });

EM_JS(double, PageTimeOfDayMs, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

// The next key event the page has collected: its kind (0 down, 1 up, 2 the
// canvas must be drawn again; -1 none), its code and its modifiers.
EM_JS(int, PageNextInput, (char* code, int size, int* shift), {
  const queue = plinorPage.input;
  if (!queue.length) return -1;
  const e = queue.shift();
  stringToUTF8(e.code || "", code, size);
  HEAP32[shift >> 2] = e.shift || 0;
  return e.kind;
});

EM_JS(void, PagePresent, (const unsigned char* rgba, int width, int height), {
  plinorPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageSay, (const char* text), { plinorPage.say(UTF8ToString(text)); });

EM_JS(void, PageToggleFullscreen, (), { plinorPage.toggleFullscreen(); });

EM_JS(int, PageParameterInto, (const char* name, char* out, int size), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  stringToUTF8(value, out, size);
  return lengthBytesUTF8(value);
});

EM_JS(int, PageHidden, (), { return document.hidden ? 1 : 0; });

// Whether the tab was shown again since this was last asked.
EM_JS(int, PageCameBack, (), {
  const back = plinorPage.cameBack;
  plinorPage.cameBack = false;
  return back ? 1 : 0;
});

// How far ahead of the speakers the queued sound reaches, in ms; -1 before
// the player's first key or click has let the page make sound.
EM_JS(double, PageSoundAheadMs, (), { return plinorPage.soundAheadMs(); });

// The queued sound from `atMs` on fades out over `fadeMs` and stops, and the
// next sound queued starts there, fading in over the same time; how far
// ahead the queued sound then reaches, in ms.
EM_JS(double, PageCutSound, (double atMs, double fadeMs), {
  return plinorPage.cutSound(atMs / 1000, fadeMs / 1000);
});

EM_JS(void, PageQueueSound, (const short* samples, int count, int rate), {
  plinorPage.queueSound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});

// The first pad's standard buttons (a bit each, pressed) and its axes in
// thousandths; -1 when no pad is there.
EM_JS(int, PageReadPad, (int* buttons, int* axes), {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  let pad = null;
  for (const p of pads) if (p && p.connected && p.mapping === "standard") { pad = p; break; }
  if (!pad) return -1;
  let bits = 0;
  pad.buttons.forEach((b, i) => { if (i < 31 && b.pressed) bits |= 1 << i; });
  HEAP32[buttons >> 2] = bits;
  const value = i => Math.round(1000 * ((i === 6 || i === 7) ? (pad.buttons[i] ? pad.buttons[i].value : 0)
                                                          : (pad.axes[i] || 0)));
  HEAP32[(axes >> 2) + 0] = value(0);
  HEAP32[(axes >> 2) + 1] = value(1);
  HEAP32[(axes >> 2) + 2] = value(6);
  HEAP32[(axes >> 2) + 3] = value(7);
  return 0;
});

// A file the game has just replaced: one of the player's folder goes to
// IndexedDB at the end of this animation frame (PageKeepWritten).
EM_JS(void, PageWrote, (const char* path), { plinorPage.wrote(UTF8ToString(path)); });

EM_JS(void, PageKeepWritten, (), { plinorPage.keepWritten(); });

EM_JS(void, PageNoteStep, (double ms, int framesShown), { plinorPage.noteStep(ms, framesShown); });
// clang-format on

namespace {

// The pad's controls in the standard mapping of the Gamepad API, as the
// desktop maps SDL's: a button is pressed or not; an axis direction (sign +1
// or -1) is pressed from kPadPressAt on and released below kPadReleaseBelow,
// counted on the desktop's scale of kPadAxisMax. Axis 0 and 1 are the left
// stick (Y grows downwards), 2 and 3 stand for the triggers' analog buttons;
// button 8 is Back (Select), button 3 the top face button (Y).
struct PadSource {
  bool axis;
  int index;
  int sign;
  PadControl control;
};
constexpr std::array<PadSource, kPadControlCount> kPadTable = {{
    {false, 0, 0, PadControl::A},
    {false, 1, 0, PadControl::B},
    {false, 9, 0, PadControl::Start},
    {false, 12, 0, PadControl::DpadUp},
    {false, 13, 0, PadControl::DpadDown},
    {false, 14, 0, PadControl::DpadLeft},
    {false, 15, 0, PadControl::DpadRight},
    {false, 4, 0, PadControl::ShoulderLeft},
    {false, 5, 0, PadControl::ShoulderRight},
    {true, 0, -1, PadControl::StickLeft},
    {true, 0, +1, PadControl::StickRight},
    {true, 1, -1, PadControl::StickUp},
    {true, 1, +1, PadControl::StickDown},
    {true, 2, +1, PadControl::TriggerLeft},
    {true, 3, +1, PadControl::TriggerRight},
    {false, 8, 0, PadControl::Back},
    {false, 3, 0, PadControl::Y},
}};
// Every control has its one source: a control left out of the table would
// otherwise get an empty row, a second A, and never be pressed.
constexpr bool EveryControlOnce() {
  for (size_t i = 0; i < kPadTable.size(); ++i)
    for (size_t j = 0; j < kPadTable.size(); ++j)
      if (i != j && kPadTable[i].control == kPadTable[j].control) return false;
  return true;
}
static_assert(EveryControlOnce(), "a pad control is missing from the page's table");

// Sound kept queued ahead of the speakers: two frames of the game at 20 a
// second, so a frame that comes late finds sound still playing; and while the
// browser's animation frames come further apart than that (a loaded machine),
// twice the longest wait between the last kFrameWaitsKept of them, at most
// kSoundAheadMaxMs, so that the next frame comes before the queued sound ends.
constexpr double kSoundAheadMs = 100;
constexpr double kSoundAheadMaxMs = 500;
constexpr size_t kFrameWaitsKept = 40;
// When the master level changes (M, P, the leave question), what is queued
// is cut this far ahead of the speakers, fading out over kCutFadeMs while the
// mixer's sound from then on, with its own fade to the new level, fades in:
// the change is heard within some 30 ms, not a whole lead later, and without a
// click. Some time ahead, since the page's clock runs on while this frame ends.
constexpr double kCutAfterMs = 20;
constexpr double kCutFadeMs = 10;

class WebBackend;
WebBackend* current = nullptr;  // the one page back-end, for the animation frames

class WebBackend : public Backend {
public:
  WebBackend(const PlatformOptions& options, int steadyFrameMs)
      : steadyFrameMs_(std::max(steadyFrameMs, 0)),
        startTimeOfDayMs_(options.startTimeOfDayMs),
        frames_(options.framesFile) {
    realMs_ = PagePerformanceNow();
    if (!current) {
      current = this;
      SetFileReplacedListener(TellPageOfFile);
    }
  }
  ~WebBackend() override {
    if (current != this) return;
    current = nullptr;
    SetFileReplacedListener(nullptr);
  }

  int64_t NowMs() override { return clockMs_; }
  // The steady clock's time of day is as virtual as the headless one's: the
  // same start and the same run give the same random numbers.
  int64_t TimeOfDayMs() override {
    if (steadyFrameMs_ <= 0) return int64_t(PageTimeOfDayMs());
    constexpr int64_t kDayMs = 24 * 3600 * 1000;
    return (startTimeOfDayMs_ + clockMs_) % kDayMs;
  }

  // The tab keeps the page's own title, the game's name: the window's
  // caption, which in the title menu reads the camera's position, is not shown.
  void CreateWindow(const std::string&, int, int, int clientWidth, int clientHeight) override {
    clientWidth_ = std::max(clientWidth, 1);
    clientHeight_ = std::max(clientHeight, 1);
  }
  void ShowWindow() override {}
  void SetCaption(const std::string&) override {}
  void SetClientSize(int width, int height) override {
    if (width > 0) clientWidth_ = width;
    if (height > 0) clientHeight_ = height;
  }
  bool KeepsBoxesOpen() const override { return true; }
  // A tab goes without a close request the game could answer: the race
  // record is written as each race ends.
  bool AsksBeforeClosing() const override { return false; }
  void ToggleFullscreen() override { PageToggleFullscreen(); }

  // The mixer exists from the first call; the page plays what it renders once
  // the player's first key or click has allowed sound.
  AudioOut* Audio() override {
    if (!mixer_) mixer_ = std::make_unique<LockedMixer>();
    return mixer_.get();
  }
  bool OpensAudioLate() const override { return true; }

  bool WaitEvent(int64_t untilMs, BackendEvent& event) override {
    for (;;) {
      if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
        return true;
      }
      char code[32] = {};
      int shift = 0;
      const int kind = PageNextInput(code, int(sizeof code), &shift);
      if (kind < 0) {
        // The steady clock waits as the headless one does: it jumps to the
        // moment waited for, though never past the end of this frame's time.
        if (steadyFrameMs_ > 0 && untilMs > clockMs_) clockMs_ = std::min(untilMs, frameEndMs_);
        return false;
      }
      event = BackendEvent{};
      if (kind == 2) {
        event.kind = BackendEvent::Expose;
        return true;
      }
      event.kind = kind == 0 ? BackendEvent::KeyDown : BackendEvent::KeyUp;
      event.key = KeyFromDomCode(code);
      event.shift = TShiftState(shift);
      if (event.key != 0) return true;
    }
  }

  void Present(const TCanvas* surface, const MessageBoxView* box) override {
    const Pixel* frame = nullptr;
    int width = clientWidth_, height = clientHeight_;
    // An open box is also said in words under the canvas; its close brings the key help back.
    const std::string said = box ? box->text : std::string();
    if (said != said_) PageSay(said.c_str());
    said_ = said;
    if (box) {
      PrepareBoxFrame(surface, *box);
      frame = boxFrame_.pixels.data();
      width = boxFrame_.width;
      height = boxFrame_.height;
    } else if (surface) {
      frame = surface->Pixels().data();
      width = surface->Width();
      height = surface->Height();
      frames_.Add(clockMs_, surface->Pixels());
      frames_.Flush();
      ++framesShown_;
    }
    ShowPixels(frame, width, height, PixelFromColor(clBtnFace));
  }

  // The browser's animation frame is the display's refresh: one refresh each,
  // at the clock's moment once the frame's ticks are due (on a steady clock,
  // the end of the frame's time).
  int64_t NextRefreshMs(int64_t afterMs) override { return refreshMs_ > afterMs ? refreshMs_ : kNoRefresh; }

  // ---- once each animation frame ----

  // The clock moves on by the page's time since the last frame, at most
  // kMaxCatchUpMs; it stands still while the tab is hidden. A browser gives a
  // hidden tab no animation frames at all: the first one after it is shown
  // again counts none of the time it was away.
  // The start-up before the first frame takes no game time, as on a headless
  // run's virtual clock, so the first ticks come on their beat and not bunched.
  void BeginFrame() {
    const bool cameBack = PageCameBack() != 0;
    // Time away in a hidden tab is no late frame of a loaded page: the sound's
    // lead leaves it out, so M and P are not heard later after the tab comes back.
    if (cameBack || PageHidden()) lastFedMs_ = 0;
    if (steadyFrameMs_ > 0) {
      if (!PageHidden()) frameEndMs_ = clockMs_ + steadyFrameMs_;
      refreshMs_ = frameEndMs_;
      ReadPad();
      return;
    }
    const double real = PagePerformanceNow();
    if (!framing_ || cameBack) {
      framing_ = true;
      realMs_ = real;
    }
    const double passed = std::clamp(real - realMs_, 0.0, double(kMaxCatchUpMs));
    realMs_ = real;
    if (PageHidden()) return;
    carryMs_ += passed;
    const int64_t whole = int64_t(carryMs_);
    clockMs_ += whole;
    carryMs_ -= double(whole);
    refreshMs_ = clockMs_;
    ReadPad();
  }

  // On a steady clock: whether this frame's game time is not used up yet.
  bool FrameGoesOn() const { return steadyFrameMs_ > 0 && clockMs_ < frameEndMs_; }

  // After the step: what it wrote of the player's folder on its way to
  // IndexedDB, the sound queued ahead far enough, the step's cost told.
  void EndFrame(double stepMs) {
    PageKeepWritten();
    FeedSound();
    PageNoteStep(stepMs, framesShown_);
  }

  // A box with no window behind it: on the client area's grey.
  void ShowBoxAlone(const MessageBoxView& box) {
    PrepareBoxFrame(nullptr, box);
    ShowPixels(boxFrame_.pixels.data(), boxFrame_.width, boxFrame_.height, 0);
  }

private:
  static void TellPageOfFile(const std::filesystem::path& file) { PageWrote(file.c_str()); }

  void ShowPixels(const Pixel* frame, int width, int height, Pixel background) {
    rgba_.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
      const Pixel p = frame ? frame[i] : background;
      rgba_[4 * i + 0] = uint8_t(p >> 16);
      rgba_[4 * i + 1] = uint8_t(p >> 8);
      rgba_[4 * i + 2] = uint8_t(p);
      rgba_[4 * i + 3] = 255;
    }
    PagePresent(rgba_.data(), width, height);
  }

  // The box is drawn on a copy of the frame, never on the game's own surface;
  // before the first frame, on the bare grey of the client area.
  void PrepareBoxFrame(const TCanvas* surface, const MessageBoxView& box) {
    DrawBoxFrame(boxFrame_, surface, clientWidth_, clientHeight_, box);
  }

  // How far ahead the sound is queued now: the waits between the last frames
  // kept, one more each frame.
  double SoundLeadMs() {
    const double now = PagePerformanceNow();
    if (lastFedMs_ > 0) {
      frameWaitsMs_[nextWait_] = std::min(now - lastFedMs_, kSoundAheadMaxMs);
      nextWait_ = (nextWait_ + 1) % kFrameWaitsKept;
    }
    lastFedMs_ = now;
    const double longest = *std::max_element(frameWaitsMs_.begin(), frameWaitsMs_.end());
    return std::clamp(2 * longest, kSoundAheadMs, kSoundAheadMaxMs);
  }

  void FeedSound() {
    const double lead = SoundLeadMs();
    if (!mixer_) return;
    double ahead = PageSoundAheadMs();
    const float master = mixer_->MasterTarget();
    const bool masterMoved = master != heardMaster_;
    heardMaster_ = master;
    if (ahead < 0) return;
    if (masterMoved) ahead = PageCutSound(kCutAfterMs, kCutFadeMs);
    const double missing = lead - ahead;
    if (missing <= 0) return;
    samples_.resize(size_t(missing * kSoundRate / 1000) + 1);
    mixer_->Render(samples_.data(), samples_.size());
    PageQueueSound(samples_.data(), int(samples_.size()), kSoundRate);
  }

  void ReadPad() {
    int buttons = 0;
    std::array<int, 4> axes{};
    const bool there = PageReadPad(&buttons, axes.data()) == 0;
    for (const PadSource& source : kPadTable) {
      bool& held = padHeld_[size_t(source.control)];
      bool now = false;
      if (there && !source.axis) {
        now = (buttons >> source.index & 1) != 0;
      } else if (there) {
        const int towards = int(int64_t(axes[size_t(source.index)]) * kPadAxisMax / 1000) * source.sign;
        now = held ? towards >= kPadReleaseBelow : towards >= kPadPressAt;
      }
      if (now == held) continue;
      held = now;
      BackendEvent event;
      event.kind = now ? BackendEvent::PadDown : BackendEvent::PadUp;
      event.pad = source.control;
      pending_.push_back(event);
    }
  }

  int64_t clockMs_ = 0;
  double realMs_ = 0;
  double carryMs_ = 0;              // the part of a millisecond the clock has still to move
  bool framing_ = false;            // the animation frames have begun
  const int steadyFrameMs_;         // the steady clock's time per animation frame; 0: the page's clock
  int64_t frameEndMs_ = 0;          // where the steady clock stops in this frame
  int64_t refreshMs_ = -1;          // this animation frame's refresh (-1: none yet)
  const int64_t startTimeOfDayMs_;  // the steady clock's time of day at its start
  int clientWidth_ = 320;
  int clientHeight_ = 240;
  FramesFile frames_;
  int framesShown_ = 0;
  std::string said_;                  // the words under the canvas (empty: the key help)
  std::deque<BackendEvent> pending_;  // pad events not yet handed out
  std::array<bool, kPadControlCount> padHeld_{};
  std::unique_ptr<LockedMixer> mixer_;
  std::vector<int16_t> samples_;
  float heardMaster_ = 1;                               // the mixer's master level the queued sound was rendered for
  double lastFedMs_ = 0;                                // the page's time at the last frame's sound
  std::array<double, kFrameWaitsKept> frameWaitsMs_{};  // the waits between the last frames, round
  size_t nextWait_ = 0;
  std::vector<uint8_t> rgba_;
  BoxFrame boxFrame_;
};

// What the animation frames call: the step, and what comes after the last.
struct FrameLoop {
  std::function<bool()> step;
  std::function<void()> waitForNext;
  std::function<void()> atEnd;
};

void OnAnimationFrame(void* argument) {
  auto* loop = static_cast<FrameLoop*>(argument);
  if (current) current->BeginFrame();
  const double before = PagePerformanceNow();
  bool goesOn = loop->step();
  while (goesOn && current && current->FrameGoesOn()) {
    loop->waitForNext();
    goesOn = loop->step();
  }
  const double stepMs = PagePerformanceNow() - before;
  if (current) current->EndFrame(stepMs);
  if (goesOn) return;
  emscripten_cancel_main_loop();
  if (loop->atEnd) loop->atEnd();
  PageKeepWritten();  // what the game's end wrote
  delete loop;
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(const PlatformOptions& options, int steadyFrameMs) {
  return std::make_unique<WebBackend>(options, steadyFrameMs);
}

void RunInAnimationFrames(std::function<bool()> step, std::function<void()> waitForNext, std::function<void()> atEnd) {
  auto* loop = new FrameLoop{std::move(step), std::move(waitForNext), std::move(atEnd)};
  emscripten_set_main_loop_arg(OnAnimationFrame, loop, 0, 0);
}

std::string PageParameter(const char* name) {
  std::vector<char> value(4096);
  int length = PageParameterInto(name, value.data(), int(value.size()));
  if (length >= int(value.size())) {
    value.resize(size_t(length) + 1);
    length = PageParameterInto(name, value.data(), int(value.size()));
  }
  return std::string(value.data(), size_t(std::max(length, 0)));
}

// The game's own box in the canvas, and its words under it, so the page is
// never blank: a start-up that ends before the window (no data, no such track).
void ShowMessageWithoutWindow(const std::string& title, const std::string& text, bool) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  PageSay(text.c_str());
  WebBackend shown{PlatformOptions{}, 0};
  shown.ShowBoxAlone({title, text});
}
