// INI files: any bytes as a file in a scratch data folder. A few keys are read
// through both handles, which must agree; one key is written, through one
// handle or the other; then every other key must read as before, the written
// one must read back, and every line of the file but the written key's must
// still be there byte for byte, with at most the few lines a new key or
// section needs added.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"

namespace {

const char* const kName = "fuzz.ini";
const std::string kMissing = "\x01missing";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A line as it stands in the file: its text and its ending ("\r\n", "\n",
// or for a last line without one "", or "\r" when the file was cut inside a
// CRLF), after a UTF-8 byte order mark.
struct Line {
  std::string text;
  std::string eol;
  bool operator==(const Line&) const = default;
};

std::vector<Line> Lines(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<Line> lines;
  while (!bytes.empty()) {
    const size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) {
      Line last{std::string(bytes), ""};
      if (last.text.back() == '\r') {
        last.text.pop_back();
        last.eol = "\r";
      }
      lines.push_back(std::move(last));
      break;
    }
    Line line{std::string(bytes.substr(0, newline)), "\n"};
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.eol = "\r\n";
    }
    lines.push_back(std::move(line));
    bytes.remove_prefix(newline + 1);
  }
  return lines;
}

// Section and key names the file offers, as a plain reading of its lines
// finds them ("[name]" lines and the part before '=' of other lines), at most
// a few of each, and one of each that the file does not have.
struct Names {
  std::vector<std::string> sections;
  std::vector<std::string> keys;
};

// Four of each keep an input quick: every pair is read twice, each read a walk
// through the file.
void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (names.size() >= 4) return;
  for (const std::string& known : names) {
    if (SameIgnoringCase(known, name)) return;
  }
  names.emplace_back(name);
}

Names NamesIn(const std::vector<Line>& lines) {
  Names names;
  for (const Line& line : lines) {
    const std::string_view text = Trim(line.text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
      AddOnce(names.sections, Trim(text.substr(1, text.size() - 2)));
    } else if (const size_t equals = text.find('='); equals != std::string_view::npos) {
      AddOnce(names.keys, Trim(text.substr(0, equals)));
    }
  }
  names.sections.push_back("Fuzz Neu");
  names.keys.push_back("FuzzNeu");
  return names;
}

// Whether a key written under these names must read back: names without
// blanks around them, a key that a reader sees as one (not empty, not a
// comment or a section, no '='), nothing that would break the line.
bool ReadsBack(const std::string& section, const std::string& key) {
  return !key.empty() && Trim(key) == key && Trim(section) == section && key.find('=') == std::string::npos &&
         key.front() != ';' && key.front() != '[' && key.find('\n') == std::string::npos &&
         section.find('\n') == std::string::npos;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  out.close();
  FUZZ_CHECK(out.good(), "the scratch file can be written");
}

