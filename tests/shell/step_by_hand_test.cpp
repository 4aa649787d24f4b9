// The game driven one step at a time, as a host that calls back once a frame
// drives it: a race starts from the title menu, ends in the GAME OVER box with
// every timer ticking under it, and the menu takes the keys again once the box
// and the results after it are closed. No thread, no nested loop, and no step ever waits.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/app_test_support.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "shell/scripted_game.h"
#include "world/tables.h"

namespace {

using GameStep = AppTest;

TEST_F(GameStep, ARaceEndsInTheGameOverBoxWhileTheTimersTickAndEnterBringsBackTheMenu) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  data.Write("track/demo.ini", RaceSettings(3));

  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 1'000'000;
  backend->Add(100, BackendEvent::KeyDown, VK_RETURN);  // Start on the title menu
  backend->Add(160, BackendEvent::KeyUp, VK_RETURN);
  backend->Add(1200, BackendEvent::KeyDown, VK_DOWN);  // into the box: the menu must not see it
  backend->Add(1250, BackendEvent::KeyUp, VK_DOWN);
  backend->Add(1500, BackendEvent::KeyDown, VK_RETURN);  // closes the box
  backend->Add(1560, BackendEvent::KeyUp, VK_RETURN);
  backend->Add(1800, BackendEvent::KeyDown, VK_SPACE);  // leaves the results the box gave way to
  backend->Add(1820, BackendEvent::KeyUp, VK_SPACE);
  backend->Add(2000, BackendEvent::KeyDown, VK_RETURN);  // Start again
  backend->Add(2060, BackendEvent::KeyUp, VK_RETURN);
  ScriptedBackend& window = *backend;
  ASSERT_TRUE(StartScriptedGame(std::move(backend)));
  TForm1& game = *Form1;
  GameState& s = game.TheGame.state;

  // Every tick, by timer: when it came and whether a box was open as its handler returned.
  std::map<std::string, std::vector<int64_t>> ticks, ticksInBox;
  for (TTimer* timer : game.Timers()) {
    auto handler = timer->OnTimer;
    timer->OnTimer = [&, timer, handler](TObject* sender) {
      handler(sender);
      ticks[timer->Name].push_back(Application.NowMs());
      if (Application.OpenBoxes() > 0) ticksInBox[timer->Name].push_back(Application.NowMs());
    };
  }

  // Frames of 10 ms on a clock that moves by itself; the race's last lap is
  // done just before the frame at 1000.
  std::vector<int64_t> racing;
  ::testing::internal::CaptureStderr();
  for (int64_t frame = 0; frame <= 2200; frame += 10) {
    if (frame == 1000) {
      ASSERT_TRUE(s.RaceActive);
      s.Lap = s.LapCount + 1;
    }
    window.clockMs = frame;
    ASSERT_TRUE(Application.Step()) << frame;
    ASSERT_EQ(window.clockMs, frame) << "a step never waits";
    if (s.RaceActive) racing.push_back(frame);
    if (frame == 1490) {
      EXPECT_EQ(Application.OpenBoxes(), 1u);
      EXPECT_TRUE(s.ShowStartSel) << "the Down typed into the box never reached the menu";
      EXPECT_FALSE(s.KeyDown);
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kApplicationTitle) + ": GAME OVER\n");

  // Two races: from the menu's tick at 100 to the step at 1000, and from 2000 on.
  ASSERT_FALSE(racing.empty());
  EXPECT_EQ(racing.front(), 100);
  EXPECT_EQ(std::count_if(racing.begin(), racing.end(), [](int64_t t) { return t < 1000; }), 90);
  EXPECT_EQ(std::count_if(racing.begin(), racing.end(), [](int64_t t) { return t >= 1000; }), 21)
      << "the second race runs from 2000 to 2200";
  EXPECT_EQ(s.Lap, 0) << "the second race started afresh";

  // The box came with the step at 1000 and went with the Enter at 1500; the
  // step that showed it returned at once, and every timer went on under it.
  EXPECT_EQ(window.BoxChanges(),
            (std::vector<std::string>{"0 none", "1000 " + std::string(kApplicationTitle) + ": GAME OVER", "1500 none"}));
  auto every = [](int64_t first, int64_t step, int64_t last) {
    std::vector<int64_t> times;
    for (int64_t t = first; t <= last; t += step) times.push_back(t);
    return times;
  };
  // At 1000 the frame comes first, then the step that shows the box, then the clocks.
  EXPECT_EQ(ticksInBox["Timer1"], every(1000, 50, 1450)) << "from the step that showed it";
  EXPECT_EQ(ticksInBox["Painting"], every(1050, 50, 1450));
  EXPECT_EQ(ticksInBox["Zaehler"], every(1000, 100, 1400));
  EXPECT_EQ(ticksInBox["menu"], every(1050, 50, 1450)) << "back on with the end of the race";
  EXPECT_EQ(ticks["Painting"], every(50, 50, 2200)) << "a frame every 50 ms throughout";
  EXPECT_EQ(ticks["Timer1"], every(50, 50, 2200));
  Form1 = nullptr;
}

}  // namespace
