// Window objects: timers with their tick times, the image area's surface and the
// window's settings, forwarded to the back-end once the window exists.
#include "platform/forms.h"

#include <algorithm>

#include "platform/application.h"

namespace {
int timerResolutionMs = kTimerResolutionMs;
}

void SetTimerResolution(int ms) { timerResolutionMs = std::max(ms, 1); }
int TimerResolution() { return timerResolutionMs; }

int64_t NextTickDueMs(int64_t dueMs, int effectiveMs, int64_t nowMs) {
  const int64_t next = dueMs + effectiveMs;
  if (next > nowMs) return next;
  // Late by one period or more: every tick missed meanwhile was the one waiting
  // tick that is being delivered now, so the next comes on the timer's beat.
  const int64_t missed = (nowMs - next) / effectiveMs + 1;
  return next + missed * effectiveMs;
}

// ---- TTimer ----

TTimer::TTimer(TForm* owner) : owner_(owner) {
  if (owner_) owner_->timers_.push_back(this);
  Restart();
}

TTimer::~TTimer() {
  if (!owner_) return;
  auto& list = owner_->timers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Restart();
}

int TTimer::EffectiveInterval() const {
  if (interval_ <= 0) return 0;
  return std::max(interval_, TimerResolution());
}

bool TTimer::Ticks() const {
  return enabled_ && interval_ > 0 && OnTimer != nullptr && !(owner_ && owner_->timersSuspended_);
}

void TTimer::Restart() { dueMs_ = Application.NowMs() + EffectiveInterval(); }

// ---- TImage ----

TImage::TImage(TForm* owner) : owner_(owner) {
  if (owner_) owner_->image_ = this;
}

TImage::~TImage() {
  if (owner_ && owner_->image_ == this) owner_->image_ = nullptr;
}

TCanvas& TImage::Canvas() {
  if (!surface_) {
    const int w = owner_ ? owner_->ClientWidth() : 0;
    const int h = owner_ ? owner_->ClientHeight() : 0;
    surface_ = std::make_unique<TCanvas>(w, h);
  }
  return *surface_;
}

// ---- TForm ----

void TForm::SetCaption(const std::string& text) {
  caption_ = text;
  if (window_) window_->SetCaption(caption_);
}

void TForm::SetClientWidth(int w) {
  clientWidth_ = w;
  if (window_) window_->SetClientSize(clientWidth_, clientHeight_);
}

void TForm::SetClientHeight(int h) {
  clientHeight_ = h;
  if (window_) window_->SetClientSize(clientWidth_, clientHeight_);
}

void TForm::Repaint() { repaintAsked_ = true; }

void TForm::SuspendTimers() {
  if (timersSuspended_) return;
  timersSuspended_ = true;
  suspendedAtMs_ = Application.NowMs();
}

void TForm::ResumeTimers() {
  if (!timersSuspended_) return;
  timersSuspended_ = false;
  const int64_t paused = Application.NowMs() - suspendedAtMs_;
  for (TTimer* timer : timers_) timer->SetDueMs(timer->DueMs() + paused);
}

void TForm::ClientResized(int w, int h) {
  clientWidth_ = w;
  clientHeight_ = h;
}
