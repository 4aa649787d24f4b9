// Files read and written whole: a capped read of a plain file, and the
// replacement of a file in one atomic step, for every file the game keeps
// (INI files, ghost paths).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

enum class ReadOutcome { Read, Missing, Refused };

// The whole file into `bytes`. A file that does not exist (or a link to none)
// is Missing. Only a plain file, or a link to one, is read: a FIFO would wait
// for a writer for ever and a device such as /dev/zero never ends. Anything
// else, and a plain file that cannot be read or holds more than maxBytes, is
// Refused with the reason in `why`, in the words of the game's other messages.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& why, size_t maxBytes);

// Replaces the file at `path` by `bytes` in one atomic step: a temporary file
// beside it, flushed to the disk, renamed over it. A symbolic link is followed
// to the file at the end of its chain, which is replaced (or created, for a
// dangling link) while the links stay links. An existing entry must be a plain
// file this process may write. Returns empty on success, else why not; the
// file is then as it was, byte for byte.
std::string ReplaceWholeFile(const std::filesystem::path& path, const std::string& bytes);

// A damaged file of the player's put out of the way so that it is never lost
// and never written over: renamed to "<file>.damaged", or to the first of
// "<file>.damaged-2", "-3", ... that is free, without limit but the file
// system's. An entry already there, even a dangling link, is never replaced.
// `keptAs` is the name it was kept under; empty when it could not be moved,
// with the reason in `failure` (the file is then where it was).
struct MovedAside {
  std::filesystem::path keptAs;
  std::string failure;
};
MovedAside MoveAsideDamaged(const std::filesystem::path& file);

// Told of each file ReplaceWholeFile has replaced, with its path (the end of
// its links): a back-end whose files must still be copied to where they last
// (the page's IndexedDB) copies them as soon as they are written. Null: no one.
using FileReplacedListener = void (*)(const std::filesystem::path& file);
void SetFileReplacedListener(FileReplacedListener listener);
