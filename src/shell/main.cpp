// Program entry: reads the command line and runs the game, or the view tool.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/whole_file.h"
#include "shell/ground_view.h"
#include "shell/options.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  ReportFileSizeLimitAsWriteError();
  const std::vector<std::string> args(argv + 1, argv + argc);
  ProgramOptions options;
  try {
    options = ParseOptions(args);
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: %s\n%s", e.what(), UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("plinor %s\n", ProgramVersion());
    return 0;
  }
  if (options.view) return RunGroundView(args);
  if (!options.replayFile.empty()) {
    try {
      options.platform.replay = LoadReplay(options.replayFile);
    } catch (const Exception& e) {
      std::fprintf(stderr, "plinor: %s\n", e.what());
      return 2;
    }
  }
  try {
    return RunGame(options, options.platform.headless ? MakeHeadlessBackend(options.platform)
                                                      : MakeSdlBackend(options.platform));
  } catch (const EFileTooLarge& e) {
    // An input file larger than any script of keys is a bad command line.
    std::fprintf(stderr, "plinor: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Only what the platform cannot start with (no display, unreadable input
    // script) arrives here; errors of the game are reported in its error box.
    std::fprintf(stderr, "plinor: %s\n", e.what());
    return 1;
  }
}
