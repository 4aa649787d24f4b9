// Key names of recorded input.
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

// Checks the two directions of key naming against each other. KeyFromName reads several spellings
// in any case, while KeyName writes one fixed form for a code, and the last test walks the codes
// to prove that what is written can be read back.
TEST(KeyFromName, NamesMatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    TKey code;
  };
  const Case cases[] = {
      {"Enter", VK_RETURN}, {"ENTER", VK_RETURN}, {"space", VK_SPACE},   {"PageUp", VK_PRIOR},
      {"pagedown", VK_NEXT}, {"Left", VK_LEFT},   {"up", VK_UP},         {"Right", VK_RIGHT},
      {"DOWN", VK_DOWN},    {"X", VK_X},          {"y", VK_Y},           {"Escape", VK_ESCAPE},
      {"Shift", VK_SHIFT},  {"ctrl", VK_CONTROL}, {"a", 'A'},            {"7", '7'},
      {"F1", VK_F1},        {"f12", VK_F1 + 11},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.code) << c.name;
}

TEST(KeyFromName, UnknownNamesGiveZero) {
  // F0 and F13 lie just outside the twelve function keys, and F01 shows that a leading zero is not
  // skipped.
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
  EXPECT_EQ(KeyName(VK_F1 + 9), "F10");
  EXPECT_EQ(KeyName(0), "");
  EXPECT_EQ(KeyName('a'), "") << "key codes of letters are capitals";
}

TEST(KeyName, EveryNamedCodeComesBackThroughKeyFromNameAndEveryKnownCodeHasAName) {
  int named = 0;
  // The counter is an int so that it can pass 0xFFFF and end the loop.
  for (int code = 0; code < 0x10000; ++code) {
    const TKey key = TKey(code);
    const std::string name = KeyName(key);
    if (!name.empty()) {
      ++named;
      // Also catches two codes sharing a name: KeyFromName can return only one of them, so the
      // other would fail here.
      EXPECT_EQ(KeyFromName(name), key) << name;
    }
  }
  // 26 letters, 10 digits, 12 function keys and 18 others.
  EXPECT_EQ(named, 66);
  // These spellings are read but need not be the ones written. An unknown one would give 0, whose
  // name is empty, and so fail.
  for (const char* name : {"return", "esc", "control", "pgup", "pgdn", "ins", "del", "alt", "tab", "backspace",
                           "home", "end", "insert", "delete", "shift"})
    EXPECT_NE(KeyName(KeyFromName(name)), "") << name;
}

}  // namespace
