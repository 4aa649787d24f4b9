// INI files read and written the way the old INI service did, with every write
// replacing the file atomically so a failure never leaves half a file behind.
#include "platform/inifile.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The most an INI file may hold: 4 MiB, thousands of times a track's settings
// (about 1 KB) or the race record (under 1 KB); a larger file is no file of
// the game's, and reading it would only cost memory.
constexpr size_t kMaxIniBytes = size_t(4) << 20;

// ---------------------------------------------------------------- INI text

// A line without its ending; the ending ("\r\n", "\n" or none for a last line
// without one) is kept so untouched lines go back byte for byte. A file cut
// between the two bytes of its last CRLF ends in "\r": that CR is taken as
// the start of an ending, not as part of the line, so the line reads the same
// before and after a write completes its ending ("[a]\r" is section a at once,
// not only once a new line follows it).
struct Line {
  std::string text;
  std::string eol;
};

struct Document {
  std::string bom;  // a UTF-8 byte order mark the file began with
  std::list<Line> lines;
};

const std::string kBom = "\xEF\xBB\xBF";

Document Parse(const std::string& bytes) {
  Document doc;
  size_t pos = 0;
  if (bytes.compare(0, kBom.size(), kBom) == 0) {
    doc.bom = kBom;
    pos = kBom.size();
  }
  while (pos < bytes.size()) {
    size_t newline = bytes.find('\n', pos);
    size_t end = newline == std::string::npos ? bytes.size() : newline;
    Line line{bytes.substr(pos, end - pos), newline == std::string::npos ? "" : "\n"};
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.eol = "\r" + line.eol;
    }
    doc.lines.push_back(std::move(line));
    pos = end + (newline == std::string::npos ? 0 : 1);
  }
  return doc;
}

std::string Serialise(const Document& doc) {
  size_t size = doc.bom.size();
  for (const Line& line : doc.lines) size += line.text.size() + line.eol.size();
  std::string bytes;
  bytes.reserve(size);
  bytes += doc.bom;
  for (const Line& line : doc.lines) {
    bytes += line.text;
    bytes += line.eol;
  }
  return bytes;
}

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "[name]", blanks allowed around the line and inside the brackets.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// "key=value" split at the first '='; comments (';') and lines without a key
// are not entries.
std::optional<Entry> KeyLine(std::string_view line) {
  std::string_view trimmed = Trim(line);
  size_t equals = trimmed.find('=');
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[' || equals == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view key = Trim(trimmed.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return Entry{key, Trim(trimmed.substr(equals + 1))};
}

// A value in matching single or double quotes stands without them.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// New lines follow the file's own line ending; a file without a whole one
// has CRLF if it was cut after a CR, else LF. Only the last line can lack a
// '\n', so this looks at one line or two.
std::string NewlineOf(const Document& doc) {
  for (const Line& line : doc.lines) {
    if (!line.eol.empty() && line.eol.back() == '\n') return line.eol;
  }
  return !doc.lines.empty() && doc.lines.back().eol == "\r" ? "\r\n" : "\n";
}

// The text with an index from section and key to their lines, so that a value
// is found or set without walking the file: reading a file and every key in
// it costs as much as reading it once. Only the first section of a name
// counts, running from its header to the next header of any name (a later
// header of the same name and the lines under it are ignored); in a section
// the first line of a key counts. Names match without regard to letter case.
// The sections are indexed when the file is first written or asked for a
// second time, the keys of one when it is asked for a second time.
class IniText {
public:
  explicit IniText(const std::string& bytes) : doc_(Parse(bytes)) {}
  // The index points into the lines: a copy would point into the original.
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  std::string Bytes() const { return Serialise(doc_); }

  // The value of key in section, quotes removed; empty when either is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) {
    if (!indexed_ && !walked_) {
      walked_ = true;
      return WalkedValue(section, key);
    }
    Index();
    const auto s = sections_.find(LowerName(section));
    if (s == sections_.end()) return std::nullopt;
    const std::optional<LineAt> at = Find(s->second, key);
    if (!at) return std::nullopt;
    return Unquote(KeyLine((*at)->text)->value);
  }

  // Sets key in section: the key's line gets the new value under the key as
  // the file spells it; a missing key goes after the section's last line that
  // is not blank; a missing section is appended, after a blank line when the
  // file does not end in one.
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    Index();
    const std::string eol = NewlineOf(doc_);
    const auto s = sections_.find(LowerName(section));
    if (s == sections_.end()) {
      if (!doc_.lines.empty() && !Trim(doc_.lines.back().text).empty()) Take(Insert(doc_.lines.end(), "", eol));
      Take(Insert(doc_.lines.end(), "[" + section + "]", eol));
      Take(Insert(doc_.lines.end(), key + "=" + value, eol));
      return;
    }
    Section& into = s->second;
    if (const std::optional<LineAt> at = Find(into, key)) {
      // The line stays a line of the same key: the file's key has no '=' and
      // starts with neither ';' nor '['.
      Line& line = **at;
      line.text = std::string(KeyLine(line.text)->key) + "=" + value;
      return;
    }
    const LineAt line = Insert(std::next(into.lastFilled), key + "=" + value, eol);
    // A key such as "[x" with a value "y]" makes a header of the new line: it
    // ends the section there and may start one, so the index is made anew.
    // The file's own keys never do that.
    if (SectionHeader(line->text)) Reindex();
    else Note(into, line);
  }

  // The keys of the section, each once as its first line spells it, in the
  // order of the file; none for a missing section.
  std::vector<std::string> KeysOf(std::string_view section) const {
    std::vector<std::string> keys;
    auto line = doc_.lines.begin();
    while (line != doc_.lines.end() && !SameSection(*line, section)) ++line;
    if (line == doc_.lines.end()) return keys;
    for (++line; line != doc_.lines.end() && !SectionHeader(line->text); ++line) {
      const auto entry = KeyLine(line->text);
      if (!entry) continue;
      bool seen = false;
      for (const std::string& key : keys) seen = seen || SameName(key, entry->key);
      if (!seen) keys.emplace_back(entry->key);
    }
    return keys;
  }

