// The window's handlers around the game's own steps: what only the window
// does with what a step, a race start, a menu tick or the close made happen.
// After a step (Timer1Timer) the "GAME OVER" box and the title menu's timer; at
// a race start (StartRace) the sky and the maps loaded and the menu's timer
// stopped; after a menu tick (menuTimer) the caption, the program's end and
// the race start; at the close (FormCloseQuery) the race record written, and a
// failure shown with its reason before the program ends with status 1; and
// every handler at the edges of the state. The steps themselves are values,
// tested as such under tests/race and tests/present.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "present/present_fixture.h"
#include "race/settings_text.h"
#include "race/vehicle_step.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "race/state_table.h"
#include "shell/track_choice.h"
#include "temp_folder.h"
#include "world/tables.h"

namespace {

// ---- after a step ----

// A game window in the middle of a race, set up by hand: tables built, road
// under all three probes, full energy, walls solid. Tests change what they need
// and call the handlers directly.
class StepHandler : public ::testing::Test {
protected:
  StepHandler() {
    BuildTables();
    f.TheGame.State.RaceActive = true;
    f.menu.SetEnabled(false);
    f.TheGame.State.WallsSolid = true;
    f.TheGame.State.EnergyMax = 1000;
    f.TheGame.State.Energy = 1000;
    f.TheGame.State.LapCount = 3;
    f.TheGame.State.PosX = 100000;
    f.TheGame.State.PosY = 100000;
    f.TheGame.State.Angle = 0;
    f.TheGame.State.SafeX = f.TheGame.State.PosX;
    f.TheGame.State.SafeY = f.TheGame.State.PosY;
    Probes(160);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) {
    f.TheGame.State.ProbeAhead = ahead;
    f.TheGame.State.ProbeLeft = left;
    f.TheGame.State.ProbeRight = right;
  }

  void Step(int times = 1) {
    for (int i = 0; i < times; ++i) f.Timer1Timer(&f);
  }

  // The game's own step alone, without the window's handler around it.
  StepEvents StepOnce() { return SimulationStep(f.TheGame.State, ControlsOf(f.TheGame.State), ProbesOf(f.TheGame.State)); }

  TForm1 f;
};

TEST_F(StepHandler, RunningOutOfEnergyWrecksTheVehicleAndTheMenuReturnsFortyStepsLater) {
  f.TheGame.State.Energy = 10;
  Step();
  EXPECT_EQ(f.TheGame.State.EnergyPercent, 1);
  EXPECT_FALSE(f.TheGame.State.Crashed);

  f.TheGame.State.Energy = 9;
  Step();
  EXPECT_EQ(f.TheGame.State.EnergyPercent, 0);
  EXPECT_TRUE(f.TheGame.State.Crashed);
  EXPECT_EQ(f.TheGame.State.AnimFrame, 0) << "the energy crash counts from the next step on";
  int steps = 0;
  while (f.TheGame.State.RaceActive && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 40);
  EXPECT_EQ(f.TheGame.State.AnimFrame, 40);
  EXPECT_TRUE(f.menu.Enabled());
  EXPECT_TRUE(f.TheGame.State.ShowStart && f.TheGame.State.ShowStartSel && f.TheGame.State.ShowOptions && f.TheGame.State.ShowExit);

  // From then on the steps leave everything alone.
  const int32_t x = f.TheGame.State.PosX, energy = f.TheGame.State.Energy;
  f.TheGame.State.KeyUp = true;
  Step(5);
  EXPECT_EQ(f.TheGame.State.PosX, x);
  EXPECT_EQ(f.TheGame.State.Energy, energy);
  EXPECT_EQ(f.TheGame.State.AnimFrame, 40);
}

TEST_F(StepHandler, TheStepOpensNoBoxAndLeavesTheMenuTimerToTheWindow) {
  f.TheGame.State.LapCount = 1;
  f.TheGame.State.Lap = f.TheGame.State.LapCrossings = 1;
  f.TheGame.State.Checkpoint = 7;
  Probes(193);
  ::testing::internal::CaptureStderr();
  const StepEvents e = StepOnce();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no GAME OVER box from the step itself";
  EXPECT_TRUE(e.finished);
  EXPECT_FALSE(f.TheGame.State.RaceActive);
  EXPECT_FALSE(f.menu.Enabled()) << "the timer is the window's business";
  EXPECT_TRUE(f.TheGame.State.ShowStartSel && f.TheGame.State.ShowStart && f.TheGame.State.ShowOptions && f.TheGame.State.ShowExit);

  // The window's handler makes the same step and does both.
  f.TheGame.State.RaceActive = true;
  f.TheGame.State.Lap = f.TheGame.State.LapCrossings = 1;
  f.TheGame.State.Checkpoint = 7;
  ::testing::internal::CaptureStderr();
  Step();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("GAME OVER"), std::string::npos);
  EXPECT_TRUE(f.menu.Enabled());
}

