// The race start: reading the track's settings in order, each failure with its
// message and what it leaves behind, and a race that always starts afresh.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/digest.h"
#include "platform/errors.h"
#include "race/ghost_path.h"
#include "race/vehicle_step.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"

namespace {

// The settings of a track: the five race keys and the 64 rival times.
struct Settings {
  std::vector<std::pair<std::string, std::string>> allg = {
      {"EnerM", "800"}, {"starX", "51200"}, {"starY", "76800"}, {"angle", "512"}, {"Lapanz", "3"}};
  int32_t Rival(int i, int j) const { return 1000 * i + 10 * j + 1; }
  std::string skipRival;                      // a rival key left out
  std::pair<std::string, std::string> rivalOverride;
  std::vector<std::pair<std::string, std::string>> bau;  // the build's section, when there is one

  std::string Text() const {
    std::ostringstream o;
    o << "; a comment\n[Allg]\n";
    for (const auto& [k, v] : allg) o << k << "=" << v << "\n";
    o << "[Gegner]\n";
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        std::string key = "L";  // appended: GCC 12 warns falsely (-Wrestrict) about a chain of "+"
        key += std::to_string(i);
        key += 'C';
        key += std::to_string(j);
        if (key == skipRival) continue;
        o << key << "=" << (key == rivalOverride.first ? rivalOverride.second : std::to_string(Rival(i, j))) << "\n";
      }
    if (!bau.empty()) o << "[Bau]\n";
    for (const auto& [k, v] : bau) o << k << "=" << v << "\n";
    return o.str();
  }
};

class RaceStart : public ::testing::Test {
protected:
  RaceStart() {
    data.WriteCatalogue("Demo");
    data.WriteTrackMaps("Demo", 7);
    f.FormCreate(&f);
    f.TrackName = "demo";
  }

  void WriteSettings(const Settings& s) { data.Write("track/demo.ini", s.Text()); }

