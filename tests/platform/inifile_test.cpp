// INI files: reading as the old service did, writes that keep every other line
// byte for byte, batches read once and written once, atomic replacement that
// leaves the old file on failure and follows symbolic links to the real file.
#include "platform/inifile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fresh data folder with a "Track" folder in it, as the game has; the
// previous data folder is restored afterwards.
class IniFileTest : public ::testing::Test {
protected:
  // The folder is spelled "Track" while most tests ask for "track\\...", so they depend on the
  // lookup that ignores letter case.
  IniFileTest() { fs::create_directories(root_ / "Track"); }

  // Builds the exact path without the game's name lookup, so what a test finds on disk does not
  // depend on the code under test.
  fs::path TrackFile(const std::string& name) const { return root_ / "Track" / name; }

  void Put(const std::string& name, const std::string& bytes) { folder_.Write(fs::path("Track") / name, bytes); }
  // Binary mode keeps CR and LF as stored. A missing file reads as an empty string, which no
  // expected content in these tests equals.
  std::string Get(const std::string& name) const {
    std::ifstream in(TrackFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A set, because directory iteration has no defined order; comparing it with the expected names
  // also reveals a temporary file left behind.
  std::set<std::string> TrackEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "Track")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Everything under the data folder: each entry with its kind and, for a
  // file, its inode and bytes, so any change, replacement or leftover shows.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      std::string what;
      if (entry.is_symlink()) {
        what = "link to " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_directory()) {
        what = "folder";
      } else if (!entry.is_regular_file()) {
        what = "special file";  // a FIFO: opening it to read would wait for a writer
      } else {
        std::ifstream in(entry.path(), std::ios::binary);
        what =
            "file " + std::to_string(InodeOf(entry.path())) + ": " + std::string(std::istreambuf_iterator<char>(in), {});
      }
      entries[entry.path().lexically_relative(root_).string()] = what;
    }
    return entries;
  }

  // Follows links, so it gives the inode of the file at the end of a chain. A different inode
  // after a write means that another file has taken the name.
  static ino_t InodeOf(const fs::path& path) {
    struct stat entry {};
    EXPECT_EQ(::stat(path.c_str(), &entry), 0) << path;
    return entry.st_ino;
  }

  TempFolder folder_{"ini", TempFolder::AsDataFolder};
  // Initialised from folder_, so it must stay declared after it.
  const fs::path root_ = folder_.Root();
};

// Passed as the default in every read. No test stores this text, so getting it back means the key
// was not found, which keeps that apart from a key with an empty value.
const char* const kMissing = "Schlüssel existiert nicht";

TEST_F(IniFileTest, ReadsValuesAsTheOldServiceDid) {
  const struct {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"letter case of section and key", "[Allg]\nEnerM=1000\n", "allg", "ENERM", "1000"},
      {"blanks and tabs around names and value", "  [ Allg ]\t\n \tEnerM \t= \t1000 \t\n", "Allg", "EnerM", "1000"},
      {"double quotes removed", "[a]\nk=\" 5 \"\n", "a", "k", " 5 "},
      {"single quotes removed", "[a]\nk='x'\n", "a", "k", "x"},
      {"unmatched quotes kept", "[a]\nk=\"x'\n", "a", "k", "\"x'"},
      {"split at the first '='", "[a]\nk=b=c\n", "a", "k", "b=c"},
      {"empty value is a value", "[a]\nk=\n", "a", "k", ""},
      {"first occurrence wins", "[a]\nk=1\nK=2\n", "a", "k", "1"},
      {"only the key's own section", "[a]\nk=1\n[b]\nk=2\n", "b", "k", "2"},
      {"CRLF lines", "[a]\r\nk=1\r\nj=2\r\n", "a", "k", "1"},
      {"byte order mark", "\xEF\xBB\xBF[a]\nk=1\n", "a", "k", "1"},
      {"last line without newline", "[a]\nk=1", "a", "k", "1"},
      {"comment is not a key", "[a]\n;k=9\n  ; k=8\nk=1\n", "a", "k", "1"},
      {"missing key", "[a]\nj=1\n", "a", "k", kMissing},
      {"missing section", "[a]\nk=1\n", "b", "k", kMissing},
      {"key before any section", "k=1\n[a]\nj=2\n", "a", "k", kMissing},
      {"key in a later section", "[a]\n[b]\nk=1\n", "a", "k", kMissing},
      {"line of another shape", "[a]\nk 1\n", "a", "k", kMissing},
  };
  for (const auto& c : cases) {
    Put("demo.ini", c.file);
    EXPECT_EQ(TIniFile("track\\demo.ini").ReadString(c.section, c.key, kMissing), c.expected) << c.what;
  }
}

