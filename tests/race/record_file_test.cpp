// The race record file as the race writes it from a state: the 64 checkpoint
// times in their order, other lines kept, and a failed write that raises its
// reason and leaves the old file as it was. (The window's close, its error box
// and the status 1 after it: tests/shell/handler_test.cpp.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "race/game_state.h"
#include "race/race_files.h"
#include "temp_folder.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  TempFolder data("record", TempFolder::AsDataFolder);
  data.Write("Track/LAST.INI",
             "; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=99\r\nnote=kept\r\n");
  GameState s;
  s.CpTimes[2][5] = 12340;
  ASSERT_EQ(Write(s), "");
  const std::string text = ReadFile(data.Root() / "Track" / "LAST.INI");
  EXPECT_EQ(text.rfind("; my best race\r\n[Player]\r\nName=Ada\r\n[LAP2]\r\ncp5=12340\r\nnote=kept\r\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("[lap0]\r\nCP0=0\r\n"), std::string::npos) << "new sections follow the file's line ending";
  EXPECT_FALSE(std::filesystem::exists(data.Root() / "track")) << "the existing folder is found whatever its case";
}

// The game's own folder as the write folder for as long as it lives; then
// the data folder again, as in the other tests.
class OwnWriteFolder {
public:
  explicit OwnWriteFolder(const std::filesystem::path& folder) { SetWriteFolder(folder, true); }
  ~OwnWriteFolder() { SetWriteFolder({}); }
  OwnWriteFolder(const OwnWriteFolder&) = delete;
  OwnWriteFolder& operator=(const OwnWriteFolder&) = delete;
};

// A record that cannot be written: the old one stays byte for byte, and the
// error says why.
TEST(RecordFile, ARecordThatCannotBeWrittenRaisesItsReasonAndChangesNothing) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& root)> arrange;
    std::string message;
  } cases[] = {
      {"no track folder in the data folder: none is made there", [](const std::filesystem::path&) {},
       "nach track\\last.ini kann nicht geschrieben werden (der Ordner existiert nicht)"},
      {"a folder at the record's name",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track" / "last.ini");
         std::ofstream(root / "track" / "last.ini" / "inside.txt") << "x";
       },
       "Datei track\\last.ini kann nicht geöffnet werden (der Name gehört einem Ordner)"},
      {"a FIFO",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track");
         ASSERT_EQ(::mkfifo((root / "track" / "last.ini").c_str(), 0600), 0);
       },
       "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei)"},
      {"a link to /dev/zero",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "track");
         std::filesystem::create_symlink("/dev/zero", root / "track" / "last.ini");
       },
       "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder data("record", TempFolder::AsDataFolder);
    c.arrange(data.Root());
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Root()))
      before[entry.path().string()] = entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "";
    EXPECT_EQ(Write(GameState{}), c.message);
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Root()))
      after[entry.path().string()] = entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "";
    EXPECT_EQ(after, before) << "nothing is changed, made or left behind";
  }
}

// The player's folder is the game's own: made when the record is written, and
// when it cannot be made, the reason is that of the call that failed.
TEST(RecordFile, ThePlayersFolderIsMadeForTheRecordOrTheReasonItCannotBeIsGiven) {
  TempFolder data("record", TempFolder::AsDataFolder);
  TempFolder xdg("record-xdg");
  {
    OwnWriteFolder own(xdg.Root() / "plinor");
    GameState s;
    s.CpTimes[1][2] = 4321;
    EXPECT_EQ(Write(s), "");
    EXPECT_NE(ReadFile(xdg.Root() / "plinor" / "track" / "last.ini").find("[lap1]\nCP0=0\nCP1=0\nCP2=4321\n"),
              std::string::npos);
  }
  {
    // The player's folder would have to be made inside a file.
    xdg.Write("blocked", "not a folder");
    OwnWriteFolder own(xdg.Root() / "blocked" / "plinor");
    EXPECT_EQ(Write(GameState{}),
              "nach track\\last.ini kann nicht geschrieben werden (ein Teil des Pfades ist kein Ordner)");
  }
  if (::geteuid() != 0) {  // permission bits do not bind root
    std::filesystem::create_directories(xdg.Root() / "locked");
    std::filesystem::permissions(xdg.Root() / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    OwnWriteFolder own(xdg.Root() / "locked" / "plinor");
    const std::string message = Write(GameState{});
    std::filesystem::permissions(xdg.Root() / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(message, "nach track\\last.ini kann nicht geschrieben werden (keine Schreibberechtigung)");
  }
  EXPECT_TRUE(std::filesystem::is_empty(data.Root())) << "the data folder is not the game's own";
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
