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

#include <filesystem>
#include <string>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "present/present_fixture.h"
#include "present/state_edges.h"
#include "race/race_fixture.h"
#include "race/record_failures.h"
#include "race/settings_failures.h"
#include "race/settings_text.h"
#include "race/vehicle_step.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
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
    PutInMidRace(s);  // race/race_fixture.h
    f.menu.SetEnabled(false);
  }

  void Probes(int32_t ahead, int32_t left = 160, int32_t right = 160) { SetProbes(s, ahead, left, right); }

  void Step(int times = 1) {
    for (int i = 0; i < times; ++i) f.Timer1Timer(&f);
  }

  // The game's own step alone, without the window's handler around it.
  StepEvents StepOnce() { return SimulationStep(s, ControlsOf(s), ProbesOf(s)); }

  TForm1 f;
  GameState& s = f.TheGame.state;
};

TEST_F(StepHandler, RunningOutOfEnergyWrecksTheVehicleAndTheMenuReturnsFortyStepsLater) {
  RunOutOfEnergy(s, [&] { Step(); });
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
  OneCrossingFromTheFinish(s, 1);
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
  OneCrossingFromTheFinish(s);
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
  GameState& state = f.TheGame.state;
};

TEST_F(StartRaceHandler, ReadsTheSettingsAndHandsOverFromTheMenu) {
  const SettingsText s = ConvertedSettings();
  WriteSettings(s);
  ASSERT_EQ(Start(), "");
  ExpectTheSettingsTaken(state, s);
  EXPECT_FALSE(f.menu.Enabled());
}

TEST_F(StartRaceHandler, EachBadSettingStopsTheStartAtItsKeyAndKeepsWhatCameBefore) {
  ForEachSettingsFailure(
      state, [&](const SettingsText& s) { WriteSettings(s); }, [&] { return Start(); },
      [&] { EXPECT_TRUE(f.menu.Enabled()); });
}

TEST_F(StartRaceHandler, AMissingSkyKeepsTheOldSkyAndMissingMapsStopTheStart) {
  const Catalogue& pictures = f.TheGame.pictures;
  WriteSettings(SettingsText{});
  std::filesystem::remove(data.PathOf("Track\\Demoz.bmp"));
  const int skyWidth = pictures.BmpSky.Width();
  ASSERT_GT(skyWidth, 0);
  EXPECT_EQ(Start(), "Datei Track\\demoz.bmp kann nicht geöffnet werden");
  EXPECT_EQ(pictures.BmpSky.Width(), skyWidth);
  EXPECT_EQ(state.EnergyMax, 800) << "the settings read stay";
  EXPECT_FALSE(state.RaceActive);

  data.WritePicture("Track\\Demoz.bmp", 0x00FF00, 0x0000FF);
  std::filesystem::remove(data.PathOf("Track\\DemoH.bmp"));
  EXPECT_EQ(Start().rfind("Track\\demoH.bmp: ", 0), 0u) << "the height map names itself";
  EXPECT_EQ(pictures.BmpSky.At(0, 0), 0x0000FFu) << "the new sky stays";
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

void Close(TForm1& f) {
  bool canClose = true;
  f.FormCloseQuery(&f, canClose);
  EXPECT_TRUE(canClose) << "the close handler never refuses by itself";
}

TEST_F(CloseHandler, ANewFileHoldsTheSixtyFourEntriesInOrder) {
  TempFolder data("record", TempFolder::AsDataFolder);
  std::filesystem::create_directories(data.Root() / "track");
  TForm1 f;
  f.TheGame.state.CpTimes[2][5] = 12340;
  f.TheGame.state.CpTimes[7][7] = -5;
  Close(f);
  EXPECT_EQ(ReadFile(data.Root() / "track" / "last.ini"), NewRecordText());
}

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
  ForEachRecordFailure([](const std::string& reason) {
    TForm1 f;
    const CloseReport report = CloseAndReport(f);
    EXPECT_EQ(report.box, reason + ".\n");
    EXPECT_EQ(report.exitCode, 1);
  });
}

// The player's folder made for the record, or the reason it cannot be
// (race/record_failures.h), shown in the box, the status 1 after it.
TEST_F(CloseHandler, ThePlayersFolderIsMadeForTheRecordOrTheReasonItCannotBeIsGiven) {
  TempFolder data("record", TempFolder::AsDataFolder);
  TempFolder xdg("record-xdg");
  ForEachPlayersFolderCase(data.Root(), xdg.Root(), [](const std::string& reason) {
    TForm1 f;
    f.TheGame.state.CpTimes[1][2] = 4321;
    const CloseReport report = CloseAndReport(f);
    EXPECT_EQ(report.box, reason.empty() ? "" : reason + ".\n");
    EXPECT_EQ(report.exitCode, reason.empty() ? 0 : 1);
  });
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
  GameState& s = f.TheGame.state;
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
    GameState& state = g.TheGame.state;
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
  GameState& state = g.TheGame.state;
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
    Catalogue& pictures = f.TheGame.pictures;
    PutSolidPictures(pictures);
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
  GameState& s = f.TheGame.state;
};

// Every integer at the lowest and the highest value a saved state may give
// it (one at a time, then all at once: present/state_edges.h), through every
// handler, with every key held; the sanitizer build stops the test at any
// overflow. (A lap past the track's count shows "GAME OVER" on standard
// error, as it should.)
class HandlersAtStateEdges : public WindowFrame {
protected:
  HandlersAtStateEdges() : started_(s) {}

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

  GameState started_;
};

TEST_F(HandlersAtStateEdges, EachIntegerAtEitherEndOfItsRange) {
  ForEachIntegerAtAnEnd(s, started_, [&](const std::string& what) { RunHandlers(what); });
}

TEST_F(HandlersAtStateEdges, EveryIntegerAtOnceAtEitherEnd) {
  EveryIntegerAtOnceAtEitherEnd(s, started_, [&](const std::string& what) { RunHandlers(what); });
}

}  // namespace
