// The whole game on tiny data, driven one Step at a time by a scripted back-end
// as a host drives it, with the player's best times in a folder of its own: the
// fixture of the tests that play through the window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app_test_support.h"
#include "race/race_rules.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "temp_folder.h"
#include "world/tables.h"

// The program's start-up on a scripted back-end as GameRun takes it: the byte
// cosine table, the application on the back-end and the window; false when the
// window's start-up failed.
inline bool StartScriptedGame(std::unique_ptr<ScriptedBackend> backend) {
  BuildByteCosTab();
  Application.SetBackend(std::move(backend));
  Application.Initialize();
  Application.Title = kApplicationTitle;
  return Application.CreateForm(Form1);
}

// A key pressed at `ms` and let go 30 ms later, as a person taps it.
inline void Key(ScriptedBackend& b, int64_t ms, TKey key) {
  b.Add(ms, BackendEvent::KeyDown, key);
  b.Add(ms + 30, BackendEvent::KeyUp, key);
}

// The line crossings a finished race of lap count 3 leaves, and the lap
// clock's texts: laps of 21.5, 18, 17 and 19 seconds, the first with the
// run-up to the line; the third (17 s) is the best.
inline void StampAFinishedRace(TForm1& game) {
  GameState& s = game.TheGame.state;
  const int64_t crossings[] = {150, 2150, 3950, 5650, 7550};
  for (size_t lap = 0; lap < 5; ++lap) s.CpTimes[lap][0] = HundredthsToClockValue(crossings[lap]);
  int64_t begun = 0;
  for (size_t lap = 0; lap < 4; ++lap) {
    s.LapTimes[lap] = CheckpointClockText(HundredthsToClockValue(crossings[lap + 1] - begun));
    begun = crossings[lap + 1];
  }
  s.LapTimes[4] = "";
  s.Lap = s.LapCount + 1;
}

class ScriptedGame : public AppTest {
protected:
  explicit ScriptedGame(const std::string& playerFolder) : player(playerFolder) {}

  // The game on tiny data with a race of three laps, the scripted keys given.
  TForm1& Begin(const std::function<void(ScriptedBackend&)>& script) {
    data.WriteCatalogue();
    data.WriteTrackMaps("Demo", 7);
    data.Write("track/demo.ini", RaceSettings(3));
    auto backend = std::make_unique<ScriptedBackend>();
    backend->endMs = 1'000'000;
    script(*backend);
    window = backend.get();
    // A start-up that failed ends the test here: nothing after it has a window.
    if (!StartScriptedGame(std::move(backend))) throw std::runtime_error("the game's window did not start");
    Form1->TheGame.bests.folder = player.Root();
    return *Form1;
  }

  // Steps the game in frames of 10 ms up to `last`, calling `at` before each.
  void RunTo(
      int64_t last, const std::function<void(int64_t)>& at = [](int64_t) {}) {
    for (; frame <= last; frame += 10) {
      at(frame);
      window->clockMs = frame;
      ASSERT_TRUE(Application.Step()) << frame;
    }
  }

  void TearDown() override {
    Form1 = nullptr;
    AppTest::TearDown();
  }

  DataFixture data;
  TempFolder player;
  ScriptedBackend* window = nullptr;
  int64_t frame = 0;
};
