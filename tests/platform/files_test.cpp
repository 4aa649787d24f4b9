// Game names resolved in the data folder: backslash components matched without
// regard to letter case, exact spellings first, missing parts kept as written;
// what the data folder lacks is read from the read folders (the player's).
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/image_out.h"
#include "platform/inifile.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder per test, removed afterwards; the previous data folder is
// restored so other tests see the program's default.
class ResolveGameNameTest : public ::testing::Test {
protected:
  void MakeFile(const fs::path& relative) { folder_.Write(relative, "x"); }

  TempFolder folder_{"files", TempFolder::AsDataFolder};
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

// Two read folders after the data folder, as the program sets the player's
// folder; the read folders before are put back afterwards.
class ReadFoldersTest : public ResolveGameNameTest {
protected:
  ReadFoldersTest() : saved_(ReadFolders()) { SetReadFolders({player_.Root(), extra_.Root()}); }
  ~ReadFoldersTest() override { SetReadFolders(saved_); }

  TempFolder player_{"files_player"};
  TempFolder extra_{"files_extra"};
  std::vector<fs::path> saved_;
};

TEST_F(ReadFoldersTest, WhatTheDataFolderLacksIsReadFromTheFirstReadFolderThatHoldsIt) {
  MakeFile("Track/DemoG.bmp");
  MakeFile("Track/BothG.bmp");
  // One spelling of the folder in each (of two, the exact one would win).
  player_.Write("TRACK/BothG.bmp", "x");
  player_.Write("TRACK/CopyG.bmp", "x");
  player_.Write("TRACK/copy.ini", "x");
  extra_.Write("Track/copy.ini", "x");
  extra_.Write("Track/LastG.bmp", "x");
  const struct {
    const char* name;
    fs::path expected;
    bool found;
  } cases[] = {
      {"Track\\DemoG.bmp", root_ / "Track/DemoG.bmp", true},           // the data folder only
      {"Track\\BothG.bmp", root_ / "Track/BothG.bmp", true},           // both: the data folder wins
      {"track\\copyg.bmp", player_.Root() / "TRACK/CopyG.bmp", true},  // the player's only, any case
      {"Track\\Copy.INI", player_.Root() / "TRACK/copy.ini", true},    // two read folders: the first
      {"track\\lastg.bmp", extra_.Root() / "Track/LastG.bmp", true},   // the second read folder only
      {"Track\\NoneG.bmp", root_ / "Track/NoneG.bmp", false},          // nowhere: the data folder's name
      {"track\\new.ini", root_ / "Track/new.ini", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveGameName(c.name), c.expected) << c.name;
    EXPECT_EQ(FindGameFile(c.name), c.found ? std::optional<fs::path>(c.expected) : std::nullopt) << c.name;
  }
  // A name resolved in one folder stays there.
  EXPECT_EQ(ResolveGameNameIn(root_, "track\\copyg.bmp"), root_ / "Track/copyg.bmp");
  EXPECT_EQ(SearchedFolders(), (std::vector<fs::path>{root_, player_.Root(), extra_.Root()}));
}

TEST_F(ReadFoldersTest, TheIniServiceAndThePictureLoaderReadThere) {
  player_.Write("track/copy.ini", "[Allg]\nLapanz=2\n");
  const Pixel pixels[4] = {0x102030, 0x102030, 0xFF00FF, 0x102030};
  fs::create_directories(player_.Root() / "Track");
  WriteBmp24(player_.Root() / "Track" / "Copyz.bmp", pixels, 2, 2);

  const TMemIniFile ini("track\\copy.ini");
  EXPECT_TRUE(ini.Found());
  EXPECT_EQ(ini.ReadString("Allg", "Lapanz", "none"), "2");
  EXPECT_EQ(TIniFile("track\\COPY.ini").ReadString("allg", "lapanz", "none"), "2");
  TBitmap sky;
  sky.LoadFromFile("Track\\copyZ.bmp");
  EXPECT_EQ(sky.Width(), 2);
  EXPECT_EQ(sky.At(0, 0), 0x102030u);

  // Told the data folder, the INI service looks nowhere else.
  EXPECT_FALSE(TMemIniFile("track\\copy.ini", DataFolder()).Found());
}

}  // namespace
