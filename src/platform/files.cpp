// Resolves the game's relative backslash names in the data folder (and, for a
// name missing there, in the read folders), matching every component without
// regard to ASCII letter case.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/message_table.h"

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
  static fs::path folder = ".";
  return folder;
}

std::vector<fs::path>& ReadFolderList() {
  static std::vector<fs::path> folders;
  return folders;
}

// Empty: the data folder.
fs::path& WriteFolderSetting() {
  static fs::path folder;
  return folder;
}

bool& WriteFolderIsOwn() {
  static bool own = false;
  return own;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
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

void SetReadFolders(std::vector<fs::path> folders) { ReadFolderList() = std::move(folders); }

const std::vector<fs::path>& ReadFolders() { return ReadFolderList(); }

std::vector<fs::path> SearchedFolders() {
  std::vector<fs::path> folders = {DataFolder()};
  folders.insert(folders.end(), ReadFolders().begin(), ReadFolders().end());
  return folders;
}

std::optional<fs::path> FindGameFile(const std::string& name) {
  for (const fs::path& folder : SearchedFolders()) {
    fs::path path = ResolveGameNameIn(folder, name);
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
  }
  return std::nullopt;
}

fs::path ResolveGameName(const std::string& name) {
  if (std::optional<fs::path> found = FindGameFile(name)) return *found;
  return ResolveGameNameIn(DataFolder(), name);
}

fs::path ResolveGameNameIn(const fs::path& folder, const std::string& name) {
  fs::path result = folder;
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

bool HoldsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(ResolveGameNameIn(folder, "gfx\\Player.bmp"), ec) &&
         fs::is_directory(ResolveGameNameIn(folder, "Track"), ec);
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program.parent_path();
}

fs::path PlayerDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The standard asks for an absolute path and says to ignore any other.
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "plinor";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share" / "plinor";
}

void SetWriteFolder(const fs::path& folder, bool own) {
  WriteFolderSetting() = folder;
  WriteFolderIsOwn() = own && !folder.empty();
}

const fs::path& WriteFolder() { return WriteFolderSetting().empty() ? DataFolder() : WriteFolderSetting(); }

int MakeWriteFolders(const std::string& name) {
  if (!WriteFolderIsOwn()) return 0;
  std::error_code ec;
  fs::create_directories(ResolveGameNameIn(WriteFolder(), name).parent_path(), ec);
  return ec ? ec.value() : 0;
}

std::string FileErrorReason(int error, FileAccess access) {
  switch (error) {
    case ENOENT: return Words(Msg::NoFolder);
    case ENOTDIR: return Words(Msg::PathPartNoFolder);
    case EACCES:
    case EPERM: return Words(access == FileAccess::Read ? Msg::NoReadPermission : Msg::NoWritePermission);
    case EROFS: return Words(Msg::ReadOnlyFileSystem);
    case ENOSPC:
    case EDQUOT: return Words(Msg::NoSpace);
    case EISDIR: return Words(Msg::NameIsFolder);
    case ELOOP: return Words(Msg::TooManyLinks);
    case EFBIG: return Words(Msg::WouldBeTooLarge);
    case ENAMETOOLONG: return Words(Msg::NameTooLong);
    case EIO: return Words(Msg::InOutError);
    default: return Words(Msg::SystemError, std::to_string(error));
  }
}
