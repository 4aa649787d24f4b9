// The game's run from start to end: start-up order, message loop, shut-down.
#include "shell/program.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <cstdio>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/message_table.h"
#include "platform/wav_file.h"
#include "platform/whole_file.h"
#include "shell/data_digest.h"
#include "shell/form1.h"
#include "shell/state_json.h"
#include "shell/state_load.h"
#include "shell/track_choice.h"
#include "world/tables.h"
#include "world/track_maps.h"

const char* const kApplicationTitle = "Plinor (c) The Plinor Developers";

namespace {

// The window's timer that --tick names (one of kTimerNames).
TTimer& TimerNamed(TForm1& form, const std::string& name) {
  for (TTimer* timer : form.Timers())
    if (timer->Name == name) return *timer;
  throw Exception("the window has no timer '" + name + "'");
}

// A folder of its own under the system's temporary folder, with a track
// folder in it, removed with everything in it at the end.
}  // namespace

class GameRun::ScratchFolder {
public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "plinor-replay.XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr)
      throw Exception("no temporary folder for the replay's race record: " + std::string(std::strerror(errno)));
    path_ = pattern;
    std::filesystem::create_directory(path_ / "track", ec);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

namespace {

// The race record goes beside the track files when the player may write
// there, else into the player's own folder (an installed game's data is
// read-only), which the game makes: now, and again when it writes the record,
// where a folder that cannot be made is reported with its reason.
void ChooseWriteFolder() {
  std::error_code ec;
  const std::filesystem::path track = ResolveGameNameIn(DataFolder(), "track");
  const std::filesystem::path probe = std::filesystem::is_directory(track, ec) ? track : DataFolder();
  if (::access(probe.c_str(), W_OK) == 0) {
    SetWriteFolder(DataFolder());
    return;
  }
  const std::filesystem::path player = PlayerDataFolder();
  std::filesystem::create_directories(player / "track", ec);
  SetWriteFolder(player, true);
}

}  // namespace

// The run's track and the folders it reads, put back as they were when the run
// ends: the autopilot and the tests run the game many times in one process.
// The player's folder is read only for a track the command line chose, so a
// run of the demo track, and above all its replay, depends on the data folder
// alone, as it always did.
class GameRun::ScopedTrackAndFolders {
public:
  explicit ScopedTrackAndFolders(const std::string& track) : savedTrack_(ChosenTrack()), savedFolders_(ReadFolders()) {
    ChooseTrack(track);
    std::vector<std::filesystem::path> folders;
    if (!track.empty()) folders.push_back(PlayerDataFolder());
    SetReadFolders(std::move(folders));
  }
  ~ScopedTrackAndFolders() {
    ChooseTrack(savedTrack_);
    SetReadFolders(savedFolders_);
  }
  ScopedTrackAndFolders(const ScopedTrackAndFolders&) = delete;
  ScopedTrackAndFolders& operator=(const ScopedTrackAndFolders&) = delete;

private:
  std::string savedTrack_;
  std::vector<std::filesystem::path> savedFolders_;
};

namespace {

// The headless run's sound; a file that cannot be written costs only itself.
void WriteSoundFile(const ProgramOptions& options) {
  SoundClip clip;
  if (options.platform.soundCapture) clip.samples = *options.platform.soundCapture;
  try {
    WriteWav(options.soundFile, clip);
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: sound file not written: %s\n", e.what());
  }
}

}  // namespace

std::vector<std::filesystem::path> DataFolderCandidates() {
  std::vector<std::filesystem::path> candidates = {std::filesystem::current_path()};
  if (const std::filesystem::path program = ProgramFolder(); !program.empty())
    candidates.push_back((program / ".." / "share" / "plinor").lexically_normal());
#ifdef PLINOR_BUILD_DATA_DIR
  candidates.push_back(PLINOR_BUILD_DATA_DIR);
#endif
  return candidates;
}

std::optional<std::filesystem::path> LocateDataFolder(const std::vector<std::filesystem::path>& candidates) {
  for (const std::filesystem::path& folder : candidates)
    if (HoldsGameData(folder)) return folder;
  return std::nullopt;
}

std::string MissingDataMessage(const std::vector<std::filesystem::path>& candidates) {
  std::string text = Words(Msg::MissingData);
  for (const std::filesystem::path& folder : candidates) {
    text += '\n';
    text += folder.string();
  }
  return text;
}

std::string MissingTrackMessage(const std::string& track, const std::vector<std::filesystem::path>& folders) {
  std::string text = Words(Msg::MissingTrack, track, ColorMapFileName(track));
  for (const std::filesystem::path& folder : folders) {
    text += '\n';
    text += folder.string();
  }
  return text;
}

std::shared_ptr<const Journal> LoadReplay(const std::filesystem::path& file) {
  auto journal = std::make_shared<Journal>(ReadJournalFile(file));
  for (const JournalEntry& entry : journal->entries) {
    if (entry.kind == JournalEntry::Tick &&
        std::find(kTimerNames.begin(), kTimerNames.end(), entry.timer) == kTimerNames.end())
      throw Exception("replay file " + file.string() + ", line " + std::to_string(entry.line) +
                      ": the window has no timer '" + entry.timer + "'");
  }
  if (journal->version != ProgramVersion())
    std::fprintf(stderr, "plinor: replay file %s was written by version %s, this is %s: it may not replay exactly\n",
                 file.string().c_str(), journal->version.c_str(), ProgramVersion());
  return journal;
}

// The start-up: everything before the message loop, in this order. A run that
// ends before its loop (no data, no such track, a refused state, the named
// ticks) leaves loops_ false with its status set.
GameRun::GameRun(const ProgramOptions& options, std::unique_ptr<Backend> backend) : options_(options) {
  // Every message from here on, the first error box too, speaks the chosen language.
  SetMessageLanguage(options.language);
  // Every back-end's writes fail with a reason under a file-size limit, whoever
  // started the run.
  ReportFileSizeLimitAsWriteError();
  // The byte cosine table exists before anything of the window.
  BuildByteCosTab();
  if (!FindDataAndTrack()) return;
  if (!SameDataAsRecorded()) return;
  ChooseRecordFolder();
  if (options.stepMs > 0) SetTimerResolution(options.stepMs);
  if (!OpenJournal(*backend)) return;
  if (!StartWindow(std::move(backend))) return;
  if (!LoadState()) return;
  StartSound();
  if (!options.ticks.empty()) {
    // Exactly the named ticks and nothing else: no clock runs, and an error in
    // one tick is reported and the next tick still comes.
    for (const std::string& name : options.ticks) Application.TickOnce(TimerNamed(*Form1, name));
    return;
  }
  loops_ = true;
}

// The data folder, named or found, and the chosen track in it; false, with the
// player told in a box of its own, when either is nowhere.
bool GameRun::FindDataAndTrack() {
  if (!options_.dataFolder.empty()) {
    SetDataFolder(options_.dataFolder);
  } else {
    const std::vector<std::filesystem::path> candidates = DataFolderCandidates();
    const std::optional<std::filesystem::path> found = LocateDataFolder(candidates);
    if (!found) {
      ShowMessageWithoutWindow(kApplicationTitle, MissingDataMessage(candidates), !options_.platform.headless);
      status_ = 1;
      return false;
    }
    SetDataFolder(*found);
  }
  trackAndFolders_ = std::make_unique<ScopedTrackAndFolders>(options_.track);
  // A chosen track that is nowhere ends the program before its window opens.
  if (!options_.track.empty() && !FindGameFile(ColorMapFileName(options_.track))) {
    ShowMessageWithoutWindow(kApplicationTitle, MissingTrackMessage(options_.track, SearchedFolders()),
                             !options_.platform.headless);
    status_ = 2;
    return false;
  }
  return true;
}

// The data line a recording gets: the run's track and its data's digest.
std::string GameRun::DataLine() const {
  return FormatJournalDataLine(RaceTrackName(), GameDataDigest(SearchedFolders()));
}

// A recording replays only on the data it was played on: on a track built
// since, or other pictures, it would go its own way and end in another state.
// A recording without a data line (of an older version) is taken as it is.
bool GameRun::SameDataAsRecorded() {
  const std::shared_ptr<const Journal>& replay = options_.platform.replay;
  if (!replay || replay->dataDigest.empty()) return true;
  const std::string here = GameDataDigest(SearchedFolders());
  if (replay->dataTrack == RaceTrackName() && replay->dataDigest == here) return true;
  std::fprintf(stderr,
               "plinor: this recording was made with other game data (track %s, data %s; here track %s, data %s); "
               "it cannot replay here\n",
               replay->dataTrack.c_str(), replay->dataDigest.c_str(), RaceTrackName().c_str(), here.c_str());
  status_ = 2;
  return false;
}

// A replay closes the window as the recorded run did, and with it writes a
// race record: that goes to a folder of its own, not over the player's.
void GameRun::ChooseRecordFolder() {
  if (options_.platform.replay) {
    replayRecords_ = std::make_unique<ScratchFolder>();
    SetWriteFolder(replayRecords_->Path());
  } else {
    ChooseWriteFolder();
  }
}

// The journal of --record; false when its file cannot be made.
bool GameRun::OpenJournal(const Backend& backend) {
  if (options_.recordFile.empty()) return true;
  try {
    journal_ =
        std::make_unique<JournalWriter>(options_.recordFile, ProgramVersion(), backend.KeepsBoxesOpen(), DataLine());
  } catch (const Exception& e) {
    std::fprintf(stderr, "plinor: %s\n", e.what());
    status_ = 2;
    return false;
  }
  return true;
}

// The application on its back-end and the window in it; false after a failed
// window start-up, whose box the loop still shows.
bool GameRun::StartWindow(std::unique_ptr<Backend> backend) {
  Application.SetBackend(std::move(backend));
  Application.Initialize();
  Application.Title = kApplicationTitle;
  Application.SetJournal(journal_.get());
  applicationSet_ = true;

  // A failed start-up has been reported in the error box by now; nothing of the
  // game runs on what it did not create. The box stays in the window until the
  // player closes it (the loop shows it), and then the program ends.
  const bool started = Application.CreateForm(Form1);
  // A player's best times live in the player's folder; a headless run keeps
  // none unless told where, so that no test or tool touches the player's.
  // The ghosts' choice lives beside them; --ghost sets it for this run.
  if (Form1 != nullptr) {
    Game& game = Form1->TheGame;
    game.bests.folder = options_.platform.headless ? options_.bestTimesFolder : PlayerDataFolder();
    game.ghosts.shown = options_.ghost ? *options_.ghost : ReadGhostChoice(game.bests.folder);
    game.countdown.enabled = options_.countdown;
    game.smooth.enabled = options_.smooth;
    // Asked at every refresh the back-end has (none headless without
    // --refresh-hz), so that smooth motion turned on later draws at once.
    Application.SetRefreshHandler([] { return Form1 != nullptr ? Form1->TheGame.Refresh() : nullptr; });
  }
  if (!started) {
    status_ = 1;
    loops_ = true;
  }
  return started;
}

// A saved state replaces what the start-up gave, before anything runs on it;
// a state that cannot be taken as it is ends the program without running.
bool GameRun::LoadState() {
  if (options_.loadStateFile.empty()) return true;
  try {
    LoadGameStateFile(Form1->TheGame.state, *Form1->TheGame.dib, options_.loadStateFile);
  } catch (const Exception& e) {
    stateRefusal_ = e.what();
    std::fprintf(stderr, "plinor: %s\n", e.what());
    status_ = 2;
    return false;
  }
  // The title menu runs exactly while no race does.
  Form1->menu.SetEnabled(!Form1->TheGame.state.RaceActive);
  return true;
}

// The sound comes after the window's start-up and any loaded state, so the
// observer's first step sees the state the game really starts from. A sound
// device opens only once the first frame is on the screen: the player sees
// the game sooner, and the first sound comes later than that anyway.
void GameRun::StartSound() {
  Backend* shown = Application.GetBackend();
  if (shown->OpensAudioLate()) {
    StartGameSoundUnconnected(Form1->TheGame, options_.mute, options_.volume);
    Application.AfterFirstFrame([shown] { ConnectGameSound(Form1->TheGame, shown->Audio()); });
  } else {
    StartGameSound(Form1->TheGame, shown->Audio(), options_.mute, options_.volume);
  }
}

GameRun::~GameRun() {
  if (applicationSet_) Finish();
}

bool GameRun::Step() { return loops_ && Application.Step(); }

void GameRun::WaitForNext() {
  if (loops_) Application.WaitForNext();
}

int GameRun::Finish() {
  if (!applicationSet_) return status_;
  applicationSet_ = false;
  loops_ = false;
  // A handler may have set the status: a race record that could not be written.
  if (status_ == 0) status_ = Application.ExitCode;

  if (status_ != 2 && !options_.stateFile.empty() && Form1 != nullptr)
    WriteGameStateJson(Form1->TheGame.state, Form1->TheGame.dib.get(), options_.stateFile);
  if (status_ != 2 && !options_.soundFile.empty()) WriteSoundFile(options_);
  Application.Reset();
  Form1 = nullptr;
  journal_.reset();  // the journal closes after the application, with everything in it
  return status_;
}

Game* RunningGame() { return Form1 != nullptr ? &Form1->TheGame : nullptr; }

int RunGame(const ProgramOptions& options, std::unique_ptr<Backend> backend) {
  GameRun run(options, std::move(backend));
  while (run.Step()) run.WaitForNext();
  return run.Finish();
}
