// The game data's digest for the recordings' data line.
#include "shell/data_digest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/convert.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

// No file of the game's data comes near this (the largest map is some
// hundreds of KiB); one beyond it counts by its name and size.
constexpr size_t kMaxDataFileBytes = size_t(64) << 20;

class Fnv1a {
public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  void Add(const std::string& text) { Add(text.data(), text.size()); }
  void Add(uint64_t value) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    Add(bytes, sizeof bytes);
  }
  uint64_t Value() const { return hash_; }

private:
  uint64_t hash_ = 14695981039346656037ull;
};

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
  Fnv1a hash;
  for (const fs::path& folder : folders) {
    hash.Add(uint64_t(0xF01DE4));  // a folder begins
    for (const auto& [relative, path] : DataFiles(folder)) {
      hash.Add(uint64_t(relative.size()));
      hash.Add(relative);
      std::string bytes, why;
      const ReadOutcome outcome = ReadWholeFile(path, bytes, why, kMaxDataFileBytes);
      hash.Add(uint64_t(outcome));
      hash.Add(uint64_t(bytes.size()));
      hash.Add(bytes);
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
  return text;
}
