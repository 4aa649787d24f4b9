// The game's run from start to end, in the one order that matters: the byte
// cosine table, the platform, the window and its start-up, the message loop.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/journal.h"
#include "shell/options.h"
#include "shell/player_settings.h"

class Game;

// The application title: the game's name and a credit to its makers.
extern const char* const kApplicationTitle;

// Runs the game on the given back-end to its end (a GameRun stepped until it
// ends); returns the exit status: 1 when the start-up failed, after its error box was closed; 2 when the state to load
// was refused or the --record file cannot be written (the message on standard
// error, nothing run, no state written), or when the chosen track's colour map
// is in none of the folders searched (MissingTrackMessage, before the window opens).
// With a track chosen (options.track) the game shows and races it, and game
// names missing from the data folder are read from the player's folder
// (PlayerDataFolder) too; without one, only the data folder is read. Both hold
// for this run only.
// With ticks named, their handlers run once each instead of the message loop.
int RunGame(const ProgramOptions& options, std::unique_ptr<Backend> backend);

// Where a run keeps the player's files (the best times, the ghosts, options.ini):
// the player's folder, or headless the folder --best-times names (empty: none).
std::filesystem::path PlayerFilesFolder(const ProgramOptions& options);

// The settings a run plays with: those options.ini remembers, with every one
// the command line gives over them, for this run only.
PlayerSettings RunSettings(const PlayerSettings& remembered, const ProgramOptions& options);

// One run of the game, for a host that steps the message loop itself (a page
// that calls back once an animation frame) instead of RunGame's loop. The
// constructor does the start-up; Step and WaitForNext are the application's;
// Finish writes the files the options name, ends the application and gives
// the exit status (as RunGame returns it). One run at a time.
class GameRun {
public:
  GameRun(const ProgramOptions& options, std::unique_ptr<Backend> backend);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // False once the run is over (at once for a run that ended in its start-up).
  bool Step();
  void WaitForNext();
  int Finish();
  // Why the state to load was refused (status 2, told on standard error as
  // well); empty when it was taken or none was named.
  const std::string& StateRefusal() const { return stateRefusal_; }

private:
  class ScratchFolder;
  class ScopedTrackAndFolders;
  // The start-up's steps, in the order the constructor takes them; each false
  // one ends the run before its loop with status_ set.
  bool FindDataAndTrack();
  bool SameDataAsRecorded();
  std::string DataLine() const;
  void ChooseRecordFolder();
  bool OpenJournal(const Backend& backend);
  bool StartWindow(std::unique_ptr<Backend> backend);
  bool LoadState();
  void StartSound();

  ProgramOptions options_;
  std::filesystem::path playerFiles_;  // PlayerFilesFolder
  PlayerSettings remembered_;          // options.ini as the run found it
  PlayerSettings settings_;            // RunSettings
  std::unique_ptr<ScopedTrackAndFolders> trackAndFolders_;
  std::unique_ptr<ScratchFolder> replayRecords_;
  std::unique_ptr<JournalWriter> journal_;
  std::string stateRefusal_;
  int status_ = 0;
  bool applicationSet_ = false;  // the application holds the back-end: Finish ends it
  bool loops_ = false;           // the message loop runs (a start-up that failed shows its box)
};

// The game of the run under way, from its window's start-up to the run's
// Finish; null outside a run. For a host or a tool that reads the game as it runs.
Game* RunningGame();

// Where the game looks for its data when the command line names no folder, in
// this order: the working directory, the installed data beside the program
// (<program's folder>/../share/plinor), the build tree's data folder.
std::vector<std::filesystem::path> DataFolderCandidates();

// The first candidate that holds the game's data, if any.
std::optional<std::filesystem::path> LocateDataFolder(const std::vector<std::filesystem::path>& candidates);

// What the player is told when no candidate holds the data: every folder tried.
std::string MissingDataMessage(const std::vector<std::filesystem::path>& candidates);

// What the player is told when the chosen track's colour map is in none of
// the folders searched: the track, its colour map's name and every folder.
std::string MissingTrackMessage(const std::string& track, const std::vector<std::filesystem::path>& folders);

// Reads a journal for --replay and checks that it names only this window's
// timers; a journal of another version replays with a warning on standard
// error. A file that cannot be read or taken raises Exception naming the file
// and, for a bad line, its number.
std::shared_ptr<const Journal> LoadReplay(const std::filesystem::path& file);
