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
    s.RaceActive = true;
    f.menu.SetEnabled(false);
    s.WallsSolid = true;
    s.EnergyMax = 1000;
    s.Energy = 1000;
    s.LapCount = 3;
    s.PosX = 100000;
    s.PosY = 100000;
    s.Angle = 0;
    s.SafeX = s.PosX;
    s.SafeY = s.PosY;
    Probes(160);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) {
    s.ProbeAhead = ahead;
    s.ProbeLeft = left;
    s.ProbeRight = right;
  }

  void Step(int times = 1) {
    for (int i = 0; i < times; ++i) f.Timer1Timer(&f);
  }

  // The game's own step alone, without the window's handler around it.
  StepEvents StepOnce() { return SimulationStep(s, ControlsOf(s), ProbesOf(s)); }

  TForm1 f;
  GameState& s = f.TheGame.State;
};

TEST_F(StepHandler, RunningOutOfEnergyWrecksTheVehicleAndTheMenuReturnsFortyStepsLater) {
  s.Energy = 10;
  Step();
  EXPECT_EQ(s.EnergyPercent, 1);
  EXPECT_FALSE(s.Crashed);

  s.Energy = 9;
  Step();
  EXPECT_EQ(s.EnergyPercent, 0);
  EXPECT_TRUE(s.Crashed);
  EXPECT_EQ(s.AnimFrame, 0) << "the energy crash counts from the next step on";
  int steps = 0;
  while (s.RaceActive && steps < 100) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, 40);
  EXPECT_EQ(s.AnimFrame, 40);
  EXPECT_TRUE(f.menu.Enabled());
  EXPECT_TRUE(s.ShowStart && s.ShowStartSel && s.ShowOptions && s.ShowExit);

  // From then on the steps leave everything alone.
  const int32_t x = s.PosX, energy = s.Energy;
  s.KeyUp = true;
  Step(5);
  EXPECT_EQ(s.PosX, x);
  EXPECT_EQ(s.Energy, energy);
  EXPECT_EQ(s.AnimFrame, 40);
}

TEST_F(StepHandler, TheStepOpensNoBoxAndLeavesTheMenuTimerToTheWindow) {
  s.LapCount = 1;
  s.Lap = s.LapCrossings = 1;
  s.Checkpoint = 7;
  Probes(193);
  ::testing::internal::CaptureStderr();
  const StepEvents e = StepOnce();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no GAME OVER box from the step itself";
  EXPECT_TRUE(e.finished);
  EXPECT_FALSE(s.RaceActive);
  EXPECT_FALSE(f.menu.Enabled()) << "the timer is the window's business";
  EXPECT_TRUE(s.ShowStartSel && s.ShowStart && s.ShowOptions && s.ShowExit);

  // The window's handler makes the same step and does both.
  s.RaceActive = true;
  s.Lap = s.LapCrossings = 1;
  s.Checkpoint = 7;
  ::testing::internal::CaptureStderr();
  Step();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("GAME OVER"), std::string::npos);
  EXPECT_TRUE(f.menu.Enabled());
}

TEST_F(StepHandler, TheFinishingCrossingEndsTheRaceWithOneGameOverBox) {
  s.LapCount = 3;
  s.Lap = 3;
  s.LapCrossings = 3;
  s.Checkpoint = 7;
  s.ShowStartSel = s.ShowStart = s.ShowOptions = s.ShowExit = false;
  Probes(193);
  testing::internal::CaptureStderr();
  Step(5);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.Lap, 4);
  EXPECT_FALSE(s.RaceActive);
  EXPECT_TRUE(f.menu.Enabled());
  EXPECT_TRUE(s.ShowStart && s.ShowStartSel && s.ShowOptions && s.ShowExit);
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
    state.TrackName = "demo";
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
  GameState& state = f.TheGame.State;
};

