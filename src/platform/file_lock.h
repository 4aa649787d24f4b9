// An advisory lock on a small file of its own, for a read, change and
// replacement of a file that another run of the game may do at the same
// moment: whoever holds the lock reads what the last holder wrote.
#pragma once

#include <filesystem>
#include <string>

class FileLock {
public:
  // Waits until the lock on `lockFile` is this process's, making the file
  // (not its folder) when it is missing. A lock that cannot be had (the
  // folder cannot be written, say) leaves `Held()` false and `Failure()`
  // saying why; the work goes on without it then, as it would alone. The
  // page's back-end runs no other process: there the lock is always held.
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return held_; }
  const std::string& Failure() const { return failure_; }

private:
  int fd_ = -1;
  bool held_ = false;
  std::string failure_;
};
