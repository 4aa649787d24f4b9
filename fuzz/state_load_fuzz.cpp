// Saved game states: any bytes as the JSON of --load-state. A refused input
// must leave every variable as it was and say so with the source's name in
// front; an accepted one must leave a state whose dump reads back into a
// fresh game as the very same dump, within the ranges and the text rules
// the game keeps, and the frame, the simulation step, the clock and the menu
// must then run on it without undefined behaviour (the sanitizers stop at any).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bare_game.h"
#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "race/state_table.h"
#include "shell/state_json.h"
#include "shell/state_load.h"
#include "world/tables.h"

namespace {

// A game with the client area, the frame buffer, the tables and the track name
// the start-up gives it; its pictures stay empty (they draw nothing).
std::unique_ptr<BareGame> MakeGame() {
  auto bare = std::make_unique<BareGame>();
  Game& game = bare->game;
  game.dib = std::make_unique<TDIB256>();
  AllocateFrame(*game.dib);
  game.state.TrackName = "Demo";
  return bare;
}

// Each handler once, in the order of the window's timers. An error is the
// game's own way to stop a handler (a text that is no clock, the race start
// without settings); only undefined behaviour is a finding.
void RunHandlers(Game& game) {
  for (void (Game::*handler)() : {&Game::Paint, &Game::Step, &Game::RunMenu, &Game::RunClock}) {
    try {
      (game.*handler)();
    } catch (const Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two games for all inputs; each input starts from the state they had at
  // the start, put back by loading its dump when an input changed it.
  static const bool ready = [] {
    BuildByteCosTab();
    BuildTables();
    SetDataFolder(fuzz::ScratchFolder());  // an empty folder: a race start finds no settings
    return true;
  }();
  (void)ready;
  static const std::unique_ptr<BareGame> first = MakeGame(), second = MakeGame();
  static GameState& loaded = first->game.state;
  static GameState& copied = second->game.state;
  static const TDIB256& loadedFrame = *first->game.dib;
  static const TDIB256& copiedFrame = *second->game.dib;
  static const std::string start = GameStateJson(loaded, &loadedFrame);
  static bool changed = false;
  if (changed) {
    LoadGameStateJson(loaded, loadedFrame, start, "start");
    changed = false;
  }

  const std::string_view json(reinterpret_cast<const char*>(data), size);
  try {
    LoadGameStateJson(loaded, loadedFrame, json, "fuzz.json");
  } catch (const Exception& e) {
    FUZZ_CHECK(e.Message().rfind("fuzz.json: ", 0) == 0, "a refusal names its source: " + e.Message());
    FUZZ_CHECK(GameStateJson(loaded, &loadedFrame) == start, "a refused state changes nothing");
    return 0;
  }
  changed = true;
  const std::string dump = GameStateJson(loaded, &loadedFrame);
  LoadGameStateJson(copied, copiedFrame, dump, "dump");
  FUZZ_CHECK(GameStateJson(copied, &copiedFrame) == dump, "a dump reads back as itself");
  FUZZ_CHECK(StateOutsideRanges(copied).empty(), "an accepted state lies within the ranges");
  FUZZ_CHECK(StateTextsOutsideRules(copied).empty(), "an accepted state's texts are the game's own");
  // The copy runs: every later input loads a whole dump into it first.
  RunHandlers(second->game);
  return 0;
}
