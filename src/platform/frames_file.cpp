// The frames file: a checksum line for every frame a run shows.
#include "platform/frames_file.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/errors.h"
#include "platform/image_out.h"

// An empty name leaves file_ null, which turns Add, Flush and the destructor into no-ops; an
// existing file is emptied.
FramesFile::FramesFile(const std::filesystem::path& file) : name_(file) {
  if (file.empty()) return;
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) throw EFOpenError("cannot write the frames file " + file.string() + ": " + std::strerror(errno));
}

FramesFile::~FramesFile() {
  if (!file_) return;
  // Asked before fclose, which ends the stream; an earlier failed write need not make fclose fail
  // too.
  const bool failed = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 || failed)
    std::fprintf(stderr, "frames file %s not completely written\n", name_.string().c_str());
}

void FramesFile::Add(int64_t ms, const std::vector<Pixel>& pixels) {
  if (!file_) return;
  // The checksum is zero-padded to 16 hex digits, so 0x2a becomes fourteen zeros and 2a.
  std::fprintf(file_, "%" PRId64 " %016" PRIx64 "\n", ms, PixelChecksum(pixels.data(), pixels.size()));
}

void FramesFile::Flush() {
  if (file_) std::fflush(file_);
}
