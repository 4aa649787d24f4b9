// The headless back-end: recorded input with the auto-repeat of an X keyboard,
// the virtual clock and time of day, screenshots at their moments, and bad
// input files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app_test_support.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/image_out.h"
#include "platform/journal.h"
#include "temp_folder.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

using HeadlessRun = AppTest;

// Every key event the window receives, with its time and modifiers.
std::vector<std::string> RunAndLogKeys(TestForm& form) {
  std::vector<std::string> log;
  auto logger = [&log](const char* what) {
    return [&log, what](TObject*, TKey& key, TShiftState shift) {
      log.push_back(std::to_string(Application.NowMs()) + " " + what + " " + std::to_string(key) + " " +
                    std::to_string(shift));
    };
  };
  form.OnKeyDown = logger("down");
  form.OnKeyUp = logger("up");
  Application.Run();
  return log;
}

// The repeats of a held key from firstMs to lastMs, at the X server's pace of 40 ms.
std::vector<std::string> Repeats(TKey key, int64_t firstMs, int64_t lastMs, TShiftState shift = 0) {
  std::vector<std::string> log;
  for (int64_t t = firstMs; t <= lastMs; t += 40)
    log.push_back(std::to_string(t) + " down " + std::to_string(key) + " " + std::to_string(shift));
  return log;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(HeadlessRun, RecordedKeysArriveWithAutoRepeatAndModifiers) {
  TempFolder dir("headless");
  const auto input = dir.Write("keys.txt",
                               "# hold Left for a second\n"
                               "\n"
                               "100 down Left\n"
                               "1100 up Left\n"
                               "  # then Shift+X\n"
                               "1200 down shift\r\n"
                               "1210 down X\n"
                               "1220 up X\n"
                               "1230 up Shift\n");
  // A second's hold: the press, and after 660 ms nine repeats.
  const std::vector<std::string> expected =
      Join({{"100 down 37 0"},
            Repeats(VK_LEFT, 760, 1080),
            {"1100 up 37 0", "1200 down 16 1", "1210 down 88 1", "1220 up 88 1", "1230 up 16 0"}});

  std::vector<std::string> first = RunAndLogKeys(Start(Headless(2000, input)));
  EXPECT_EQ(first, expected);

  Clean();  // the same input gives the same run
  EXPECT_EQ(RunAndLogKeys(Start(Headless(2000, input))), first);
}

TEST_F(HeadlessRun, OnlyTheKeyPressedLastRepeatsAndModifiersLeaveItsRepeatAlone) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Enter held 2 s with Space tapped in the middle: Enter repeats only until Space goes down",
       "100 down Enter\n1100 down Space\n1150 up Space\n2100 up Enter\n",
       Join({{"100 down 13 0"}, Repeats(VK_RETURN, 760, 1080), {"1100 down 32 0", "1150 up 32 0", "2100 up 13 0"}})},
      {"the release of an earlier key leaves the later key repeating",
       "100 down Left\n200 down Right\n300 up Left\n1000 up Right\n",
       Join({{"100 down 37 0", "200 down 39 0", "300 up 37 0"}, Repeats(VK_RIGHT, 860, 980), {"1000 up 39 0"}})},
      {"Shift pressed and released during a repeat keeps its pace; the repeats carry it",
       "100 down X\n800 down Shift\n900 up Shift\n1000 up X\n",
       Join({{"100 down 88 0"},
             Repeats(VK_X, 760, 760),
             {"800 down 16 1"},
             Repeats(VK_X, 800, 880, ssShift),
             {"900 up 16 0"},
             Repeats(VK_X, 920, 960),
             {"1000 up 88 0"}})},
      {"modifiers held alone never repeat",
       "100 down Ctrl\n200 down Alt\n1500 up Alt\n1600 up Ctrl\n",
       {"100 down 17 4", "200 down 18 6", "1500 up 18 4", "1600 up 17 0"}},
  };
  TempFolder dir("headless");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clean();
    EXPECT_EQ(RunAndLogKeys(Start(Headless(2500, dir.Write("keys.txt", c.script)))), c.expected);
  }
}