TEST_F(StepHandler, TheFinishingCrossingEndsTheRaceWithOneGameOverBox) {
  f.TheGame.State.LapCount = 3;
  f.TheGame.State.Lap = 3;
  f.TheGame.State.LapCrossings = 3;
  f.TheGame.State.Checkpoint = 7;
  f.TheGame.State.ShowStartSel = f.TheGame.State.ShowStart = f.TheGame.State.ShowOptions = f.TheGame.State.ShowExit = false;
  Probes(193);
  testing::internal::CaptureStderr();
  Step(5);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.TheGame.State.Lap, 4);
  EXPECT_FALSE(f.TheGame.State.RaceActive);
  EXPECT_TRUE(f.menu.Enabled());
  EXPECT_TRUE(f.TheGame.State.ShowStart && f.TheGame.State.ShowStartSel && f.TheGame.State.ShowOptions && f.TheGame.State.ShowExit);
  size_t boxes = 0;
  for (size_t at = out.find("GAME OVER"); at != std::string::npos; at = out.find("GAME OVER", at + 1)) ++boxes;
  EXPECT_EQ(boxes, 1u) << out;
}

// ---- the race start ----

// A game window after a real start-up on tiny data, whose track the menu's
// Start would race.
class StartRaceHandler : public ::testing::Test {
protected:
  StartRaceHandler() {
    data.WriteCatalogue("Demo");
    data.WriteTrackMaps("Demo", 7);
    f.FormCreate(&f);
    f.TheGame.State.TrackName = "demo";
  }

  void WriteSettings(const SettingsText& s) { data.Write("track/demo.ini", s.Text()); }

