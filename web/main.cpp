// The game's entry in a page: the page's address says what the command line
// would (?track=Mesa, ?mute, ?volume=5, ?lang=en, ?state=<saved state as JSON>, ?frames, and for
// tests ?steady=<game ms per animation frame>), and the
// browser steps the message loop once each animation frame.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend_web.h"
#include "platform/errors.h"
#include "shell/game.h"
#include "shell/game_sound.h"
#include "shell/options.h"
#include "shell/program.h"
#include "shell/state_json.h"

#include <emscripten.h>

namespace {

// Where the page's data is preloaded (scripts/build-web.sh), and where the
// address's state and the frames of the run go in the page's own file system.
constexpr const char* kDataFolder = "/plinor";
constexpr const char* kStateFile = "/tmp/state.json";
constexpr const char* kFramesFile = "/tmp/frames.txt";

// The options the address gives; a bad one is told as the command line's are.
ProgramOptions OptionsOfTheAddress() {
  std::vector<std::string> args = {"--data", kDataFolder};
  if (const std::string track = PageParameter("track"); !track.empty()) args.insert(args.end(), {"--track", track});
  if (!PageParameter("mute").empty()) args.push_back("--mute");
  if (const std::string volume = PageParameter("volume"); !volume.empty())
    args.insert(args.end(), {"--volume", volume});
  if (const std::string lang = PageParameter("lang"); !lang.empty()) args.insert(args.end(), {"--lang", lang});
  if (!PageParameter("smooth").empty()) args.push_back("--smooth");
  ProgramOptions options = ParseOptions(args);
  // A saved state is taken as --load-state takes it, here in a window.
  if (const std::string state = PageParameter("state"); !state.empty()) {
    std::ofstream(kStateFile, std::ios::binary) << state;
    options.loadStateFile = kStateFile;
  }
  if (!PageParameter("frames").empty()) options.platform.framesFile = kFramesFile;
  return options;
}

}  // namespace

// The game state as --state writes it, now, into the page's file system: for
// a test that reads the race from the page. The file's name, or empty
// without a game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinor_state_file() {
  static const char* const kNow = "/tmp/now.json";
  const Game* game = RunningGame();
  if (game == nullptr) return "";
  WriteGameStateJson(game->state, game->dib.get(), kNow);
  return kNow;
}

// 1 while the results of a finished race are shown (they hold the frame).
extern "C" EMSCRIPTEN_KEEPALIVE int plinor_shows_results() {
  const Game* game = RunningGame();
  return game != nullptr && game->end.ShowsResults();
}

// 1 while the question whether to leave the race is shown (Escape, a pad's Back).
extern "C" EMSCRIPTEN_KEEPALIVE int plinor_asks_to_leave() {
  const Game* game = RunningGame();
  return game != nullptr && game->end.AsksToLeave();
}

// How this build levels the game's sounds (SoundLevelsReport): a test
// compares it with the desktop build's plinor_loudness --game-sounds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plinor_sound_levels() {
  static std::string report;
  report = SoundLevelsReport();
  return report.c_str();
}

// Processor time of the game's composed race frame in this page, as the
// desktop's frame benchmark (bench/frame_bench.cpp) takes it: `count` frames
// of the running race (ground, palette, sky, vehicle, head-up display), the
// vehicle moved on and the clock run between them as that benchmark does,
// then the race put back as it was. The mean per frame in microseconds; -1
// outside a race.
extern "C" EMSCRIPTEN_KEEPALIVE double plinor_race_frame_us(int count) {
  Game* game = RunningGame();
  if (game == nullptr || !game->state.RaceActive || count <= 0) return -1;
  const GameState saved = game->state;
  const double start = emscripten_get_now();
  for (int i = 0; i < count; ++i) {
    game->Paint();
    game->state.PosX += 3 * 256;
    game->state.Angle += 3;
    game->state.Stride = (game->state.Stride + 7) % 200;
    game->RunClock();
  }
  const double used = emscripten_get_now() - start;
  game->state = saved;
  game->Paint();
  return 1000 * used / count;
}

namespace {

// The page's own words at a game's end: the game has ended (0), or the
// address's saved state was refused (2, with why); the page then starts a
// fresh game on Enter or a click (plinor_play_again).
// The body is JavaScript: the C++ formatter would break it.
// clang-format off
EM_JS(void, PageGameEnded, (int status, const char* refusal), {
  plinorPage.ended(status, UTF8ToString(refusal));
});
// clang-format on

ProgramOptions addressOptions;  // as the address gives them, for every game of this page
int steadyFrameMs = 0;
bool playing = false;  // a game runs its start-up or its frames

// One game from its start-up to its end, stepped once each animation frame.
void Play(const ProgramOptions& options) {
  playing = true;
  GameRun* run = nullptr;
  try {
    run = new GameRun(options, MakeWebBackend(options.platform, steadyFrameMs));
  } catch (const std::exception& e) {
    ShowMessageWithoutWindow(kApplicationTitle, e.what(), true);
    playing = false;
    return;
  }
  RunInAnimationFrames([run] { return run->Step(); }, [run] { run->WaitForNext(); },
                       [run] {
                         const int status = run->Finish();
                         // The refusal names the page's own copy of the state: the player gave it as ?state=.
                         std::string refusal = run->StateRefusal();
                         if (const std::string file = std::string(kStateFile) + ": "; refusal.starts_with(file))
                           refusal = "?state= refused: " + refusal.substr(file.size());
                         delete run;
                         playing = false;
                         std::fprintf(stderr, "plinor: the game has ended (status %d)\n", status);
                         PageGameEnded(status, refusal.c_str());
                       });
}

}  // namespace

// A fresh game after the last one ended: the title menu as at the page's
// start-up, on the address's track, without its saved state (that was the
// first game's); the player's folder as the last game left it.
extern "C" EMSCRIPTEN_KEEPALIVE void plinor_play_again() {
  if (playing) return;
  ProgramOptions options = addressOptions;
  options.loadStateFile.clear();
  Play(options);
}

int main() {
  try {
    addressOptions = OptionsOfTheAddress();
  } catch (const Exception& e) {
    ShowMessageWithoutWindow(kApplicationTitle, e.what(), true);
    return 2;
  }
  steadyFrameMs = std::atoi(PageParameter("steady").c_str());
  Play(addressOptions);
  return 0;
}
