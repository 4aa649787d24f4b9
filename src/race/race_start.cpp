// The race start: reads the track's settings (energy, start, laps, the rival's
// times) and hands over from the title menu to the simulation step. Every value
// is stored as soon as it is read, so a bad key leaves the ones before it in
// place; the window reloads the sky and the maps in between, and the race
// starts only once every load has succeeded.
#include "race/race_start.h"

#include <filesystem>
#include <optional>

#include "platform/convert.h"
#include "platform/digest.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/whole_file.h"
#include "race/ghost_path.h"
#include "race/race_files.h"
#include "race/race_progress.h"
#include "race/race_rules.h"
#include "world/track_maps.h"

namespace {

// Where a setting lives, the detail of every message about it:
// "Schlüssel EnerM in [Allg] von track\demo.ini".
std::string Where(const std::string& section, const std::string& key, const std::string& file) {
  return Words(Msg::KeyPlace, key, section, file);
}

// The number a key holds. A missing key reads as the INI service's default
// text, which is no number; either failure is the conversion's, with the
// key's place after it: a track author has to find it.
int32_t ReadNumber(const TMemIniFile& ini, const std::string& section, const std::string& key) {
  try {
    return StrToInt(ini.ReadString(section, key, MissingKeyText()));
  } catch (const EConvertError& e) {
    throw EConvertError(WithDetail(e.Message(), Where(section, key, ini.FileName())));
  }
}

// A settings file that is not there, or cannot be read, reads as the default
// text at its first key; the detail says which file and why.
[[noreturn]] void NoSettings(const TMemIniFile& ini) {
  const std::string why = ini.ReadFailure().empty() ? Words(Msg::FileMissing) : ini.ReadFailure();
  throw EConvertError(WithDetail(NotAnIntegerWords(MissingKeyText()), ini.FileName() + ": " + why));
}

// A value that reads as a number but would break the race.
[[noreturn]] void Refuse(const std::string& section, const std::string& key, int32_t value, const std::string& file,
                         const std::string& rule) {
  throw EConvertError(Words(Msg::ValueInvalid, key, section, file, IntToStr(value), rule));
}

// A digest or build number of [Bau]: 16 hexadecimal digits in small letters.
std::string ReadDigest(const TMemIniFile& ini, const char* key) {
  const std::string value = ini.ReadString("Bau", key, MissingKeyText());
  if (!IsDigest(value))
    throw EConvertError(
        WithDetail(Words(Msg::BadDigest, value, IntToStr(int32_t(kDigestLength))), Where("Bau", key, ini.FileName())));
  return value;
}

// The digest of a track's file as the race is about to read it; empty when it
// is not there (its loader says so). `bytes` is the buffer for its bytes, one
// for every part: fresh memory for each would cost more than the digests.
std::string PartDigest(const std::string& gameName, std::string& bytes) {
  // Far more than any map or sky the builder writes.
  constexpr size_t kMaxPartBytes = size_t(64) << 20;
  std::string why;
  const ReadOutcome outcome = ReadWholeFile(ResolveGameName(gameName), bytes, why, kMaxPartBytes);
  if (outcome == ReadOutcome::Missing) return {};
  if (outcome != ReadOutcome::Read) throw EInOutError(gameName + ": " + why);
  return DigestOf(bytes);
}

[[noreturn]] void Mixed(const std::string& trackName, const std::string& what) {
  throw EInOutError(Words(Msg::MixedBuild, trackName, what));
}

// "L" + lap + "C" + checkpoint, the rival's key.
std::string RivalKey(int lap, int checkpoint) {
  std::string key = "L";
  key += char('0' + lap);
  key += 'C';
  key += char('0' + checkpoint);
  return key;
}

// [Medaillen]: the author's, gold's and silver's times in the rival's clock
// values, each a time the race clock can show, in their order. A file without
// any of the three keys has no medals but bronze; one with some has to have
// all. Held to the rival's time at the finish (bronze) as the builder holds
// them: a lap count changed by hand after the build moves it, and the race
// still runs, with gold and silver no slower than bronze, or with bronze alone
// where even the author's time is slower.
std::optional<MedalTimes> ReadMedals(const TMemIniFile& ini, int32_t rivalAtFinish) {
  static const char* const kSection = "Medaillen";
  constexpr int32_t kLongestClockValue = 995999;  // 99:59.99, the longest the race clock shows
  static const char* const kKeys[] = {"Autor", "Gold", "Silber"};
  const std::string missing = MissingKeyText();
  bool given = false;
  for (const char* key : kKeys) given = given || ini.ReadString(kSection, key, missing) != missing;
  if (!given) return std::nullopt;
  const std::string file = ini.FileName();
  int32_t values[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    const int32_t value = ReadNumber(ini, kSection, kKeys[i]);
    if (value <= 0 || value > kLongestClockValue || value / 100 % 100 > 59)
      Refuse(kSection, kKeys[i], value, file, Words(Msg::MustBeRaceTime));
    if (i > 0 && value < values[i - 1])
      Refuse(kSection, kKeys[i], value, file, Words(Msg::MustBeAtLeast, IntToStr(values[i - 1]), kKeys[i - 1]));
    values[i] = value;
  }
  return FittedToBronze({ClockValueToHundredths(values[0]), ClockValueToHundredths(values[1]),
                         ClockValueToHundredths(values[2])},
                        ClockValueToHundredths(rivalAtFinish));
}

}  // namespace