  // Runs StartRace and returns the message of the error that stopped it, or "".
  std::string Start() {
    try {
      f.TheGame.StartRace();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  DataFixture data;
  TForm1 f;
};

TEST_F(StartRaceHandler, ReadsTheSettingsAndHandsOverFromTheMenu) {
  SettingsText s;
  s.allg[0].second = " +800 ";  // blanks and a plus sign convert
  s.allg[1].second = "$C800";   // so does the run time's hexadecimal
  WriteSettings(s);
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(f.TheGame.State.EnergyMax, 800);
  EXPECT_EQ(f.TheGame.State.Energy, 800);
  EXPECT_EQ(f.TheGame.State.PosX, 51200);
  EXPECT_EQ(f.TheGame.State.PosY, 76800);
  EXPECT_EQ(f.TheGame.State.Angle, 512);
  EXPECT_EQ(f.TheGame.State.SafeX, 51200);
  EXPECT_EQ(f.TheGame.State.SafeY, 76800);
  EXPECT_EQ(f.TheGame.State.LapCount, 3);
  EXPECT_EQ(f.TheGame.State.HudLapTotal, 4) << "the display shows the laps raced: the first pass of the line counts none";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(f.TheGame.State.RivalTimes[size_t(i)][size_t(j)], s.rival(i, j));
  EXPECT_TRUE(f.TheGame.State.RaceActive);
  EXPECT_FALSE(f.menu.Enabled());
  EXPECT_FALSE(f.TheGame.State.ShowTitle || f.TheGame.State.ShowStart || f.TheGame.State.ShowStartSel || f.TheGame.State.ShowOptions || f.TheGame.State.ShowOptionsSel ||
               f.TheGame.State.ShowExit || f.TheGame.State.ShowExitSel);
}

struct Failure {
  const char* what;
  std::function<void(SettingsText&)> change;
  std::string message;
  int32_t energyMax, posX, lapCount;  // what the failure leaves
};

TEST_F(StartRaceHandler, EachBadSettingStopsTheStartAtItsKeyAndKeepsWhatCameBefore) {
  const Failure failures[] = {
      {"missing key", [](SettingsText& s) { s.allg.erase(s.allg.begin() + 4); },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel Lapanz in [Allg] von track\\demo.ini)", 800, 51200, 99},
      {"letter after the digits", [](SettingsText& s) { s.allg[1].second = "51200x"; },
       "'51200x' ist kein gültiger Integerwert (Schlüssel starX in [Allg] von track\\demo.ini)", 800, 8000, 99},
      {"empty value", [](SettingsText& s) { s.allg[0].second = ""; }, "'' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"beyond 32 bits", [](SettingsText& s) { s.allg[0].second = "2147483648"; },
       "'2147483648' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"no energy", [](SettingsText& s) { s.allg[0].second = "0"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: 0 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative energy", [](SettingsText& s) { s.allg[0].second = "-5"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: -5 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative laps", [](SettingsText& s) { s.allg[4].second = "-1"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: -1 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800, 51200, 99},
      {"seven laps", [](SettingsText& s) { s.allg[4].second = "7"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: 7 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800, 51200, 99},
      {"missing rival key", [](SettingsText& s) { s.skipRival = "L3C5"; },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel L3C5 in [Gegner] von track\\demo.ini)", 800, 51200, 3},
  };
  for (const Failure& c : failures) {
    SCOPED_TRACE(c.what);
    f.TheGame.State.EnergyMax = 1000;
    f.TheGame.State.PosX = 8000;
    f.TheGame.State.LapCount = 99;
    for (auto& row : f.TheGame.State.RivalTimes) row.fill(-1);
    SettingsText s;
    c.change(s);
    WriteSettings(s);
    EXPECT_EQ(Start(), c.message);
    EXPECT_EQ(f.TheGame.State.EnergyMax, c.energyMax);
    EXPECT_EQ(f.TheGame.State.PosX, c.posX);
    EXPECT_EQ(f.TheGame.State.LapCount, c.lapCount);
    EXPECT_FALSE(f.TheGame.State.RaceActive);
    EXPECT_TRUE(f.menu.Enabled());
    EXPECT_TRUE(f.TheGame.State.ShowStartSel);
    if (s.skipRival == "L3C5") {
      EXPECT_EQ(f.TheGame.State.RivalTimes[3][4], s.rival(3, 4)) << "the keys read before the missing one stay";
      EXPECT_EQ(f.TheGame.State.RivalTimes[3][5], -1);
    }
  }
}

TEST_F(StartRaceHandler, AMissingSkyKeepsTheOldSkyAndMissingMapsStopTheStart) {
  WriteSettings(SettingsText{});
  std::filesystem::remove(data.PathOf("Track\\Demoz.bmp"));
  const int skyWidth = f.TheGame.Pictures.BmpSky.Width();
  ASSERT_GT(skyWidth, 0);
  EXPECT_EQ(Start(), "Datei Track\\demoz.bmp kann nicht geöffnet werden");
  EXPECT_EQ(f.TheGame.Pictures.BmpSky.Width(), skyWidth);
  EXPECT_EQ(f.TheGame.State.EnergyMax, 800) << "the settings read stay";
  EXPECT_FALSE(f.TheGame.State.RaceActive);

  data.WritePicture("Track\\Demoz.bmp", 0x00FF00, 0x0000FF);
  std::filesystem::remove(data.PathOf("Track\\DemoH.bmp"));
  EXPECT_EQ(Start().rfind("Track\\demoH.bmp: ", 0), 0u) << "the height map names itself";
  EXPECT_EQ(f.TheGame.Pictures.BmpSky.At(0, 0), 0x0000FFu) << "the new sky stays";
  EXPECT_FALSE(f.TheGame.State.RaceActive);
  EXPECT_TRUE(f.menu.Enabled());
}

// ---- the close ----

// The write folder back to the data folder, as the other tests have it,
// whatever a game run earlier in this process chose: a run leaves its own
// write folder set when it ends.
class CloseHandler : public ::testing::Test {
protected:
  CloseHandler() { SetWriteFolder({}); }
};

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Close(TForm1& f) {
  bool canClose = true;
  f.FormCloseQuery(&f, canClose);
  EXPECT_TRUE(canClose) << "the close handler never refuses by itself";
}

TEST_F(CloseHandler, ANewFileHoldsTheSixtyFourEntriesInOrder) {
  TempFolder data("record", TempFolder::AsDataFolder);
  std::filesystem::create_directories(data.Root() / "track");
  TForm1 f;
  f.TheGame.State.CpTimes[2][5] = 12340;
  f.TheGame.State.CpTimes[7][7] = -5;
  Close(f);
  std::ostringstream want;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) want << "\n";
    want << "[lap" << i << "]\n";
    for (int j = 0; j < 8; ++j)
      want << "CP" << j << "=" << (i == 2 && j == 5 ? "12340" : i == 7 && j == 7 ? "-5" : "0") << "\n";
  }
  EXPECT_EQ(ReadFile(data.Root() / "track" / "last.ini"), want.str());
}

// The game's own folder as the write folder for as long as it lives; then
// the data folder again, as in the other tests.
class OwnWriteFolder {
public:
  explicit OwnWriteFolder(const std::filesystem::path& folder) { SetWriteFolder(folder, true); }
  ~OwnWriteFolder() { SetWriteFolder({}); }
  OwnWriteFolder(const OwnWriteFolder&) = delete;
  OwnWriteFolder& operator=(const OwnWriteFolder&) = delete;
};

// Closes the window as the loop does and returns what the error box said,
// full stop and all (empty: no box), with the status the program then ends with.
struct CloseReport {
  std::string box;
  int exitCode;
};
CloseReport CloseAndReport(TForm1& f) {
  Application.Title = "Plinor";
  Application.ExitCode = 0;
  ::testing::internal::CaptureStderr();
  Close(f);
  const std::string said = ::testing::internal::GetCapturedStderr();
  CloseReport report{said.rfind("Plinor: ", 0) == 0 ? said.substr(8) : said, Application.ExitCode};
  Application.ExitCode = 0;
  Application.Title.clear();
  return report;
}

// A record that cannot be written: the old one stays byte for byte, the error
// box says why, the window closes all the same (the close handler never
// refuses), and the program ends with status 1.
TEST_F(CloseHandler, ARecordThatCannotBeWrittenIsShownWithItsReasonAndEndsWithOne) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& root)> arrange;
    std::string box;
  } cases[] = {
      {"no track folder in the data folder: none is made there", [](const std::filesystem::path&) {},
       "nach track\\last.ini kann nicht geschrieben werden (der Ordner existiert nicht).\n"},
      {"a folder at the record's name",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track" / "last.ini");
         std::ofstream(root / "track" / "last.ini" / "inside.txt") << "x";
       },
       "Datei track\\last.ini kann nicht geöffnet werden (der Name gehört einem Ordner).\n"},
      {"a FIFO",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track");
         ASSERT_EQ(::mkfifo((root / "track" / "last.ini").c_str(), 0600), 0);
       },
       "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei).\n"},
      {"a link to /dev/zero",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track");
         std::filesystem::create_symlink("/dev/zero", root / "track" / "last.ini");
       },
       "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder data("record", TempFolder::AsDataFolder);
    c.arrange(data.Root());
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Root()))
      before[entry.path().string()] = entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "";
    TForm1 f;
    const CloseReport report = CloseAndReport(f);
    EXPECT_EQ(report.box, c.box);
    EXPECT_EQ(report.exitCode, 1);
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Root()))
      after[entry.path().string()] = entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "";
    EXPECT_EQ(after, before) << "nothing is changed, made or left behind";
  }
}

