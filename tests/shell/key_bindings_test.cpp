// The race's keys as the player binds them: the defaults are today's keys, a
// bound key sets its action's flag and no other, a key the game keeps is
// refused, a race on moved keys is the race on today's keys byte for byte,
// and [Keys] of an INI file goes out and comes back with every error named.
#include "shell/key_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/message_table.h"
#include "shell/form1.h"
#include "shell/scripted_game.h"
#include "shell/state_json.h"
#include "temp_folder.h"

namespace {

// The language for one test, German again after it.
class ScopedLanguage {
public:
  // The language is one setting for the whole test program, so it outlives the test that sets it.
  // The destructor puts German back, not the language found here: a second one nested inside would
  // leave German for the rest of the outer scope.
  explicit ScopedLanguage(Language language) { SetMessageLanguage(language); }
  ~ScopedLanguage() { SetMessageLanguage(Language::German); }
};

// The list is kept in step with KeyAction by hand. An entry too many does not compile, but one too
// few does: the array is then filled up with the enumerator of value 0, and the missing action
// goes unchecked in the bind cases.
constexpr KeyAction kAll[kKeyActionCount] = {
    KeyAction::Throttle,   KeyAction::Brake,  KeyAction::Left,     KeyAction::Right,  KeyAction::SlideLeft,
    KeyAction::SlideRight, KeyAction::TiltUp, KeyAction::TiltDown, KeyAction::Energy, KeyAction::Walls,
};

// Key and DefaultKey are both asked, so a fresh object and the static table are held to the same
// list, written out here rather than taken from the code under test.
TEST(KeyBindings, TheDefaultsAreTodaysKeysAndEveryKeyStandsForItself) {
  const std::pair<KeyAction, TKey> today[] = {
      {KeyAction::Throttle, VK_UP},  {KeyAction::Brake, VK_DOWN},    {KeyAction::Left, VK_LEFT},
      {KeyAction::Right, VK_RIGHT},  {KeyAction::SlideLeft, VK_Y},   {KeyAction::SlideRight, VK_X},
      {KeyAction::TiltUp, VK_PRIOR}, {KeyAction::TiltDown, VK_NEXT}, {KeyAction::Energy, VK_RETURN},
      {KeyAction::Walls, VK_SPACE},
  };
  const KeyBindings keys;
  EXPECT_TRUE(keys.IsDefault());
  EXPECT_EQ(keys, KeyBindings::Defaults());
  for (const auto& [action, key] : today) {
    EXPECT_EQ(keys.Key(action), key) << ActionIniName(action);
    EXPECT_EQ(KeyBindings::DefaultKey(action), key) << ActionIniName(action);
  }
  // The counter is an int because a 16-bit one would wrap after 0xFFFF and the loop would not end.
  // ASSERT stops at the first wrong key instead of reporting up to 65536 of them. Key 0, no key at
  // all, must come back as 0 too.
  for (int key = 0; key <= 0xFFFF; ++key) ASSERT_EQ(keys.GameKey(TKey(key)), key);
}

// One call of Bind: what was bound earlier, the call, the three fields of its result and the
// bindings it leaves. `swapped` names the action that gave up the key, and is empty for a free
// key, for the action's own key and for a refusal.
struct BindCase {
  const char* what;
  std::vector<std::pair<KeyAction, TKey>> before;  // bound first, each taken
  KeyAction action;
  TKey key;
  bool taken;
  std::optional<KeyAction> swapped;
  const char* why;                                // German, empty when taken
  // Only the differences are listed, but every action is checked. A refused key with nothing bound
  // before therefore has an empty list: all ten actions must still be on their defaults.
  std::vector<std::pair<KeyAction, TKey>> after;  // the keys that differ from the defaults then
};

// A swap hands the other action the key the bound action had until then. Walls on 'E' after Energy
// was put on 'E' gives Energy the walls' Space, and not its own default Enter, which stays without
// an action.
TEST(KeyBindings, BindTakesAFreeKeySwapsATakenOneAndRefusesTheKeysTheGameKeeps) {
  const BindCase cases[] = {
      {"a free letter", {}, KeyAction::Throttle, 'W', true, std::nullopt, "", {{KeyAction::Throttle, 'W'}}},
      {"the action's own key", {}, KeyAction::Energy, VK_RETURN, true, std::nullopt, "", {}},
      {"another action's key: the two swap",
       {},
       KeyAction::Throttle,
       VK_DOWN,
       true,
       KeyAction::Brake,
       "",
       {{KeyAction::Throttle, VK_DOWN}, {KeyAction::Brake, VK_UP}}},
      {"Enter for the walls: energy goes to Space",
       {},
       KeyAction::Walls,
       VK_RETURN,
       true,
       KeyAction::Energy,
       "",
       {{KeyAction::Walls, VK_RETURN}, {KeyAction::Energy, VK_SPACE}}},
      {"a swap with a key bound before",
       {{KeyAction::Energy, 'E'}},
       KeyAction::Walls,
       'E',
       true,
       KeyAction::Energy,
       "",
       {{KeyAction::Walls, 'E'}, {KeyAction::Energy, VK_SPACE}}},
      {"P, the pause", {}, KeyAction::Throttle, 'P', false, std::nullopt, "die Taste P gehört der Pause", {}},
      {"F12, the screenshot",
       {},
       KeyAction::Left,
       VK_F12,
       false,
       std::nullopt,
       "die Taste F12 gehört dem Bildschirmfoto",
       {}},
      {"M, the sound", {}, KeyAction::Right, 'M', false, std::nullopt, "die Taste M gehört dem Ton", {}},
      {"G, the ghosts", {}, KeyAction::Energy, VK_G, false, std::nullopt, "die Taste G gehört den Geistern", {}},
      {"R, racing again", {}, KeyAction::Walls, VK_R, false, std::nullopt, "die Taste R gehört dem neuen Rennen", {}},
      {"Escape",
       {},
       KeyAction::Brake,
       VK_ESCAPE,
       false,
       std::nullopt,
       "die Taste Escape gehört dem Verlassen des Rennens",
       {}},
      {"F11, the window's", {}, KeyAction::TiltUp, VK_F11, false, std::nullopt, "die Taste F11 gehört dem Vollbild", {}},
      {"a refused key leaves a binding before alone",
       {{KeyAction::Throttle, 'W'}},
       KeyAction::Throttle,
       'P',
       false,
       std::nullopt,
       "die Taste P gehört der Pause",
       {{KeyAction::Throttle, 'W'}}},
      {"a key without a name", {}, KeyAction::TiltDown, 0xBA, false, std::nullopt, "die Taste hat keinen Namen", {}},
      {"no key", {}, KeyAction::TiltDown, 0, false, std::nullopt, "die Taste hat keinen Namen", {}},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh bindings for each case, so that no case sees the keys of the one before it.
    KeyBindings keys;
    // A setup key that is refused ends the test here, since the checks that follow would then
    // judge a different starting point.
    for (const auto& [action, key] : c.before) ASSERT_TRUE(keys.Bind(action, key).taken);
    const BindResult result = keys.Bind(c.action, c.key);
    EXPECT_EQ(result.taken, c.taken);
    EXPECT_EQ(result.swapped, c.swapped);
    EXPECT_EQ(result.why, c.why);
    KeyBindings expected;
    for (const KeyAction action : kAll) {
      // The default stands unless `after` names the action. For the swap of throttle and brake
      // this expects Down for Throttle, Up for Brake and the default for the other eight, so a
      // Bind that disturbs a third action fails as well.
      TKey key = KeyBindings::DefaultKey(action);
      for (const auto& [changed, to] : c.after)
        if (changed == action) key = to;
      EXPECT_EQ(keys.Key(action), key) << ActionIniName(action);
    }
  }
}

// The names shown to the player follow the language, while the INI names must not: a file written
// under one language has to be readable under the other.
TEST(KeyBindings, NamesForThePlayerInGermanAndEnglish) {
  const struct {
    KeyAction action;
    const char* german;
    const char* english;
    const char* ini;
  } names[] = {
      {KeyAction::Throttle, "Gas", "Throttle", "Throttle"},
      {KeyAction::Brake, "Bremse", "Brake", "Brake"},
      {KeyAction::Left, "Links", "Left", "Left"},
      {KeyAction::Right, "Rechts", "Right", "Right"},
      {KeyAction::SlideLeft, "Seitwärts links", "Slide left", "SlideLeft"},
      {KeyAction::SlideRight, "Seitwärts rechts", "Slide right", "SlideRight"},
      {KeyAction::TiltUp, "Nach oben neigen", "Tilt up", "TiltUp"},
      {KeyAction::TiltDown, "Nach unten neigen", "Tilt down", "TiltDown"},
      {KeyAction::Energy, "Energie", "Energy", "Energy"},
      {KeyAction::Walls, "Feste Wände", "Solid walls", "Walls"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(ActionName(n.action), n.german);
    EXPECT_EQ(ActionIniName(n.action), n.ini);
  }
  // English holds from here to the end of the test, so the German names have to be checked above
  // this line and the refusals below it are expected in English.
  const ScopedLanguage english(Language::English);
  for (const auto& n : names) {
    EXPECT_EQ(ActionName(n.action), n.english);
    EXPECT_EQ(ActionIniName(n.action), n.ini) << "the file's names are the same in every language";
  }
  EXPECT_EQ(KeyRefusal('P'), "the key P belongs to the pause");
  EXPECT_EQ(KeyRefusal(VK_ESCAPE), "the key Escape belongs to leaving the race");
  KeyBindings keys;
  // The codes of the function keys follow one another, so VK_F1 + 4 is F5. The cast brings the int
  // sum back to a TKey.
  keys.Bind(KeyAction::TiltUp, TKey(VK_F1 + 4));
  EXPECT_EQ(KeyName(keys.Key(KeyAction::TiltUp)), "F5");
}

// ---- keys pressed under bindings, through the window's own translation ----

// A key as the application hands it on: first the game's key it stands for
// (the window's OnGameKey), then, unless that is none, the window's handler.
void Press(TForm1& form, TKey pressed) {
  // The translation comes first because the handler knows only the default keys. With Energy on
  // 'E', 'E' becomes VK_RETURN here and FormKeyDown adds the energy; Enter itself becomes 0 and is
  // dropped.
  TKey key = form.OnGameKey(&form, pressed, true);
  if (key != 0) form.FormKeyDown(&form, key, 0);
}
void Release(TForm1& form, TKey pressed) {
  // The release goes through the translation too, with `false` for up, so that the window can
  // answer with the key this one went down as. Handing the raw key to FormKeyUp would leave the
  // flag of a moved key set.
  TKey key = form.OnGameKey(&form, pressed, false);
  if (key != 0) form.FormKeyUp(&form, key, 0);
}

// The race's flags that are set, by their keys' default names, then the energy
// and the walls: "Up Enter energy 1010 walls solid".
std::string Flags(const GameState& s) {
  // Energy and walls are written even when no flag is set, so the text begins with "energy "
  // exactly when all nine flags are clear. The test below relies on that after the releases.
  std::string flags;
  const std::pair<bool, const char*> all[] = {
      {s.KeyUp, "Up"},          {s.KeyDown, "Down"},          {s.KeyLeft, "Left"},
      {s.KeyRight, "Right"},    {s.KeyStrafeLeft, "Y"},       {s.KeyStrafeRight, "X"},
      {s.KeyPitchUp, "PageUp"}, {s.KeyPitchDown, "PageDown"}, {s.KeySelect, "Select"},
  };
  for (const auto& [set, name] : all)
    if (set) flags += std::string(name) + " ";
  // "Select" alone does not tell Enter from Space, as both set KeySelect. The energy and the walls
  // show which of the two acted: Enter makes 1000 into 1010, Space turns solid into soft.
  return flags + "energy " + std::to_string(s.Energy) + (s.WallsSolid ? " walls solid" : " walls soft");
}

// Each case starts with energy 1000 and solid walls, and `flags` is the text of Flags while all
// the keys of `held` are down.
struct PressCase {
  const char* what;
  std::vector<std::pair<KeyAction, TKey>> bindings;
  std::vector<TKey> held;  // pressed one after the other and held
  const char* flags;       // then
};

// Traced for walls on Enter: Bind swaps, so Walls has Enter and Energy has Space. Enter pressed is
// translated to VK_SPACE, the handler sets KeySelect and toggles the walls, and the text is
// "Select energy 1000 walls soft".
TEST(BoundKeys, AKeyPressedSetsTheFlagOfTheActionBoundToIt) {
  const PressCase cases[] = {
      {"the defaults", {}, {VK_UP, VK_LEFT, VK_X, VK_PRIOR}, "Up Left X PageUp energy 1000 walls solid"},
      {"throttle and brake swapped: Down throttles",
       {{KeyAction::Throttle, VK_DOWN}},
       {VK_DOWN},
       "Up energy 1000 walls solid"},
      {"throttle and brake swapped: Up brakes",
       {{KeyAction::Throttle, VK_DOWN}},
       {VK_UP},
       "Down energy 1000 walls solid"},
      {"energy on E: E adds energy and selects", {{KeyAction::Energy, 'E'}}, {'E'}, "Select energy 1010 walls solid"},
      {"energy on E: Enter stands for nothing", {{KeyAction::Energy, 'E'}}, {VK_RETURN}, "energy 1000 walls solid"},
      {"walls on Enter: Enter toggles the walls",
       {{KeyAction::Walls, VK_RETURN}},
       {VK_RETURN},
       "Select energy 1000 walls soft"},
      {"walls on Enter: Space, now energy's, adds energy",
       {{KeyAction::Walls, VK_RETURN}},
       {VK_SPACE},
       "Select energy 1010 walls solid"},
      {"slides on A and D, tilt on W and S",
       {{KeyAction::SlideLeft, 'A'}, {KeyAction::SlideRight, 'D'}, {KeyAction::TiltUp, 'W'}, {KeyAction::TiltDown, 'S'}},
       {'A', 'D', 'W', 'S'},
       "Y X PageUp PageDown energy 1000 walls solid"},
      {"slides on A and D: Y, X, PageUp and PageDown stand for nothing",
       {{KeyAction::SlideLeft, 'A'}, {KeyAction::SlideRight, 'D'}, {KeyAction::TiltUp, 'W'}, {KeyAction::TiltDown, 'S'}},
       {VK_Y, VK_X, VK_PRIOR, VK_NEXT},
       "energy 1000 walls solid"},
      {"the pause's key refused: P throttles nothing", {{KeyAction::Throttle, 'P'}}, {'P'}, "energy 1000 walls solid"},
      {"the pause's key refused: Up still throttles",
       {{KeyAction::Throttle, 'P'}},
       {VK_UP},
       "Up energy 1000 walls solid"},
      {"a key of no action is nobody's", {{KeyAction::Energy, 'E'}}, {'Q', VK_F1}, "energy 1000 walls solid"},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    TForm1 form;
    GameState& s = form.TheGame.state;
    // Energy and walls are set by hand because the expected texts name them: 1010 means one Enter
    // went through, 1000 means none did.
    s.Energy = 1000;
    s.WallsSolid = true;
    // The result of Bind is left unchecked, because some cases bind a key that is refused and then
    // look at what the keys still do.
    for (const auto& [action, key] : c.bindings) form.TheGame.keys.Bind(action, key);
    for (const TKey key : c.held) Press(form, key);
    EXPECT_EQ(Flags(s), c.flags);
    for (const TKey key : c.held) Release(form, key);
    // rfind with position 0 looks at the start of the text only, and gives 0 when no flag name
    // stands before "energy ". The rest is not compared, since a release takes back neither the
    // energy added nor the walls toggled.
    EXPECT_EQ(Flags(s).rfind("energy ", 0), 0u) << Flags(s) << ": every flag cleared as its key comes up";
  }
}

// What a key stands for is settled when it goes down and holds until it comes up. If the release
// were translated by the new bindings, 'E' would come up as 'E' and KeySelect would stay set with
// no key held.
TEST(BoundKeys, AKeyComesUpAsTheKeyItWentDownAsThoughTheBindingsChangedMeanwhile) {
  TForm1 form;
  GameState& s = form.TheGame.state;
  s.Energy = 1000;
  form.TheGame.keys.Bind(KeyAction::Energy, 'E');
  Press(form, 'E');
  Press(form, 'E');  // its repeat
  EXPECT_TRUE(s.KeySelect);
  form.TheGame.keys = KeyBindings::Defaults();  // the options page puts the defaults back meanwhile
  Press(form, 'E');                             // a repeat still
  // Three key-downs of ten each, 1000 to 1030. The third came after the defaults were back and
  // still counted as Enter.
  EXPECT_EQ(s.Energy, 1030) << "the press and both repeats were Enter's";
  Release(form, 'E');
  EXPECT_FALSE(s.KeySelect) << "E went down as Enter, and comes up as Enter";
  Press(form, 'E');
  // The release ended what 'E' stood for, so this press is translated by the defaults. 'E' then
  // stands for itself, which the handler has no use for: no flag and no energy.
  EXPECT_FALSE(s.KeySelect) << "pressed afresh, E is E again";
  EXPECT_EQ(s.Energy, 1030);
}

// Two rules meet here: with keysAsPressed set the bindings are passed over, and a key keeps what
// it went down as even when the flag changes before it comes up.
TEST(BoundKeys, WhileAKeyIsAskedForEveryKeyStandsForItself) {
  TForm1 form;
  form.TheGame.keys.Bind(KeyAction::Energy, 'E');
  form.TheGame.input.keysAsPressed = true;
  // By the bindings 'E' would be VK_RETURN here and Enter would be 0. Each must come through as
  // itself, or a page that asks for a key could not learn which one was pressed.
  EXPECT_EQ(form.OnGameKey(&form, 'E', true), 'E');
  EXPECT_EQ(form.OnGameKey(&form, VK_RETURN, true), VK_RETURN);
  form.TheGame.input.keysAsPressed = false;
  EXPECT_EQ(form.OnGameKey(&form, 'E', false), 'E') << "let go as what it was pressed as";
  EXPECT_EQ(form.OnGameKey(&form, VK_RETURN, false), VK_RETURN);
  // Both keys were let go, so both are translated afresh: 'E' has Enter's role, and Enter, left
  // without an action, gives 0.
  EXPECT_EQ(form.OnGameKey(&form, 'E', true), VK_RETURN);
  EXPECT_EQ(form.OnGameKey(&form, VK_RETURN, true), 0);
}

// ---- a whole race on moved keys ----

// The keys of a race in the window: Start chosen, throttle held, steering,
// both slides, the tilt both ways, energy and the walls, each key by its
// action; `keyOf` gives the key the player presses for it. Half the energy
// is gone at 1000, so that Enter's shows.
void RaceKeys(ScriptedBackend& b, const std::function<TKey(KeyAction)>& keyOf) {
  // The times and actions are gathered first and turned into keys only at the end. Two races with
  // different keys therefore get the same events at the same times.
  std::vector<std::pair<int64_t, std::pair<BackendEvent::Kind, KeyAction>>> events;
  // A tap is a key-down and its key-up 30 ms later.
  const auto tap = [&](int64_t ms, KeyAction action) {
    events.push_back({ms, {BackendEvent::KeyDown, action}});
    events.push_back({ms + 30, {BackendEvent::KeyUp, action}});
  };
  tap(400, KeyAction::Energy);  // Start
  events.push_back({700, {BackendEvent::KeyDown, KeyAction::Throttle}});
  // The throttle is held as a keyboard reports it, by repeated key-downs without a key-up between
  // them: every 40 ms from 1360 to 2560, with the release at 2600.
  for (int64_t t = 1360; t < 2600; t += 40) events.push_back({t, {BackendEvent::KeyDown, KeyAction::Throttle}});
  events.push_back({2600, {BackendEvent::KeyUp, KeyAction::Throttle}});
  tap(900, KeyAction::Left);
  tap(1000, KeyAction::Right);
  tap(1100, KeyAction::SlideLeft);
  tap(1200, KeyAction::SlideRight);
  tap(1300, KeyAction::TiltUp);
  tap(1400, KeyAction::TiltDown);
  tap(1500, KeyAction::Energy);
  tap(1600, KeyAction::Walls);
  tap(1700, KeyAction::Walls);
  tap(2700, KeyAction::Brake);
  // The taps were added out of time order. The sort is stable because two times occur twice: the
  // throttle's repeats at 1400 and 1600 meet the taps of TiltDown and Walls. Their order must be
  // the same in each race for the states to agree.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [ms, what] : events) b.Add(ms, what.first, keyOf(what.second));
}

class BoundRace : public ScriptedGame {
protected:
  BoundRace() : ScriptedGame("bound_race") {}

  // The state after every frame of the race, as the state file writes it.
  std::vector<std::string> Race(const std::function<TKey(KeyAction)>& keyOf, const std::function<void(TForm1&)>& bind) {
    // One test runs several races, so each has to start from a cleaned folder and frame 0;
    // otherwise the states of two races could differ for reasons other than the keys.
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) { RaceKeys(b, keyOf); });
    // The bindings are changed once the window exists and before the first frame is run, ahead of
    // the first key at 400 ms.
    bind(game);
    std::vector<std::string> states;
    // A reference to the live state, so the callback below reads the values of the current frame
    // each time.
    const GameState& s = game.TheGame.state;
    int32_t fastest = 0, energyBefore = 0, energyAfter = 0;
    bool wallsSoft = false;
    RunTo(3000, [&](int64_t t) {
      // The same change at the same time in every race, so it does not disturb the comparison. It
      // comes before the energy tap at 1500, which needs room below the maximum to be seen.
      if (t == 1000) game.TheGame.state.Energy = s.EnergyMax / 2;
      states.push_back(GameStateJson(s, game.TheGame.dib.get()));
      fastest = std::max(fastest, s.Speed);
      // Remembered once seen: the second tap on Walls at 1700 makes them solid again, so the state
      // at the end of the race would not show it.
      wallsSoft = wallsSoft || !s.WallsSolid;
      // The two samples lie on either side of the energy tap, down at 1500 and up at 1530. They
      // need frames at exactly 1490 and 1560; without them both stay 0 and the check after the
      // race fails.
      if (t == 1490) energyBefore = s.Energy;
      if (t == 1560) energyAfter = s.Energy;
    });
    // The race ran on the keys: it drove, Enter's energy came and Space's walls went soft.
    EXPECT_TRUE(s.RaceActive);
    EXPECT_GT(fastest, 0);
    // These checks keep the comparison from passing for nothing: two runs in which no key did
    // anything would also give equal states.
    EXPECT_GT(energyAfter, energyBefore);
    EXPECT_TRUE(wallsSoft);
    return states;
  }
};

