// The run journal: its text read back as written, bad files refused with their
// line, and a run with a box, ticks inside it and a clock reading replayed
// headless to the same handler calls at the same times.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform/errors.h"
#include "platform/journal.h"
#include "temp_folder.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Only the fields that matter to a kind need be passed; the rest stay zero or empty, and `pad`
// keeps the default of `JournalEntry`, since `PadEntry` is the one to set it.
JournalEntry Entry(JournalEntry::Kind kind, int64_t ms, TKey key = 0, TShiftState shift = 0, std::string timer = {},
                   int64_t timeOfDay = 0) {
  JournalEntry e;
  e.kind = kind;
  e.ms = ms;
  e.key = key;
  e.shift = shift;
  e.timer = std::move(timer);
  e.timeOfDayMs = timeOfDay;
  return e;
}

JournalEntry PadEntry(JournalEntry::Kind kind, int64_t ms, PadControl pad) {
  JournalEntry e = Entry(kind, ms);
  e.pad = pad;
  return e;
}

// Writes a journal with the Format functions, parses it again and compares the two lists. The
// times never go backwards, because the parser refuses a time that lies before the previous one;
// equal times (5 and 5, 17 and 17) are allowed and are tried here.
TEST(Journal, EveryEntryReadsBackAsItWasWritten) {
  // Holds the edge values too: 86399999 is the last millisecond of a day (24 * 3600 * 1000 - 1),
  // and the closing time of 1000000000000 does not fit in 32 bits, so a narrower type anywhere on
  // the way would show.
  const std::vector<JournalEntry> entries = {
      Entry(JournalEntry::Tick, 0, 0, 0, "Timer1"),
      Entry(JournalEntry::KeyDown, 5, VK_RETURN),
      Entry(JournalEntry::KeyDown, 5, VK_PRIOR, ssShift | ssCtrl | ssAlt),
      Entry(JournalEntry::KeyUp, 17, 'Y', ssAlt),
      Entry(JournalEntry::Clock, 17, 0, 0, {}, 86399999),
      Entry(JournalEntry::KeyDown, 40, VK_F12),
      PadEntry(JournalEntry::PadDown, 41, PadControl::A),
      PadEntry(JournalEntry::PadUp, 42, PadControl::TriggerRight),
      Entry(JournalEntry::Close, 1000000000000),
  };
  std::string text = FormatJournalHeader("1.2.3", true) + "\n# a comment\n\n";
  for (const JournalEntry& e : entries) text += FormatJournalEntry(e) + "\n";
  // Modifiers are joined in the fixed order Shift, Ctrl, Alt, and VK_PRIOR goes by the name
  // PageUp.
  EXPECT_NE(text.find("5 down PageUp Shift+Ctrl+Alt\n"), std::string::npos) << text;
  EXPECT_NE(text.find("42 pad-up TriggerRight\n"), std::string::npos) << text;
  // Every pad control has a name that leads back to it.
  for (int i = 0; i < kPadControlCount; ++i)
    EXPECT_EQ(PadControlFromName(PadControlName(PadControl(i))), PadControl(i)) << i;

  const Journal journal = ParseJournal(text, "run.txt");
  EXPECT_EQ(journal.version, "1.2.3");
  EXPECT_TRUE(journal.boxesWait);
  // An ASSERT, as the loop below indexes both lists by the same `i`.
  ASSERT_EQ(journal.entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& got = journal.entries[i];
    // Comparing the formatted lines also covers the time, the timer name and the time of day,
    // which the field checks below leave out.
    EXPECT_EQ(FormatJournalEntry(got), FormatJournalEntry(entries[i]));
    EXPECT_EQ(got.kind, entries[i].kind);
    EXPECT_EQ(got.key, entries[i].key);
    EXPECT_EQ(got.shift, entries[i].shift);
    EXPECT_EQ(got.pad, entries[i].pad);
    EXPECT_EQ(got.line, int(i) + 4) << "lines count from 1, comments and blanks included";
  }
  // The last word of the header decides: `window` means that a box waits to be closed, `headless`
  // that it does not.
  EXPECT_FALSE(ParseJournal("plinor-replay 0.9 headless\n", "x").boxesWait);
}

