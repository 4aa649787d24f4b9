// The sound observer on the real race step's events and menu tick: every event
// sounds in the very step that makes it, once and not again while it lasts, at
// its level in the mix; the engine follows Speed and is silent outside a race;
// and, mixed, the end of a race leaves only what the end itself sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/mixer.h"
#include "present/sound_mix.h"
#include "present/sound_observer.h"
#include "race/race_fixture.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"

namespace {

constexpr int kStepMs = 50;

// Keeps the order of the commands, so tests that compare the result also fix which sound comes
// first within a step.
std::vector<Sfx> Played(const std::vector<SoundCommand>& commands) {
  std::vector<Sfx> sounds;
  for (const SoundCommand& c : commands)
    if (c.kind == SoundCommand::Play) sounds.push_back(Sfx(c.sound));
  return sounds;
}

// The pointer leads into the vector passed in and is null if the channel got no steering command.
// With a temporary vector it holds only to the end of the full expression, so callers read a field
// or copy the command at once.
const SoundCommand* SteerOf(const std::vector<SoundCommand>& commands, SoundChannel channel) {
  for (const SoundCommand& c : commands)
    if (c.kind == SoundCommand::Steer && c.channel == channel) return &c;
  return nullptr;
}

// Compares sounds as text, so a failed test prints file names instead of numbers.
std::string Names(const std::vector<Sfx>& sounds) {
  std::string text;
  for (Sfx s : sounds) text += std::string(SfxFile(s)) + " ";
  return text;
}

// The codes the step will see under its probes.
void Ahead(GameState& s, int32_t ahead, int32_t left = surface::kRoad) {
  s.ProbeAhead = ahead;
  s.ProbeLeft = left;
  s.ProbeRight = surface::kRoad;
}

class SoundObserverTest : public RaceStep {
protected:
  // One real step, and what the observer makes of its events.
  std::vector<SoundCommand> ObservedStep() {
    const StepEvents events = SimulationStep(s, ControlsOf(s), ProbesOf(s));
    return observer.AfterStep(events, s);
  }
  std::vector<SoundCommand> ObservedMenuTick() {
    const MenuTickResult tick = MenuTick(s);
    return observer.AfterMenuTick(tick, s);
  }