TEST_F(HeadlessRun, AKeyUpOnTheMomentOfARepeatCancelsItAndEventsAfterTheRunAreDropped) {
  TempFolder dir("headless");
  const int64_t repeat = 100 + kKeyRepeatDelayMs;
  const auto input = dir.Write("keys.txt", "100 down Enter\n" + std::to_string(repeat) + " up Enter\n5000 down Space\n");
  const std::vector<std::string> expected = {"100 down 13 0", std::to_string(repeat) + " up 13 0"};
  EXPECT_EQ(RunAndLogKeys(Start(Headless(1000, input))), expected);
  EXPECT_EQ(Application.NowMs(), 1000);
}

TEST_F(HeadlessRun, TimeOfDayFollowsTheVirtualClockAndWrapsAtMidnight) {
  PlatformOptions options;
  options.headless = true;
  options.runMs = 2000;
  options.startTimeOfDayMs = 24 * 3600 * 1000 - 1000;
  TestForm& form = Start(MakeHeadlessBackend(options));
  std::vector<int64_t> times;
  form.AddTimer(500, [&](TObject*) { times.push_back(Application.TimeOfDayMs()); });
  Application.Run();
  EXPECT_EQ(times, (std::vector<int64_t>{24 * 3600 * 1000 - 500, 0, 500, 1000}));
}

// A headless run writes each box to standard error, as a player's headless
// game shows it; a program that races the game and reports in its own words
// hears of the boxes instead, and nothing reaches standard error.
TEST_F(HeadlessRun, BoxesGoToStandardErrorOrOnlyToTheListenerARunNames) {
  for (const bool listening : {false, true}) {
    PlatformOptions options;
    options.headless = true;
    options.runMs = 300;
    std::vector<std::string> heard;
    if (listening)
      options.boxListener = [&heard](const MessageBoxView& box) { heard.push_back(box.caption + ": " + box.text); };
    TestForm& form = Start(MakeHeadlessBackend(options));
    form.AddTimer(100, [](TObject*) {
      if (Application.NowMs() == 200) ShowMessage("GAME OVER");
    });
    CaptureStderr();
    Application.Run();
    const std::string written = GetCapturedStderr();
    EXPECT_EQ(written, listening ? "" : "Plinor Test: GAME OVER\n") << listening;
    EXPECT_EQ(heard, listening ? std::vector<std::string>{"Plinor Test: GAME OVER"} : std::vector<std::string>{})
        << listening;
    Clean();
  }
}

// ---- a program that drives the run ----

TEST_F(HeadlessRun, ADriverPressesKeysWhenItSeesItsMomentAndTheyGoThroughTheSameKeyboard) {
  TempFolder dir("headless");
  const auto input = dir.Write("keys.txt", "151 down Enter\n152 up Enter\n");
  // One run: the driver notes when it was asked, and reads the window's tick count.
  const auto run = [&](std::vector<int64_t>& asked) {
    int ticks = 0;
    bool pressed = false, late = false;
    PlatformOptions options;
    options.headless = true;
    options.runMs = 1000;
    options.inputFile = input;
    options.driver = [&](int64_t now) -> std::vector<InputEvent> {
      asked.push_back(now);
      // Once the window has ticked three times, Space goes down a millisecond later, for 700 ms.
      if (ticks == 3 && !pressed) {
        pressed = true;
        return {{now + 1, BackendEvent::KeyDown, VK_SPACE}, {now + 701, BackendEvent::KeyUp, VK_SPACE}};
      }
      // A tap given for a moment gone by comes at once.
      if (now >= 900 && !late) {
        late = true;
        return {{0, BackendEvent::KeyDown, VK_X}, {0, BackendEvent::KeyUp, VK_X}};
      }
      return {};
    };
    TestForm& form = Start(MakeHeadlessBackend(options));
    form.AddTimer(50, [&](TObject*) { ++ticks; });
    return RunAndLogKeys(form);
  };
  // At 151 the file's Enter comes before the driver's Space, which then takes
  // over the repeat: Space repeats at 811, and its key-up at 851 cancels the next.
  const std::vector<std::string> expected = {"151 down 13 0", "151 down 32 0", "152 up 13 0", "811 down 32 0",
                                             "851 up 32 0",   "900 down 88 0", "900 up 88 0"};
  std::vector<int64_t> asked;
  EXPECT_EQ(run(asked), expected);
  // Asked between handlers: after the third tick, and after each key event.
  for (int64_t ms : {150, 151, 152, 811, 851}) EXPECT_NE(std::find(asked.begin(), asked.end(), ms), asked.end()) << ms;

  Clean();  // the same driver gives the same run
  std::vector<int64_t> askedAgain;
  EXPECT_EQ(run(askedAgain), expected);
  EXPECT_EQ(askedAgain, asked);
}

