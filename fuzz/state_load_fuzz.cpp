// Saved game states: any bytes as the JSON of --load-state. A refused input
// must leave every variable as it was and say so with the source's name in
// front; an accepted one must leave a state whose dump reads back into a
// fresh window as the very same dump, within the ranges and the text rules
// the game keeps, and the frame, the simulation step, the clock and the menu
// must then run on it without undefined behaviour (the sanitizers stop at any).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "race/state_table.h"
#include "shell/form1.h"
#include "shell/state_json.h"
#include "shell/state_load.h"
#include "world/tables.h"

namespace {

// A game window with the client area, the frame buffer, the tables and the
// track name the start-up gives it; its pictures stay empty (they draw nothing).
std::unique_ptr<TForm1> MakeForm() {
  auto form = std::make_unique<TForm1>();
  form->SetClientWidth(320);
  form->SetClientHeight(240);
  form->Dib = std::make_unique<TDIB256>();
  form->Dib->SetWidth(320);
  form->Dib->SetHeight(240);
  form->Dib->AllocateBits();
  form->TrackName = "Demo";
  return form;
}

// Each handler once, as the window's timers would run them. An error is the
// game's own way to stop a handler (a text that is no clock, the race start
// without settings); only undefined behaviour is a finding.
void RunHandlers(TForm1& form) {
  for (TTimer* timer : form.Timers()) {
    try {
      timer->OnTimer(timer);
    } catch (const Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two windows for all inputs; each input starts from the state they had at
  // the start, put back by loading its dump when an input changed it.
  static const bool ready = [] {
    BuildByteCosTab();
    BuildTables();
    SetDataFolder(fuzz::ScratchFolder());  // an empty folder: a race start finds no settings
    return true;
  }();
  (void)ready;
  static const std::unique_ptr<TForm1> form = MakeForm();
  static const std::unique_ptr<TForm1> copy = MakeForm();
  static const std::string start = GameStateJson(*form, form->Dib.get());
  static bool changed = false;
  if (changed) {
    LoadGameStateJson(*form, *form->Dib, start, "start");
    changed = false;
  }

  const std::string_view json(reinterpret_cast<const char*>(data), size);
  try {
    LoadGameStateJson(*form, *form->Dib, json, "fuzz.json");
  } catch (const Exception& e) {
    FUZZ_CHECK(e.Message().rfind("fuzz.json: ", 0) == 0, "a refusal names its source: " + e.Message());
    FUZZ_CHECK(GameStateJson(*form, form->Dib.get()) == start, "a refused state changes nothing");
    return 0;
  }
  changed = true;
  const std::string dump = GameStateJson(*form, form->Dib.get());
  LoadGameStateJson(*copy, *copy->Dib, dump, "dump");
  FUZZ_CHECK(GameStateJson(*copy, copy->Dib.get()) == dump, "a dump reads back as itself");
  FUZZ_CHECK(StateOutsideRanges(*copy).empty(), "an accepted state lies within the ranges");
  FUZZ_CHECK(StateTextsOutsideRules(*copy).empty(), "an accepted state's texts are the game's own");
  // The copy runs: every later input loads a whole dump into it first.
  RunHandlers(*copy);
  return 0;
}
