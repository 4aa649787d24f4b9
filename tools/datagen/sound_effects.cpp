// Recipes of the game's sounds. The loops hold whole cycles of every partial,
// so their end runs into their start without a click.
#include "datagen/sound_effects.h"

#include <cmath>

#include "datagen/synth.h"
#include "datagen/track_build.h"
#include "platform/loudness.h"
#include "present/sound_mix.h"

namespace {

// Half a second: every loop frequency below is a multiple of 2 Hz.
const int kLoopLength = SampleCount(0.5);

// The motor: a band-limited sawtooth of whole harmonics of 110 Hz, its firing
// pulses at 22 Hz, and a little periodic rumble under it.
Wave Engine() {
  Wave w(size_t(kLoopLength), 0.0);
  for (int h = 1; h <= 12; ++h) w = Mix(w, Sine(kEngineHz * h, kLoopLength), 1.0 / h);
  Wave beat = Sine(22, kLoopLength);
  for (size_t i = 0; i < w.size(); ++i) w[i] *= 0.75 + 0.25 * beat[i];
  Wave rumble = Noise(kLoopLength, 11);
  LowPassLooped(rumble, 300);
  return Mix(w, rumble, 0.6);
}

// A refill strip: a bright two-note shimmer trembling eight times a second.
Wave Refill() {
  Wave w = Mix(Sine(880, kLoopLength), Sine(1320, kLoopLength), 0.6);
  Wave tremble = Sine(8, kLoopLength);
  for (size_t i = 0; i < w.size(); ++i) w[i] *= 0.6 + 0.4 * tremble[i];
  return w;
}

// A drain strip: a low sawtooth buzz that wobbles down and up three times a second.
Wave Drain() {
  Wave w(size_t(kLoopLength), 0.0);
  for (int h = 1; h <= 10; ++h) w = Mix(w, Sine(56 * h, kLoopLength), 1.0 / h);
  Wave wobble = Sine(6, kLoopLength);
  for (size_t i = 0; i < w.size(); ++i) w[i] *= 0.55 + 0.45 * wobble[i];
  return w;
}

// A thud driven into saturation, then rid of the edges the saturation gave it:
// dense and loud for its peak, still a thud and not a click.
void DriveThud(Wave& w) {
  Drive(w, 4);
  LowPass(w, [](double) { return 2500.0; });
  LowPass(w, [](double) { return 2500.0; });
}

// The knock of a thud: a short burst of noise between 250 Hz and 1.5 kHz, what
// small speakers give of an impact whose body they cannot play.
Wave Knock(int count, uint64_t seed) {
  Wave w = Noise(count, seed);
  HighPass(w, 250);
  LowPass(w, [](double) { return 1500.0; });
  LowPass(w, [](double) { return 1500.0; });  // two poles: a knock, not a click
  ApplyLevel(w, Strike(0.002, 0.09));
  return w;
}

// A soft wall: a dull thud, low noise and a falling low tone, with its knock.
Wave WallSoft() {
  const int n = SampleCount(0.25);
  Wave thud = Noise(n, 21);
  LowPass(thud, [](double) { return 400.0; });
  Wave body = Tone(
      Shape::Sine, [](double t) { return 120 - 160 * t; }, n);
  Wave w = Mix(thud, body, 0.8);
  ApplyLevel(w, Strike(0.004, 0.22));
  w = Mix(w, Knock(n, 31), 4.2);
  DriveThud(w);
  return w;
}

// A solid wall: a hard crack and a metallic ring of inharmonic partials.
Wave WallSolid() {
  const int n = SampleCount(0.45);
  Wave crack = Noise(n, 22);
  HighPass(crack, 1500);
  ApplyLevel(crack, Strike(0.001, 0.05));
  Wave ring(size_t(n), 0.0);
  for (double hz : {310.0, 687.0, 1123.0, 1871.0}) ring = Mix(ring, Sine(hz, n), 300 / hz);
  ApplyLevel(ring, Strike(0.002, 0.4));
  Wave w = Mix(crack, ring, 0.7);
  Drive(w, 4);
  return w;
}

// A side push: a short scrape of band-limited noise.
Wave Push() {
  const int n = SampleCount(0.15);
  Wave w = Noise(n, 23);
  HighPass(w, 900);
  LowPass(w, [](double) { return 3000.0; });
  ApplyLevel(w, Gate(0.01, 0.08, 0.15));
  return w;
}

// A boost pad: noise whose brightness and a tone under it rise for the whole
// boost, 21 steps of the race. The noise stays dark (two poles, up to 2 kHz) so
// that it leaves the checkpoints and the walls audible, and its tail is short.
Wave Boost() {
  const double length = 21 * kStepMs / 1000.0;
  const int n = SampleCount(length);
  Wave w = Noise(n, 24);
  const Curve cutoff = [length](double t) { return 250 + 1750 * t / length; };
  LowPass(w, cutoff);
  LowPass(w, cutoff);
  Wave tone = Tone(
      Shape::Triangle, [length](double t) { return 200 + 600 * t / length; }, n);
  w = Mix(w, tone, 0.15);
  ApplyLevel(w, Gate(0.05, 0.06, length));
  return w;
}

// Take-off: a quick upward sweep.
Wave TakeOff() {
  const int n = SampleCount(0.3);
  Wave w = Tone(
      Shape::Square, [](double t) { return 220 * std::pow(3.0, t / 0.3); }, n);
  LowPass(w, [](double) { return 2500.0; });
  ApplyLevel(w, Gate(0.01, 0.12, 0.3));
  return w;
}

// A safe landing: a short low thump.
Wave Landing() {
  const int n = SampleCount(0.2);
  Wave body = Tone(
      Shape::Sine, [](double t) { return 140 - 300 * t; }, n);
  Wave grit = Noise(n, 25);
  LowPass(grit, [](double) { return 800.0; });
  Wave w = Mix(body, grit, 0.5);
  ApplyLevel(w, Strike(0.003, 0.18));
  w = Mix(w, Knock(n, 32), 5);
  DriveThud(w);
  return w;
}

// The river: a wash of noise with bubbles rising through it.
Wave Splash() {
  const int n = SampleCount(0.9);
  Wave w = Noise(n, 26);
  LowPass(w, [](double t) { return 3000 * std::exp(-3 * t) + 300; });
  ApplyLevel(w, Strike(0.01, 0.85));
  for (int b = 0; b < 6; ++b) {
    const int m = SampleCount(0.06);
    Wave bubble = Tone(
        Shape::Sine, [b](double t) { return 500 + 90 * b + 4000 * t; }, m);
    ApplyLevel(bubble, Strike(0.005, 0.06));
    Place(w, bubble, 0.12 + 0.1 * b, 0.35);
  }
  Drive(w, 2);
  return w;
}

// A checkpoint: two bright notes, a fifth apart.
Wave Checkpoint() {
  Wave w;
  int at = 0;
  for (double hz : {988.0, 1480.0}) {
    Wave note = Tone(
        Shape::Triangle, [hz](double) { return hz; }, SampleCount(0.14));
    ApplyLevel(note, Strike(0.004, 0.14));
    Place(w, note, at * 0.08);
    ++at;
  }
  return w;
}

// A lap: a rising three-note fanfare (the game plays it higher for each lap).
Wave Lap() {
  Wave w;
  const double notes[] = {523.0, 659.0, 784.0};
  for (int k = 0; k < 3; ++k) {
    const double hz = notes[k];
    Wave note = Tone(
        Shape::Square, [hz](double) { return hz; }, SampleCount(0.22));
    LowPass(note, [](double) { return 3000.0; });
    ApplyLevel(note, Strike(0.005, 0.22));
    Place(w, note, 0.1 * k);
  }
  return w;
}

// The explosion: a burst of noise darkening into a long rumble.
Wave Explosion() {
  const int n = SampleCount(1.6);
  Wave w = Noise(n, 27);
  LowPass(w, [](double t) { return 4000 * std::exp(-4 * t) + 120; });
  Wave rumble = Tone(
      Shape::Sine, [](double t) { return 60 - 20 * t; }, n);
  w = Mix(w, rumble, 0.5);
  ApplyLevel(w, Strike(0.005, 1.5));
  Drive(w, 4);
  return w;
}

// "GAME OVER": three falling sawtooth notes, the last one long.
Wave GameOver() {
  Wave w;
  const double notes[] = {392.0, 330.0, 262.0};
  const double lengths[] = {0.25, 0.25, 0.7};
  double at = 0;
  for (int k = 0; k < 3; ++k) {
    const double hz = notes[k], length = lengths[k];
    Wave note = Tone(
        Shape::Saw, [hz](double t) { return hz * (1 - 0.01 * std::sin(30 * t)); }, SampleCount(length));
    LowPass(note, [](double) { return 1800.0; });
    ApplyLevel(note, Gate(0.01, 0.08, length));
    Place(w, note, at);
    at += length;
  }
  return w;
}

// The menu highlight moving: a short blip.
Wave MenuMove() {
  const int n = SampleCount(0.05);
  Wave w = Tone(
      Shape::Square, [](double) { return 660.0; }, n);
  LowPass(w, [](double) { return 3000.0; });
  ApplyLevel(w, Gate(0.003, 0.02, 0.05));
  return w;
}

// A menu button chosen: two blips going up.
Wave MenuChoose() {
  Wave w;
  for (int k = 0; k < 2; ++k) {
    const double hz = k == 0 ? 660.0 : 990.0;
    Wave note = Tone(
        Shape::Square, [hz](double) { return hz; }, SampleCount(0.08));
    LowPass(note, [](double) { return 3000.0; });
    ApplyLevel(note, Gate(0.003, 0.03, 0.08));
    Place(w, note, 0.07 * k);
  }
  return w;
}

Wave Recipe(Sfx sound) {
  switch (sound) {
    case Sfx::Engine: return Engine();
    case Sfx::WallSoft: return WallSoft();
    case Sfx::WallSolid: return WallSolid();
    case Sfx::Push: return Push();
    case Sfx::Boost: return Boost();
    case Sfx::TakeOff: return TakeOff();
    case Sfx::Landing: return Landing();
    case Sfx::Splash: return Splash();
    case Sfx::Refill: return Refill();
    case Sfx::Drain: return Drain();
    case Sfx::Checkpoint: return Checkpoint();
    case Sfx::Lap: return Lap();
    case Sfx::Explosion: return Explosion();
    case Sfx::GameOver: return GameOver();
    case Sfx::MenuMove: return MenuMove();
    case Sfx::MenuChoose: return MenuChoose();
  }
  return {};
}

}  // namespace

SoundClip MakeSound(Sfx sound) {
  return NormaliseLoudness(ToClip(Recipe(sound), kRecipePeak), kSoundFileLufs, MixRate(sound));
}

std::map<std::string, SoundClip> AllSounds() {
  std::map<std::string, SoundClip> sounds;
  for (size_t i = 0; i < kSfxCount; ++i) sounds[kSfxFiles[i]] = MakeSound(Sfx(i));
  return sounds;
}
