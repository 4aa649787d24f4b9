// The options page and options.ini: Enter on Options opens the page over the
// gliding camera, the keys move and change its items and each change takes
// effect at once and is remembered; options.ini is read back as written, a
// damaged one is moved aside with its message, the command line's flags win
// for one run, a headless run keeps no file unless told where, and the title
// menu under the page stays as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/message_table.h"
#include "present/title_menu.h"
#include "scoped_env.h"
#include "shell/game_sound.h"
#include "shell/options.h"
#include "shell/player_settings.h"
#include "shell/program.h"
#include "shell/scripted_game.h"
#include "shell/state_json.h"

namespace {

namespace fs = std::filesystem;
using Item = OptionsPage::Item;

// Binary mode keeps every byte as it is on disk, so line ends can be compared exactly. A file that
// cannot be opened gives an empty string rather than an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puts the language back as the tests before found it.
struct KeepLanguage {
  // The language is taken when the object is made, so it has to be declared before the first
  // SetMessageLanguage of a test. The destructor also runs when an ASSERT leaves the test early.
  Language saved = MessageLanguage();
  ~KeepLanguage() { SetMessageLanguage(saved); }
};

class OptionsPageTest : public ScriptedGame {
protected:
  OptionsPageTest() : ScriptedGame("options_player") {}

  // Down to Options at 100, Enter at 200: the page is open from the menu's
  // tick then; `keys` come from 300 on, one every 100 ms.
  TForm1& OpenWith(const std::vector<TKey>& keys, const std::function<void(ScriptedBackend&)>& more = {}) {
    TForm1& game = Begin([&](ScriptedBackend& b) {
      Key(b, 100, VK_DOWN);
      Key(b, 200, VK_RETURN);
      // The script is laid out before the clock runs: key i goes down at 300 + 100 * i, so three
      // keys come at 300, 400 and 500. A test that adds keys must run to a time after the last of
      // them.
      for (size_t i = 0; i < keys.size(); ++i) Key(b, 300 + 100 * int64_t(i), keys[i]);
      // By default `more` is empty, and calling an empty std::function throws, hence the check.
      if (more) more(b);
    });
    // The volume and mute cases read the game's sound through g.sound, so the game gets one here,
    // before any RunTo brings the first key.
    StartGameSoundUnconnected(game.TheGame, false);
    return game;
  }

  // The keys that go down to an item and press Right `rights` times.
  static std::vector<TKey> To(Item item, int rights = 1, TKey change = VK_RIGHT) {
    // The page opens with row 0 chosen, so the row number of an item is also the number of Downs
    // that reach it. Countdown is row 2: To(Item::Countdown) gives Down, Down, Right, at 300, 400
    // and 500 when passed to OpenWith.
    std::vector<TKey> keys(OptionsPage::RowOf(item), VK_DOWN);
    for (int i = 0; i < rights; ++i) keys.push_back(change);
    return keys;
  }

  // Reads options.ini from the disk at each call, so a check sees what the page has written and
  // not what it holds in memory.
  PlayerSettings File() const { return ReadSettingsFile(player.Root()).settings; }

  // As a member it takes the language before the body of the test runs and puts it back after the
  // test, whichever language the page or the test chose meanwhile.
  KeepLanguage language;
};

TEST_F(OptionsPageTest, EnterOnOptionsOpensThePageAndEscapeClosesIt) {
  TForm1& game = OpenWith({VK_ESCAPE});
  OptionsPage& page = game.TheGame.optionsPage;
  // Enter comes at 200, so 190 is the last look at the menu without the page and 210 the first
  // with it.
  RunTo(190);
  EXPECT_FALSE(page.IsOpen());
  RunTo(210);
  EXPECT_TRUE(page.IsOpen()) << "open from the menu's tick that took Enter";
  EXPECT_EQ(page.Chosen(), 0u) << "on the style";
  RunTo(320);
  EXPECT_FALSE(page.IsOpen()) << "Escape goes back to the title menu";
  EXPECT_TRUE(game.TheGame.state.ShowOptionsSel) << "on Options, as it was left";
  EXPECT_EQ(File(), PlayerSettings{}) << "closing keeps the settings: the defaults, nothing changed";
  // The defaults are also what a folder without options.ini gives, so the comparison above cannot
  // show that closing wrote anything; the file being there does.
  EXPECT_TRUE(fs::exists(player.Root() / kOptionsFileName));
}

TEST_F(OptionsPageTest, SpaceOnOptionsDoesWhatItAlwaysDid) {
  // OpenWith would press Enter and open the page, so this test writes its own script: Down to
  // Options, then Space in place of Enter.
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_DOWN);
    Key(b, 200, VK_SPACE);
  });
  RunTo(400);
  EXPECT_FALSE(game.TheGame.optionsPage.IsOpen());
  EXPECT_FALSE(game.TheGame.state.WallsSolid) << "Space made the walls soft, as ever";
}

