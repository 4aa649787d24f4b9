// The game data's digest for the recordings' data line.
#include "shell/data_digest.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/convert.h"
#include "platform/digest.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

// No file of the game's data comes near this (the largest map is some
// hundreds of KiB); one beyond it counts as unread, by its name.
constexpr size_t kMaxDataFileBytes = size_t(64) << 20;

bool IsDataFolder(const std::string& name) {
  const std::string lower = LowerCase(name);
  return lower == "gfx" || lower == "sfx" || lower == "track";
}

// The data files under one folder, by their names relative to it ('/' apart).
std::vector<std::pair<std::string, fs::path>> DataFiles(const fs::path& folder) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (const fs::directory_entry& top : fs::directory_iterator(folder, ec)) {
    const std::string topName = top.path().filename().string();
    if (!IsDataFolder(topName) || !top.is_directory(ec)) continue;
    fs::recursive_directory_iterator it(top.path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.empty() && name[0] == '.') {
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec)) continue;
      const std::string relative = it->path().lexically_relative(folder).generic_string();
      if (LowerCase(topName) == "track" && it.depth() == 0 && LowerCase(name) == "last.ini") continue;
      files.emplace_back(relative, it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::string GameDataDigest(const std::vector<fs::path>& folders) {
  // One line a file, "<name> <digest of its bytes>", a blank line after each
  // folder; the digest of those lines stands for them all.
  std::string lines;
  for (const fs::path& folder : folders) {
    for (const auto& [relative, path] : DataFiles(folder)) {
      std::string bytes, why;
      const ReadOutcome outcome = ReadWholeFile(path, bytes, why, kMaxDataFileBytes);
      lines += relative;
      lines += ' ';
      lines += outcome == ReadOutcome::Read ? DigestOf(bytes) : "unread";
      lines += '\n';
    }
    lines += '\n';
  }
  return DigestOf(lines);
}
