// Replay files: any bytes as the text of a --replay file. A refusal names the
// file and a line the text has; a journal that is taken reads back the same
// when written out again, and a headless replay of it delivers its events in
// order at their times and its clock readings when the game asks for them.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/journal.h"

namespace {

constexpr int kMostWaits = 4000;

bool SameEntry(const JournalEntry& a, const JournalEntry& b) {
  return a.kind == b.kind && a.ms == b.ms && a.key == b.key && a.shift == b.shift && a.pad == b.pad &&
         a.timer == b.timer && a.timeOfDayMs == b.timeOfDayMs;
}

int LineCount(const std::string& text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Journal journal;
  try {
    journal = ParseJournal(text, "run.txt");
  } catch (const Exception& e) {
    const std::string message = e.Message();
    FUZZ_CHECK(message.rfind("replay file run.txt", 0) == 0, "a refusal names the file: " + message);
    const std::string lineMark = "replay file run.txt, line ";
    if (message.rfind(lineMark, 0) == 0) {
      const int line = std::stoi(message.substr(lineMark.size()));
      FUZZ_CHECK(line >= 1 && line <= LineCount(text), "the line named is one of the text's: " + message);
    }
    return 0;
  }

  // Written out and read again: the same journal.
  std::string written = FormatJournalHeader(journal.version, journal.boxesWait) + "\n";
  if (!journal.dataDigest.empty()) written += FormatJournalDataLine(journal.dataTrack, journal.dataDigest) + "\n";
  for (const JournalEntry& entry : journal.entries) written += FormatJournalEntry(entry) + "\n";
  const Journal again = ParseJournal(written, "again.txt");
  FUZZ_CHECK(again.version == journal.version && again.boxesWait == journal.boxesWait, "the header reads back");
  FUZZ_CHECK(again.dataTrack == journal.dataTrack && again.dataDigest == journal.dataDigest,
             "the data line reads back");
  FUZZ_CHECK(again.entries.size() == journal.entries.size(), "every entry reads back");
  for (size_t i = 0; i < journal.entries.size(); ++i) {
    FUZZ_CHECK(SameEntry(again.entries[i], journal.entries[i]),
               "entry reads back: " + FormatJournalEntry(journal.entries[i]));
    FUZZ_CHECK(i == 0 || journal.entries[i].ms >= journal.entries[i - 1].ms, "times never go back");
  }

  // Replayed: each event comes as it stands, and after it the clock readings
  // that follow it in the journal, as a handler reading the clock would get them.
  PlatformOptions options;
  options.headless = true;
  options.replay = std::make_shared<const Journal>(journal);
  const std::unique_ptr<Backend> backend = MakeHeadlessBackend(options);
  FUZZ_CHECK(backend->DeliversTicks() && backend->KeepsBoxesOpen() == journal.boxesWait, "a replay's back-end");
  const auto& entries = journal.entries;
  size_t next = 0;
  for (int wait = 0; wait < kMostWaits; ++wait) {
    while (next < entries.size() && entries[next].kind == JournalEntry::Clock) ++next;  // read by nobody
    BackendEvent event;
    FUZZ_CHECK(backend->WaitEvent(std::numeric_limits<int64_t>::max(), event), "a replay always has an event");
    if (event.kind == BackendEvent::EndOfRun) {
      FUZZ_CHECK(next == entries.size(), "the replay ends after its last entry");
      break;
    }
    FUZZ_CHECK(next < entries.size(), "no event beyond the journal");
    const JournalEntry& entry = entries[next++];
    FUZZ_CHECK(backend->NowMs() == entry.ms, "an event comes at its time");
    const bool matches =
        (entry.kind == JournalEntry::KeyDown && event.kind == BackendEvent::KeyDown && event.key == entry.key &&
         event.shift == entry.shift) ||
        (entry.kind == JournalEntry::KeyUp && event.kind == BackendEvent::KeyUp && event.key == entry.key &&
         event.shift == entry.shift) ||
        (entry.kind == JournalEntry::PadDown && event.kind == BackendEvent::PadDown && event.pad == entry.pad) ||
        (entry.kind == JournalEntry::PadUp && event.kind == BackendEvent::PadUp && event.pad == entry.pad) ||
        (entry.kind == JournalEntry::Close && event.kind == BackendEvent::Close) ||
        (entry.kind == JournalEntry::Tick && event.kind == BackendEvent::Tick && event.timer == entry.timer);
    FUZZ_CHECK(matches, "the event is the entry's: " + FormatJournalEntry(entry));
    while (next < entries.size() && entries[next].kind == JournalEntry::Clock) {
      FUZZ_CHECK(backend->TimeOfDayMs() == entries[next].timeOfDayMs, "a clock reading is the recorded one");
      ++next;
    }
  }
  return 0;
}