// The keys a player with a layout of his own binds: every action elsewhere.
const std::pair<KeyAction, TKey> kMoved[] = {
    {KeyAction::Throttle, 'W'},    {KeyAction::Brake, 'S'},      {KeyAction::Left, 'A'},   {KeyAction::Right, 'D'},
    {KeyAction::SlideLeft, 'Q'},   {KeyAction::SlideRight, 'E'}, {KeyAction::TiltUp, 'I'}, {KeyAction::TiltDown, 'K'},
    {KeyAction::Energy, VK_SHIFT}, {KeyAction::Walls, VK_TAB},
};

TKey MovedKey(KeyAction action) {
  for (const auto& [moved, key] : kMoved)
    if (moved == action) return key;
  // Reached only by an action that kMoved does not list. It lists all ten, and 0 is no key.
  return 0;
}

// Three runs of the same script: without OnGameKey, with the default bindings, and with every
// action moved. The first is the measure for the other two, frame by frame.
TEST_F(BoundRace, ARaceOnMovedKeysIsTheRaceOnTodaysKeysByteForByte) {
  // Today's window: no translation at all.
  const std::vector<std::string> today = Race(KeyBindings::DefaultKey, [](TForm1& game) { game.OnGameKey = nullptr; });
  const std::vector<std::string> defaults = Race(KeyBindings::DefaultKey, [](TForm1&) {});
  // EXPECT_TRUE on the comparison prints the message alone when it fails. EXPECT_EQ would try to
  // print the state texts of the frames as well.
  EXPECT_TRUE(defaults == today) << "the defaults translate every key to itself";
  const auto moveAll = [](TForm1& game) {
    // The new keys are free under the defaults, so no Bind swaps and their order does not matter.
    // ASSERT leaves only this lambda; the race would still run, with the failure recorded.
    for (const auto& [action, key] : kMoved) ASSERT_TRUE(game.TheGame.keys.Bind(action, key).taken);
  };
  const std::vector<std::string> moved = Race(MovedKey, moveAll);
  EXPECT_TRUE(moved == today) << "each action on its new key races the same race";
  // Today's keys under the moved bindings stand for nothing: no race starts.
  Clean();
  frame = 0;
  // The script presses the default keys this time. Start is Enter at 400 ms, which the moved
  // bindings turn into 0, so the menu does not get it.
  TForm1& game = Begin([](ScriptedBackend& b) { RaceKeys(b, KeyBindings::DefaultKey); });
  moveAll(game);
  RunTo(3000);
  EXPECT_FALSE(game.TheGame.state.RaceActive);
}