TEST_F(StartRaceHandler, ReadsTheSettingsAndHandsOverFromTheMenu) {
  SettingsText s;
  s.allg[0].second = " +800 ";  // blanks and a plus sign convert
  s.allg[1].second = "$C800";   // so does the run time's hexadecimal
  WriteSettings(s);
  ASSERT_EQ(Start(), "");
  EXPECT_EQ(state.EnergyMax, 800);
  EXPECT_EQ(state.Energy, 800);
  EXPECT_EQ(state.PosX, 51200);
  EXPECT_EQ(state.PosY, 76800);
  EXPECT_EQ(state.Angle, 512);
  EXPECT_EQ(state.SafeX, 51200);
  EXPECT_EQ(state.SafeY, 76800);
  EXPECT_EQ(state.LapCount, 3);
  EXPECT_EQ(state.HudLapTotal, 4) << "the display shows the laps raced: the first pass of the line counts none";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(state.RivalTimes[size_t(i)][size_t(j)], s.rival(i, j));
  EXPECT_TRUE(state.RaceActive);
  EXPECT_FALSE(f.menu.Enabled());
  EXPECT_FALSE(state.ShowTitle || state.ShowStart || state.ShowStartSel || state.ShowOptions || state.ShowOptionsSel ||
               state.ShowExit || state.ShowExitSel);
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
    state.EnergyMax = 1000;
    state.PosX = 8000;
    state.LapCount = 99;
    for (auto& row : state.RivalTimes) row.fill(-1);
    SettingsText s;
    c.change(s);
    WriteSettings(s);
    EXPECT_EQ(Start(), c.message);
    EXPECT_EQ(state.EnergyMax, c.energyMax);
    EXPECT_EQ(state.PosX, c.posX);
    EXPECT_EQ(state.LapCount, c.lapCount);
    EXPECT_FALSE(state.RaceActive);
    EXPECT_TRUE(f.menu.Enabled());
    EXPECT_TRUE(state.ShowStartSel);
    if (s.skipRival == "L3C5") {
      EXPECT_EQ(state.RivalTimes[3][4], s.rival(3, 4)) << "the keys read before the missing one stay";
      EXPECT_EQ(state.RivalTimes[3][5], -1);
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
  EXPECT_EQ(state.EnergyMax, 800) << "the settings read stay";
  EXPECT_FALSE(state.RaceActive);

  data.WritePicture("Track\\Demoz.bmp", 0x00FF00, 0x0000FF);
  std::filesystem::remove(data.PathOf("Track\\DemoH.bmp"));
  EXPECT_EQ(Start().rfind("Track\\demoH.bmp: ", 0), 0u) << "the height map names itself";
  EXPECT_EQ(f.TheGame.Pictures.BmpSky.At(0, 0), 0x0000FFu) << "the new sky stays";
  EXPECT_FALSE(state.RaceActive);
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
  TempFolder data("record", TempFolder::kAsDataFolder);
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
    TempFolder data("record", TempFolder::kAsDataFolder);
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
  TempFolder data("record", TempFolder::kAsDataFolder);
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
    s.ShowStartSel = true;
    s.Angle = 0;
    s.PosX = 1000;
    s.PosY = 1000;
  }
  ~MenuHandler() override { Application.Reset(); }
  void Tick() { f.menuTimer(&f); }
  TForm1 f;
  GameState& s = f.TheGame.State;
};

TEST_F(MenuHandler, TheCaptionShowsTheCameraBeforeTheTick) {
  s.Angle = 1536;
  s.PosX = 8000;
  s.PosY = 8000;
  Tick();
  EXPECT_EQ(f.Caption(), "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_TRUE(s.ShowTitle);
  EXPECT_EQ(s.MenuPhase, 1);
  EXPECT_EQ(s.PosY, 8000 + 2 * SinTab[1536]) << "two cells forward along the heading";
}

TEST_F(MenuHandler, OptionsDoesNothingAndExitEndsTheProgram) {
  s.ShowStartSel = false;
  s.ShowOptionsSel = true;
  s.KeySelect = true;
  Tick();
  EXPECT_FALSE(s.KeySelect);
  EXPECT_FALSE(Application.Terminated());
  EXPECT_FALSE(s.RaceActive);
  s.ShowOptionsSel = false;
  s.ShowExitSel = true;
  s.KeySelect = true;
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
    GameState& state = g.TheGame.State;
    g.FormCreate(&g);
    EXPECT_EQ(state.TrackName, c.atStartUp);
    state.KeySelect = true;
    // No settings file: the race does not start, the name is set all the same.
    EXPECT_THROW(g.menuTimer(&g), EConvertError);
    EXPECT_EQ(state.TrackName, c.onStart);
    ChooseTrack("");
  }
}

