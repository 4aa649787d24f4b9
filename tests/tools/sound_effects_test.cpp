// The generator's sounds: the same bytes on every run, the lengths the game
// relies on, all at one loudness and never clipped, each at its row of the mix
// as the game plays it, their energy where it is heard, loops that join
// without a click, and written into the data folder as 16-bit mono WAV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "datagen/sound_effects.h"
#include "datagen/synth.h"
#include "datagen/track_build.h"
#include "datagen_fixture.h"
#include "platform/loudness.h"
#include "platform/mixer.h"
#include "present/sound_mix.h"
#include "present/sound_observer.h"
#include "shell/game_sound.h"

namespace {

using namespace datagen_fixture;

// The share of a clip's energy between two frequencies, from the Fourier transforms of
// its 1024-sample blocks.
double BandShare(const SoundClip& clip, double lowHz, double highHz) {
  constexpr size_t kBlock = 1024;
  const double pi = std::acos(-1.0);
  double band = 0, all = 0;
  for (size_t at = 0; at + kBlock <= clip.samples.size(); at += kBlock)
    for (size_t bin = 1; bin < kBlock / 2; ++bin) {
      std::complex<double> sum = 0;
      for (size_t k = 0; k < kBlock; ++k)
        sum += double(clip.samples[at + k]) * std::polar(1.0, -2 * pi * double(bin * k) / kBlock);
      const double energy = std::norm(sum), hz = double(bin) * clip.sampleRate / kBlock;
      all += energy;
      if (hz >= lowHz && hz < highHz) band += energy;
    }
  return all > 0 ? band / all : 0;
}

// What the mixer makes of commands given at its start, over that many seconds.
SoundClip Mixed(const std::vector<SoundClip>& sounds, const SoundCommand& command, double seconds) {
  Mixer mixer;
  mixer.SetSounds(sounds);
  mixer.Apply(command);
  SoundClip out;
  out.samples.resize(size_t(seconds * kSoundRate));
  mixer.Render(out.samples.data(), out.samples.size());
  return out;
}

int Peak(const SoundClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Sign changes per second: twice the frequency of a plain tone.
double CrossingsPerSecond(const Wave& w) {
  int crossings = 0;
  for (size_t i = 1; i < w.size(); ++i) crossings += (w[i - 1] < 0) != (w[i] < 0);
  return crossings * double(kSoundRate) / double(w.size());
}

TEST(SynthTest, OscillatorsRunAtTheirFrequencyAndGlideWithoutJumps) {
  for (Shape shape : {Shape::Sine, Shape::Square, Shape::Triangle, Shape::Saw})
    for (double hz : {110.0, 440.0, 1000.0}) {
      const Wave w = Tone(
          shape, [hz](double) { return hz; }, kSoundRate);
      EXPECT_NEAR(CrossingsPerSecond(w), 2 * hz, 3) << int(shape) << " at " << hz;
    }
  // A sweep from 200 to 800 Hz: the second half crosses zero more often than the first.
  const Wave sweep = Tone(
      Shape::Sine, [](double t) { return 200 + 600 * t; }, kSoundRate);
  const Wave first(sweep.begin(), sweep.begin() + kSoundRate / 2), second(sweep.begin() + kSoundRate / 2, sweep.end());
  EXPECT_GT(CrossingsPerSecond(second), 1.5 * CrossingsPerSecond(first));
  double largestStep = 0;
  for (size_t i = 1; i < sweep.size(); ++i) largestStep = std::max(largestStep, std::abs(sweep[i] - sweep[i - 1]));
  EXPECT_LT(largestStep, 2 * 3.1416 * 800 / kSoundRate + 1e-6);  // a sine's steepest step at 800 Hz
}

TEST(SynthTest, ClipsReachTheirPeakExactlyAndNoiseDependsOnlyOnItsSeed) {
  EXPECT_EQ(Noise(1000, 5), Noise(1000, 5));
  EXPECT_NE(Noise(1000, 5), Noise(1000, 6));
  const SoundClip clip = ToClip(Mix(Noise(1000, 5), Sine(300, 1000), 3), 0.5);
  EXPECT_EQ(Peak(clip), 16384);
  EXPECT_EQ(clip.samples.size(), 1000u);
}

TEST(SoundEffectsTest, EverySoundIsTheSameBytesOnEveryRun) {
  for (size_t i = 0; i < kSfxCount; ++i)
    EXPECT_EQ(WavBytes(MakeSound(Sfx(i))), WavBytes(MakeSound(Sfx(i)))) << kSfxFiles[i];
}

// Each sound at the one loudness, reached without a sample at full scale.
TEST(SoundEffectsTest, EverySoundIsKeptAtOneLoudnessAndNeverClipped) {
  for (size_t i = 0; i < kSfxCount; ++i) {
    const SoundClip clip = MakeSound(Sfx(i));
    EXPECT_EQ(clip.sampleRate, kSoundRate) << kSfxFiles[i];
    EXPECT_NEAR(SoundLoudness(clip, MixRate(Sfx(i))), kSoundFileLufs, 0.1) << kSfxFiles[i];
    EXPECT_LT(Peak(clip), 32767) << kSfxFiles[i];
  }
}

// A track author's replacement, far louder or quieter than the game's own and
// at another rate, is brought to the same loudness as it is loaded.
TEST(SoundEffectsTest, AReplacementIsLoadedAtTheSameLoudness) {
  TempFolder folder("sound_replacement");
  for (double gain : {0.05, 3.0}) {
    SoundClip own = MakeSound(Sfx::Checkpoint);
    own.sampleRate = 44100;
    for (int16_t& s : own.samples) s = int16_t(std::clamp(std::lround(s * gain), -32767L, 32767L));
    const std::filesystem::path file = folder.Root() / "checkpoint.wav";
    WriteWav(file, own);
    ASSERT_GT(std::abs(SoundLoudness(own) - kSoundFileLufs), 5) << gain;
    EXPECT_NEAR(SoundLoudness(LoadSound(Sfx::Checkpoint, file, "sfx\\checkpoint.wav")), kSoundFileLufs, 0.1) << gain;
  }
}

// The data folder's files loaded as the game loads them and played through the
// mixer at the observer's gains: every sound's loudness against the engine at
// full speed is its row of the mixing table, and none alone nears full scale.
TEST(SoundEffectsTest, EachSoundIsHeardAtItsRowOfTheMix) {
  std::vector<SoundClip> sounds;
  for (size_t i = 0; i < kSfxCount; ++i)
    sounds.push_back(LoadSound(Sfx(i), OutputPath(GeneratedData().folder.Root(), kSfxFiles[i]), kSfxFiles[i]));
  GameState full;
  full.RaceActive = true;
  full.Speed = 250;
  full.KeyUp = true;
  SoundObserver observer(50);
  const SoundCommand engine = observer.AfterStep(StepEvents{}, full).front();
  ASSERT_EQ(engine.channel, kEngineChannel);
  SoundClip engineMix = Mixed(sounds, engine, 3.5);
  engineMix.samples.erase(engineMix.samples.begin(), engineMix.samples.begin() + kSoundRate / 2);  // its fade-in
  const double engineLufs = SoundLoudness(engineMix);
  EXPECT_NEAR(engineLufs, kEngineFullLufs, 1) << "the engine at full speed";
  for (size_t i = 0; i < kSfxCount; ++i) {
    if (Sfx(i) == Sfx::Engine) continue;
    SoundCommand play;
    play.sound = int(i);
    play.gain = MixGain(Sfx(i));
    const SoundClip mixed = Mixed(sounds, play, double(sounds[i].samples.size()) / kSoundRate);
    EXPECT_NEAR(SoundLoudness(mixed) - engineLufs, MixOf(Sfx(i)).lu, 1) << kSfxFiles[i];
    EXPECT_LE(MeasureLoudness(mixed).truePeak, -1) << kSfxFiles[i];
  }
}

// The boost's noise is dark enough to leave the signals audible, and the thuds
// reach into the band that small speakers play.
TEST(SoundEffectsTest, EnergyLiesWhereEachSoundIsHeard) {
  struct Case {
    Sfx sound;
    double lowHz, highHz, least, most;  // the share of the energy in the band
  };
  const Case cases[] = {
      {Sfx::Boost, 4000, 11025, 0, 0.05},  // most of it under 4 kHz
      {Sfx::Boost, 0, 4000, 0.9, 1},
      {Sfx::WallSoft, 250, 2000, 0.2, 1},
      {Sfx::Landing, 250, 2000, 0.2, 1},
  };
  for (const Case& c : cases) {
    const double share = BandShare(MakeSound(c.sound), c.lowHz, c.highHz);
    EXPECT_GE(share, c.least) << SfxFile(c.sound) << " " << c.lowHz << "-" << c.highHz << " Hz";
    EXPECT_LE(share, c.most) << SfxFile(c.sound) << " " << c.lowHz << "-" << c.highHz << " Hz";
  }
}

TEST(SoundEffectsTest, LengthsFitWhatEachSoundAccompanies) {
  struct Case {
    Sfx sound;
    double shortest, longest;  // seconds
  };
  const double boost = 21 * kStepMs / 1000.0;
  const Case cases[] = {
      {Sfx::Engine, 0.5, 0.5},     {Sfx::Refill, 0.5, 0.5},      {Sfx::Drain, 0.5, 0.5},     {Sfx::Boost, boost, boost},
      {Sfx::MenuMove, 0.02, 0.1},  {Sfx::MenuChoose, 0.05, 0.3}, {Sfx::WallSoft, 0.1, 0.5},  {Sfx::WallSolid, 0.1, 0.6},
      {Sfx::Push, 0.05, 0.3},      {Sfx::TakeOff, 0.1, 0.5},     {Sfx::Landing, 0.1, 0.5},   {Sfx::Splash, 0.3, 1.5},
      {Sfx::Checkpoint, 0.1, 0.5}, {Sfx::Lap, 0.2, 1.0},         {Sfx::Explosion, 0.8, 2.0}, {Sfx::GameOver, 0.8, 2.0},
  };
  ASSERT_EQ(std::size(cases), kSfxCount);
  for (const Case& c : cases) {
    const double seconds = double(MakeSound(c.sound).samples.size()) / kSoundRate;
    const double oneSample = 1.0 / kSoundRate;
    EXPECT_GE(seconds, c.shortest - oneSample) << SfxFile(c.sound);
    EXPECT_LE(seconds, c.longest + oneSample) << SfxFile(c.sound);
  }
}

// A loop joins without a click when the step from its last sample to its
// first is no larger than the steps it takes anyway.
TEST(SoundEffectsTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
  for (size_t i = 0; i < kSfxCount; ++i) {
    if (!IsLoop(Sfx(i))) continue;
    const std::vector<int16_t>& s = MakeSound(Sfx(i)).samples;
    int largestStep = 0;
    for (size_t k = 1; k < s.size(); ++k) largestStep = std::max(largestStep, std::abs(s[k] - s[k - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << kSfxFiles[i];
    // Nor is the seam an edge of the level: the 5 ms before and after it are as loud.
    auto loudness = [&](size_t from, size_t to) {
      double sum = 0;
      for (size_t k = from; k < to; ++k) sum += std::abs(double(s[k]));
      return sum / double(to - from);
    };
    const size_t window = size_t(kSoundRate / 200);
    EXPECT_NEAR(loudness(0, window) / loudness(s.size() - window, s.size()), 1.0, 0.2) << kSfxFiles[i];
  }
}

TEST(SoundEffectsTest, TheDataFolderHoldsEverySoundAsA16BitMonoWav) {
  for (size_t i = 0; i < kSfxCount; ++i) {
    const std::vector<uint8_t> bytes = ReadBytes(OutputPath(GeneratedData().folder.Root(), kSfxFiles[i]));
    ASSERT_GE(bytes.size(), 44u) << kSfxFiles[i];
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[22], 1) << "channels";
    EXPECT_EQ(bytes[24] | bytes[25] << 8, kSoundRate);
    EXPECT_EQ(bytes[34], 16) << "bits";
    EXPECT_EQ(bytes, WavBytes(MakeSound(Sfx(i)))) << kSfxFiles[i];
  }
}

}  // namespace
