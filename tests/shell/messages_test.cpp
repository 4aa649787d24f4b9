// Every message the player reads in the error box, exactly as the box shows
// it, through the whole program: the platform's own words first, unchanged,
// what the game knows beyond them in parentheses after, and the box's full stop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/app_test_support.h"
#include "platform/bmp_fixture.h"
#include "platform/message_table.h"
#include "scoped_env.h"
#include "shell/data_fixture.h"
#include "shell/options.h"
#include "shell/program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A track's settings as the demo track's file holds them.
std::string Settings(const std::string& energy = "800", const std::string& startX = "51200",
                     const std::string& laps = "3") {
  std::string text = "[Allg]\nEnerM=" + energy + "\nstarX=" + startX + "\nstarY=76800\nangle=512\n";
  if (!laps.empty()) text += "Lapanz=" + laps + "\n";
  text += "[Gegner]\n";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) text += 'L' + std::to_string(i) + 'C' + std::to_string(j) + "=500\n";
  return text;
}

// When the failure comes: at the start-up, when Start is chosen, or when the window closes.
enum class Moment { StartUp, RaceStart, Close };

struct MessageCase {
  const char* what;
  Moment moment;
  std::function<void(DataFixture&)> arrange;
  std::string box;      // the box's text, full stop included
  std::string english;  // the same box with --lang en
  int status;           // the program's exit status
};

// A 3 x 2 picture of 8 bits whose pixels name colour 9 of a table of four:
// well-formed, but no decoder can tell its colours.
std::vector<uint8_t> PictureBeyondItsColours() {
  bmpfix::BmpRecipe s;
  s.width = 3;
  s.height = 2;
  s.bits = 8;
  s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  s.data = bmpfix::PackIndexes({1, 2, 9, 3, 2, 1}, 3, 2, 8, false);
  return bmpfix::MakeBmp(s);
}

void Replace(DataFixture& data, const std::string& gameName, const std::function<void(const fs::path&)>& make) {
  const fs::path path = data.PathOf(gameName);
  fs::remove_all(path);
  make(path);
}

// The case as the box says it in German (the default) and in English.
const MessageCase kMessages[] = {
    {"picture file missing", Moment::StartUp, [](DataFixture& d) { fs::remove(d.PathOf("gfx\\Yes.bmp")); },
     "Datei gfx\\Yes.bmp kann nicht geöffnet werden.", "File gfx\\Yes.bmp cannot be opened.", 1},
    {"picture not a BMP", Moment::StartUp, [](DataFixture& d) { d.Write("gfx/Tacho.bmp", "this is not a bitmap"); },
     "Bitmap ist ungültig (gfx\\Tacho.bmp: keine BMP-Datei).", "Bitmap is invalid (gfx\\Tacho.bmp: not a BMP file).", 1},
    {"picture malformed", Moment::StartUp,
     [](DataFixture& d) {
       std::string bytes(40, '\0');  // "BM", then a file size of 1000 bytes
       bytes[0] = 'B', bytes[1] = 'M', bytes[2] = char(0xE8), bytes[3] = char(0x03);
       d.Write("gfx/Z3.bmp", bytes);
     },
     "Bitmap ist ungültig (gfx\\Z3.bmp: die Datei ist kürzer als ihr Kopf angibt).",
     "Bitmap is invalid (gfx\\Z3.bmp: the file is shorter than its header says).", 1},
    {"picture undecodable", Moment::StartUp, [](DataFixture& d) { d.Write("gfx/Plu.bmp", PictureBeyondItsColours()); },
     "Bitmap ist ungültig (gfx\\Plu.bmp: die Bildpunkte lassen sich nicht lesen).",
     "Bitmap is invalid (gfx\\Plu.bmp: the pixels cannot be read).", 1},
    {"settings file missing", Moment::RaceStart, [](DataFixture& d) { fs::remove(d.PathOf("track\\demo.ini")); },
     "'Schlüssel existiert nicht' ist kein gültiger Integerwert (track\\demo.ini: die Datei existiert nicht).",
     "'key does not exist' is not a valid integer value (track\\demo.ini: the file does not exist).", 0},
    {"settings file a FIFO", Moment::RaceStart,
     [](DataFixture& d) {
       Replace(d, "track\\demo.ini", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); });
     },
     "'Schlüssel existiert nicht' ist kein gültiger Integerwert (track\\demo.ini: keine gewöhnliche Datei).",
     "'key does not exist' is not a valid integer value (track\\demo.ini: not a regular file).", 0},
    {"key missing", Moment::RaceStart, [](DataFixture& d) { d.Write("track/demo.ini", Settings("800", "51200", "")); },
     "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel Lapanz in [Allg] von track\\demo.ini).",
     "'key does not exist' is not a valid integer value (key Lapanz in [Allg] of track\\demo.ini).", 0},
    {"value not a number", Moment::RaceStart,
     [](DataFixture& d) { d.Write("track/demo.ini", Settings("800", "51200x")); },
     "'51200x' ist kein gültiger Integerwert (Schlüssel starX in [Allg] von track\\demo.ini).",
     "'51200x' is not a valid integer value (key starX in [Allg] of track\\demo.ini).", 0},
    {"energy not above 0: the game's own message", Moment::RaceStart,
     [](DataFixture& d) { d.Write("track/demo.ini", Settings("0")); },
     "Schlüssel EnerM in [Allg] von track\\demo.ini: 0 ist ungültig, der Wert muss größer als 0 sein.",
     "Key EnerM in [Allg] of track\\demo.ini: 0 is invalid, the value must be greater than 0.", 0},
    {"laps out of range: the game's own message", Moment::RaceStart,
     [](DataFixture& d) { d.Write("track/demo.ini", Settings("800", "51200", "7")); },
     "Schlüssel Lapanz in [Allg] von track\\demo.ini: 7 ist ungültig, der Wert muss zwischen 0 und 6 liegen.",
     "Key Lapanz in [Allg] of track\\demo.ini: 7 is invalid, the value must lie between 0 and 6.", 0},
    {"sky missing", Moment::StartUp, [](DataFixture& d) { fs::remove(d.PathOf("Track\\Demoz.bmp")); },
     "Datei Track\\Demoz.bmp kann nicht geöffnet werden.", "File Track\\Demoz.bmp cannot be opened.", 1},
    {"record a folder", Moment::Close, [](DataFixture& d) { fs::create_directory(d.PathOf("track\\last.ini")); },
     "Datei track\\last.ini kann nicht geöffnet werden (der Name gehört einem Ordner).",
     "File track\\last.ini cannot be opened (the name belongs to a folder).", 1},
    {"record a FIFO", Moment::Close,
     [](DataFixture& d) { ASSERT_EQ(::mkfifo(d.PathOf("track\\last.ini").c_str(), 0600), 0); },
     "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei).",
     "File track\\last.ini cannot be opened (not a regular file).", 1},
    {"record a link to /dev/zero", Moment::Close,
     [](DataFixture& d) { fs::create_symlink("/dev/zero", d.PathOf("track\\last.ini")); },
     "Datei track\\last.ini kann nicht geöffnet werden (keine gewöhnliche Datei).",
     "File track\\last.ini cannot be opened (not a regular file).", 1},
    {"record larger than 4 MiB", Moment::Close,
     [](DataFixture& d) { d.Write("track/last.ini", std::string((size_t(4) << 20) + 1, ';')); },
     "Datei track\\last.ini kann nicht geöffnet werden (die Datei ist größer als 4 MiB).",
     "File track\\last.ini cannot be opened (the file is larger than 4 MiB).", 1},
    {"record a link into a folder that is not there", Moment::Close,
     [](DataFixture& d) { fs::create_symlink("../gone/last.ini", d.PathOf("track\\last.ini")); },
     "nach track\\last.ini kann nicht geschrieben werden (der Ordner existiert nicht).",
     "Cannot write to track\\last.ini (the folder does not exist).", 1},
};

