// Key names of recorded input and a page's key places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

// Checks three mappings against one another: typed names to key codes, codes to one written name,
// and a page's place strings to the same codes. Fixed tables pin single pairs, then two sweeps tie
// the mappings together. One sends the name of each code from 0 to 65535 back through KeyFromName,
// the other runs place strings through KeyFromDomCode and KeyName. Both expect 66 keys, and 0 is
// the answer for an unknown name or place.
TEST(KeyFromName, NamesMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    TKey code;
  };
  const Case cases[] = {
      {"Enter", VK_RETURN}, {"ENTER", VK_RETURN}, {"space", VK_SPACE},   {"PageUp", VK_PRIOR}, {"pagedown", VK_NEXT},
      {"Left", VK_LEFT},    {"up", VK_UP},        {"Right", VK_RIGHT},   {"DOWN", VK_DOWN},    {"X", VK_X},
      {"y", VK_Y},          {"g", VK_G},          {"Escape", VK_ESCAPE}, {"Shift", VK_SHIFT},  {"ctrl", VK_CONTROL},
      {"a", 'A'},           {"7", '7'},           {"F1", VK_F1},         {"f12", VK_F12},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.code) << c.name;
}

TEST(KeyFromName, UnknownNamesGiveZero) {
  // Apart from case, a name has to match whole: one letter too many, an inner space, a leading
  // zero as in "F01" or a number outside 1 to 12 gives 0.
  for (const char* name : {"", "Foo", "F0", "F13", "F01", "Enterr", "#", "Page Up"})
    EXPECT_EQ(KeyFromName(name), 0) << "'" << name << "'";
}

TEST(KeyName, IsTheWayAPersonWritesTheKey) {
  EXPECT_EQ(KeyName(VK_RETURN), "Enter");
  EXPECT_EQ(KeyName(VK_PRIOR), "PageUp");
  EXPECT_EQ(KeyName(VK_NEXT), "PageDown");
  EXPECT_EQ(KeyName(VK_LEFT), "Left");
  EXPECT_EQ(KeyName(VK_UP), "Up");
  EXPECT_EQ(KeyName(VK_SPACE), "Space");
  EXPECT_EQ(KeyName(VK_X), "X");
  EXPECT_EQ(KeyName('7'), "7");
  // Function key codes run on without a gap, so VK_F1 + 9 is the tenth, F10, and its name needs
  // two digits.
  EXPECT_EQ(KeyName(VK_F1 + 9), "F10");
  EXPECT_EQ(KeyName(0), "");
  EXPECT_EQ(KeyName('a'), "") << "key codes of letters are capitals";
}

TEST(KeyName, EveryNamedCodeComesBackThroughKeyFromNameAndEveryKnownCodeHasAName) {
  int named = 0;
  // The counter is an int because a 16-bit one would wrap from 65535 to 0 and never reach the
  // bound.
  for (int code = 0; code < 0x10000; ++code) {
    const TKey key = TKey(code);
    const std::string name = KeyName(key);
    if (!name.empty()) {
      ++named;
      // This also rules out two codes sharing a name, since KeyFromName could return only one of
      // them.
      EXPECT_EQ(KeyFromName(name), key) << name;
    }
  }
  // 26 letters, 10 digits, 12 function keys and 18 others.
  EXPECT_EQ(named, 66);
  // These include second spellings such as "esc", which the sweep can't reach if KeyName writes
  // another. An unknown spelling gives 0, whose name is empty, so it fails here.
  for (const char* name : {"return", "esc", "control", "pgup", "pgdn", "ins", "del", "alt", "tab", "backspace", "home",
                           "end", "insert", "delete", "shift"})
    EXPECT_NE(KeyName(KeyFromName(name)), "") << name;
}

// A page names keys by their place on the keyboard: a German keyboard's Z key
// sits where Y is and still reports "KeyY", which must slide left as Y does.
TEST(KeyFromDomCode, PlacesOfTheKeyboardGiveTheGamesCodes) {
  // Unlike typed names, place strings are case-sensitive, so "enter" gives 0. Several places may
  // share one code, as Enter and NumpadEnter do.
  const struct {
    const char* code;
    TKey key;
  } cases[] = {
      {"KeyY", VK_Y},
      {"KeyG", VK_G},
      {"KeyX", VK_X},
      {"KeyA", 'A'},
      {"KeyM", 'M'},
      {"KeyP", 'P'},
      {"Digit0", '0'},
      {"Digit9", '9'},
      {"F1", VK_F1},
      {"F12", VK_F12},
      {"Enter", VK_RETURN},
      {"NumpadEnter", VK_RETURN},
      {"Space", VK_SPACE},
      {"ArrowUp", VK_UP},
      {"ArrowDown", VK_DOWN},
      {"ArrowLeft", VK_LEFT},
      {"ArrowRight", VK_RIGHT},
      {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT},
      {"Escape", VK_ESCAPE},
      {"ShiftRight", VK_SHIFT},
      {"ControlLeft", VK_CONTROL},
      {"AltRight", VK_MENU},
      // Keys the game has no code for, and near misses of the ones it has.
      {"KeyZZ", 0},
      {"Keyy", 0},
      {"keyY", 0},
      {"Key", 0},
      {"Digit", 0},
      {"Digit10", 0},
      {"F0", 0},
      {"F13", 0},
      {"F01", 0},
      {"Numpad5", 0},
      {"MetaLeft", 0},
      {"Up", 0},
      {"enter", 0},
      {"", 0},
      {"Fn", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromDomCode(c.code), c.key) << "'" << c.code << "'";
}

// Every key that recorded input can name is reachable from a page, and as the same code.
TEST(KeyFromDomCode, ReachesEveryKeyThatRecordedInputNames) {
  // The list holds 26 + 10 + 12 + 18 = 66 places, with just the left one of each modifier pair.
  std::vector<std::string> codes;
  for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(std::string("Key") + c);
  for (char c = '0'; c <= '9'; ++c) codes.push_back(std::string("Digit") + c);
  for (int f = 1; f <= 12; ++f) codes.push_back(std::string("F").append(std::to_string(f)));
  for (const char* code :
       {"Enter", "Space", "PageUp", "PageDown", "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Escape",
        "ShiftLeft", "ControlLeft", "AltLeft", "Tab", "Backspace", "Home", "End", "Insert", "Delete"})
    codes.push_back(code);
  std::vector<TKey> reached;
  for (const std::string& code : codes) {
    const TKey key = KeyFromDomCode(code);
    EXPECT_NE(KeyName(key), "") << code;
    reached.push_back(key);
  }
  // std::unique drops only neighbouring duplicates, hence the sort. 66 different codes, each with
  // a name, are all the named codes the sweep above counts.
  std::sort(reached.begin(), reached.end());
  EXPECT_EQ(std::unique(reached.begin(), reached.end()) - reached.begin(), 66) << "each place its own key";
}

}  // namespace
