// Two game states under one game's timers: the game's own state and a second
// one, each with keys of its own, started in the same title-menu tick, stepped
// by the same simulation ticks, timed by the same clock and drawn by the same
// frame ticks on the one set of maps and pictures. Each must run exactly the
// race it would run alone: they share nothing but the maps and the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_test_support.h"
#include "present/frame_composer.h"
#include "present/title_menu.h"
#include "race/race_clocks.h"
#include "race/race_keys.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "race/vehicle_step.h"
#include "shell/data_fixture.h"
#include "shell/game.h"
#include "shell/track_choice.h"
#include "world/tables.h"

namespace {

// A key going down or up at a step of the race.
struct StepKey {
  int step;
  TKey key;
  bool down;
};

void ApplyKeys(GameState& s, const std::vector<StepKey>& keys, int step) {
  for (const StepKey& k : keys)
    if (k.step == step) k.down ? RaceKeyDown(s, k.key) : RaceKeyUp(s, k.key);
}

// The game in a window of its own whose four timers run the game's handlers
// and, beside them, the same work on a second state when there is one.
class TwoStateWindow : public TForm {
public:
  static inline bool withSecond = false;
  static inline std::vector<StepKey> firstKeys, secondKeys;

  TImage image{this};
  TTimer painting{this};
  TTimer simulation{this};
  TTimer menu{this};
  TTimer clock{this};
  Game game{GameWindow{*this, image, painting, simulation, menu}};
  std::optional<GameState> second;
  TCanvas secondView{320, 240};
  int steps = 0;  // race steps run so far

  TwoStateWindow() {
    painting.SetInterval(50);
    simulation.SetInterval(1);
    menu.SetInterval(50);
    clock.SetInterval(100);
    OnCreate = [this](TObject*) {
      SetClientWidth(320);
      SetClientHeight(240);
      game.Create();
    };
    OnKeyDown = [this](TObject*, TKey& k, TShiftState) { game.input.KeyboardDown(k); };
    OnKeyUp = [this](TObject*, TKey& k, TShiftState) { game.input.KeyboardUp(k); };
    painting.OnTimer = [this](TObject*) {
      game.Paint();
      if (!second) return;
      const FramePrep prep = PrepareFrame(*second, game.maps);
      ComposeFrame(secondView, *game.dib, *second, game.pictures, game.maps, prep);
    };
    simulation.OnTimer = [this](TObject*) {
      if (game.state.RaceActive) {
        ApplyKeys(game.state, firstKeys, steps);
        if (second) ApplyKeys(*second, secondKeys, steps);
        ++steps;
      }
      game.Step();
      if (second) SimulationStep(*second, ControlsOf(*second), ProbesOf(*second));
    };
    // The second state starts where the first did, in the same tick: the
    // title menu's own tick on it, then the race start on the settings read.
    menu.OnTimer = [this](TObject*) {
      const GameState before = game.state;
      game.RunMenu();
      if (!withSecond || before.RaceActive || !game.state.RaceActive) return;
      second = before;
      ASSERT_TRUE(MenuTick(*second).startRace);
      second->TrackName = RaceTrackName();
      StoreSettings(*second, SettingsOf(game.state));
      BeginRace(*second);
    };
    clock.OnTimer = [this](TObject*) {
      game.RunClock();
      if (second) ClockTick(*second);
    };
  }
};

struct RaceOutcome {
  GameState first, second;
  std::vector<Pixel> firstFrame, secondFrame;
};

// Maps whose every block of 32 cells is road, a boost pad, a refill strip or a
// drain, under a colour map of as many colours: probes and frames differ from
// place to place, so whatever one state took from the other would show.
void WritePatchworkMaps(DataFixture& data) {
  constexpr int kCells = 1024;
  std::string colour(1078 + kCells * kCells, '\0'), height = colour;
  for (int i = 0; i < 256; ++i) {
    colour[size_t(54 + 4 * i)] = char(i);
    colour[size_t(55 + 4 * i)] = char(255 - i);
    colour[size_t(56 + 4 * i)] = char(i * 3);
  }
  const char surfaces[] = {char(surface::kRoad - 10),   char(surface::kBoostPad - 10), char(surface::kRoad - 10),
                           char(surface::kRefill - 10), char(surface::kRoad - 10),     char(surface::kDrain - 10)};
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) {
      const size_t at = 1078 + size_t(y) * kCells + size_t(x);
      colour[at] = char((x * 7 + y * 3) & 0xFF);
      height[at] = surfaces[size_t((x / 32 + 2 * (y / 32)) % 6)];
    }
  data.Write(DataFixture::Relative("Track\\DemoG.bmp"), colour);
  data.Write(DataFixture::Relative("Track\\DemoH.bmp"), height);
}

class TwoStates : public AppTest {
protected:
  TwoStates() {
    data.WriteCatalogue();
    WritePatchworkMaps(data);
    data.Write("track/demo.ini", RaceSettings(3));
  }

  // Enter starts the race; then about 300 steps on the keys given.
  RaceOutcome Race(bool withSecond, std::vector<StepKey> firstKeys, std::vector<StepKey> secondKeys = {}) {
    BuildByteCosTab();
    TwoStateWindow::withSecond = withSecond;
    TwoStateWindow::firstKeys = std::move(firstKeys);
    TwoStateWindow::secondKeys = std::move(secondKeys);
    auto backend = std::make_unique<ScriptedBackend>();
    backend->Add(100, BackendEvent::KeyDown, VK_RETURN);
    backend->Add(130, BackendEvent::KeyUp, VK_RETURN);
    backend->endMs = 15'200;
    Application.SetBackend(std::move(backend));
    Application.Initialize();
    TwoStateWindow* window = nullptr;
    EXPECT_TRUE(Application.CreateForm(window));
    Application.Run();
    RaceOutcome out;
    out.first = window->game.state;
    out.firstFrame = window->image.Canvas().Pixels();
    if (window->second) {
      out.second = *window->second;
      out.secondFrame = window->secondView.Pixels();
    }
    EXPECT_GT(window->steps, 250) << "a few hundred steps of the race";
    Application.Reset();
    return out;
  }

  DataFixture data;
};

const std::vector<StepKey> kFirstKeys = {{0, VK_UP, true}, {120, VK_LEFT, true}, {160, VK_LEFT, false}};
const std::vector<StepKey> kSecondKeys = {
    {0, VK_UP, true}, {40, VK_RIGHT, true}, {90, VK_RIGHT, false}, {200, VK_UP, false}, {200, VK_DOWN, true}};

TEST_F(TwoStates, EachRunsTheRaceItWouldRunAloneOnTheSameMapsAndPictures) {
  const RaceOutcome both = Race(true, kFirstKeys, kSecondKeys);
  const RaceOutcome firstAlone = Race(false, kFirstKeys);
  const RaceOutcome secondAlone = Race(false, kSecondKeys);

  ASSERT_TRUE(both.first.RaceActive);
  ASSERT_TRUE(both.second.RaceActive);
  EXPECT_NE(both.first.PosX, both.second.PosX) << "two sets of keys, two vehicles apart";
  EXPECT_NE(both.first.Angle, both.second.Angle);
  EXPECT_NE(both.firstFrame, both.secondFrame);

  EXPECT_EQ(both.first, firstAlone.first) << "the second state changed the game's own race";
  EXPECT_EQ(both.second, secondAlone.first) << "the game's own state changed the second race";
  EXPECT_EQ(both.firstFrame, firstAlone.firstFrame);
  EXPECT_EQ(both.secondFrame, secondAlone.firstFrame);
}

}  // namespace
