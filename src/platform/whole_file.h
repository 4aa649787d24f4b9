// Files read and written whole: a capped read of a plain file, and the
// replacement of a file in one atomic step, for every file the game keeps
// (INI files, ghost paths).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// TooLarge is a refusal too, of a file that holds more than its kind may: told
// apart for the readers whose messages say so in their own words.
enum class ReadOutcome { Read, Missing, Refused, TooLarge };

// The whole file into `bytes`. A file that does not exist (or a link to none)
// is Missing. Only a plain file, or a link to one, is read: a FIFO would wait
// for a writer for ever and a device such as /dev/zero never ends. Anything
// else, and a plain file that cannot be read, is Refused with the reason in
// `why`, in the words of the game's other messages; one that holds more than
// maxBytes is TooLarge, with the reason in `why` too.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& why, size_t maxBytes);

// As ReadWholeFile, for a file the player hands the program on its command
// line, which may as well be a pipe (the shell's <(...)), a FIFO (whose writer
// is waited for) or a device such as /dev/null: anything but a folder is read
// to its end, and what holds more than maxBytes, /dev/zero too, is TooLarge as
// soon as it has given that much.
ReadOutcome ReadWholeStream(const std::filesystem::path& path, std::string& bytes, std::string& why, size_t maxBytes);

// Replaces the file at `path` by `bytes` in one atomic step: a temporary file
// beside it, flushed to the disk, renamed over it. A symbolic link is followed
// to the file at the end of its chain, which is replaced (or created, for a
// dangling link) while the links stay links. An existing entry must be a plain
// file this process may write. Returns empty on success, else why not; the
// file is then as it was, byte for byte.
std::string ReplaceWholeFile(const std::filesystem::path& path, const std::string& bytes);

// Whether the process with that id has ended, as far as this process can tell:
// a temporary it left is then no one's. A process of another user still runs.
bool ProcessHasEnded(long pid);

// A write beyond the largest file the system lets this process make (ulimit -f)
// would end the program by a signal, without a word and with the temporary left
// behind. Called at the start of every program that writes files: from then on
// such a write fails as any other does, with "die Datei wäre größer als erlaubt".
void ReportFileSizeLimitAsWriteError();

// A damaged file of the player's put out of the way so that it is never lost
// and never written over: renamed to "<file>.damaged", or to the first of
// "<file>.damaged-2", "-3", ... that is free, without limit but the file
// system's. An entry already there, even a dangling link, is never replaced.
// `keptAs` is the name it was kept under; empty when it could not be moved,
// with the reason in `failure` (the file is then where it was) and
// `failedBefore` true from the second time the same file could not be moved
// in this run: a file left as it is would be named at every race, once a run
// is enough.
struct MovedAside {
  std::filesystem::path keptAs;
  std::string failure;
  bool failedBefore = false;
};
MovedAside MoveAsideDamaged(const std::filesystem::path& file);

// Told of each file ReplaceWholeFile has replaced, with its path (the end of
// its links): a back-end whose files must still be copied to where they last
// (the page's IndexedDB) copies them as soon as they are written. Null: no one.
using FileReplacedListener = void (*)(const std::filesystem::path& file);
void SetFileReplacedListener(FileReplacedListener listener);