  // Runs StartRace and returns the message of the error that stopped it, or "".
  std::string Start() {
    try {
      f.StartRace();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  DataFixture data;
  TForm1 f;
};

TEST_F(RaceStart, ReadsTheSettingsAndHandsOverFromTheMenu) {
  Settings s;
  s.allg[0].second = " +800 ";  // blanks and a plus sign convert
  s.allg[1].second = "$C800";   // so does the run time's hexadecimal
  WriteSettings(s);
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(f.EnergyMax, 800);
  EXPECT_EQ(f.Energy, 800);
  EXPECT_EQ(f.PosX, 51200);
  EXPECT_EQ(f.PosY, 76800);
  EXPECT_EQ(f.Angle, 512);
  EXPECT_EQ(f.SafeX, 51200);
  EXPECT_EQ(f.SafeY, 76800);
  EXPECT_EQ(f.LapCount, 3);
  EXPECT_EQ(f.HudLapTotal, 4) << "the display shows the laps raced: the first pass of the line counts none";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(f.RivalTimes[size_t(i)][size_t(j)], s.Rival(i, j));
  EXPECT_TRUE(f.RaceActive);
  EXPECT_FALSE(f.menu.Enabled());
  EXPECT_FALSE(f.ShowTitle || f.ShowStart || f.ShowStartSel || f.ShowOptions || f.ShowOptionsSel ||
               f.ShowExit || f.ShowExitSel);
}

// The settings count the laps after the first pass of the line: every lap
// count from 0 to 6 races one lap more, and the display's total says so.
TEST_F(RaceStart, EveryLapCountRacesOneLapMoreAndTheDisplayShowsTheLapsRaced) {
  const struct {
    const char* lapanz;
    int32_t lapCount, shownTotal;
  } cases[] = {{"0", 0, 1}, {"3", 3, 4}, {"6", 6, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lapanz);
    Settings s;
    s.allg[4].second = c.lapanz;
    WriteSettings(s);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(f.LapCount, c.lapCount);
    EXPECT_EQ(f.HudLapTotal, c.shownTotal);
    // The race is over at the crossing that completes the laps shown, not before.
    f.Lap = c.shownTotal - 1;
    EXPECT_FALSE(RaceFinished(f));
    f.Lap = c.shownTotal;
    EXPECT_TRUE(RaceFinished(f));
  }
}

struct Failure {
  const char* what;
  std::function<void(Settings&)> change;
  std::string message;
  int32_t energyMax, posX, lapCount;  // what the failure leaves
};

TEST_F(RaceStart, EachBadSettingStopsTheStartAtItsKeyAndKeepsWhatCameBefore) {
  const Failure failures[] = {
      {"missing key", [](Settings& s) { s.allg.erase(s.allg.begin() + 4); },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel Lapanz in [Allg] von track\\demo.ini)", 800, 51200, 99},
      {"letter after the digits", [](Settings& s) { s.allg[1].second = "51200x"; },
       "'51200x' ist kein gültiger Integerwert (Schlüssel starX in [Allg] von track\\demo.ini)", 800, 8000, 99},
      {"empty value", [](Settings& s) { s.allg[0].second = ""; }, "'' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"beyond 32 bits", [](Settings& s) { s.allg[0].second = "2147483648"; },
       "'2147483648' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"no energy", [](Settings& s) { s.allg[0].second = "0"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: 0 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative energy", [](Settings& s) { s.allg[0].second = "-5"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: -5 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative laps", [](Settings& s) { s.allg[4].second = "-1"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: -1 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800, 51200, 99},
      {"seven laps", [](Settings& s) { s.allg[4].second = "7"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: 7 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800, 51200, 99},
      {"missing rival key", [](Settings& s) { s.skipRival = "L3C5"; },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel L3C5 in [Gegner] von track\\demo.ini)", 800, 51200, 3},
  };
  for (const Failure& c : failures) {
    SCOPED_TRACE(c.what);
    f.EnergyMax = 1000;
    f.PosX = 8000;
    f.LapCount = 99;
    for (auto& row : f.RivalTimes) row.fill(-1);
    Settings s;
    c.change(s);
    WriteSettings(s);
    EXPECT_EQ(Start(), c.message);
    EXPECT_EQ(f.EnergyMax, c.energyMax);
    EXPECT_EQ(f.PosX, c.posX);
    EXPECT_EQ(f.LapCount, c.lapCount);
    EXPECT_FALSE(f.RaceActive);
    EXPECT_TRUE(f.menu.Enabled());
    EXPECT_TRUE(f.ShowStartSel);
    if (s.skipRival == "L3C5") {
      EXPECT_EQ(f.RivalTimes[3][4], s.Rival(3, 4)) << "the keys read before the missing one stay";
      EXPECT_EQ(f.RivalTimes[3][5], -1);
    }
  }
}

// A settings file that is not there, or is no plain file, fails at its first
// key as a missing key does, and says which file and why.
TEST_F(RaceStart, AMissingOrUnreadableSettingsFileChangesNothing) {
  const std::filesystem::path file = data.PathOf("track\\demo.ini");
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* why;
  } cases[] = {
      {"missing", [] {}, "die Datei existiert nicht"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "keine gewöhnliche Datei"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, "der Name gehört einem Ordner"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file);
    c.arrange();
    f.EnergyMax = 1000;
    const int32_t x = f.PosX;
    EXPECT_EQ(Start(), std::string("'Schlüssel existiert nicht' ist kein gültiger Integerwert (track\\demo.ini: ") +
                           c.why + ")");
    EXPECT_EQ(f.EnergyMax, 1000);
    EXPECT_EQ(f.PosX, x);
    EXPECT_FALSE(f.RaceActive);
  }
}

TEST_F(RaceStart, TheHeadingIsReducedWhenRead) {
  for (auto [text, angle] : {std::pair{"2050", 2}, {"-1", 2047}, {"-2048", 0}}) {
    Settings s;
    s.allg[3].second = text;
    WriteSettings(s);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(f.Angle, angle) << text;
  }
}

TEST_F(RaceStart, AMissingSkyKeepsTheOldSkyAndMissingMapsStopTheStart) {
  WriteSettings(Settings{});
  std::filesystem::remove(data.PathOf("Track\\Demoz.bmp"));
  const int skyWidth = f.BmpSky.Width();
  ASSERT_GT(skyWidth, 0);
  EXPECT_EQ(Start(), "Datei Track\\demoz.bmp kann nicht geöffnet werden");
  EXPECT_EQ(f.BmpSky.Width(), skyWidth);
  EXPECT_EQ(f.EnergyMax, 800) << "the settings read stay";
  EXPECT_FALSE(f.RaceActive);

  data.WritePicture("Track\\Demoz.bmp", 0x00FF00, 0x0000FF);
  std::filesystem::remove(data.PathOf("Track\\DemoH.bmp"));
  EXPECT_EQ(Start().rfind("Track\\demoH.bmp: ", 0), 0u) << "the height map names itself";
  EXPECT_EQ(f.BmpSky.At(0, 0), 0x0000FFu) << "the new sky stays";
  EXPECT_FALSE(f.RaceActive);
  EXPECT_TRUE(f.menu.Enabled());
}

TEST_F(RaceStart, EveryRaceStartsAfresh) {
  WriteSettings(Settings{});
  ASSERT_EQ(Start(), "");
  // What an earlier race and the time in the menu leave behind.
  f.Lap = 2;
  f.LapCrossings = 2;
  f.Checkpoint = 5;
  f.CpTimes[1][3] = 4567;
  f.LapTimes[2] = "00.12.30";
  f.RaceMinutes = 3;
  f.RaceSeconds = 7;
  f.RaceHundredths = 40;
  f.RaceTimeText = "03.07.40";
  f.CheckpointClock = 30740;
  f.LapSeconds = 9;
  f.Gap = 77;
  f.GapNegative = true;
  f.GapText = "0077";
  f.RacePosition = 2;
  f.Jumping = f.Boosting = true;
  f.BoostTicks = 6;
  f.JumpHeight = 42;
  f.Crashed = true;
  f.AnimFrame = 40;
  f.Speed = 120;
  f.Energy = 3;
  // What carries over.
  f.WallsSolid = false;
  f.Horizon = 60;
  f.SkyScroll = -100;
  f.KeyUp = true;
  f.RaceActive = false;
  f.menu.SetEnabled(true);

  ASSERT_EQ(Start(), "");
  EXPECT_EQ(f.Lap, 0);
  EXPECT_EQ(f.LapCrossings, 0);
  EXPECT_EQ(f.Checkpoint, 0);
  EXPECT_EQ(f.CpTimes[1][3], 0);
  EXPECT_EQ(f.LapTimes[0], "");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(f.LapTimes[size_t(i)], "00.00.00");
  EXPECT_EQ(f.RaceMinutes + f.RaceSeconds + f.RaceHundredths + f.CheckpointClock + f.LapSeconds, 0);
  EXPECT_EQ(f.RaceTimeText, "");
  EXPECT_EQ(f.Gap, 0);
  EXPECT_FALSE(f.GapNegative);
  EXPECT_EQ(f.GapText, "");
  EXPECT_EQ(f.RacePosition, 0);
  EXPECT_FALSE(f.Jumping || f.Boosting || f.Crashed);
  EXPECT_EQ(f.BoostTicks + f.JumpHeight + f.AnimFrame + f.Speed, 0);
  EXPECT_EQ(f.Energy, 800);
  EXPECT_FALSE(f.WallsSolid);
  EXPECT_EQ(f.Horizon, 60);
  EXPECT_EQ(f.SkyScroll, -100);
  EXPECT_TRUE(f.KeyUp);
}

}  // namespace

namespace {

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The maps, the sky and the rival's ghost must come from the build the
// settings name; a track built before builds were numbered races as before,
// unless its ghost names a build (a numbered build was stopped over it).
TEST_F(RaceStart, ATrackWhosePartsComeFromTwoBuildsIsRefusedByName) {
  const std::string number = "00000000000000aa", other = "00000000000000bb";
  const std::string colour = DigestOf(FileBytes(data.PathOf("Track\\DemoG.bmp")));
  const std::string height = DigestOf(FileBytes(data.PathOf("Track\\DemoH.bmp")));
  const std::string sky = DigestOf(FileBytes(data.PathOf("Track\\Demoz.bmp")));
  const std::string stranger = DigestOf("another build's file");
  using Bau = std::vector<std::pair<std::string, std::string>>;
  const Bau whole = {{"Nummer", number}, {"Farbkarte", colour}, {"Hoehenkarte", height}, {"Himmel", sky}};
  auto with = [&](const std::string& key, const std::string& value) {
    Bau bau = whole;
    for (auto& [k, v] : bau)
      if (k == key) v = value;
    return bau;
  };
  const std::string mixed = "Die Dateien der Strecke demo gehören nicht zu einem Bau: ";
  const std::string rebuild = "; die Strecke muss neu gebaut werden";
  const std::string none = "<none>";
  struct Case {
    const char* what;
    Bau bau;
    std::string ghostBuild;  // "<none>": no ghost file; "": a ghost that names no build
    std::string message;     // empty: the race starts
  };
  const Case cases[] = {
      {"one build throughout", whole, number, ""},
      {"one build, no ghost", whole, none, ""},
      {"built before builds were numbered", {}, "", ""},
      {"built before, without a ghost", {}, none, ""},
      {"another colour map", with("Farbkarte", stranger), number,
       mixed + "Track\\demoG.bmp ist eine andere Datei als die, die track\\demo.ini nennt (Schlüssel Farbkarte in [Bau])" +
           rebuild},
      {"another height map", with("Hoehenkarte", stranger), number,
       mixed + "Track\\demoH.bmp ist eine andere Datei als die, die track\\demo.ini nennt (Schlüssel Hoehenkarte in [Bau])" +
           rebuild},
      {"another sky", with("Himmel", stranger), none,
       mixed + "Track\\demoz.bmp ist eine andere Datei als die, die track\\demo.ini nennt (Schlüssel Himmel in [Bau])" +
           rebuild},
      {"the ghost of another build", whole, other,
       mixed + "track\\demo.ghost stammt aus dem Bau " + other + ", track\\demo.ini stammt aus dem Bau " + number + rebuild},
      {"a ghost that names no build", whole, "",
       mixed + "track\\demo.ghost nennt keinen Bau, track\\demo.ini stammt aus dem Bau " + number + rebuild},
      {"old settings beside a numbered build's ghost", {}, other,
       mixed + "track\\demo.ghost stammt aus dem Bau " + other + ", track\\demo.ini nennt keinen Bau" + rebuild},
      {"a build without its sky's digest", Bau(whole.begin(), whole.end() - 1), number,
       "'Schlüssel existiert nicht' ist keine gültige Kennung aus 16 Hexadezimalziffern (Schlüssel Himmel in [Bau] von "
       "track\\demo.ini)"},
      {"a build number in capitals", with("Nummer", "00000000000000AA"), number,
       "'00000000000000AA' ist keine gültige Kennung aus 16 Hexadezimalziffern (Schlüssel Nummer in [Bau] von "
       "track\\demo.ini)"},
  };
  for (const Case& c : cases) {
    Settings s;
    s.bau = c.bau;
    WriteSettings(s);
    std::filesystem::remove(data.PathOf("track\\demo.ghost"));
    if (c.ghostBuild != none)
      data.Write("track/demo.ghost", GhostText(GhostPath{"demo", 50, {{1, 2, 3, 4}}, c.ghostBuild}));
    f.RaceActive = false;
    EXPECT_EQ(Start(), c.message) << c.what;
    EXPECT_EQ(f.RaceActive, c.message.empty()) << c.what;
  }
}