// Escape's question whether to leave takes Enter's role where it is: with
// energy on E, E leaves the race and Enter is nobody's.
TEST_F(BoundRace, TheLeaveQuestionIsAnsweredByTheKeyEntersRoleIsOn) {
  // The two runs differ only in the key pressed at 1200, the answer to the question Escape brought
  // up at 1000.
  for (const bool byE : {true, false}) {
    SCOPED_TRACE(byE ? "E" : "Enter");
    Clean();
    frame = 0;
    TForm1& game = Begin([&](ScriptedBackend& b) {
      // The menu's Start also goes by Enter's role, so 'E' has to start the race. The binding is
      // made after Begin, but before RunTo plays this key.
      Key(b, 400, 'E');  // Start
      Key(b, 1000, VK_ESCAPE);
      Key(b, 1200, byE ? TKey('E') : TKey(VK_RETURN));
    });
    game.TheGame.keys.Bind(KeyAction::Energy, 'E');
    // The stops lie between the keys: 990 before Escape, 1100 with the question open, 1300 after
    // the answer. The asserts make sure that the answer falls in a running race with the question
    // showing.
    RunTo(990);
    ASSERT_TRUE(game.TheGame.state.RaceActive);
    RunTo(1100);
    ASSERT_TRUE(game.TheGame.end.AsksToLeave());
    RunTo(1300);
    // Answered by 'E', the question is gone and the race is over. Enter is translated to 0, so the
    // question stays and the race is still active behind it.
    EXPECT_EQ(game.TheGame.end.AsksToLeave(), !byE);
    EXPECT_EQ(game.TheGame.state.RaceActive, !byE);
  }
}

