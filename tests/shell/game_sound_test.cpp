// The game's sound from start-up to the rendered samples of a headless run:
// the engine's pitch follows Speed (counted in zero crossings), the menu's
// sounds come within one tick of the key, nothing sounds while muted, M turns
// the sound off and on, and a missing or broken sound file is reported once
// while the game goes on; the report of how the sounds are levelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_test_support.h"
#include "platform/files.h"
#include "platform/loudness.h"
#include "platform/mixer.h"
#include "present/sound_mix.h"
#include "present/sound_observer.h"
#include "present/sound_set.h"
#include "race/race_rules.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/game_sound.h"
#include "shell/program.h"

namespace {

using GameSoundRun = AppTest;

constexpr double kEngineTestHz = 220;

// A sine at `hz` for `ms`: where it sounds, its zero crossings tell which it is
// (the game brings every sound to one loudness, so a level would not).
SoundClip Marker(double hz, int ms = 100) {
  SoundClip clip;
  for (int k = 0; k < kSoundRate * ms / 1000; ++k)
    clip.samples.push_back(int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * k / kSoundRate))));
  return clip;
}

// Half a second (or `ms`) of a sine holding whole cycles: a seamless loop whose
// zero crossings tell its playback rate.
SoundClip EngineTone(int ms = 500) {
  SoundClip clip;
  for (int k = 0; k < kSoundRate * ms / 1000; ++k)
    clip.samples.push_back(int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * kEngineTestHz * k / kSoundRate))));
  return clip;
}

class SoundData : public DataFixture {
public:
  SoundData() {
    WriteCatalogue();
    WriteTrackMaps("Demo", 7);  // open ground everywhere: no wall, pad or strip
    std::string settings = "[Allg]\nEnerM=800\nstarX=51200\nstarY=76800\nangle=512\nLapanz=3\n[Gegner]\n";
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        settings += 'L';
        settings += char('0' + i);
        settings += 'C';
        settings += char('0' + j);
        settings += "=500\n";
      }
    Write("track/demo.ini", settings);
    std::filesystem::create_directories(Root() / "sfx");
  }
  void WriteSound(Sfx sound, const SoundClip& clip) { WriteWav(PathOf(SfxFile(sound)), clip); }
};

struct SoundRun {
  int status = -1;
  std::vector<int16_t> sound;
  std::string errors;
  std::vector<std::pair<int64_t, int32_t>> speeds;  // Speed between handlers, by time
};

SoundRun RunGameFor(SoundData& data, int64_t ms, const std::string& keys, bool mute = false,
                    std::optional<int> volume = std::nullopt) {
  ProgramOptions options;
  options.dataFolder = data.Root();
  options.mute = mute;
  if (volume) options.volume = *volume;
  options.platform.headless = true;
  options.platform.runMs = ms;
  options.platform.inputFile = data.Write("keys.txt", keys);
  options.platform.soundCapture = std::make_shared<std::vector<int16_t>>();
  SoundRun run;
  options.platform.driver = [&run](int64_t now) {
    if (Form1) run.speeds.emplace_back(now, Form1->TheGame.state.Speed);
    return std::vector<InputEvent>{};
  };
  ::testing::internal::CaptureStderr();
  run.status = RunGame(options, MakeHeadlessBackend(options.platform));
  run.errors = ::testing::internal::GetCapturedStderr();
  run.sound = *options.platform.soundCapture;
  return run;
}

size_t SampleAt(int64_t ms) { return size_t(ms * kSoundRate / 1000); }

// The first sample at or after `fromMs` that is not silent, in ms; -1 if none.
double FirstSoundMs(const std::vector<int16_t>& sound, int64_t fromMs) {
  for (size_t k = SampleAt(fromMs); k < sound.size(); ++k)
    if (sound[k] != 0) return double(k) * 1000 / kSoundRate;
  return -1;
}

double CrossingsPerSecond(const std::vector<int16_t>& sound, int64_t fromMs, int64_t toMs) {
  int crossings = 0;
  for (size_t k = SampleAt(fromMs) + 1; k < SampleAt(toMs); ++k) crossings += (sound[k - 1] < 0) != (sound[k] < 0);
  return crossings * 1000.0 / double(toMs - fromMs);
}

