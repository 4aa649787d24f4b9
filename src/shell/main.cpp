// Program entry: the order in which the game comes up and goes down.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "shell/form1.h"
#include "shell/options.h"
#include "shell/state_json.h"
#include "view/ground_view.h"
#include "world/tables.h"

namespace {

constexpr const char* kApplicationTitle = "Plinor (c) The Plinor Developers";

int RunGame(const ProgramOptions& options) {
  // The byte cosine table exists before anything of the window.
  BuildByteCosTab();

  SetDataFolder(options.dataFolder);
  if (options.stepMs > 0) SetTimerResolution(options.stepMs);
  Application.SetBackend(options.platform.headless ? MakeHeadlessBackend(options.platform)
                                                   : MakeSdlBackend(options.platform));
  Application.Initialize();
  Application.Title = kApplicationTitle;

  // A failed start-up has been reported in the error box by now; nothing of the
  // game runs on what it did not create.
  const bool started = Application.CreateForm(Form1);
  if (started) Application.Run();

  if (!options.stateFile.empty() && Form1 != nullptr) WriteGameStateJson(*Form1, options.stateFile);
  Application.Reset();
  Form1 = nullptr;
  return started ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  ProgramOptions options;
  try {
    options = ParseOptions(args);
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: %s\n%s", e.what(), UsageText());
    return 2;
  }
  if (options.view) return RunGroundView(args);
  try {
    return RunGame(options);
  } catch (const std::exception& e) {
    // Only what the platform cannot start with (no display, unreadable input
    // script) arrives here; errors of the game are reported in its error box.
    std::fprintf(stderr, "plinor: %s\n", e.what());
    return 1;
  }
}
