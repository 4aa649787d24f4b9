// A track's files on disk: written under temporary names beside their places
// and put in place as one set only when all of them are ready, the names a
// new track may not take, and outside text made safe to write into a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/track_names.h"

// Files written first under temporary names beside the files they are to
// replace. PutInPlace renames each over its target, in the order they were
// added, so a reader never sees a half-written file; when one cannot be put in
// place the targets before it get their old files back, so the old set stays
// whole. Whatever was not put in place is removed when the set goes.
class StagedFiles {
public:
  StagedFiles() = default;
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Adds a file to the set: it is to be written at `temporary`, in the folder of
  // `target`. Returns `temporary`.
  std::filesystem::path Add(std::filesystem::path temporary, std::filesystem::path target);

  // Flushes every temporary file to the disk and renames each over its target,
  // in order. Raises Exception naming the file at fault when one cannot be
  // flushed or put in place (a folder in its place, say); every target is then
  // as it was before.
  void PutInPlace();

private:
  struct Entry {
    std::filesystem::path temporary, target;
    std::filesystem::path kept;  // a second name for the old target while the set goes in; empty: none
  };
  void KeepOld(Entry& entry);
  void GiveBack(size_t count);
  std::vector<Entry> entries_;
};

// A name, unique to this run, under which a track's files are written and
// raced before they replace the track's own: a track name (IsTrackName), as
// the game races only those, beginning with kStagingPrefix, which no
// description may give (RefusedTrackName, IsStagingName).
std::string StagingName();

// Removes from `out` the files a build left when it was killed before its end
// (no destructor ran): every file under a StagingName (in any letter case) of a
// process that is no longer there, and the second names StagedFiles keeps for
// the old files. A running build's files and anything else stay.
void RemoveLeftStaging(const std::filesystem::path& out);

// The names of the shipped tracks, as their descriptions give them.
std::vector<std::string> ShippedTrackNames();

// Why a track built from a description may not take its name: it begins as
// the builder's own staging names (kStagingPrefix), it is a shipped track's
// or its settings file would be a file the game keeps (the race record), in
// any letter case; the folder `out` the track goes to holds another
// track whose name differs only in letter case (the two would share a settings
// file); or the track goes to the player's folder (`out` is not `data`) while
// the data folder holds a track of that name, which the game would race in its
// place. Empty when the name may be taken; a track written before under the
// same name may be built again.
std::string RefusedTrackName(const std::string& name, const std::filesystem::path& out,
                             const std::filesystem::path& data);

// Text from outside (a file's name, a word of a description) as it may go into
// a line of a file: control characters, line ends among them, written as \xNN,
// so they cannot start a line of their own.
std::string OneLine(std::string_view text);