private:
  using LineAt = std::list<Line>::iterator;

  static bool SameSection(const Line& line, std::string_view section) {
    const auto name = SectionHeader(line.text);
    return name && SameName(*name, section);
  }
  using Keys = std::unordered_map<std::string, LineAt>;  // the first line of each key, by its lower-case name

  struct Section {
    LineAt header;
    LineAt lastFilled;           // its last line that is not blank, or its header
    size_t lines = 0;            // below the header
    bool walked = false;         // a key was looked for once
    std::unique_ptr<Keys> keys;  // every key of the section, once indexed
  };

  // Puts a line before `at`. The line before it must end, or the two would
  // run together; a cut CRLF is completed.
  LineAt Insert(LineAt at, std::string text, const std::string& eol) {
    if (at != doc_.lines.begin()) {
      std::string& before = std::prev(at)->eol;
      if (before.empty()) before = eol;
      if (before == "\r") before = "\r\n";
    }
    return doc_.lines.insert(at, Line{std::move(text), eol});
  }

  // Indexes the next line of the file: a header opens its section (or, for a
  // name already seen, a stretch that counts for nothing), any other line
  // belongs to the section open.
  void Take(LineAt line) {
    if (const auto name = SectionHeader(line->text)) {
      const auto [at, fresh] = sections_.try_emplace(LowerName(*name));
      current_ = fresh ? &at->second : nullptr;
      if (current_) current_->header = current_->lastFilled = line;
      return;
    }
    if (current_) Note(*current_, line);
  }

  static void Note(Section& section, LineAt line) {
    ++section.lines;
    if (Trim(line->text).empty()) return;
    section.lastFilled = line;
    if (section.keys) NoteKey(*section.keys, line);
  }

  static void NoteKey(Keys& keys, LineAt line) {
    if (const auto entry = KeyLine(line->text)) keys.try_emplace(LowerName(entry->key), line);
  }

  // The first line of the key in the section. The first look walks through
  // the section, which costs no more than indexing it; from the second on the
  // section's keys are indexed, in one walk.
  std::optional<LineAt> Find(Section& section, std::string_view key) {
    const auto lines = [&](auto&& each) {
      for (LineAt line = std::next(section.header); line != doc_.lines.end() && !SectionHeader(line->text); ++line)
        if (each(line)) return;
    };
    std::optional<LineAt> found;
    if (!section.keys && !section.walked) {
      section.walked = true;
      lines([&](LineAt line) {
        const auto entry = KeyLine(line->text);
        if (entry && SameName(entry->key, key)) found = line;
        return found.has_value();
      });
      return found;
    }
    if (!section.keys) {
      section.keys = std::make_unique<Keys>();
      section.keys->reserve(section.lines);
      lines([&](LineAt line) {
        NoteKey(*section.keys, line);
        return false;
      });
    }
    if (const auto at = section.keys->find(LowerName(key)); at != section.keys->end()) found = at->second;
    return found;
  }

  // The first look at a file walks through it, which costs no more than
  // indexing it: a handle that reads one value reads the file once.
  std::optional<std::string> WalkedValue(std::string_view section, std::string_view key) const {
    auto line = doc_.lines.begin();
    while (line != doc_.lines.end() && !SameSection(*line, section)) ++line;
    if (line == doc_.lines.end()) return std::nullopt;
    for (++line; line != doc_.lines.end() && !SectionHeader(line->text); ++line) {
      const auto entry = KeyLine(line->text);
      if (entry && SameName(entry->key, key)) return Unquote(entry->value);
    }
    return std::nullopt;
  }

  void Index() {
    if (!indexed_) Reindex();
  }

  void Reindex() {
    indexed_ = true;
    sections_.clear();
    sections_.reserve(doc_.lines.size() / 2);  // a file of headers alone has them on every other line at most
    current_ = nullptr;
    for (LineAt line = doc_.lines.begin(); line != doc_.lines.end(); ++line) Take(line);
  }

  Document doc_;
  std::unordered_map<std::string, Section> sections_;
  Section* current_ = nullptr;  // the section the file's last line belongs to; null before any or in an ignored one
  bool indexed_ = false;
  bool walked_ = false;  // a value was looked for once
};

}  // namespace