TEST_F(HeadlessRun, ADriverEventThatIsNeitherAKeyNorCloseStopsTheRun) {
  for (const InputEvent& wrong : {InputEvent{0, BackendEvent::Resize, 0}, InputEvent{0, BackendEvent::KeyDown, 0}}) {
    Clean();
    PlatformOptions options;
    options.headless = true;
    options.runMs = 100;
    options.driver = [&](int64_t) { return std::vector<InputEvent>{wrong}; };
    Start(MakeHeadlessBackend(options));
    EXPECT_THROW(Application.Run(), Exception) << wrong.kind;
  }
}

// ---- looking without waiting ----

// The application's step looks for an event at the present moment (a deadline
// no later than the clock), and waits only after a look that found nothing.
struct Call {
  int64_t untilMs;
  bool got;  // an event came
  BackendEvent::Kind kind;
  int64_t clockAfter;
  int asked;  // the driver's calls so far
};

void Replay(Backend& backend, const std::vector<Call>& calls, const int& asked) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    BackendEvent event;
    const bool got = backend.WaitEvent(c.untilMs, event);
    EXPECT_EQ(got, c.got) << "call " << i;
    if (got && c.got) {
      EXPECT_EQ(event.kind, c.kind) << "call " << i;
    }
    EXPECT_EQ(backend.NowMs(), c.clockAfter) << "call " << i;
    EXPECT_EQ(asked, c.asked) << "call " << i;
  }
}

TEST(HeadlessLook, ALookNeverMovesTheClockAndAWaitRightAfterAnEmptyOneDoesNotAskTheDriverAgain) {
  TempFolder dir("look");
  PlatformOptions options;
  options.headless = true;
  options.runMs = 200;
  options.inputFile = dir.Write("keys.txt", "100 down Left\n");
  int asked = 0;
  options.driver = [&](int64_t) {
    ++asked;
    return std::vector<InputEvent>{};
  };
  const auto backend = MakeHeadlessBackend(options);
  constexpr auto kKey = BackendEvent::KeyDown, kEnd = BackendEvent::EndOfRun;
  Replay(*backend,
         {
             {0, false, kKey, 0, 1},      // a look: nothing at 0
             {0, false, kKey, 0, 2},      // another look (a tick may have run in between) asks again
             {50, false, kKey, 50, 2},    // the wait after the empty look: the driver has been asked
             {50, false, kKey, 50, 3},    // a look after the tick at 50
             {150, true, kKey, 100, 3},   // the wait ends at the key
             {100, false, kKey, 100, 4},  // a look after the key's handler
             {20, false, kKey, 100, 5},   // a deadline gone by is a look too
             {1000, true, kEnd, 200, 5},  // the wait reaches the end of the run
         },
         asked);
}

TEST(HeadlessLook, AReplayLooksToo) {
  TempFolder dir("look-replay");
  PlatformOptions options;
  options.headless = true;
  options.replay = std::make_shared<Journal>(
      ReadJournalFile(dir.Write("run.txt", "plinor-replay 1 headless\n50 tick Beat\n120 down Left\n")));
  const auto backend = MakeHeadlessBackend(options);
  const int noDriver = 0;
  constexpr auto kTick = BackendEvent::Tick, kKey = BackendEvent::KeyDown, kEnd = BackendEvent::EndOfRun;
  Replay(*backend,
         {
             {0, false, kTick, 0, 0},
             {int64_t(1) << 60, true, kTick, 50, 0},
             {50, false, kTick, 50, 0},
             {100, false, kTick, 100, 0},  // a deadline before the next entry
             {int64_t(1) << 60, true, kKey, 120, 0},
             {120, true, kEnd, 120, 0},  // the last entry was the end of the run
         },
         noDriver);
}

