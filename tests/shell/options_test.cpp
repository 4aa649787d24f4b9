// The command line: what it accepts, and a clear refusal of everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "race/race_files.h"
#include "shell/game_sound.h"
#include "shell/options.h"

namespace {

// ParseOptions gets the arguments alone, without a program name. What the back-end needs
// (headless, run time, input, shots, frames) lands in the nested platform part, and the program's
// own choices (state file, data folder, step) in ProgramOptions itself.
TEST(Options, AcceptsTheHeadlessRunWithItsScriptShotsFramesAndState) {
  const ProgramOptions o =
      ParseOptions({"--headless", "--run-ms", "1500", "--input", "keys.txt", "--shot", "50:a.bmp", "--shot",
                    "1000:b.png", "--state", "s.json", "--data", "d", "--step-ms", "20", "--frames", "f.txt"});
  EXPECT_TRUE(o.platform.headless);
  EXPECT_EQ(o.platform.runMs, 1500);
  EXPECT_EQ(o.platform.inputFile, "keys.txt");
  // An ASSERT, because the next checks index the list and would read past its end if a shot were
  // missing.
  ASSERT_EQ(o.platform.shots.size(), 2u);
  // Each --shot value splits at its colon: "50:a.bmp" gives first = 50, and "1000:b.png" gives
  // second = "b.png". A repeated --shot adds to the list in the order given.
  EXPECT_EQ(o.platform.shots[0].first, 50);
  EXPECT_EQ(o.platform.shots[1].second, "b.png");
  EXPECT_EQ(o.stateFile, "s.json");
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_EQ(o.stepMs, 20);
  EXPECT_EQ(o.platform.framesFile, "f.txt");
}

TEST(Options, AcceptsTicksInTheirOrderWithALoadedStateAndNoRunTime) {
  // No --run-ms is given here: named ticks are enough to tell a headless run when it ends. With
  // neither ticks, a run time nor a replay, --headless is refused.
  const ProgramOptions o =
      ParseOptions({"--headless", "--load-state", "in.json", "--tick", "Zaehler", "--tick", "Painting", "--tick",
                    "Zaehler", "--tick", "menu", "--tick", "Timer1", "--state", "out.json"});
  EXPECT_EQ(o.loadStateFile, "in.json");
  // The whole list is compared, so a repeated name must stay: Zaehler is given first and third and
  // has to be kept in both places, not merged into one.
  EXPECT_EQ(o.ticks, (std::vector<std::string>{"Zaehler", "Painting", "Zaehler", "menu", "Timer1"}));
  EXPECT_EQ(o.stateFile, "out.json");
  // Without ticks a loaded state runs on the clock.
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "5", "--load-state", "in.json"}).loadStateFile, "in.json");
}

TEST(Options, WindowDefaultsAndScale) {
  EXPECT_EQ(ParseOptions({}).platform.scale, 1);
  EXPECT_FALSE(ParseOptions({}).platform.headless);
  // Three lies within the accepted range of 1 to 16; the refusal table further down tries 0 and a
  // number with a letter after it.
  EXPECT_EQ(ParseOptions({"--scale", "3"}).platform.scale, 3);
  EXPECT_FALSE(ParseOptions({}).platform.fullscreen);
  EXPECT_TRUE(ParseOptions({"--fullscreen"}).platform.fullscreen);
  // --view takes four separate arguments, so the parser has to consume all of them before it looks
  // for the next option. Only the presence of a view is checked, not its numbers.
  EXPECT_TRUE(ParseOptions({"--data", "x", "--view", "1", "2", "3", "4"}).view);
}