// A section's keys are the ones ReadString finds there, in the file's order.
TEST_F(IniFileTest, ASectionsKeysAreTheOnesItsValuesAreReadFrom) {
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> keys;
  } cases[] = {
      {"in the file's order, spelt as written", "[Keys]\nThrottle=Up\n brake = Down\n", {"Throttle", "brake"}},
      {"letter case of the section", "[keys]\nLeft=A\n", {"Left"}},
      {"a key twice counts once, spelt as first", "[Keys]\nLeft=A\nLEFT=B\nRight=C\n", {"Left", "Right"}},
      {"comments, blanks and other lines are no keys", "[Keys]\n; Left=A\n\nno key\nRight=C\n", {"Right"}},
      {"only up to the next section", "[Keys]\nLeft=A\n[Other]\nRight=C\n", {"Left"}},
      {"only the first section of the name", "[Keys]\nLeft=A\n[Other]\n[Keys]\nRight=C\n", {"Left"}},
      {"CRLF lines", "[Keys]\r\nLeft=A\r\nRight=C", {"Left", "Right"}},
      {"a missing section", "[Other]\nLeft=A\n", {}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cases) {
    Put("options.ini", c.file);
    const TMemIniFile ini("track\\options.ini");
    EXPECT_EQ(ini.ReadSection("Keys"), c.keys) << c.what;
    for (const std::string& key : c.keys) EXPECT_NE(ini.ReadString("Keys", key, kMissing), kMissing) << c.what;
  }
  TMemIniFile ini("track\\options.ini");
  ini.WriteString("Keys", "Walls", "Space");
  EXPECT_EQ(ini.ReadSection("Keys"), std::vector<std::string>{"Walls"}) << "the copy in memory, before it is written";
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesTheDefault) {
  EXPECT_EQ(TIniFile("track\\demo.ini").ReadString("Allg", "EnerM", kMissing), kMissing);
  EXPECT_EQ(TIniFile("nofolder\\demo.ini").ReadString("Allg", "EnerM", kMissing), kMissing);
  // A name that exists but belongs to a folder must fall back to the default too, rather than
  // raise an error.
  fs::create_directory(TrackFile("dir.ini"));
  EXPECT_EQ(TIniFile("track\\dir.ini").ReadString("Allg", "EnerM", kMissing), kMissing);
}