// Pairs a faulty text with the whole message it must raise. The comparison is exact, so a changed
// wording in the parser has to be changed here as well.
TEST(Journal, ABadFileIsRefusedWithItsLineAndWhatIsWrong) {
  const std::string header = "plinor-replay 1.0.0 window\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "replay file r.txt: empty (no 'plinor-replay' header)"},
      {"# only a comment\n", "replay file r.txt: empty (no 'plinor-replay' header)"},
      {"10 tick Timer1\n", "replay file r.txt, line 1: not a replay file (it must begin with 'plinor-replay')"},
      {"plinor-replay 1.0.0\n",
       "replay file r.txt, line 1: the header must be 'plinor-replay <version> window' or '... headless'"},
      {header + "x tick Timer1\n", "replay file r.txt, line 2: bad time 'x'"},
      {header + "-5 tick Timer1\n", "replay file r.txt, line 2: bad time '-5'"},
      {header + "99999999999999999999 close\n", "replay file r.txt, line 2: bad time '99999999999999999999'"},
      {header + "10\n", "replay file r.txt, line 2: action missing after the time"},
      {header + "10 jump\n",
       "replay file r.txt, line 2: unknown action 'jump' (expected: down, up, pad-down, pad-up, close, tick, clock)"},
      {header + "10 pad-down X\n", "replay file r.txt, line 2: unknown pad control 'X'"},
      {header + "10 pad-up\n", "replay file r.txt, line 2: too few words for 'pad-up'"},
      {header + "10 down\n", "replay file r.txt, line 2: too few words for 'down'"},
      {header + "10 down Hyper\n", "replay file r.txt, line 2: unknown key 'Hyper'"},
      {header + "10 up Up Meta\n",
       "replay file r.txt, line 2: bad modifiers 'Meta' (expected Shift, Ctrl and Alt joined by '+')"},
      {header + "10 up Up Shift+Shift\n",
       "replay file r.txt, line 2: bad modifiers 'Shift+Shift' (expected Shift, Ctrl and Alt joined by '+')"},
      {header + "10 up Up Shift+\n",
       "replay file r.txt, line 2: bad modifiers 'Shift+' (expected Shift, Ctrl and Alt joined by '+')"},
      {header + "10 close now\n", "replay file r.txt, line 2: too many words ('now')"},
      {header + "10 tick Timer1 twice\n", "replay file r.txt, line 2: too many words ('twice')"},
      {header + "10 tick ../x\n", "replay file r.txt, line 2: bad timer name '../x'"},
      {header + "10 clock 86400000\n",
       "replay file r.txt, line 2: bad time of day '86400000' (milliseconds since midnight)"},
      {header + "data demo 0123456789abcdef\ndata demo 0123456789abcdef\n",
       "replay file r.txt, line 3: the data line must come once, right after the header"},
      {header + "10 tick menu\ndata demo 0123456789abcdef\n",
       "replay file r.txt, line 3: the data line must come once, right after the header"},
      {header + "data demo 0123456789ABCDEF\n",
       "replay file r.txt, line 2: the data line must be 'data <track> <16 hex digits>'"},
      {header + "data demo 0123\n", "replay file r.txt, line 2: the data line must be 'data <track> <16 hex digits>'"},
      {header + "data ../x 0123456789abcdef\n",
       "replay file r.txt, line 2: the data line must be 'data <track> <16 hex digits>'"},
      {header + "data demo\n", "replay file r.txt, line 2: the data line must be 'data <track> <16 hex digits>'"},
      {header + "20 tick menu\n\n# late\n10 tick menu\n",
       "replay file r.txt, line 5: time 10 lies before the time of the line before (20)"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseJournal(text, "r.txt");
      // Reached when the parser throws nothing. ADD_FAILURE does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message) << text;
    }
  }
}