  SoundObserver observer{kStepMs};
};

// Each case sets up the race so that the next step makes the event.
TEST_F(SoundObserverTest, EachEventSoundsInTheStepThatMakesIt) {
  struct Case {
    const char* event;
    std::function<void(GameState&)> setUp;
    std::vector<Sfx> sounds;
  };
  const std::vector<Case> cases = {
      {"nothing happens", [](GameState&) {}, {}},
      {"a soft wall",
       [](GameState& s) {
         s.WallsSolid = false;
         Ahead(s, surface::kWall);
       },
       {Sfx::WallSoft}},
      {"a solid wall", [](GameState& s) { Ahead(s, surface::kWall); }, {Sfx::WallSolid}},
      {"a wall pushing aside", [](GameState& s) { Ahead(s, surface::kWall, 17); }, {Sfx::WallSolid, Sfx::Push}},
      {"a boost pad", [](GameState& s) { Ahead(s, surface::kBoostPad); }, {Sfx::Boost}},
      {"a jump pad", [](GameState& s) { Ahead(s, surface::kJumpPad); }, {Sfx::TakeOff}},
      {"a checkpoint", [](GameState& s) { Ahead(s, surface::kCheckpoints[2]); }, {Sfx::Checkpoint}},
      {"a lap",
       [](GameState& s) {
         s.Checkpoint = 7;
         Ahead(s, surface::kFinishLine);
       },
       {Sfx::Lap}},
      {"the last lap: the end alone, no fanfare under it",
       [](GameState& s) {
         s.LapCount = 1;
         s.Lap = s.LapCrossings = 1;
         s.Checkpoint = 7;
         Ahead(s, surface::kFinishLine);
       },
       {Sfx::GameOver}},
      {"out of energy", [](GameState& s) { s.Energy = 5; }, {Sfx::Explosion}},
  };
  const GameState start = s;
  const int32_t x = s.PosX, y = s.PosY, angle = s.Angle;
  for (const Case& c : cases) {
    // The same start for every case.
    s = start;
    s.PosX = x, s.PosY = y, s.Angle = angle;
    observer = SoundObserver(kStepMs);
    c.setUp(s);
    const std::vector<Sfx> played = Played(ObservedStep());
    EXPECT_EQ(Names(played), Names(c.sounds)) << c.event;
  }
}

TEST_F(SoundObserverTest, AWallSoundsOnceAsTheContactBeginsAndAgainOnlyAfterItEnded) {
  // The contact begins in the first step and lasts through two more, which must be silent. One
  // step on the road ends it, and the next wall counts as new.
  Probes(surface::kWall, 17);
  EXPECT_EQ(Names(Played(ObservedStep())), Names({Sfx::WallSolid, Sfx::Push}));
  EXPECT_EQ(Names(Played(ObservedStep())), "");
  EXPECT_EQ(Names(Played(ObservedStep())), "");
  Probes(surface::kRoad);
  EXPECT_EQ(Names(Played(ObservedStep())), "");
  Probes(surface::kWall);
  EXPECT_EQ(Names(Played(ObservedStep())), Names({Sfx::WallSolid}));
}

TEST_F(SoundObserverTest, TheBoostWhooshesOnItsChannelAndStopsWithTheBoost) {
  Probes(surface::kBoostPad);
  std::vector<SoundCommand> first = ObservedStep();
  ASSERT_EQ(Names(Played(first)), Names({Sfx::Boost}));
  EXPECT_EQ(std::find_if(first.begin(), first.end(), [](auto& c) { return c.kind == SoundCommand::Play; })->channel,
            kBoostChannel);
  Probes(surface::kRoad);
  int steps = 1;
  for (; s.Boosting && steps < 100; ++steps) {
    const std::vector<SoundCommand> commands = ObservedStep();
    const SoundCommand* boost = SteerOf(commands, kBoostChannel);
    if (s.Boosting) {
      EXPECT_EQ(boost, nullptr) << steps;
    } else {
      ASSERT_NE(boost, nullptr) << "the whoosh stops in the step the boost ends";
      EXPECT_EQ(boost->gain, 0);
    }
  }
  EXPECT_EQ(steps, 21);
}

TEST_F(SoundObserverTest, AJumpLandsOnTheTrackOrFallsIntoTheRiverInItsLastStep) {
  for (int32_t ground : {surface::kRoad, int32_t(17)}) {
    observer = SoundObserver(kStepMs);
    s.Crashed = false;
    s.AnimFrame = 0;
    Probes(surface::kJumpPad);
    EXPECT_EQ(Names(Played(ObservedStep())), Names({Sfx::TakeOff}));
    Probes(ground);
    std::vector<Sfx> landing;
    int steps = 1;
    for (; s.Jumping; ++steps) landing = Played(ObservedStep());
    EXPECT_EQ(steps, 15);
    const std::vector<Sfx> expected =
        ground == surface::kRoad ? std::vector<Sfx>{Sfx::Landing} : std::vector<Sfx>{Sfx::Splash, Sfx::Explosion};
    EXPECT_EQ(Names(landing), Names(expected)) << ground;
  }
}

TEST_F(SoundObserverTest, StripsSoundWhileTheVehicleIsOnThem) {
  struct Case {
    int32_t ahead;
    float refill, drain;
  };
  const float refill = MixGain(Sfx::Refill), drain = MixGain(Sfx::Drain);
  for (const Case& c : {Case{surface::kRefill, refill, 0}, Case{surface::kDrain, 0, drain}, Case{surface::kRoad, 0, 0}}) {
    Probes(c.ahead);
    for (int i = 0; i < 3; ++i) {
      const std::vector<SoundCommand> commands = ObservedStep();
      ASSERT_NE(SteerOf(commands, kRefillChannel), nullptr);
      ASSERT_NE(SteerOf(commands, kDrainChannel), nullptr);
      EXPECT_EQ(SteerOf(commands, kRefillChannel)->gain, c.refill) << c.ahead;
      EXPECT_EQ(SteerOf(commands, kDrainChannel)->gain, c.drain) << c.ahead;
    }
  }
}

TEST_F(SoundObserverTest, TheEngineGlidesOverEachStepToTheSpeedItLeft) {
  std::vector<float> rates;
  s.KeyUp = true;
  for (int i = 0; i < 30; ++i) rates.push_back(SteerOf(ObservedStep(), kEngineChannel)->rate);
  s.KeyUp = false;
  s.KeyDown = true;
  for (int i = 0; i < 5; ++i) rates.push_back(SteerOf(ObservedStep(), kEngineChannel)->rate);
  for (size_t i = 1; i < 30; ++i) EXPECT_GT(rates[i], rates[i - 1]) << "throttle, step " << i;
  for (size_t i = 31; i < 35; ++i) EXPECT_LT(rates[i], rates[i - 1]) << "brake, step " << i;
  const SoundCommand engine = *SteerOf(ObservedStep(), kEngineChannel);
  EXPECT_EQ(engine.rate, EngineRate(s.Speed));
  EXPECT_EQ(engine.rampMs, kStepMs);
  EXPECT_TRUE(engine.loop);
  EXPECT_GT(engine.gain, 0);
}

TEST_F(SoundObserverTest, TheEngineRisesWithSpeedAndIsSilentInTheMenuAndTheWreck) {
  for (int32_t speed = 1; speed <= 400; ++speed) ASSERT_GT(EngineRate(speed), EngineRate(speed - 1)) << speed;
  EXPECT_EQ(EngineRate(-4), EngineRate(0));
  EXPECT_GT(EngineGain(s), 0);
  GameState wreck = s;
  wreck.Crashed = true;
  EXPECT_EQ(EngineGain(wreck), 0);
  GameState menu = s;
  menu.RaceActive = false;
  EXPECT_EQ(EngineGain(menu), 0);
}

// A wall hit is as loud as the speed it takes: a solid wall at full speed is
// heard at its row, a slower hit lower, down to a floor; a soft wall by the
// speed it hits with. The impacts, checkpoints and laps duck the engine and the
// boost, which yield; the others duck nothing.
TEST_F(SoundObserverTest, WallHitsFollowTheSpeedTheyTakeAndSignalsDuckTheEngine) {
  struct Case {
    bool solid;
    int32_t speed;
    float least, most;  // the hit's gain as a share of its row's
  };
  const Case cases[] = {
      {true, 250, 0.95f, 1.0f},  {true, 120, 0.4f, 0.55f},   {true, 10, 0.15f, 0.15f},
      {false, 250, 0.95f, 1.0f}, {false, 100, 0.35f, 0.45f},
  };
  for (const Case& c : cases) {
    observer = SoundObserver(kStepMs);
    s.WallsSolid = c.solid;
    s.Speed = c.speed;
    Probes(surface::kRoad);
    ObservedStep();  // the speed before the hit
    s.Speed = c.speed;
    Probes(surface::kWall);
    const std::vector<SoundCommand> commands = ObservedStep();
    const Sfx wall = c.solid ? Sfx::WallSolid : Sfx::WallSoft;
    auto hit = std::find_if(commands.begin(), commands.end(), [&](auto& k) { return k.sound == int(wall); });
    ASSERT_NE(hit, commands.end()) << c.solid << " " << c.speed;
    EXPECT_GE(hit->gain / MixGain(wall), c.least) << c.solid << " " << c.speed;
    EXPECT_LE(hit->gain / MixGain(wall), c.most) << c.solid << " " << c.speed;
    EXPECT_LT(hit->duck, 1);
  }
  for (size_t i = 0; i < kSfxCount; ++i) {
    const Sfx sound = Sfx(i);
    const bool ducks = sound == Sfx::WallSoft || sound == Sfx::WallSolid || sound == Sfx::Landing ||
                       sound == Sfx::Splash || sound == Sfx::Explosion || sound == Sfx::Checkpoint || sound == Sfx::Lap;
    EXPECT_EQ(DuckGain(sound) < 1, ducks) << SfxFile(sound);
  }
  Probes(surface::kBoostPad);
  const std::vector<SoundCommand> commands = ObservedStep();
  for (const SoundCommand& c : commands)
    EXPECT_EQ(c.yields, c.channel == kEngineChannel || c.channel == kBoostChannel) << c.channel;
}

// The observer's commands mixed step by step, every sound a steady level that
// lasts longer than any step here, so that the sum tells who sounds.
class MixedRaceTest : public SoundObserverTest {
protected:
  static constexpr int16_t kLevel = 4000;
  static constexpr size_t kStepSamples = kSoundRate * kStepMs / 1000;