// The player's folder is the game's own: made when the record is written, and
// when it cannot be made, the reason is that of the call that failed.
TEST_F(CloseHandler, ThePlayersFolderIsMadeForTheRecordOrTheReasonItCannotBeIsGiven) {
  TempFolder data("record", TempFolder::AsDataFolder);
  TempFolder xdg("record-xdg");
  {
    OwnWriteFolder own(xdg.Root() / "plinor");
    TForm1 f;
    f.TheGame.State.CpTimes[1][2] = 4321;
    const CloseReport report = CloseAndReport(f);
    EXPECT_EQ(report.box, "");
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_NE(ReadFile(xdg.Root() / "plinor" / "track" / "last.ini").find("[lap1]\nCP0=0\nCP1=0\nCP2=4321\n"),
              std::string::npos);
  }
  {
    // The player's folder would have to be made inside a file.
    xdg.Write("blocked", "not a folder");
    OwnWriteFolder own(xdg.Root() / "blocked" / "plinor");
    TForm1 f;
    const CloseReport report = CloseAndReport(f);
    EXPECT_EQ(report.box, "nach track\\last.ini kann nicht geschrieben werden (ein Teil des Pfades ist kein Ordner).\n");
    EXPECT_EQ(report.exitCode, 1);
  }
  if (::geteuid() != 0) {  // permission bits do not bind root
    std::filesystem::create_directories(xdg.Root() / "locked");
    std::filesystem::permissions(xdg.Root() / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    OwnWriteFolder own(xdg.Root() / "locked" / "plinor");
    TForm1 f;
    const CloseReport report = CloseAndReport(f);
    std::filesystem::permissions(xdg.Root() / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(report.box, "nach track\\last.ini kann nicht geschrieben werden (keine Schreibberechtigung).\n");
    EXPECT_EQ(report.exitCode, 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(data.Root())) << "the data folder is not the game's own";
}

// ---- after a menu tick ----

// A game window in the title menu, the camera placed by hand.
class MenuHandler : public ::testing::Test {
protected:
  MenuHandler() {
    BuildTables();
    f.TheGame.State.ShowStartSel = true;
    f.TheGame.State.Angle = 0;
    f.TheGame.State.PosX = 1000;
    f.TheGame.State.PosY = 1000;
  }
  ~MenuHandler() override { Application.Reset(); }
  void Tick() { f.menuTimer(&f); }
  TForm1 f;
};

TEST_F(MenuHandler, TheCaptionShowsTheCameraBeforeTheTick) {
  f.TheGame.State.Angle = 1536;
  f.TheGame.State.PosX = 8000;
  f.TheGame.State.PosY = 8000;
  Tick();
  EXPECT_EQ(f.Caption(), "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_TRUE(f.TheGame.State.ShowTitle);
  EXPECT_EQ(f.TheGame.State.MenuPhase, 1);
  EXPECT_EQ(f.TheGame.State.PosY, 8000 + 2 * SinTab[1536]) << "two cells forward along the heading";
}

TEST_F(MenuHandler, OptionsDoesNothingAndExitEndsTheProgram) {
  f.TheGame.State.ShowStartSel = false;
  f.TheGame.State.ShowOptionsSel = true;
  f.TheGame.State.KeySelect = true;
  Tick();
  EXPECT_FALSE(f.TheGame.State.KeySelect);
  EXPECT_FALSE(Application.Terminated());
  EXPECT_FALSE(f.TheGame.State.RaceActive);
  f.TheGame.State.ShowOptionsSel = false;
  f.TheGame.State.ShowExitSel = true;
  f.TheGame.State.KeySelect = true;
  Tick();
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(MenuHandler, TheChosenTrackShowsFromTheStartUpAndStartRacesIt) {
  const struct {
    std::string chosen;
    std::string atStartUp, onStart;
  } cases[] = {{"", "Demo", "demo"}, {"Hill", "Hill", "Hill"}};
  for (const auto& c : cases) {
    DataFixture data;
    data.WriteCatalogue(c.atStartUp);
    data.WriteTrackMaps(c.atStartUp, 7);
    ChooseTrack(c.chosen);
    TForm1 g;
    g.FormCreate(&g);
    EXPECT_EQ(g.TheGame.State.TrackName, c.atStartUp);
    g.TheGame.State.KeySelect = true;
    // No settings file: the race does not start, the name is set all the same.
    EXPECT_THROW(g.menuTimer(&g), EConvertError);
    EXPECT_EQ(g.TheGame.State.TrackName, c.onStart);
    ChooseTrack("");
  }
}

TEST_F(MenuHandler, StartRacesTheDemoTrackOrReportsWhyNot) {
  DataFixture data;
  data.WriteCatalogue("Demo");
  data.WriteTrackMaps("Demo", 7);
  TForm1 g;
  g.FormCreate(&g);
  g.TheGame.State.TrackName = "Other";
  g.TheGame.State.KeySelect = true;
  // No settings file yet: the race does not start and the menu runs on.
  EXPECT_THROW(g.menuTimer(&g), EConvertError);
  EXPECT_FALSE(g.TheGame.State.KeySelect);
  EXPECT_EQ(g.TheGame.State.TrackName, "demo");
  EXPECT_FALSE(g.TheGame.State.RaceActive);
  EXPECT_TRUE(g.menu.Enabled());

  std::string settings = "[Allg]\nEnerM=900\nstarX=256\nstarY=512\nangle=0\nLapanz=2\n[Gegner]\n";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      // Appended piece by piece: GCC 12 warns falsely (-Wstringop-overflow) about a chain of "+".
      settings += 'L';
      settings += std::to_string(i);
      settings += 'C';
      settings += std::to_string(j);
      settings += "=0\n";
    }
  data.Write("track/demo.ini", settings);
  g.TheGame.State.KeySelect = true;
  g.menuTimer(&g);
  EXPECT_TRUE(g.TheGame.State.RaceActive);
  EXPECT_FALSE(g.menu.Enabled());
  EXPECT_EQ(g.TheGame.State.Energy, 900);
}

// ---- every handler at the edges of the state ----

// A game window after a real start-up on tiny data (every map byte 7, so the
// ground is palette colour 0x070707), whose pictures are then replaced by the
// solid blocks of the frame's tests (present/present_fixture.h).
class WindowFrame : public ::testing::Test {
protected:
  WindowFrame() {
    BuildByteCosTab();  // the program builds it before the window exists
    data.WriteCatalogue();
    data.WriteTrackMaps("Demo", 7);
    f.FormCreate(&f);
    f.TheGame.Pictures.BmpSky = Solid(320, 40, kSky);
    f.TheGame.Pictures.BmpPlayer = Solid(20, 10, kPlayer);
    f.TheGame.Pictures.BmpShadow = Solid(20, 4, kShadow);
    for (int i = 0; i < 11; ++i) f.TheGame.Pictures.BmpBoom[size_t(i)] = Solid(8, 8, BoomColour(i));
    for (int i = 0; i < 10; ++i) f.TheGame.Pictures.BmpDigit[size_t(i)] = Solid(2, 2, DigitColour(i));
    f.TheGame.Pictures.BmpDigit[10] = Solid(2, 2, kSeparator);
    // Labels and the dial out of the way: nothing drawn for them.
    for (TBitmap* b : {&f.TheGame.Pictures.BmpEnergy, &f.TheGame.Pictures.BmpBestLabel, &f.TheGame.Pictures.BmpPosLabel, &f.TheGame.Pictures.BmpDistanceLabel, &f.TheGame.Pictures.BmpPreviousLabel,
                       &f.TheGame.Pictures.BmpLapLabel, &f.TheGame.Pictures.BmpTacho, &f.TheGame.Pictures.BmpSlash, &f.TheGame.Pictures.BmpPlus, &f.TheGame.Pictures.BmpMinus, &f.TheGame.Pictures.BmpTitle,
                       &f.TheGame.Pictures.BmpNotice})
      *b = TBitmap();
    f.TheGame.State.ShowTitle = f.TheGame.State.ShowStart = f.TheGame.State.ShowStartSel = f.TheGame.State.ShowOptions = f.TheGame.State.ShowExit = false;
  }

  void Paint() { f.PaintingTimer(&f); }

  DataFixture data;
  TForm1 f;
};

// Every integer at the lowest and the highest value a saved state may give
// it (one at a time, then all at once), through every handler, with every key
// held; the sanitizer build stops the test at any overflow. (A lap past the
// track's count shows "GAME OVER" on standard error, as it should.)
using Table = std::array<std::array<int32_t, 8>, 8>;

// Sets the variable (every cell of a table) to the edge of its range.
void SetTo(TForm1& f, const StateRange& range, bool high) {
  const int32_t value = high ? range.high : range.low;
  ForEachStateVariable(f.TheGame.State, [&](const char* name, auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    if (std::string_view(name) != range.name) return;
    if constexpr (std::is_same_v<T, int32_t>) {
      variable = value;
    } else if constexpr (std::is_same_v<T, Table>) {
      for (auto& row : variable) row.fill(value);
    }
  });
}

class HandlersAtStateEdges : public WindowFrame {
protected:
  HandlersAtStateEdges() : started_(f.TheGame.State) {}

  // The state after the start-up, then a race with every key held, jumping
  // and boosting, crashed or not, so that every piece of the step and the
  // frame runs.
  void Racing(bool crashed) {
    f.TheGame.State = started_;
    f.TheGame.State.PosX = 8000, f.TheGame.State.PosY = 8000, f.TheGame.State.Angle = 1536;
    f.TheGame.State.RaceActive = true;
    f.TheGame.State.Crashed = crashed;
    f.TheGame.State.Jumping = true;
    f.TheGame.State.Boosting = true;
    f.TheGame.State.KeyLeft = f.TheGame.State.KeyRight = f.TheGame.State.KeyUp = f.TheGame.State.KeyDown = true;
    f.TheGame.State.KeyStrafeLeft = f.TheGame.State.KeyStrafeRight = f.TheGame.State.KeyPitchUp = f.TheGame.State.KeyPitchDown = true;
    f.TheGame.State.LapCount = 3;
  }

  // Every handler once, the frame twice (a step between); the frame must end
  // its rows of digits, so DigitX is back at 0, whatever it was.
  void RunHandlers(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NO_THROW(Paint());
    EXPECT_EQ(f.TheGame.State.DigitX, 0);
    EXPECT_NO_THROW(f.Timer1Timer(&f));
    EXPECT_NO_THROW(f.ZaehlerTimer(&f));
    EXPECT_NO_THROW(Paint());
    f.TheGame.State.RaceActive = false;
    f.TheGame.State.KeySelect = false;  // no race start from the menu: it would read the settings
    EXPECT_NO_THROW(f.menuTimer(&f));
  }

private:
  GameState started_;
};

TEST_F(HandlersAtStateEdges, EachIntegerAtEitherEndOfItsRange) {
  for (const StateRange& range : StateRanges()) {
    for (bool high : {false, true}) {
      for (bool crashed : {false, true}) {
        Racing(crashed);
        SetTo(f, range, high);
        RunHandlers(std::string(range.name) + (high ? " highest" : " lowest") + (crashed ? ", crashed" : ""));
      }
    }
  }
}

TEST_F(HandlersAtStateEdges, EveryIntegerAtOnceAtEitherEnd) {
  for (bool high : {false, true}) {
    for (bool crashed : {false, true}) {
      Racing(crashed);
      for (const StateRange& range : StateRanges()) SetTo(f, range, high);
      RunHandlers(std::string(high ? "all highest" : "all lowest") + (crashed ? ", crashed" : ""));
    }
  }
}

}  // namespace
