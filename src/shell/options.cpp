// The program's command line: window size, step rate, data folder and the
// headless run's script, screenshots, frame checksums, state dump, and the
// replay of single ticks from a loaded state.
#include "shell/options.h"

#include <algorithm>
#include <charconv>

#include "platform/convert.h"
#include "platform/errors.h"
#include "race/race_files.h"

namespace {

// Reads a whole decimal number and checks it against `low` and `high`, both ends allowed. `option`
// only names the culprit in the message. The result is 64 bits wide; callers that store an int
// pass limits that fit one, so their cast comes after the range check and loses nothing.
int64_t ParseNumber(const std::string& option, const std::string& text, int64_t low, int64_t high) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blanks and no plus sign, and stops at the first character that is
  // no digit: "50ms" yields 50 with `ptr` on the "m". That is why `ptr` must be compared with
  // `end` below; `ec` alone would let the tail through. A number too big for 64 bits comes back as
  // an error in `ec`, with `value` left at 0.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    throw Exception(option + " expects a number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ", not '" + text + "'");
  }
  return value;
}

// "MS:FILE" of --shot.
std::pair<int64_t, std::filesystem::path> ParseShot(const std::string& text) {
  // The first colon is the split, since a number holds none; later ones belong to the file's name.
  // "1500:a:b.png" is the time 1500 and the file "a:b.png".
  const size_t colon = text.find(':');
  // Catches a missing colon and an empty file name ("1500:"). An empty time (":a.png") passes here
  // and is refused by ParseNumber at the end, with its own message.
  if (colon == std::string::npos || colon + 1 == text.size()) {
    throw Exception("--shot expects MS:FILE, not '" + text + "'");
  }
  std::filesystem::path file = text.substr(colon + 1);
  // Only this copy is put in lower case, so "A.PNG" is accepted and the file still keeps the name
  // as typed. A bare ".png" counts as a name without an extension and is refused.
  const std::string extension = LowerCase(file.extension().string());
  if (extension != ".bmp" && extension != ".png") {
    throw Exception("--shot writes .bmp or .png files, not '" + file.string() + "'");
  }
  // The number is read last, so when both halves are wrong the message is about the extension. The
  // upper limit, 2^40 ms, is the one --run-ms has: 1,099,511,627,776 ms, close to 35 years.
  return {ParseNumber("--shot", text.substr(0, colon), 0, int64_t(1) << 40), file};
}

}  // namespace

// One literal with static lifetime, so callers may keep the pointer and free nothing. It is shown
// after a refused command line and inside HelpText, and it ends with a newline because main prints
// nothing after it.
const char* UsageText() {
  return "usage: plinor [--data DIR] [--track NAME] [--scale N] [--fullscreen] [--mute] [--volume N] [--step-ms N]\n"
         "              [--lang de|en] [--ghost rival|best|both|off] [--countdown] [--smooth] [--record FILE]\n"
         "              [--state FILE]\n"
         "       plinor --headless --run-ms N [--input FILE] [--shot MS:FILE]... [--frames FILE] [--sound FILE]\n"
         "              [--state FILE] [--load-state FILE] [--record FILE] [--data DIR] [--track NAME] [--step-ms N]\n"
         "              [--best-times DIR] [--ghost rival|best|both|off] [--countdown] [--volume N]\n"
         "              [--smooth] [--refresh-hz N]\n"
         "       plinor --headless --replay FILE [--run-ms N] [--shot MS:FILE]... [--frames FILE]\n"
         "              [--state FILE] [--data DIR] [--track NAME] [--step-ms N] [--smooth] [--refresh-hz N]\n"
         "       plinor --headless --tick NAME [--tick NAME]... [--load-state FILE] [--state FILE]\n"
         "              [--data DIR] [--track NAME] [--step-ms N]    NAME: Timer1, Zaehler, menu or Painting\n"
         "       plinor --view X Y ANGLE HORIZON [--data DIR] [--track NAME] [--out FILE] [--lang de|en]\n"
         "  --frames FILE  one line per frame shown: '<ms> <checksum>', the virtual time and\n"
         "                 the FNV-1a 64 of the frame's R, G, B bytes in 16 hexadecimal digits\n";
}

// PLINOR_VERSION has to be defined from outside this file as a string. Both --version and the
// first line of the help take it from here, so the two agree.
const char* ProgramVersion() { return PLINOR_VERSION; }