TEST(Options, RecordsInAnyRunOnAClockAndReplaysHeadless) {
  // Recording needs no --headless, unlike replaying, so the same option is tried in a window and
  // then in a headless run.
  const ProgramOptions window = ParseOptions({"--record", "run.txt", "--state", "end.json"});
  EXPECT_FALSE(window.platform.headless);
  EXPECT_EQ(window.recordFile, "run.txt");
  EXPECT_EQ(window.stateFile, "end.json") << "the window writes its state when it ends";
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "5", "--record", "r.txt"}).recordFile, "r.txt");
  // A replay stands in for the run time, so --headless is accepted without --run-ms. runMs then
  // stays 0, and a --run-ms given beside the replay is kept as it is, 700 in the last check.
  const ProgramOptions replay =
      ParseOptions({"--headless", "--replay", "run.txt", "--state", "s.json", "--frames", "f.txt"});
  EXPECT_EQ(replay.replayFile, "run.txt");
  EXPECT_EQ(replay.platform.runMs, 0) << "to the replay's end";
  EXPECT_EQ(ParseOptions({"--headless", "--replay", "run.txt", "--run-ms", "700"}).platform.runMs, 700);
}

TEST(Options, TrackNamesAreShortWordsOfLettersDigitsDashesAndUnderscores) {
  EXPECT_EQ(ParseOptions({}).track, "") << "no choice: the demo track";
  // The longest name allowed has 32 characters. The refused names below reuse it with one more
  // letter, 33 in all, so both sides of the limit are tried.
  const std::string longest(32, 'x');
  // Each name goes through IsTrackName and through the parser, in a window and headless, so the
  // rule and the option cannot drift apart. A dash, an underscore or a digit may come first or
  // stand alone.
  for (const std::string& name : {std::string("Copy"), std::string("a"), std::string("Demo"), std::string("hill-2_B"),
                                  std::string("007"), std::string("-"), std::string("_x"), longest}) {
    EXPECT_TRUE(IsTrackName(name)) << name;
    EXPECT_EQ(ParseOptions({"--track", name}).track, name);
    EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "5", "--track", name}).track, name);
  }
  // Refused are the empty name, path separators of both kinds, dots, a space, a letter outside
  // ASCII and a line end after a good letter. A name becomes part of file names, so none of these
  // may get through.
  for (const std::string& name :
       {std::string(""), std::string("../x"), std::string("a/b"), std::string("a\\b"), std::string("a.b"),
        std::string(".."), std::string("a b"), std::string("Ä"), std::string("x\n"), longest + "y"}) {
    EXPECT_FALSE(IsTrackName(name)) << name;
    try {
      // The result is dropped, since only the exception counts. ADD_FAILURE does not leave the
      // loop, so the names after a wrongly accepted one are still tried.
      ParseOptions({"--headless", "--run-ms", "5", "--track", name});
      ADD_FAILURE() << "accepted: " << name;
    } catch (const Exception& e) {
      // The refused name is quoted back unchanged, even when it is empty or holds a line end.
      EXPECT_EQ(e.Message(), "--track expects a name of 1 to 32 letters, digits, '-' and '_', not '" + name + "'");
    }
  }
}

