// The frames file of a run: one line "<ms> <checksum>" for every frame shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/color.h"

// Written as the frames come, so that a run that stops early still shows how
// far it got. An empty name keeps no file. Two runs compare frame by frame.
class FramesFile {
public:
  // Raises EFOpenError when the file cannot be made.
  explicit FramesFile(const std::filesystem::path& file);
  FramesFile(const FramesFile&) = delete;
  FramesFile& operator=(const FramesFile&) = delete;
  ~FramesFile();

  // The line of one frame: the clock's ms and PixelChecksum of its pixels.
  void Add(int64_t ms, const std::vector<Pixel>& pixels);
  // Everything so far into the file, for a reader while the run goes on.
  void Flush();

private:
  std::filesystem::path name_;
  std::FILE* file_ = nullptr;
};
