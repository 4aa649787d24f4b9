// The message table: every row in both languages with the same holes, every
// row said somewhere in the game, no message outside it, and a sample of
// messages as the player reads them in German and in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/bmp_check.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_table.h"
#include "scoped_language.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = PLINOR_SOURCE_DIR;

// The holes of a text in their order: every "%" with the letter after it.
std::vector<std::string> Holes(const std::string& text) {
  std::vector<std::string> holes;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '%') holes.push_back(text.substr(i, 2));
  return holes;
}

bool HasNonAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The game's own source files: src/, web/ and tools/, but the table itself.
std::vector<fs::path> GameSources() {
  std::vector<fs::path> files;
  for (const char* folder : {"src", "web", "tools"}) {
    if (!fs::is_directory(kSourceDir / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
      const std::string ext = entry.path().extension().string();
      if ((ext == ".cpp" || ext == ".h") && entry.path().stem() != "message_table") files.push_back(entry.path());
    }
  }
  return files;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The string literals of a source text outside its comments.
std::vector<std::string> Literals(const std::string& text) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text[i] == '\'') {
      // A character literal, such as '"'.
      for (++i; i < text.size() && text[i] != '\''; ++i)
        if (text[i] == '\\') ++i;
    } else if (text[i] == '"') {
      std::string literal;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') literal += text[i++];
        literal += text[i];
      }
      literals.push_back(literal);
    }
  }
  return literals;
}

TEST(MessageTable, EveryRowHasBothTextsWithTheSameHolesInTheSameOrder) {
  const MessageRow* rows = MessageRows();
  for (size_t i = 0; i < size_t(Msg::kMessages); ++i) {
    const MessageRow& row = rows[i];
    SCOPED_TRACE(row.id);
    EXPECT_STRNE(row.german, "");
    EXPECT_STRNE(row.english, "");
    EXPECT_STRNE(row.german, row.english) << "a row in one language only";
    EXPECT_EQ(Holes(row.german), Holes(row.english));
    for (const std::string& hole : Holes(row.german)) EXPECT_EQ(hole, "%s") << "a hole is %s";
    EXPECT_FALSE(HasNonAscii(row.english)) << "German letters in the English text: " << row.english;
  }
}

TEST(MessageTable, TheIdsAreTheRowsInOrderAndEachIsOnce) {
  const MessageRow* rows = MessageRows();
  std::map<std::string, int> seen;
  for (size_t i = 0; i < size_t(Msg::kMessages); ++i) ++seen[rows[i].id];
  for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
  EXPECT_STREQ(rows[size_t(Msg::CannotOpen)].id, "CannotOpen");
  EXPECT_STREQ(rows[size_t(Msg::MissingTrack)].id, "MissingTrack");
}

// A row that no code says is a message in one place only, to be dropped or used.
TEST(MessageTable, EveryRowIsSaidByTheGame) {
  std::string sources;
  for (const fs::path& file : GameSources()) sources += Contents(file);
  ASSERT_GT(sources.size(), size_t(100000)) << "the sources were not found under " << kSourceDir;
  const MessageRow* rows = MessageRows();
  for (size_t i = 0; i < size_t(Msg::kMessages); ++i) {
    const std::regex use("\\bMsg::" + std::string(rows[i].id) + "\\b");
    EXPECT_TRUE(std::regex_search(sources, use)) << "Msg::" << rows[i].id << " is used nowhere";
  }
}

// German words outside the table would stay German in English: no literal of
// the game's sources holds a German letter, and none holds a word only the
// table's German texts have.
TEST(MessageTable, NoMessageOfTheGameLivesOutsideTheTable) {
  const std::regex germanWords("\\b(nicht|kein|keine|ist|Datei|Schlüssel|Ordner|ungültig|Bildpunkt\\w*|wäre)\\b");
  for (const fs::path& file : GameSources()) {
    for (const std::string& literal : Literals(Contents(file))) {
      EXPECT_FALSE(HasNonAscii(literal)) << file << ": \"" << literal << "\"";
      EXPECT_FALSE(std::regex_search(literal, germanWords)) << file << ": \"" << literal << "\"";
    }
  }
}

TEST(MessageTable, HolesAreFilledInOrderAndTheLanguageIsTheOneSet) {
  EXPECT_EQ(MessageLanguage(), Language::German) << "German until set";
  EXPECT_EQ(Words(Msg::KeyNotTime, "Lap", "Best"), "Schlüssel Lap in [Best] ist keine Zeit");
  {
    ScopedLanguage english(Language::English);
    EXPECT_EQ(MessageLanguage(), Language::English);
    EXPECT_EQ(Words(Msg::KeyNotTime, "Lap", "Best"), "key Lap in [Best] is no time");
    EXPECT_EQ(Words(Msg::MissingTrack, "Mesa", "Track\\MesaG.bmp"),
              "No track Mesa (Track\\MesaG.bmp) found. Looked in:");
  }
  EXPECT_EQ(Words(Msg::MissingTrack, "Mesa", "Track\\MesaG.bmp"),
            "Keine Strecke Mesa (Track\\MesaG.bmp) gefunden. Gesucht in:");
  EXPECT_EQ(LanguageNamed("de"), Language::German);
  EXPECT_EQ(LanguageNamed("en"), Language::English);
  EXPECT_EQ(LanguageNamed("english"), std::nullopt);
}

// A sample as the platform's own code makes it, in both languages.
TEST(MessageTable, ThePlatformsMessagesInBothLanguages) {
  struct Case {
    Language language;
    std::string invalidBitmap;  // CheckBitmapFile on bytes that are no BMP
    std::string cannotOpen;
    std::string cannotWrite;
    std::string reason;  // ENOSPC
    std::string notANumber;
  };
  const Case cases[] = {
      {Language::German, "Bitmap ist ungültig (keine BMP-Datei)", "Datei Track\\Demoz.bmp kann nicht geöffnet werden",
       "nach track\\last.ini kann nicht geschrieben werden", "kein Platz auf dem Datenträger",
       "'x' ist kein gültiger Integerwert"},
      {Language::English, "Bitmap is invalid (not a BMP file)", "File Track\\Demoz.bmp cannot be opened",
       "Cannot write to track\\last.ini", "no space left on the device", "'x' is not a valid integer value"},
  };
  const std::string noBmp = "this is not a bitmap, it is some text";
  for (const Case& c : cases) {
    ScopedLanguage language(c.language);
    try {
      CheckBitmapFile(reinterpret_cast<const uint8_t*>(noBmp.data()), noBmp.size());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.invalidBitmap);
    }
    EXPECT_EQ(CannotOpenWords("Track\\Demoz.bmp"), c.cannotOpen);
    EXPECT_EQ(CannotWriteWords("track\\last.ini"), c.cannotWrite);
    EXPECT_EQ(FileErrorReason(ENOSPC, FileAccess::Write), c.reason);
    EXPECT_EQ(NotAnIntegerWords("x"), c.notANumber);
    EXPECT_EQ(EOutOfMemory().Message(), c.language == Language::German ? "Zu wenig Arbeitsspeicher" : "Out of memory");
  }
}

}  // namespace
