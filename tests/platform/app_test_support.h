// Helpers for the application tests: a window with timers added at will, a
// scripted back-end that keeps boxes open and whose clock a handler can move,
// and a fixture that leaves the global application clean.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"

// A window whose timers and handlers the test adds after CreateForm. A hook
// set before CreateForm becomes the creation handler.
class TestForm : public TForm {
public:
  static inline std::function<void(TestForm&)> onCreateHook;

  TestForm() : Image1(this) {
    SetCaption("Plinor");
    Left = 189;
    Top = 104;
    SetClientWidth(320);
    SetClientHeight(240);
    if (onCreateHook) OnCreate = [this](TObject*) { onCreateHook(*this); };
  }

  TTimer& AddTimer(int intervalMs, std::function<void(TObject*)> onTimer) {
    timers_.push_back(std::make_unique<TTimer>(this));
    timers_.back()->SetInterval(intervalMs);
    timers_.back()->OnTimer = std::move(onTimer);
    return *timers_.back();
  }

  TImage Image1;

private:
  std::vector<std::unique_ptr<TTimer>> timers_;
};

// Input events at set moments, boxes kept open until a key or close event, and
// a clock that only moves when waiting or when a test handler moves it.
class ScriptedBackend : public Backend {
public:
  struct Timed {
    int64_t ms;
    BackendEvent event;
  };

  int64_t clockMs = 0;
  int64_t endMs = 1000;        // a wait beyond this ends the run
  int64_t refreshEveryMs = 0;  // the display refreshes at every multiple of this (0: never)
  bool keepBoxesOpen = true;
  std::deque<Timed> script;

  // What the application asked of the window.
  std::vector<std::string> captions;
  int createdLeft = -1, createdTop = -1, createdWidth = -1, createdHeight = -1;
  int clientWidth = -1, clientHeight = -1;
  bool shown = false;
  struct Presentation {
    int64_t ms;
    bool hasSurface;
    uint64_t version;
    std::string boxText;     // empty: no box
    bool atRefresh = false;  // a refresh's frame (PresentAtRefresh)
  };
  std::vector<Presentation> presented;

  void Add(int64_t ms, BackendEvent::Kind kind, TKey key = 0, int w = 0, int h = 0, TShiftState shift = 0) {
    BackendEvent event;
    event.kind = kind;
    event.key = key;
    event.shift = shift;
    event.width = w;
    event.height = h;
    script.push_back({ms, event});
  }

  void AddPad(int64_t ms, BackendEvent::Kind kind, PadControl control) {
    BackendEvent event;
    event.kind = kind;
    event.pad = control;
    script.push_back({ms, event});
  }

  int64_t NowMs() override { return clockMs; }
  int64_t TimeOfDayMs() override { return clockMs; }
  void CreateWindow(const std::string& caption, int left, int top, int w, int h) override {
    captions.push_back(caption);
    createdLeft = left;
    createdTop = top;
    createdWidth = clientWidth = w;
    createdHeight = clientHeight = h;
  }
  void ShowWindow() override { shown = true; }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void SetClientSize(int w, int h) override {
    clientWidth = w;
    clientHeight = h;
  }
  bool KeepsBoxesOpen() const override { return keepBoxesOpen; }
  int fullscreenToggles = 0;
  void ToggleFullscreen() override { ++fullscreenToggles; }

  bool WaitEvent(int64_t untilMs, BackendEvent& event) override {
    if (!script.empty() && script.front().ms <= std::max(untilMs, clockMs)) {
      clockMs = std::max(clockMs, script.front().ms);
      event = script.front().event;
      script.pop_front();
      return true;
    }
    if (untilMs > endMs) {
      clockMs = std::max(clockMs, endMs);
      event = BackendEvent{};
      event.kind = BackendEvent::EndOfRun;
      return true;
    }
    clockMs = std::max(clockMs, untilMs);
    return false;
  }

  void Present(const TCanvas* surface, const MessageBoxView* box) override {
    presented.push_back({clockMs, surface != nullptr, surface ? surface->Version() : 0,
                         box ? box->caption + ": " + box->text : std::string()});
  }
  int64_t NextRefreshMs(int64_t afterMs) override {
    if (refreshEveryMs <= 0) return kNoRefresh;
    return afterMs < 0 ? 0 : (afterMs / refreshEveryMs + 1) * refreshEveryMs;
  }
  void PresentAtRefresh(const TCanvas* surface, const MessageBoxView* box) override {
    Present(surface, box);
    presented.back().atRefresh = true;
  }

  // When the window began to show another box on top, or none: "<ms> <caption>: <text>",
  // or "<ms> none", from the first presentation on.
  std::vector<std::string> BoxChanges() const {
    std::vector<std::string> changes;
    const std::string* last = nullptr;
    for (const Presentation& p : presented) {
      if (last && *last == p.boxText) continue;
      last = &p.boxText;
      changes.push_back(std::to_string(p.ms) + " " + (p.boxText.empty() ? "none" : p.boxText));
    }
    return changes;
  }
};

// Every test starts and ends with a fresh application at the usual timer resolution.
class AppTest : public ::testing::Test {
protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    Application.Reset();
    SetTimerResolution(kTimerResolutionMs);
    TestForm::onCreateHook = nullptr;
  }

  // Installs a back-end and creates the test window; returns the window.
  TestForm& Start(std::unique_ptr<Backend> backend) {
    Application.SetBackend(std::move(backend));
    Application.Initialize();
    Application.Title = "Plinor Test";
    TestForm* form = nullptr;
    EXPECT_TRUE(Application.CreateForm(form));
    return *form;
  }

  ScriptedBackend& Scripted() { return *static_cast<ScriptedBackend*>(Application.GetBackend()); }

  static std::unique_ptr<Backend> Headless(int64_t runMs, std::filesystem::path input = {},
                                           std::vector<std::pair<int64_t, std::filesystem::path>> shots = {}) {
    PlatformOptions options;
    options.headless = true;
    options.runMs = runMs;
    options.inputFile = std::move(input);
    options.shots = std::move(shots);
    return MakeHeadlessBackend(options);
  }
};
