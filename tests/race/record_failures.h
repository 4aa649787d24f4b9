// The race record as the race writes it (tests/race/record_file_test.cpp) and
// as the window's close writes it and shows a failure in its error box
// (tests/shell/handler_test.cpp): the text of a new record, and the writes
// that fail, in the data folder or the player's own, each with how it is
// arranged and the reason the game gives, in one table for both.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_folder.h"

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of a new record whose times are 0 but lap 2's checkpoint 5, 12340,
// and lap 7's checkpoint 7, -5: the 64 entries in their order.
inline std::string NewRecordText() {
  std::ostringstream want;
  for (int i = 0; i < 8; ++i) {
    if (i > 0) want << "\n";
    want << "[lap" << i << "]\n";
    for (int j = 0; j < 8; ++j)
      want << "CP" << j << "=" << (i == 2 && j == 5 ? "12340" : i == 7 && j == 7 ? "-5" : "0") << "\n";
  }
  return want.str();
}

// Every entry below the folder with the bytes of each plain file, so that a
// failed write can be shown to change, make and leave behind nothing.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& root) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    contents[entry.path().string()] = entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "";
  return contents;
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

// A record that cannot be written in the data folder: what stands in its way
// there, and the reason (the error box adds its full stop).
struct RecordFailure {
  const char* what;
  std::function<void(const std::filesystem::path& root)> arrange;
  std::string reason;
};

inline std::vector<RecordFailure> RecordFailures() {
  return {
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
}

// Runs each failure in a data folder of its own: `writeAndExpect` writes the
// record and expects the failure's reason; the old record stays byte for byte
// and nothing is made or left behind.
inline void ForEachRecordFailure(const std::function<void(const std::string& reason)>& writeAndExpect) {
  for (const RecordFailure& c : RecordFailures()) {
    SCOPED_TRACE(c.what);
    TempFolder data("record", TempFolder::AsDataFolder);
    c.arrange(data.Root());
    const std::map<std::string, std::string> before = FolderContents(data.Root());
    writeAndExpect(c.reason);
    EXPECT_EQ(FolderContents(data.Root()), before) << "nothing is changed, made or left behind";
  }
}

// The player's folder is the game's own: made when the record is written, and
// when it cannot be made, the reason is that of the call that failed. The
// cases run in their order in one folder (xdg) and write a record whose lap 1
// checkpoint 2 is 4321.
struct PlayersFolderCase {
  const char* what;
  std::function<void(const std::filesystem::path& xdg)> arrange;
  std::filesystem::path folder;  // the player's folder, below xdg
  std::filesystem::path locked;  // below xdg, read-only while the record is written; empty: none
  std::string reason;            // empty: the record is written
};

inline std::vector<PlayersFolderCase> PlayersFolderCases() {
  namespace fs = std::filesystem;
  return {
      {"made for the record", [](const fs::path&) {}, "plinor", {}, ""},
      {"the player's folder would have to be made inside a file",
       [](const fs::path& xdg) { std::ofstream(xdg / "blocked") << "not a folder"; },
       fs::path("blocked") / "plinor",
       {},
       "nach track\\last.ini kann nicht geschrieben werden (ein Teil des Pfades ist kein Ordner)"},
      {"a folder without write permission",
       [](const fs::path& xdg) {
         fs::create_directories(xdg / "locked");
         fs::permissions(xdg / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       },
       fs::path("locked") / "plinor", "locked",
       "nach track\\last.ini kann nicht geschrieben werden (keine Schreibberechtigung)"},
  };
}

// Runs the cases, each with its write folder set: `writeAndExpect` writes the
// record with lap 1 checkpoint 2 at 4321 and expects the case's reason ("":
// none). Permission bits do not bind root, so root skips the locked folder.
// Last, the data folder is shown untouched: it is not the game's own.
inline void ForEachPlayersFolderCase(const std::filesystem::path& data, const std::filesystem::path& xdg,
                                     const std::function<void(const std::string& reason)>& writeAndExpect) {
  for (const PlayersFolderCase& c : PlayersFolderCases()) {
    SCOPED_TRACE(c.what);
    if (!c.locked.empty() && ::geteuid() == 0) continue;
    c.arrange(xdg);
    {
      OwnWriteFolder own(xdg / c.folder);
      writeAndExpect(c.reason);
    }
    if (!c.locked.empty()) std::filesystem::permissions(xdg / c.locked, std::filesystem::perms::owner_all);
    if (c.reason.empty()) {
      EXPECT_NE(ReadFile(xdg / c.folder / "track" / "last.ini").find("[lap1]\nCP0=0\nCP1=0\nCP2=4321\n"),
                std::string::npos);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(data)) << "the data folder is not the game's own";
}
