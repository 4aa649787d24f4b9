// Moving a damaged file aside without ever replacing an earlier one, and the
// advisory lock that runs of the game take around a read and replacement.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/file_lock.h"
#include "platform/whole_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs MoveAsideDamaged and FileLock on real files in temporary folders and judges them by what is
// on disk as well as by what they return. The move tests read files back through this helper,
// which gives an empty string for a file it can't open. The lock test has a forked child try the
// same lock, once while a FileLock lives and once after its scope has ended.
std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MoveAsideDamaged, TakesTheFirstFreeNameAndNeverReplacesOne) {
  const struct {
    const char* what;
    std::vector<std::string> taken;  // entries there before, besides the file
    bool danglingLink;               // the first of them is a link to nothing
    std::string keptAs;
  } cases[] = {
      {"none before", {}, false, "f.ini.damaged"},
      {"one before", {"f.ini.damaged"}, false, "f.ini.damaged-2"},
      {"a gap is filled", {"f.ini.damaged", "f.ini.damaged-3"}, false, "f.ini.damaged-2"},
      {"a link to nothing is taken too", {"f.ini.damaged"}, true, "f.ini.damaged-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("move_aside");
    folder.Write("f.ini", "damaged");
    // The link's target is never made. A check that follows links would call the name free, and a
    // rename onto it would then replace the link.
    for (size_t i = 0; i < c.taken.size(); ++i)
      if (i == 0 && c.danglingLink) fs::create_symlink(folder.Root() / "nowhere", folder.Root() / c.taken[i]);
      else folder.Write(c.taken[i], "earlier " + c.taken[i]);
    const MovedAside moved = MoveAsideDamaged(folder.Root() / "f.ini");
    EXPECT_EQ(moved.failure, "");
    EXPECT_EQ(moved.keptAs, folder.Root() / c.keptAs);
    EXPECT_EQ(Text(folder.Root() / c.keptAs), "damaged");
    // symlink_status doesn't follow links, so this holds only if no entry of that name is left.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Root() / "f.ini")));
    for (size_t i = 0; i < c.taken.size(); ++i)
      if (i == 0 && c.danglingLink) EXPECT_TRUE(fs::is_symlink(folder.Root() / c.taken[i]));
      else EXPECT_EQ(Text(folder.Root() / c.taken[i]), "earlier " + c.taken[i]);
  }
}

TEST(MoveAsideDamaged, AFileThatCannotBeMovedStaysAndSaysWhy) {
  TempFolder folder("move_aside_missing");
  const MovedAside moved = MoveAsideDamaged(folder.Root() / "absent.ini");
  EXPECT_TRUE(moved.keptAs.empty());
  EXPECT_NE(moved.failure, "");
  EXPECT_FALSE(moved.failedBefore);
  // A failure is remembered between calls, so the order matters: the first call reports false,
  // this one true.
  EXPECT_TRUE(MoveAsideDamaged(folder.Root() / "absent.ini").failedBefore) << "the second try of the same file";
  EXPECT_TRUE(fs::is_empty(folder.Root())) << "nothing made";
}

// Whether another process can take the lock on `file` at once.
bool AnotherProcessGetsTheLock(const fs::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The child opens the file itself because flock belongs to the open file: an inherited
    // descriptor would share the parent's lock. Without O_CREAT, a missing lock file counts as not
    // obtained.
    const int fd = ::open(file.c_str(), O_RDWR);
    // LOCK_NB fails at once where a wait would hang both processes. _exit skips the exit handlers
    // and buffered output copied from the parent.
    _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileLock, IsHeldUntilItGoesAndAnotherProcessWaitsMeanwhile) {
  TempFolder folder("file_lock");
  const fs::path file = folder.Root() / "best.ini.lock";
  {
    // The inner scope ends the lock's life before the second attempt below.
    const FileLock lock(file);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(lock.Failure(), "");
    ASSERT_TRUE(fs::exists(file)) << "the lock file is made";
    EXPECT_FALSE(AnotherProcessGetsTheLock(file));
  }
  EXPECT_TRUE(AnotherProcessGetsTheLock(file)) << "let go with the lock";
  const FileLock nowhere(folder.Root() / "no folder" / "x.lock");
  EXPECT_FALSE(nowhere.Held());
  EXPECT_NE(nowhere.Failure(), "");
}

}  // namespace