TEST(Options, RefusesBadArgumentsNamingThem) {
  // These three texts are shared by several rows of the table: each names a whole group of
  // options, and any one of the group brings the same refusal.
  const std::string kNeedsHeadless =
      "--run-ms, --input, --shot, --frames, --load-state, --tick and --replay need --headless";
  const std::string kOnlyTicks = "--tick runs only the ticks: no --run-ms, --input, --shot, --frames or --replay";
  const std::string kReplayAlone = "--replay takes its input from the replay file: no --input or --load-state";
  // Each row pairs a command line with the exact message it must bring. Rows with more than one
  // option also fix which rule speaks: "--headless --tick" with nothing after it complains of the
  // missing value, not of the missing run time, and --load-state alone does not count as something
  // that ends a headless run.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--scale", "0"}, "--scale expects a number from 1 to 16, not '0'"},
      {{"--scale", "2x"}, "--scale expects a number from 1 to 16, not '2x'"},
      {{"--step-ms"}, "--step-ms expects a value"},
      {{"--headless"}, "--headless needs --run-ms N, --tick NAME or --replay FILE"},
      {{"--run-ms", "10"}, kNeedsHeadless},
      {{"--load-state", "s.json"}, kNeedsHeadless},
      {{"--tick", "menu"}, kNeedsHeadless},
      {{"--headless", "--tick", "timer1"}, "--tick expects Timer1, Zaehler, menu or Painting, not 'timer1'"},
      {{"--headless", "--tick", "FormCreate"}, "--tick expects Timer1, Zaehler, menu or Painting, not 'FormCreate'"},
      {{"--headless", "--tick"}, "--tick expects a value"},
      {{"--headless", "--tick", "menu", "--run-ms", "5"}, kOnlyTicks},
      {{"--headless", "--tick", "menu", "--input", "k.txt"}, kOnlyTicks},
      {{"--headless", "--tick", "menu", "--frames", "f.txt"}, kOnlyTicks},
      {{"--frames", "f.txt"}, kNeedsHeadless},
      {{"--headless", "--run-ms", "9", "--frames"}, "--frames expects a value"},
      {{"--headless", "--load-state", "s.json"}, "--headless needs --run-ms N, --tick NAME or --replay FILE"},
      {{"--headless", "--run-ms", "-5"}, "--run-ms expects a number from 0 to 1099511627776, not '-5'"},
      {{"--headless", "--run-ms", "9", "--shot", "a.png"}, "--shot expects MS:FILE, not 'a.png'"},
      {{"--headless", "--run-ms", "9", "--shot", "x:a.png"}, "--shot expects a number from 0 to 1099511627776, not 'x'"},
      {{"--headless", "--run-ms", "9", "--shot", "5:a.jpg"}, "--shot writes .bmp or .png files, not 'a.jpg'"},
      {{"--windowed"}, "unknown option '--windowed'"},
      {{"--replay", "r.txt"}, kNeedsHeadless},
      {{"--headless", "--replay"}, "--replay expects a value"},
      {{"--headless", "--replay", "r.txt", "--input", "k.txt"}, kReplayAlone},
      {{"--headless", "--replay", "r.txt", "--load-state", "s.json"}, kReplayAlone},
      {{"--headless", "--tick", "menu", "--replay", "r.txt"}, kOnlyTicks},
      {{"--headless", "--tick", "menu", "--record", "r.txt"}, "--record records runs on a clock, not --tick"},
      {{"--sound", "s.wav"}, "--sound needs --headless"},
      {{"--headless", "--run-ms", "9", "--sound"}, "--sound expects a value"},
      {{"--track"}, "--track expects a value"},
      {{"--lang"}, "--lang expects a value"},
      {{"--lang", "fr"}, "--lang expects de or en, not 'fr'"},
      {{"--lang", "EN"}, "--lang expects de or en, not 'EN'"},
      {{"--lang", ""}, "--lang expects de or en, not ''"},
      {{"--volume"}, "--volume expects a value"},
      {{"--volume", "11"}, "--volume expects a number from 0 to 10, not '11'"},
      {{"--volume", "-1"}, "--volume expects a number from 0 to 10, not '-1'"},
      {{"--volume", "5.5"}, "--volume expects a number from 0 to 10, not '5.5'"},
      {{"--volume", "loud"}, "--volume expects a number from 0 to 10, not 'loud'"},
      {{"--volume", ""}, "--volume expects a number from 0 to 10, not ''"},
      {{"--volume", " 5"}, "--volume expects a number from 0 to 10, not ' 5'"},
      {{"--refresh-hz", "60"}, "--refresh-hz needs --headless"},
      {{"--smooth", "--refresh-hz", "60"}, "--refresh-hz needs --headless"},
      {{"--headless", "--run-ms", "9", "--refresh-hz"}, "--refresh-hz expects a value"},
      {{"--headless", "--run-ms", "9", "--refresh-hz", "0"}, "--refresh-hz expects a number from 1 to 1000, not '0'"},
      {{"--headless", "--run-ms", "9", "--refresh-hz", "1001"},
       "--refresh-hz expects a number from 1 to 1000, not '1001'"},
      {{"--headless", "--run-ms", "9", "--refresh-hz", "59.94"},
       "--refresh-hz expects a number from 1 to 1000, not '59.94'"},
  };
  for (const auto& [args, message] : cases) {
    try {
      ParseOptions(args);
      // The arguments are not printed on a failure, so the expected message serves to find the
      // row.
      ADD_FAILURE() << "accepted: " << message;
    } catch (const Exception& e) {
      // The full text is compared rather than searched, so a changed range, option name or quoted
      // value in a message has to be changed here too.
      EXPECT_EQ(e.Message(), message);
    }
  }
}

}  // namespace