struct TMemIniFile::Contents {
  fs::path path;            // the game name resolved when the file was read
  bool found;               // the file existed and was read
  std::string readFailure;  // why a file that is there was not read; empty if it was or is missing
  IniText text;
};

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  ReadFrom(ResolveGameName(fileName_));
}

TMemIniFile::TMemIniFile(std::string fileName, const fs::path& folder) : fileName_(std::move(fileName)) {
  ReadFrom(ResolveGameNameIn(folder, fileName_));
}

void TMemIniFile::ReadFrom(fs::path path) {
  std::string bytes;
  std::string why;
  const ReadOutcome outcome = ReadWholeFile(path, bytes, why, kMaxIniBytes);
  contents_.reset(new Contents{std::move(path), outcome == ReadOutcome::Read, std::move(why), IniText(bytes)});
}

bool TMemIniFile::Found() const { return contents_->found; }

const std::string& TMemIniFile::ReadFailure() const { return contents_->readFailure; }

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  std::optional<std::string> value = contents_->text.Value(section, key);
  return value ? std::move(*value) : defaultValue;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
  return contents_->text.KeysOf(section);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  contents_->text.Set(section, key, value);
}

void TMemIniFile::UpdateFile() {
  // Writing over a file that could not be read would lose what it holds; a
  // FIFO or a device is never replaced by a file either.
  if (!contents_->readFailure.empty())
    throw EFOpenError(WithDetail(CannotOpenWords(FileName()), contents_->readFailure));
  const std::string reason = ReplaceWholeFile(contents_->path, contents_->text.Bytes());
  if (reason.empty()) return;
  throw EIniFileException(WithDetail(CannotWriteWords(FileName()), reason));
}

// The per-entry handle is a batch of one: the same reading, the same rules and
// the same replacement, so the two never drift apart.
TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  return TMemIniFile(fileName_).ReadString(section, key, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  TMemIniFile file(fileName_);
  file.WriteString(section, key, value);
  file.UpdateFile();
}