TEST_F(OptionsPageTest, UpAndDownGoRoundTheItemsAndBackCloses) {
  // The keys fall at 300 to 800: Up to back, Down to 0, Down to 1, Up to 0, Up to back, and Enter
  // there at 800.
  TForm1& game = OpenWith({VK_UP, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_RETURN});
  OptionsPage& page = game.TheGame.optionsPage;
  const size_t back = OptionsPage::Rows().size() - 1;
  std::vector<size_t> chosen;
  RunTo(860, [&](int64_t t) {
    // Looks at the chosen row halfway between two keys, at 350, 450, 550, 650 and 750, once each
    // press has been taken and before the next. The look stops before 850, when Enter has closed
    // the page.
    if (t >= 350 && t <= 750 && t % 100 == 50) chosen.push_back(page.Chosen());
  });
  EXPECT_EQ(chosen, (std::vector<size_t>{back, 0, 1, 0, back})) << "Up from the first goes to back, and round";
  EXPECT_EQ(OptionsPage::Rows()[back].item, Item::Back);
  EXPECT_FALSE(page.IsOpen()) << "Enter on back closes the page";
}

// Each item: the keys that change it, what the game does then and what
// options.ini keeps.
struct ItemCase {
  const char* what;
  std::vector<TKey> keys;
  // The backend is passed along with the game because the window's scale and fullscreen are seen
  // there and not in the game.
  std::function<void(Game&, const ScriptedBackend&)> effect;
  std::function<void(const PlayerSettings&)> kept;
};

TEST_F(OptionsPageTest, EachItemTakesEffectAtOnceAndIsRemembered) {
  // The results count from the defaults. Volume starts at 10, so three Lefts give 7 and two Rights
  // stay at 10. Ghosts start at off and go on to rival, best lap and both, then round, so two
  // Rights give best lap and one Left gives both.
  const std::vector<ItemCase> cases = {
      {"style: modern", To(Item::Style),
       [](Game& g, const ScriptedBackend&) {
         // Modern turns on all three extras of the style: the countdown, the track's name from the
         // start and smooth motion. Each is looked up where the game uses it.
         EXPECT_TRUE(g.countdown.enabled);
         EXPECT_TRUE(g.menuTrack.shownFromStart);
         EXPECT_TRUE(g.optionsPage.InEffect().smooth);
       },
       [](const PlayerSettings& s) { EXPECT_EQ(StyleOf(s), GameStyle::Modern); }},
      {"style: modern, then classic again", To(Item::Style, 2),
       [](Game& g, const ScriptedBackend&) {
         // Two Rights go from classic to modern and back to classic: custom is no stop on the way
         // round.
         EXPECT_FALSE(g.countdown.enabled);
         EXPECT_FALSE(g.menuTrack.shownFromStart);
       },
       [](const PlayerSettings& s) { EXPECT_EQ(s, PlayerSettings{}); }},
      {"smooth motion on", To(Item::Smooth),
       [](Game& g, const ScriptedBackend&) {
         EXPECT_TRUE(g.optionsPage.InEffect().smooth);
         // One extra without the other two is neither preset, so the style reads as custom
         // although nobody chose it.
         EXPECT_EQ(StyleOf(g.optionsPage.InEffect()), GameStyle::Custom);
       },
       [](const PlayerSettings& s) { EXPECT_TRUE(s.smooth); }},
      {"countdown on", To(Item::Countdown), [](Game& g, const ScriptedBackend&) { EXPECT_TRUE(g.countdown.enabled); },
       [](const PlayerSettings& s) { EXPECT_TRUE(s.countdown); }},
      {"volume down three", To(Item::Volume, 3, VK_LEFT),
       [](Game& g, const ScriptedBackend&) { EXPECT_EQ(g.sound->Volume(), 7); },
       [](const PlayerSettings& s) { EXPECT_EQ(s.volume, 7); }},
      {"volume stops at 10", To(Item::Volume, 2),
       [](Game& g, const ScriptedBackend&) { EXPECT_EQ(g.sound->Volume(), 10); },
       [](const PlayerSettings& s) { EXPECT_EQ(s.volume, 10); }},
      {"mute", To(Item::Mute), [](Game& g, const ScriptedBackend&) { EXPECT_TRUE(g.sound->Muted()); },
       [](const PlayerSettings& s) { EXPECT_TRUE(s.mute); }},
      {"ghosts: rival, best lap", To(Item::Ghosts, 2),
       [](Game& g, const ScriptedBackend&) { EXPECT_EQ(g.ghosts.shown, GhostShow::BestLap); },
       [](const PlayerSettings& s) { EXPECT_EQ(s.ghosts, GhostShow::BestLap); }},
      {"ghosts: Left from off is both", To(Item::Ghosts, 1, VK_LEFT),
       [](Game& g, const ScriptedBackend&) { EXPECT_EQ(g.ghosts.shown, GhostShow::Both); },
       [](const PlayerSettings& s) { EXPECT_EQ(s.ghosts, GhostShow::Both); }},
      {"window scale up to what the screen allows", To(Item::Scale, 4),
       [](Game&, const ScriptedBackend& b) { EXPECT_EQ(b.scale, 3); },
       [](const PlayerSettings& s) { EXPECT_EQ(s.scale, 3); }},
      {"fullscreen", To(Item::Fullscreen),
       [](Game&, const ScriptedBackend& b) {
         EXPECT_TRUE(b.fullscreen);
         // Three switches would also end in fullscreen; the count shows that one press asks the
         // window for just one.
         EXPECT_EQ(b.fullscreenToggles, 1);
       },
       [](const PlayerSettings& s) { EXPECT_TRUE(s.fullscreen); }},
      {"language: English", To(Item::Language),
       [](Game& g, const ScriptedBackend&) {
         EXPECT_EQ(MessageLanguage(), Language::English);
         EXPECT_EQ(g.optionsPage.Lines()[0].label, "style") << "the page's own words follow";
         EXPECT_EQ(g.optionsPage.Lines()[OptionsPage::RowOf(Item::Language)].value, "English");
       },
       [](const PlayerSettings& s) { EXPECT_EQ(s.language, Language::English); }},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    // Every case is a new game whose script counts from 0 again, so the clock that RunTo moves on
    // has to go back to 0 with it.
    frame = 0;
    SetMessageLanguage(Language::German);
    // The player's folder is the same for all cases, so the options.ini left by the case before is
    // removed first. On the first round there is none, and fs::remove then just returns false.
    fs::remove(player.Root() / kOptionsFileName);
    TForm1& game = OpenWith(c.keys);
    // Four Rights would go past 3 if nothing held them, so the scale case shows that the page
    // stops at the limit of the screen.
    window->maxScale = 3;
    // The last of n keys goes down at 300 + 100 * (n - 1), so this runs 150 ms past it: one key at
    // 300 is checked at 450.
    RunTo(300 + 100 * int64_t(c.keys.size()) + 50);
    // Closing the page writes the settings too, so the checks below must come while it is still
    // open; only then do they show that each change is written at once.
    ASSERT_TRUE(game.TheGame.optionsPage.IsOpen());
    c.effect(game.TheGame, *window);
    c.kept(File());
    // The next case starts a game of its own, so Form1 lets go of this one first; `game` must not
    // be used after this.
    Form1 = nullptr;
  }
}