// ---- screenshots ----

Pixel TickColour(int tick) { return MakePixel(uint8_t(40 * tick), 0x80, uint8_t(255 - 30 * tick)); }

TBitmap ReadPicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TBitmap picture;
  picture.LoadFromMemory(bytes.data(), bytes.size());
  return picture;
}

TEST_F(HeadlessRun, ShotsShowEverythingUpToTheirMomentAndAFailedOneCostsOnlyItself) {
  TempFolder dir("headless");
  const auto p = [&](const char* name) { return dir.Root() / name; };
  const auto lost = dir.Root() / "no such folder" / "at100.bmp";
  TestForm& form = Start(Headless(200, {},
                                  {{150, p("at150.bmp")},
                                   {100, lost},
                                   {0, p("at0.bmp")},
                                   {120, p("at120.bmp")},
                                   {200, p("at200.bmp")},
                                   {250, p("at250.bmp")}}));
  form.SetClientWidth(32);
  form.SetClientHeight(24);
  int tick = 0;
  form.AddTimer(50, [&](TObject*) {
    const TDeviceContext dc = form.Image1.Canvas().Handle();
    ++tick;
    for (int y = 0; y < dc.height; ++y)
      for (int x = 0; x < dc.width; ++x) dc.pixels[y * dc.stride + x] = TickColour(tick);
    dc.pixels[0] = MakePixel(1, 2, 3);  // and one pixel that shows the picture is not flipped
  });
  CaptureStderr();
  Application.Run();
  const std::string errors = GetCapturedStderr();

  const std::pair<const char*, int> expected[] = {{"at120.bmp", 2}, {"at150.bmp", 3}, {"at200.bmp", 4}};
  for (const auto& [name, frameTick] : expected) {
    SCOPED_TRACE(name);
    const TBitmap shot = ReadPicture(p(name));
    ASSERT_EQ(shot.Width(), 32);
    ASSERT_EQ(shot.Height(), 24);
    EXPECT_EQ(shot.At(0, 0), MakePixel(1, 2, 3));
    EXPECT_EQ(shot.At(31, 23), TickColour(frameTick));
    EXPECT_EQ(shot.At(1, 0), TickColour(frameTick));
  }
  // Before the first frame there is nothing to write, and after the run no moment comes.
  EXPECT_FALSE(std::filesystem::exists(p("at0.bmp")));
  EXPECT_FALSE(std::filesystem::exists(p("at250.bmp")));
  EXPECT_NE(errors.find("at0.bmp"), std::string::npos) << errors;
  EXPECT_NE(errors.find("at250.bmp"), std::string::npos) << errors;
  // The shot into a missing folder is one line naming the file and why; the
  // shots after it (above) were still taken.
  EXPECT_FALSE(std::filesystem::exists(lost));
  const size_t line = errors.find(lost.string());
  ASSERT_NE(line, std::string::npos) << errors;
  const size_t lineStart = errors.rfind('\n', line) + 1;  // npos + 1 is 0: the first line
  const std::string lostLine = errors.substr(lineStart, errors.find('\n', line) - lineStart);
  EXPECT_NE(lostLine.find(std::strerror(ENOENT)), std::string::npos) << lostLine;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
}

// ---- frame checksums ----

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FrameLine(int64_t ms, const std::vector<Pixel>& pixels) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(PixelChecksum(pixels.data(), pixels.size())));
  return std::to_string(ms) + " " + hex;
}

