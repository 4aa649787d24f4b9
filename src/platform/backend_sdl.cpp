// The window back-end on SDL2: one resizable window whose client area shows the
// frame surface at the top-left, scaled by whole pixels, on the button-face
// grey; keys translated to the game's key codes; a wait that sleeps until the
// next event or timer.
#include <SDL.h>

#include <cstdio>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/color.h"
#include "platform/errors.h"
#include "platform/msgbox_view.h"

namespace {

// SDL's key identifiers that mean something to the game, and their codes.
struct KeyPair {
  SDL_Keycode sdl;
  TKey vk;
};
constexpr std::array<KeyPair, 22> kKeyTable = {{
    {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN}, {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_TAB, VK_TAB},         {SDLK_BACKSPACE, VK_BACK},
    {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
}};

// The game's code for an SDL key, or 0 for a key the game has no code for.
TKey TranslateKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return TKey('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return TKey('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return TKey(VK_F1 + (key - SDLK_F1));
  for (const KeyPair& pair : kKeyTable)
    if (pair.sdl == key) return pair.vk;
  return 0;
}

TShiftState TranslateShift(Uint16 mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  if (mod & KMOD_ALT) shift |= ssAlt;
  return shift;
}

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

class SdlBackend : public Backend {
public:
  explicit SdlBackend(const PlatformOptions& options) : scale_(std::max(options.scale, 1)) {
    // Closing the window is a close request for the game to answer, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The frame is copied into the window's own surface; an accelerated one
    // would make SDL destroy and remake the window at the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Exception(SdlError("Kein Bildschirm"));
    RefuseInvisibleDriver();
  }

  ~SdlBackend() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  int64_t NowMs() override { return int64_t(SDL_GetTicks64()); }

  int64_t TimeOfDayMs() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return (int64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms;
  }

  void CreateWindow(const std::string& caption, int left, int top, int clientWidth,
                    int clientHeight) override {
    left_ = left;
    top_ = top;
    window_ = SDL_CreateWindow(caption.c_str(), left, top, std::max(clientWidth * scale_, 1),
                               std::max(clientHeight * scale_, 1),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) throw Exception(SdlError("Fenster kann nicht erzeugt werden"));
    PlaceOuterCorner();
  }

  void ShowWindow() override {
    if (!window_) return;
    SDL_ShowWindow(window_);
    PlaceOuterCorner();  // the frame's borders are known for sure only once it is shown
  }

  void SetCaption(const std::string& caption) override {
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
  }

  // The window is sized once both sides are known: the game sets width and
  // height one after the other, and a window of no height would only bring
  // a stale resize event back.
  void SetClientSize(int width, int height) override {
    if (window_ && width > 0 && height > 0) SDL_SetWindowSize(window_, width * scale_, height * scale_);
  }

  bool KeepsBoxesOpen() const override { return true; }

  bool WaitEvent(int64_t untilMs, BackendEvent& event) override {
    for (;;) {
      SDL_Event raw;
      const int64_t now = NowMs();
      const int got = untilMs <= now
                          ? SDL_PollEvent(&raw)
                          : SDL_WaitEventTimeout(&raw, int(std::min<int64_t>(untilMs - now, 1 << 30)));
      if (!got) {
        if (NowMs() >= untilMs) return false;
        continue;  // woke a little early: wait for the rest
      }
      if (Translate(raw, event)) return true;
    }
  }

  void Present(const TCanvas* surface, const MessageBoxView* box) override {
    if (!window_) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    const int w = target->w;
    const int h = target->h;
    screen_.assign(size_t(w) * size_t(h), PixelFromColor(clBtnFace));
    if (box) {
      PrepareBoxFrame(surface, *box, w / scale_, h / scale_);
      CopyScaled(boxFrame_.data(), boxWidth_, boxHeight_, w, h);
    } else if (surface) {
      CopyScaled(surface->Pixels().data(), surface->Width(), surface->Height(), w, h);
    }
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, screen_.data(), w * 4, target->format->format,
                      target->pixels, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window_);
  }

private:
  // Without a display SDL falls back to drivers that show nothing. A game
  // nobody can see is no use: only take them when asked for by name.
  static void RefuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (std::getenv("SDL_VIDEODRIVER") || (name != "offscreen" && name != "dummy")) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::string reason = "kein Fenstersystem erreichbar";
    if (SDL_VideoInit("x11") != 0) reason = SDL_GetError();  // the usual one tells best why not
    SDL_Quit();
    throw Exception("Kein Bildschirm: " + reason);
  }