// Enter on a race key waits for the next key pressed, which the key is bound
// to: a key of another race key swaps the two, a key the game keeps is
// refused with its reason, Escape leaves it as it was; defaults puts today's
// keys back.
struct BindCase {
  const char* what;
  KeyAction action;
  std::vector<TKey> pressed;  // after Enter on the action's row
  // Gets the default bindings and changes them to what the game should hold afterwards. An empty
  // function body therefore means that the keys stay at the defaults.
  std::function<void(KeyBindings&)> expect;
  std::string refusal;  // in the page's help line afterwards
};

TEST_F(OptionsPageTest, EnterOnARaceKeyBindsTheNextKeyPressed) {
  // Brake is on Down by default, so binding it to Up hands Down to the race key that had Up. In
  // the last case the Downs lead from the throttle's row to the defaults; a row added between the
  // two needs one more Down.
  const std::vector<BindCase> cases = {
      {"throttle on W", KeyAction::Throttle, {'W'}, [](KeyBindings& k) { k.Bind(KeyAction::Throttle, 'W'); }, ""},
      {"brake on Up: the two swap",
       KeyAction::Brake,
       {VK_UP},
       [](KeyBindings& k) { k.Bind(KeyAction::Brake, VK_UP); },
       ""},
      {"energy on E", KeyAction::Energy, {'E'}, [](KeyBindings& k) { k.Bind(KeyAction::Energy, 'E'); }, ""},
      {"P stays the pause's", KeyAction::SlideLeft, {'P'}, [](KeyBindings&) {}, "die Taste P gehört der Pause"},
      {"Escape leaves it as it was", KeyAction::Left, {VK_ESCAPE}, [](KeyBindings&) {}, ""},
      {"W, then defaults",
       KeyAction::Throttle,
       {'W', VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
       [](KeyBindings&) {},
       ""},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    frame = 0;
    SetMessageLanguage(Language::German);
    fs::remove(player.Root() / kOptionsFileName);
    // Each race key has a row of its own, so RowOf needs the action as well as Item::Key to find
    // it.
    std::vector<TKey> keys(OptionsPage::RowOf(Item::Key, c.action), VK_DOWN);
    keys.push_back(VK_RETURN);
    const size_t waitAt = keys.size();
    keys.insert(keys.end(), c.pressed.begin(), c.pressed.end());
    TForm1& game = OpenWith(keys);
    Game& g = game.TheGame;
    // Enter is the key before waitAt. With waitAt at 5 it comes at 700, the key to bind at 800,
    // and this stops at 750, when the page must be waiting.
    RunTo(300 + 100 * int64_t(waitAt) - 50);  // after Enter, before the key
    EXPECT_TRUE(g.optionsPage.WaitsForKey());
    EXPECT_TRUE(g.input.keysAsPressed) << "the key comes as pressed";
    EXPECT_EQ(g.optionsPage.Lines()[OptionsPage::RowOf(Item::Key, c.action)].value, "Taste drücken");
    RunTo(300 + 100 * int64_t(keys.size()));
    EXPECT_FALSE(g.optionsPage.WaitsForKey());
    EXPECT_FALSE(g.input.keysAsPressed);
    KeyBindings expected;
    c.expect(expected);
    EXPECT_EQ(g.keys, expected);
    EXPECT_EQ(g.optionsPage.Refusal(), c.refusal);
    // Escape closes the page at other times; while a race key waits it ends only the waiting, so
    // the page is still open in that case too.
    EXPECT_TRUE(g.optionsPage.IsOpen());
    // A refused key and Escape change nothing, so the file is not looked at for them. The defaults
    // case also ends at the default keys, but it changes them on the way; its longer list of keys
    // tells it apart, and its file is checked.
    if (!(expected == KeyBindings::Defaults()) || c.pressed.size() > 1) {
      EXPECT_EQ(File().keys, expected);
    }
    Form1 = nullptr;
  }
}

TEST_F(OptionsPageTest, TheStyleIsAPresetAndCustomOnceOneOfItsExtrasChangesAlone) {
  PlayerSettings s;
  EXPECT_EQ(StyleOf(s), GameStyle::Classic);
  SetStyle(s, GameStyle::Modern);
  EXPECT_TRUE(s.smooth && s.countdown && s.trackNameFromStart);
  EXPECT_EQ(StyleOf(s), GameStyle::Modern);
  // Goes through the three extras by pointer to member. Each is turned off alone in a modern copy
  // and turned on alone in a default one, and either way the style is custom.
  for (bool PlayerSettings::*extra :
       {&PlayerSettings::smooth, &PlayerSettings::countdown, &PlayerSettings::trackNameFromStart}) {
    PlayerSettings one = s;
    one.*extra = false;
    EXPECT_EQ(StyleOf(one), GameStyle::Custom);
    PlayerSettings other;
    other.*extra = true;
    EXPECT_EQ(StyleOf(other), GameStyle::Custom);
  }
  PlayerSettings custom;
  custom.countdown = true;
  SetStyle(custom, GameStyle::Custom);
  EXPECT_EQ(StyleOf(custom), GameStyle::Custom) << "custom is only shown, never set";
  SetStyle(custom, GameStyle::Classic);
  // Setting classic turned the countdown off again, and the comparison of the whole settings shows
  // that nothing else was left changed.
  EXPECT_EQ(custom, PlayerSettings{});
  // Other settings are no part of the style.
  PlayerSettings loud;
  loud.volume = 3;
  loud.ghosts = GhostShow::Both;
  EXPECT_EQ(StyleOf(loud), GameStyle::Classic);

  // On the page: the countdown on alone is custom; Right then goes to modern, Left to classic.
  for (const TKey key : {VK_RIGHT, VK_LEFT}) {
    Clean();
    frame = 0;
    // The keys are Down, Down, Right for the countdown and then two Ups from row 2 back to the
    // style in row 0, at 300 to 700.
    std::vector<TKey> keys = To(Item::Countdown);
    keys.push_back(VK_UP);
    keys.push_back(VK_UP);
    TForm1& game = OpenWith(keys);
    RunTo(300 + 100 * int64_t(keys.size()));
    EXPECT_EQ(game.TheGame.optionsPage.Lines()[0].value, "eigen") << "custom, in German";
    Form1 = nullptr;
    Clean();
    frame = 0;
    // A second game gets the same keys and then one more press at 800, now that the style is known
    // to read custom at that point.
    keys.push_back(key);
    TForm1& again = OpenWith(keys);
    RunTo(300 + 100 * int64_t(keys.size()));
    EXPECT_EQ(StyleOf(again.TheGame.optionsPage.InEffect()), key == VK_RIGHT ? GameStyle::Modern : GameStyle::Classic);
    Form1 = nullptr;
  }
}

// While the page is open the title menu's state is as if no key came: the
// camera glides on, the highlight stays, Enter adds no energy and Space
// leaves the walls as they were.
TEST_F(OptionsPageTest, KeysOnThePageNeverReachTheTitleMenu) {
  // The twelve keys come at 300 to 1400, before the end at 1600. Escape is left out, as it would
  // close the page and let the later keys go to the menu.
  const std::vector<TKey> keys = {VK_DOWN, VK_DOWN,  VK_UP,     VK_LEFT, VK_RIGHT, VK_SPACE,
                                  VK_X,    VK_PRIOR, VK_RETURN, 'P',     'G',      VK_RIGHT};
  // Both runs end at the same time with the page open, so the camera has glided equally far in
  // each. What differs between the two texts can then only come from a key that got through to the
  // menu.
  std::string withPage, without;
  {
    TForm1& game = OpenWith(keys);
    RunTo(1600);
    ASSERT_TRUE(game.TheGame.optionsPage.IsOpen());
    GameState s = game.TheGame.state;
    withPage = GameStateJson(s, nullptr);
    Form1 = nullptr;
  }
  Clean();
  frame = 0;
  {
    TForm1& game = OpenWith({});
    RunTo(1600);
    ASSERT_TRUE(game.TheGame.optionsPage.IsOpen());
    without = GameStateJson(game.TheGame.state, nullptr);
  }
  EXPECT_EQ(withPage, without);
}

TEST_F(OptionsPageTest, ThePadWorksThePage) {
  // The pad's d-pad goes down to Options and A opens the page; the stick goes down one row and the
  // d-pad turns that item on; B closes. Stick and d-pad are mixed so that both are seen to move
  // the choice.
  TForm1& game = Begin([](ScriptedBackend& b) {
    b.AddPad(100, BackendEvent::PadDown, PadControl::DpadDown);
    b.AddPad(130, BackendEvent::PadUp, PadControl::DpadDown);
    b.AddPad(200, BackendEvent::PadDown, PadControl::A);
    b.AddPad(230, BackendEvent::PadUp, PadControl::A);
    b.AddPad(300, BackendEvent::PadDown, PadControl::StickDown);  // smooth motion
    b.AddPad(330, BackendEvent::PadUp, PadControl::StickDown);
    b.AddPad(400, BackendEvent::PadDown, PadControl::DpadRight);
    b.AddPad(430, BackendEvent::PadUp, PadControl::DpadRight);
    b.AddPad(500, BackendEvent::PadDown, PadControl::B);
    b.AddPad(530, BackendEvent::PadUp, PadControl::B);
  });
  // Stops between the d-pad's Right at 400 and B at 500, so the change is seen on the open page;
  // the file is read after the close.
  RunTo(460);
  EXPECT_TRUE(game.TheGame.optionsPage.IsOpen());
  EXPECT_TRUE(game.TheGame.optionsPage.InEffect().smooth);
  RunTo(560);
  EXPECT_FALSE(game.TheGame.optionsPage.IsOpen()) << "B goes back";
  EXPECT_TRUE(File().smooth);
}

// A race key waits for a key of the keyboard: the pad's A does not bind, B
// leaves the key as it was.
TEST_F(OptionsPageTest, ThePadsBLeavesARaceKeyWaitingAsItWas) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_DOWN);
    Key(b, 200, VK_RETURN);
    // The Downs come every 50 ms here so that they are over before Enter at 1400. That leaves room
    // for 22 of them, the last at 1350; if the brake's row ever lies further down, the later times
    // must move too.
    for (size_t i = 0; i < OptionsPage::RowOf(Item::Key, KeyAction::Brake); ++i) Key(b, 300 + 50 * int64_t(i), VK_DOWN);
    Key(b, 1400, VK_RETURN);
    b.AddPad(1500, BackendEvent::PadDown, PadControl::A);
    b.AddPad(1530, BackendEvent::PadUp, PadControl::A);
    b.AddPad(1600, BackendEvent::PadDown, PadControl::B);
    b.AddPad(1630, BackendEvent::PadUp, PadControl::B);
  });
  OptionsPage& page = game.TheGame.optionsPage;
  RunTo(1450);
  // If the choice stood on another row, Enter would do something else and the checks on waiting
  // would mean nothing, so the test stops here.
  ASSERT_EQ(page.Chosen(), OptionsPage::RowOf(Item::Key, KeyAction::Brake));
  EXPECT_TRUE(page.WaitsForKey());
  RunTo(1550);
  EXPECT_TRUE(page.WaitsForKey()) << "A binds nothing";
  RunTo(1650);
  EXPECT_FALSE(page.WaitsForKey());
  // B closes the page when no key is awaited, as the test above shows; here it takes back only the
  // waiting.
  EXPECT_TRUE(page.IsOpen());
  EXPECT_EQ(game.TheGame.keys, KeyBindings::Defaults());
}