// Only a plain file, or a link to one, is read, and at most 4 MiB of it: a FIFO
// would hold the game until someone writes into it, /dev/zero would fill the
// memory. What is not read reads as missing, and says why.
TEST_F(IniFileTest, OnlyAPlainFileOfAtMostFourMiBIsRead) {
  constexpr size_t kLimit = size_t(4) << 20;
  const std::string entry = "[Allg]\nEnerM=1000\n";
  const struct {
    const char* what;
    std::function<void(const fs::path& track)> arrange;
    const char* why;  // empty: read
  } cases[] = {
      {"a plain file", [&](const fs::path&) { Put("demo.ini", entry); }, ""},
      {"a link to a plain file",
       [&](const fs::path& track) {
         Put("real.ini", entry);
         fs::create_symlink("real.ini", track / "demo.ini");
       },
       ""},
      {"a file of exactly 4 MiB",
       [&](const fs::path&) { Put("demo.ini", std::string(kLimit - entry.size() - 1, ';') + "\n" + entry); }, ""},
      {"missing", [](const fs::path&) {}, ""},
      {"a FIFO", [](const fs::path& track) { ASSERT_EQ(::mkfifo((track / "demo.ini").c_str(), 0600), 0); },
       "keine gewöhnliche Datei"},
      {"a link to /dev/zero", [](const fs::path& track) { fs::create_symlink("/dev/zero", track / "demo.ini"); },
       "keine gewöhnliche Datei"},
      {"a folder", [](const fs::path& track) { fs::create_directory(track / "demo.ini"); },
       "der Name gehört einem Ordner"},
      {"one byte more than 4 MiB",
       [&](const fs::path&) { Put("demo.ini", std::string(kLimit - entry.size(), ';') + "\n" + entry); },
       "die Datei ist größer als 4 MiB"},
      {"links in a loop",
       [](const fs::path& track) {
         fs::create_symlink("hop.ini", track / "demo.ini");
         fs::create_symlink("demo.ini", track / "hop.ini");
       },
       "zu viele symbolische Verweise"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "Track");
    fs::create_directories(root_ / "Track");
    c.arrange(root_ / "Track");
    const TMemIniFile ini("track\\demo.ini");
    EXPECT_EQ(ini.ReadFailure(), c.why);
    const bool read = std::string(c.why).empty() && std::string(c.what) != "missing";
    EXPECT_EQ(ini.Found(), read);
    EXPECT_EQ(ini.ReadString("Allg", "EnerM", kMissing), read ? "1000" : kMissing);
    EXPECT_EQ(TIniFile("track\\demo.ini").ReadString("Allg", "EnerM", kMissing), read ? "1000" : kMissing);
  }
}

// The two ways to write one value: a TIniFile entry, or a TMemIniFile batch of
// one; both must give the same file.
enum class Writer { PerEntry, Batch };
const Writer kWriters[] = {Writer::PerEntry, Writer::Batch};

const char* NameOf(Writer writer) { return writer == Writer::PerEntry ? "per entry" : "batch"; }

void WriteOne(Writer writer, const std::string& name, const std::string& section, const std::string& key,
              const std::string& value) {
  if (writer == Writer::PerEntry) {
    TIniFile(name).WriteString(section, key, value);
    return;
  }
  TMemIniFile batch(name);
  batch.WriteString(section, key, value);
  batch.UpdateFile();
}

