// The message loop: timer pacing and order, errors escaping handlers, the ends
// of the program, close requests, modal boxes, the window and its presentation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/app_test_support.h"
#include "platform/errors.h"
#include "temp_folder.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

std::vector<int64_t> Times(int64_t first, int64_t step, int64_t last) {
  std::vector<int64_t> times;
  for (int64_t t = first; t <= last; t += step) times.push_back(t);
  return times;
}

// ---- timer pacing ----

struct PaceCase {
  int intervalMs;
  int resolutionMs;
  int64_t periodMs;  // 0: never ticks
  size_t ticksPerSecond;
};

class TimerPace : public AppTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(TimerPace, TicksAtTheIntervalButNeverFasterThanTheResolution) {
  const PaceCase c = GetParam();
  SetTimerResolution(c.resolutionMs);
  TestForm& form = Start(Headless(1000));
  std::vector<int64_t> ticks;
  TTimer* self = nullptr;
  TTimer& timer = form.AddTimer(c.intervalMs, [&](TObject* sender) {
    self = dynamic_cast<TTimer*>(sender);
    ticks.push_back(Application.NowMs());
  });
  Application.Run();
  ASSERT_EQ(ticks.size(), c.ticksPerSecond);
  if (c.periodMs > 0) {
    EXPECT_EQ(ticks, Times(c.periodMs, c.periodMs, 1000));
    EXPECT_EQ(self, &timer);
  }
}

INSTANTIATE_TEST_SUITE_P(Intervals, TimerPace,
                         ::testing::Values(PaceCase{1, 50, 50, 20}, PaceCase{50, 50, 50, 20}, PaceCase{100, 50, 100, 10},
                                           PaceCase{75, 50, 75, 13}, PaceCase{1, 10, 10, 100}, PaceCase{30, 10, 30, 33},
                                           PaceCase{0, 50, 0, 0}, PaceCase{-20, 50, 0, 0}));

using TimerOrder = AppTest;

TEST_F(TimerOrder, TimersDueTogetherTickInTheOrderTheyWereMade) {
  TestForm& form = Start(Headless(200));
  std::string log;
  auto logger = [&](char name) {
    return [&log, name](TObject*) { log += std::to_string(Application.NowMs()) + name + " "; };
  };
  form.AddTimer(100, logger('A'));
  form.AddTimer(50, logger('B'));
  form.AddTimer(1, logger('C'));
  Application.Run();
  EXPECT_EQ(log, "50B 50C 100A 100B 100C 150B 150C 200A 200B 200C ");
}

TEST_F(TimerOrder, ChangingEnabledOrIntervalRestartsTheCount) {
  struct Case {
    const char* what;
    std::function<void(TTimer&, int64_t now)> act;  // called by a 50 ms timer
    std::vector<int64_t> ticks;                     // of the 100 ms timer
  };
  const std::vector<Case> cases = {
      {"off and on at 250",
       [](TTimer& t, int64_t now) {
         if (now == 250) {
           t.SetEnabled(false);
           t.SetEnabled(true);
         }
       },
       {100, 200, 350, 450, 550}},
      {"off at 250, on at 400",
       [](TTimer& t, int64_t now) {
         if (now == 250) t.SetEnabled(false);
         if (now == 400) t.SetEnabled(true);
       },
       {100, 200, 500, 600}},
      {"interval 200 from 250",
       [](TTimer& t, int64_t now) {
         if (now == 250) t.SetInterval(200);
       },
       {100, 200, 450}},
      {"interval 1 from 200 runs at the resolution",
       [](TTimer& t, int64_t now) {
         if (now == 200) t.SetInterval(1);
       },
       {100, 200, 250, 300, 350, 400, 450, 500, 550, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    TestForm& form = Start(Headless(600));
    std::vector<int64_t> ticks;
    TTimer& slow = form.AddTimer(100, [&](TObject*) { ticks.push_back(Application.NowMs()); });
    form.AddTimer(50, [&](TObject*) { c.act(slow, Application.NowMs()); });
    Application.Run();
    EXPECT_EQ(ticks, c.ticks);
  }
}

using TimerStart = AppTest;

TEST_F(TimerStart, TheStartUpCountsTowardsTheFirstTick) {
  struct Case {
    int64_t startUpMs;  // how long the creation handler takes after making the timers
    std::vector<int64_t> ticks;
  };
  const Case cases[] = {
      {0, {50, 100, 150, 200}},
      {30, {50, 100, 150, 200}},  // the first tick stays where the timer's count put it
      {50, {50, 100, 150, 200}},  // due just as the loop starts
      {120, {120, 150, 200}},     // due during the start-up: at once, then on its beat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startUpMs);
    Clean();
    std::vector<int64_t> ticks;
    std::vector<int64_t> otherTicks;
    TestForm::onCreateHook = [&](TestForm& form) {
      form.AddTimer(50, [&](TObject*) { ticks.push_back(Application.NowMs()); });
      Scripted().clockMs += c.startUpMs;
      // A timer changed at the end of the start-up counts from that moment.
      form.AddTimer(1000, [&](TObject*) { otherTicks.push_back(Application.NowMs()); }).SetInterval(70);
    };
    auto backend = std::make_unique<ScriptedBackend>();
    backend->endMs = 200;
    Start(std::move(backend));
    Application.Run();
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(otherTicks, Times(c.startUpMs + 70, 70, 200));
  }
}

// ---- no pile-up ----

TEST(TickRule, NextDueIsTheNextBeatAfterNow) {
  struct Case {
    int64_t due;
    int interval;
    int64_t now;
    int64_t next;
  };
  const Case cases[] = {
      {100, 50, 100, 150},   // on time
      {100, 50, 120, 150},   // a little late: stays on its beat
      {100, 50, 149, 150},   // almost a period late: the next beat still lies ahead
      {100, 50, 150, 200},   // one period late: the tick at 150 is the one delivered now
      {100, 50, 990, 1000},  // many periods late: one tick now, then back on the beat
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextTickDueMs(c.due, c.interval, c.now), c.next) << "due " << c.due << " now " << c.now;
}

using NoPileUp = AppTest;

TEST_F(NoPileUp, AHandlerSlowerThanItsIntervalMakesItsTimerTickLessOften) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 700;
  TestForm& form = Start(std::move(backend));
  std::vector<int64_t> ticks;
  form.AddTimer(50, [&](TObject*) {
    ticks.push_back(Application.NowMs());
    Scripted().clockMs += 120;  // the handler takes 120 ms
  });
  Application.Run();
  EXPECT_EQ(ticks, Times(50, 120, 770));  // due at 700, reached only at 770
}

TEST_F(NoPileUp, ATimerHeldUpForManyPeriodsDoesNotCatchUpInABurst) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 700;
  TestForm& form = Start(std::move(backend));
  std::vector<int64_t> ticks;
  form.AddTimer(50, [&](TObject*) { ticks.push_back(Application.NowMs()); });
  form.AddTimer(1000, nullptr);
  form.AddTimer(200, [&](TObject*) {
    if (Application.NowMs() == 200) Scripted().clockMs += 400;  // one slow tick of another timer
  });
  Application.Run();
  // Held up from 200 to 600: one waiting tick at 600, then back on the beat.
  const std::vector<int64_t> expected = {50, 100, 150, 200, 600, 650, 700};
  EXPECT_EQ(ticks, expected);
}

