// The game's run from start to end: start-up order, message loop, shut-down.
#include "shell/program.h"

#include "platform/application.h"
#include "platform/files.h"
#include "shell/form1.h"
#include "shell/state_json.h"
#include "world/tables.h"

const char* const kApplicationTitle = "Plinor (c) The Plinor Developers";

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
  if (started) Application.Run();

  if (!options.stateFile.empty() && Form1 != nullptr) WriteGameStateJson(*Form1, options.stateFile);
  Application.Reset();
  Form1 = nullptr;
  return started ? 0 : 1;
}
