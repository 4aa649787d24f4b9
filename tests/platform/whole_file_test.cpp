// The whole-file writer's temporaries: a writer killed between its write and
// its rename leaves one behind, which the next write of that file clears away,
// while a temporary of a game still running is left to that game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

class WholeFileTemporaries : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plinor-whole-file.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Put(const std::string &name, const std::string &bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename());
    return names;
  }

  fs::path folder_;
};

// The id of a process that has ended: a child made and waited for.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::string Temporary(const std::string &file, pid_t pid, int n) {
  return "." + file + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

TEST_F(WholeFileTemporaries, StaleTemporariesOfTheFileGoAndLiveOnesAndOthersStay) {
  const pid_t ended = EndedProcess();
  const pid_t living = ::getppid();  // the test's parent runs while the test does
  ASSERT_NE(living, ::getpid());
  const std::string stale = Temporary("last.ini", ended, 0);
  const std::string staleLater = Temporary("last.ini", ended, 7);
  const std::string live = Temporary("last.ini", living, 3);
  const std::string otherFile = Temporary("demo.ini", ended, 0);  // another file's: not this write's business
  const std::string lookalike = ".last.ini.notapid.0.tmp";        // not a name the writer makes
  for (const std::string &name : {stale, staleLater, live, otherFile, lookalike}) Put(name, "half a recor");
  Put("last.ini", "old");

  ASSERT_EQ(ReplaceWholeFile(folder_ / "last.ini", "new"), "");

  const std::set<std::string> expected = {"last.ini", live, otherFile, lookalike};
  EXPECT_EQ(Names(), expected);
  std::ifstream in(folder_ / "last.ini", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "new");
}

TEST_F(WholeFileTemporaries, StaleTemporaryGoesBesideTheEndOfALink) {
  const pid_t ended = EndedProcess();
  fs::create_directory(folder_ / "store");
  fs::create_symlink("store/real.ini", folder_ / "last.ini");
  const std::string stale = Temporary("real.ini", ended, 2);
  Put("store/" + stale, "half");

  ASSERT_EQ(ReplaceWholeFile(folder_ / "last.ini", "new"), "");

  EXPECT_FALSE(fs::exists(folder_ / "store" / stale));
  EXPECT_TRUE(fs::is_symlink(folder_ / "last.ini"));
}

}  // namespace
