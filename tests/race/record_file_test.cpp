// The race record file: the 64 checkpoint times in their order, other lines
// kept, and a failed write that leaves the window open and the old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "shell/form1.h"
#include "temp_folder.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Close(TForm1& f) {
  bool canClose = true;
  f.FormCloseQuery(&f, canClose);
  EXPECT_TRUE(canClose) << "the close handler never refuses by itself";
}

TEST(RecordFile, ANewFileHoldsTheSixtyFourEntriesInOrder) {
  TempFolder data("record", TempFolder::kAsDataFolder);
  std::filesystem::create_directories(data.Root() / "track");
  TForm1 f;
  f.CpTimes[2][5] = 12340;
  f.CpTimes[7][7] = -5;
  Close(f);
  std::ostringstream want;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) want << "\n";
    want << "[lap" << i << "]\n";
    for (int j = 0; j < 8; ++j)
      want << "CP" << j << "=" << (i == 2 && j == 5 ? "12340" : i == 7 && j == 7 ? "-5" : "0") << "\n";
  }
  EXPECT_EQ(ReadFile(data.Root() / "track" / "last.ini"), want.str());
}

TEST(RecordFile, AnExistingFileKeepsItsOtherLinesAndTakesTheNewValues) {
  TempFolder data("record", TempFolder::kAsDataFolder);
  data.Write("Track/LAST.INI",
             "; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=99\r\nnote=kept\r\n");
  TForm1 f;
  f.CpTimes[2][5] = 12340;
  Close(f);
  const std::string text = ReadFile(data.Root() / "Track" / "LAST.INI");
  EXPECT_EQ(text.rfind("; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=12340\r\nnote=kept\r\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("[lap0]\r\nCP0=0\r\n"), std::string::npos) << "new sections follow the file's line ending";
  EXPECT_FALSE(std::filesystem::exists(data.Root() / "track")) << "the existing folder is found whatever its case";
}

TEST(RecordFile, AFailedWriteRaisesItsMessageAndChangesNothing) {
  TempFolder data("record", TempFolder::kAsDataFolder);
  // No track folder: nothing can be written.
  TForm1 f;
  bool canClose = true;
  try {
    f.FormCloseQuery(&f, canClose);
    FAIL() << "the write should have failed";
  } catch (const EIniFileException& e) {
    EXPECT_STREQ(e.what(), "nach track\\last.ini kann nicht geschrieben werden: der Ordner existiert nicht");
  }
  EXPECT_TRUE(std::filesystem::is_empty(data.Root()));

  // A folder where the file should be: the folder stays as it was.
  std::filesystem::create_directories(data.Root() / "track" / "last.ini");
  data.Write("track/last.ini/inside.txt", "x");
  EXPECT_THROW(f.FormCloseQuery(&f, canClose), EIniFileException);
  EXPECT_EQ(ReadFile(data.Root() / "track" / "last.ini" / "inside.txt"), "x");
}

TEST(RecordFile, ALinkedRecordIsUpdatedWhereItLives) {
  TempFolder data("record", TempFolder::kAsDataFolder);
  data.Write("records/best.ini", "[lap0]\nCP0=1\n");
  std::filesystem::create_directories(data.Root() / "track");
  std::filesystem::create_symlink("../records/best.ini", data.Root() / "track" / "last.ini");
  TForm1 f;
  f.CpTimes[0][0] = 777;
  Close(f);
  EXPECT_TRUE(std::filesystem::is_symlink(data.Root() / "track" / "last.ini"));
  EXPECT_EQ(ReadFile(data.Root() / "records" / "best.ini").rfind("[lap0]\nCP0=777\n", 0), 0u);
}

}  // namespace
