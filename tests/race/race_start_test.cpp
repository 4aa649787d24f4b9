// The race start: reading the track's settings in order, each failure with its
// message and what it leaves behind, the track's parts held to one build, and
// a race that always starts afresh.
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
#include "race/game_state.h"
#include "race/ghost_path.h"
#include "race/race_start.h"
#include "race/settings_failures.h"
#include "race/settings_text.h"
#include "race/vehicle_step.h"
#include "shell/catalogue_files.h"
#include "shell/data_fixture.h"

namespace {

// The race's part of a race start on a state the start-up gave, in the order
// the game makes it: the settings read into the state (those read before a
// failure stay there), the track's parts checked against the build they name,
// and the race begun. Loading the sky and the maps between the check and the
// beginning, and the title menu's timer, are the window's
// (tests/shell/handler_test.cpp).
class RaceStart : public ::testing::Test {
protected:
  RaceStart() {
    data.WriteCatalogue("Demo");
    data.WriteTrackMaps("Demo", 7);
    state.TrackName = "demo";
  }

  void WriteSettings(const SettingsText& s) { data.Write("track/demo.ini", s.Text()); }

  // Starts the race and returns the message of the error that stopped it, or "".
  std::string Start() {
    try {
      taken = TakeTrackSettings(state);
      CheckTrackParts(state.TrackName, taken.build, SkyFileName(state.TrackName));
      BeginRace(state);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  DataFixture data;
  GameState state = StartUpState("Demo");
  TrackSettings taken;  // what the last start read
};

TEST_F(RaceStart, ReadsTheSettingsAndHandsOverFromTheMenu) {
  const SettingsText s = ConvertedSettings();
  WriteSettings(s);
  ASSERT_EQ(Start(), "");
  ExpectTheSettingsTaken(state, s);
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
    SettingsText s;
    s.allg[4].second = c.lapanz;
    WriteSettings(s);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(state.LapCount, c.lapCount);
    EXPECT_EQ(state.HudLapTotal, c.shownTotal);
    // The race is over at the crossing that completes the laps shown, not before.
    state.Lap = c.shownTotal - 1;
    EXPECT_FALSE(RaceFinished(state));
    state.Lap = c.shownTotal;
    EXPECT_TRUE(RaceFinished(state));
  }
}

TEST_F(RaceStart, EachBadSettingStopsTheStartAtItsKeyAndKeepsWhatCameBefore) {
  ForEachSettingsFailure(
      state, [&](const SettingsText& s) { WriteSettings(s); }, [&] { return Start(); });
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
    state.EnergyMax = 1000;
    const int32_t x = state.PosX;
    EXPECT_EQ(Start(),
              std::string("'Schlüssel existiert nicht' ist kein gültiger Integerwert (track\\demo.ini: ") + c.why + ")");
    EXPECT_EQ(state.EnergyMax, 1000);
    EXPECT_EQ(state.PosX, x);
    EXPECT_FALSE(state.RaceActive);
  }
}

TEST_F(RaceStart, TheHeadingIsReducedWhenRead) {
  for (auto [text, angle] : {std::pair{"2050", 2}, {"-1", 2047}, {"-2048", 0}}) {
    SettingsText s;
    s.allg[3].second = text;
    WriteSettings(s);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(state.Angle, angle) << text;
  }
}

TEST_F(RaceStart, EveryRaceStartsAfresh) {
  WriteSettings(SettingsText{});
  ASSERT_EQ(Start(), "");
  // What an earlier race and the time in the menu leave behind.
  state.Lap = 2;
  state.LapCrossings = 2;
  state.Checkpoint = 5;
  state.CpTimes[1][3] = 4567;
  state.LapTimes[2] = "00.12.30";
  state.RaceMinutes = 3;
  state.RaceSeconds = 7;
  state.RaceHundredths = 40;
  state.RaceTimeText = "03.07.40";
  state.CheckpointClock = 30740;
  state.LapSeconds = 9;
  state.Gap = 77;
  state.GapNegative = true;
  state.GapText = "0077";
  state.RacePosition = 2;
  state.Jumping = state.Boosting = true;
  state.BoostTicks = 6;
  state.JumpHeight = 42;
  state.Crashed = true;
  state.AnimFrame = 40;
  state.Speed = 120;
  state.Energy = 3;
  // What carries over.
  state.WallsSolid = false;
  state.Horizon = 60;
  state.SkyScroll = -100;
  state.KeyUp = true;
  state.RaceActive = false;

  ASSERT_EQ(Start(), "");
  EXPECT_EQ(state.Lap, 0);
  EXPECT_EQ(state.LapCrossings, 0);
  EXPECT_EQ(state.Checkpoint, 0);
  EXPECT_EQ(state.CpTimes[1][3], 0);
  EXPECT_EQ(state.LapTimes[0], "");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(state.LapTimes[size_t(i)], "00.00.00");
  EXPECT_EQ(state.RaceMinutes + state.RaceSeconds + state.RaceHundredths + state.CheckpointClock + state.LapSeconds, 0);
  EXPECT_EQ(state.RaceTimeText, "");
  EXPECT_EQ(state.Gap, 0);
  EXPECT_FALSE(state.GapNegative);
  EXPECT_EQ(state.GapText, "");
  EXPECT_EQ(state.RacePosition, 0);
  EXPECT_FALSE(state.Jumping || state.Boosting || state.Crashed);
  EXPECT_EQ(state.BoostTicks + state.JumpHeight + state.AnimFrame + state.Speed, 0);
  EXPECT_EQ(state.Energy, 800);
  EXPECT_FALSE(state.WallsSolid);
  EXPECT_EQ(state.Horizon, 60);
  EXPECT_EQ(state.SkyScroll, -100);
  EXPECT_TRUE(state.KeyUp);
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
       mixed + "track\\demo.ghost stammt aus dem Bau " + other + ", track\\demo.ini stammt aus dem Bau " + number +
           rebuild},
      {"a ghost that names no build", whole, "",
       mixed + "track\\demo.ghost nennt keinen Bau, track\\demo.ini stammt aus dem Bau " + number + rebuild},
      {"old settings beside a numbered build's ghost",
       {},
       other,
       mixed + "track\\demo.ghost stammt aus dem Bau " + other + ", track\\demo.ini nennt keinen Bau" + rebuild},
      {"a build without its sky's digest", Bau(whole.begin(), whole.end() - 1), number,
       "'Schlüssel existiert nicht' ist keine gültige Kennung aus 16 Hexadezimalziffern (Schlüssel Himmel in [Bau] von "
       "track\\demo.ini)"},
      {"a build number in capitals", with("Nummer", "00000000000000AA"), number,
       "'00000000000000AA' ist keine gültige Kennung aus 16 Hexadezimalziffern (Schlüssel Nummer in [Bau] von "
       "track\\demo.ini)"},
  };
  for (const Case& c : cases) {
    SettingsText s;
    s.bau = c.bau;
    WriteSettings(s);
    std::filesystem::remove(data.PathOf("track\\demo.ghost"));
    if (c.ghostBuild != none)
      data.Write("track/demo.ghost", GhostText(GhostPath{"demo", 50, {{1, 2, 3, 4}}, c.ghostBuild}));
    state.RaceActive = false;
    EXPECT_EQ(Start(), c.message) << c.what;
    EXPECT_EQ(state.RaceActive, c.message.empty()) << c.what;
  }
}