// ---- [Keys] of an INI file ----

TEST(KeysSection, WrittenAndReadBackEveryActionOnItsKey) {
  const TempFolder folder("keys_ini");
  {
    TMemIniFile ini("options.ini", folder.Root());
    EXPECT_EQ(ReadKeyBindings(ini), KeyBindings::Defaults()) << "a file that is not there";
  }
  KeyBindings keys;
  for (const auto& [action, key] : kMoved) keys.Bind(action, key);
  // TiltUp moves a second time, from 'I' to F5, so the file also holds a function key's name. 'I'
  // is free again and must not appear in the text.
  keys.Bind(KeyAction::TiltUp, TKey(VK_F1 + 4));
  {
    TMemIniFile ini("options.ini", folder.Root());
    WriteKeyBindings(ini, keys);
    // UpdateFile puts the section on the disk. Without it the change would be only in the object,
    // and the file read below would lack it.
    ini.UpdateFile();
  }
  // Opened as binary, so the line ends are compared just as they were written, a single newline
  // each.
  std::ifstream in(folder.Root() / "options.ini", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text,
            "[Keys]\nThrottle=W\nBrake=S\nLeft=A\nRight=D\nSlideLeft=Q\nSlideRight=E\nTiltUp=F5\nTiltDown=K\n"
            "Energy=Shift\nWalls=Tab\n");
  const TMemIniFile ini("options.ini", folder.Root());
  EXPECT_EQ(ReadKeyBindings(ini), keys);
  // Written again over the other keys, the defaults come back the same way.
  {
    // The file still holds the moved keys, so this shows that writing replaces the lines that are
    // there. A leftover line would make the bindings read back differ from the defaults.
    TMemIniFile again("options.ini", folder.Root());
    WriteKeyBindings(again, KeyBindings::Defaults());
    again.UpdateFile();
  }
  EXPECT_TRUE(ReadKeyBindings(TMemIniFile("options.ini", folder.Root())).IsDefault());
}