TEST_F(HeadlessRun, TheFramesFileHasALineForEveryFramePresentedAndNoneForATickThatDrawsNothing) {
  TempFolder dir("headless");
  const auto frames = dir.Root() / "frames.txt";
  PlatformOptions options;
  options.headless = true;
  options.runMs = 160;
  options.framesFile = frames;
  TestForm& form = Start(MakeHeadlessBackend(options));
  form.SetClientWidth(4);
  form.SetClientHeight(2);
  int tick = 0;
  form.AddTimer(50, [&](TObject*) {
    const TDeviceContext dc = form.Image1.Canvas().Handle();
    ++tick;
    for (int y = 0; y < dc.height; ++y)
      for (int x = 0; x < dc.width; ++x) dc.pixels[y * dc.stride + x] = TickColour(tick);
    dc.pixels[0] = MakePixel(1, 2, 3);
  });
  form.AddTimer(20, [](TObject*) {});  // a tick that leaves the surface alone shows no new frame
  Application.Run();
  Clean();  // the back-end is gone: its file is complete

  auto frame = [](int tick) {
    std::vector<Pixel> pixels(8, TickColour(tick));
    pixels[0] = MakePixel(1, 2, 3);
    return pixels;
  };
  // Nothing is shown before the first picture, and a 20 ms tick alone shows no new one.
  const std::vector<std::string> expected = {FrameLine(50, frame(1)), FrameLine(100, frame(2)), FrameLine(150, frame(3))};
  EXPECT_EQ(ReadLines(frames), expected);
  EXPECT_EQ(expected[2].size(), std::string("150 ").size() + 16);
}

TEST_F(HeadlessRun, AFramesFileThatCannotBeMadeIsRefusedWithItsReason) {
  TempFolder dir("headless");
  PlatformOptions options;
  options.headless = true;
  options.framesFile = dir.Root() / "no such folder" / "frames.txt";
  try {
    MakeHeadlessBackend(options);
    ADD_FAILURE() << "accepted";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write the frames file " + options.framesFile.string() + ": " + std::strerror(ENOENT));
  }
}

// ---- bad input ----

TEST_F(HeadlessRun, ABadInputFileIsRefusedBeforeAnythingRunsNamingFileAndLine) {
  struct Case {
    const char* content;
    int line;
    const char* names;  // a piece of the message that names the fault
  };
  const Case cases[] = {
      {"100 down Foo\n", 1, "Foo"},
      {"# start\n100 down Left\nabc up Left\n", 3, "abc"},
      {"100 down Left\n\n-5 up Left\n", 3, "-5"},
      {"0 down Left\n-0 up Left\n", 2, "bad time '-0'"},  // no sign, not even on 0
      {"200 down Left\n100 up Left\n", 2, "100"},
      {"100 jump Left\n", 1, "jump"},
      {"100 down\n", 1, "down"},
      {"100 up Left Right\n", 1, "Right"},
      {"100 close now\n", 1, "close"},
  };
  TempFolder dir("headless");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const auto file = dir.Write("input.txt", c.content);
    PlatformOptions options;
    options.headless = true;
    options.inputFile = file;
    try {
      MakeHeadlessBackend(options);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
      EXPECT_NE(message.find(c.names), std::string::npos) << message;
    }
  }
}

