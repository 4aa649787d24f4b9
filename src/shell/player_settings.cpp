// The player's settings: the style's rule and options.ini, read with every
// value checked and written back whole in one atomic step.
#include "shell/player_settings.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Options";
// What ReadString gives for a key the file lacks: no value of a line can hold it.
const std::string kAbsent = "\n";

// One key of the file while it is read: its text, and the first damage found.
class KeyReader {
public:
  KeyReader(const TMemIniFile& ini, SettingsRead& read) : ini_(ini), read_(read) {}

  // The key's text, or nothing when the file lacks it (or is damaged already).
  std::optional<std::string> Text(const char* key) const {
    if (!read_.damage.empty()) return std::nullopt;
    const std::string text = ini_.ReadString(kSection, key, kAbsent);
    if (text == kAbsent) return std::nullopt;
    return text;
  }

  void OnOff(const char* key, bool& value) {
    const std::optional<std::string> text = Text(key);
    if (!text) return;
    const std::string word = LowerCase(*text);
    if (word == "on" || word == "off") value = word == "on";
    else NotAWord(key, *text, "on, off");
  }

  void Number(const char* key, int& value, int low, int high) {
    const std::optional<std::string> text = Text(key);
    if (!text) return;
    int number = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, number);
    if (text->empty() || ec != std::errc() || ptr != end || number < low || number > high) {
      read_.damage = Words(Msg::ValueInvalid, key, kSection, kOptionsFileName, *text,
                           Words(Msg::MustLieBetween, std::to_string(low), std::to_string(high)));
      return;
    }
    value = number;
  }

  void NotAWord(const char* key, const std::string& text, const char* words) {
    read_.damage = Words(Msg::OptionNotAWord, key, kSection, kOptionsFileName, text, words);
  }

private:
  const TMemIniFile& ini_;
  SettingsRead& read_;
};

// A damaged file is the player's as the best times are: moved aside, never
// written over, and named with the name it was kept under. False when it
// could not be moved: it is then left as it is (named once a run), unwritten.
bool SetAsideIfDamaged(const fs::path& folder, const std::string& why) {
  if (why.empty()) return true;
  const fs::path file = ResolveGameNameIn(folder, kOptionsFileName);
  const MovedAside moved = MoveAsideDamaged(file);
  if (!moved.keptAs.empty()) {
    std::fprintf(stderr, "plinor: %s\n", Words(Msg::OptionsDamaged, file.string(), why, moved.keptAs.string()).c_str());
    return true;
  }
  if (!moved.failedBefore)
    std::fprintf(stderr, "plinor: %s\n", Words(Msg::OptionsLeft, file.string(), why, moved.failure).c_str());
  return false;
}

void WriteSettings(const fs::path& folder, const PlayerSettings& s) {
  std::error_code error;
  fs::create_directories(folder, error);
  TMemIniFile ini(kOptionsFileName, folder);
  ini.WriteString(kSection, "Smooth", OnOffWord(s.smooth));
  ini.WriteString(kSection, "Countdown", OnOffWord(s.countdown));
  ini.WriteString(kSection, "TrackName", OnOffWord(s.trackNameFromStart));
  ini.WriteString(kSection, "Volume", std::to_string(s.volume));
  ini.WriteString(kSection, "Mute", OnOffWord(s.mute));
  ini.WriteString(kSection, "Ghosts", GhostShowName(s.ghosts));
  ini.WriteString(kSection, "Scale", std::to_string(s.scale));
  ini.WriteString(kSection, "Fullscreen", OnOffWord(s.fullscreen));
  ini.WriteString(kSection, "Language", LanguageWord(s.language));
  WriteKeyBindings(ini, s.keys);
  ini.UpdateFile();
}

}  // namespace

GameStyle StyleOf(const PlayerSettings& s) {
  if (!s.smooth && !s.countdown && !s.trackNameFromStart) return GameStyle::Classic;
  if (s.smooth && s.countdown && s.trackNameFromStart) return GameStyle::Modern;
  return GameStyle::Custom;
}

void SetStyle(PlayerSettings& s, GameStyle style) {
  if (style == GameStyle::Custom) return;
  s.smooth = s.countdown = s.trackNameFromStart = style == GameStyle::Modern;
}

const char* OnOffWord(bool on) { return on ? "on" : "off"; }

const char* LanguageWord(Language language) { return language == Language::English ? "en" : "de"; }

SettingsRead ReadSettingsFile(const fs::path& folder) {
  SettingsRead read;
  const TMemIniFile ini(kOptionsFileName, folder);
  read.damage = ini.ReadFailure();
  read.found = ini.Found();
  if (!read.damage.empty() || !read.found) return read;
  PlayerSettings& s = read.settings;
  KeyReader keys(ini, read);
  keys.OnOff("Smooth", s.smooth);
  keys.OnOff("Countdown", s.countdown);
  keys.OnOff("TrackName", s.trackNameFromStart);
  keys.Number("Volume", s.volume, kMinVolume, kMaxVolume);
  keys.OnOff("Mute", s.mute);
  if (const std::optional<std::string> text = keys.Text("Ghosts")) {
    read.namesGhosts = true;
    if (const std::optional<GhostShow> show = GhostShowFromName(*text)) s.ghosts = *show;
    else keys.NotAWord("Ghosts", *text, "off, rival, best, both");
  }
  keys.Number("Scale", s.scale, kMinScale, kMaxScale);
  keys.OnOff("Fullscreen", s.fullscreen);
  if (const std::optional<std::string> text = keys.Text("Language")) {
    if (const std::optional<Language> language = LanguageNamed(LowerCase(*text))) s.language = *language;
    else keys.NotAWord("Language", *text, "de, en");
  }
  if (read.damage.empty()) {
    try {
      s.keys = ReadKeyBindings(ini);
    } catch (const Exception& error) {
      read.damage = error.what();
    }
  }
  // A damaged file gives nothing of what it held: the game starts as it always did.
  if (!read.damage.empty()) read.settings = PlayerSettings{};
  return read;
}

PlayerSettings ReadPlayerSettings(const fs::path& folder) {
  if (folder.empty()) return {};
  SettingsRead read = ReadSettingsFile(folder);
  if (!read.damage.empty()) {
    SetAsideIfDamaged(folder, read.damage);
    read = SettingsRead{};
  }
  // The ghosts' choice of before options.ini, taken over once: from now on
  // options.ini names it and ghosts.ini is read no more.
  if (!read.namesGhosts) {
    std::error_code error;
    if (fs::exists(ResolveGameNameIn(folder, kGhostChoiceFileName), error)) {
      read.settings.ghosts = ReadGhostChoice(folder);  // a damaged one moved aside, as ever
      RememberPlayerSettings(folder, read.settings);
    }
  }
  return read.settings;
}

void RememberPlayerSettings(const fs::path& folder, const PlayerSettings& settings) {
  if (folder.empty()) return;
  // Damaged since it was read: kept aside before the new settings take its place.
  if (const SettingsRead read = ReadSettingsFile(folder); !SetAsideIfDamaged(folder, read.damage)) return;
  try {
    WriteSettings(folder, settings);
  } catch (const Exception& error) {
    std::fprintf(stderr, "plinor: %s\n", Words(Msg::OptionsNotKept, error.what()).c_str());
  }
}