// ---- errors that escape handlers ----

using HandlerErrors = AppTest;

TEST_F(HandlerErrors, AreReportedOnceEachWithAFullStopAndTheGameGoesOn) {
  TestForm& form = Start(Headless(300));
  int ticks = 0;
  int finished = 0;
  form.AddTimer(50, [&](TObject*) {
    ++ticks;
    if (ticks == 2 || ticks == 4) throw EConvertError("'x' ist kein gültiger Integerwert");
    if (ticks == 3) throw Exception("GAME OVER.");
    ++finished;
  });
  CaptureStderr();
  Application.Run();
  EXPECT_EQ(GetCapturedStderr(),
            "Plinor Test: 'x' ist kein gültiger Integerwert.\n"
            "Plinor Test: GAME OVER.\n"
            "Plinor Test: 'x' ist kein gültiger Integerwert.\n");
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(finished, 3);
}

TEST_F(HandlerErrors, FromKeyAndResizeHandlersAreReportedToo) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->keepBoxesOpen = false;
  backend->Add(10, BackendEvent::KeyDown, VK_LEFT);
  backend->Add(20, BackendEvent::KeyUp, VK_LEFT);
  backend->Add(30, BackendEvent::Resize, 0, 400, 300);
  TestForm& form = Start(std::move(backend));
  form.OnKeyDown = [](TObject*, TKey&, TShiftState) { throw Exception("unten"); };
  form.OnKeyUp = [](TObject*, TKey&, TShiftState) { throw Exception("oben"); };
  form.OnResize = [](TObject*) { throw Exception("Größe"); };
  CaptureStderr();
  Application.Run();
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: unten.\nPlinor Test: oben.\nPlinor Test: Größe.\n");
}

TEST_F(HandlerErrors, FullscreenKeysBelongToTheWindowAndNeverReachTheGame) {
  auto backend = std::make_unique<ScriptedBackend>();
  ScriptedBackend* window = backend.get();
  backend->Add(10, BackendEvent::KeyDown, VK_F11);
  backend->Add(20, BackendEvent::KeyDown, VK_F11);  // its repeat
  backend->Add(30, BackendEvent::KeyUp, VK_F11);
  backend->Add(40, BackendEvent::KeyDown, VK_MENU, 0, 0, ssAlt);
  backend->Add(50, BackendEvent::KeyDown, VK_RETURN, 0, 0, ssAlt);
  backend->Add(60, BackendEvent::KeyUp, VK_MENU);
  backend->Add(70, BackendEvent::KeyUp, VK_RETURN);  // Alt already up: still the window's
  backend->Add(80, BackendEvent::KeyDown, VK_RETURN);
  backend->Add(90, BackendEvent::KeyUp, VK_RETURN);
  TestForm& form = Start(std::move(backend));
  std::string keys;
  auto note = [&keys](char what, TKey k) {
    keys += what;
    keys += std::to_string(k);
    keys += ' ';
  };
  form.OnKeyDown = [&](TObject*, TKey& k, TShiftState) { note('d', k); };
  form.OnKeyUp = [&](TObject*, TKey& k, TShiftState) { note('u', k); };
  Application.Run();
  EXPECT_EQ(window->fullscreenToggles, 2) << "F11 once, Alt+Enter once";
  EXPECT_EQ(keys, "d18 u18 d13 u13 ") << "Alt itself and a plain Enter reach the game";
}

