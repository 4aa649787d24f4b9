// The advisory lock: flock on a file beside the one it guards. The lock goes
// with the open file, so a run that ends, however it ends, lets go of it.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>

#include "platform/files.h"

FileLock::FileLock(const std::filesystem::path& lockFile) {
#ifdef __EMSCRIPTEN__
  (void)lockFile;
  held_ = true;
#else
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    failure_ = FileErrorReason(errno, FileAccess::Write);
    return;
  }
  int done;
  do done = ::flock(fd_, LOCK_EX);
  while (done != 0 && errno == EINTR);
  held_ = done == 0;
  if (!held_) failure_ = FileErrorReason(errno, FileAccess::Write);
#endif
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets go of its lock
}