// Written by hand beside ParseOptions, with nothing to tie the two together: a new option, or a
// changed range or default, has to be entered in the parser, in UsageText and here.
std::string HelpText() {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of "+".
  std::string text = "Plinor ";
  text += ProgramVersion();
  text += ": a first-person racing game against a rival's checkpoint times.\n\n";
  // The usage ends with a newline and the next piece begins with one, which makes the blank line
  // before "Options:".
  text += UsageText();
  text +=
      "\nOptions:\n"
      "  --data DIR          folder with gfx/, Track/ and track/ (default: the first that holds\n"
      "                      them of the working directory, ../share/plinor beside the program\n"
      "                      and the build's data folder)\n"
      "  --track NAME        show and race the track NAME (1 to 32 letters, digits, - and _)\n"
      "                      instead of the demo track: Track/NAMEG.bmp, NAMEH.bmp, NAMEz.bmp and\n"
      "                      track/NAME.ini, looked for in the data folder, then in the player's\n"
      "                      folder ($XDG_DATA_HOME/plinor, by default ~/.local/share/plinor);\n"
      "                      a replay needs the --track its run was recorded with\n"
      "  --scale N           the window's starting size, N times the frame (1 to 16)\n"
      "  --fullscreen        start in desktop fullscreen (F11 or Alt+Enter toggles it)\n"
      "  --mute              start with the sound off (M turns it on)\n"
      "  --volume N          the sound's volume, 0 (silent) to 10 (full, the default); each step\n"
      "                      down is 3 dB quieter, and M mutes at any volume\n"
      "  --lang LANG         the language of the game's messages: de (German, the default) or en\n"
      "  --countdown         \"3\", \"2\", \"1\", \"GO\" over the grid before each race, the vehicle\n"
      "                      held; the race begins at \"GO\" (keys held meanwhile act from then)\n"
      "  --smooth            smooth motion: a frame at every refresh of the display, the race\n"
      "                      drawn between its last two steps (which stay as they are, 20 a\n"
      "                      second); every state is the same as without it\n"
      "  --step-ms N         the timer resolution and so the simulation step, 1 to 1000 (default 50)\n"
      "  --ghost WHICH       the ghosts a race shows: rival, best (your best lap), both or off\n"
      "                      (default: as G or the options page left them last)\n"
      "  --headless          run without a window on a virtual clock\n"
      "  --best-times DIR    headless: read and write the best times in DIR/best and the\n"
      "                      options in DIR/options.ini (a window keeps them in the player's\n"
      "                      folder; headless, none are kept)\n"
      "  --run-ms N          headless: run N ms of game time, then exit 0\n"
      "  --input FILE        headless: key events, one a line: '<ms> down <KEY>', '<ms> up <KEY>'\n"
      "                      or '<ms> close'; the key pressed last repeats as on X\n"
      "  --shot MS:FILE      headless: write the frame at that time as .bmp or .png; repeatable\n"
      "  --frames FILE       headless: the time and a checksum of every frame shown\n"
      "  --refresh-hz N      headless: a display of N refreshes a second (1 to 1000), whose\n"
      "                      refreshes --smooth draws, --frames and --shot see (default: none,\n"
      "                      only the frames of the frame timer); without --smooth the frames\n"
      "                      are the same as without it\n"
      "  --sound FILE        headless: the run's sound, mixed on its clock, as a WAV file\n"
      "  --state FILE        write every game-state variable as JSON when the program ends\n"
      "  --record FILE       write everything that reaches the game (keys, timer ticks, clock\n"
      "                      readings) with its time, so that --replay runs it again exactly\n"
      "  --replay FILE       headless: dispatch a recorded run again, to its end or --run-ms N;\n"
      "                      its race record goes to a temporary folder, not to track/last.ini;\n"
      "                      a recording made with other game data is refused (exit 2)\n"
      "  --load-state FILE   headless: set the game state from such a file after the start-up\n"
      "  --tick NAME         headless: run the handler of timer Timer1, Zaehler, menu or Painting\n"
      "                      once instead of the clock; repeatable\n"
      "  --view X Y ANGLE HORIZON\n"
      "                      render the ground from that camera into a BMP (--out FILE,\n"
      "                      --track NAME) and print the probes; for track authors\n"
      "  --help              print this help and exit\n"
      "  --version           print the version and exit\n"
      "\noptions.ini in the player's folder remembers the options page's choices; --smooth,\n"
      "--countdown, --lang, --volume, --mute, --ghost, --scale and --fullscreen set theirs for\n"
      "one run over it, without writing it.\n"
      "\nKeys:\n"
      "  Up / Down           title menu: move the highlight; race: throttle / brake\n"
      "  Left / Right        title menu: choose the track Start races; race: steer\n"
      "  Enter or Space      title menu: choose; race: Enter adds energy, Space toggles solid walls\n"
      "  Enter on Options    the options page: Up / Down choose, Left / Right change, Enter acts\n"
      "                      (on a race key: the next key pressed is its), Escape goes back;\n"
      "                      every change is at once and remembered\n"
      "  Y / X               race: slide left / right\n"
      "  Page Up / Page Down race: tilt the view\n"
      "  P                   race and its countdown: pause, and go on exactly where it stopped\n"
      "  Escape              race: pause and ask \"leave the race?\": Enter leaves, Escape goes on;\n"
      "                      countdown: back to the title menu\n"
      "  R                   race, a wreck's drift or the results: the same track again at once\n"
      "                      (a race left so keeps no record and no best times)\n"
      "  Enter or Space      results after the finish: back to the title menu\n"
      "  F12                 save the frame as a PNG in the working directory, and say its name\n"
      "  M                   sound off and on, and say which\n"
      "  G                   ghosts: off, the rival, your best lap, both (remembered)\n"
      "  F11 or Alt+Enter    fullscreen on and off\n"
      "  closing the window  writes the race record track/last.ini\n"
      "  The race's keys (Up .. Page Down, Enter's and Space's roles) can each be bound to\n"
      "  another key in the options page ([Keys] of options.ini); P, Escape, R, F11, F12,\n"
      "  M and G stay.\n"
      "\nGamepad (any pad SDL knows, plugged in before or during the game):\n"
      "  D-pad or stick      title menu: up / down move the highlight; race: left / right steer\n"
      "  A or Start          title menu: choose\n"
      "  A / B               options page: act / go back\n"
      "  A or right trigger  race: throttle\n"
      "  B or left trigger   race: brake\n"
      "  Shoulders L / R     race: slide left / right\n"
      "  Start               race: pause and go on\n"
      "  Back or Select      race: as Escape; A answers the question as Enter\n"
      "  Y                   race and results: as R\n";
  return text;
}

