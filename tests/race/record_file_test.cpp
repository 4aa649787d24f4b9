// The race record file as the race writes it from a state: the 64 checkpoint
// times in their order, other lines kept, and a failed write that raises its
// reason and leaves the old file as it was. (The window's close, its error box
// and the status 1 after it: tests/shell/handler_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "race/game_state.h"
#include "race/race_files.h"
#include "race/record_failures.h"
#include "temp_folder.h"

namespace {

// Writes the record and returns the message of the error that stopped it, or "".
std::string Write(const GameState& s) {
  try {
    WriteRaceRecord(s);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(RecordFile, ANewFileHoldsTheSixtyFourEntriesInOrder) {
  TempFolder data("record", TempFolder::AsDataFolder);
  std::filesystem::create_directories(data.Root() / "track");
  GameState s;
  s.CpTimes[2][5] = 12340;
  s.CpTimes[7][7] = -5;
  ASSERT_EQ(Write(s), "");
  EXPECT_EQ(ReadFile(data.Root() / "track" / "last.ini"), NewRecordText());
}

TEST(RecordFile, AnExistingFileKeepsItsOtherLinesAndTakesTheNewValues) {
  TempFolder data("record", TempFolder::AsDataFolder);
  data.Write("Track/LAST.INI", "; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=99\r\nnote=kept\r\n");
  GameState s;
  s.CpTimes[2][5] = 12340;
  ASSERT_EQ(Write(s), "");
  const std::string text = ReadFile(data.Root() / "Track" / "LAST.INI");
  EXPECT_EQ(text.rfind("; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=12340\r\nnote=kept\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("[lap0]\r\nCP0=0\r\n"), std::string::npos) << "new sections follow the file's line ending";
  EXPECT_FALSE(std::filesystem::exists(data.Root() / "track")) << "the existing folder is found whatever its case";
}

// A record that cannot be written: the old one stays byte for byte, and the
// error says why.
TEST(RecordFile, ARecordThatCannotBeWrittenRaisesItsReasonAndChangesNothing) {
  ForEachRecordFailure([](const std::string& reason) { EXPECT_EQ(Write(GameState{}), reason); });
}

// The player's folder made for the record, or the reason it cannot be
// (record_failures.h).
TEST(RecordFile, ThePlayersFolderIsMadeForTheRecordOrTheReasonItCannotBeIsGiven) {
  TempFolder data("record", TempFolder::AsDataFolder);
  TempFolder xdg("record-xdg");
  ForEachPlayersFolderCase(data.Root(), xdg.Root(), [](const std::string& reason) {
    GameState s;
    s.CpTimes[1][2] = 4321;
    EXPECT_EQ(Write(s), reason);
  });
}

TEST(RecordFile, ALinkedRecordIsUpdatedWhereItLives) {
  TempFolder data("record", TempFolder::AsDataFolder);
  data.Write("records/best.ini", "[lap0]\nCP0=1\n");
  std::filesystem::create_directories(data.Root() / "track");
  std::filesystem::create_symlink("../records/best.ini", data.Root() / "track" / "last.ini");
  GameState s;
  s.CpTimes[0][0] = 777;
  ASSERT_EQ(Write(s), "");
  EXPECT_TRUE(std::filesystem::is_symlink(data.Root() / "track" / "last.ini"));
  EXPECT_EQ(ReadFile(data.Root() / "records" / "best.ini").rfind("[lap0]\nCP0=777\n", 0), 0u);
}

}  // namespace
