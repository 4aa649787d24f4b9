// The game's run from start to end: start-up order, message loop, shut-down.
#include "shell/program.h"

#include <cstdio>
#include <iterator>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shell/form1.h"
#include "shell/state_json.h"
#include "shell/state_load.h"
#include "world/tables.h"

const char* const kApplicationTitle = "Plinor (c) The Plinor Developers";

namespace {

// The window's timer that --tick names (one of kTimerNames).
TTimer& TimerNamed(TForm1& form, const std::string& name) {
  static constexpr TTimer TForm1::*kTimers[] = {&TForm1::Painting, &TForm1::Timer1, &TForm1::menu,
                                                &TForm1::Zaehler};
  static_assert(std::size(kTimers) == kTimerNames.size());
  for (size_t i = 0; i < kTimerNames.size(); ++i) {
    if (kTimerNames[i] == name) return form.*kTimers[i];
  }
  throw Exception("the window has no timer '" + name + "'");
}

}  // namespace

int RunGame(const ProgramOptions& options, std::unique_ptr<Backend> backend) {
  // The byte cosine table exists before anything of the window.
  BuildByteCosTab();

  SetDataFolder(options.dataFolder);
  if (options.stepMs > 0) SetTimerResolution(options.stepMs);
  Application.SetBackend(std::move(backend));
  Application.Initialize();
  Application.Title = kApplicationTitle;

  // A failed start-up has been reported in the error box by now; nothing of the
  // game runs on what it did not create.
  const bool started = Application.CreateForm(Form1);
  int status = started ? 0 : 1;

  // A saved state replaces what the start-up gave, before anything runs on it;
  // a state that cannot be taken as it is ends the program without running.
  if (started && !options.loadStateFile.empty()) {
    try {
      LoadGameStateFile(*Form1, options.loadStateFile);
    } catch (const Exception& e) {
      std::fprintf(stderr, "plinor: %s\n", e.what());
      status = 2;
    }
  }

  if (status == 0 && !options.ticks.empty()) {
    // Exactly the named ticks and nothing else: no clock runs, and an error in
    // one tick is reported and the next tick still comes.
    for (const std::string& name : options.ticks) Application.TickOnce(TimerNamed(*Form1, name));
  } else if (status == 0) {
    Application.Run();
  }

  if (status != 2 && !options.stateFile.empty() && Form1 != nullptr) WriteGameStateJson(*Form1, options.stateFile);
  Application.Reset();
  Form1 = nullptr;
  return status;
}
