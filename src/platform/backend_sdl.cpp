// The window back-end on SDL2: one resizable window whose client area, like
// the whole display in desktop fullscreen, shows the frame surface centred at
// the largest whole scale that fits, on black (frame_placement.h);
// keys translated to the game's key codes, and every game controller attached,
// at the start or later, translated to the game's pad controls; a wait that
// sleeps until the next event or timer. Where there is a graphics card,
// frames go through SDL's renderer and one streaming texture, and the card
// scales them; without one (or where no renderer can be made) our own
// whole-multiple scaler draws them straight into the window's own surface,
// the black around them only when it changes (PresentInSoftware).
#include <SDL.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/color.h"
#include "platform/errors.h"
#include "platform/frame_placement.h"
#include "platform/msgbox_view.h"
#include "platform/sdl_audio.h"

namespace {

// SDL's key identifiers that mean something to the game, and their codes.
struct KeyPair {
  SDL_Keycode sdl;
  TKey vk;
};
constexpr std::array<KeyPair, 22> kKeyTable = {{
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_SPACE, VK_SPACE},  {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},        {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},     {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},    {SDLK_RALT, VK_MENU},
    {SDLK_TAB, VK_TAB},       {SDLK_BACKSPACE, VK_BACK},  {SDLK_HOME, VK_HOME},    {SDLK_END, VK_END},
    {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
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

// The pad's buttons and axis directions that mean something to the game, and
// their controls. A button is pressed or not; an axis direction (sign +1 or -1:
// towards that end) is pressed from kPadPressAt on and released below
// kPadReleaseBelow. SDL's stick Y grows downwards; its triggers go from 0 up.
struct PadSource {
  bool axis;
  int index;  // SDL_GameControllerButton, or SDL_GameControllerAxis when axis
  int sign;
  PadControl control;
};
constexpr std::array<PadSource, kPadControlCount> kPadTable = {{
    {false, SDL_CONTROLLER_BUTTON_A, 0, PadControl::A},
    {false, SDL_CONTROLLER_BUTTON_B, 0, PadControl::B},
    {false, SDL_CONTROLLER_BUTTON_START, 0, PadControl::Start},
    {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, PadControl::DpadUp},
    {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, PadControl::DpadDown},
    {false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, PadControl::DpadLeft},
    {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, PadControl::DpadRight},
    {false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, PadControl::ShoulderLeft},
    {false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, PadControl::ShoulderRight},
    {true, SDL_CONTROLLER_AXIS_LEFTX, -1, PadControl::StickLeft},
    {true, SDL_CONTROLLER_AXIS_LEFTX, +1, PadControl::StickRight},
    {true, SDL_CONTROLLER_AXIS_LEFTY, -1, PadControl::StickUp},
    {true, SDL_CONTROLLER_AXIS_LEFTY, +1, PadControl::StickDown},
    {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, +1, PadControl::TriggerLeft},
    {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1, PadControl::TriggerRight},
    {false, SDL_CONTROLLER_BUTTON_BACK, 0, PadControl::Back},
    {false, SDL_CONTROLLER_BUTTON_Y, 0, PadControl::Y},
}};

TShiftState TranslateShift(Uint16 mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  if (mod & KMOD_ALT) shift |= ssAlt;
  return shift;
}

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Whether an OpenGL renderer is drawn by the processor rather than a graphics
// card: Mesa's llvmpipe and softpipe, or another GL that says it is software.
bool RunsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("Software") != std::string::npos || text.find("software") != std::string::npos;
}

// Whether a graphics card may draw OpenGL here: the kernel shows one as a DRI
// device or as NVIDIA's own. Without either, OpenGL can only be drawn by the
// processor (Mesa's llvmpipe), which RunsOnTheProcessor would find out only
// after loading it. SDL_RENDER_DRIVER, when set, still chooses the renderer.
bool MayHaveAGraphicsCard() {
  std::error_code ignored;
  return std::getenv("SDL_RENDER_DRIVER") || std::filesystem::exists("/dev/dri", ignored) ||
         std::filesystem::exists("/dev/nvidiactl", ignored);
}

// The libraries under SDL are told to leave out two things the game has no
// use for, each only where the player has not set it: the X compose table
// (compose sequences only make text, and the game reads keys, never text;
// reading the locale's table costs 10 ms of every start), and a session bus
// launched for the game alone (without one in sight libdbus forks and execs a
// launcher, so that SDL can ask a bus made just now for a screen saver and an
// input method it cannot have).
void LeaveOutWhatTheGameDoesNotUse() {
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if (runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// The window's class on X11 and its application id on Wayland, by which a task
// bar names the window, groups it and finds its desktop entry: "plinor" under
// whatever name the program's file has (SDL would take that name). SDL 2.26
// reads both from the environment as its video starts; a class the player set
// there is kept.
void NameTheWindowsClass() {
  setenv("SDL_VIDEO_X11_WMCLASS", "plinor", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "plinor", 0);
}

// A hang-up (the terminal went away) and a quit from the terminal ask the
// window to close as an interrupt and SIGTERM do, which SDL turns into its
// quit event: they are passed on as SIGTERM, so the game answers all four on
// one path and writes its race record on the way out. raise() may be called
// in a handler.
void CloseAsOnTerminate(int) { std::raise(SIGTERM); }

constexpr int kCloseSignals[] = {SIGHUP, SIGQUIT};

class CloseSignals {
public:
  CloseSignals() {
    struct sigaction close {};
    close.sa_handler = CloseAsOnTerminate;
    sigemptyset(&close.sa_mask);
    close.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) sigaction(kCloseSignals[i], &close, &saved_[i]);
  }
  ~CloseSignals() {
    for (size_t i = 0; i < std::size(kCloseSignals); ++i) sigaction(kCloseSignals[i], &saved_[i], nullptr);
  }
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;

private:
  struct sigaction saved_[std::size(kCloseSignals)]{};
};

class SdlBackend : public Backend {
public:
  explicit SdlBackend(const PlatformOptions& options)
      : scale_(std::max(options.scale, 1)), startFullscreen_(options.fullscreen) {
    // Closing the window is a close request for the game to answer, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Without a renderer the frame is copied into the window's own surface; an
    // accelerated one would make SDL destroy and remake the window at the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    LeaveOutWhatTheGameDoesNotUse();
    NameTheWindowsClass();
  }

  ~SdlBackend() override {
    audio_.reset();
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

  void CreateWindow(const std::string& caption, int left, int top, int clientWidth, int clientHeight) override {
    left_ = left;
    top_ = top;
    clientW_ = std::max(clientWidth, 1);
    clientH_ = std::max(clientHeight, 1);
    StartPads();
    StartVideo();
    window_ = SDL_CreateWindow(caption.c_str(), left, top, std::max(clientWidth * scale_, 1),
                               std::max(clientHeight * scale_, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) throw Exception(SdlError(Words(Msg::WindowNotCreated)));
    SDL_SetWindowMinimumSize(window_, clientW_, clientH_);  // never smaller than the frame itself
    // No renderer (no driver takes the window, or no card): the software path below.
    // OpenGL drawn by the processor (llvmpipe on a machine without a graphics
    // card) costs five times what SDL's own software renderer does, and merely
    // making it costs a fifth of a second: it is not even tried without a card.
    renderer_ = MayHaveAGraphicsCard() ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
    if (renderer_ && RunsOnTheProcessor(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    // Without a card SDL's software renderer is not kept either: our own scaler
    // into the window's own surface takes half the processor time per frame
    // that it does in fullscreen (scripts/measure_window.sh).
    if (renderer_ && !RendersOnACard(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    PlaceOuterCorner();
  }

  void ShowWindow() override {
    if (!window_) return;
    SDL_ShowWindow(window_);
    shown_ = true;
    PlaceOuterCorner();  // the frame's borders are known for sure only once it is shown
    if (startFullscreen_) ToggleFullscreen();
  }

  void SetCaption(const std::string& caption) override {
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
  }

  // The window is sized once both sides are known: the game sets width and
  // height one after the other, and a window of no height would only bring
  // a stale resize event back.
  void SetClientSize(int width, int height) override {
    if (!window_ || width <= 0 || height <= 0) return;
    clientW_ = width;
    clientH_ = height;
    SDL_SetWindowMinimumSize(window_, width, height);
    if (fullscreen_) {
      windowedW_ = width * scale_;  // the size to come back to
      windowedH_ = height * scale_;
      return;
    }
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
  }

  void SetScale(int scale) override {
    scale_ = std::max(scale, 1);
    SetClientSize(clientW_, clientH_);
  }

  int Scale() const override { return scale_; }

  // The screen's usable area (without the task bar) at whole frames; before
  // the window is made, the first display's.
  int MaxScale() const override {
    SDL_Rect usable{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return scale_;
    const int fit = std::min(usable.w / std::max(clientW_, 1), usable.h / std::max(clientH_, 1));
    return std::max(fit, 1);
  }

  bool KeepsBoxesOpen() const override { return true; }

  // A refresh's frame waits for the display's refresh (the renderer's vsync,
  // on while such frames come), and the next refresh is one display frame
  // after the one it was shown at, a little before it so that the frame is
  // ready in time. Without vsync the beat is the display mode's rate alone.
  int64_t NextRefreshMs(int64_t afterMs) override {
    if (!window_) return kNoRefresh;
    const int64_t hz = DisplayHz();
    const int64_t ahead = vsync_ ? 3 : 0;
    int64_t k = 1;
    while (refreshShownMs_ + k * 1000 / hz - ahead <= afterMs) ++k;
    return refreshShownMs_ + k * 1000 / hz - ahead;
  }

  void PresentAtRefresh(const TCanvas* surface, const MessageBoxView* box) override {
    atRefresh_ = true;
    Present(surface, box);
    atRefresh_ = false;
    refreshShownMs_ = NowMs();
  }

  // Sound is a bonus too: without a device the game runs silently. The device
  // is opened at the first call, as late as the game can ask.
  AudioOut* Audio() override {
    if (!audioTried_) {
      audioTried_ = true;
      audio_ = SdlAudio::Open();
    }
    return audio_ ? &audio_->Out() : nullptr;
  }
  bool OpensAudioLate() const override { return true; }

  bool WaitEvent(int64_t untilMs, BackendEvent& event) override {
    StartPads();
    for (;;) {
      if (!pending_.empty()) {  // one pad event may bring more than one
        event = pending_.front();
        pending_.pop_front();
        return true;
      }
      SDL_Event raw;
      const int64_t now = NowMs();
      const int got = untilMs <= now ? SDL_PollEvent(&raw)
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
    // What is shown: the frame, or a copy of it with the open box.
    const Pixel* frame = nullptr;
    int frameW = 0, frameH = 0;
    if (box) {
      PrepareBoxFrame(surface, *box);
      frame = boxFrame_.pixels.data();
      frameW = boxFrame_.width;
      frameH = boxFrame_.height;
    } else if (surface) {
      frame = surface->Pixels().data();
      frameW = surface->Width();
      frameH = surface->Height();
    }
    SetVsync(atRefresh_);
    if (renderer_ && PresentRendered(frame, frameW, frameH)) return;
    PresentInSoftware(frame, frameW, frameH);
  }

private:
  // The pads and the display are reached only when the window is made (the
  // pads also when events are first asked for), after the game's timers have
  // begun to count: the time they take then counts towards the first frame's
  // tick instead of coming before it.
  void StartPads() {
    if (padsTried_) return;
    padsTried_ = true;
    // Pads are a bonus: without them the game is played on the keyboard alone.
    // SDL announces those attached now as added, later ones as they come.
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (padsReady_) {
      for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
  }

  void StartVideo() {
    if (videoReady_) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Exception(SdlError(Words(Msg::NoScreen)));
    videoReady_ = true;
    // SDL answers SIGINT and SIGTERM from here on; the other two follow them.
    if (!closeSignals_) closeSignals_ = std::make_unique<CloseSignals>();
    RefuseInvisibleDriver();
  }

  // Without a display SDL falls back to drivers that show nothing. A game
  // nobody can see is no use: only take them when asked for by name.
  void RefuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (std::getenv("SDL_VIDEODRIVER") || (name != "offscreen" && name != "dummy")) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoReady_ = false;
    std::string reason = Words(Msg::NoWindowSystem);
    if (SDL_VideoInit("x11") != 0) {
      reason = SDL_GetError();  // the usual one tells best why not
    } else {
      SDL_VideoQuit();
    }
    throw Exception(Words(Msg::NoScreen) + ": " + reason);
  }

  // The outer corner of the window (its frame included) goes to (left, top).
  void PlaceOuterCorner() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(window_, left_ + left, top_ + top);
  }

  // The rate of the display the window is on; 60 where SDL does not know it.
  int64_t DisplayHz() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
  }

  // The renderer's vsync on or off, asked only when it changes; off where the
  // renderer has none to give.
  void SetVsync(bool on) {
    if (!renderer_ || on == vsync_ || (on && vsyncRefused_)) return;
    const bool done = SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
    vsync_ = done && on;
    vsyncRefused_ = on && !done;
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
      case SDL_WINDOWEVENT: return TranslateWindowEvent(raw.window, event);
      case SDL_CONTROLLERDEVICEADDED: OpenPad(raw.cdevice.which); return false;
      case SDL_CONTROLLERDEVICEREMOVED: ClosePad(raw.cdevice.which); return false;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        PadButton(raw.cbutton.which, raw.cbutton.button, raw.cbutton.state == SDL_PRESSED);
        return false;
      case SDL_CONTROLLERAXISMOTION: PadAxis(raw.caxis.which, raw.caxis.axis, raw.caxis.value); return false;
      default: return false;
    }
  }

  // An open game controller and the controls it holds.
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kPadControlCount> held{};
  };

  Pad* FindPad(SDL_JoystickID id) {
    for (Pad& pad : pads_)
      if (pad.id == id) return &pad;
    return nullptr;
  }

  // Opens the pad at a device index unless it is open already (those attached at
  // the start are announced again as added) or SDL has no mapping for it.
  void OpenPad(int deviceIndex) {
    if (!padsReady_ || !SDL_IsGameController(deviceIndex)) return;
    if (FindPad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back({controller, id, {}});
    // What it holds already counts: a pad plugged in with a button down, or
    // one SDL told of before it was announced.
    for (const PadSource& source : kPadTable) {
      if (source.axis) {
        PadAxis(id, source.index, SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(source.index)));
      } else {
        PadButton(id, source.index, SDL_GameControllerGetButton(controller, SDL_GameControllerButton(source.index)) != 0);
      }
    }
  }

  // A pad taken away lets go of what it held, then is closed.
  void ClosePad(SDL_JoystickID id) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    for (int c = 0; c < kPadControlCount; ++c) SetHeld(*pad, PadControl(c), false);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
  }

  void PadButton(SDL_JoystickID id, int button, bool pressed) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    for (const PadSource& source : kPadTable)
      if (!source.axis && source.index == button) SetHeld(*pad, source.control, pressed);
  }

  void PadAxis(SDL_JoystickID id, int axis, int value) {
    Pad* pad = FindPad(id);
    if (!pad) return;
    // Releases first: a stick thrown across lets go of one side before it presses the other.
    for (bool pressing : {false, true}) {
      for (const PadSource& source : kPadTable) {
        if (!source.axis || source.index != axis) continue;
        const int towards = value * source.sign;
        const bool held = pad->held[size_t(source.control)] ? towards >= kPadReleaseBelow : towards >= kPadPressAt;
        if (held == pressing) SetHeld(*pad, source.control, held);
      }
    }
  }

  // The game sees the pads as one: a control goes down when the first pad
  // presses it and up when the last one holding it lets go.
  void SetHeld(Pad& pad, PadControl control, bool held) {
    bool& mine = pad.held[size_t(control)];
    if (mine == held) return;
    bool others = false;
    for (const Pad& other : pads_) others = others || (&other != &pad && other.held[size_t(control)]);
    mine = held;
    if (others) return;
    BackendEvent event;
    event.kind = held ? BackendEvent::PadDown : BackendEvent::PadUp;
    event.pad = control;
    pending_.push_back(event);
  }

  bool TranslateWindowEvent(const SDL_WindowEvent& raw, BackendEvent& event) {
    switch (raw.event) {
      case SDL_WINDOWEVENT_CLOSE: event.kind = BackendEvent::Close; return true;
      case SDL_WINDOWEVENT_SIZE_CHANGED:  // resized, maximised or restored
                                          // The game's client area keeps its size; only the picture grows or shrinks.
      case SDL_WINDOWEVENT_EXPOSED:
        exposed_ = true;  // the next frame draws the black around it again
        event.kind = BackendEvent::Expose;
        return true;
      default: return false;
    }
  }

  // The box is drawn on a copy of the frame, never on the game's own surface;
  // before the first frame, on the bare grey of a client area of the frame's size.
  void PrepareBoxFrame(const TCanvas* surface, const MessageBoxView& box) {
    DrawBoxFrame(boxFrame_, surface, clientW_, clientH_, box);
  }

public:
  bool Fullscreen() const override { return shown_ ? fullscreen_ : startFullscreen_; }

  // Desktop fullscreen and back: the window comes back at its earlier size and
  // place. Before the window shows, it decides how it starts.
  void ToggleFullscreen() override {
    if (!shown_) {
      startFullscreen_ = !startFullscreen_;
      return;
    }
    if (!window_) return;
    if (!fullscreen_) {
      SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
      fullscreen_ = true;
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      fullscreen_ = false;
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
  }

private:
  // Through a graphics card's renderer: the frame into the streaming texture,
  // then drawn scaled by the card. False when the renderer fails (the software
  // path then).
  bool PresentRendered(const Pixel* frame, int frameW, int frameH) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    const FramePlace place = PlaceFrame(frameW, frameH, w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0) return false;
    if (frame) {
      if (!texture_ || textureW_ != frameW || textureH_ != frameH) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frameW, frameH);
        textureW_ = frameW;
        textureH_ = frameH;
        if (!texture_) return false;
      }
      if (SDL_UpdateTexture(texture_, nullptr, frame, frameW * 4) != 0) return false;
      const SDL_Rect target{place.x, place.y, place.width, place.height};
      if (SDL_RenderCopy(renderer_, texture_, nullptr, &target) != 0) return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  // Whether the renderer is a graphics card's, not SDL's software renderer
  // (which would stretch the frame a pixel at a time and clear the whole
  // window in every frame, on the processor).
  static bool RendersOnACard(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_ACCELERATED) && info.name && std::strcmp(info.name, "software") != 0;
  }

  // The whole multiple of the frame a place is, or 0 for a shrunk or empty one.
  static int WholeScale(const FramePlace& place, int frameW, int frameH) {
    if (frameW <= 0 || frameH <= 0 || place.width % frameW != 0) return 0;
    const int scale = place.width / frameW;
    return scale >= 1 && place.height == frameH * scale ? scale : 0;
  }

  // Without a card, into the window's own surface. A frame at a whole multiple
  // on a surface of the frame's pixel format is scaled straight into its place
  // (ScaleFrameWhole) and only its place goes to the window; the black around
  // it is drawn, and the whole surface sent, only when the surface, its size
  // or the frame's place changed or the window was exposed, since the surface
  // keeps it between frames. Anything else (no frame, a window smaller than
  // the frame, another format) is the screen composed whole and converted.
  void PresentInSoftware(const Pixel* frame, int frameW, int frameH) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    const int w = target->w, h = target->h;
    const FramePlace place = PlaceFrame(frameW, frameH, w, h);
    const int scale = frame ? WholeScale(place, frameW, frameH) : 0;
    if (scale == 0 || target->format->format != SDL_PIXELFORMAT_RGB888 || target->pitch % int(sizeof(Pixel)) != 0) {
      ComposeScreen(frame, frameW, frameH, place, screen_, w, h);
      if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, screen_.data(), w * 4, target->format->format, target->pixels,
                        target->pitch);
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
      SDL_UpdateWindowSurface(window_);
      drawnOn_ = nullptr;  // the next frame at a whole multiple draws the black again
      return;
    }
    const bool whole = exposed_ || target != drawnOn_ || w != drawnW_ || h != drawnH_ || !(place == drawnPlace_);
    if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const size_t pitch = size_t(target->pitch) / sizeof(Pixel);
    Pixel* pixels = static_cast<Pixel*>(target->pixels);
    ScaleFrameWhole(frame, frameW, frameH, scale, pixels + size_t(place.y) * pitch + size_t(place.x), pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    const SDL_Rect shown{place.x, place.y, place.width, place.height};
    if (whole ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, &shown, 1)) {
      drawnOn_ = nullptr;  // not sent: all again next time
      return;
    }
    drawnOn_ = target;
    drawnW_ = w;
    drawnH_ = h;
    drawnPlace_ = place;
    exposed_ = false;
  }

  int scale_;
  bool startFullscreen_;
  bool shown_ = false;
  bool fullscreen_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  const SDL_Surface* drawnOn_ = nullptr;  // the window's surface the black was last drawn on, null: none yet
  int drawnW_ = 0, drawnH_ = 0;           // its size then
  FramePlace drawnPlace_;                 // and the frame's place on it
  bool exposed_ = false;                  // the window was exposed or resized since
  SDL_Window* window_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int clientW_ = 1, clientH_ = 1;               // the game's client area, in frame pixels
  bool videoReady_ = false;                     // the video subsystem started (CreateWindow)
  std::unique_ptr<CloseSignals> closeSignals_;  // SIGHUP and SIGQUIT as close requests, once SDL answers SIGTERM
  bool padsTried_ = false;                      // StartPads has run
  bool padsReady_ = false;                      // the game-controller subsystem started
  bool audioTried_ = false;                     // Audio() has looked for the sound device
  std::unique_ptr<SdlAudio> audio_;             // null: no sound device (or not looked for yet)
  std::vector<Pad> pads_;                       // every pad open now
  std::deque<BackendEvent> pending_;            // pad events not yet handed out
  std::vector<Pixel> screen_;                   // the client area, composed before it goes to the window
  BoxFrame boxFrame_;                           // the frame with the open box over it

  // The display's refreshes (NextRefreshMs, PresentAtRefresh).
  bool vsync_ = false;          // the renderer waits for the display's refresh
  bool vsyncRefused_ = false;   // ... and cannot
  bool atRefresh_ = false;      // the frame presented now is a refresh's
  int64_t refreshShownMs_ = 0;  // when the last refresh's frame was shown
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options) {
  return std::make_unique<SdlBackend>(options);
}

void ShowMessageWithoutWindow(const std::string& title, const std::string& text, bool inWindow) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (inWindow) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}