int32_t SpeedAt(const SoundRun& run, int64_t ms) {
  int32_t speed = 0;
  for (const auto& [t, s] : run.speeds)
    if (t <= ms) speed = s;
  return speed;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Start chosen at 100 ms; throttle from 300 to 6000 ms, then the brake.
const char* const kThrottleThenBrake =
    "100 down Enter\n120 up Enter\n300 down Up\n6000 up Up\n6000 down Down\n7500 up Down\n";

TEST_F(GameSoundRun, TheEnginesPitchInTheRenderedSoundFollowsSpeed) {
  SoundData data;
  data.WriteSound(Sfx::Engine, EngineTone());
  const SoundRun run = RunGameFor(data, 7500, kThrottleThenBrake);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.sound.size(), SampleAt(7500));
  EXPECT_EQ(CrossingsPerSecond(run.sound, 0, 100), 0) << "the title menu is silent";

  // Each window's crossings against what the speed in its middle asks for.
  struct Window {
    int64_t from, to;
  };
  std::vector<double> measured;
  for (const Window w :
       {Window{400, 600}, Window{2000, 2200}, Window{4000, 4200}, Window{5800, 6000}, Window{6200, 6400}}) {
    const double expected = 2 * kEngineTestHz * EngineRate(SpeedAt(run, (w.from + w.to) / 2));
    measured.push_back(CrossingsPerSecond(run.sound, w.from, w.to));
    EXPECT_NEAR(measured.back(), expected, 0.05 * expected) << w.from << " ms, Speed " << SpeedAt(run, w.from);
  }
  EXPECT_LT(measured[0], measured[1]);
  EXPECT_LT(measured[1], measured[2]);
  EXPECT_LT(measured[2], measured[3]);
  EXPECT_LT(measured[4], measured[3]) << "the brake lowers it";
}

TEST_F(GameSoundRun, TheEngineGlidesWithoutStepsBetweenSteps) {
  SoundData data;
  data.WriteSound(Sfx::Engine, EngineTone());
  const SoundRun run = RunGameFor(data, 6000, kThrottleThenBrake);
  // No sample jumps further than the steepest slope of the tone at the highest rate.
  const double steepest = 8000 * 2 * std::numbers::pi * kEngineTestHz * EngineRate(250) / kSoundRate;
  int largest = 0;
  for (size_t k = SampleAt(1000); k < run.sound.size(); ++k)
    largest = std::max(largest, std::abs(run.sound[k] - run.sound[k - 1]));
  EXPECT_LT(largest, steepest * 1.05);
  EXPECT_GT(largest, 0);
}

// Down moves the highlight to Options, Enter chooses it (which does nothing
// else); each sound begins within one menu tick (50 ms) of its key.
const char* const kMenuKeys = "1000 down Down\n1010 up Down\n2000 down Enter\n2010 up Enter\n";

TEST_F(GameSoundRun, MenuSoundsComeWithinOneTickOfTheirKey) {
  SoundData data;
  data.WriteSound(Sfx::MenuMove, Marker(500));
  data.WriteSound(Sfx::MenuChoose, Marker(1500));
  const SoundRun run = RunGameFor(data, 3000, kMenuKeys);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(FirstSoundMs(run.sound, 0), FirstSoundMs(run.sound, 1000)) << "nothing before the first key";
  const double move = FirstSoundMs(run.sound, 1000);
  EXPECT_GE(move, 1000);
  EXPECT_LE(move, 1050);
  EXPECT_NEAR(CrossingsPerSecond(run.sound, int64_t(move) + 5, int64_t(move) + 55), 2 * 500, 60) << "the move's sound";
  const double choose = FirstSoundMs(run.sound, 1200);
  EXPECT_GE(choose, 2000);
  EXPECT_LE(choose, 2050);
  EXPECT_NEAR(CrossingsPerSecond(run.sound, int64_t(choose) + 5, int64_t(choose) + 55), 2 * 1500, 60) << "the choice's";
}

