// The run journal: everything that reaches the game, in the order it happens,
// as a text file that a headless run dispatches again to end in the same state.
//
// A journal starts with the line "plinor-replay <version> <window|headless>":
// the version of the program that wrote it, and whether its message boxes
// waited for the player (a window) or closed at once (headless), which decides
// what the events during a box do. Then the line "data <TRACK> <DIGEST>": the
// track the run started on and 16 hex digits that stand for the game data it
// was played on, so that a replay on other data can say so instead of going
// its own way (recordings of older versions lack it). One entry a line
// follows, words apart by blanks:
//
//   <ms> down <KEY> [<MODIFIERS>]   a key went down, or repeats while held
//   <ms> up <KEY> [<MODIFIERS>]     a key went up
//   <ms> pad-down <CONTROL>         a pad control was pressed (a name of PadControlName)
//   <ms> pad-up <CONTROL>           a pad control was released
//   <ms> close                      the player asked the window to close
//   <ms> tick <TIMER>               a timer's handler ran (Painting, Timer1, menu, Zaehler)
//   <ms> clock <TIME-OF-DAY-MS>     the game read the time of day and got this
//
// <ms> is the application clock when the entry happened, never less than the
// line before; <KEY> is a name of KeyName, the game's key the player's key
// stood for (the form's OnGameKey: with Energy bound to E, E is noted as
// Enter); <MODIFIERS> joins Shift, Ctrl and Alt with '+'. Blank lines and lines whose first word begins with '#' are
// left out. The window's own keys (F11, Alt+Enter) never reach the game and
// are not in it; a clock entry follows the event in whose handler the game
// read the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/pad.h"

struct JournalEntry {
  enum Kind { KeyDown, KeyUp, PadDown, PadUp, Close, Tick, Clock };
  Kind kind = Tick;
  int64_t ms = 0;
  TKey key = 0;                    // KeyDown, KeyUp
  TShiftState shift = 0;           // KeyDown, KeyUp
  PadControl pad = PadControl::A;  // PadDown, PadUp
  std::string timer;               // Tick
  int64_t timeOfDayMs = 0;         // Clock
  int line = 0;                    // where a parsed entry stood (0 for one made by the program)
};

struct Journal {
  std::string version;     // of the program that wrote it
  bool boxesWait = false;  // written by a window: its boxes waited for the player
  std::string dataTrack;   // the data line's track; empty without the line
  std::string dataDigest;  // its digest (16 hex digits); empty without the line
  std::vector<JournalEntry> entries;
};

// The line of an entry, without its line end.
std::string FormatJournalEntry(const JournalEntry& entry);
std::string FormatJournalHeader(const std::string& version, bool boxesWait);
std::string FormatJournalDataLine(const std::string& track, const std::string& digest);

// A journal from its whole text. The first fault raises Exception
// "replay file <name>, line <n>: <what is wrong>"; `name` only goes into that message.
Journal ParseJournal(std::string_view text, const std::string& name);

// The largest journal read: a window's recording grows by some 70 KiB a minute
// of play, so this holds many hours of it and no run makes more.
constexpr size_t kMaxJournalBytes = size_t(64) << 20;

// Reads and parses a journal file, a plain file of at most kMaxJournalBytes; a
// file that cannot be read raises Exception "replay file <name>: <why>"
// (EFileTooLarge for one beyond the bound).
Journal ReadJournalFile(const std::filesystem::path& file);

// Writes a journal as the run goes: the header when made, each entry as it
// comes, handed to the system at once, so that a program that dies leaves
// everything up to its last handler behind.
class JournalWriter {
public:
  // Raises Exception "cannot write the replay file <name>: <why>". The data
  // line follows the header when `dataLine` is not empty.
  JournalWriter(const std::filesystem::path& file, const std::string& version, bool boxesWait,
                const std::string& dataLine = {});
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  void Add(const JournalEntry& entry);

private:
  std::filesystem::path name_;
  std::FILE* file_ = nullptr;
  bool reported_ = false;  // a failed write is told once
};
