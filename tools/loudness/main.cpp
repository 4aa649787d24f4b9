// plinor_loudness FILE.wav: the loudness of a 16-bit mono WAV file by the
// game's own measure (EBU R 128): integrated loudness, loudness range and true
// peak of the file as it is; its loudness as a sound (played back to back, the
// level the game keeps every sound at); and the share of samples beyond the
// mixer's limiter knee, which in a mix the game rendered are the samples the
// limiter bent. Exit status 2 on a file it cannot read.
// plinor_loudness --game-sounds DATA: how the game levels the sounds of the
// data folder DATA, a line each (the page's build is checked against it).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/loudness.h"
#include "platform/mixer.h"
#include "shell/game_sound.h"

namespace {

// The share of samples whose size is beyond the limiter's knee, in percent.
double LimitedPercent(const SoundClip& clip) {
  if (clip.samples.empty()) return 0;
  const int knee = int(Mixer::kKnee * 32768.0f);
  size_t beyond = 0;
  for (int16_t s : clip.samples) beyond += std::abs(int(s)) > knee;
  return 100.0 * double(beyond) / double(clip.samples.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--game-sounds") {
    SetDataFolder(argv[2]);
    std::fputs(SoundLevelsReport().c_str(), stdout);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: plinor_loudness FILE.wav | --game-sounds DATA\n");
    return 2;
  }
  SoundClip clip;
  try {
    clip = ReadWav(argv[1], argv[1]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor_loudness: %s\n", e.what());
    return 2;
  }
  const LoudnessFigures f = MeasureLoudness(clip);
  std::printf("integrated %.2f LUFS\n", f.integrated);
  std::printf("range %.2f LU\n", f.range);
  std::printf("true-peak %.2f dBTP\n", f.truePeak);
  std::printf("sound %.2f LUFS\n", SoundLoudness(clip));
  std::printf("limited %.4f %%\n", LimitedPercent(clip));
  return 0;
}