namespace {

// The medals of SettingsText's track: its rival, bronze, finishes at 0:40.01.
SettingsText WithMedals(const char* author = "3000", const char* gold = "3150", const char* silver = "3450") {
  SettingsText s;
  s.medaillen = {{"Autor", author}, {"Gold", gold}, {"Silber", silver}};
  return s;
}

// The section with its Gold left out.
SettingsText WithoutGold() {
  SettingsText s = WithMedals();
  s.medaillen.erase(s.medaillen.begin() + 1);
  return s;
}

}  // namespace

TEST_F(RaceStart, TheMedalsAreReadInHundredthsBesideTheState) {
  WriteSettings(WithMedals());
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(taken.medals, (MedalTimes{3000, 3150, 3450}));
  // From 1:02.30 up, the minutes count too.
  SettingsText slow = WithMedals("10230", "10230", "11000");
  slow.rivalOverride = {"L4C0", "20000"};
  WriteSettings(slow);
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(taken.medals, (MedalTimes{6230, 6230, 7000}));
}

// A track without the section (a player's own, one built before medals)
// races as ever, and has bronze, the rival's time, alone.
TEST_F(RaceStart, ATrackWithoutMedalsRacesWithBronzeAlone) {
  WriteSettings(WithMedals());
  ASSERT_EQ(Start(), "");
  ASSERT_TRUE(taken.medals);
  WriteSettings(SettingsText{});
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(taken.medals, std::nullopt);
  EXPECT_TRUE(state.RaceActive);
}

