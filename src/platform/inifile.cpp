// INI files read and written the way the old INI service did, with every write
// replacing the file atomically so a failure never leaves half a file behind.
#include "platform/inifile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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
  std::vector<Line> lines;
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
  std::string bytes = doc.bom;
  for (const Line& line : doc.lines) bytes += line.text + line.eol;
  return bytes;
}

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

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
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[' ||
      equals == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view key = Trim(trimmed.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return Entry{key, Trim(trimmed.substr(equals + 1))};
}

// A value in matching single or double quotes stands without them.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Where a section lives: its header line and one past its last line. Only the
// first section of a name counts; a later header of the same name is ignored.
struct SectionRange {
  size_t header;
  size_t end;
};

std::optional<SectionRange> FindSection(const Document& doc, std::string_view section) {
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    auto name = SectionHeader(doc.lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < doc.lines.size() && !SectionHeader(doc.lines[end].text)) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

// The first line of the section that holds `key`.
std::optional<size_t> FindKey(const Document& doc, const SectionRange& range, std::string_view key) {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    auto entry = KeyLine(doc.lines[i].text);
    if (entry && SameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

// New lines follow the file's own line ending; a file without a whole one
// has CRLF if it was cut after a CR, else LF.
std::string NewlineOf(const Document& doc) {
  for (const Line& line : doc.lines) {
    if (!line.eol.empty() && line.eol.back() == '\n') return line.eol;
  }
  return !doc.lines.empty() && doc.lines.back().eol == "\r" ? "\r\n" : "\n";
}

void InsertLine(Document& doc, size_t at, std::string text, const std::string& eol) {
  // The line before the new one must end, or the two would run together; a
  // cut CRLF is completed.
  if (at > 0) {
    std::string& before = doc.lines[at - 1].eol;
    if (before.empty()) before = eol;
    if (before == "\r") before = "\r\n";
  }
  doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), eol});
}

void SetValue(Document& doc, const std::string& section, const std::string& key,
              const std::string& value) {
  const std::string eol = NewlineOf(doc);
  auto range = FindSection(doc, section);
  if (!range) {
    if (!doc.lines.empty() && !Trim(doc.lines.back().text).empty()) {
      InsertLine(doc, doc.lines.size(), "", eol);
    }
    InsertLine(doc, doc.lines.size(), "[" + section + "]", eol);
    InsertLine(doc, doc.lines.size(), key + "=" + value, eol);
    return;
  }
  if (auto at = FindKey(doc, *range, key)) {
    Line& line = doc.lines[*at];
    line.text = std::string(KeyLine(line.text)->key) + "=" + value;
    return;
  }
  size_t after = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (!Trim(doc.lines[i].text).empty()) after = i;
  }
  InsertLine(doc, after + 1, key + "=" + value, eol);
}

}  // namespace

struct TMemIniFile::Contents {
  fs::path path;            // the game name resolved when the file was read
  bool found;               // the file existed and was read
  std::string readFailure;  // why a file that is there was not read; empty if it was or is missing
  Document doc;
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
  contents_.reset(new Contents{std::move(path), outcome == ReadOutcome::Read, std::move(why), Parse(bytes)});
}

bool TMemIniFile::Found() const { return contents_->found; }

const std::string& TMemIniFile::ReadFailure() const { return contents_->readFailure; }

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const Document& doc = contents_->doc;
  auto range = FindSection(doc, section);
  if (!range) return defaultValue;
  auto at = FindKey(doc, *range, key);
  if (!at) return defaultValue;
  return Unquote(KeyLine(doc.lines[*at].text)->value);
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  SetValue(contents_->doc, section, key, value);
}

void TMemIniFile::UpdateFile() {
  // Writing over a file that could not be read would lose what it holds; a
  // FIFO or a device is never replaced by a file either.
  if (!contents_->readFailure.empty())
    throw EFOpenError(WithDetail(CannotOpenWords(FileName()), contents_->readFailure));
  const std::string reason = ReplaceWholeFile(contents_->path, Serialise(contents_->doc));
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

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  TMemIniFile file(fileName_);
  file.WriteString(section, key, value);
  file.UpdateFile();
}