TEST(InputScript, ATextGivesItsEventsAndABadLineItsNumber) {
  const std::vector<InputEvent> events =
      ParseInputScript("# keys\n0 down Left\r\n  700   up left\n\n900 close", "keys.txt");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].ms, 0);
  EXPECT_EQ(events[0].kind, BackendEvent::KeyDown);
  EXPECT_EQ(events[0].key, VK_LEFT);
  EXPECT_EQ(events[1].ms, 700);
  EXPECT_EQ(events[1].kind, BackendEvent::KeyUp);
  EXPECT_EQ(events[1].key, VK_LEFT);
  EXPECT_EQ(events[2].ms, 900);
  EXPECT_EQ(events[2].kind, BackendEvent::Close);
  EXPECT_TRUE(ParseInputScript("", "keys.txt").empty());

  const std::pair<std::string, std::string> bad[] = {
      {"0 down Left\n-0 up Left\n", "input file keys.txt, line 2: bad time '-0'"},
      {"+5 down Up\n", "input file keys.txt, line 1: bad time '+5'"},
      {"\n\n10 down Up\n5 up Up", "input file keys.txt, line 4: time 5 lies before the time of the line before (10)"},
  };
  for (const auto& [text, message] : bad) {
    SCOPED_TRACE(text);
    try {
      ParseInputScript(text, "keys.txt");
      ADD_FAILURE() << "accepted";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
}

TEST_F(HeadlessRun, AMissingInputFileOrAFolderIsRefusedWithItsReason) {
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "plinor_core_no_such_input.txt";
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {missing, "cannot open input file " + missing.string()},
      {folder, "cannot open input file " + folder.string() + ": it is a folder"},
  };
  for (const auto& [input, message] : cases) {
    PlatformOptions options;
    options.headless = true;
    options.inputFile = input;
    try {
      MakeHeadlessBackend(options);
      ADD_FAILURE() << "accepted " << input;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST_F(HeadlessRun, AnInputFileWithoutEndOrBeyondAnyScriptIsRefusedOnceItGaveThatMuch) {
  TempFolder dir("headless");
  const std::filesystem::path huge = dir.Root() / "huge.txt";
  std::ofstream(huge, std::ios::binary).close();
  std::filesystem::resize_file(huge, (uintmax_t(16) << 20) + 1);
  for (const std::filesystem::path& input : {huge, std::filesystem::path("/dev/zero")}) {
    PlatformOptions options;
    options.headless = true;
    options.inputFile = input;
    try {
      MakeHeadlessBackend(options);
      ADD_FAILURE() << "accepted " << input;
    } catch (const EFileTooLarge& error) {
      EXPECT_EQ(error.Message(), "input file " + input.string() + ": larger than 16 MiB, more than any script of keys");
    } catch (const std::exception& error) {
      ADD_FAILURE() << input << ": " << error.what();
    }
  }
}

TEST_F(HeadlessRun, InputFromDevNullAPipeOrAFifoIsReadToItsEnd) {
  const std::string script = "100 down Enter\n200 up Enter\n";
  const std::vector<std::string> keys = {"100 down 13 0", "200 up 13 0"};

  EXPECT_EQ(RunAndLogKeys(Start(Headless(500, "/dev/null"))), std::vector<std::string>{});

  // A pipe, as the shell's <(...) gives it: written and closed before the run reads it.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], script.data(), script.size()), ssize_t(script.size()));
  close(ends[1]);
  Clean();
  auto fromPipe = Headless(500, "/dev/fd/" + std::to_string(ends[0]));
  close(ends[0]);
  EXPECT_EQ(RunAndLogKeys(Start(std::move(fromPipe))), keys);

  // A FIFO whose writer comes along, writes and closes.
  TempFolder dir("headless");
  const auto fifo = dir.Root() / "keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(fifo) << script; });
  Clean();
  std::unique_ptr<Backend> fromFifo;
  try {
    fromFifo = Headless(500, fifo);
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
    const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets a waiting writer finish
    writer.join();
    close(release);
    return;
  }
  writer.join();
  EXPECT_EQ(RunAndLogKeys(Start(std::move(fromFifo))), keys);
}

}  // namespace

// A display of N Hz refreshes at every k * 1000 / N ms, rounded down; a run
// without a rate has no refreshes.
TEST(HeadlessRefresh, AtEveryMultipleOfTheRefreshPeriodRoundedDown) {
  struct Case {
    int hz;
    int64_t after, next;
  };
  const Case cases[] = {{60, -1, 0},  {60, 0, 16},     {60, 16, 33},     {60, 33, 50}, {60, 49, 50},
                        {60, 50, 66}, {60, 999, 1000}, {60, 1000, 1016}, {144, 0, 6},  {144, 6, 13},
                        {20, 0, 50},  {20, 50, 100},   {1000, 7, 8},     {1, 0, 1000}, {75, 13, 26}};
  for (const Case& c : cases) {
    PlatformOptions options;
    options.headless = true;
    options.refreshHz = c.hz;
    EXPECT_EQ(MakeHeadlessBackend(options)->NextRefreshMs(c.after), c.next) << c.hz << " Hz after " << c.after;
  }
  PlatformOptions none;
  none.headless = true;
  EXPECT_EQ(MakeHeadlessBackend(none)->NextRefreshMs(0), Backend::kNoRefresh);
}
