// Key names of recorded input.
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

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
  for (const char* name : {"", "Foo", "F0", "F13", "F01", "Enterr", "#", "Page Up"})
    EXPECT_EQ(KeyFromName(name), 0) << "'" << name << "'";
}

}  // namespace