TEST_F(IniFileTest, WriteChangesOnlyWhatItMust) {
  const struct {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  } cases[] = {
      {"replace keeps the key's spelling and every other line",
       "; record\n[LAP0]\n  Cp0 = 1 \n\n; note\n[lap1]\ncp0=2\n", "lap0", "CP0", "5",
       "; record\n[LAP0]\nCp0=5\n\n; note\n[lap1]\ncp0=2\n"},
      {"new key lands after the section's last non-blank line", "[a]\nx=1\n\n[b]\ny=2\n", "a", "z", "3",
       "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
      {"new key in an empty last section", "[a]\nx=1\n\n[b]", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"new section appended after a blank line", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"no second blank line before a new section", "[a]\nx=1\n\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"missing file is created", std::nullopt, "lap0", "CP0", "0", "[lap0]\nCP0=0\n"},
      {"empty file gets no blank line", "", "lap0", "CP0", "0", "[lap0]\nCP0=0\n"},
      {"last line without newline gets one", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
      {"CRLF file gets CRLF lines", "[a]\r\nx=1\r\n", "b", "y", "2", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
      {"mixed endings kept as found", "[a]\r\nx=1\ny=1\r\n", "a", "x", "7", "[a]\r\nx=7\ny=1\r\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[a]\nx=1\n", "a", "x", "2", "\xEF\xBB\xBF[a]\nx=2\n"},
      {"only the first of two equal keys", "[a]\nx=1\nx=2\n", "a", "X", "9", "[a]\nx=9\nx=2\n"},
      {"comment is not the key", "[a]\n;x=1\n", "a", "x", "2", "[a]\n;x=1\nx=2\n"},
  };
  for (Writer writer : kWriters) {
    for (const auto& c : cases) {
      fs::remove(TrackFile("last.ini"));
      if (c.before) Put("last.ini", *c.before);
      WriteOne(writer, "track\\last.ini", c.section, c.key, c.value);
      EXPECT_EQ(Get("last.ini"), c.after) << c.what << ", " << NameOf(writer);
    }
  }
}

// A file cut after the CR of its last CRLF: the last line reads the same
// before and after a write completes its ending.
TEST_F(IniFileTest, AFileCutInItsLastLineEndingReadsTheSameBeforeAndAfterAWrite) {
  for (Writer writer : kWriters) {
    SCOPED_TRACE(NameOf(writer));
    // The lone CR at the end counts as part of the line ending, not of the value; otherwise the
    // read below would give "1\r".
    Put("last.ini", "[a]\r\nx=1\r");
    EXPECT_EQ(TIniFile("track\\last.ini").ReadString("a", "x", kMissing), "1");
    WriteOne(writer, "track\\last.ini", "b", "y", "2");
    // The write adds the missing LF to the old line, and the new lines follow the CRLF of the rest
    // of the file.
    EXPECT_EQ(Get("last.ini"), "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    EXPECT_EQ(TIniFile("track\\last.ini").ReadString("a", "x", kMissing), "1");

    // A section header cut that way is the section, not a second one appended.
    Put("last.ini", "[a]\r");
    WriteOne(writer, "track\\last.ini", "A", "x", "1");
    EXPECT_EQ(Get("last.ini"), "[a]\r\nx=1\r\n");
    EXPECT_EQ(TIniFile("track\\last.ini").ReadString("a", "x", kMissing), "1");
  }
}

TEST_F(IniFileTest, RecordFileWrittenTwiceReadsBackAndKeepsOtherEntries) {
  Put("last.ini", "[notes]\r\nby=me\r\n[lap3]\r\nextra=1\r\n");
  TIniFile record("track\\last.ini");
  std::string afterFirstRound;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) {
        record.WriteString("lap" + std::to_string(i), "CP" + std::to_string(j), std::to_string(i * 10000 + j * 100 - 1));
      }
    }
    if (round == 0) afterFirstRound = Get("last.ini");
  }
  // The same 64 values again change nothing: every key was found and replaced.
  EXPECT_EQ(Get("last.ini"), afterFirstRound);
  TIniFile reader("Track\\LAST.INI");
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(reader.ReadString("lap" + std::to_string(i), "CP" + std::to_string(j), kMissing),
                std::to_string(i * 10000 + j * 100 - 1));
    }
  }
  EXPECT_EQ(reader.ReadString("notes", "by", kMissing), "me");
  EXPECT_EQ(reader.ReadString("lap3", "extra", kMissing), "1");
  for (size_t at = afterFirstRound.find('\n'); at != std::string::npos; at = afterFirstRound.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && afterFirstRound[at - 1] == '\r') << "bare LF in a CRLF file at " << at;
  }
  EXPECT_EQ(TrackEntries(), std::set<std::string>{"last.ini"});
}

std::string LapValue(int lap, int checkpoint) { return std::to_string(lap * 10000 + checkpoint * 100 - 1); }

