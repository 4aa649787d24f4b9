// The race start: reads the track's settings (energy, start, laps, the rival's
// times), reloads the sky and the maps, and hands over from the title menu to
// the simulation step. Every value is stored as soon as it is read, so a bad
// key leaves the ones before it in place, and the race starts only once every
// load has succeeded.
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "race/race_files.h"
#include "race/race_progress.h"
#include "race/race_rules.h"
#include "shell/catalogue.h"
#include "shell/form1.h"

namespace {

// Where a setting lives, the detail of every message about it:
// "Schlüssel EnerM in [Allg] von track\demo.ini".
std::string Where(const std::string& section, const std::string& key, const std::string& file) {
  std::string where = "Schlüssel ";
  where += key;
  where += " in [";
  where += section;
  where += "] von ";
  where += file;
  return where;
}

// The number a key holds. A missing key reads as the INI service's default
// text, which is no number; either failure is the conversion's, with the
// key's place after it: a track author has to find it.
int32_t ReadNumber(const TMemIniFile& ini, const std::string& section, const std::string& key) {
  try {
    return StrToInt(ini.ReadString(section, key, kMissingKeyText));
  } catch (const EConvertError& e) {
    throw EConvertError(WithDetail(e.Message(), Where(section, key, ini.FileName())));
  }
}

// A settings file that is not there, or cannot be read, reads as the default
// text at its first key; the detail says which file and why.
[[noreturn]] void NoSettings(const TMemIniFile& ini) {
  const std::string why = ini.ReadFailure().empty() ? "die Datei existiert nicht" : ini.ReadFailure();
  throw EConvertError(WithDetail(NotAnIntegerWords(kMissingKeyText), ini.FileName() + ": " + why));
}

// A value that reads as a number but would break the race.
[[noreturn]] void Refuse(const std::string& section, const std::string& key, int32_t value,
                         const std::string& file, const std::string& rule) {
  throw EConvertError(Where(section, key, file) + ": " + IntToStr(value) + " ist ungültig, der Wert muss " + rule);
}

// "L" + lap + "C" + checkpoint, the rival's key.
std::string RivalKey(int lap, int checkpoint) {
  std::string key = "L";
  key += char('0' + lap);
  key += 'C';
  key += char('0' + checkpoint);
  return key;
}

}  // namespace

std::string SettingsFileName(const std::string& trackName) {
  std::string name = "track\\";
  name += trackName;
  name += ".ini";
  return name;
}

void TForm1::StartRace() {
  // 1 .. 4. The settings, key by key.
  const std::string file = SettingsFileName(TrackName);
  {
    TMemIniFile ini(file);  // read once: every key from the same file
    if (!ini.Found()) NoSettings(ini);
    auto read = [&](const char* section, const std::string& key) { return ReadNumber(ini, section, key); };
    const int32_t energyMax = read("Allg", "EnerM");
    // The energy bar divides by it.
    if (energyMax <= 0) Refuse("Allg", "EnerM", energyMax, file, "größer als 0 sein");
    EnergyMax = energyMax;
    PosX = read("Allg", "starX");
    PosY = read("Allg", "starY");
    // The first step indexes the heading tables before a frame can reduce it.
    Angle = read("Allg", "angle") & 2047;
    const int32_t laps = read("Allg", "Lapanz");
    // More laps would run the stamps of the race's last crossing off the tables.
    if (laps < 1 || laps > kMaxLaps)
      Refuse("Allg", "Lapanz", laps, file, "zwischen 1 und " + IntToStr(kMaxLaps) + " liegen");
    LapCount = laps;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) RivalTimes[size_t(i)][size_t(j)] = read("Gegner", RivalKey(i, j));
  }

  // 5, 6. The track's sky and maps.
  BmpSky.LoadFromFile(SkyFileName(TrackName));
  LoadTrackMaps();

  // 7 .. 14.
  Energy = EnergyMax;
  LapHundredths = 0;
  LapSeconds = 0;
  LapMinutes = 0;
  Speed = 0;
  ShowTitle = false;
  ShowStartSel = false;
  ShowStart = false;
  ShowOptionsSel = false;
  ShowOptions = false;
  ShowExitSel = false;
  ShowExit = false;
  RaceActive = true;
  menu.SetEnabled(false);
  SafeX = PosX;
  SafeY = PosY;
  Crashed = false;
  AnimFrame = 0;

  // Each race starts afresh: laps, checkpoints, stamps, lap texts, the race
  // clock and the standing from zero, on the ground and without a boost. The
  // race clock keeps ticking in the menu; it simply starts again here, so the
  // gap to the rival never includes the time spent in the menu.
  ResetRaceProgress(*this);
  HudLapTotal = LapCount;
}