TEST(Journal, TheDataLineReadsBackAndAJournalWithoutItHasNone) {
  const std::string header = FormatJournalHeader("1.0.0", false) + "\n";
  // The data line goes right after the header, the one place where it is accepted. The track name
  // mixes capitals, a digit, a hyphen and an underscore to show that these pass, unlike the `../x`
  // refused above.
  const Journal with =
      ParseJournal(header + FormatJournalDataLine("Mesa-2_b", "00ff00ff00ff00ff") + "\n10 close\n", "r");
  EXPECT_EQ(with.dataTrack, "Mesa-2_b");
  EXPECT_EQ(with.dataDigest, "00ff00ff00ff00ff");
  // The data line fills fields of the journal itself and does not count as an entry.
  ASSERT_EQ(with.entries.size(), 1u);
  const Journal without = ParseJournal(header + "10 close\n", "r");
  EXPECT_EQ(without.dataTrack, "");
  EXPECT_EQ(without.dataDigest, "");
  EXPECT_EQ(without.entries.size(), 1u);
}

TEST(Journal, AFileThatCannotBeReadOrWrittenIsNamed) {
  const TempFolder folder("journal");
  EXPECT_THROW(ReadJournalFile(folder.Root() / "none.txt"), Exception);
  try {
    // A folder exists as a path, so it gets a message of its own instead of passing for an empty
    // or missing file.
    ReadJournalFile(folder.Root());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "replay file " + folder.Root().string() + ": it is a folder");
  }
  // The writer opens its file on construction and creates no missing parent folders, so a bad path
  // is known before a run begins.
  EXPECT_THROW(JournalWriter(folder.Root() / "no" / "such" / "folder.txt", "1", false), Exception);
}

// A file of that many bytes, all of them zero, that takes no room on the disk.
std::filesystem::path SparseFile(const TempFolder& folder, const std::string& name, off_t bytes) {
  const std::filesystem::path file = folder.Root() / name;
  // `resize_file` needs a file that exists, so an empty one is made and closed first.
  std::ofstream(file, std::ios::binary).close();
  std::filesystem::resize_file(file, uintmax_t(bytes));
  return file;
}