TEST_F(IniFileTest, BatchReadsOnceAndTouchesTheDiskOnlyInUpdateFile) {
  Put("last.ini", "[lap0]\nCP0=1\n");
  // The constructor reads the file; from here on the batch works on this copy.
  TMemIniFile batch("track\\last.ini");
  // A change on disk after the file was read is not seen, and is overwritten.
  Put("last.ini", "[lap0]\nCP0=999\n");
  // Taken after the second Put, so the checks below compare with the file as it stands just before
  // the batch writes.
  const ino_t before = InodeOf(TrackFile("last.ini"));
  EXPECT_EQ(batch.ReadString("LAP0", "cp0", kMissing), "1");
  batch.WriteString("lap0", "CP1", "2");
  batch.WriteString("lap1", "CP0", "3");
  // Pending writes are visible to reads of the same batch, although the disk still holds the old
  // content.
  EXPECT_EQ(batch.ReadString("lap0", "CP1", kMissing), "2");
  EXPECT_EQ(batch.ReadString("lap1", "CP0", kMissing), "3");
  EXPECT_EQ(Get("last.ini"), "[lap0]\nCP0=999\n");
  EXPECT_EQ(InodeOf(TrackFile("last.ini")), before);

  batch.UpdateFile();
  // CP0 is back to 1 because UpdateFile writes the whole copy read at the start, not just the
  // changed keys. Another writer's changes made in between are lost.
  EXPECT_EQ(Get("last.ini"), "[lap0]\nCP0=1\nCP1=2\n\n[lap1]\nCP0=3\n");
  EXPECT_NE(InodeOf(TrackFile("last.ini")), before) << "replaced by a rename, not rewritten in place";
  EXPECT_EQ(TrackEntries(), std::set<std::string>{"last.ini"});
  // The name stays as the caller gave it, with its backslash, and is not replaced by the resolved
  // path.
  EXPECT_EQ(batch.FileName(), "track\\last.ini");
}

// A batch of writes and reads through one handle: each sees the ones before
// it, with the same rules as a single write. A later section of a name already
// seen stays ignored, a new key follows the keys written before it, a section
// made by the batch takes the keys written to it, and a key whose line reads
// as a header ("[d" = "e]") starts a section of that name where it lands.
TEST_F(IniFileTest, BatchSeesEachOfItsWritesAsASingleWriteWould) {
  Put("last.ini", "[a]\nx=1\n\n[b]\ny=2\n[A]\nz=3\n");
  TMemIniFile batch("track\\last.ini");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } writes[] =
      {
          {"a", "z", "4"},   {"A", "W", "5"},    {"c", "k1", "6"},   {"C", "k2", "7"},  {"a", "v", "8"},
          {"a", "[d", "e]"}, {"a", "q", "9"},    {"d=e", "r", "10"}, {" s", "t", "11"}, {" s", "t", "12"},
          {"b", "y", "13"},  {"a", "x=1", "14"}, {"a", "X", "15"},
      },
    reads[] = {
        {"a", "x", "15"}, {"A", "Z", "4"},       {"a", "w", "5"},        {"a", "v", "8"},       {"a", "q", "9"},
        {"c", "K1", "6"}, {"c", "k2", "7"},      {"b", "y", "13"},       {"d=e", "r", "10"},    {"D=E", "q", kMissing},
        {"s", "t", "11"}, {" s", "t", kMissing}, {"a", "x=1", kMissing}, {"a", "[d", kMissing},
    };
  for (const auto& w : writes) batch.WriteString(w.section, w.key, w.value);
  for (const auto& r : reads)
    EXPECT_EQ(batch.ReadString(r.section, r.key, kMissing), r.value) << r.section << "." << r.key;
  batch.UpdateFile();
  EXPECT_EQ(Get("last.ini"),
            "[a]\nx=15\nz=4\nW=5\nv=8\nq=9\nx=1=14\n[d=e]\nr=10\n\n[b]\ny=13\n[A]\nz=3\n"
            "\n[c]\nk1=6\nk2=7\n\n[ s]\nt=11\n\n[ s]\nt=12\n");
}

