// The game's run from start to end: start-up order, message loop, shut-down.
#include "shell/program.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>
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

// The race record goes beside the track files when the player may write
// there, else into the player's own folder (an installed game's data is read-only).
std::filesystem::path ChooseWriteFolder() {
  std::error_code ec;
  const std::filesystem::path track = ResolveGameName("track");
  const std::filesystem::path probe = std::filesystem::is_directory(track, ec) ? track : DataFolder();
  if (::access(probe.c_str(), W_OK) == 0) return DataFolder();
  const std::filesystem::path player = PlayerDataFolder();
  std::filesystem::create_directories(player / "track", ec);
  return player;
}

}  // namespace

std::vector<std::filesystem::path> DataFolderCandidates() {
  std::vector<std::filesystem::path> candidates = {std::filesystem::current_path()};
  if (const std::filesystem::path program = ProgramFolder(); !program.empty())
    candidates.push_back((program / ".." / "share" / "plinor").lexically_normal());
#ifdef PLINOR_BUILD_DATA_DIR
  candidates.push_back(PLINOR_BUILD_DATA_DIR);
#endif
  return candidates;
}

std::optional<std::filesystem::path> LocateDataFolder(const std::vector<std::filesystem::path>& candidates) {
  for (const std::filesystem::path& folder : candidates)
    if (HoldsGameData(folder)) return folder;
  return std::nullopt;
}

std::string MissingDataMessage(const std::vector<std::filesystem::path>& candidates) {
  std::string text = "Keine Spieldaten (gfx\\Player.bmp und Track\\) gefunden. Gesucht in:";
  for (const std::filesystem::path& folder : candidates) {
    text += '\n';
    text += folder.string();
  }
  return text;
}

int RunGame(const ProgramOptions& options, std::unique_ptr<Backend> backend) {
  // The byte cosine table exists before anything of the window.
  BuildByteCosTab();

  if (!options.dataFolder.empty()) {
    SetDataFolder(options.dataFolder);
  } else {
    const std::vector<std::filesystem::path> candidates = DataFolderCandidates();
    const std::optional<std::filesystem::path> found = LocateDataFolder(candidates);
    if (!found) {
      ShowMessageWithoutWindow(kApplicationTitle, MissingDataMessage(candidates), !options.platform.headless);
      return 1;
    }
    SetDataFolder(*found);
  }
  SetWriteFolder(ChooseWriteFolder());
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