TEST_F(HandlerErrors, ASingleTickOutsideTheLoopIsGuardedAndLeavesTheScheduleAlone) {
  TestForm& form = Start(Headless(0));
  std::string log;
  std::vector<TObject*> senders;
  TTimer& failing = form.AddTimer(50, [&](TObject* sender) {
    log += 'f';
    senders.push_back(sender);
    throw Exception("kaputt");
  });
  TTimer& off = form.AddTimer(100, [&](TObject* sender) {
    log += 'o';
    senders.push_back(sender);
  });
  off.SetEnabled(false);
  TTimer& silent = form.AddTimer(100, nullptr);
  const int64_t failingDue = failing.DueMs();
  CaptureStderr();
  EXPECT_FALSE(Application.TickOnce(failing));
  EXPECT_TRUE(Application.TickOnce(off)) << "a disabled timer's handler runs too";
  EXPECT_FALSE(Application.TickOnce(failing)) << "the error before does not stop the next tick";
  EXPECT_TRUE(Application.TickOnce(silent));
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: kaputt.\nPlinor Test: kaputt.\n");
  EXPECT_EQ(log, "fof");
  EXPECT_EQ(senders, (std::vector<TObject*>{&failing, &off, &failing}));
  EXPECT_EQ(failing.DueMs(), failingDue);
  EXPECT_FALSE(off.Enabled());
}

TEST(FullStop, IsAddedOnlyWhenMissing) {
  EXPECT_EQ(WithFullStop("Bitmap ist ungültig"), "Bitmap ist ungültig.");
  EXPECT_EQ(WithFullStop("GAME OVER."), "GAME OVER.");
  EXPECT_EQ(WithFullStop(""), "");
}

// ---- ending the program ----

using Ending = AppTest;

TEST_F(Ending, TerminateEndsTheLoopOnceTheRunningHandlerReturned) {
  TestForm& form = Start(Headless(1000));
  int aTicks = 0, bTicks = 0;
  bool handlerFinished = false;
  form.AddTimer(50, [&](TObject*) {
    if (++aTicks == 3) {
      Application.Terminate();
      handlerFinished = true;
    }
  });
  form.AddTimer(50, [&](TObject*) { ++bTicks; });
  bool closeAsked = false;
  form.OnCloseQuery = [&](TObject*, bool&) { closeAsked = true; };
  Application.Run();
  EXPECT_TRUE(handlerFinished);
  EXPECT_EQ(aTicks, 3);
  EXPECT_EQ(bTicks, 2);  // the tick of B due together with A's third never came
  EXPECT_EQ(Application.NowMs(), 150);
  EXPECT_FALSE(closeAsked);
}

TEST_F(Ending, TerminateWhileABoxIsOpenEndsTheProgram) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 1000;
  TestForm& form = Start(std::move(backend));
  std::vector<std::string> log;
  auto note = [&](const std::string& what) {
    log.push_back(what + " at " + std::to_string(Application.NowMs()) + ", boxes " +
                  std::to_string(Application.OpenBoxes()));
  };
  form.AddTimer(50, [&](TObject*) {
    if (Application.NowMs() != 50) return;
    ShowMessage("GAME OVER");
    note("box shown");
  });
  form.AddTimer(100, [&](TObject*) {
    note("terminate");
    Application.Terminate();
  });
  CaptureStderr();
  Application.Run();
  GetCapturedStderr();
  // ShowMessage returns at once; the box stays open until the program ends.
  EXPECT_EQ(log, (std::vector<std::string>{"box shown at 50, boxes 1", "terminate at 100, boxes 1"}));
  EXPECT_EQ(Application.NowMs(), 100);
  EXPECT_FALSE(Application.Step()) << "nothing more happens";
  EXPECT_EQ(Application.NowMs(), 100);
}

TEST_F(Ending, TheEndOfAHeadlessRunDoesNotAskTheWindow) {
  TestForm& form = Start(Headless(500));
  int closeQueries = 0;
  form.OnCloseQuery = [&](TObject*, bool&) { ++closeQueries; };
  Application.Run();
  EXPECT_EQ(closeQueries, 0);
  EXPECT_EQ(Application.NowMs(), 500);
}