std::string SettingsFileName(const std::string& trackName) {
  std::string name = "track\\";
  name += CheckedTrackName(trackName);
  name += ".ini";
  return name;
}

TrackSettings SettingsOf(const GameState& s) {
  return {s.EnergyMax, s.PosX, s.PosY, s.Angle, s.LapCount, s.RivalTimes, {}, {}};
}

void ReadTrackSettings(const std::string& trackName, TrackSettings& settings) {
  const std::string file = SettingsFileName(trackName);
  TMemIniFile ini(file);  // read once: every key from the same file
  if (!ini.Found()) NoSettings(ini);
  auto read = [&](const char* section, const std::string& key) { return ReadNumber(ini, section, key); };
  const int32_t energyMax = read("Allg", "EnerM");
  // The energy bar divides by it.
  if (energyMax <= 0) Refuse("Allg", "EnerM", energyMax, file, Words(Msg::MustBePositive));
  settings.energyMax = energyMax;
  settings.startX = read("Allg", "starX");
  settings.startY = read("Allg", "starY");
  // The first step indexes the heading tables before a frame can reduce it.
  settings.angle = read("Allg", "angle") & 2047;
  const int32_t laps = read("Allg", "Lapanz");
  // More laps would run the stamps of the race's last crossing off the tables.
  if (laps < kMinLaps || laps > kMaxLaps)
    Refuse("Allg", "Lapanz", laps, file, Words(Msg::MustLieBetween, IntToStr(kMinLaps), IntToStr(kMaxLaps)));
  settings.lapCount = laps;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) settings.rivalTimes[size_t(i)][size_t(j)] = read("Gegner", RivalKey(i, j));
  settings.medals = ReadMedals(ini, settings.rivalTimes[size_t(LapsRaced(laps))][0]);
  // A file without [Bau] comes from a build before builds were numbered.
  static const char* const kBuildKeys[] = {"Nummer", "Farbkarte", "Hoehenkarte", "Himmel"};
  bool numbered = false;
  const std::string missing = MissingKeyText();
  for (const char* key : kBuildKeys) numbered = numbered || ini.ReadString("Bau", key, missing) != missing;
  if (!numbered) {
    settings.build = {};
    return;
  }
  TrackBuild build;
  build.number = ReadDigest(ini, "Nummer");
  build.colourMap = ReadDigest(ini, "Farbkarte");
  build.heightMap = ReadDigest(ini, "Hoehenkarte");
  build.sky = ReadDigest(ini, "Himmel");
  settings.build = build;
}

