// The run journal's text: its header and entries written and read back.
#include "platform/journal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/digest.h"
#include "platform/errors.h"
#include "platform/track_names.h"
#include "platform/whole_file.h"

namespace {

// Converts run journals between text and entries, one line per entry: a time in milliseconds, an
// action, then its operands. JournalWriter puts out the header and an optional data line when it
// is made, then a formatted line per entry. Reading runs from ReadJournalFile through
// ParseJournal, which splits each line into words and hands entry lines to LineReader. The
// formatting functions and the parser share one vocabulary, so a word changed on one side must
// change on the other. The parser insists on the order header, data line, entries, with times that
// never go back.
constexpr const char* kMagic = "plinor-replay";

struct Modifier {
  const char* name;
  TShiftState flag;
};
// The table's order is the order modifiers are written in ("Shift+Ctrl"); ParseModifiers takes
// them in any order but with exactly this spelling.
constexpr Modifier kModifiers[] = {{"Shift", ssShift}, {"Ctrl", ssCtrl}, {"Alt", ssAlt}};

std::string ModifierText(TShiftState shift) {
  std::string text;
  for (const Modifier& m : kModifiers) {
    if (!(shift & m.flag)) continue;
    if (!text.empty()) text += '+';
    text += m.name;
  }
  return text;
}

// Reads words joined by '+'. Each must be in the table and may come once: "Shift+Shift" fails
// because the flag is already set. On failure `shift` may hold the flags read so far.
bool ParseModifiers(const std::string& text, TShiftState& shift) {
  shift = 0;
  size_t start = 0;
  // The bound includes text.size() so that an empty last word is still looked at: "Shift+" leaves
  // start at 6, equal to the size, and the empty word is refused. Empty text fails the same way.
  while (start <= text.size()) {
    const size_t plus = std::min(text.find('+', start), text.size());
    const std::string word = text.substr(start, plus - start);
    bool known = false;
    for (const Modifier& m : kModifiers) {
      if (word == m.name && !(shift & m.flag)) {
        shift |= m.flag;
        known = true;
      }
    }
    if (!known) return false;
    start = plus + 1;
  }
  return true;
}

// Digits only: from_chars alone would take a minus sign.
bool ParseCount(const std::string& text, int64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Comparing ptr with end refuses trailing characters such as "12x"; ec catches a number too
  // large for int64_t.
  return ec == std::errc() && ptr == end;
}

// Allows 1 to 64 letters, digits or underscores, so a timer name always stays a single word of its
// line.
bool IsTimerName(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Keeps a reference to the file name, so a reader must not outlive that string; ParseJournal makes
// one for each line it parses.
class LineReader {
public:
  LineReader(const std::string& name, int line) : name_(name), line_(line) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw Exception("replay file " + name_ + ", line " + std::to_string(line_) + ": " + what);
  }

  // Parses one entry line; its words are already split.
  JournalEntry Entry(const std::vector<std::string>& words) const {
    JournalEntry entry;
    entry.line = line_;
    if (!ParseCount(words[0], entry.ms)) Fail("bad time '" + words[0] + "'");
    if (words.size() < 2) Fail("action missing after the time");
    const std::string& verb = words[1];
    if (verb == "close") {
      Count(words, 2, 2);
      entry.kind = JournalEntry::Close;
    } else if (verb == "down" || verb == "up") {
      Count(words, 3, 4);
      entry.kind = verb == "down" ? JournalEntry::KeyDown : JournalEntry::KeyUp;
      entry.key = KeyFromName(words[2]);
      if (entry.key == 0) Fail("unknown key '" + words[2] + "'");
      // The modifier word is optional, since FormatJournalEntry leaves it out when no modifier is
      // held; without it entry.shift keeps its initial value.
      if (words.size() == 4 && !ParseModifiers(words[3], entry.shift))
        Fail("bad modifiers '" + words[3] + "' (expected Shift, Ctrl and Alt joined by '+')");
    } else if (verb == "pad-down" || verb == "pad-up") {
      Count(words, 3, 3);
      entry.kind = verb == "pad-down" ? JournalEntry::PadDown : JournalEntry::PadUp;
      const std::optional<PadControl> control = PadControlFromName(words[2]);
      if (!control) Fail("unknown pad control '" + words[2] + "'");
      entry.pad = *control;
    } else if (verb == "tick") {
      Count(words, 3, 3);
      if (!IsTimerName(words[2])) Fail("bad timer name '" + words[2] + "'");
      entry.kind = JournalEntry::Tick;
      entry.timer = words[2];
    } else if (verb == "clock") {
      Count(words, 3, 3);
      entry.kind = JournalEntry::Clock;
      // The last time of day accepted is 86399999, one millisecond before midnight.
      if (!ParseCount(words[2], entry.timeOfDayMs) || entry.timeOfDayMs >= 24 * 3600 * 1000)
        Fail("bad time of day '" + words[2] + "' (milliseconds since midnight)");
    } else {
      Fail("unknown action '" + verb + "' (expected: down, up, pad-down, pad-up, close, tick, clock)");
    }
    return entry;
  }

private:
  // The limits count the time and the action too, so "1500 tick T1" has 3 words. The messages rely
  // on words[1], which Entry has already checked, and words[high] is the first surplus word.
  void Count(const std::vector<std::string>& words, size_t low, size_t high) const {
    if (words.size() < low) Fail("too few words for '" + words[1] + "'");
    if (words.size() > high) Fail("too many words ('" + words[high] + "')");
  }

  const std::string& name_;
  int line_;
};

// Splits at any run of whitespace, so indentation and the '\r' of a CRLF ending vanish.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

// The version must be a single word without blanks, because ParseJournal accepts a header of
// exactly three words.
std::string FormatJournalHeader(const std::string& version, bool boxesWait) {
  return std::string(kMagic) + " " + version + (boxesWait ? " window" : " headless");
}

std::string FormatJournalDataLine(const std::string& track, const std::string& digest) {
  return "data " + track + " " + digest;
}

std::string FormatJournalEntry(const JournalEntry& e) {
  std::string line = std::to_string(e.ms);
  switch (e.kind) {
    case JournalEntry::KeyDown:
    case JournalEntry::KeyUp:
      line += e.kind == JournalEntry::KeyDown ? " down " : " up ";
      line += KeyName(e.key);
      if (e.shift) {
        line += ' ';
        line += ModifierText(e.shift);
      }
      break;
    case JournalEntry::PadDown:
    case JournalEntry::PadUp:
      line += e.kind == JournalEntry::PadDown ? " pad-down " : " pad-up ";
      line += PadControlName(e.pad);
      break;
    case JournalEntry::Close: line += " close"; break;
    case JournalEntry::Tick:
      line += " tick ";
      line += e.timer;
      break;
    case JournalEntry::Clock:
      line += " clock ";
      line += std::to_string(e.timeOfDayMs);
      break;
  }
  return line;
}

Journal ParseJournal(std::string_view text, const std::string& name) {
  Journal journal;
  bool headerSeen = false;
  size_t start = 0;
  for (int line = 1; start < text.size(); ++line) {
    // Without a further '\n' the line runs to the end of the text; start then lands beyond the
    // size and ends the loop.
    const size_t newline = std::min(text.find('\n', start), text.size());
    const std::vector<std::string> words = Words(std::string(text.substr(start, newline - start)));
    start = newline + 1;
    // Blank lines and '#' lines are skipped even before the header, yet they still count, so line
    // numbers in messages match the file. The test also guarantees that words[0] exists for
    // everything below.
    if (words.empty() || words[0][0] == '#') continue;
    const LineReader reader(name, line);
    if (!headerSeen) {
      if (words[0] != kMagic) reader.Fail("not a replay file (it must begin with '" + std::string(kMagic) + "')");
      if (words.size() != 3 || (words[2] != "window" && words[2] != "headless"))
        reader.Fail(std::string("the header must be '") + kMagic + " <version> window' or '... headless'");
      journal.version = words[1];
      journal.boxesWait = words[2] == "window";
      headerSeen = true;
      continue;
    }
    if (words[0] == "data") {
      if (!journal.dataDigest.empty() || !journal.entries.empty())
        reader.Fail("the data line must come once, right after the header");
      if (words.size() != 3 || !IsTrackName(words[1]) || !IsDigest(words[2]))
        reader.Fail("the data line must be 'data <track> <16 hex digits>'");
      journal.dataTrack = words[1];
      journal.dataDigest = words[2];
      continue;
    }
    JournalEntry entry = reader.Entry(words);
    // Equal times are allowed: 100, 100, 250 passes, but a following 240 is refused.
    if (!journal.entries.empty() && entry.ms < journal.entries.back().ms)
      reader.Fail("time " + std::to_string(entry.ms) + " lies before the time of the line before (" +
                  std::to_string(journal.entries.back().ms) + ")");
    journal.entries.push_back(std::move(entry));
  }
  // Reached when the text is empty or holds nothing but blank and '#' lines.
  if (!headerSeen) throw Exception("replay file " + name + ": empty (no '" + std::string(kMagic) + "' header)");
  return journal;
}

Journal ReadJournalFile(const std::filesystem::path& file) {
  std::error_code ignored;
  // Tested first so that a folder gets its own message. The error_code overload does not throw
  // when the path cannot be examined; the read below then decides.
  if (std::filesystem::is_directory(file, ignored))
    throw Exception("replay file " + file.string() + ": it is a folder");
  std::string text, why;
  switch (ReadWholeFile(file, text, why, kMaxJournalBytes)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Missing:
      throw Exception("replay file " + file.string() + ": cannot be opened: " + std::strerror(ENOENT));
    case ReadOutcome::TooLarge:
      // A type of its own lets callers tell an oversized file from other failures. The shift by 20
      // turns bytes into MiB.
      throw EFileTooLarge("replay file " + file.string() + ": larger than " + std::to_string(kMaxJournalBytes >> 20) +
                          " MiB, more than a recording of many hours of play");
    case ReadOutcome::Refused: throw Exception("replay file " + file.string() + ": cannot be read (" + why + ")");
  }
  return ParseJournal(text, file.string());
}

JournalWriter::JournalWriter(const std::filesystem::path& file, const std::string& version, bool boxesWait,
                             const std::string& dataLine)
    : name_(file) {
  // Mode "w" empties a file that already exists.
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) throw Exception("cannot write the replay file " + file.string() + ": " + std::strerror(errno));
  std::fprintf(file_, "%s\n", FormatJournalHeader(version, boxesWait).c_str());
  if (!dataLine.empty()) std::fprintf(file_, "%s\n", dataLine.c_str());
  std::fflush(file_);
}

// Closing writes out whatever is still buffered, so it can fail too. A destructor should not
// throw, so the failure goes to stderr, unless Add has already reported one.
JournalWriter::~JournalWriter() {
  if (file_ && std::fclose(file_) != 0 && !reported_)
    std::fprintf(stderr, "plinor: replay file %s not completely written\n", name_.string().c_str());
}

void JournalWriter::Add(const JournalEntry& entry) {
  if (!file_) return;
  std::fprintf(file_, "%s\n", FormatJournalEntry(entry).c_str());
  // Flushing after every entry hands it to the system at once, so entries already added survive a
  // crash of the program. A failure raises nothing and the caller carries on; reported_ keeps the
  // message from repeating with each later entry.
  if (std::fflush(file_) != 0 && !reported_) {
    reported_ = true;
    std::fprintf(stderr, "plinor: replay file %s not completely written: %s\n", name_.string().c_str(),
                 std::strerror(errno));
  }
}