TEST_F(Ending, ACloseRequestEndsTheProgramOnlyWhenTheWindowAgrees) {
  TempFolder dir("app");
  const auto input = dir.Write("close.txt", "100 close\n200 close\n300 close\n");
  TestForm& form = Start(Headless(1000, input));
  std::vector<int64_t> queries;
  form.OnCloseQuery = [&](TObject* sender, bool& canClose) {
    EXPECT_EQ(sender, &form);
    EXPECT_TRUE(canClose);
    queries.push_back(Application.NowMs());
    if (queries.size() == 1) canClose = false;
    if (queries.size() == 2) throw EIniFileException("nach last.ini kann nicht geschrieben werden");
  };
  int ticks = 0;
  form.AddTimer(50, [&](TObject*) { ++ticks; });
  CaptureStderr();
  Application.Run();
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: nach last.ini kann nicht geschrieben werden.\n");
  EXPECT_EQ(queries, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_EQ(Application.NowMs(), 300);
  EXPECT_EQ(ticks, 5);  // 50 .. 250: the close at 300 comes before the tick due then
}

// A back-end that says when it is destroyed.
class LoudBackend : public ScriptedBackend {
public:
  ~LoudBackend() override { std::fputs("back-end destroyed\n", stderr); }
};

TEST_F(Ending, TheProgramsOwnEndDestroysTheBackEnd) {
  Application.SetBackend(std::make_unique<LoudBackend>());
  CaptureStderr();
  Application.Reset();
  EXPECT_EQ(GetCapturedStderr(), "back-end destroyed\n");
}

// exit() called from a library (Xlib's, when the display has gone away) runs the
// destructors of static objects, the application's among them: its back-end must
// not be destroyed there, as closing a window needs the display.
class BackEndThatMustStay : public ScriptedBackend {
public:
  ~BackEndThatMustStay() override { std::_Exit(4); }
};

using EndingDeathTest = AppTest;

TEST_F(EndingDeathTest, ExitFromALibraryLeavesTheBackEndToTheSystem) {
  EXPECT_EXIT(
      {
        Application.SetBackend(std::make_unique<BackEndThatMustStay>());
        std::fputs("exiting\n", stderr);
        std::exit(3);  // 4 if the back-end were destroyed on the way out
      },
      ::testing::ExitedWithCode(3), "^exiting\n$");
}

// ---- modal boxes ----

using ModalBoxes = AppTest;

TEST_F(ModalBoxes, TimersTickInsideTheBoxAndKeysGoToTheBox) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 300;
  backend->Add(110, BackendEvent::KeyDown, VK_LEFT);
  backend->Add(120, BackendEvent::KeyDown, 'A');
  backend->Add(130, BackendEvent::KeyUp, VK_LEFT);
  backend->Add(260, BackendEvent::KeyDown, VK_RETURN);
  backend->Add(263, BackendEvent::KeyDown, VK_RETURN);  // its repeats while held
  backend->Add(266, BackendEvent::KeyDown, VK_RETURN);
  backend->Add(270, BackendEvent::KeyUp, VK_RETURN);
  backend->Add(280, BackendEvent::KeyDown, VK_RETURN);  // a new press
  backend->Add(290, BackendEvent::KeyUp, VK_RETURN);
  TestForm& form = Start(std::move(backend));
  std::vector<std::string> log;
  auto stamp = [&](const std::string& what) { log.push_back(std::to_string(Application.NowMs()) + " " + what); };
  form.AddTimer(50, [&](TObject*) {
    stamp("A");
    if (Application.NowMs() == 50) {
      ShowMessage("GAME OVER");
      stamp("A returned with the box open");
    }
  });
  form.AddTimer(100, [&](TObject*) { stamp("B"); });
  form.OnKeyDown = [&](TObject*, TKey& key, TShiftState) { stamp("down " + std::to_string(key)); };
  form.OnKeyUp = [&](TObject*, TKey& key, TShiftState) { stamp("up " + std::to_string(key)); };
  std::vector<size_t> boxesAtTicks;
  form.AddTimer(50, [&](TObject*) { boxesAtTicks.push_back(Application.OpenBoxes()); });
  CaptureStderr();
  Application.Run();
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: GAME OVER\n");
  // The key-up of Enter after the box closed reaches the window; nothing typed
  // into the box does, nor do the repeats of the Enter that closed it. The
  // next press is the window's again.
  const std::vector<std::string> expected = {"50 A",      "50 A returned with the box open",
                                             "100 A",     "100 B",
                                             "150 A",     "200 A",
                                             "200 B",     "250 A",
                                             "270 up 13", "280 down 13",
                                             "290 up 13", "300 A",
                                             "300 B"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(boxesAtTicks, (std::vector<size_t>{1, 1, 1, 1, 1, 0})) << "ticks at 50 to 250 came with the box open";

  // The box was shown over the frame while open, and the window drawn without it after.
  const auto& shown = Scripted().presented;
  auto at = [&](int64_t ms) {
    std::string text = "none";
    for (const auto& p : shown)
      if (p.ms == ms) text = p.boxText;
    return text;
  };
  EXPECT_EQ(at(50), "Plinor Test: GAME OVER");
  EXPECT_EQ(at(260), "");
  EXPECT_EQ(Scripted().BoxChanges(), (std::vector<std::string>{"0 none", "50 Plinor Test: GAME OVER", "260 none"}))
      << "the Enter at 260 closed it";
}

TEST_F(ModalBoxes, NestedBoxesCloseTopmostFirstAndACloseRequestClosesTheBox) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 400;
  backend->Add(150, BackendEvent::KeyDown, VK_ESCAPE);
  backend->Add(200, BackendEvent::Close);
  TestForm& form = Start(std::move(backend));
  std::vector<std::string> log;
  form.AddTimer(50, [&](TObject*) {
    if (Application.NowMs() != 50) return;
    ShowMessage("eins");
    log.push_back("eins shown, boxes " + std::to_string(Application.OpenBoxes()));
  });
  form.AddTimer(100, [&](TObject*) {
    if (Application.NowMs() != 100) return;
    ShowMessage("zwei");
    log.push_back("zwei shown, boxes " + std::to_string(Application.OpenBoxes()));
  });
  int closeQueries = 0;
  form.OnCloseQuery = [&](TObject*, bool&) { ++closeQueries; };
  CaptureStderr();
  Application.Run();
  GetCapturedStderr();
  EXPECT_EQ(log, (std::vector<std::string>{"eins shown, boxes 1", "zwei shown, boxes 2"}));
  EXPECT_EQ(closeQueries, 0);
  EXPECT_EQ(Application.NowMs(), 400);  // the game went on to the end
  // Escape at 150 closes zwei, the close request at 200 closes eins.
  EXPECT_EQ(Scripted().BoxChanges(), (std::vector<std::string>{"0 none", "50 Plinor Test: eins", "100 Plinor Test: zwei",
                                                               "150 Plinor Test: eins", "200 none"}));
}

