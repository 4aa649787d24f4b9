// What a player expects beyond the game itself: P pauses a race, F12 saves
// the frame as a PNG, M turns the sound off and on and G chooses the ghosts. They act on the window
// and its sound, never on the game's state.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/image_out.h"
#include "platform/pixel_font.h"
#include "shell/form1.h"

namespace {

constexpr TKey kPauseKey = TForm1::kPauseKey;
constexpr TKey kScreenshotKey = VK_F1 + 11;  // F12

constexpr TKey kMuteKey = TForm1::kMuteKey;

bool IsComfortKey(TKey key) {
  return key == kPauseKey || key == kScreenshotKey || key == kMuteKey || key == TForm1::kGhostKey;
}

// "PAUSE" in a dark box in the middle of the frame.
void DrawPauseLabel(TCanvas& canvas) {
  const std::string text = "PAUSE";
  const int w = TextWidth(text) + 12;
  const int h = kFontHeight + 8;
  const int x = (canvas.Width() - w) / 2;
  const int y = (canvas.Height() - h) / 2;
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
  std::snprintf(name, sizeof name, "plinor-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
  return name;
}

}  // namespace

bool TForm1::ComfortKeyDown(TKey Key, TShiftState) {
  if (IsComfortKey(Key)) {
    // A held key repeats its key-down; only the first press acts.
    for (TKey held : comfortKeysDown_)
      if (held == Key) return true;
    comfortKeysDown_.push_back(Key);
    if (Key == kPauseKey) TogglePause();
    if (Key == kScreenshotKey) SaveScreenshot();
    if (Key == kMuteKey && Sound) Sound->ToggleMute();
    if (Key == kGhostKey) CycleGhosts();
    return true;
  }
  // A paused race takes no new key: a flag set now would act at once on resuming.
  return Paused();
}

bool TForm1::ComfortKeyUp(TKey Key) {
  if (!IsComfortKey(Key)) return false;
  std::erase(comfortKeysDown_, Key);
  return true;
}

void TForm1::TogglePause() {
  if (Paused()) {
    ResumeTimers();
    if (Sound) Sound->SetPaused(false);
    return;
  }
  if (!RaceActive) return;  // the title menu does not pause
  SuspendTimers();
  if (Sound) Sound->SetPaused(true);
  DrawPauseLabel(Image1.Canvas());
}

std::string TForm1::SaveScreenshot() {
  const std::string name = ScreenshotName();
  const TCanvas& canvas = Image1.Canvas();
  try {
    WriteScreenshot(name, canvas.Pixels().data(), canvas.Width(), canvas.Height());
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: screenshot not written: %s\n", e.what());
    return {};
  }
  std::fprintf(stderr, "plinor: screenshot %s\n", name.c_str());
  return name;
}
