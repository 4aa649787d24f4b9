// The race's keys as bound: each action's default key and names, the keys the
// game keeps for itself, and the bindings in [Keys] of options.ini.
#include "shell/key_bindings.h"

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/message_table.h"
#include "shell/comforts.h"
#include "shell/race_end.h"

namespace {

// Each action's default key (the one race_keys.cpp gives its flag), its name
// for the player and its name in [Keys], in the order of KeyAction.
struct ActionRow {
  KeyAction action;
  TKey key;
  Msg name;
  std::string_view iniName;
};

constexpr ActionRow kActions[kKeyActionCount] = {
    {KeyAction::Throttle, VK_UP, Msg::ActionThrottle, "Throttle"},
    {KeyAction::Brake, VK_DOWN, Msg::ActionBrake, "Brake"},
    {KeyAction::Left, VK_LEFT, Msg::ActionLeft, "Left"},
    {KeyAction::Right, VK_RIGHT, Msg::ActionRight, "Right"},
    {KeyAction::SlideLeft, VK_Y, Msg::ActionSlideLeft, "SlideLeft"},
    {KeyAction::SlideRight, VK_X, Msg::ActionSlideRight, "SlideRight"},
    {KeyAction::TiltUp, VK_PRIOR, Msg::ActionTiltUp, "TiltUp"},
    {KeyAction::TiltDown, VK_NEXT, Msg::ActionTiltDown, "TiltDown"},
    {KeyAction::Energy, VK_RETURN, Msg::ActionEnergy, "Energy"},
    {KeyAction::Walls, VK_SPACE, Msg::ActionWalls, "Walls"},
};

constexpr bool TableInActionOrder() {
  for (int i = 0; i < kKeyActionCount; ++i)
    if (int(kActions[i].action) != i) return false;
  return true;
}
static_assert(TableInActionOrder(), "kActions lists every action in the order of KeyAction");

// The keys the game keeps for itself, and whose they are.
struct KeptKey {
  TKey key;
  Msg owner;
};

constexpr KeptKey kKeptKeys[] = {
    {ComfortKeys::kPauseKey, Msg::KeyOfPause},
    {ComfortKeys::kScreenshotKey, Msg::KeyOfScreenshot},
    {ComfortKeys::kMuteKey, Msg::KeyOfSound},
    {ComfortKeys::kGhostKey, Msg::KeyOfGhosts},
    {RaceEnding::kAgainKey, Msg::KeyOfRaceAgain},
    {VK_ESCAPE, Msg::KeyOfLeaving},
    {VK_F11, Msg::KeyOfFullscreen},
};

const ActionRow& Row(KeyAction action) { return kActions[size_t(action)]; }

// An action's line in [Keys], its name matched as the INI file matches names.
const ActionRow* RowNamed(const std::string& iniName) {
  for (const ActionRow& row : kActions)
    if (LowerCase(iniName) == LowerCase(std::string(row.iniName))) return &row;
  return nullptr;
}

}  // namespace

KeyBindings::KeyBindings() {
  for (const ActionRow& row : kActions) keys_[size_t(row.action)] = row.key;
}

TKey KeyBindings::DefaultKey(KeyAction action) { return Row(action).key; }

BindResult KeyBindings::Bind(KeyAction action, TKey key) {
  BindResult result;
  result.why = KeyRefusal(key);
  if (!result.why.empty()) return result;
  result.taken = true;
  TKey& own = keys_[size_t(action)];
  if (own == key) return result;
  for (int other = 0; other < kKeyActionCount; ++other) {
    if (keys_[other] != key) continue;
    keys_[other] = own;
    result.swapped = KeyAction(other);
  }
  own = key;
  return result;
}

TKey KeyBindings::GameKey(TKey pressed) const {
  for (const ActionRow& row : kActions)
    if (Key(row.action) == pressed) return row.key;
  for (const ActionRow& row : kActions)
    if (row.key == pressed) return 0;  // its action is on another key, and no action is on it
  return pressed;
}

std::string ActionName(KeyAction action) { return Words(Row(action).name); }

std::string_view ActionIniName(KeyAction action) { return Row(action).iniName; }

std::string KeyRefusal(TKey key) {
  for (const KeptKey& kept : kKeptKeys)
    if (kept.key == key) return Words(Msg::KeyKept, KeyName(key), Words(kept.owner));
  if (KeyName(key).empty()) return Words(Msg::KeyNameless);
  return {};
}

// Every line of the section is looked at, so that a misspelt action is told
// rather than left to its default without a word. A key on two actions is
// told at a line that puts it there: the later one, or the one there is when
// the other action keeps the key by default.
KeyBindings ReadKeyBindings(const TMemIniFile& ini) {
  const std::string& file = ini.FileName();
  std::array<bool, kKeyActionCount> hasLine{};
  for (const std::string& line : ini.ReadSection(kKeysSection)) {
    const ActionRow* row = RowNamed(line);
    if (!row) throw EConvertError(Words(Msg::KeyNoAction, line, kKeysSection, file));
    hasLine[size_t(row->action)] = true;
  }
  KeyBindings keys;
  for (const ActionRow& row : kActions) {
    if (!hasLine[size_t(row.action)]) continue;
    const std::string iniName(row.iniName);
    const std::string name = ini.ReadString(kKeysSection, iniName, {});
    const TKey key = KeyFromName(name);
    if (key == 0) throw EConvertError(Words(Msg::KeyNotAKey, iniName, kKeysSection, file, name));
    const std::string refusal = KeyRefusal(key);
    if (!refusal.empty()) throw EConvertError(Words(Msg::KeyNotFree, iniName, kKeysSection, file, refusal));
    keys.keys_[size_t(row.action)] = key;
  }
  for (const ActionRow& later : kActions) {
    for (const ActionRow& earlier : kActions) {
      if (earlier.action == later.action) break;
      if (keys.Key(earlier.action) != keys.Key(later.action)) continue;
      const bool atLater = hasLine[size_t(later.action)];
      const ActionRow& told = atLater ? later : earlier;
      const ActionRow& other = atLater ? earlier : later;
      throw EConvertError(Words(Msg::KeyBoundTwice, std::string(told.iniName), kKeysSection, file,
                                KeyName(keys.Key(told.action)), std::string(other.iniName)));
    }
  }
  return keys;
}

void WriteKeyBindings(TMemIniFile& ini, const KeyBindings& keys) {
  for (const ActionRow& row : kActions)
    ini.WriteString(kKeysSection, std::string(row.iniName), KeyName(keys.Key(row.action)));
}
