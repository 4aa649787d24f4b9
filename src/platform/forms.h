// Window objects: timers, the image area and the window itself. They only hold
// their settings and handlers; the application (application.h) delivers events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/pad.h"

class TObject {
public:
  virtual ~TObject() = default;
};

class TForm;
class Backend;
class TApplication;

// The platform's timer resolution: no timer ticks more often than this, however
// short the interval it asks for. The simulation timer asks for 1 ms and so runs
// at this rate, one simulation step per tick. Changed only at program start.
constexpr int kTimerResolutionMs = 50;
void SetTimerResolution(int ms);
int TimerResolution();

// When a timer that was due at dueMs and fires at nowMs is due next: the first
// moment of its beat (dueMs plus whole periods) after nowMs. So at most one tick
// ever waits: a timer held up for many periods gets one late tick and then
// keeps its beat, never catching up in a burst.
int64_t NextTickDueMs(int64_t dueMs, int effectiveMs, int64_t nowMs);

// A periodic timer owned by a window. Ticks arrive on the window's thread, one
// handler at a time; a tick that falls due while another handler runs waits for
// it, and at most one tick per timer ever waits, so a slow handler simply ticks
// less often.
class TTimer : public TObject {
public:
  explicit TTimer(TForm* owner);
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  // Milliseconds between ticks; the time actually used is never shorter than the
  // timer resolution. Setting a new value restarts the count.
  int Interval() const { return interval_; }
  void SetInterval(int ms);

  // A timer is enabled when made. Enabling restarts the count from now;
  // disabling drops a waiting tick.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  std::function<void(TObject* Sender)> OnTimer;

  // The timer's name in the window's description; journals name ticks by it.
  std::string Name;

  // For the application's dispatcher. The effective interval is 0 for a timer
  // that never ticks (Interval <= 0); Ticks() tells whether it takes part at all.
  int EffectiveInterval() const;
  bool Ticks() const;
  int64_t DueMs() const { return dueMs_; }
  void SetDueMs(int64_t ms) { dueMs_ = ms; }
  void Restart();

private:
  TForm* owner_;
  int interval_ = 1000;
  bool enabled_ = true;
  int64_t dueMs_ = 0;
};

// The image area: aligned to the whole client area, its picture (the frame
// surface) shown unscaled at the top-left. The surface is made at first use
// with the size the client area has then, and never resized.
class TImage : public TObject {
public:
  explicit TImage(TForm* owner);
  ~TImage() override;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  TCanvas& Canvas();
  const TCanvas* Surface() const { return surface_.get(); }

private:
  TForm* owner_;
  std::unique_ptr<TCanvas> surface_;
};

// The window. The derived class makes its image area and timers in its
// constructor (they register with the window), and sets its handlers.
class TForm : public TObject {
public:
  TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);

  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientWidth(int w);
  void SetClientHeight(int h);

  // Outer top-left corner on the screen, used when the window is made.
  int Left = 0;
  int Top = 0;

  // Asks for the whole window to be drawn again.
  void Repaint();

  // Stops every timer of the window where it stands (a paused game): none
  // ticks until ResumeTimers, which lets each go on with the time it had left
  // to its next tick, so the ticks after it come as if no time had passed.
  // Enabling or disabling a timer meanwhile takes effect from the resume.
  void SuspendTimers();
  void ResumeTimers();
  bool TimersSuspended() const { return timersSuspended_; }

  std::function<void(TObject* Sender)> OnCreate;
  std::function<void(TObject* Sender)> OnResize;
  std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)> OnKeyDown;
  std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)> OnKeyUp;
  // The key a keyboard key of the player stands for, asked before anything
  // sees it, the journal and a box included (a key the player bound to
  // another, application.cpp); 0 sends it nowhere. None: every key as it is.
  std::function<TKey(TObject* Sender, TKey Key, bool Down)> OnGameKey;
  // A gamepad's control pressed or released: delivered like keys, one handler at a time.
  std::function<void(TObject* Sender, PadControl Control)> OnPadDown;
  std::function<void(TObject* Sender, PadControl Control)> OnPadUp;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  const std::vector<TTimer*>& Timers() const { return timers_; }
  TImage* DisplayImage() const { return image_; }

  // Called by the application when the window's client area changed size.
  void ClientResized(int w, int h);

private:
  friend class TTimer;
  friend class TImage;
  friend class TApplication;
  Backend* window_ = nullptr;  // set while the back-end holds a window for this form
  bool repaintAsked_ = false;
  bool timersSuspended_ = false;
  int64_t suspendedAtMs_ = 0;
  std::string caption_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::vector<TTimer*> timers_;
  TImage* image_ = nullptr;
};