  MixedRaceTest() {
    std::vector<SoundClip> sounds(kSfxCount);
    for (SoundClip& clip : sounds) clip.samples.assign(size_t(kSoundRate * 3), kLevel);
    mixer.SetSounds(sounds);
  }
  std::vector<int16_t> Render(size_t count) {
    std::vector<int16_t> out(count);
    mixer.Render(out.data(), count);
    return out;
  }
  // One step mixed: its commands, then its time of sound.
  std::vector<int16_t> MixedStep() {
    for (const SoundCommand& c : ObservedStep()) mixer.Apply(c);
    return Render(kStepSamples);
  }

  Mixer mixer;
};

TEST_F(MixedRaceTest, TheFinishSoundsGameOverAloneAndWhatStillSoundedFadesOut) {
  s.LapCount = 1;
  s.Lap = s.LapCrossings = 1;
  s.Checkpoint = 6;
  s.Speed = 200;
  MixedStep();
  Probes(surface::kBoostPad);  // a boost and a checkpoint still sounding at the line
  MixedStep();
  Probes(surface::kCheckpoints[6]);
  MixedStep();
  Probes(surface::kFinishLine);
  const std::vector<int16_t> finish = MixedStep();
  ASSERT_FALSE(s.RaceActive);
  ASSERT_TRUE(s.Boosting);
  // After the 50 ms fade, "GAME OVER" alone at its level: no fanfare, no boost, no engine.
  const int gameOver = int(std::lround(kLevel * MixGain(Sfx::GameOver)));
  for (int16_t sample : Render(kStepSamples)) ASSERT_NEAR(sample, gameOver, 1);
  EXPECT_GT(finish.front(), gameOver) << "the race's sounds before their fade";
}

TEST_F(MixedRaceTest, AWreckThatEndsTheRaceInABoostLeavesTheTitleSilent) {
  s.Speed = 200;
  s.Crashed = true;
  s.AnimFrame = kCrashSteps - 4;
  Probes(surface::kBoostPad);
  MixedStep();
  ASSERT_TRUE(s.Boosting);
  Probes(surface::kRoad);
  while (s.RaceActive) MixedStep();
  ASSERT_TRUE(s.Boosting) << "the race ended within the boost";
  // 100 ms into the title: nothing of the race sounds.
  for (int16_t sample : Render(kStepSamples * 2)) ASSERT_EQ(sample, 0);
}

TEST_F(SoundObserverTest, TheMenuSoundsItsHighlightMovesAndItsChoices) {
  s.RaceActive = false;
  s.ShowStartSel = true;
  struct Case {
    bool GameState::*key;
    std::vector<Sfx> sounds;
  };
  const Case cases[] = {
      {&GameState::KeyUp, {}},                     // already at the top
      {&GameState::KeyDown, {Sfx::MenuMove}},      // to Options
      {&GameState::KeyDown, {Sfx::MenuMove}},      // to Exit
      {&GameState::KeyDown, {}},                   // already at the bottom
      {&GameState::KeyUp, {Sfx::MenuMove}},        // back to Options
      {&GameState::KeySelect, {Sfx::MenuChoose}},  // Options does nothing, but was chosen
  };
  for (const Case& c : cases) {
    s.*c.key = true;
    const std::vector<SoundCommand> commands = ObservedMenuTick();
    EXPECT_EQ(Names(Played(commands)), Names(c.sounds));
    EXPECT_EQ(SteerOf(commands, kEngineChannel)->gain, 0) << "the menu has no engine";
  }
  EXPECT_EQ(Names(Played(ObservedMenuTick())), "") << "a tick without keys";
}

}  // namespace