// With smooth motion the frames between the menu's ticks show the page too,
// as the frame timer's do.
TEST_F(OptionsPageTest, SmoothMotionsFramesShowThePage) {
  TForm1& game = OpenWith({});
  game.TheGame.smooth.enabled = true;
  RunTo(400);
  ASSERT_TRUE(game.TheGame.optionsPage.IsOpen());
  // The last step was at 400, so 425 lies between two ticks of the menu. Refresh is called
  // directly, without a Step, so the picture of the tick stays in Image1 for the comparison.
  window->clockMs = 425;
  const TCanvas* between = game.TheGame.Refresh();
  ASSERT_NE(between, nullptr) << "the camera glides between the menu's ticks";
  const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
  // Inside the page's plate, away from its words: the same in both.
  const int width = game.Image1.Canvas().Width();
  for (const int y : {6, 120, 230})
    for (const int x : {12, 160, 305})
      EXPECT_EQ(between->Pixels()[size_t(y * width + x)], shown[size_t(y * width + x)]) << x << "," << y;
}

TEST_F(OptionsPageTest, TheTrackNameShowsFromTheStartInTheModernStyle) {
  TForm1& game = OpenWith({});
  RunTo(100);
  const std::vector<Pixel> plain = game.Image1.Canvas().Pixels();
  game.TheGame.menuTrack.shownFromStart = true;
  // Enter comes only at 200, so both pictures, at 100 and at 150, are of the title menu without
  // the page over it.
  RunTo(150);
  const std::vector<Pixel> named = game.Image1.Canvas().Pixels();
  size_t differ = 0;
  for (size_t i = 0; i < plain.size(); ++i) differ += plain[i] != named[i];
  EXPECT_GT(differ, 0u) << "the name under Start";
}