TEST_F(MenuHandler, StartRacesTheDemoTrackOrReportsWhyNot) {
  DataFixture data;
  data.WriteCatalogue("Demo");
  data.WriteTrackMaps("Demo", 7);
  TForm1 g;
  GameState& state = g.TheGame.State;
  g.FormCreate(&g);
  state.TrackName = "Other";
  state.KeySelect = true;
  // No settings file yet: the race does not start and the menu runs on.
  EXPECT_THROW(g.menuTimer(&g), EConvertError);
  EXPECT_FALSE(state.KeySelect);
  EXPECT_EQ(state.TrackName, "demo");
  EXPECT_FALSE(state.RaceActive);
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
  state.KeySelect = true;
  g.menuTimer(&g);
  EXPECT_TRUE(state.RaceActive);
  EXPECT_FALSE(g.menu.Enabled());
  EXPECT_EQ(state.Energy, 900);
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
    Catalogue& pictures = f.TheGame.Pictures;
    pictures.BmpSky = Solid(320, 40, kSky);
    pictures.BmpPlayer = Solid(20, 10, kPlayer);
    pictures.BmpShadow = Solid(20, 4, kShadow);
    for (int i = 0; i < 11; ++i) pictures.BmpBoom[size_t(i)] = Solid(8, 8, BoomColour(i));
    for (int i = 0; i < 10; ++i) pictures.BmpDigit[size_t(i)] = Solid(2, 2, DigitColour(i));
    pictures.BmpDigit[10] = Solid(2, 2, kSeparator);
    // Labels and the dial out of the way: nothing drawn for them.
    for (TBitmap* b : {&pictures.BmpEnergy, &pictures.BmpBestLabel, &pictures.BmpPosLabel, &pictures.BmpDistanceLabel,
                       &pictures.BmpPreviousLabel, &pictures.BmpLapLabel, &pictures.BmpTacho, &pictures.BmpSlash,
                       &pictures.BmpPlus, &pictures.BmpMinus, &pictures.BmpTitle, &pictures.BmpNotice})
      *b = TBitmap();
    s.ShowTitle = s.ShowStart = s.ShowStartSel = s.ShowOptions = s.ShowExit = false;
  }

  void Paint() { f.PaintingTimer(&f); }

  DataFixture data;
  TForm1 f;
  GameState& s = f.TheGame.State;
};

// Every integer at the lowest and the highest value a saved state may give
// it (one at a time, then all at once), through every handler, with every key
// held; the sanitizer build stops the test at any overflow. (A lap past the
// track's count shows "GAME OVER" on standard error, as it should.)
using Table = std::array<std::array<int32_t, 8>, 8>;

// Sets the variable (every cell of a table) to the edge of its range.
void SetTo(GameState& s, const StateRange& range, bool high) {
  const int32_t value = high ? range.high : range.low;
  ForEachStateVariable(s, [&](const char* name, auto& variable) {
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
  HandlersAtStateEdges() : started_(s) {}

  // The state after the start-up, then a race with every key held, jumping
  // and boosting, crashed or not, so that every piece of the step and the
  // frame runs.
  void Racing(bool crashed) {
    s = started_;
    s.PosX = 8000, s.PosY = 8000, s.Angle = 1536;
    s.RaceActive = true;
    s.Crashed = crashed;
    s.Jumping = true;
    s.Boosting = true;
    s.KeyLeft = s.KeyRight = s.KeyUp = s.KeyDown = true;
    s.KeyStrafeLeft = s.KeyStrafeRight = s.KeyPitchUp = s.KeyPitchDown = true;
    s.LapCount = 3;
  }

  // Every handler once, the frame twice (a step between); the frame must end
  // its rows of digits, so DigitX is back at 0, whatever it was.
  void RunHandlers(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NO_THROW(Paint());
    EXPECT_EQ(s.DigitX, 0);
    EXPECT_NO_THROW(f.Timer1Timer(&f));
    EXPECT_NO_THROW(f.ZaehlerTimer(&f));
    EXPECT_NO_THROW(Paint());
    s.RaceActive = false;
    s.KeySelect = false;  // no race start from the menu: it would read the settings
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
        SetTo(s, range, high);
        RunHandlers(std::string(range.name) + (high ? " highest" : " lowest") + (crashed ? ", crashed" : ""));
      }
    }
  }
}

TEST_F(HandlersAtStateEdges, EveryIntegerAtOnceAtEitherEnd) {
  for (bool high : {false, true}) {
    for (bool crashed : {false, true}) {
      Racing(crashed);
      for (const StateRange& range : StateRanges()) SetTo(s, range, high);
      RunHandlers(std::string(high ? "all highest" : "all lowest") + (crashed ? ", crashed" : ""));
    }
  }
}

}  // namespace