TEST_F(GameSoundRun, NothingSoundsWhileMutedAndMTurnsTheSoundOffAndOn) {
  SoundData data;
  data.WriteSound(Sfx::Engine, EngineTone());
  data.WriteSound(Sfx::MenuMove, Marker(500));
  data.WriteSound(Sfx::MenuChoose, Marker(1500));
  // Options highlighted at 500 ms, Start again at 1000, the race from 1500 with the throttle from 2000.
  const std::string move = "500 down Down\n510 up Down\n";
  const std::string rest = "1000 down Up\n1010 up Up\n1500 down Enter\n1510 up Enter\n2000 down Up\n";
  const SoundRun muted = RunGameFor(data, 3000, move + rest, true);
  ASSERT_EQ(muted.status, 0);
  EXPECT_TRUE(std::all_of(muted.sound.begin(), muted.sound.end(), [](int16_t s) { return s == 0; }));

  // M at 700 ms: the highlight's move at 1000 and the race from 1500 stay
  // silent; M again at 2500 brings the engine back with the next step.
  std::string withM = move;  // appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+"
  withM += "700 down M\n710 up M\n";
  withM += rest;
  withM += "2500 down M\n2510 up M\n";
  const SoundRun toggled = RunGameFor(data, 3000, withM);
  ASSERT_EQ(toggled.status, 0);
  EXPECT_GE(FirstSoundMs(toggled.sound, 0), 500);
  EXPECT_LE(FirstSoundMs(toggled.sound, 0), 550);
  EXPECT_GE(FirstSoundMs(toggled.sound, 700), 2500);
  EXPECT_LE(FirstSoundMs(toggled.sound, 700), 2550);
  EXPECT_GT(CrossingsPerSecond(toggled.sound, 2700, 3000), 0) << "the engine is back";
}

// The volume scales the whole mix: 10 (and no --volume) is today's sound
// sample for sample, 5 the same sound 15 dB down, 0 silence; M at 700 ms and
// again at 1200 mutes and brings it back at the volume's level. The menu's
// sounds are quiet enough that the limiter leaves them alone, so each sample is
// the full one times the gain, up to the rounding of both.
TEST_F(GameSoundRun, TheVolumeScalesTheWholeMixAndTenIsTheMixAsItIs) {
  SoundData data;
  data.WriteSound(Sfx::MenuMove, Marker(500, 300));
  const std::string keys =
      "500 down Down\n510 up Down\n700 down M\n710 up M\n1000 down Up\n1010 up Up\n"
      "1200 down M\n1210 up M\n1300 down Down\n1310 up Down\n";
  const SoundRun full = RunGameFor(data, 2000, keys);
  ASSERT_EQ(full.status, 0) << full.errors;
  ASSERT_GT(*std::max_element(full.sound.begin(), full.sound.end()), 1000) << "the run sounds";
  EXPECT_GE(FirstSoundMs(full.sound, 750), 1200) << "silent while muted";
  EXPECT_LE(FirstSoundMs(full.sound, 750), 1210) << "and back with M";
  for (int volume : {10, 9, 5, 1, 0}) {
    SCOPED_TRACE(::testing::Message() << "--volume " << volume);
    const SoundRun run = RunGameFor(data, 2000, keys, false, volume);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.sound.size(), full.sound.size());
    if (volume == 10) {
      EXPECT_EQ(run.sound, full.sound);
      continue;
    }
    const double gain = volume == 0 ? 0 : std::pow(10.0, -3.0 * (10 - volume) / 20);
    int furthest = 0;
    for (size_t k = 0; k < run.sound.size(); ++k)
      furthest = std::max(furthest, int(std::lround(std::abs(run.sound[k] - full.sound[k] * gain))));
    EXPECT_LE(furthest, volume == 0 ? 0 : 1);
  }
}

// The gain each volume gives the mix: 3 dB less each step down from exactly 1
// at 10, exactly 0 at 0, and a volume outside taken as the nearer end.
TEST(VolumeGainTest, EachStepDownIsThreeDecibelsQuieterFromExactlyOneToSilence) {
  struct Case {
    int volume;
    double db;  // the gain in dB; 0 at full
  };
  const Case cases[] = {{10, 0}, {9, -3}, {8, -6}, {7, -9}, {6, -12}, {5, -15}, {4, -18}, {3, -21}, {2, -24}, {1, -27}};
  for (const Case& c : cases) {
    EXPECT_NEAR(20 * std::log10(VolumeGain(c.volume)), c.db, 1e-5) << c.volume;
  }
  EXPECT_EQ(VolumeGain(kFullVolume), 1.0f) << "every sample as it is";
  EXPECT_EQ(VolumeGain(0), 0.0f) << "silence, exactly";
  EXPECT_EQ(VolumeGain(11), 1.0f);
  EXPECT_EQ(VolumeGain(-1), 0.0f);
}