TEST(Journal, AFileWithoutEndOrBeyondAnyRecordingIsRefusedBeforeItIsHeld) {
  const TempFolder folder("journal");
  // 64 * 1048576 + 1 = 67108865 bytes, a single byte beyond the bound.
  const std::filesystem::path huge = SparseFile(folder, "huge.txt", (off_t(64) << 20) + 1);
  // `tooLarge` says which exception type is expected: EFileTooLarge for the size, any other
  // Exception for a path that is no regular file. /dev/zero never comes to an end, so it has to be
  // refused by its kind and not by counting what was read.
  const struct {
    std::filesystem::path file;
    std::string message;
    bool tooLarge;
  } cases[] = {
      {huge, "replay file " + huge.string() + ": larger than 64 MiB, more than a recording of many hours of play", true},
      {"/dev/zero", "replay file /dev/zero: cannot be read (keine gewöhnliche Datei)", false},
  };
  for (const auto& c : cases) {
    try {
      ReadJournalFile(c.file);
      ADD_FAILURE() << "accepted " << c.file;
    } catch (const EFileTooLarge& e) {
      // This handler stands before the one for Exception so that the two kinds of refusal can be
      // told apart.
      EXPECT_TRUE(c.tooLarge) << c.file;
      EXPECT_EQ(e.Message(), c.message);
    } catch (const Exception& e) {
      EXPECT_FALSE(c.tooLarge) << c.file;
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Just within the bound is read (and refused for what it says, not its size).
  try {
    // Exactly 67108864 bytes, so the bound itself still counts as allowed. The zeros then fail as
    // a first line that does not begin with the header word.
    ReadJournalFile(SparseFile(folder, "full.txt", off_t(64) << 20));
    ADD_FAILURE();
  } catch (const EFileTooLarge& e) {
    ADD_FAILURE() << e.Message();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("not a replay file"), std::string::npos) << e.Message();
  }
}

// ---- recorded and replayed ----

using JournalRun = AppTest;

// A window with two named timers; Beat shows a box at 100 ms and reads the
// time of day at 150 ms. Every handler call goes into the log with its time.
std::vector<std::string>* runLog = nullptr;

// `runLog` must point to a list before a handler can run; the tests set it ahead of `Start` and
// clear it before that list goes out of scope. A call made while a box is open gets a suffix, as
// in "200 Beat in the box".
void Stamp(const std::string& what) {
  runLog->push_back(std::to_string(Application.NowMs()) + " " + what + (Application.OpenBoxes() ? " in the box" : ""));
}

// Recorded and replayed runs are furnished by this same function, so a difference between their
// logs comes from the replay and not from the window.
void Furnish(TestForm& form) {
  TTimer& beat = form.AddTimer(50, [](TObject*) {
    Stamp("Beat");
    // The exact comparison works because Beat falls on whole multiples of 50.
    if (Application.NowMs() == 100) {
      ShowMessage("box");
      // `ShowMessage` returns once the box is closed. Where boxes wait, timers go on ticking
      // inside it, so Beat can be called again at 150 while its call from 100 is still in here.
      Stamp("box shown");
    }
    // The time is asked anew after the box. The call from 100 that waited until 210 no longer
    // matches, so the clock is read by the call made at 150 alone.
    if (Application.NowMs() == 150) Stamp("time of day " + std::to_string(Application.TimeOfDayMs()));
  });
  // Tick lines in the journal carry this name ("50 tick Beat"), and the journals written by hand
  // below rely on it.
  beat.Name = "Beat";
  TTimer& slow = form.AddTimer(120, [](TObject*) { Stamp("Slow"); });
  slow.Name = "Slow";
  form.OnKeyDown = [](TObject*, TKey& key, TShiftState shift) {
    Stamp("down " + KeyName(key) + (shift ? "+" + std::to_string(shift) : ""));
  };
  form.OnKeyUp = [](TObject*, TKey& key, TShiftState) { Stamp("up " + KeyName(key)); };
  form.OnPadDown = [](TObject*, PadControl pad) { Stamp("pad down " + std::string(PadControlName(pad))); };
  form.OnPadUp = [](TObject*, PadControl pad) { Stamp("pad up " + std::string(PadControlName(pad))); };
}

// Records a scripted run to a file, then plays that file through the headless backend into a
// second, equally furnished window. The two handler logs must match line for line, including times
// and whether a box was open.
TEST_F(JournalRun, AReplayCallsTheSameHandlersAtTheSameTimesBoxesAndClockIncluded) {
  const TempFolder folder("journal-run");
  const std::filesystem::path file = folder.Root() / "run.txt";
  std::vector<std::string> recorded, replayed;

  {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->endMs = 400;
    // Left is held from here to 300, across the whole life of the box, so its press and its
    // release fall on different sides of it.
    backend->Add(70, BackendEvent::KeyDown, VK_LEFT, 0, 0, ssShift);
    backend->Add(110, BackendEvent::KeyDown, 'A');     // into the box: swallowed, yet part of the run
    backend->Add(130, BackendEvent::KeyDown, VK_F11);  // the window's own key: not the game's
    backend->Add(135, BackendEvent::KeyUp, VK_F11);
    backend->Add(210, BackendEvent::KeyDown, VK_RETURN);  // closes the box
    backend->Add(230, BackendEvent::KeyUp, VK_RETURN);
    backend->Add(300, BackendEvent::KeyUp, VK_LEFT);
    backend->Add(320, BackendEvent::PadDown);
    // `Add` is given no pad control here, so it is set on the event just appended; this has to
    // follow its own `Add` directly.
    backend->script.back().event.pad = PadControl::TriggerLeft;
    backend->Add(340, BackendEvent::PadUp);
    backend->script.back().event.pad = PadControl::TriggerLeft;
    // The backend is asked before it is moved into `Start` below; afterwards this pointer is
    // empty. The answer becomes the `window` in the header.
    JournalWriter journal(file, "9.9.9", backend->KeepsBoxesOpen());
    runLog = &recorded;
    TestForm& form = Start(std::move(backend));
    Furnish(form);
    // Set before `Run`, so the journal holds the run from its first event.
    Application.SetJournal(&journal);
    CaptureStderr();
    Application.Run();
    GetCapturedStderr();
    // Comes while the journal of this block still exists and before a second window is started.
    Clean();
  }
  // The writer went out of scope with the block above, so the file is read after it is finished.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // `rfind` with position 0 tests the beginning of the text and nothing further on.
  EXPECT_EQ(text.str().rfind("plinor-replay 9.9.9 window\n", 0), 0u) << text.str();
  EXPECT_EQ(text.str().find("F11"), std::string::npos) << "the window's keys stay out";
  // The scripted clock counts from midnight, so at 150 ms it reads 150. The headless clock would
  // give another value, which shows later whose reading the replay used.
  EXPECT_NE(text.str().find("\n150 clock 150\n"), std::string::npos) << text.str();

  {
    PlatformOptions options;
    options.headless = true;
    options.replay = std::make_shared<Journal>(ReadJournalFile(file));
    runLog = &replayed;
    TestForm& form = Start(MakeHeadlessBackend(options));
    Furnish(form);
    CaptureStderr();
    Application.Run();
    // The exact text matters: a replay that left the recorded run would add a line of its own to
    // stderr.
    EXPECT_EQ(GetCapturedStderr(), "Plinor Test: box\n") << "the box, and not a word of leaving the run";
  }
  runLog = nullptr;
  // The box waited for the Enter at 210 with the timers ticking inside it, and
  // the time of day was the recorded run's (a headless clock says 12:00 and on).
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "150 time of day 150 in the box"), recorded.end());
  // These checks make sure the recorded run held what it was meant to hold; two empty logs would
  // be equal too.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "200 Beat in the box"), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "230 up Enter"), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "340 pad up TriggerLeft"), recorded.end());
  EXPECT_EQ(replayed, recorded);
}