// ------------------------------------------------------------ options.ini

TEST(OptionsFile, WhatIsWrittenIsReadBackAndOtherKeysStay) {
  const TempFolder folder("options_file");
  PlayerSettings s;
  s.smooth = true;
  s.volume = 4;
  s.mute = true;
  s.ghosts = GhostShow::Rival;
  s.scale = 3;
  s.fullscreen = true;
  s.language = Language::English;
  s.keys.Bind(KeyAction::Throttle, 'W');
  s.keys.Bind(KeyAction::Walls, VK_RETURN);  // Energy goes to Space
  // The file exists before the settings are written, with a comment, a key the game does not know
  // and a section of its own. Writing must fit the settings in among these lines and not replace
  // the file.
  folder.Write(kOptionsFileName, "; the player's\n[Options]\nMine=yes\n[Other]\nA=1\n");
  RememberPlayerSettings(folder.Root(), s);
  const SettingsRead read = ReadSettingsFile(folder.Root());
  EXPECT_EQ(read.damage, "");
  // The file now has a ghosts entry, so ghosts.ini has no more say for this folder.
  EXPECT_TRUE(read.namesGhosts);
  EXPECT_EQ(read.settings, s);
  EXPECT_EQ(ReadPlayerSettings(folder.Root()), s);
  const std::string text = ReadText(folder.Root() / kOptionsFileName);
  EXPECT_NE(text.find("; the player's\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Mine=yes"), std::string::npos) << "an unknown key is kept: " << text;
  EXPECT_NE(text.find("[Other]\nA=1"), std::string::npos) << text;
  EXPECT_NE(text.find("Volume=4"), std::string::npos) << text;
  EXPECT_NE(text.find("Language=en"), std::string::npos) << text;
  EXPECT_NE(text.find("[Keys]\nThrottle=W\n"), std::string::npos) << text;

  RememberPlayerSettings(folder.Root() / "new" / "deeper", s);
  EXPECT_EQ(ReadPlayerSettings(folder.Root() / "new" / "deeper"), s) << "its folder made";
  // An empty path stands for a run without a player's folder; it gives the defaults.
  EXPECT_EQ(ReadPlayerSettings({}), PlayerSettings{}) << "a run that keeps nothing";
  EXPECT_EQ(ReadPlayerSettings(folder.Root() / "none"), PlayerSettings{}) << "no file: the defaults";
}

