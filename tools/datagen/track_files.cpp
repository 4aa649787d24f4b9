// A track's files on disk: the set written beside the old one and renamed into
// place whole, the names a new track may not take, and text made one line.
#include "datagen/track_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include "datagen/datagen.h"
#include "datagen/shipped_tracks.h"
#include "datagen/track_build.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "race/race_files.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::string Shown(const fs::path& path) { return OneLine(path.string()); }

// A game name ("track\\last.ini") as the path below a folder that it is on this system.
std::string Slashed(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// The file's bytes on the disk before it replaces another: a crash after the
// rename must not leave an empty file in the old one's place.
void Flush(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const bool ok = fd >= 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) throw Exception(Shown(file) + " cannot be written: " + std::strerror(error));
}

// Best effort: makes the renames in the folder durable; the files already are.
void FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return ec ? a.lexically_normal() == b.lexically_normal() : same;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const Entry& e : entries_) {
    ::unlink(e.temporary.c_str());
    if (!e.kept.empty()) ::unlink(e.kept.c_str());
  }
}

fs::path StagedFiles::Add(fs::path temporary, fs::path target) {
  entries_.push_back({std::move(temporary), std::move(target), {}});
  return entries_.back().temporary;
}

// A second link to the old target, so that it can come back if a later file of
// the set cannot be put in place; a copy where the file system has no links.
void StagedFiles::KeepOld(Entry& e) {
  struct stat old {};
  if (::lstat(e.target.c_str(), &old) != 0) {
    if (errno == ENOENT) return;
    throw Exception(Shown(e.target) + " cannot be replaced: " + std::strerror(errno));
  }
  if (S_ISDIR(old.st_mode)) throw Exception(Shown(e.target) + " cannot be replaced: a folder has its name");
  fs::path kept = e.temporary;
  kept += ".old";
  if (::link(e.target.c_str(), kept.c_str()) != 0) {
    std::error_code ec;
    if (S_ISLNK(old.st_mode)) fs::copy_symlink(e.target, kept, ec);
    else fs::copy_file(e.target, kept, ec);
    if (ec) {
      ::unlink(kept.c_str());
      throw Exception(Shown(e.target) + " cannot be kept while it is replaced: " + ec.message());
    }
  }
  e.kept = kept;
}

// The first `count` targets as they were: the old file back, or none.
void StagedFiles::GiveBack(size_t count) {
  for (size_t i = count; i-- > 0;) {
    Entry& e = entries_[i];
    if (e.kept.empty()) ::unlink(e.target.c_str());
    else ::rename(e.kept.c_str(), e.target.c_str());
    e.kept.clear();
  }
}

void StagedFiles::PutInPlace() {
  for (const Entry& e : entries_) Flush(e.temporary);
  for (Entry& e : entries_) KeepOld(e);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (::rename(entries_[i].temporary.c_str(), entries_[i].target.c_str()) == 0) continue;
    const int error = errno;
    GiveBack(i);
    throw Exception(Shown(entries_[i].target) + " cannot be replaced: " + std::strerror(error));
  }
  std::set<fs::path> folders;
  for (Entry& e : entries_) {
    if (!e.kept.empty()) ::unlink(e.kept.c_str());
    folders.insert(e.target.parent_path());
  }
  entries_.clear();
  for (const fs::path& folder : folders) FlushFolder(folder);
}

std::string StagingName() {
  static std::atomic<unsigned> counter{0};
  // At most 9 + 10 + 1 + 10 characters, within a track name's 32.
  return std::string(kStagingPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

namespace {

// The process number of a staging name's remainder "<pid>-<count><suffix>"
// (the suffix, or it with ".old"); 0 when the remainder is not one.
long StagingProcess(std::string_view rest, std::string_view suffix) {
  auto digits = [&rest] {
    size_t n = 0;
    while (n < rest.size() && n < 12 && rest[n] >= '0' && rest[n] <= '9') ++n;
    const std::string_view number = rest.substr(0, n);
    rest.remove_prefix(n);
    return number;
  };
  const std::string_view pid = digits();
  if (pid.empty() || rest.empty() || rest[0] != '-') return 0;
  rest.remove_prefix(1);
  if (digits().empty() || rest.substr(0, suffix.size()) != suffix) return 0;
  rest.remove_prefix(suffix.size());
  if (!rest.empty() && rest != ".old") return 0;
  return std::stol(std::string(pid));
}

}  // namespace

void RemoveLeftStaging(const fs::path& out) {
  // The staged names with a mark where the process and count go (a name a
  // track may have, since the file names check it, in small letters as some
  // names are made, and found in no pattern).
  const std::string mark = "zqzqz";
  const TrackFileNames staged = FileNamesOf(std::string(kStagingPrefix) + mark);
  for (const std::string& name : {staged.colourMap, staged.heightMap, staged.sky, staged.settings, staged.ghost,
                                  staged.preview, staged.previewSmall}) {
    const size_t slash = name.rfind('\\'), at = name.find(mark);
    const std::string prefix = Lower(name.substr(slash + 1, at - slash - 1));
    const std::string suffix = Lower(name.substr(at + mark.size()));
    std::vector<fs::path> left;
    std::error_code ec;
    for (fs::directory_iterator it(OutputPath(out, name.substr(0, slash)), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string file = Lower(it->path().filename().string());
      if (file.compare(0, prefix.size(), prefix) != 0) continue;
      const long pid = StagingProcess(std::string_view(file).substr(prefix.size()), suffix);
      // A build whose process is still there is still at work.
      if (!ProcessHasEnded(pid)) continue;
      left.push_back(it->path());
    }
    for (const fs::path& file : left) fs::remove(file, ec);
  }
}

std::vector<std::string> ShippedTrackNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const ShippedTrack& shipped : ShippedTracks())
      all.push_back(ParseTrackDescription(shipped.text, shipped.file).name);
    return all;
  }();
  return names;
}

std::string RefusedTrackName(const std::string& name, const fs::path& out, const fs::path& data) {
  if (IsStagingName(name))
    return "the name " + name + " begins as the track builder's own staging names (" + kStagingPrefix +
           "): choose another";
  const TrackFileNames files = FileNamesOf(name);
  for (const std::string& shipped : ShippedTrackNames())
    if (Lower(shipped) == files.lower)
      return "the name " + name + " is taken by the shipped track " + shipped + ": choose another";
  if (Lower(files.settings) == Lower(kRecordFileName))
    return "the name " + name + " would make the track's settings " + Slashed(files.settings) +
           ", the game's race record: choose another";

  // The colour map tells a track apart; the settings file's name is in small letters.
  const fs::path own = OutputPath(out, files.colourMap);
  const fs::path found = ResolveGameNameIn(out, files.colourMap);
  if (found.filename() != own.filename() && Exists(found)) {
    const std::string other = found.filename().string();
    return Shown(out) + " holds the track " + OneLine(other.substr(0, other.size() - 5)) + " (" + Shown(found) +
           "), whose name differs only in letter case: the two would share the settings " + Slashed(files.settings) +
           "; choose another name";
  }

  if (!SameFolder(out, data))
    for (const std::string& file : {files.colourMap, files.heightMap, files.sky, files.settings}) {
      const fs::path held = ResolveGameNameIn(data, file);
      if (!Exists(held)) continue;
      return "the data folder " + Shown(data) + " holds a track " + name + " (" + Shown(held) +
             "), which the game races in place of one in the player's folder " + Shown(out) +
             ", where the track must go because the data folder may not be written: choose another name";
    }
  return {};
}

std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      line += escaped;
    } else {
      line += c;
    }
  }
  return line;
}
