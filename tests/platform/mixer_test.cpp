// The mixer: a voice plays its clip sample for sample at rate 1 and resampled
// at other rates, steered rate and gain move per sample without steps, loops
// run on, the sum never clips, and commands it cannot follow do nothing; a
// ducking sound lowers the yielding voices for as long as it sounds, a fade
// and the master level move without a step, and a master at 0 is exact silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/mixer.h"

namespace {

// A clip whose sample k is k * step: the output's slope tells the playback rate.
SoundClip Slope(int count, int step) {
  SoundClip clip;
  for (int k = 0; k < count; ++k) clip.samples.push_back(int16_t(k * step));
  return clip;
}

SoundClip Level(int count, int16_t value) {
  SoundClip clip;
  clip.samples.assign(size_t(count), value);
  return clip;
}

std::vector<int16_t> Render(Mixer& m, size_t count) {
  std::vector<int16_t> out(count);
  m.Render(out.data(), count);
  return out;
}

SoundCommand Play(int sound, float rate = 1, float gain = 1) {
  SoundCommand c;
  c.sound = sound;
  c.rate = rate;
  c.gain = gain;
  return c;
}

SoundCommand Steer(int channel, int sound, float rate, float gain, int rampMs) {
  SoundCommand c = Play(sound, rate, gain);
  c.kind = SoundCommand::Steer;
  c.channel = channel;
  c.loop = true;
  c.rampMs = rampMs;
  return c;
}

TEST(MixerTest, PlaysAClipAsItIsAtRateOneThenFallsSilent) {
  Mixer m;
  m.SetSounds({Slope(100, 200)});
  m.Apply(Play(0));
  const std::vector<int16_t> out = Render(m, 150);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(out[size_t(k)], k * 200) << k;
  for (int k = 100; k < 150; ++k) ASSERT_EQ(out[size_t(k)], 0) << k;
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(MixerTest, OtherRatesAndSampleRatesResampleTheClip) {
  struct Case {
    int clipRate;
    float rate;
    double slope;  // output step per sample
  };
  for (const Case& c : {Case{22050, 2, 200}, Case{22050, 0.5f, 50}, Case{44100, 1, 200}, Case{11025, 1.5f, 75}}) {
    Mixer m;
    SoundClip clip = Slope(200, 100);
    clip.sampleRate = c.clipRate;
    m.SetSounds({clip});
    m.Apply(Play(0, c.rate));
    const std::vector<int16_t> out = Render(m, 40);
    for (size_t k = 1; k < out.size(); ++k) ASSERT_NEAR(out[k] - out[k - 1], c.slope, 1) << c.clipRate << " " << c.rate;
  }
}

TEST(MixerTest, SteeredRateAndGainMoveSampleBySampleWithoutSteps) {
  Mixer m;
  m.SetSounds({Slope(20000, 1), Level(1000, 20000)});
  // Rate 1 to 2 over 10 ms on the slope clip: the slope rises from 1 to 2 in even steps.
  m.Apply(Steer(0, 0, 1, 1, 0));
  Render(m, 300);  // past the fade-in
  m.Apply(Steer(0, 0, 2, 1, 10));
  const std::vector<int16_t> out = Render(m, 400);
  const int ramp = 220;  // 10 ms at 22050 Hz
  double previous = 1;
  for (int k = 1; k < ramp; ++k) {
    const double slope = out[size_t(k)] - out[size_t(k - 1)];
    ASSERT_NEAR(slope, 1 + double(k) / ramp, 1.0) << k;  // rounding of the 16-bit samples
    ASSERT_LE(std::abs(slope - previous), 2) << k;
    previous = slope;
  }
  EXPECT_NEAR(out[399] - out[398], 2, 1);

  // Gain 1 to 0 over 20 ms on a steady level: down in steps of 20000 / 441, then the channel stops.
  m.Apply(Steer(1, 1, 1, 1, 0));
  m.Apply(Steer(0, 0, 1, 0, 0));  // the slope voice out of the way
  Render(m, 200);
  m.Apply(Steer(1, 1, 1, 0, 20));
  const std::vector<int16_t> fade = Render(m, 500);
  for (size_t k = 1; k < 441; ++k) ASSERT_LE(std::abs(fade[k] - fade[k - 1]), 20000 / 441 + 2) << k;
  EXPECT_EQ(fade[499], 0);
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(MixerTest, AChannelStartedBySteeringFadesInAndItsLoopRunsOn) {
  Mixer m;
  m.SetSounds({Level(50, 16000)});
  m.Apply(Steer(3, 0, 1, 1, 0));
  const std::vector<int16_t> out = Render(m, 1000);
  EXPECT_LT(out[0], 200);  // no click at the start
  for (size_t k = 1; k < 110; ++k) ASSERT_GE(out[k], out[k - 1]);
  for (size_t k = 110; k < 1000; ++k) ASSERT_EQ(out[k], 16000) << k;  // 20 rounds of the 50-sample loop
  // Steering to nothing on an idle channel starts nothing.
  Mixer idle;
  idle.SetSounds({Level(50, 16000)});
  idle.Apply(Steer(2, 0, 1, 0, 50));
  EXPECT_EQ(idle.ActiveVoices(), 0);
}

TEST(MixerTest, TheSumNeverClipsAndQuietSumsPassUnchanged) {
  for (float x = -4; x <= 4; x += 0.001f) {
    ASSERT_LT(std::abs(Mixer::Limit(x)), 1.0f) << x;
    ASSERT_LE(Mixer::Limit(x - 0.001f), Mixer::Limit(x)) << x;
    if (std::abs(x) <= Mixer::kKnee) {
      ASSERT_EQ(Mixer::Limit(x), x);
    }
  }
  Mixer m;
  m.SetSounds({Level(100, 30000), Level(100, -30000)});
  for (int i = 0; i < 10; ++i) m.Apply(Play(0));
  std::vector<int16_t> out = Render(m, 100);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
  for (int i = 0; i < 10; ++i) m.Apply(Play(1));
  out = Render(m, 100);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32767);
}

TEST(MixerTest, BusyVoicesGiveWayToNewSoundsOldestFirst) {
  Mixer m;
  m.SetSounds({Level(10000, 100), Level(10000, 1000)});
  for (size_t i = 0; i < Mixer::kOneShotVoices; ++i) m.Apply(Play(0));
  EXPECT_EQ(Render(m, 1)[0], int(Mixer::kOneShotVoices) * 100);
  m.Apply(Play(1));
  EXPECT_EQ(m.ActiveVoices(), int(Mixer::kOneShotVoices));
  EXPECT_EQ(Render(m, 1)[0], int(Mixer::kOneShotVoices - 1) * 100 + 1000);
}

TEST(MixerTest, SilenceStopsEverythingAndCommandsItCannotFollowDoNothing) {
  Mixer m;
  m.SetSounds({Level(1000, 1000), SoundClip{}});
  m.Apply(Play(0));
  m.Apply(Steer(0, 0, 1, 1, 0));
  for (const SoundCommand& bad : {Play(7), Play(-1), Play(1), Steer(kSteeredChannels, 0, 1, 1, 0), Steer(-1, 0, 1, 1, 0)})
    m.Apply(bad);
  EXPECT_EQ(m.ActiveVoices(), 2);
  SoundCommand silence;
  silence.kind = SoundCommand::Silence;
  m.Apply(silence);
  EXPECT_EQ(m.ActiveVoices(), 0);
  const std::vector<int16_t> out = Render(m, 100);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

SoundCommand Kind(SoundCommand::Kind kind, float gain, int rampMs) {
  SoundCommand c;
  c.kind = kind;
  c.gain = gain;
  c.rampMs = rampMs;
  return c;
}

// The largest step between neighbouring samples.
int LargestStep(const std::vector<int16_t>& out) {
  int step = 0;
  for (size_t k = 1; k < out.size(); ++k) step = std::max(step, std::abs(out[k] - out[k - 1]));
  return step;
}

TEST(MixerTest, ADuckingSoundLowersTheYieldingVoicesWhileItSounds) {
  Mixer m;
  m.SetSounds({Level(kSoundRate, 8000), Level(kSoundRate / 10, 1000)});
  SoundCommand engine = Steer(0, 0, 1, 1, 0);
  engine.loop = true;
  engine.yields = true;
  m.Apply(engine);
  Render(m, 200);  // past its fade-in
  SoundCommand hit = Play(1);
  hit.duck = 0.5f;
  m.Apply(hit);
  const std::vector<int16_t> during = Render(m, kSoundRate / 10);
  const size_t attack = size_t(kSoundRate * Mixer::kDuckAttackMs / 1000);
  EXPECT_NEAR(during[attack + 10], 4000 + 1000, 1) << "lowered to half while the hit sounds";
  EXPECT_LE(LargestStep(during), 8000 / int(attack) + 2) << "the dip moves in without a step";
  const std::vector<int16_t> after = Render(m, kSoundRate * Mixer::kDuckReleaseMs / 1000 + 10);
  EXPECT_NEAR(after.back(), 8000, 1) << "back once the hit ended and the release passed";
  EXPECT_LT(after.front(), 5000);
  // A voice that does not yield is not lowered.
  m.SetSounds({Level(kSoundRate, 8000), Level(kSoundRate / 10, 1000)});
  m.Apply(Steer(0, 0, 1, 1, 0));
  Render(m, 200);
  m.Apply(hit);
  EXPECT_NEAR(Render(m, kSoundRate / 20).back(), 9000, 1);
}

TEST(MixerTest, FadesAndTheMasterLevelMoveWithoutAStepAndZeroIsExactSilence) {
  struct Case {
    const char* what;
    SoundCommand command;
    int ms;          // how long the move takes
    bool voicesEnd;  // the voices stop once it is done
  };
  const Case cases[] = {
      {"a fade of every voice", Kind(SoundCommand::Fade, 0, 50), 50, true},
      {"the master to silence", Kind(SoundCommand::Master, 0, 10), 10, false},
  };
  for (const Case& c : cases) {
    Mixer m;
    m.SetSounds({Level(kSoundRate, 6000)});
    m.Apply(Play(0));
    m.Apply(Play(0));
    Render(m, 10);
    m.Apply(c.command);
    const size_t ramp = size_t(kSoundRate * c.ms / 1000);
    const std::vector<int16_t> out = Render(m, ramp + 200);
    EXPECT_GT(out.front(), 11000) << c.what;
    EXPECT_LE(LargestStep(out), 12000 / int(ramp) + 2) << c.what;
    EXPECT_TRUE(std::all_of(out.begin() + long(ramp), out.end(), [](int16_t s) { return s == 0; })) << c.what;
    EXPECT_EQ(m.ActiveVoices(), c.voicesEnd ? 0 : 2) << c.what;
  }
  // The master back up goes on with the voices where they are, as smoothly.
  Mixer m;
  m.SetSounds({Level(kSoundRate, 6000)});
  m.Apply(Kind(SoundCommand::Master, 0, 0));
  m.Apply(Play(0));
  EXPECT_EQ(m.MasterTarget(), 0.0f);
  const std::vector<int16_t> muted = Render(m, 500);
  EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](int16_t s) { return s == 0; }));
  m.Apply(Kind(SoundCommand::Master, 1, 10));
  // Where the master goes is known at once, before its ramp has sounded: an
  // output that queues sound ahead cuts it there.
  EXPECT_EQ(m.MasterTarget(), 1.0f);
  const std::vector<int16_t> back = Render(m, 400);
  EXPECT_LE(LargestStep(back), 6000 / (kSoundRate / 100) + 2);
  EXPECT_EQ(back.back(), 6000);
}

}  // namespace