// The file after the write compared with the file before, line by line.
void CheckLinesKept(const std::string& before, const std::string& after, const std::string& section,
                    const std::string& key, const std::string& value) {
  const bool bom = before.compare(0, 3, "\xEF\xBB\xBF") == 0;
  FUZZ_CHECK(bom == (after.compare(0, 3, "\xEF\xBB\xBF") == 0), "a byte order mark stays");
  const std::vector<Line> old = Lines(before), now = Lines(after);
  if (now.size() == old.size()) {
    // An existing key was given its value: that line alone changed, and only
    // after its key.
    size_t changed = 0;
    for (size_t i = 0; i < old.size(); ++i) {
      if (old[i] == now[i]) continue;
      ++changed;
      FUZZ_CHECK(changed == 1, "one line changed at most");
      FUZZ_CHECK(now[i].eol == old[i].eol, "the changed line keeps its ending");
      const std::string_view oldText = old[i].text;
      const size_t equals = Trim(oldText).find('=');
      FUZZ_CHECK(equals != std::string_view::npos, "the changed line held a key");
      const std::string_view oldKey = Trim(Trim(oldText).substr(0, equals));
      FUZZ_CHECK(SameIgnoringCase(oldKey, key), "the changed line is the written key's");
      FUZZ_CHECK(now[i].text == std::string(oldKey) + "=" + value, "the key line holds the new value");
    }
    return;
  }
  // A key was added, perhaps with its section: a few lines in one place.
  FUZZ_CHECK(now.size() > old.size() && now.size() - old.size() <= 3, "at most three lines are added");
  const size_t added = now.size() - old.size();
  size_t at = 0;
  while (at < old.size() && old[at] == now[at]) ++at;
  // The one line allowed to differ before the new ones: a last line without a
  // whole ending gets one, or the new lines would run into it.
  if (at + 1 == old.size() && (old[at].eol.empty() || old[at].eol == "\r") && now[at].text == old[at].text &&
      now[at].eol.rfind(old[at].eol, 0) == 0 && !now[at].eol.empty() && now[at].eol.back() == '\n') {
    ++at;
  }
  for (size_t i = at; i < old.size(); ++i) {
    FUZZ_CHECK(old[i] == now[i + added], "every line after the new ones stays as it was");
  }
  // New lines end as the file's first whole line does; without one, CRLF if
  // the file was cut after a CR, else LF.
  std::string eol = !old.empty() && old.back().eol == "\r" ? "\r\n" : "\n";
  for (const Line& line : old) {
    if (!line.eol.empty() && line.eol.back() == '\n') {
      eol = line.eol;
      break;
    }
  }
  for (size_t i = at; i < at + added; ++i) {
    const Line& line = now[i];
    FUZZ_CHECK(line.eol == eol, "new lines end the way the file's lines do");
    const bool last = i + 1 == at + added;
    FUZZ_CHECK(last ? line.text == key + "=" + value : line.text.empty() || line.text == "[" + section + "]",
               "the new lines are a blank line, the section and the key, in that order");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetDataFolder(fuzz::ScratchFolder());
    return true;
  }();
  (void)ready;
  const std::filesystem::path path = fuzz::ScratchFolder() / kName;
  WriteFile(path, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);
  const Names names = NamesIn(Lines(before));

  // Reading: the batch handle, and the per-entry handle for a few keys.
  TMemIniFile read(kName);
  std::vector<std::string> values;
  for (const std::string& section : names.sections) {
    for (const std::string& key : names.keys) values.push_back(read.ReadString(section, key, kMissing));
  }
  const uint64_t choice = fuzz::Hash(data, size);
  for (size_t n = 0; n < 3; ++n) {
    const size_t s = (choice >> (8 * n)) % names.sections.size();
    const size_t k = (choice >> (8 * n + 4)) % names.keys.size();
    FUZZ_CHECK(TIniFile(kName).ReadString(names.sections[s], names.keys[k], kMissing) == values[s * names.keys.size() + k],
               "both handles read the same value");
  }

  // Writing one key, as the game writes its records.
  const std::string& section = names.sections[(choice >> 32) % names.sections.size()];
  const std::string& key = names.keys[(choice >> 40) % names.keys.size()];
  const std::string value = (choice >> 48) % 8 == 0 ? "" : "v" + std::to_string(choice % 100000);
  try {
    if (choice & 1) {
      TIniFile(kName).WriteString(section, key, value);
    } else {
      TMemIniFile batch(kName);
      batch.WriteString(section, key, value);
      batch.UpdateFile();
    }
  } catch (const EIniFileException& e) {
    FUZZ_CHECK(false, std::string("a plain file in a writable folder can be written: ") + e.what());
  }

  // Reading again: the written key has its value, every other key the one it had.
  const std::string after = ReadFile(path);
  TMemIniFile reread(kName);
  for (size_t s = 0; s < names.sections.size(); ++s) {
    for (size_t k = 0; k < names.keys.size(); ++k) {
      const std::string now = reread.ReadString(names.sections[s], names.keys[k], kMissing);
      if (SameIgnoringCase(names.sections[s], section) && SameIgnoringCase(names.keys[k], key)) {
        if (ReadsBack(section, key)) FUZZ_CHECK(now == value, "the written key reads back");
        continue;
      }
      FUZZ_CHECK(now == values[s * names.keys.size() + k], "a key not written keeps its value");
    }
  }
  CheckLinesKept(before, after, section, key, value);
  return 0;
}