TEST(OptionsFile, ADamagedFileIsMovedAsideWithItsMessageAndTheDefaultsHold) {
  struct Case {
    const char* what;
    std::string text;
    std::string said;  // in the message, besides the file's names
  };
  // Each text is put after [Options] and a good Countdown=on, so a bare key belongs to [Options],
  // while a text may open [Keys] itself. The last one is 5,242,880 semicolons, which is only a
  // comment: its size alone makes it damaged.
  const std::vector<Case> cases = {
      {"a volume out of range", "Volume=11\n", "Volume in [Options] of options.ini: 11"},
      {"a volume of words", "Volume=loud\n", "Volume in [Options] of options.ini: loud"},
      {"a scale of 0", "Scale=0\n", "Scale in [Options] of options.ini: 0"},
      {"a bad word for on", "Smooth=yes\n", "Smooth in [Options] of options.ini: yes"},
      {"a ghost there is not", "Ghosts=all\n", "Ghosts in [Options] of options.ini: all"},
      {"a language there is not", "Language=fr\n", "Language in [Options] of options.ini: fr"},
      {"a race key on the pause's", "[Keys]\nThrottle=P\n", "Throttle in [Keys] of options.ini"},
      {"a race key of no name", "[Keys]\nThrottle=Nope\n", "Throttle in [Keys] of options.ini: Nope"},
      {"larger than any", std::string(size_t(5) << 20, ';'), "larger than"},
  };
  KeepLanguage language;
  SetMessageLanguage(Language::English);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder("options_damaged");
    // Good settings before the bad line: none of them holds either.
    folder.Write(kOptionsFileName, "[Options]\nCountdown=on\n" + c.text);
    // The first name for a damaged file is already taken, so the one moved aside now must get the
    // next, ending in -2.
    folder.Write(std::string(kOptionsFileName) + ".damaged", "an older one");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadPlayerSettings(folder.Root()), PlayerSettings{});
    const std::string said = ::testing::internal::GetCapturedStderr();
    const fs::path kept = folder.Root() / "options.ini.damaged-2";
    EXPECT_NE(said.find("The options " + (folder.Root() / kOptionsFileName).string() + " are damaged"), std::string::npos)
        << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("kept as " + kept.string()), std::string::npos) << said;
    // The file is moved, not copied, so the next start finds no options.ini and does not give the
    // same message again.
    EXPECT_FALSE(fs::exists(folder.Root() / kOptionsFileName));
    // The first line is exactly ten characters with its line end. Comparing only these keeps a
    // failure from printing the whole of the largest case.
    EXPECT_EQ(ReadText(kept).substr(0, 10), "[Options]\n") << "kept as it was";
    EXPECT_EQ(ReadText(folder.Root() / "options.ini.damaged"), "an older one") << "never written over";
  }
  // In German, as the game says it by default.
  SetMessageLanguage(Language::German);
  const TempFolder folder("options_damaged_de");
  folder.Write(kOptionsFileName, "[Options]\nMute=vielleicht\n");
  ::testing::internal::CaptureStderr();
  ReadPlayerSettings(folder.Root());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Die Einstellungen"), std::string::npos) << said;
  EXPECT_NE(said.find("Schlüssel Mute in [Options] von options.ini: vielleicht"), std::string::npos) << said;
}