// A close handler that reports an error in a box (the record that cannot be
// written) still lets the window go, but only once the player has closed the
// box; the timers tick on under it meanwhile.
TEST_F(ModalBoxes, ACloseWhoseHandlerOpensABoxTakesEffectWhenTheBoxIsClosed) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 1000;
  backend->Add(100, BackendEvent::Close);
  backend->Add(150, BackendEvent::KeyDown, VK_LEFT);  // swallowed by the box
  backend->Add(300, BackendEvent::KeyDown, VK_RETURN);
  TestForm& form = Start(std::move(backend));
  int closeQueries = 0;
  form.OnCloseQuery = [&](TObject*, bool&) {
    ++closeQueries;
    ShowMessage("nach last.ini kann nicht geschrieben werden");
  };
  int keys = 0;
  form.OnKeyDown = [&](TObject*, TKey&, TShiftState) { ++keys; };
  int ticks = 0;
  form.AddTimer(50, [&](TObject*) { ++ticks; });
  CaptureStderr();
  Application.Run();
  GetCapturedStderr();
  EXPECT_EQ(closeQueries, 1);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(Application.NowMs(), 300);  // ended by the box's closing, not by the end of the script
  EXPECT_EQ(ticks, 5);                  // 50 .. 250 ticked, the one due at 300 comes after the key
  // The box shows from the close request on; the window goes with it.
  EXPECT_EQ(Scripted().BoxChanges(),
            (std::vector<std::string>{"0 none", "100 Plinor Test: nach last.ini kann nicht geschrieben werden"}));
}

// The pad reaches the window as its own events, and while a box is open only
// A and Start do anything: they close it, as Enter does.
TEST_F(ModalBoxes, PadEventsReachTheWindowAndOnlyAOrStartCloseABox) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 400;
  backend->AddPad(10, BackendEvent::PadDown, PadControl::StickLeft);
  backend->AddPad(20, BackendEvent::PadUp, PadControl::StickLeft);
  // Box "eins" opens at 50: none of these close it, none reach the window.
  for (PadControl c : {PadControl::B, PadControl::DpadUp, PadControl::ShoulderLeft, PadControl::TriggerRight})
    backend->AddPad(60, BackendEvent::PadDown, c);
  backend->AddPad(70, BackendEvent::PadUp, PadControl::A);
  backend->AddPad(80, BackendEvent::PadDown, PadControl::A);  // closes "eins"
  backend->AddPad(90, BackendEvent::PadUp, PadControl::A);
  // Box "zwei" opens at 150.
  backend->AddPad(160, BackendEvent::PadDown, PadControl::Start);  // closes "zwei"
  backend->AddPad(170, BackendEvent::PadUp, PadControl::Start);
  TestForm& form = Start(std::move(backend));
  std::vector<std::string> log;
  auto stamp = [&](const std::string& what) { log.push_back(std::to_string(Application.NowMs()) + " " + what); };
  form.AddTimer(50, [&](TObject*) {
    const int64_t now = Application.NowMs();
    if (now != 50 && now != 150) return;
    ShowMessage(now == 50 ? "eins" : "zwei");
  });
  form.OnPadDown = [&](TObject* sender, PadControl c) {
    EXPECT_EQ(sender, &form);
    stamp("pad down " + std::to_string(int(c)));
  };
  form.OnPadUp = [&](TObject*, PadControl c) { stamp("pad up " + std::to_string(int(c))); };
  form.OnKeyDown = [&](TObject*, TKey& key, TShiftState) { stamp("key down " + std::to_string(key)); };
  CaptureStderr();
  Application.Run();
  GetCapturedStderr();
  const std::string left = std::to_string(int(PadControl::StickLeft));
  const std::string a = std::to_string(int(PadControl::A));
  const std::string start = std::to_string(int(PadControl::Start));
  const std::vector<std::string> expected = {"10 pad down " + left, "20 pad up " + left, "90 pad up " + a,
                                             "170 pad up " + start};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(Scripted().BoxChanges(), (std::vector<std::string>{"0 none", "50 Plinor Test: eins", "80 none",
                                                               "150 Plinor Test: zwei", "160 none"}));
}

