// The track author's view tool: loads a track, renders the ground once, writes the frame buffer.
#include "shell/ground_view.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/image_out.h"
#include "platform/message_table.h"
#include "race/race_files.h"
#include "shell/options.h"
#include "world/dib256.h"
#include "world/ground.h"
#include "world/tables.h"
#include "world/track_maps.h"

namespace {

constexpr const char* kUsage =
    "usage: plinor --view X Y ANGLE HORIZON [--data DIR] [--track NAME] [--out FILE] [--lang de|en]\n";

struct ViewRequest {
  int32_t camera[4] = {};  // X, Y, ANGLE, HORIZON
  std::optional<std::filesystem::path> dataFolder;
  std::string track = "Demo";
  bool chosenTrack = false;  // --track given
  std::filesystem::path out = "view.bmp";
  Language language = Language::German;  // of the platform's messages the view prints
};

std::optional<int32_t> ParseInt32(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Reads the arguments; an empty result comes with the reason on standard error.
std::optional<ViewRequest> ParseRequest(const std::vector<std::string>& args) {
  ViewRequest request;
  bool sawView = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--view" && !sawView) {
      if (args.size() - i - 1 < 4) {
        std::fprintf(stderr, "plinor: --view needs X Y ANGLE HORIZON\n");
        return std::nullopt;
      }
      for (int k = 0; k < 4; ++k) {
        const std::optional<int32_t> v = ParseInt32(args[++i]);
        if (!v) {
          std::fprintf(stderr, "plinor: '%s' is not a 32-bit integer\n", args[i].c_str());
          return std::nullopt;
        }
        request.camera[k] = *v;
      }
      sawView = true;
    } else if (a == "--data" && hasValue) {
      request.dataFolder = args[++i];
    } else if (a == "--track" && hasValue) {
      request.track = args[++i];
      // The name becomes part of file names, as the game's --track does.
      if (!IsTrackName(request.track)) {
        std::fprintf(stderr, "plinor: --track expects a name of %s, not '%s'\n", TrackNameRule(), request.track.c_str());
        return std::nullopt;
      }
      request.chosenTrack = true;
    } else if (a == "--out" && hasValue) {
      request.out = args[++i];
    } else if (a == "--lang" && hasValue) {
      const std::optional<Language> language = LanguageNamed(args[++i]);
      if (!language) {
        std::fprintf(stderr, "plinor: --lang expects de or en, not '%s'\n", args[i].c_str());
        return std::nullopt;
      }
      request.language = *language;
    } else {
      std::fprintf(stderr, "plinor: unexpected argument '%s' for the view\n", a.c_str());
      return std::nullopt;
    }
  }
  if (!sawView) {
    std::fprintf(stderr, "plinor: --view is missing\n");
    return std::nullopt;
  }
  return request;
}

// The frame buffer's rows are stored bottom-up; the bitmap writer takes them top-down.
std::vector<uint8_t> TopDownIndexes(const TDIB256& dib) {
  std::vector<uint8_t> indexes;
  indexes.reserve(size_t(dib.Width()) * size_t(dib.Height()));
  for (int32_t y = 0; y < dib.Height(); ++y) {
    const uint8_t* row = dib.Bits() + size_t(dib.LastRow() - y) * size_t(dib.RowBytes());
    indexes.insert(indexes.end(), row, row + dib.Width());
  }
  return indexes;
}

}  // namespace

int RunGroundView(const std::vector<std::string>& args) {
  const std::optional<ViewRequest> request = ParseRequest(args);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  SetMessageLanguage(request->language);
  if (request->dataFolder) SetDataFolder(*request->dataFolder);
  // A chosen track may lie in the player's folder too, as for the game; the
  // folders read go back to what they were when the view is done.
  struct ReadFoldersKept {
    std::vector<std::filesystem::path> saved = ReadFolders();
    ~ReadFoldersKept() { SetReadFolders(saved); }
  } kept;
  if (request->chosenTrack) SetReadFolders({PlayerDataFolder()});
  BuildTables();
  try {
    TDIB256 dib;
    AllocateFrame(dib);
    TrackMaps maps;
    LoadTrackMaps(request->track, dib, maps);

    int32_t posX = request->camera[0], posY = request->camera[1], angle = request->camera[2];
    int32_t ahead = 0, left = 0, right = 0;
    RenderGround(CameraRefs{posX, posY, angle}, request->camera[3], maps, dib, ProbeRefs{ahead, left, right});

    WriteBmp8(request->out, TopDownIndexes(dib).data(), dib.Width(), dib.Height(), dib.ShownPalette());
    std::printf("probes %d %d %d\n", ahead, left, right);
    std::fflush(stdout);
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: %s\n", e.what());
    return 1;
  }
  return 0;
}
