// The title menu's tick on a game state: the caption readout, the camera's
// phases with the random pick, the highlight moves and what Enter or Space
// chooses. (What the window makes of a tick, its caption, the program's end
// and the race start: tests/shell/handler_test.cpp.)
#include <gtest/gtest.h>

#include <set>

#include "platform/application.h"
#include "present/title_menu.h"
#include "race/game_state.h"
#include "world/tables.h"

namespace {

// The literals pin the layout, including the two blanks before A and the blank kept after "T:".
// The second row shows that negative and large coordinates go in as they are, with no padding and
// no limit.
TEST(MenuCaption, ReadsTheCameraWithNothingAfterT) {
  EXPECT_EQ(MenuCaption(1536, 8000, 8000, 0), "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_EQ(MenuCaption(3, -5, 262144, 250), "  A: 3 T:  X: -5 Y: 262144 G: 250");
}

class Menu : public ::testing::Test {
protected:
  Menu() {
    BuildTables();
    s.ShowStartSel = true;
    s.Angle = 0;
    s.PosX = 1000;
    s.PosY = 1000;
  }
  ~Menu() override { Application.Reset(); }
  MenuTickResult Tick() { return MenuTick(s); }
  GameState s;
};

TEST_F(Menu, TheCaptionShowsTheCameraBeforeTheTick) {
  s.Angle = 1536;
  s.PosX = 8000;
  s.PosY = 8000;
  EXPECT_EQ(Tick().caption, "  A: 1536 T:  X: 8000 Y: 8000 G: 0");
  EXPECT_TRUE(s.ShowTitle);
  EXPECT_EQ(s.MenuPhase, 1);
  EXPECT_EQ(s.PosY, 8000 + 2 * SinTab[1536]) << "two cells forward along the heading";
}

TEST_F(Menu, PhasesTurnTheCameraAndTheSkyWithARandomPickAtTwenty) {
  struct Case {
    int32_t before, after, turn, sky;
  };
  const Case cases[] = {{0, 1, 0, 0},     {49, 50, 0, 0},    {50, 51, 4, -3},   {148, 149, 4, -3},
                        {149, 150, 0, 0}, {150, 151, -4, 3}, {248, 249, -4, 3}, {249, 250, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    s.MenuPhase = c.before;
    s.Angle = 2046;
    s.SkyScroll = 0;
    s.PosX = 0;
    Tick();
    EXPECT_EQ(s.MenuPhase, c.after);
    EXPECT_EQ(s.Angle, 2046 + c.turn) << "the heading is reduced only by the next frame";
    EXPECT_EQ(s.SkyScroll, c.sky);
    EXPECT_EQ(s.PosX, 2 * CosTab[2046]) << "the step uses the heading before the turn";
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
      s.MenuPhase = before;
      s.Angle = 100;
      s.SkyScroll = 0;
      Tick();
      picks.insert(s.MenuTurn);
      EXPECT_EQ(s.MenuPhase, s.MenuTurn == 1 ? 51 : 20);
      EXPECT_EQ(s.Angle, s.MenuTurn == 1 ? 104 : 100);
      EXPECT_EQ(s.SkyScroll, s.MenuTurn == 1 ? -3 : 0);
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
  const Case cases[] = {{Start, true, false, Start},    {Start, false, true, Options}, {Options, true, false, Start},
                        {Options, false, true, Exit},   {Exit, true, false, Options},  {Exit, false, true, Exit},
                        {Options, true, true, Options}, {Start, true, true, Options},  {Exit, true, true, Exit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " up " << c.up << " down " << c.down);
    s.ShowStartSel = c.from == Start;
    s.ShowOptionsSel = c.from == Options;
    s.ShowExitSel = c.from == Exit;
    s.KeyUp = c.up;
    s.KeyDown = c.down;
    Tick();
    EXPECT_FALSE(s.KeyUp || s.KeyDown) << "the menu takes the keys";
    EXPECT_EQ(s.ShowStartSel, c.to == Start);
    EXPECT_EQ(s.ShowOptionsSel, c.to == Options);
    EXPECT_EQ(s.ShowExitSel, c.to == Exit);
  }
}

TEST_F(Menu, OptionsDoesNothingAndExitAsksToEndTheProgram) {
  s.ShowStartSel = false;
  s.ShowOptionsSel = true;
  s.KeySelect = true;
  const MenuTickResult options = Tick();
  EXPECT_FALSE(s.KeySelect);
  EXPECT_TRUE(options.chosen);
  EXPECT_FALSE(options.endProgram);
  EXPECT_FALSE(options.startRace);
  EXPECT_FALSE(s.RaceActive);
  s.ShowOptionsSel = false;
  s.ShowExitSel = true;
  s.KeySelect = true;
  const MenuTickResult exit = Tick();
  EXPECT_TRUE(exit.endProgram);
  EXPECT_FALSE(exit.startRace);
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
