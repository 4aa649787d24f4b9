// The comforts' keys: the pause and its label, the screenshot's file, the
// sound's switch and the ghosts' choice, and the notice the last of them left.
#include "shell/comforts.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/image_out.h"
#include "platform/message_table.h"
#include "platform/pixel_font.h"
#include "present/results_screen.h"
#include "shell/game.h"
#include "shell/ghost_choice.h"

namespace {

// "PAUSE" in a dark box in the middle of the frame, or during the countdown
// below its sign, which stays readable.
void DrawPauseLabel(TCanvas& canvas, bool counting) {
  const std::string text = "PAUSE";
  const int w = TextWidth(text) + 12;
  const int h = kFontHeight + 8;
  const int x = (canvas.Width() - w) / 2;
  const int y = counting ? 170 : (canvas.Height() - h) / 2;
  FillRect(canvas.Handle(), x, y, w, h, 0x000000);
  DrawText(canvas.Handle(), x + 6, y + 4, text, 0xFFFFFF);
}

// "plinor-20261216-153012-345.png": the local time to the millisecond, so
// screenshots sort by when they were taken.
std::string ScreenshotName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  std::snprintf(name, sizeof name, "plinor-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
  return name;
}

}  // namespace

void ComfortNotice::Tell(std::string text) {
  text_ = std::move(text);
  framesLeft_ = kFrames;
}

void ComfortNotice::Draw(TCanvas& canvas, const GameState& state) {
  if (framesLeft_ <= 0) return;
  --framesLeft_;
  DrawNotice(canvas, text_, Top(state));
}

int ComfortNotice::Top(const GameState& state) { return !state.RaceActive ? 219 : state.Crashed ? 120 : 96; }

bool ComfortKeys::Takes(TKey key) {
  return key == kPauseKey || key == kScreenshotKey || key == kMuteKey || key == kGhostKey;
}

void ComfortKeys::Press(TKey key) {
  if (key == kPauseKey) TogglePause();
  if (key == kScreenshotKey) SaveScreenshot();
  if (key == kMuteKey) ToggleSound();
  if (key == kGhostKey) {
    game_.optionsPage.ChooseGhosts(NextGhostShow(game_.ghosts.shown));
    notice.Tell(GhostShowNotice(game_.ghosts.shown));
  }
}

bool ComfortKeys::Paused() const { return game_.window.Paused(); }

void ComfortKeys::TogglePause() {
  if (Paused()) {
    game_.Resume();
    return;
  }
  // The title menu does not pause; a race and the count before it do.
  if (!game_.state.RaceActive && !game_.countdown.Counting()) return;
  game_.Pause();
  DrawPauseLabel(game_.window.Canvas(), game_.countdown.Counting());
}

std::string ComfortKeys::SaveScreenshot() {
  const std::string name = ScreenshotName();
  const TCanvas& canvas = game_.window.Canvas();
  try {
    WriteScreenshot(name, canvas.Pixels().data(), canvas.Width(), canvas.Height());
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: screenshot not written: %s\n", e.what());
    notice.Tell(e.what());
    return {};
  }
  std::fprintf(stderr, "plinor: screenshot %s\n", name.c_str());
  notice.Tell(Words(Msg::SavedPicture, name));
  return name;
}

// Without a sound output (a headless run that keeps no sound) there is no
// switch to turn, and the notice says so.
void ComfortKeys::ToggleSound() {
  if (!game_.sound) {
    notice.Tell(Words(Msg::NoSoundOutput));
    return;
  }
  game_.sound->ToggleMute();
  notice.Tell(Words(game_.sound->Muted() ? Msg::SoundOff : Msg::SoundOn));
}
