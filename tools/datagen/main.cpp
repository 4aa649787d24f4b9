// plinor_datagen --out DIR: writes the game's data folder and prints each
// shipped track's figures (lap length, lap times, the rival's times, the
// author's race). --search-authors searches every author's race afresh, and
// --author-keys DIR writes the keys of each as DIR/NAME.author.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "datagen/datagen.h"
#include "platform/whole_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: plinor_datagen --out DIR [--no-preview] [--search-authors] [--author-keys DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ReportFileSizeLimitAsWriteError();
  std::string out;
  DatagenOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--no-preview") == 0) options.previews = false;
    else if (std::strcmp(argv[i], "--search-authors") == 0) options.searchAuthors = true;
    else if (std::strcmp(argv[i], "--author-keys") == 0 && i + 1 < argc) options.authorKeysOut = argv[++i];
    else return Usage();
  }
  if (out.empty()) return Usage();
  try {
    DatagenReport report = GenerateData(out, options);
    std::printf("plinor_datagen: %zu files in %s\n", report.files.size(), out.c_str());
    for (const TrackReport& track : report.tracks) {
      std::fputs(TrackFigures(track).c_str(), stdout);
      std::printf("  written and raced in %.1f s\n", track.buildSeconds);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinor_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
