// Game names resolved in the data folder: backslash components matched without
// regard to letter case, exact spellings first, missing parts kept as written.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder per test, removed afterwards; the previous data folder is
// restored so other tests see the program's default.
class ResolveGameNameTest : public ::testing::Test {
protected:
  void MakeFile(const fs::path& relative) { folder_.Write(relative, "x"); }

  TempFolder folder_{"files", TempFolder::kAsDataFolder};
  const fs::path root_ = folder_.Root();
};

TEST_F(ResolveGameNameTest, EveryComponentMatchesWithoutRegardToCase) {
  MakeFile("Track/DemoG.bmp");
  MakeFile("gfx/Plinor.bmp");
  const struct {
    const char* name;
    const char* expected;  // relative to the data folder
  } cases[] = {
      {"Track\\DemoG.bmp", "Track/DemoG.bmp"},
      {"track\\demog.bmp", "Track/DemoG.bmp"},
      {"TRACK\\DEMOG.BMP", "Track/DemoG.bmp"},
      {"Track\\demoG.bmp", "Track/DemoG.bmp"},
      {"track/demoG.bmp", "Track/DemoG.bmp"},
      {"GFX\\plinor.BMP", "gfx/Plinor.bmp"},
      // Empty components and "." add nothing.
      {"\\Track\\\\DemoG.bmp", "Track/DemoG.bmp"},
      {".\\track\\.\\demog.bmp", "Track/DemoG.bmp"},
  };
  for (const auto& c : cases) {
    fs::path resolved = ResolveGameName(c.name);
    EXPECT_EQ(resolved, root_ / c.expected) << c.name;
    EXPECT_TRUE(fs::is_regular_file(resolved)) << c.name;
  }
}

TEST_F(ResolveGameNameTest, BothSpellingsOfTheTrackReachTheSameFile) {
  MakeFile("Track/DemoG.bmp");
  EXPECT_TRUE(fs::equivalent(ResolveGameName("Track\\DemoG.bmp"), ResolveGameName("track\\demog.bmp")));
}

TEST_F(ResolveGameNameTest, MissingComponentsAreKeptAsWritten) {
  MakeFile("Track/DemoG.bmp");
  // The folder is found under its own spelling, the new file keeps the game's.
  EXPECT_EQ(ResolveGameName("track\\last.ini"), root_ / "Track/last.ini");
  EXPECT_EQ(ResolveGameName("Nowhere\\Sub\\x.ini"), root_ / "Nowhere/Sub/x.ini");
  EXPECT_EQ(ResolveGameName("..\\x.ini"), root_ / ".." / "x.ini");
}

TEST_F(ResolveGameNameTest, ExactSpellingWinsOverOtherCases) {
  MakeFile("data/a.txt");
  MakeFile("Data/b.txt");
  MakeFile("DATA/c.txt");
  EXPECT_EQ(ResolveGameName("data\\a.txt"), root_ / "data/a.txt");
  EXPECT_EQ(ResolveGameName("Data\\b.txt"), root_ / "Data/b.txt");
  EXPECT_EQ(ResolveGameName("DATA\\c.txt"), root_ / "DATA/c.txt");
  // No exact match: the first spelling in sorted order, every time.
  EXPECT_EQ(ResolveGameName("dAtA\\b.txt"), root_ / "DATA/b.txt");
}

TEST_F(ResolveGameNameTest, NamesResolveInTheDataFolderThatIsSet) {
  MakeFile("one/Track/x.ini");
  MakeFile("two/track/X.INI");
  SetDataFolder(root_ / "one");
  EXPECT_EQ(DataFolder(), root_ / "one");
  EXPECT_EQ(ResolveGameName("track\\x.ini"), root_ / "one/Track/x.ini");
  SetDataFolder(root_ / "two");
  EXPECT_EQ(ResolveGameName("Track\\x.ini"), root_ / "two/track/X.INI");
}

}  // namespace
