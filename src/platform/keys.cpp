// Key names of recorded input and a page's physical key codes, turned into the
// game's key codes.
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/convert.h"

namespace {

// One row shape serves all three tables below, but the spelling differs: lower case where the
// looked-up name is lowered first, the exact spelling elsewhere.
struct NamedKey {
  std::string_view name;
  TKey code;
};

// Names must stand here in lower case, because KeyFromName lowers its argument before comparing.
// Several names may share one code, as "pageup" and "pgup" do.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"enter", VK_RETURN},  {"return", VK_RETURN},  {"space", VK_SPACE},  {"pageup", VK_PRIOR},    {"pagedown", VK_NEXT},
    {"left", VK_LEFT},     {"up", VK_UP},          {"right", VK_RIGHT},  {"down", VK_DOWN},       {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},    {"shift", VK_SHIFT},    {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"alt", VK_MENU},
    {"tab", VK_TAB},       {"backspace", VK_BACK}, {"home", VK_HOME},    {"end", VK_END},         {"insert", VK_INSERT},
    {"delete", VK_DELETE}, {"pgup", VK_PRIOR},     {"pgdn", VK_NEXT},    {"ins", VK_INSERT},      {"del", VK_DELETE},
}};

// "F1" .. "F12", or 0.
TKey FunctionKey(const std::string& name) {
  // Expects the name already lowered, as both callers pass it. At most two digits can follow the
  // 'f', so the number stays below 100 and cannot overflow.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f') return 0;
  int number = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, which a byte beyond ASCII can
    // be.
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + (name[i] - '0');
  }
  // The leading zero is refused so that "f05" does not pass as F5.
  if (number < 1 || number > 12 || name[1] == '0') return 0;
  // Works because the codes are consecutive: "f12" gives 112 + 12 - 1 = 123, VK_F12.
  return TKey(VK_F1 + number - 1);
}

}  // namespace

TKey KeyFromName(std::string_view name) {
  const std::string lower = LowerCase(std::string(name));
  // No table name is a single character, so one that is neither letter nor digit is unknown at
  // once. "x" gives 'A' + 23 = 88, the code of 'X'.
  if (lower.size() == 1) {
    const char c = lower[0];
    if (c >= 'a' && c <= 'z') return TKey('A' + (c - 'a'));
    if (c >= '0' && c <= '9') return TKey(c);
    return 0;
  }
  for (const NamedKey& key : kNamedKeys)
    if (key.name == lower) return key.code;
  // Tried last, so its 0 is also the answer for a name that nothing matched, the empty one
  // included.
  return FunctionKey(lower);
}

std::string KeyName(TKey key) {
  // Codes of letters and digits equal their ASCII characters, so the code itself is the name.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  if (key >= VK_F1 && key <= VK_F12) {
    std::string name = "F";
    // 116 - 112 + 1 = 5, so code 116 is written "F5".
    name += std::to_string(key - VK_F1 + 1);
    return name;
  }
  // Each code stands here once, with the one spelling that gets written. Its lower-case form must
  // also be in kNamedKeys, or KeyFromName could not turn the written name back into the code.
  static constexpr std::array<NamedKey, 18> kWritten = {{
      {"Enter", VK_RETURN},
      {"Space", VK_SPACE},
      {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT},
      {"Left", VK_LEFT},
      {"Up", VK_UP},
      {"Right", VK_RIGHT},
      {"Down", VK_DOWN},
      {"Escape", VK_ESCAPE},
      {"Shift", VK_SHIFT},
      {"Ctrl", VK_CONTROL},
      {"Alt", VK_MENU},
      {"Tab", VK_TAB},
      {"Backspace", VK_BACK},
      {"Home", VK_HOME},
      {"End", VK_END},
      {"Insert", VK_INSERT},
      {"Delete", VK_DELETE},
  }};
  for (const NamedKey& named : kWritten)
    if (named.code == key) return std::string(named.name);
  return {};
}

namespace {

// A page's names of the keys that have no letter, digit or function number.
constexpr std::array<NamedKey, 22> kDomCodes = {{
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Escape", VK_ESCAPE},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Tab", VK_TAB},
    {"Backspace", VK_BACK},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
}};

}  // namespace

TKey KeyFromDomCode(std::string_view code) {
  // The length test comes first, so code[3] exists, and "KeyY" gives 'Y' directly.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return TKey(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return TKey(code[5]);
  // FunctionKey wants lower case, so the capital 'F' is checked here before lowering; otherwise
  // "f5" would be accepted too. A code that only starts with F falls through to the table.
  if (code.size() >= 2 && code[0] == 'F') {
    const TKey function = FunctionKey(LowerCase(std::string(code)));
    if (function != 0) return function;
  }
  for (const NamedKey& key : kDomCodes)
    if (key.name == code) return key.code;
  return 0;
}