TEST_F(JournalRun, AReplayThatNoLongerFollowsTheRunSaysSoOnceAndGoesOn) {
  const TempFolder folder("journal-off");
  // Beat reads the clock at 150 ms, not at 50 as this journal has it.
  const std::filesystem::path file = folder.Write("run.txt",
                                                  "plinor-replay 1 headless\n"
                                                  "50 tick Beat\n"
                                                  "50 clock 1234\n"
                                                  "100 tick Beat\n"
                                                  "150 tick Beat\n");
  PlatformOptions options;
  options.headless = true;
  options.replay = std::make_shared<Journal>(ReadJournalFile(file));
  std::vector<std::string> log;
  runLog = &log;
  TestForm& form = Start(MakeHeadlessBackend(options));
  Furnish(form);
  CaptureStderr();
  Application.Run();
  const std::string err = GetCapturedStderr();
  runLog = nullptr;
  // The clock reading at 150, for which the journal has no entry, is a second difference, and it
  // adds no further message.
  EXPECT_EQ(
      err,
      "plinor: the replay no longer follows the recorded run at line 3: the game did not read the time of day here\n"
      "Plinor Test: box\n")
      << "told once, however many differences follow";
  // The five are Beat at 50, Beat at 100, the box shown at 100, Beat at 150 and the time of day.
  // Slow would be due at 120 but is absent, because ticks come from the journal's lines and not
  // from the timers' intervals.
  ASSERT_EQ(log.size(), 5u);
  // 12 * 3600 * 1000 + 150 = 43200150: noon plus the time run so far. The 1234 of the unused clock
  // line is not handed out late.
  EXPECT_EQ(log[4], "150 time of day " + std::to_string(12 * 3600 * 1000 + 150)) << "the headless clock stands in";
}

// A window that binds its keys: E stands for Enter, and Enter for nothing.
TKey BoundKey(TKey key) { return key == 'E' ? TKey(VK_RETURN) : key == VK_RETURN ? TKey(0) : key; }