void CheckTrackParts(const std::string& trackName, const TrackBuild& build, const std::string& skyFileName) {
  const std::string settings = SettingsFileName(trackName);
  if (!build.number.empty()) {
    const struct {
      std::string file;
      const std::string& digest;
      const char* key;
    } parts[] = {{ColorMapFileName(trackName), build.colourMap, "Farbkarte"},
                 {HeightMapFileName(trackName), build.heightMap, "Hoehenkarte"},
                 {skyFileName, build.sky, "Himmel"}};
    std::string bytes;
    for (const auto& part : parts) {
      const std::string digest = PartDigest(part.file, bytes);
      if (!digest.empty() && digest != part.digest)
        Mixed(trackName, Words(Msg::OtherPartFile, part.file, settings, part.key));
    }
  }
  const std::string ghostName = GhostFileName(trackName);
  const std::optional<std::filesystem::path> ghostFile = FindGameFile(ghostName);
  if (!ghostFile) return;
  const GhostRead ghost = ReadGhostFile(*ghostFile, trackName);
  if (!ghost.path || ghost.path->build == build.number) return;
  auto named = [](const std::string& file, const std::string& number) {
    return number.empty() ? Words(Msg::NamesNoBuild, file) : Words(Msg::FromBuild, file, number);
  };
  Mixed(trackName, named(ghostName, ghost.path->build) + ", " + named(settings, build.number));
}

void StoreSettings(GameState& s, const TrackSettings& settings) {
  s.EnergyMax = settings.energyMax;
  s.PosX = settings.startX;
  s.PosY = settings.startY;
  s.Angle = settings.angle;
  s.LapCount = settings.lapCount;
  s.RivalTimes = settings.rivalTimes;
}

TrackSettings TakeTrackSettings(GameState& s) {
  TrackSettings settings = SettingsOf(s);
  try {
    ReadTrackSettings(s.TrackName, settings);
  } catch (...) {
    StoreSettings(s, settings);
    throw;
  }
  StoreSettings(s, settings);
  return settings;
}

void BeginRace(GameState& s) {
  s.Energy = s.EnergyMax;
  s.LapHundredths = 0;
  s.LapSeconds = 0;
  s.LapMinutes = 0;
  s.Speed = 0;
  s.ShowTitle = false;
  s.ShowStartSel = false;
  s.ShowStart = false;
  s.ShowOptionsSel = false;
  s.ShowOptions = false;
  s.ShowExitSel = false;
  s.ShowExit = false;
  s.RaceActive = true;
  s.SafeX = s.PosX;
  s.SafeY = s.PosY;
  s.Crashed = false;
  s.AnimFrame = 0;

  // Each race starts afresh: laps, checkpoints, stamps, lap texts, the race
  // clock and the standing from zero, on the ground and without a boost. The
  // race clock keeps ticking in the menu; it simply starts again here, so the
  // gap to the rival never includes the time spent in the menu.
  ResetRaceProgress(s);
  s.HudLapTotal = LapsRaced(s.LapCount);
}

void ShowMenuButtons(GameState& s) {
  s.ShowStartSel = true;
  s.ShowStart = true;
  s.ShowOptions = true;
  s.ShowExit = true;
}

void EndRace(GameState& s) {
  s.RaceActive = false;
  ShowMenuButtons(s);
}

void GiveStartValues(GameState& s, const std::string& trackName) {
  s.TrackName = trackName;
  s.EnergyPercent = 50;
  s.EnergyMax = 1000;
  s.Energy = s.EnergyMax;
  s.HudLapTotal = 8;
  s.JumpHeight = 0;
  s.Horizon = -40;
  for (size_t i = 1; i <= 8; ++i) s.LapTimes[i] = "00.00.00";
}

void ShowTitleMenu(GameState& s) {
  s.WallsSolid = true;
  ShowMenuButtons(s);
  s.ShowTitle = true;
}

void PlaceAttractCamera(GameState& s) {
  s.PosX = 8000;
  s.PosY = 8000;
  s.Angle = 1536;
}

GameState StartUpState(const std::string& trackName) {
  GameState s;
  GiveStartValues(s, trackName);
  ShowTitleMenu(s);
  PlaceAttractCamera(s);
  return s;
}