TEST(Options, MuteStartsSilentAndSoundKeepsTheHeadlessRunsMix) {
  EXPECT_FALSE(ParseOptions({}).mute);
  EXPECT_TRUE(ParseOptions({"--mute"}).mute);
  const ProgramOptions none = ParseOptions({"--headless", "--run-ms", "9"});
  // The pointer itself says whether a mix is wanted: null without --sound, set once a file is
  // named.
  EXPECT_EQ(none.platform.soundCapture, nullptr) << "no mix is made unless asked for";
  // --mute and --sound do not exclude each other: the silent start is one flag, and the mix for
  // the file is asked for all the same.
  const ProgramOptions kept = ParseOptions({"--headless", "--run-ms", "9", "--sound", "run.wav", "--mute"});
  EXPECT_EQ(kept.soundFile, "run.wav");
  EXPECT_NE(kept.platform.soundCapture, nullptr);
  EXPECT_TRUE(kept.mute);
}

// The volume is full unless asked for, each whole number from 0 to 10 as
// given, in a window and headless with its mix; the last one given wins.
TEST(Options, VolumeIsFullByDefaultAndTakesEachWholeNumberFromZeroToTen) {
  EXPECT_EQ(ParseOptions({}).volume, kFullVolume);
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "9"}).volume, kFullVolume);
  // Both ends are included; 11 and -1, just outside them, stand in the refusal table.
  for (int volume = 0; volume <= 10; ++volume)
    EXPECT_EQ(ParseOptions({"--volume", std::to_string(volume)}).volume, volume);
  EXPECT_EQ(ParseOptions({"--volume", "3", "--volume", "7"}).volume, 7) << "the last one given wins";
  // Zero is a volume of its own and must not be taken for "not given", which would bring back the
  // full volume.
  const ProgramOptions headless = ParseOptions({"--headless", "--run-ms", "9", "--sound", "a.wav", "--volume", "0"});
  EXPECT_EQ(headless.volume, 0);
  // The square brackets mark the option as one that may be left out in the short usage text.
  EXPECT_NE(std::string(UsageText()).find("[--volume N]"), std::string::npos);
}

TEST(Options, LangChoosesTheMessagesLanguageAndGermanStaysTheDefault) {
  EXPECT_EQ(ParseOptions({}).language, Language::German);
  EXPECT_EQ(ParseOptions({"--lang", "de"}).language, Language::German);
  // The codes are matched exactly, in lower case: "en" is taken here, while the refusal table has
  // "EN" turned away.
  EXPECT_EQ(ParseOptions({"--lang", "en"}).language, Language::English);
  EXPECT_EQ(ParseOptions({"--lang", "en", "--lang", "de"}).language, Language::German) << "the last one given wins";
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "9", "--lang", "en"}).language, Language::English);
}

TEST(Options, CountdownIsAskedForInAWindowAndHeadless) {
  EXPECT_FALSE(ParseOptions({}).countdown) << "a race starts at once unless asked";
  EXPECT_TRUE(ParseOptions({"--countdown"}).countdown);
  // Neither form needs the other: --countdown stands alone in a window and beside a run time when
  // headless.
  EXPECT_TRUE(ParseOptions({"--headless", "--run-ms", "9", "--countdown"}).countdown);
}