// Records with a key binding and replays with another. Keys enter the journal after translation,
// so a recording does not depend on the bindings of whoever replays it.
TEST_F(JournalRun, AJournalHoldsTheKeysThePlayersKeysStoodForAndAReplayTakesThemAsTheyAre) {
  const TempFolder folder("journal-bound");
  const std::filesystem::path file = folder.Root() / "run.txt";
  std::vector<std::string> recorded, replayed;
  {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->endMs = 400;
    backend->Add(60, BackendEvent::KeyDown, 'E');
    backend->Add(70, BackendEvent::KeyDown, 'E');  // its repeat
    backend->Add(80, BackendEvent::KeyUp, 'E');
    backend->Add(85, BackendEvent::KeyDown, VK_RETURN);  // stands for nothing
    backend->Add(90, BackendEvent::KeyUp, VK_RETURN);
    // The box opened at 100 is up by now. Enter stands for nothing, so it must neither close the
    // box nor reach the journal.
    backend->Add(110, BackendEvent::KeyDown, VK_RETURN);  // nothing to the box either
    backend->Add(120, BackendEvent::KeyDown, 'E');        // Enter to the box: closes it
    backend->Add(130, BackendEvent::KeyUp, 'E');
    backend->Add(135, BackendEvent::KeyUp, VK_RETURN);
    backend->Add(300, BackendEvent::KeyDown, 'Q');  // a key of no binding, as it is
    backend->Add(310, BackendEvent::KeyUp, 'Q');
    JournalWriter journal(file, "9.9.9", backend->KeepsBoxesOpen());
    runLog = &recorded;
    TestForm& form = Start(std::move(backend));
    Furnish(form);
    // Asked for keys on their way to the box as well as to the form, which is why the E at 120
    // closes the box.
    form.OnGameKey = [](TObject*, TKey key, bool) { return BoundKey(key); };
    Application.SetJournal(&journal);
    CaptureStderr();
    Application.Run();
    GetCapturedStderr();
    Clean();
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string journal = text.str();
  // The newlines on both sides tie the match to a whole line, so "60 down Enter" cannot be found
  // inside "160 down Enter".
  for (const char* line : {"\n60 down Enter\n", "\n70 down Enter\n", "\n80 up Enter\n", "\n120 down Enter\n",
                           "\n130 up Enter\n", "\n300 down Q\n", "\n310 up Q\n"})
    EXPECT_NE(journal.find(line), std::string::npos) << line << journal;
  // The first would betray an untranslated E; the others are the times at which the unbound Enter
  // was pressed or released.
  for (const char* gone : {" E\n", "\n85 ", "\n90 ", "\n110 ", "\n135 "})
    EXPECT_EQ(journal.find(gone), std::string::npos) << gone << journal;
  // The journal has the press at 120, but the form does not see it because the box took it. The
  // release at 130 comes after the box has closed and does reach the form.
  const std::vector<std::string> game = {"60 down Enter", "70 down Enter", "80 up Enter",
                                         "130 up Enter",  "300 down Q",    "310 up Q"};
  std::vector<std::string> keys;
  // The spaces around the words pick out the key stamps and pass over those of the timers, the box
  // and the clock.
  for (const std::string& entry : recorded)
    if (entry.find(" down ") != std::string::npos || entry.find(" up ") != std::string::npos) keys.push_back(entry);
  EXPECT_EQ(keys, game) << "the box took the E that stood for Enter";
  // The entry sought has no "in the box" suffix, so it is found only if the box was gone by 150.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "150 Beat"), recorded.end()) << "the box closed at 120";

  {
    PlatformOptions options;
    options.headless = true;
    options.replay = std::make_shared<Journal>(ReadJournalFile(file));
    runLog = &replayed;
    TestForm& form = Start(MakeHeadlessBackend(options));
    Furnish(form);
    // A replaying window that would send every key nowhere is not asked.
    form.OnGameKey = [](TObject*, TKey, bool) { return TKey(0); };
    CaptureStderr();
    Application.Run();
    GetCapturedStderr();
  }
  runLog = nullptr;
  // Had the replay asked the binding that answers 0, the key stamps would be missing here and the
  // box would not have been closed by the Enter at 120.
  EXPECT_EQ(replayed, recorded);
}

}  // namespace