TEST(OptionsFile, TheGhostsOfBeforeAreTakenOverOnce) {
  const TempFolder folder("options_ghosts");
  folder.Write(kGhostChoiceFileName, "[Ghosts]\nShow=both\n");
  EXPECT_EQ(ReadPlayerSettings(folder.Root()).ghosts, GhostShow::Both);
  // The read above has already put the choice into options.ini, which is why the change to
  // ghosts.ini that follows has no effect.
  EXPECT_TRUE(ReadSettingsFile(folder.Root()).namesGhosts) << "kept in options.ini from now on";
  folder.Write(kGhostChoiceFileName, "[Ghosts]\nShow=rival\n");
  EXPECT_EQ(ReadPlayerSettings(folder.Root()).ghosts, GhostShow::Both) << "ghosts.ini is read no more";

  const TempFolder other("options_ghosts_named");
  // Off is the default as well, so it is the entry being there, not its value, that keeps
  // ghosts.ini from being read.
  other.Write(kOptionsFileName, "[Options]\nGhosts=off\n");
  other.Write(kGhostChoiceFileName, "[Ghosts]\nShow=rival\n");
  EXPECT_EQ(ReadPlayerSettings(other.Root()).ghosts, GhostShow::Off) << "options.ini names them: it wins";
}

// ------------------------------------------------------------ the command line