// Smooth motion is asked for in a window and headless; a headless display
// refreshes only at the rate it is given.
TEST(Options, SmoothIsAskedForAndTheHeadlessDisplayHasARateOnlyWhenGiven) {
  EXPECT_FALSE(ParseOptions({}).smooth) << "the steps' frames alone unless asked";
  EXPECT_TRUE(ParseOptions({"--smooth"}).smooth);
  // Zero stands for no rate. It cannot be mistaken for a chosen one, because --refresh-hz accepts
  // only 1 to 1000.
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "9"}).platform.refreshHz, 0);
  const ProgramOptions o = ParseOptions({"--headless", "--run-ms", "9", "--smooth", "--refresh-hz", "60"});
  EXPECT_TRUE(o.smooth);
  EXPECT_EQ(o.platform.refreshHz, 60);
  // A replay may be shown at a rate as well, here without any --run-ms.
  EXPECT_EQ(ParseOptions({"--headless", "--replay", "r.txt", "--refresh-hz", "144"}).platform.refreshHz, 144);
  // 1000 is the highest rate accepted, so this also covers the upper end of the range.
  EXPECT_FALSE(ParseOptions({"--headless", "--run-ms", "9", "--refresh-hz", "1000"}).smooth)
      << "a rate alone implies nothing";
}

TEST(Options, BestTimesNamesTheFolderOfAHeadlessRunsBestTimes) {
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "9"}).bestTimesFolder, "") << "none kept unless asked for";
  EXPECT_EQ(ParseOptions({"--headless", "--run-ms", "9", "--best-times", "/tmp/b"}).bestTimesFolder, "/tmp/b");
  // Only the type of the exception is checked here, not its text.
  EXPECT_THROW(ParseOptions({"--headless", "--run-ms", "9", "--best-times"}), Exception);
}

TEST(Options, HelpAndVersionEndTheProgramWhateverElseIsGiven) {
  // The third list holds an unknown option, which would be refused by itself; --help has to win
  // over it. It also shows that a valid option before --help does not get in the way.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--scale", "2", "--help", "--bogus"}}) {
    const ProgramOptions o = ParseOptions(args);
    EXPECT_TRUE(o.help) << args.back();
    EXPECT_FALSE(o.version);
  }
  EXPECT_TRUE(ParseOptions({"--version", "--bogus"}).version);
  // ProgramVersion gives a C string, so the characters are compared, not the pointers.
  EXPECT_STRNE(ProgramVersion(), "");
}

TEST(Options, TheHelpNamesEveryOptionAndEveryKey) {
  const std::string help = HelpText();
  // Each option at the start of its own line of explanation.
  for (const char* option :
       {"--data", "--scale",     "--fullscreen", "--step-ms",    "--headless",  "--run-ms", "--input",
        "--shot", "--frames",    "--state",      "--load-state", "--tick",      "--record", "--replay",
        "--view", "--help",      "--version",    "--mute",       "--sound",     "--track",  "--best-times",
        "--lang", "--countdown", "--volume",     "--smooth",     "--refresh-hz"}) {
    // The search text is a line end, two spaces, the option and one more space. The last space
    // keeps an option from being found merely as the start of a longer one, and the line end keeps
    // a mention inside another explanation from counting.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  // No space is added after a key in the search, so entries that need one to stand apart bring
  // their own, as "M  " and "R  " do.
  for (const char* key : {"Up / Down", "Left / Right", "Enter or Space", "Y / X", "Page Up / Page Down", "P", "F12",
                          "F11 or Alt+Enter", "M  ", "Escape", "R  "}) {
    EXPECT_NE(help.find(std::string("\n  ") + key), std::string::npos) << key;
  }
  // The gamepad's controls after the keys.
  const size_t pad = help.find("\nGamepad");
  // The position is the start of every search below, so without the heading there is nothing to go
  // on with.
  ASSERT_NE(pad, std::string::npos);
  for (const char* control : {"D-pad or stick", "A or Start", "A or right trigger", "B or left trigger",
                              "Shoulders L / R", "Start", "Back or Select", "Y  "}) {
    // Searching from the heading on keeps the keyboard's lines out, so a control listed only among
    // the keys does not count.
    EXPECT_NE(help.find(std::string("\n  ") + control, pad), std::string::npos) << control;
  }
}