// Works in two passes. The loop takes the arguments from left to right and checks each value by
// itself; what may stand together is checked only after the loop, so the order of options does not
// matter there: "--run-ms 100 --headless" is as good as the reverse. The first fault throws, and
// main answers with the message, the usage and exit code 2. An option given twice keeps its last
// value, except --shot and --tick, which collect.
ProgramOptions ParseOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  // Kept apart from the number because --run-ms 0 is allowed, so a zero could not tell "given"
  // from "not given".
  bool runGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the option's own name when value() moves `i` on, so calls such as
    // ParseNumber(a, value(), ...) name the right option in whichever order their arguments are
    // evaluated.
    const std::string& a = args[i];
    // Steps onto the next argument and hands it out, whatever it looks like: "--volume -1" reaches
    // ParseNumber and fails on the range. Each call uses up one argument, so a branch calls it
    // once and finds the same text again in args[i].
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw Exception(a + " expects a value");
      return args[++i];
    };
    // Either ends the program at once, whatever else is given.
    if (a == "--help" || a == "-h") {
      // Returns from inside the loop, so later arguments are not looked at and the checks of
      // combinations are skipped. Earlier ones have been read already: an unknown option before
      // --help is still refused, one after it is not.
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (a == "--view") {
      o.view = true;
      return o;  // the view tool reads its own arguments
    } else if (a == "--fullscreen") {
      // `given` records that the command line set the value, which the value alone cannot show
      // when it equals a default. The help promises that such options go over options.ini for one
      // run.
      o.platform.fullscreen = o.given.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = o.given.mute = true;
    } else if (a == "--volume") {
      o.volume = int(ParseNumber(a, value(), 0, 10));
      o.given.volume = true;
    } else if (a == "--lang") {
      // After value(), args[i] is the language and no longer "--lang", which is what the message
      // below quotes.
      const std::optional<Language> language = LanguageNamed(value());
      if (!language) throw Exception("--lang expects de or en, not '" + args[i] + "'");
      o.language = *language;
      o.given.language = true;
    } else if (a == "--countdown") {
      o.countdown = o.given.countdown = true;
    } else if (a == "--smooth") {
      o.smooth = o.given.smooth = true;
    } else if (a == "--refresh-hz") {
      o.platform.refreshHz = int(ParseNumber(a, value(), 1, 1000));
    } else if (a == "--ghost") {
      o.ghost = GhostShowFromName(value());
      if (!o.ghost) throw Exception("--ghost expects rival, best, both or off, not '" + args[i] + "'");
    } else if (a == "--best-times") {
      o.bestTimesFolder = value();
    } else if (a == "--headless") {
      o.platform.headless = true;
    } else if (a == "--data") {
      o.dataFolder = value();
    } else if (a == "--track") {
      o.track = value();
      // Checked here, before anything is opened, because the name becomes part of the track's file
      // names, as in Track/NAMEG.bmp.
      if (!IsTrackName(o.track))
        throw Exception(std::string("--track expects a name of ") + TrackNameRule() + ", not '" + o.track + "'");
    } else if (a == "--scale") {
      o.platform.scale = int(ParseNumber(a, value(), 1, 16));
      o.given.scale = true;
    } else if (a == "--step-ms") {
      o.stepMs = int(ParseNumber(a, value(), 1, 1000));
    } else if (a == "--run-ms") {
      // No cast to int as in the branches above: the upper limit needs more than 32 bits.
      o.platform.runMs = ParseNumber(a, value(), 0, int64_t(1) << 40);
      runGiven = true;
    } else if (a == "--input") {
      o.platform.inputFile = value();
    } else if (a == "--shot") {
      // Shots stay in the order given, not sorted by their times.
      o.platform.shots.push_back(ParseShot(value()));
    } else if (a == "--frames") {
      o.platform.framesFile = value();
    } else if (a == "--sound") {
      o.soundFile = value();
      // Starts empty and is shared: copies of the options point to the same samples, so what is
      // added through one is seen through the others.
      o.platform.soundCapture = std::make_shared<std::vector<int16_t>>();
    } else if (a == "--record") {
      o.recordFile = value();
    } else if (a == "--replay") {
      o.replayFile = value();
    } else if (a == "--state") {
      o.stateFile = value();
    } else if (a == "--load-state") {
      o.loadStateFile = value();
    } else if (a == "--tick") {
      const std::string& name = value();
      // The match is exact, capitals included: "Timer1" is taken, "timer1" is refused.
      if (std::find(kTimerNames.begin(), kTimerNames.end(), name) == kTimerNames.end()) {
        throw Exception("--tick expects Timer1, Zaehler, menu or Painting, not '" + name + "'");
      }
      o.ticks.push_back(name);
    } else {
      throw Exception("unknown option '" + a + "'");
    }
  }
  // True when an option needs a running clock: a length, a key script, shots at a moment or frames
  // with their times. Used twice below, to demand --headless and to refuse --tick.
  const bool clockRun =
      runGiven || !o.platform.inputFile.empty() || !o.platform.shots.empty() || !o.platform.framesFile.empty();
  const bool replay = !o.replayFile.empty();
  // --state and --record are left out on purpose of this test, as a run in a window takes them
  // too.
  const bool headlessOnly = clockRun || replay || !o.loadStateFile.empty() || !o.ticks.empty();
  if (headlessOnly && !o.platform.headless) {
    throw Exception("--run-ms, --input, --shot, --frames, --load-state, --tick and --replay need --headless");
  }
  // A window refreshes at its display's rate; only the virtual clock's display is told its rate.
  if (o.platform.refreshHz > 0 && !o.platform.headless) throw Exception("--refresh-hz needs --headless");
  // A window's sound goes to the speakers; only the virtual clock's is kept.
  if (!o.soundFile.empty() && !o.platform.headless) throw Exception("--sound needs --headless");
  // Ticks are the whole run: no clock runs, so nothing can happen at a moment.
  if (!o.ticks.empty() && (clockRun || replay))
    throw Exception("--tick runs only the ticks: no --run-ms, --input, --shot, --frames or --replay");
  if (!o.ticks.empty() && !o.recordFile.empty()) throw Exception("--record records runs on a clock, not --tick");
  // A replay is the whole input, from the start-up on.
  if (replay && (!o.platform.inputFile.empty() || !o.loadStateFile.empty()))
    throw Exception("--replay takes its input from the replay file: no --input or --load-state");
  // A run without a window needs something that ends it: a length, a finite list of ticks or a
  // recording's own end. A key script or a shot does not count, so "--headless --shot 100:a.png"
  // is refused until --run-ms is added.
  if (o.platform.headless && !runGiven && o.ticks.empty() && !replay) {
    throw Exception("--headless needs --run-ms N, --tick NAME or --replay FILE");
  }
  return o;
}