using Messages = AppTest;

// The program run once per case and language: the same failure, the same
// detail and status, in the words of the language --lang chose.
TEST_F(Messages, EachFailureShowsThePlatformsWordsThenItsDetailAndEndsWithItsStatus) {
  for (const Language language : {Language::German, Language::English})
    for (const MessageCase& c : kMessages) {
      SCOPED_TRACE(std::string(c.what) + (language == Language::English ? ", in English" : ", in German"));
      DataFixture data;
      data.WriteCatalogue();
      data.WriteTrackMaps("Demo", 7);
      data.Write("track/demo.ini", Settings());
      c.arrange(data);
      ProgramOptions options;
      if (language == Language::English) options = ParseOptions({"--lang", "en"});
      options.dataFolder = data.Root();
      options.platform.headless = true;
      options.platform.runMs = 1000;
      const char* input = c.moment == Moment::Close ? "500 close\n" : "100 down Enter\n160 up Enter\n";
      options.platform.inputFile = data.Write("input.txt", std::string(input));
      ::testing::internal::CaptureStderr();
      const int status = RunGame(options, MakeHeadlessBackend(options.platform));
      SetMessageLanguage(Language::German);  // the other tests' default
      const std::string& box = language == Language::English ? c.english : c.box;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kApplicationTitle) + ": " + box + "\n");
      EXPECT_EQ(status, c.status);
    }
}

// Without read permission (which binds everyone but root) a record is not
// opened either: the old one is not written over unseen.
TEST_F(Messages, ARecordThatCannotBeReadIsNotWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  const fs::path record = data.Write("track/last.ini", "[lap0]\nCP0=5\n");
  fs::permissions(record, fs::perms::owner_write);
  ProgramOptions options;
  options.dataFolder = data.Root();
  options.platform.headless = true;
  options.platform.runMs = 1000;
  options.platform.inputFile = data.Write("input.txt", "500 close\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(kApplicationTitle) +
                ": Datei track\\last.ini kann nicht geöffnet werden (keine Leseberechtigung).\n");
  fs::permissions(record, fs::perms::owner_all);
  std::ifstream in(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[lap0]\nCP0=5\n");
}

// An installed game: the data may not be written, so the record goes to the
// player's folder, and when that cannot be made either, the box gives the
// reason of the call that failed, not a folder that "does not exist".
TEST_F(Messages, APlayersFolderThatCannotBeMadeGivesItsTrueReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  TempFolder xdg("messages-xdg");
  ScopedEnv env("XDG_DATA_HOME", (xdg.Root() / "locked").string());
  fs::create_directories(xdg.Root() / "locked");
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(xdg.Root() / "locked", readOnly);
  fs::permissions(data.Root() / "track", readOnly);
  ProgramOptions options;
  options.dataFolder = data.Root();
  options.platform.headless = true;
  options.platform.runMs = 1000;
  options.platform.inputFile = data.Write("input.txt", "500 close\n");
  ::testing::internal::CaptureStderr();
  const int status = RunGame(options, MakeHeadlessBackend(options.platform));
  const std::string said = ::testing::internal::GetCapturedStderr();
  fs::permissions(xdg.Root() / "locked", fs::perms::owner_all);
  fs::permissions(data.Root() / "track", fs::perms::owner_all);
  EXPECT_EQ(said, std::string(kApplicationTitle) +
                      ": nach track\\last.ini kann nicht geschrieben werden (keine Schreibberechtigung).\n");
  EXPECT_EQ(status, 1);
}

}  // namespace
