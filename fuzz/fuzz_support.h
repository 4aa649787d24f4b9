// Small helpers shared by the fuzz targets: a failed property stops the run
// with a message (libFuzzer then keeps the input as a crash), and a scratch
// folder in memory for targets that go through files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A property of the code under test that did not hold: print it and abort, so
// the input is saved as a finding like any sanitizer report.
#define FUZZ_CHECK(condition, what)                                                                 \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "fuzz check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, #condition, \
                   std::string(what).c_str());                                                      \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (false)

namespace fuzz {

// A fresh folder for this process, removed when it ends normally. It lies in
// $PLINOR_FUZZ_SCRATCH when that is set (scripts/fuzz.sh points it into
// /dev/shm and clears it after a crash too), else in /dev/shm when there is
// one, so that a target writing a file per input never waits for a disk, else
// in the system's temporary folder.
inline const std::filesystem::path& ScratchFolder() {
  // Made once and never destroyed, so the exit handler can still use it.
  static const std::filesystem::path* const folder = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (const char* given = std::getenv("PLINOR_FUZZ_SCRATCH"); given != nullptr && *given != '\0') {
      base = given;
    } else if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
      base = std::filesystem::temp_directory_path();
    }
    auto* made = new std::filesystem::path(base / ("plinor_fuzz_" + std::to_string(::getpid())));
    std::filesystem::remove_all(*made, ec);
    std::filesystem::create_directories(*made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

// A 64-bit FNV-1a hash of the input: a repeatable way to take small decisions
// (which key to write, where to draw) from the bytes without giving up any of them.
inline uint64_t Hash(const uint8_t* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

}  // namespace fuzz