  // The outer corner of the window (its frame included) goes to (left, top).
  void PlaceOuterCorner() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(window_, left_ + left, top_ + top);
  }

  bool Translate(const SDL_Event& raw, BackendEvent& event) {
    event = BackendEvent{};
    switch (raw.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Repeats of a held key come as further key-downs, at the system's pace.
        event.kind = raw.type == SDL_KEYDOWN ? BackendEvent::KeyDown : BackendEvent::KeyUp;
        event.key = TranslateKey(raw.key.keysym.sym);
        event.shift = TranslateShift(raw.key.keysym.mod);
        return event.key != 0;
      case SDL_QUIT:  // e.g. an interrupt from the terminal: ask the window like its close button
        event.kind = BackendEvent::Close;
        return true;
      case SDL_WINDOWEVENT:
        return TranslateWindowEvent(raw.window, event);
      default:
        return false;
    }
  }

  bool TranslateWindowEvent(const SDL_WindowEvent& raw, BackendEvent& event) {
    switch (raw.event) {
      case SDL_WINDOWEVENT_CLOSE:
        event.kind = BackendEvent::Close;
        return true;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.kind = BackendEvent::Resize;
        event.width = raw.data1 / scale_;
        event.height = raw.data2 / scale_;
        return true;
      case SDL_WINDOWEVENT_EXPOSED:
        event.kind = BackendEvent::Expose;
        return true;
      default:
        return false;
    }
  }

  // The box is drawn on a copy of the frame, never on the game's own surface;
  // before the first frame, on the bare grey of the client area.
  void PrepareBoxFrame(const TCanvas* surface, const MessageBoxView& box, int clientW, int clientH) {
    if (surface) {
      boxWidth_ = surface->Width();
      boxHeight_ = surface->Height();
      boxFrame_ = surface->Pixels();
    } else {
      boxWidth_ = std::max(clientW, 1);
      boxHeight_ = std::max(clientH, 1);
      boxFrame_.assign(size_t(boxWidth_) * size_t(boxHeight_), PixelFromColor(clBtnFace));
    }
    DrawMessageBox(TDeviceContext{boxFrame_.data(), boxWidth_, boxHeight_, boxWidth_}, box);
  }

  // Nearest-neighbour copy of a frame at the top-left of the screen buffer,
  // cut off where the window is smaller.
  void CopyScaled(const Pixel* frame, int frameW, int frameH, int screenW, int screenH) {
    const int w = std::min(frameW * scale_, screenW);
    const int h = std::min(frameH * scale_, screenH);
    for (int y = 0; y < h; ++y) {
      const Pixel* srcRow = frame + size_t(y / scale_) * size_t(frameW);
      Pixel* dstRow = screen_.data() + size_t(y) * size_t(screenW);
      for (int x = 0; x < w; ++x) dstRow[x] = srcRow[x / scale_];
    }
  }

  const int scale_;
  SDL_Window* window_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  std::vector<Pixel> screen_;    // the client area, composed before it goes to the window
  std::vector<Pixel> boxFrame_;  // the frame with the open box over it
  int boxWidth_ = 0;
  int boxHeight_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options) {
  return std::make_unique<SdlBackend>(options);
}

void ShowMessageWithoutWindow(const std::string& title, const std::string& text, bool inWindow) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (inWindow) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}