TEST_F(ModalBoxes, AHandlerThatShowsABoxOnEveryTickOpensOnlySoMany) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 2000;
  TestForm& form = Start(std::move(backend));
  int shown = 0;
  int returned = 0;
  size_t most = 0;
  form.AddTimer(50, [&](TObject*) {
    ++shown;
    ShowMessage("GAME OVER");
    most = std::max(most, Application.OpenBoxes());
    ++returned;
  });
  CaptureStderr();
  Application.Run();
  const std::string errors = GetCapturedStderr();
  EXPECT_EQ(shown, 40) << "the timer kept its pace to the end of the run";
  EXPECT_EQ(returned, 40) << "every handler went on at once";
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 40) << "every box is on standard error";
  EXPECT_EQ(most, TApplication::kMaxOpenBoxes) << "the boxes beyond were only written out";
}

// ---- one step at a time ----

using StepByHand = AppTest;

// A host that calls Step once a frame, as a browser does, on a clock that moves
// by itself: every step handles what is due at that moment and returns, late
// ticks keep their beat, and a box is only a state that the steps go on under.
TEST_F(StepByHand, EachStepHandlesWhatIsDueNowAndReturnsWithoutWaiting) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 100000;
  backend->Add(40, BackendEvent::KeyDown, 'A');
  backend->Add(100, BackendEvent::KeyDown, VK_LEFT);    // into the box
  backend->Add(130, BackendEvent::KeyDown, VK_RETURN);  // closes it
  backend->Add(140, BackendEvent::KeyUp, VK_RETURN);
  ScriptedBackend& window = *backend;
  TestForm& form = Start(std::move(backend));
  std::vector<std::string> log;
  auto stamp = [&](const std::string& what) {
    log.push_back(std::to_string(Application.NowMs()) + " " + what + (Application.OpenBoxes() ? " (box)" : ""));
  };
  form.AddTimer(50, [&](TObject*) {
    stamp("A");
    if (log.size() == 2) ShowMessage("GAME OVER");
  });
  form.AddTimer(100, [&](TObject*) { stamp("B"); });
  form.OnKeyDown = [&](TObject*, TKey& key, TShiftState) { stamp("down " + std::to_string(key)); };
  form.OnKeyUp = [&](TObject*, TKey& key, TShiftState) { stamp("up " + std::to_string(key)); };

  CaptureStderr();
  for (int64_t frame = 0; frame <= 210; frame += 30) {
    window.clockMs = frame;
    ASSERT_TRUE(Application.Step()) << frame;
    EXPECT_EQ(window.clockMs, frame) << "a step never waits";
  }
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: GAME OVER\n");
  // At each moment the events come first, then the ticks due, first made first.
  const std::vector<std::string> expected = {"60 down 65", "60 A",  "120 A (box)", "120 B (box)",
                                             "150 up 13",  "150 A", "210 A",       "210 B"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(window.BoxChanges(), (std::vector<std::string>{"0 none", "60 Plinor Test: GAME OVER", "150 none"}));
  EXPECT_TRUE(window.shown);

  Application.Terminate();
  window.clockMs = 300;
  EXPECT_FALSE(Application.Step()) << "the program has ended";
  EXPECT_EQ(log.size(), expected.size()) << "and nothing more runs";
}

