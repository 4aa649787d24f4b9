// Files read and written whole: the capped read that refuses what is no plain
// file, and the atomic replacement that never leaves half a file behind.
#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/message_table.h"

namespace fs = std::filesystem;

namespace {

// "4 MiB", "512 KiB" or "100 Bytes": a cap as the messages name it.
std::string SizeWords(size_t bytes) {
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " Bytes";
}

// Why an entry that is not a plain file is not read.
std::string KindReason(mode_t mode) {
  return S_ISDIR(mode) ? FileErrorReason(EISDIR, FileAccess::Read) : Words(Msg::NotPlainFile);
}

// The whole file. A file that does not exist (or a link to none) is Missing.
// Only a plain file, or a link to one, is read: a FIFO would wait for a writer
// for ever and a device such as /dev/zero never ends. Anything else, and a
// plain file that cannot be read or holds more than maxBytes, is Refused
// with the reason in `why`. The kind is checked before opening, so nothing is
// opened that is not a plain file, and again on what was opened, which is
// opened without waiting, so that a FIFO put in the file's place in between
// cannot hold the game either.
// With `streams`, anything but a folder is opened (waiting for a FIFO's
// writer) and read to its end, up to the same bound.
ReadOutcome ReadBytesOf(const fs::path& path, std::string& bytes, std::string& why, size_t maxBytes,
                        bool streams = false) {
  bytes.clear();
  auto refused = [&why](std::string reason) {
    why = std::move(reason);
    return ReadOutcome::Refused;
  };
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0) {
    return errno == ENOENT ? ReadOutcome::Missing : refused(FileErrorReason(errno, FileAccess::Read));
  }
  const auto admitted = [streams](mode_t mode) { return S_ISREG(mode) || (streams && !S_ISDIR(mode)); };
  if (!admitted(entry.st_mode)) return refused(KindReason(entry.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (streams ? 0 : O_NONBLOCK));
  if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : refused(FileErrorReason(errno, FileAccess::Read));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &entry) != 0) return refused(FileErrorReason(errno, FileAccess::Read));
  if (!admitted(entry.st_mode)) return refused(KindReason(entry.st_mode));
  const auto tooLarge = [&why, maxBytes] {
    why = Words(Msg::LargerThan, SizeWords(maxBytes));
    return ReadOutcome::TooLarge;
  };
  if (S_ISREG(entry.st_mode) && uint64_t(entry.st_size) > maxBytes) return tooLarge();
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refused(FileErrorReason(errno, FileAccess::Read));
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() > maxBytes) return tooLarge();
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

// The name of a temporary for `target` of the process `pid`, the n-th it made:
// ".<name>.<pid>.<n>.tmp" beside it.
std::string TemporaryName(const fs::path& target, long pid, unsigned n) {
  std::string name = ".";
  name += target.filename().string();
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
  name += '.';
  name += std::to_string(pid);
  name += '.';
  name += std::to_string(n);
  name += ".tmp";
  return name;
}

// The process whose temporary for `target` the entry `name` is, or 0 when it
// is no temporary of that file.
long TemporaryOwner(const fs::path& target, const std::string& name) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += '.';
  const std::string suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == middle.size() || dot > 9) return 0;
  long pid = 0;
  for (size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    if (i == dot) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dot) pid = pid * 10 + (c - '0');
  }
  return pid;
}

// A writer killed between its write and its rename leaves its temporary behind
// for ever. Before each write the temporaries of the same file whose process
// has ended are removed; those of a game still running (two may write the
// same record) are that game's to rename or remove. Best effort.
void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path();
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const long pid = TemporaryOwner(target, entry->d_name);
    if (pid == long(::getpid()) || !ProcessHasEnded(pid)) continue;
    ::unlink((folder / entry->d_name).c_str());
  }
  ::closedir(dir);
}

}  // namespace

bool ProcessHasEnded(long pid) {
  if (pid <= 0 || pid > INT32_MAX) return false;  // no process's id
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

namespace {

// A new file beside `target` with a name no one else uses; -1 when the folder
// does not take it.
int CreateTemporary(const fs::path& target, fs::path& made) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = target.parent_path() / TemporaryName(target, long(::getpid()), counter++);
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
  RemoveStaleTemporaries(target);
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

// The file a replacement replaces, or empty when it may not, with the reason: an
// existing entry has to be a plain file this process may write; a missing one
// is created.
std::optional<fs::path> WritableTarget(const fs::path& path, std::string& reason) {
  std::optional<fs::path> target = FinalTarget(path);
  if (!target) {
    reason = Words(Msg::LinksLeadNowhere);
    return std::nullopt;
  }
  struct stat entry {};
  if (::stat(target->c_str(), &entry) == 0) {
    if (S_ISDIR(entry.st_mode)) reason = FileErrorReason(EISDIR, FileAccess::Write);
    else if (!S_ISREG(entry.st_mode)) reason = Words(Msg::NotPlainFile);
    else if (::access(target->c_str(), W_OK) != 0) reason = FileErrorReason(errno, FileAccess::Write);
    else return target;
    return std::nullopt;
  }
  if (errno == ENOENT) return target;
  reason = FileErrorReason(errno, FileAccess::Write);
  return std::nullopt;
}

}  // namespace

ReadOutcome ReadWholeFile(const fs::path& path, std::string& bytes, std::string& why, size_t maxBytes) {
  return ReadBytesOf(path, bytes, why, maxBytes);
}

ReadOutcome ReadWholeStream(const fs::path& path, std::string& bytes, std::string& why, size_t maxBytes) {
  return ReadBytesOf(path, bytes, why, maxBytes, true);
}

namespace {
std::atomic<FileReplacedListener> replacedListener{nullptr};

// Renames `from` to `to` unless `to` exists; 0 or the errno, EEXIST when taken.
// The kernel's no-replace rename where the system and the file system have it;
// else a second link and the old name's removal, which fails on an existing
// name too; and where neither is there (the page's file system keeps no
// links), a look before the rename, which only this one process can spoil.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(SYS_renameat2) && !defined(__EMSCRIPTEN__)
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /* RENAME_NOREPLACE */) == 0) return 0;
  if (errno != ENOSYS && errno != EINVAL) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  if (errno == EEXIST || errno == ENOENT) return errno;
  struct stat entry {};
  if (::lstat(to.c_str(), &entry) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

MovedAside MoveAsideDamaged(const fs::path& file) {
  MovedAside moved;
  const std::string base = file.string() + ".damaged";
  for (uint64_t n = 1;; ++n) {
    fs::path aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    const int error = RenameNoReplace(file, aside);
    if (error == 0) {
      moved.keptAs = std::move(aside);
      return moved;
    }
    if (error != EEXIST) {
      static std::set<fs::path> failed;
      moved.failure = FileErrorReason(error, FileAccess::Write);
      moved.failedBefore = !failed.insert(file).second;
      return moved;
    }
  }
}

void SetFileReplacedListener(FileReplacedListener listener) { replacedListener = listener; }

void ReportFileSizeLimitAsWriteError() { ::signal(SIGXFSZ, SIG_IGN); }

std::string ReplaceWholeFile(const fs::path& path, const std::string& bytes) {
  std::string reason;
  auto target = WritableTarget(path, reason);
  if (!target) return reason;
  reason = ReplaceAtomically(*target, bytes);
  if (reason.empty())
    if (const FileReplacedListener listener = replacedListener) listener(*target);
  return reason;
}
