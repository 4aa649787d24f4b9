// Cost of mixing one second of the game's sound: the engine loop steered every
// step, both strip loops, the boost's channel and a number of one-shots at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/mixer.h"

namespace {

// A second of a rich tone: something to read, as a real sound is.
SoundClip Tone(double hz) {
  SoundClip clip;
  for (int k = 0; k < kSoundRate; ++k)
    clip.samples.push_back(int16_t(9000 * std::sin(hz * k * 2 * 3.14159265 / kSoundRate) + 3000 * std::sin(k * 0.37)));
  return clip;
}

// state.range(0): one-shots sounding besides the four steered channels.
void BM_MixOneSecond(benchmark::State& state) {
  Mixer mixer;
  mixer.SetSounds({Tone(110), Tone(880), Tone(56), Tone(400), Tone(660)});
  std::vector<int16_t> out(kSoundRate);
  const int stepSamples = kSoundRate / 20;  // a steering command every 50 ms step
  int step = 0;
  for (auto _ : state) {
    for (int channel = 0; channel < 4; ++channel) {
      SoundCommand loop;
      loop.kind = SoundCommand::Steer;
      loop.channel = channel;
      loop.sound = channel;
      loop.loop = true;
      loop.gain = 0.3f;
      mixer.Apply(loop);
    }
    for (int64_t i = 0; i < state.range(0); ++i) {
      SoundCommand shot;
      shot.sound = 4;
      shot.gain = 0.2f;
      shot.rate = 1 + 0.1f * float(i);
      mixer.Apply(shot);
    }
    for (int k = 0; k < kSoundRate; k += stepSamples) {
      SoundCommand engine;
      engine.kind = SoundCommand::Steer;
      engine.channel = 0;
      engine.sound = 0;
      engine.loop = true;
      engine.rate = 0.5f + float(step++ % 40) / 20;
      engine.gain = 0.4f;
      engine.rampMs = 50;
      mixer.Apply(engine);
      mixer.Render(out.data() + k, size_t(std::min(stepSamples, kSoundRate - k)));
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of sound mixed per second of work: how far ahead of the speakers the mixer is.
  state.counters["audio_s_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