TEST_F(IniFileTest, BatchOfTheLapRecordKeepsEverythingElseByteForByte) {
  const std::string before =
      "\xEF\xBB\xBF; Rundenrekorde\r\n[notes]\r\nby=me\r\n\r\n"
      "[LAP3]\r\n; best lap\r\n  Cp0 = 1 \r\nextra=1\r\n\r\n[zzz]\r\nq=\"x\"\r\n";
  Put("last.ini", before);
  Put("copy.ini", before);
  TMemIniFile batch("Track\\Last.ini");
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      batch.WriteString("lap" + std::to_string(i), "CP" + std::to_string(j), LapValue(i, j));
    }
  }
  batch.UpdateFile();

  // Lap 3 is changed in place (the key keeps its spelling, new keys follow
  // "extra"); the other laps are appended in the order they were written.
  auto checkpoints = [](int lap, int from) {
    std::string lines;
    for (int j = from; j < 8; ++j) lines += "CP" + std::to_string(j) + "=" + LapValue(lap, j) + "\r\n";
    return lines;
  };
  std::string expected =
      "\xEF\xBB\xBF; Rundenrekorde\r\n[notes]\r\nby=me\r\n\r\n"
      "[LAP3]\r\n; best lap\r\nCp0=" +
      LapValue(3, 0) + "\r\nextra=1\r\n" + checkpoints(3, 1) + "\r\n[zzz]\r\nq=\"x\"\r\n";
  for (int i : {0, 1, 2, 4, 5, 6, 7}) {
    expected += "\r\n[lap" + std::to_string(i) + "]\r\n" + checkpoints(i, 0);
  }
  EXPECT_EQ(Get("last.ini"), expected);

  // The same values entry by entry give the same bytes.
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      TIniFile("track\\copy.ini").WriteString("lap" + std::to_string(i), "CP" + std::to_string(j), LapValue(i, j));
    }
  }
  EXPECT_EQ(Get("copy.ini"), expected);
  EXPECT_EQ(TrackEntries(), (std::set<std::string>{"copy.ini", "last.ini"}));
}

TEST_F(IniFileTest, BatchIntoMissingFileCreatesSectionsInTheOrderWritten) {
  TMemIniFile batch("track\\last.ini");
  EXPECT_EQ(batch.ReadString("b", "x", kMissing), kMissing);
  const char* const writes[][3] = {{"b", "x", "1"}, {"a", "y", "2"}, {"B", "z", "3"}, {"c", "w", "4"}, {"a", "Y", "5"}};
  for (const auto& w : writes) batch.WriteString(w[0], w[1], w[2]);
  EXPECT_FALSE(fs::exists(TrackFile("last.ini"))) << "nothing written before UpdateFile";
  batch.UpdateFile();
  EXPECT_EQ(Get("last.ini"), "[b]\nx=1\nz=3\n\n[a]\ny=5\n\n[c]\nw=4\n");
  EXPECT_EQ(TrackEntries(), std::set<std::string>{"last.ini"});
}

class IniFileFailureTest : public IniFileTest {
protected:
  // A failed write raises the message with the name as the game wrote it and
  // changes nothing under the data folder: same entries, same inodes, same
  // bytes, no temporary file left. What is there but cannot be read is not
  // opened: "Datei %s kann nicht geöffnet werden (<why>)"; what cannot be
  // written: "nach %s kann nicht geschrieben werden (<why>)".
  enum Refusal { CannotOpen, CannotWrite };
  void ExpectWriteFails(Writer writer, const std::string& name, const std::string& what, Refusal refusal,
                        const std::string& why) {
    const auto before = Snapshot();
    const std::string context = what + ", " + NameOf(writer);
    try {
      WriteOne(writer, name, "lap0", "CP0", "0");
      ADD_FAILURE() << "write to " << name << " succeeded: " << context;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(refusal, CannotOpen) << context;
      EXPECT_EQ(error.Message(), "Datei " + name + " kann nicht geöffnet werden (" + why + ")") << context;
    } catch (const EIniFileException& error) {
      EXPECT_EQ(refusal, CannotWrite) << context;
      EXPECT_EQ(error.Message(), "nach " + name + " kann nicht geschrieben werden (" + why + ")") << context;
    }
    EXPECT_EQ(Snapshot(), before) << context;
  }

