// Resolves the game's relative backslash names in the data folder, matching
// every component without regard to ASCII letter case.
#include "platform/files.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
  static fs::path folder = ".";
  return folder;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The game writes '\' between components; '/' is taken too, so names typed on
// this system work as well.
std::vector<std::string> SplitComponents(const std::string& name) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// The entry of `dir` that `component` names: itself when it exists exactly
// (a dangling link counts, it is an entry), else the first entry in sorted
// order that differs only in letter case, else the component as written.
std::string ResolveComponent(const fs::path& dir, const std::string& component) {
  std::error_code ec;
  if (fs::symlink_status(dir / component, ec).type() != fs::file_type::not_found && !ec) {
    return component;
  }
  std::vector<std::string> matches;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, component)) matches.push_back(entry);
  }
  if (matches.empty()) return component;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

void SetDataFolder(const fs::path& folder) { Folder() = folder; }

const fs::path& DataFolder() { return Folder(); }

fs::path ResolveGameName(const std::string& name) {
  fs::path result = DataFolder();
  for (const std::string& component : SplitComponents(name)) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      result /= component;
      continue;
    }
    result /= ResolveComponent(result, component);
  }
  return result;
}
