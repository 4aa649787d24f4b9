// A throw-away folder for tests and benchmarks: fresh, uniquely named under the
// system's temporary folder, optionally the game's data folder while it lives.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"

class TempFolder {
public:
  // AsDataFolder: game names resolve in this folder until it is removed; the
  // data folder set before is put back then, so later tests see it unchanged.
  enum Use { Scratch, AsDataFolder };

  explicit TempFolder(const std::string& tag, Use use = Scratch) : root_(FreshPath(tag)) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);  // left by an earlier process with the same id
    std::filesystem::create_directories(root_);
    if (use == AsDataFolder) {
      saved_ = DataFolder();
      restore_ = true;
      SetDataFolder(root_);
    }
  }
  ~TempFolder() {
    if (restore_) SetDataFolder(saved_);
    std::error_code ignored;  // a destructor must not throw; a leftover folder harms no test
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // Writes the bytes at a path relative to the folder, making its parent
  // folders and replacing an older file; returns the full path. A file that
  // cannot be written throws, so a test never runs on input it did not get.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("test file " + file.string() + " cannot be written");
    return file;
  }
  std::filesystem::path Write(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const {
    return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Bytes written out in the call, e.g. {'B', 'M', 1, 2} or {} for an empty file.
  std::filesystem::path Write(const std::filesystem::path& relative, std::initializer_list<uint8_t> bytes) const {
    return Write(relative, std::span<const uint8_t>(bytes.begin(), bytes.size()));
  }

private:
  // Tag, process id and a count: tests of one program and programs running
  // side by side never share a folder.
  static std::filesystem::path FreshPath(const std::string& tag) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("plinor_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  }

  std::filesystem::path root_;
  std::filesystem::path saved_;
  bool restore_ = false;
};