TEST(OptionsFlags, EachFlagWinsOverTheFileForTheRun) {
  // The file differs from the defaults in five settings, so a flag that wrongly reset the others
  // to their defaults would show in the comparison.
  PlayerSettings file;
  file.countdown = true;
  file.volume = 3;
  file.ghosts = GhostShow::Rival;
  file.scale = 2;
  file.language = Language::English;
  struct Case {
    std::vector<std::string> args;
    std::function<void(PlayerSettings&)> expect;
  };
  // Without flags the file holds unchanged. Volume 0 must count as a value given and not as no
  // flag. The countdown is on in the file already, so in the case with --countdown only the scale
  // differs.
  const std::vector<Case> cases = {
      {{}, [](PlayerSettings&) {}},
      {{"--volume", "10"}, [](PlayerSettings& s) { s.volume = 10; }},
      {{"--volume", "0"}, [](PlayerSettings& s) { s.volume = 0; }},
      {{"--mute"}, [](PlayerSettings& s) { s.mute = true; }},
      {{"--lang", "de"}, [](PlayerSettings& s) { s.language = Language::German; }},
      {{"--ghost", "off"}, [](PlayerSettings& s) { s.ghosts = GhostShow::Off; }},
      {{"--scale", "1"}, [](PlayerSettings& s) { s.scale = 1; }},
      {{"--fullscreen"}, [](PlayerSettings& s) { s.fullscreen = true; }},
      {{"--countdown", "--scale", "5"}, [](PlayerSettings& s) { s.scale = 5; }},
      {{"--smooth"}, [](PlayerSettings& s) { s.smooth = true; }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    PlayerSettings expected = file;
    c.expect(expected);
    EXPECT_EQ(RunSettings(file, ParseOptions(c.args)), expected);
  }
}

TEST(OptionsFlags, TheHelpSaysOptionsIniRemembersThePagesChoices) {
  const std::string help = HelpText();
  EXPECT_NE(help.find("options.ini in the player's folder remembers the options page's choices"), std::string::npos);
  // All the flags must be named within 250 characters of this sentence. If the sentence is gone,
  // find gives npos and substr throws, which fails the test as well.
  const std::string paragraph = help.substr(help.find("options.ini in the player's"), 250);
  for (const char* flag :
       {"--smooth", "--countdown", "--lang", "--volume", "--mute", "--ghost", "--scale", "--fullscreen"})
    EXPECT_NE(paragraph.find(flag), std::string::npos) << flag;
  EXPECT_NE(help.find("Enter on Options"), std::string::npos);
}

// A headless run keeps no options file unless --best-times names a folder;
// one that names it reads the file there and keeps it there.
TEST(OptionsFlags, AHeadlessRunReadsNoFileWithoutBestTimes) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  const TempFolder xdg("options_xdg");
  ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());
  // This file lies where a run with a window would look. Its countdown is on, so a headless run
  // that read it would show at once.
  xdg.Write(fs::path("plinor") / kOptionsFileName, "[Options]\nCountdown=on\n");
  const TempFolder bests("options_bests");
  bests.Write(kOptionsFileName, "[Options]\nCountdown=on\nGhosts=both\n[Keys]\nBrake=S\n");
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "--best-times" : "no --best-times");
    std::vector<std::string> args = {"--headless", "--run-ms", "0", "--data", data.Root().string()};
    if (named) args.insert(args.end(), {"--best-times", bests.Root().string()});
    const ProgramOptions options = ParseOptions(args);
    EXPECT_EQ(PlayerFilesFolder(options), named ? bests.Root() : fs::path());
    GameRun run(options, MakeHeadlessBackend(options.platform));
    ASSERT_NE(RunningGame(), nullptr);
    // Without --best-times the countdown must be off although the file under XDG_DATA_HOME has it
    // on; with it, the named folder's file turns it on. The ghosts and the brake key are told
    // apart in the same way.
    EXPECT_EQ(RunningGame()->countdown.enabled, named);
    EXPECT_EQ(RunningGame()->ghosts.shown, named ? GhostShow::Both : GhostShow::Off);
    EXPECT_EQ(RunningGame()->keys.Key(KeyAction::Brake), named ? TKey('S') : TKey(VK_DOWN));
    EXPECT_EQ(run.Finish(), 0);
  }
  EXPECT_EQ(ReadText(xdg.Root() / "plinor" / kOptionsFileName), "[Options]\nCountdown=on\n") << "never touched";
}

TEST(OptionsFlags, APageChangeKeepsTheFilesValuesOfTheFlagsGiven) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  const TempFolder bests("options_flags_bests");
  bests.Write(kOptionsFileName, "[Options]\nVolume=3\nLanguage=en\n");
  KeepLanguage language;
  const ProgramOptions options = ParseOptions({"--headless", "--run-ms", "0", "--data", data.Root().string(),
                                               "--best-times", bests.Root().string(), "--volume", "8"});
  GameRun run(options, MakeHeadlessBackend(options.platform));
  Game& game = *RunningGame();
  EXPECT_EQ(game.optionsPage.InEffect().volume, 8);
  EXPECT_EQ(MessageLanguage(), Language::English) << "the file's language, no flag over it";
  game.optionsPage.Open();
  // The number of Item::Countdown serves as the number of Downs from row 0, which holds as long as
  // the rows up to it follow the order of Item.
  for (int i = 0; i < int(Item::Countdown); ++i) game.optionsPage.KeyDown(VK_DOWN);
  game.optionsPage.KeyDown(VK_RIGHT);
  EXPECT_TRUE(game.countdown.enabled);
  const PlayerSettings kept = ReadSettingsFile(bests.Root()).settings;
  EXPECT_TRUE(kept.countdown);
  // The page works with 8, yet the write for the countdown must leave the 3 of the file alone:
  // only a setting changed on the page itself replaces what the file has.
  EXPECT_EQ(kept.volume, 3) << "--volume 8 was for this run only";
  EXPECT_EQ(kept.language, Language::English);
  // Changed on the page, it is the player's again.
  game.optionsPage.KeyDown(VK_DOWN);
  // Left counts from the volume in effect, 8, and gives 7; from the file's 3 it would have given
  // 2. Now that the player has changed it, the new value goes into the file despite the flag.
  game.optionsPage.KeyDown(VK_LEFT);
  EXPECT_EQ(ReadSettingsFile(bests.Root()).settings.volume, 7);
  EXPECT_EQ(run.Finish(), 0);
}

}  // namespace
