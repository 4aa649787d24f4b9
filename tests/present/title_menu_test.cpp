// The title menu: the caption readout, the camera's phases with the random
// pick, the highlight moves and what Enter or Space chooses.
#include <gtest/gtest.h>

#include <set>

#include "platform/application.h"
#include "platform/errors.h"
#include "present/title_menu.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/track_choice.h"
#include "world/tables.h"

namespace {

TEST(MenuCaption, ReadsTheCameraWithNothingAfterT) {
  EXPECT_EQ(MenuCaption(1536, 8000, 8000, 0), "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_EQ(MenuCaption(3, -5, 262144, 250), "  A: 3 T:  X: -5 Y: 262144 G: 250");
}

class Menu : public ::testing::Test {
protected:
  Menu() {
    BuildTables();
    f.ShowStartSel = true;
    f.Angle = 0;
    f.PosX = 1000;
    f.PosY = 1000;
  }
  ~Menu() override { Application.Reset(); }
  void Tick() { f.menuTimer(&f); }
  TForm1 f;
};

TEST_F(Menu, TheCaptionShowsTheCameraBeforeTheTick) {
  f.Angle = 1536;
  f.PosX = 8000;
  f.PosY = 8000;
  Tick();
  EXPECT_EQ(f.Caption(), "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_TRUE(f.ShowTitle);
  EXPECT_EQ(f.MenuPhase, 1);
  EXPECT_EQ(f.PosY, 8000 + 2 * SinTab[1536]) << "two cells forward along the heading";
}

TEST_F(Menu, PhasesTurnTheCameraAndTheSkyWithARandomPickAtTwenty) {
  struct Case {
    int32_t before, after, turn, sky;
  };
  const Case cases[] = {{0, 1, 0, 0},     {49, 50, 0, 0},    {50, 51, 4, -3},  {148, 149, 4, -3},
                        {149, 150, 0, 0}, {150, 151, -4, 3}, {248, 249, -4, 3}, {249, 250, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    f.MenuPhase = c.before;
    f.Angle = 2046;
    f.SkyScroll = 0;
    f.PosX = 0;
    Tick();
    EXPECT_EQ(f.MenuPhase, c.after);
    EXPECT_EQ(f.Angle, 2046 + c.turn) << "the heading is reduced only by the next frame";
    EXPECT_EQ(f.SkyScroll, c.sky);
    EXPECT_EQ(f.PosX, 2 * CosTab[2046]) << "the step uses the heading before the turn";
  }
  // At 19 and after 250 the counter lands on 20 and a pick is made from the
  // time of day: 0 stays on a straight run, 1 starts the right sweep at once.
  std::set<int32_t> picks;
  for (int64_t timeOfDay = 0; timeOfDay < 40 && picks.size() < 2; ++timeOfDay) {
    for (int32_t before : {19, 250}) {
      Application.Reset();
      PlatformOptions o;
      o.startTimeOfDayMs = timeOfDay;
      Application.SetBackend(MakeHeadlessBackend(o));
      f.MenuPhase = before;
      f.Angle = 100;
      f.SkyScroll = 0;
      Tick();
      picks.insert(f.MenuTurn);
      EXPECT_EQ(f.MenuPhase, f.MenuTurn == 1 ? 51 : 20);
      EXPECT_EQ(f.Angle, f.MenuTurn == 1 ? 104 : 100);
      EXPECT_EQ(f.SkyScroll, f.MenuTurn == 1 ? -3 : 0);
    }
  }
  EXPECT_EQ(picks, (std::set<int32_t>{0, 1}));
}

TEST_F(Menu, ArrowsMoveTheHighlightByOneButton) {
  enum Sel { Start, Options, Exit };
  struct Case {
    Sel from;
    bool up, down;
    Sel to;
  };
  const Case cases[] = {{Start, true, false, Start},   {Start, false, true, Options},  {Options, true, false, Start},
                        {Options, false, true, Exit},  {Exit, true, false, Options},   {Exit, false, true, Exit},
                        {Options, true, true, Options}, {Start, true, true, Options}, {Exit, true, true, Exit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " up " << c.up << " down " << c.down);
    f.ShowStartSel = c.from == Start;
    f.ShowOptionsSel = c.from == Options;
    f.ShowExitSel = c.from == Exit;
    f.KeyUp = c.up;
    f.KeyDown = c.down;
    Tick();
    EXPECT_FALSE(f.KeyUp || f.KeyDown) << "the menu takes the keys";
    EXPECT_EQ(f.ShowStartSel, c.to == Start);
    EXPECT_EQ(f.ShowOptionsSel, c.to == Options);
    EXPECT_EQ(f.ShowExitSel, c.to == Exit);
  }
}

TEST_F(Menu, OptionsDoesNothingAndExitEndsTheProgram) {
  f.ShowStartSel = false;
  f.ShowOptionsSel = true;
  f.KeySelect = true;
  Tick();
  EXPECT_FALSE(f.KeySelect);
  EXPECT_FALSE(Application.Terminated());
  EXPECT_FALSE(f.RaceActive);
  f.ShowOptionsSel = false;
  f.ShowExitSel = true;
  f.KeySelect = true;
  Tick();
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(Menu, TheChosenTrackShowsFromTheStartUpAndStartRacesIt) {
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
    EXPECT_EQ(g.TrackName, c.atStartUp);
    g.KeySelect = true;
    // No settings file: the race does not start, the name is set all the same.
    EXPECT_THROW(g.menuTimer(&g), EConvertError);
    EXPECT_EQ(g.TrackName, c.onStart);
    ChooseTrack("");
  }
}

TEST_F(Menu, StartRacesTheDemoTrackOrReportsWhyNot) {
  DataFixture data;
  data.WriteCatalogue("Demo");
  data.WriteTrackMaps("Demo", 7);
  TForm1 g;
  g.FormCreate(&g);
  g.TrackName = "Other";
  g.KeySelect = true;
  // No settings file yet: the race does not start and the menu runs on.
  EXPECT_THROW(g.menuTimer(&g), EConvertError);
  EXPECT_FALSE(g.KeySelect);
  EXPECT_EQ(g.TrackName, "demo");
  EXPECT_FALSE(g.RaceActive);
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
  g.KeySelect = true;
  g.menuTimer(&g);
  EXPECT_TRUE(g.RaceActive);
  EXPECT_FALSE(g.menu.Enabled());
  EXPECT_EQ(g.Energy, 900);
}

// The menu tick as a step of the game state alone: it asks for the race or
// the end of the program and leaves both to the window; its random pick comes
// in only when one is due.
TEST(MenuTickValue, AsksTheWindowAndPicksOnlyWhenDue) {
  BuildTables();
  struct Case {
    const char* what;
    bool startSel, optionsSel, exitSel, select;
    bool startRace, endProgram, chosen;
  };
  const Case cases[] = {
      {"Start chosen", true, false, false, true, true, false, true},
      {"Exit chosen", false, false, true, true, false, true, true},
      {"Options chosen", false, true, false, true, false, false, true},
      {"nothing chosen", true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s;
    s.ShowStartSel = c.startSel;
    s.ShowOptionsSel = c.optionsSel;
    s.ShowExitSel = c.exitSel;
    s.KeySelect = c.select;
    int picks = 0;
    const MenuTickResult r = MenuTick(s, [&picks] { return ++picks, 1; });
    EXPECT_EQ(r.startRace, c.startRace);
    EXPECT_EQ(r.endProgram, c.endProgram);
    EXPECT_EQ(r.chosen, c.chosen);
    EXPECT_TRUE(r.menuShown);
    EXPECT_FALSE(s.KeySelect);
    EXPECT_FALSE(s.RaceActive) << "the race is the window's to start";
    EXPECT_EQ(picks, 0) << "no pick before phase 20";
    EXPECT_EQ(r.caption, "  A: 0 T:  X: 0 Y: 0 G: 0");
  }

  GameState s;
  s.ShowStartSel = true;
  s.MenuPhase = 19;
  int picks = 0;
  const MenuTickResult r = MenuTick(s, [&picks] { return ++picks, 1; });
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(s.MenuTurn, 1);
  EXPECT_EQ(s.MenuPhase, 51) << "pick 1 starts the sweep at once";
  EXPECT_EQ(s.Angle, 4);
  EXPECT_FALSE(r.highlightMoved);
  s.KeyDown = true;
  EXPECT_TRUE(MenuTick(s, [&picks] { return ++picks, 0; }).highlightMoved);
  EXPECT_EQ(picks, 1);
}

}  // namespace
