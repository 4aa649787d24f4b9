// Cost of an INI file of 4 MiB, the most the game reads: a best-times file
// padded with filler keys or sections before the keys it needs. A race's start
// reads its 68 keys, a finish writes them and puts the file back; both have
// to stay a small multiple of reading the file once, however many keys it holds.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/inifile.h"
#include "temp_folder.h"

namespace {

constexpr size_t kFileBytes = (size_t(4) << 20) - 4096;

// The keys a race reads and writes: two in [Plinor], two in [Best], 64 in [Checkpoints].
std::string StampKey(int n) { return "L" + std::to_string(n / 8) + "C" + std::to_string(n % 8); }

// The filler where a walk finds the race's keys last: keys before the stamps
// at the end of their section (0), or sections of one key each before the
// race's own (1).
std::string PaddedBestTimes(int64_t layout) {
  std::string text;
  if (layout == 1)
    for (int n = 0; text.size() < kFileBytes - 2048; ++n) text += "[Filler" + std::to_string(n) + "]\nx=1\n";
  text += "[Plinor]\nFormat=1\nTrack=demo\n\n[Best]\nRace=60000\nLap=9000\n\n[Checkpoints]\n";
  if (layout == 0)
    for (int n = 0; text.size() < kFileBytes - 2048; ++n) text += "Filler" + std::to_string(n) + "=123456\n";
  for (int n = 0; n < 64; ++n) text += StampKey(n) + "=" + std::to_string(1000 + n) + "\n";
  return text;
}

struct PaddedFile {
  TempFolder folder{"inibench", TempFolder::AsDataFolder};
  explicit PaddedFile(int64_t layout) { folder.Write("best.ini", PaddedBestTimes(layout)); }
};

void ReadKeys(const TMemIniFile& ini) {
  benchmark::DoNotOptimize(ini.ReadString("Plinor", "Format", ""));
  benchmark::DoNotOptimize(ini.ReadString("Plinor", "Track", ""));
  benchmark::DoNotOptimize(ini.ReadString("Best", "Race", ""));
  benchmark::DoNotOptimize(ini.ReadString("Best", "Lap", ""));
  for (int n = 0; n < 64; ++n) benchmark::DoNotOptimize(ini.ReadString("Checkpoints", StampKey(n), ""));
}

// A race's start: the file read and its 68 keys looked up.
void BM_IniRead4MiB(benchmark::State& state) {
  PaddedFile file(state.range(0));
  for (auto _ : state) {
    const TMemIniFile ini("best.ini");
    ReadKeys(ini);
  }
}
BENCHMARK(BM_IniRead4MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A race's finish: the file read, its 68 keys written (64 of them new, as in a
// first finish on a track), and the file replaced.
void BM_IniWrite4MiB(benchmark::State& state) {
  PaddedFile file(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    file.folder.Write("best.ini", PaddedBestTimes(state.range(0)));
    state.ResumeTiming();
    TMemIniFile ini("best.ini");
    ini.WriteString("Plinor", "Format", "1");
    ini.WriteString("Plinor", "Track", "demo");
    ini.WriteString("Best", "Race", "59000");
    ini.WriteString("Best", "Lap", "8900");
    for (int n = 0; n < 64; ++n) ini.WriteString("Checkpoints", "New" + StampKey(n), std::to_string(900 + n));
    ini.UpdateFile();
  }
}
BENCHMARK(BM_IniWrite4MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The per-key handle: each read opens the file anew, so one key costs one read of it.
void BM_IniFileOneKey4MiB(benchmark::State& state) {
  PaddedFile file(state.range(0));
  const TIniFile ini("best.ini");
  for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString("Checkpoints", StampKey(63), ""));
}
BENCHMARK(BM_IniFileOneKey4MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
