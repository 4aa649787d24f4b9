// INI files read and written the way the old INI service did, with every write
// replacing the file atomically so a failure never leaves half a file behind.
#include "platform/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- file bytes

enum class ReadOutcome { Read, Missing, Refused };

// The most an INI file may hold: 4 MiB, thousands of times a track's settings
// (about 1 KB) or the race record (under 1 KB); a larger file is no file of
// the game's, and reading it would only cost memory.
constexpr off_t kMaxIniBytes = off_t(4) << 20;

// Why an entry that is not a plain file is not read.
std::string KindReason(mode_t mode) {
  return S_ISDIR(mode) ? FileErrorReason(EISDIR, FileAccess::Read) : "keine gewöhnliche Datei";
}

// The whole file. A file that does not exist (or a link to none) is Missing.
// Only a plain file, or a link to one, is read: a FIFO would wait for a writer
// for ever and a device such as /dev/zero never ends. Anything else, and a
// plain file that cannot be read or holds more than kMaxIniBytes, is Refused
// with the reason in `why`. The kind is checked before opening, so nothing is
// opened that is not a plain file, and again on what was opened, which is
// opened without waiting, so that a FIFO put in the file's place in between
// cannot hold the game either.
ReadOutcome ReadBytes(const fs::path& path, std::string& bytes, std::string& why) {
  bytes.clear();
  auto refused = [&why](std::string reason) {
    why = std::move(reason);
    return ReadOutcome::Refused;
  };
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0) {
    return errno == ENOENT ? ReadOutcome::Missing : refused(FileErrorReason(errno, FileAccess::Read));
  }
  if (!S_ISREG(entry.st_mode)) return refused(KindReason(entry.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : refused(FileErrorReason(errno, FileAccess::Read));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &entry) != 0) return refused(FileErrorReason(errno, FileAccess::Read));
  if (!S_ISREG(entry.st_mode)) return refused(KindReason(entry.st_mode));
  const std::string tooLarge = "die Datei ist größer als " + std::to_string(kMaxIniBytes >> 20) + " MiB";
  if (entry.st_size > kMaxIniBytes) return refused(tooLarge);
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refused(FileErrorReason(errno, FileAccess::Read));
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() > size_t(kMaxIniBytes)) return refused(tooLarge);
  }
  return ReadOutcome::Read;
}

// Tests that kill the game while it writes a file set PLINOR_TEST_WRITE_PAUSE_US
// to a number of microseconds: every replacement is then written 16 bytes at a
// time with that pause after each piece, and pauses once more before the
// rename, so that a kill can land anywhere in it. 0 (unset) in play.
useconds_t TestWritePause() {
  static const useconds_t pause = [] {
    const char* text = std::getenv("PLINOR_TEST_WRITE_PAUSE_US");
    if (text == nullptr) return useconds_t(0);
    const long value = std::strtol(text, nullptr, 10);
    return useconds_t(std::clamp(value, 0L, 1000000L));
  }();
  return pause;
}

bool WriteAll(int fd, const std::string& bytes) {
  const useconds_t pause = TestWritePause();
  const size_t piece = pause > 0 ? 16 : bytes.size();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, std::min(piece, bytes.size() - done));
    if (pause > 0) ::usleep(pause);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// A new file beside `target` with a name no one else uses; -1 when the folder
// does not take it.
int CreateTemporary(const fs::path& target, fs::path& made) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += ".tmp";
    made = target.parent_path() / name;
    int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Best effort: makes the rename itself durable; the new contents already are.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `bytes` to a temporary file, flushes it to the disk and renames it over
// `target`. The target keeps its permission bits. On any failure the temporary
// file is removed and the reason returned; empty on success. `target` must not
// be a symbolic link: the rename would put a plain file in the link's place.
std::string ReplaceAtomically(const fs::path& target, const std::string& bytes) {
  fs::path temporary;
  int fd = CreateTemporary(target, temporary);
  if (fd < 0) return FileErrorReason(errno, FileAccess::Write);
  struct stat old {};
  int error = 0;
  auto failed = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return !ok;
  };
  errno = 0;
  bool ok = !failed(WriteAll(fd, bytes));
  if (ok && ::stat(target.c_str(), &old) == 0) ok = !failed(::fchmod(fd, old.st_mode & 07777) == 0);
  ok = ok && !failed(::fsync(fd) == 0);
  ok = !failed(::close(fd) == 0) && ok;
  if (TestWritePause() > 0) ::usleep(TestWritePause());
  ok = ok && !failed(::rename(temporary.c_str(), target.c_str()) == 0);
  if (!ok) {
    ::unlink(temporary.c_str());
    return FileErrorReason(error, FileAccess::Write);
  }
  SyncFolder(target.parent_path());
  return {};
}

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

// The file a write has to replace: `path` itself, or for a symbolic link the
// entry at the end of its chain of links, a relative link read from the link's
// own folder as the system reads it. Players keep record files elsewhere
// through a link; the file there is updated and the links stay. The end may
// not exist yet (a dangling link): it is where the new file goes. Empty when
// the chain loops or a link cannot be read.
std::optional<fs::path> FinalTarget(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
      if (errno == ENOENT) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(entry.st_mode)) return path;
    std::error_code error;
    fs::path next = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    // Joined without normalising: ".." after a linked folder must go where the
    // system goes, to the parent of the folder the link leads into.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::nullopt;
}

// The file UpdateFile replaces, or empty when it may not, with the reason: an
// existing entry has to be a plain file this process may write; a missing one
// is created.
std::optional<fs::path> WritableTarget(const fs::path& path, std::string& reason) {
  std::optional<fs::path> target = FinalTarget(path);
  if (!target) {
    reason = "die symbolischen Verweise führen zu keiner Datei";
    return std::nullopt;
  }
  struct stat entry {};
  if (::stat(target->c_str(), &entry) == 0) {
    if (S_ISDIR(entry.st_mode)) reason = FileErrorReason(EISDIR, FileAccess::Write);
    else if (!S_ISREG(entry.st_mode)) reason = "keine gewöhnliche Datei";
    else if (::access(target->c_str(), W_OK) != 0) reason = FileErrorReason(errno, FileAccess::Write);
    else return target;
    return std::nullopt;
  }
  if (errno == ENOENT) return target;
  reason = FileErrorReason(errno, FileAccess::Write);
  return std::nullopt;
}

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
  const ReadOutcome outcome = ReadBytes(path, bytes, why);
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
  std::string reason;
  if (auto target = WritableTarget(contents_->path, reason)) {
    reason = ReplaceAtomically(*target, Serialise(contents_->doc));
    if (reason.empty()) return;
  }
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