// On a virtual clock only a wait moves time: WaitForNext takes the clock to
// the next event or tick, and the step after it handles that.
TEST_F(StepByHand, WaitForNextMovesAVirtualClockToTheNextEventOrTickForTheNextStep) {
  TempFolder dir("step");
  TestForm& form = Start(Headless(1000, dir.Write("keys.txt", "20 down Left\n30 up Left\n")));
  int ticks = 0, keys = 0;
  form.AddTimer(50, [&](TObject*) { ++ticks; });
  form.OnKeyDown = [&](TObject*, TKey&, TShiftState) { ++keys; };
  struct Seen {
    int64_t ms;
    int ticks, keys;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto see = [&] { seen.push_back({Application.NowMs(), ticks, keys}); };

  EXPECT_TRUE(Application.Step());
  see();
  Application.WaitForNext();
  see();
  EXPECT_TRUE(Application.Step());
  see();
  Application.WaitForNext();  // to the key-up at 30
  Application.WaitForNext();  // a second wait before the step waits for nothing more
  see();
  EXPECT_TRUE(Application.Step());
  Application.WaitForNext();  // to the tick
  see();
  EXPECT_TRUE(Application.Step());
  see();
  const std::vector<Seen> expected = {{0, 0, 0}, {20, 0, 0}, {20, 0, 1}, {30, 0, 1}, {50, 0, 1}, {50, 1, 1}};
  EXPECT_EQ(seen, expected);

  while (Application.Step()) Application.WaitForNext();
  EXPECT_EQ(Application.NowMs(), 1000);
  EXPECT_EQ(ticks, 20);
}

// ---- start-up ----

using StartUp = AppTest;

TEST_F(StartUp, AnErrorInOnCreateIsShownWithoutTicksAndTheStartFails) {
  for (const auto closing : {BackendEvent::KeyDown, BackendEvent::Close}) {
    SCOPED_TRACE(closing == BackendEvent::Close ? "closed by the window" : "closed by Enter");
    Clean();
    int ticks = 0;
    bool afterError = false;
    TestForm::onCreateHook = [&](TestForm& form) {
      form.AddTimer(1, [&](TObject*) { ++ticks; });
      throw EFOpenError("Datei gfx\\Title.bmp kann nicht geöffnet werden");
      afterError = true;
    };
    auto backend = std::make_unique<ScriptedBackend>();
    backend->Add(500, closing, VK_RETURN);
    ScriptedBackend& scripted = *backend;
    Application.SetBackend(std::move(backend));
    Application.Title = "Plinor Test";
    TestForm* form = nullptr;
    CaptureStderr();
    EXPECT_FALSE(Application.CreateForm(form));
    EXPECT_EQ(GetCapturedStderr(), "Plinor Test: Datei gfx\\Title.bmp kann nicht geöffnet werden.\n");
    EXPECT_EQ(scripted.clockMs, 0) << "CreateForm waits for nothing";
    EXPECT_EQ(Application.OpenBoxes(), 1u);
    EXPECT_TRUE(scripted.shown);
    EXPECT_FALSE(afterError);
    Application.Run();  // the box stays until the player closes it, and that ends the program
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(scripted.clockMs, 500);
    EXPECT_EQ(Application.OpenBoxes(), 0u);
    EXPECT_EQ(scripted.BoxChanges(),
              (std::vector<std::string>{"0 Plinor Test: Datei gfx\\Title.bmp kann nicht geöffnet werden."}))
        << "the window showed the box and nothing after it";
    Application.Run();  // after that nothing more happens
    EXPECT_FALSE(Application.Step());
    EXPECT_EQ(scripted.clockMs, 500);
  }
}

TEST_F(StartUp, HeadlessTheErrorBoxClosesAtOnce) {
  TestForm::onCreateHook = [](TestForm&) { throw Exception("Bitmap ist ungültig"); };
  Application.SetBackend(Headless(1000));
  Application.Title = "Plinor Test";
  TestForm* form = nullptr;
  CaptureStderr();
  EXPECT_FALSE(Application.CreateForm(form));
  EXPECT_EQ(GetCapturedStderr(), "Plinor Test: Bitmap ist ungültig.\n");
  EXPECT_EQ(Application.NowMs(), 0);
}

// ---- the window ----

using Window = AppTest;

TEST_F(Window, SettingsReachTheBackEndAndTheSurfaceKeepsItsFirstSize) {
  TestForm& form = Start(std::make_unique<ScriptedBackend>());
  ScriptedBackend& backend = Scripted();
  EXPECT_EQ(backend.captions, std::vector<std::string>{"Plinor"});
  EXPECT_EQ(backend.createdLeft, 189);
  EXPECT_EQ(backend.createdTop, 104);
  EXPECT_EQ(backend.createdWidth, 320);
  EXPECT_EQ(backend.createdHeight, 240);
  EXPECT_FALSE(backend.shown);  // hidden until Run

  form.SetCaption("  A: 1536 T:  X: 8000");
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  EXPECT_EQ(backend.captions.back(), "  A: 1536 T:  X: 8000");
  EXPECT_EQ(backend.clientWidth, 200);
  EXPECT_EQ(backend.clientHeight, 100);

  TCanvas& canvas = form.Image1.Canvas();
  form.SetClientWidth(640);
  EXPECT_EQ(&form.Image1.Canvas(), &canvas);
  EXPECT_EQ(canvas.Width(), 200);
  EXPECT_EQ(canvas.Height(), 100);
}

TEST_F(Window, ResizeUpdatesTheClientSizeAndRedraws) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 100;
  backend->Add(40, BackendEvent::Resize, 0, 500, 400);
  TestForm& form = Start(std::move(backend));
  std::vector<std::pair<int, int>> sizes;
  form.OnResize = [&](TObject* sender) {
    EXPECT_EQ(sender, &form);
    sizes.push_back({form.ClientWidth(), form.ClientHeight()});
  };
  Application.Run();
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{500, 400}}));
  EXPECT_EQ(Scripted().presented.back().ms, 40);
}