// What reaches the output, and a mixer that renders it.
class RecordingOut : public AudioOut {
public:
  void SetSounds(std::vector<SoundClip> sounds) override { mixer.SetSounds(std::move(sounds)); }
  void Submit(const std::vector<SoundCommand>& commands) override {
    for (const SoundCommand& c : commands) {
      if (c.kind == SoundCommand::Master) masters.push_back(c);
      mixer.Apply(c);
    }
  }
  std::vector<int16_t> Render(size_t count) {
    std::vector<int16_t> out(count);
    mixer.Render(out.data(), count);
    return out;
  }
  Mixer mixer;
  std::vector<SoundCommand> masters;  // the master levels asked for, in order
};

int LargestStep(const std::vector<int16_t>& sound) {
  int largest = 0;
  for (size_t k = 1; k < sound.size(); ++k) largest = std::max(largest, std::abs(sound[k] - sound[k - 1]));
  return largest;
}

// A new volume moves the mix to its level as M does, over the same short fade,
// with no step a listener hears as a click; the full volume asks nothing of
// the output; muted, a new volume is kept silent until the sound is on again.
TEST(GameSoundVolumeTest, SetVolumeFadesTheMixToItsLevelAsMuteDoes) {
  SoundData data;
  SetDataFolder(data.Root());
  ::testing::internal::CaptureStderr();  // the folder holds no sounds: each is named once
  RecordingOut out;
  GameSound sound(false, kFullVolume, 50);
  sound.Connect(out);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(out.masters.empty()) << "the full volume is the mix as it is";
  out.mixer.SetSounds({EngineTone()});
  SoundCommand engine;
  engine.kind = SoundCommand::Steer;
  engine.channel = 0;
  engine.sound = 0;
  engine.loop = true;
  out.mixer.Apply(engine);
  const std::vector<int16_t> before = out.Render(kSoundRate / 10);
  const int fullStep = LargestStep(before);
  ASSERT_GT(fullStep, 100) << "the tone sounds";

  sound.ToggleMute();
  sound.ToggleMute();
  ASSERT_EQ(out.masters.size(), 2u);
  const int muteRampMs = out.masters[0].rampMs;
  EXPECT_GT(muteRampMs, 0);
  out.Render(kSoundRate / 10);

  struct Case {
    const char* what;
    void (*act)(GameSound&);
    float gain;  // where the master goes
  };
  const Case cases[] = {
      {"down to 5", [](GameSound& s) { s.SetVolume(5); }, VolumeGain(5)},
      {"muted at 5", [](GameSound& s) { s.ToggleMute(); }, 0},
      {"to 2 while muted", [](GameSound& s) { s.SetVolume(2); }, 0},
      {"on again at 2", [](GameSound& s) { s.ToggleMute(); }, VolumeGain(2)},
      {"past the top: full", [](GameSound& s) { s.SetVolume(14); }, 1},
      {"below the bottom: silent", [](GameSound& s) { s.SetVolume(-3); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t asked = out.masters.size();
    c.act(sound);
    ASSERT_EQ(out.masters.size(), asked + 1);
    EXPECT_EQ(out.masters.back().gain, c.gain);
    EXPECT_EQ(out.masters.back().rampMs, muteRampMs) << "the same fade as mute's";
    const std::vector<int16_t> after = out.Render(kSoundRate / 10);
    EXPECT_LE(LargestStep(after), fullStep + 2) << "no click";
    const int peak = std::abs(*std::max_element(after.end() - kSoundRate / 20, after.end(),
                                                [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 8000 * c.gain, 5) << "at its level once the fade is over";
  }
  EXPECT_EQ(sound.Volume(), 0);
  sound.SetVolume(0);
  EXPECT_EQ(out.masters.size(), std::size(cases) + 2) << "the volume it has asks nothing";
}

// A race left with Escape and Enter ends as a finished one does: what still
// sounds of it, a strip's loop or a boost's whoosh, fades out, and the title
// is silent 100 ms after the leaving key. The track is all strip or all pad.
TEST_F(GameSoundRun, ARaceLeftWithEscapeLeavesTheTitleSilent) {
  struct Case {
    const char* what;
    uint8_t fill;  // the track maps' byte everywhere: the surface code less 10
    Sfx sound;
  };
  const Case cases[] = {
      {"on a refill strip", uint8_t(surface::kRefill - 10), Sfx::Refill},
      {"in a boost", uint8_t(surface::kBoostPad - 10), Sfx::Boost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundData data;
    data.WriteTrackMaps("Demo", c.fill);
    data.WriteSound(c.sound, EngineTone(3000));  // longer than the run: only a fade ends it
    // The race from 100 ms, the question at 1000, left at 1200.
    const SoundRun run = RunGameFor(data, 3000,
                                    "100 down Enter\n120 up Enter\n300 down Up\n1000 down Escape\n1010 up Escape\n"
                                    "1100 up Up\n1200 down Enter\n1210 up Enter\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(CrossingsPerSecond(run.sound, 500, 1000), 0) << "the race's sound before the question";
    EXPECT_EQ(FirstSoundMs(run.sound, 1300), -1) << "the title after leaving";
  }
}

TEST_F(GameSoundRun, AMissingOrBrokenSoundIsReportedOnceAndTheGameGoesOn) {
  SoundData data;
  data.WriteSound(Sfx::Engine, EngineTone());
  data.Write("sfx/menu_move.wav", "RIFF, but nothing of a sound");
  const SoundRun run = RunGameFor(data, 3000,
                                  "500 down Down\n510 up Down\n700 down Up\n710 up Up\n"
                                  "1000 down Enter\n1010 up Enter\n1200 down Up\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(Count(run.errors, "sfx\\menu_move.wav"), 1) << run.errors;
  EXPECT_EQ(Count(run.errors, "sound file sfx\\menu_move.wav: not a WAV file"), 1) << run.errors;
  EXPECT_EQ(Count(run.errors, "sfx\\menu_choose.wav: cannot be opened"), 1) << run.errors;
  // One line for each of the files that are not there or not right, and no other.
  EXPECT_EQ(Count(run.errors, "\n"), int(kSfxCount) - 1) << run.errors;
  EXPECT_EQ(FirstSoundMs(run.sound, 0), FirstSoundMs(run.sound, 1000)) << "the broken ones stay silent";
  EXPECT_GT(CrossingsPerSecond(run.sound, 2000, 3000), 0) << "the race runs with its engine";
  EXPECT_GT(SpeedAt(run, 3000), 0);
}

// The headless back-end as a window's would be for its sound: the output is
// asked for only once the first frame is on the screen, and the test sees when.
// The program ends with its back-end, so what the test sees is kept outside it.
struct LateSoundTimes {
  int64_t firstAsked = -1;      // the clock at the first Audio(), -1: never
  int64_t firstPresented = -1;  // the clock at the first frame drawn
};

class LateSoundBackend : public Backend {
public:
  LateSoundBackend(std::unique_ptr<Backend> inner, LateSoundTimes& times) : inner_(std::move(inner)), times_(times) {}

  int64_t NowMs() override { return inner_->NowMs(); }
  int64_t TimeOfDayMs() override { return inner_->TimeOfDayMs(); }
  void CreateWindow(const std::string& c, int l, int t, int w, int h) override { inner_->CreateWindow(c, l, t, w, h); }
  void ShowWindow() override { inner_->ShowWindow(); }
  void SetCaption(const std::string& caption) override { inner_->SetCaption(caption); }
  void SetClientSize(int w, int h) override { inner_->SetClientSize(w, h); }
  bool WaitEvent(int64_t untilMs, BackendEvent& event) override { return inner_->WaitEvent(untilMs, event); }
  void Present(const TCanvas* surface, const MessageBoxView* box) override {
    if (times_.firstPresented < 0 && surface && surface->Version() != 0) times_.firstPresented = NowMs();
    inner_->Present(surface, box);
  }
  bool KeepsBoxesOpen() const override { return inner_->KeepsBoxesOpen(); }
  AudioOut* Audio() override {
    if (times_.firstAsked < 0) times_.firstAsked = NowMs();
    return inner_->Audio();
  }
  bool OpensAudioLate() const override { return true; }

private:
  std::unique_ptr<Backend> inner_;
  LateSoundTimes& times_;
};

// A sound output that opens late is asked for just after the first frame; the
// sound has followed the game from the start, so M pressed before then still
// counts, and from then on it sounds as ever, at the volume asked for.
TEST_F(GameSoundRun, AnOutputThatOpensLateIsAskedForAfterTheFirstFrameAndMCountsBeforeIt) {
  SoundData data;
  data.WriteSound(Sfx::MenuMove, Marker(500));
  struct Case {
    const char* keys;
    bool mute;
    bool heard;  // the highlight's move at 500 ms
    int volume = kFullVolume;
  };
  const Case cases[] = {
      {"500 down Down\n510 up Down\n", false, true},
      {"20 down M\n30 up M\n500 down Down\n510 up Down\n", false, false},
      {"500 down Down\n510 up Down\n", true, false},
      {"20 down M\n30 up M\n500 down Down\n510 up Down\n", true, true},
      {"500 down Down\n510 up Down\n", false, false, 0},
      {"20 down M\n30 up M\n500 down Down\n510 up Down\n", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys << (c.mute ? "with --mute" : "") << " at volume " << c.volume);
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.mute = c.mute;
    options.volume = c.volume;
    options.platform.headless = true;
    options.platform.runMs = 1000;
    options.platform.inputFile = data.Write("keys.txt", c.keys);
    options.platform.soundCapture = std::make_shared<std::vector<int16_t>>();
    LateSoundTimes late;
    ::testing::internal::CaptureStderr();
    const int status = RunGame(options, std::make_unique<LateSoundBackend>(MakeHeadlessBackend(options.platform), late));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << errors;
    EXPECT_GT(late.firstPresented, 0);
    EXPECT_EQ(late.firstAsked, late.firstPresented) << "asked for right after the first frame, not before";
    const std::vector<int16_t>& sound = *options.platform.soundCapture;
    EXPECT_EQ(FirstSoundMs(sound, 0) >= 500 && FirstSoundMs(sound, 0) <= 550, c.heard) << FirstSoundMs(sound, 0);
  }
}

}  // namespace

namespace {

// FNV-1a 64 over the samples' bytes, low byte first, written by this test.
std::string SamplesFnv(const SoundClip& clip) {
  uint64_t h = 14695981039346656037ull;
  for (int16_t s : clip.samples)
    for (int shift : {0, 8}) h = (h ^ ((uint16_t(s) >> shift) & 0xff)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The report two builds are compared by: a line per sound in the game's order,
// the file's loudness at the rate the mix plays it, the samples as the game
// levels them and as levelled 12 LU under that, and a file's error in its line.
TEST(SoundLevelsReportTest, NamesEachSoundWithItsLoudnessAndItsLevelledSamplesOrItsError) {
  SoundData data;
  SoundClip quiet = EngineTone();
  for (int16_t& s : quiet.samples) s = int16_t(s / 4);
  data.WriteSound(Sfx::Engine, quiet);
  data.WriteSound(Sfx::Boost, Marker(880, 300));
  data.Write("sfx/menu_move.wav", "RIFF, but nothing of a sound");
  SetDataFolder(data.Root());
  const std::vector<std::string> lines = Lines(SoundLevelsReport());
  ASSERT_EQ(lines.size(), kSfxCount);
  for (size_t i = 0; i < kSfxCount; ++i) EXPECT_EQ(lines[i].rfind(std::string(kSfxFiles[i]) + " ", 0), 0u) << lines[i];

  for (const auto& [sound, clip] : {std::pair{Sfx::Engine, quiet}, std::pair{Sfx::Boost, Marker(880, 300)}}) {
    const std::string& line = lines[size_t(sound)];
    std::istringstream in(line.substr(std::string(SfxFile(sound)).size()));
    double lufs = 0;
    std::string levelled, quieter;
    in >> lufs >> levelled >> quieter;
    EXPECT_EQ(lufs, SoundLoudness(clip, MixRate(sound))) << line;  // every digit
    EXPECT_EQ(levelled, SamplesFnv(LoadSound(sound, data.PathOf(SfxFile(sound)), SfxFile(sound)))) << line;
    EXPECT_EQ(quieter, SamplesFnv(NormaliseLoudness(clip, kSoundFileLufs - 12, MixRate(sound)))) << line;
    EXPECT_NE(levelled, SamplesFnv(clip)) << "the file is not at the game's level: levelling changes it";
    EXPECT_NE(quieter, levelled);
  }
  EXPECT_NE(lines[size_t(Sfx::MenuMove)].find("not a WAV file"), std::string::npos) << lines[size_t(Sfx::MenuMove)];
  EXPECT_NE(lines[size_t(Sfx::MenuChoose)].find("cannot be opened"), std::string::npos) << lines[size_t(Sfx::MenuChoose)];
}