// The laps changed by hand after the build move the rival's finish: the
// targets are held to it as the builder holds them, and the race runs.
TEST_F(RaceStart, MedalsSlowerThanTheRivalAreHeldToItAndTheRaceRuns) {
  const struct {
    const char *what, *lapanz, *silver;
    std::optional<MedalTimes> medals;
  } cases[] = {
      {"silver slower than the rival's 0:40.01", "3", "4100", MedalTimes{3000, 3150, 4001}},
      {"one lap: the rival's 0:20.01 beats the author", "1", "3450", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsText s = WithMedals("3000", "3150", c.silver);
    s.allg[4].second = c.lapanz;
    WriteSettings(s);
    ASSERT_EQ(Start(), "");
    EXPECT_EQ(taken.medals, c.medals);
  }
}

TEST_F(RaceStart, ADamagedMedalSectionStopsTheStartAtItsKey) {
  auto at = [&](const std::string& key) { return "Schlüssel " + key + " in [Medaillen] von track\\demo.ini"; };
  const std::string time = "eine Zeit von 1 bis 995999 sein (Minuten, Sekunden und Hundertstel: 10230 ist 1:02.30)";
  const struct {
    const char* what;
    SettingsText settings;
    std::string message;
  } cases[] = {
      {"a key missing", WithoutGold(), "'Schlüssel existiert nicht' ist kein gültiger Integerwert (" + at("Gold") + ")"},
      {"no number", WithMedals("fast"), "'fast' ist kein gültiger Integerwert (" + at("Autor") + ")"},
      {"no time", WithMedals("0"), at("Autor") + ": 0 ist ungültig, der Wert muss " + time},
      {"a negative time", WithMedals("3000", "-3150"), at("Gold") + ": -3150 ist ungültig, der Wert muss " + time},
      {"61 seconds", WithMedals("3000", "6100"), at("Gold") + ": 6100 ist ungültig, der Wert muss " + time},
      {"beyond the clock", WithMedals("3000", "3150", "996000"),
       at("Silber") + ": 996000 ist ungültig, der Wert muss " + time},
      {"gold faster than the author", WithMedals("3000", "2999"),
       at("Gold") + ": 2999 ist ungültig, der Wert muss mindestens 3000 sein, die Zeit von Autor"},
      {"silver faster than gold", WithMedals("3000", "3150", "3100"),
       at("Silber") + ": 3100 ist ungültig, der Wert muss mindestens 3150 sein, die Zeit von Gold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state = StartUpState("Demo");
    state.TrackName = "demo";
    WriteSettings(c.settings);
    EXPECT_EQ(Start(), c.message);
    EXPECT_FALSE(state.RaceActive);
  }
  // Times at the edges of the clock are times.
  WriteSettings(WithMedals("1", "5959", "995999"));
  EXPECT_EQ(Start(), "");
}