  // Empties the data folder down to an empty Track folder.
  void Reset() {
    // The data folder itself goes as well and is made again under the same path, so the setting
    // that points to it remains valid.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Track");
  }
};

// The comment line and the CRLF endings would reveal a file that was parsed and written out again
// despite the failure.
const std::string kOldRecord = "; keep me\r\n[lap0]\r\nCP0=12340\r\n";

TEST_F(IniFileFailureTest, FailedWriteLeavesEverythingAsItWas) {
  const struct {
    const char* what;
    const char* name;
    Refusal refusal;
    const char* why;  // what the message says
    void (*arrange)(const fs::path& track);
  } cases[] = {
      {"folder missing", "nofolder\\last.ini", CannotWrite, "der Ordner existiert nicht", [](const fs::path&) {}},
      {"a file where a folder should be", "track\\other.ini\\last.ini", CannotOpen,
       "ein Teil des Pfades ist kein Ordner", [](const fs::path&) {}},
      {"a directory at the file's name", "track\\last.ini", CannotOpen, "der Name gehört einem Ordner",
       [](const fs::path& track) { fs::create_directory(track / "last.ini"); }},
      {"a link to a directory", "track\\last.ini", CannotOpen, "der Name gehört einem Ordner",
       [](const fs::path& track) {
         fs::create_directory(track / "sub");
         fs::create_symlink("sub", track / "last.ini");
       }},
      {"a FIFO", "track\\last.ini", CannotOpen, "keine gewöhnliche Datei",
       [](const fs::path& track) { ASSERT_EQ(::mkfifo((track / "last.ini").c_str(), 0600), 0); }},
      {"a link to a FIFO", "track\\last.ini", CannotOpen, "keine gewöhnliche Datei",
       [](const fs::path& track) {
         ASSERT_EQ(::mkfifo((track / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", track / "last.ini");
       }},
      {"a link to /dev/zero", "track\\last.ini", CannotOpen, "keine gewöhnliche Datei",
       [](const fs::path& track) { fs::create_symlink("/dev/zero", track / "last.ini"); }},
      {"a file larger than 4 MiB", "track\\last.ini", CannotOpen, "die Datei ist größer als 4 MiB",
       [](const fs::path& track) {
         std::ofstream(track / "last.ini", std::ios::binary) << std::string((size_t(4) << 20) + 1, ';');
       }},
      {"a link into a missing folder", "track\\last.ini", CannotWrite, "der Ordner existiert nicht",
       [](const fs::path& track) { fs::create_symlink("../gone/last.ini", track / "last.ini"); }},
      {"links in a loop", "track\\last.ini", CannotOpen, "zu viele symbolische Verweise",
       [](const fs::path& track) {
         fs::create_symlink("hop.ini", track / "last.ini");
         fs::create_symlink("last.ini", track / "hop.ini");
       }},
  };
  for (Writer writer : kWriters) {
    for (const auto& c : cases) {
      Reset();
      Put("other.ini", kOldRecord);
      c.arrange(root_ / "Track");
      ExpectWriteFails(writer, c.name, c.what, c.refusal, c.why);
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "nofolder"));
}

// Permission bits stop neither reading nor writing for root, so these cases
// only mean something for an ordinary user.
TEST_F(IniFileFailureTest, FileOrFolderWithoutPermissionIsLeftAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  const struct {
    const char* what;
    const char* entry;  // relative to the data folder
    fs::perms perms;
    Refusal refusal;
    const char* why;
  } cases[] = {
      {"read-only file", "Track/last.ini", fs::perms::owner_read | fs::perms::group_read, CannotWrite,
       "keine Schreibberechtigung"},
      {"file that cannot be read", "Track/last.ini", fs::perms::owner_write, CannotOpen, "keine Leseberechtigung"},
      {"folder that takes no new file", "Track", fs::perms::owner_read | fs::perms::owner_exec, CannotWrite,
       "keine Schreibberechtigung"},
  };
  for (Writer writer : kWriters) {
    for (const auto& c : cases) {
      Reset();
      Put("last.ini", kOldRecord);
      fs::permissions(root_ / c.entry, c.perms);
      ExpectWriteFails(writer, "track\\last.ini", c.what, c.refusal, c.why);
      fs::permissions(root_ / c.entry, fs::perms::owner_all);
      EXPECT_EQ(Get("last.ini"), kOldRecord) << c.what;
    }
  }
}

TEST_F(IniFileFailureTest, WriteThatFailsHalfWayLeavesTheOldFileByteForByte) {
  for (Writer writer : kWriters) {
    Reset();
    Put("last.ini", kOldRecord);
    FileSizeLimit limit(8);
    ExpectWriteFails(writer, "track\\last.ini", "file size limit", CannotWrite, "die Datei wäre größer als erlaubt");
  }
}

TEST_F(IniFileTest, LinkedFileIsReplacedWhereItLivesAndTheLinksStay) {
  // Links are (entry, text) under the data folder; "@" in a text stands for the
  // data folder, for absolute links.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;
    const char* file;  // where the chain ends
    bool fileExists;
  } cases[] = {
      {"relative link in the same folder", {{"Track/last.ini", "real.ini"}}, "Track/real.ini", true},
      {"relative link into another folder", {{"Track/last.ini", "../store/last.ini"}}, "store/last.ini", true},
      {"absolute link", {{"Track/last.ini", "@/store/last.ini"}}, "store/last.ini", true},
      {"chain of relative and absolute links",
       {{"Track/last.ini", "../store/hop.ini"},
        {"store/hop.ini", "@/store/deep/real.ini"},
        {"store/deep/real.ini", "../final.ini"}},
       "store/final.ini",
       true},
      {"dangling link: the file is made where it points", {{"Track/last.ini", "../store/new.ini"}}, "store/new.ini", false},
  };
  for (Writer writer : kWriters) {
    for (const auto& c : cases) {
      const std::string context = std::string(c.what) + ", " + NameOf(writer);
      fs::remove_all(root_);
      fs::create_directories(root_ / "Track");
      fs::create_directories(root_ / "store" / "deep");
      if (c.fileExists) folder_.Write(c.file, "[lap0]\r\nCP0=1\r\n; keep\r\n");
      for (const auto& [entry, text] : c.links) {
        std::string target = text;
        if (target.front() == '@') target = root_.string() + target.substr(1);
        fs::create_symlink(target, root_ / entry);
      }
      const auto before = Snapshot();
      const ino_t oldInode = c.fileExists ? InodeOf(root_ / c.file) : 0;

      WriteOne(writer, "track\\last.ini", "lap0", "CP0", "2");

      auto after = Snapshot();
      for (const auto& [entry, text] : c.links) {
        EXPECT_EQ(after[entry], before.at(entry)) << "link " << entry << " kept: " << context;
      }
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(root_ / c.file))) << context;
      std::ifstream in(root_ / c.file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                c.fileExists ? "[lap0]\r\nCP0=2\r\n; keep\r\n" : "[lap0]\nCP0=2\n")
          << context;
      if (c.fileExists) {
        EXPECT_NE(InodeOf(root_ / c.file), oldInode) << context;
      }
      EXPECT_EQ(TIniFile("Track\\LAST.INI").ReadString("lap0", "CP0", kMissing), "2") << context;
      // Nothing else appeared or changed: no temporary file next to the link
      // or next to the file.
      after.erase(c.file);
      auto expectedRest = before;
      expectedRest.erase(c.file);
      EXPECT_EQ(after, expectedRest) << context;
    }
  }
}

TEST_F(IniFileTest, ReplacedFileKeepsItsPermissions) {
  Put("last.ini", "[lap0]\nCP0=1\n");
  fs::permissions(TrackFile("last.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TIniFile("track\\last.ini").WriteString("lap0", "CP0", "2");
  EXPECT_EQ(fs::status(TrackFile("last.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Get("last.ini"), "[lap0]\nCP0=2\n");
}

}  // namespace