TEST(KeysSection, AnActionWithoutALineKeepsItsDefaultAndNamesMatchWithoutRegardToCase) {
  const TempFolder folder("keys_ini_part");
  // Throttle=Q stands in another section and must not count. The rest varies what may vary: the
  // case of section, action and key, and the blanks around name and value.
  folder.Write("options.ini", "[Other]\nThrottle=Q\n[keys]\n energy = e \nSLIDELEFT=pageup\nTiltUp=Y\n");
  KeyBindings expected;
  expected.Bind(KeyAction::Energy, 'E');
  // The section has to be judged as a whole. Y is SlideLeft's default and PageUp is TiltUp's, yet
  // the two lines together give each key to one action, which is no double binding.
  expected.Bind(KeyAction::SlideLeft, VK_PRIOR);  // swaps: TiltUp on Y
  EXPECT_EQ(ReadKeyBindings(TMemIniFile("options.ini", folder.Root())), expected);
}

// A double binding is reported at a line the file really has. For Walls=Enter and for
// Throttle=Down the other action has the key only by default, so the message names the line given,
// whichever action comes first in the order.
TEST(KeysSection, EachFaultOfTheSectionIsNamedWithItsLine) {
  const struct {
    const char* what;
    const char* section;
    const char* german;
    const char* english;
  } cases[] = {
      {"a line of no action", "Throttle=W\nNitro=N\n",
       "Schlüssel Nitro in [Keys] von options.ini nennt keine Aufgabe im Rennen",
       "Key Nitro in [Keys] of options.ini names no action of the race"},
      {"a name of no key", "Throttle=W\nBrake=Bremse\n",
       "Schlüssel Brake in [Keys] von options.ini: Bremse ist keine Taste",
       "Key Brake in [Keys] of options.ini: Bremse is not a key"},
      {"no name at all", "Left=\n", "Schlüssel Left in [Keys] von options.ini:  ist keine Taste",
       "Key Left in [Keys] of options.ini:  is not a key"},
      {"a key bound twice", "Throttle=W\nEnergy=w\n",
       "Schlüssel Energy in [Keys] von options.ini: W ist schon Throttle zugewiesen",
       "Key Energy in [Keys] of options.ini: W is bound to Throttle already"},
      {"a key another action has by default, at the later line", "Walls=Enter\n",
       "Schlüssel Walls in [Keys] von options.ini: Enter ist schon Energy zugewiesen",
       "Key Walls in [Keys] of options.ini: Enter is bound to Energy already"},
      {"a key a later action has by default, at the line there is", "Throttle=Down\n",
       "Schlüssel Throttle in [Keys] von options.ini: Down ist schon Brake zugewiesen",
       "Key Throttle in [Keys] of options.ini: Down is bound to Brake already"},
      {"a comfort's key", "Walls=M\n", "Schlüssel Walls in [Keys] von options.ini: die Taste M gehört dem Ton",
       "Key Walls in [Keys] of options.ini: the key M belongs to the sound"},
      {"Escape", "TiltDown=Esc\n",
       "Schlüssel TiltDown in [Keys] von options.ini: die Taste Escape gehört dem Verlassen des Rennens",
       "Key TiltDown in [Keys] of options.ini: the key Escape belongs to leaving the race"},
  };
  const TempFolder folder("keys_ini_faults");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case replaces the file of the case before, so it holds one section with one fault.
    folder.Write("options.ini", std::string("[Keys]\n") + c.section);
    for (const Language language : {Language::German, Language::English}) {
      // Set before the reading, because the text of the error is made in the language in force at
      // that time. German is back at the end of each pass.
      const ScopedLanguage in(language);
      try {
        ReadKeyBindings(TMemIniFile("options.ini", folder.Root()));
        // Reached only when the faulty section was accepted. An exception of another type is not
        // caught here and fails the test through the framework.
        ADD_FAILURE() << "taken";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), language == Language::German ? c.german : c.english);
      }
    }
  }
}

}  // namespace
