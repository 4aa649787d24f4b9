// plinor_track FILE.track: builds a track from its description into the
// game's data, races it with the autopilot for the rival's times, and says how
// to race it, and where everything lies along the lap (also after a message
// about a track that was laid out but cannot be raced). Exit status 2 for a description that cannot be read or raced,
// whose name the track may not take (the message names the file and line) or
// that takes more memory than there is, 1 when a file cannot be written or the
// autopilot cannot finish; the track's old files are then as they were.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "datagen/datagen.h"
#include "datagen/track_description.h"
#include "datagen/track_files.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: plinor_track FILE.track [--data DIR] [--no-preview]\n"
               "  --data DIR   the game's data folder (default: where the game finds it)\n"
               "The track's files go where the game looks for tracks: into the data folder\n"
               "when it may be written, else into the player's folder %s.\n",
               PlayerDataFolder().c_str());
  return 2;
}

// The data folder when the player may write its track folders, else the
// player's own folder, where the game looks for tracks too.
fs::path ChooseOut(const fs::path& data) {
  bool writable = true;
  for (const char* folder : {"Track", "track"}) {
    const fs::path p = ResolveGameNameIn(data, folder);
    std::error_code ec;
    if (::access((fs::is_directory(p, ec) ? p : data).c_str(), W_OK) != 0) writable = false;
  }
  return writable ? data : PlayerDataFolder();
}

// Memory ran out while the track was built: said plainly, status 2.
int OutOfMemory(const std::string& file) {
  std::fprintf(stderr, "plinor_track: %s: not enough memory to build this track\n", file.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ReportFileSizeLimitAsWriteError();
  std::string file;
  fs::path data;
  bool previews = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (std::strcmp(argv[i], "--no-preview") == 0) previews = false;
    else if (argv[i][0] != '-' && file.empty()) file = argv[i];
    else return Usage();
  }
  if (file.empty()) return Usage();

  BuiltTrack track;
  std::optional<TrackDescription> description;
  try {
    description = LoadTrackDescription(file);
    track = BuildTrack(*description);
  } catch (const TrackError& e) {
    std::fprintf(stderr, "plinor_track: %s\n", e.what());
    // A track laid out but not raceable: where everything lies, to move things by.
    if (description) {
      try {
        std::fputs(LapPlan(*description, LayOut(*description)).c_str(), stderr);
      } catch (const TrackError&) {
        // The loop itself cannot be laid out: its message says why.
      }
    }
    return 2;
  } catch (const std::bad_alloc&) {
    return OutOfMemory(file);
  }
  if (data.empty()) {
    const auto found = LocateDataFolder(DataFolderCandidates());
    if (!found) {
      std::fprintf(stderr, "plinor_track: %s\n", MissingDataMessage(DataFolderCandidates()).c_str());
      return 1;
    }
    data = *found;
  } else if (!HoldsGameData(data)) {
    std::fprintf(stderr, "plinor_track: %s holds no game data (gfx\\Player.bmp and Track\\)\n", data.c_str());
    return 1;
  }
  const fs::path out = ChooseOut(data);
  const std::string refused = RefusedTrackName(track.Name(), out, data);
  if (!refused.empty()) {
    const TrackDescription& d = track.description;
    std::fprintf(stderr, "plinor_track: %s:%d: %s\n", OneLine(d.file).c_str(), d.nameLine, refused.c_str());
    return 2;
  }

  try {
    const TrackReport report = WriteTrack(track, out, data, previews);
    std::printf("plinor_track: %zu files in %s\n", report.files.size(), OneLine(out.string()).c_str());
    for (const std::string& f : report.files) std::printf("  %s\n", OneLine(OutputPath(out, f).string()).c_str());
    std::fputs(TrackFigures(report).c_str(), stdout);
    std::fputs(LapPlan(track.description, track.layout).c_str(), stdout);
    std::printf("race it: plinor --track %s\n", track.Name().c_str());
  } catch (const std::bad_alloc&) {
    return OutOfMemory(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinor_track: %s\nplinor_track: the track's files in %s are as they were\n", e.what(),
                 OneLine(out.string()).c_str());
    return 1;
  }
  return 0;
}