TEST_F(Window, PresentsOnlyWhenTheSurfaceChangedOrARepaintWasAsked) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 300;
  backend->Add(270, BackendEvent::Expose);
  TestForm& form = Start(std::move(backend));
  form.AddTimer(50, [&](TObject*) {
    const int64_t now = Application.NowMs();
    if (now == 50 || now == 150) form.Image1.Canvas().Handle().pixels[0] = Pixel(now);
    if (now == 200) form.Repaint();
  });
  Application.Run();
  std::vector<int64_t> times;
  for (const auto& p : Scripted().presented) times.push_back(p.ms);
  EXPECT_EQ(times, (std::vector<int64_t>{0, 50, 150, 200, 270}));
  EXPECT_FALSE(Scripted().presented[0].hasSurface);
  EXPECT_TRUE(Scripted().presented[1].hasSurface);
}

// Work the player need not wait for runs once, just after the first frame the
// game drew is on the window: not for the blank surface before it, not while a
// box lies over the frame, and never again.
TEST_F(Window, TheWorkAfterTheFirstFrameRunsOnceJustAfterTheFirstDrawnFrameWithoutABox) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 400;
  backend->keepBoxesOpen = true;
  backend->Add(60, BackendEvent::Expose);               // the blank surface shown again
  backend->Add(160, BackendEvent::KeyDown, VK_RETURN);  // closes the box
  TestForm& form = Start(std::move(backend));
  std::vector<int64_t> runs;
  size_t presentedByThen = 0;
  Application.AfterFirstFrame([&] {
    runs.push_back(Application.NowMs());
    presentedByThen = Scripted().presented.size();
  });
  form.Image1.Canvas();  // a surface, never drawn on, from the start
  form.AddTimer(50, [&](TObject*) {
    const int64_t now = Application.NowMs();
    if (now >= 100) form.Image1.Canvas().Handle().pixels[0] = Pixel(now);
    if (now == 100) ShowMessage("over the first frame");
  });
  Application.Run();
  ASSERT_EQ(runs, std::vector<int64_t>{160}) << "once, when the box over the first frame closed";
  const ScriptedBackend::Presentation& last = Scripted().presented[presentedByThen - 1];
  EXPECT_EQ(last.ms, 160);
  EXPECT_TRUE(last.hasSurface);
  EXPECT_NE(last.version, 0u);
  EXPECT_EQ(last.boxText, "");
  EXPECT_GT(Scripted().presented.size(), presentedByThen) << "frames go on after it";
}

}  // namespace

// ---- the display's refreshes ----

using Refresh = AppTest;

// A refresh comes at each of the display's moments, between the handlers:
// after the timers due at that moment, before those due later; with no
// handler set, none is asked for.
TEST_F(Refresh, AtEachRefreshOfTheDisplayAfterTheTimersDueThen) {
  for (const bool handled : {true, false}) {
    SCOPED_TRACE(handled);
    Application.Reset();
    PlatformOptions options;
    options.headless = true;
    options.runMs = 120;
    options.refreshHz = 60;
    TestForm& form = Start(MakeHeadlessBackend(options));
    std::vector<std::string> order;
    form.AddTimer(50, [&](TObject*) { order.push_back("tick " + std::to_string(Application.NowMs())); });
    if (handled) {
      Application.SetRefreshHandler([&]() -> const TCanvas* {
        order.push_back("refresh " + std::to_string(Application.NowMs()));
        return nullptr;
      });
    }
    Application.Run();
    const std::vector<std::string> refreshed = {"refresh 0",  "refresh 16", "refresh 33", "tick 50",     "refresh 50",
                                                "refresh 66", "refresh 83", "tick 100",   "refresh 100", "refresh 116"};
    const std::vector<std::string> ticks = {"tick 50", "tick 100"};
    EXPECT_EQ(order, handled ? refreshed : ticks);
  }
}

// A refresh's own frame is shown at the refresh, and while the refreshes
// draw, the window's picture is not shown between them; a refresh that draws
// nothing hands the window back to the picture, shown as it changes.
TEST_F(Refresh, ItsOwnFrameIsShownAtTheRefreshAndNoneHandsTheWindowBack) {
  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 170;
  backend->refreshEveryMs = 20;
  TestForm& form = Start(std::move(backend));
  form.AddTimer(50, [&](TObject*) { form.Image1.Canvas().Handle().pixels[0] = Pixel(Application.NowMs()); });
  TCanvas own(320, 240);
  Application.SetRefreshHandler([&]() -> const TCanvas* {
    const int64_t now = Application.NowMs();
    if (now < 60 || now >= 140) return nullptr;
    own.Handle().pixels[0] = Pixel(now);
    return &own;
  });
  Application.Run();
  std::vector<std::string> shown;
  for (const auto& p : Scripted().presented)
    shown.push_back(std::to_string(p.ms) + (p.atRefresh ? " refresh" : p.hasSurface ? " picture" : " blank"));
  EXPECT_EQ(shown, (std::vector<std::string>{"0 blank", "50 picture", "60 refresh", "80 refresh", "100 refresh",
                                             "120 refresh", "140 picture", "150 picture"}));
}
