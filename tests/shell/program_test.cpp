// The program's run: the byte cosine table comes before the window, a failed
// start-up ends with status 1, a good one runs the loop and leaves its state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/app_test_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "race/race_files.h"
#include "scoped_env.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "shell/state_load.h"
#include "shell/track_choice.h"
#include "temp_folder.h"
#include "world/tables.h"

namespace {

// Notes what the byte cosine table held when the window was made.
class OrderCheckingBackend : public ScriptedBackend {
public:
  // The value goes to a double of the test's, because the back-end is handed over to RunGame and
  // is gone by the time the test looks. That double has to outlive the run.
  explicit OrderCheckingBackend(double* halfTurnCosine) : halfTurnCosine_(halfTurnCosine) {}
  // The table is read before the base class makes the window. Entry 128 is half of a byte's 256
  // steps, half a turn, whose cosine is -1.
  void CreateWindow(const std::string& caption, int left, int top, int w, int h) override {
    *halfTurnCosine_ = ByteCosTab[128];
    ScriptedBackend::CreateWindow(caption, left, top, w, h);
  }

private:
  double* halfTurnCosine_;
};

// A window's run reads the player's folder: here one of the test's own, so
// that what the machine's player keeps (options.ini's language, say) never
// reaches the runs and their messages.
class Program : public AppTest {
protected:
  // Declared before env_, which takes its path from it. Members end in reverse order, so the
  // environment variable goes back before the folder does.
  TempFolder player_{"program_player"};
  ScopedEnv env_{"XDG_DATA_HOME", player_.Root().string()};
};

// A file that is missing or cannot be opened gives an empty string and no error, so a test that
// needs the file to exist has to check for that itself.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(Program, ByteCosineTableComesBeforeTheWindowAndAFailedStartEndsWithOne) {
  DataFixture data;  // no pictures at all
  // The table is global and an earlier test may have filled it. Zeroing it first means that the -1
  // expected below can only come from this run's start-up.
  for (double& v : ByteCosTab) v = 0;
  double halfTurnCosine = 0;
  auto backend = std::make_unique<OrderCheckingBackend>(&halfTurnCosine);
  // Without this the run would wait in its error box for a key, as the next test shows.
  backend->keepBoxesOpen = false;
  ProgramOptions options;
  options.dataFolder = data.Root();
  ::testing::internal::CaptureStderr();
  // The back-end is moved in, so RunGame owns and destroys it; the pointer must not be used
  // afterwards.
  EXPECT_EQ(RunGame(options, std::move(backend)), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(kApplicationTitle) + ": Datei gfx\\Player.bmp kann nicht geöffnet werden.\n");
  // Still 0 would mean that no window was made or that the table was empty at that moment.
  EXPECT_EQ(halfTurnCosine, -1.0);
}

// Keeps what the window showed past the end of the program, which destroys the back-end.
class WitnessBackend : public ScriptedBackend {
public:
  // The starting values are ones that a finished run does not leave, so a back-end that was never
  // destroyed shows up as clock -1 and not shown.
  struct Seen {
    int64_t clockMs = -1;
    bool shown = false;
    std::vector<std::string> boxes;
  };
  explicit WitnessBackend(Seen* seen) : seen_(seen) {}
  // The body of a destructor runs before the base class is torn down, so the clock, the shown flag
  // and the list of boxes can still be read here.
  ~WitnessBackend() override { *seen_ = {clockMs, shown, BoxChanges()}; }

private:
  // Not owned: the test declares its Seen before the back-end, so it is still there when the
  // back-end ends.
  Seen* seen_;
};

TEST_F(Program, AFailedStartKeepsItsErrorBoxInTheWindowUntilClosedAndThenEndsWithOne) {
  DataFixture data;  // no pictures at all
  WitnessBackend::Seen seen;
  auto backend = std::make_unique<WitnessBackend>(&seen);
  // Far beyond the last key, so a run that ends at 700 was ended by the key and not by the clock
  // running out.
  backend->endMs = 100000;
  // The left arrow must not close the box. Enter at 700 does, and the clock seen at the end tells
  // the two apart: 300 would mean that the arrow had closed it.
  backend->Add(300, BackendEvent::KeyDown, VK_LEFT);  // into the box
  backend->Add(700, BackendEvent::KeyDown, VK_RETURN);
  ProgramOptions options;
  options.dataFolder = data.Root();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options, std::move(backend)), 1);
  // Kept without the line end, because standard error adds one and the box does not.
  const std::string message = std::string(kApplicationTitle) + ": Datei gfx\\Player.bmp kann nicht geöffnet werden.";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + "\n");
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.clockMs, 700) << "the program ended with the box";
  // A list of exactly one entry, so both a missing box and a second one fail.
  EXPECT_EQ(seen.boxes, std::vector<std::string>{"0 " + message}) << "and showed nothing else";
}

// The game's data with the demo track, and the player's own folder, empty, in
// $XDG_DATA_HOME/plinor for as long as the test runs.
struct DataAndPlayer {
  DataFixture data;
  // The two members below take their paths from this folder, so it has to be declared before them.
  TempFolder xdg{"xdg"};
  ScopedEnv env{"XDG_DATA_HOME", xdg.Root().string()};
  std::filesystem::path player = xdg.Root() / "plinor";

  DataAndPlayer() {
    data.WriteCatalogue();
    data.WriteTrackMaps("Demo", 7);
    // Three laps, the number that the tests below look for as LapCount when a race has read these
    // settings.
    data.Write("track/demo.ini", RaceSettings(3));
    // The path above is only a name until this makes the folder, which the tests then fill as they
    // need.
    std::filesystem::create_directories(player);
  }

  // A headless run of `ms` with Enter pressed on the title menu (Start), its state left in end.json.
  ProgramOptions EnterRun(const std::string& track, int64_t ms = 1500) const {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.track = track;
    options.stateFile = data.Root() / "end.json";
    options.platform.headless = true;
    options.platform.runMs = ms;
    // Enter goes down at 100 ms and up at 160. A run shorter than 100 ms therefore ends in the
    // title menu, while the default of 1500 ms leaves time for the race to start.
    options.platform.inputFile = data.Write("enter.txt", "100 down Enter\n160 up Enter\n");
    return options;
  }
};

TEST_F(Program, AChosenTrackFromThePlayersFolderShowsAtTheStartAndIsRacedOnStart) {
  DataAndPlayer folders;
  // The demo track's four files under another name; its maps with another
  // byte, so the frames tell which maps were read.
  const std::filesystem::path data = folders.data.Root();
  // The maps lie under "Track" and the settings under "track". Where the file system ignores case,
  // the second call finds the folder already there, which is no error.
  std::filesystem::create_directories(folders.player / "Track");
  std::filesystem::create_directories(folders.player / "track");
  std::filesystem::copy_file(data / "Track" / "Demoz.bmp", folders.player / "Track" / "Copyz.bmp");
  // The settings are in lower case although the track is chosen as "Copy"; the race must find them
  // all the same.
  std::filesystem::copy_file(data / "track" / "demo.ini", folders.player / "track" / "copy.ini");
  TempFolder maps("copy_maps");
  // Every byte is 9, so it does not matter where in the map the probe reads: it gets 9 + 10 = 19.
  // The demo track's maps hold 7 and would give 17.
  const std::string bytes(1078 + 1048576, char(9));
  for (const char* suffix : {"G.bmp", "H.bmp"})
    std::filesystem::copy_file(maps.Write(std::string("Copy") + suffix, bytes),
                               folders.player / "Track" / (std::string("Copy") + suffix));
  // The demo track's settings gone: the race reads Copy's alone.
  std::filesystem::remove(data / "track" / "demo.ini");

  // The first run ends before Enter at 100 ms and shows the chosen track in the menu; the second
  // goes on into the race. Both write the same state file, each read before the next run starts.
  for (const int64_t ms : {int64_t(60), int64_t(1500)}) {
    const ProgramOptions options = folders.EnterRun("Copy", ms);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no error box";
    const std::string json = Contents(options.stateFile);
    EXPECT_NE(json.find("\"TrackName\": \"Copy\","), std::string::npos) << ms << json;
    EXPECT_NE(json.find("\"ProbeAhead\": 19,"), std::string::npos) << "Copy's maps (byte 9 + 10): " << json;
    EXPECT_NE(json.find(ms < 100 ? "\"RaceActive\": false," : "\"RaceActive\": true,"), std::string::npos) << ms << json;
    // The lap count is checked only once a race has read the settings. Its 3 comes from copy.ini,
    // since demo.ini is gone.
    if (ms > 100) {
      EXPECT_NE(json.find("\"LapCount\": 3,"), std::string::npos) << json;
    }
  }
  // The choice is kept outside the run's own objects, so the run has to put it back, or the next
  // run in this process would inherit it.
  EXPECT_EQ(ChosenTrack(), "") << "the choice holds for its run only";
  EXPECT_EQ(ReadFolders(), std::vector<std::filesystem::path>{}) << "so do the read folders";
  EXPECT_FALSE(std::filesystem::exists(folders.player / "track" / "last.ini")) << "the record stays in the data folder";
}

TEST_F(Program, ThePlayersFolderIsReadOnlyForAChosenTrack) {
  DataAndPlayer folders;
  // Settings only in the player's folder: the demo track races from there
  // only when the command line names it.
  std::filesystem::remove(folders.data.Root() / "track" / "demo.ini");
  // Folder and file are spelled differently from "track" and "demo.ini" on purpose: the lookup
  // must not depend on the case of letters.
  std::filesystem::create_directories(folders.player / "TRACK");
  // The stream is a temporary and closes at the end of this statement, so the settings are on disk
  // before the first run. Two laps tell them apart from the three of the removed file.
  std::ofstream(folders.player / "TRACK" / "Demo.ini") << RaceSettings(2);
  // Without a choice the name stays "demo" and Enter starts no race, since the data folder has no
  // settings. With one, the name is kept as typed, "demo" or "Demo", and the race starts.
  const struct {
    std::string track;
    std::string trackName;
    bool races;
  } cases[] = {{"", "demo", false}, {"demo", "demo", true}, {"Demo", "Demo", true}};
  for (const auto& c : cases) {
    const ProgramOptions options = folders.EnterRun(c.track);
    ::testing::internal::CaptureStderr();
    // The status is not looked at here; the state and the text on standard error tell whether the
    // race started.
    RunGame(options, MakeHeadlessBackend(options.platform));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string json = Contents(options.stateFile);
    EXPECT_NE(json.find("\"TrackName\": \"" + c.trackName + "\","), std::string::npos) << c.track << json;
    EXPECT_NE(json.find(c.races ? "\"RaceActive\": true," : "\"RaceActive\": false,"), std::string::npos)
        << c.track << json;
    if (c.races) {
      EXPECT_NE(json.find("\"LapCount\": 2,"), std::string::npos) << c.track << json;
      EXPECT_EQ(errors, "") << c.track;
    } else {
      EXPECT_NE(errors.find(": 'Schlüssel existiert nicht' ist kein gültiger Integerwert "
                            "(track\\demo.ini: die Datei existiert nicht).\n"),
                std::string::npos)
          << errors;
    }
  }
}

TEST_F(Program, AChosenTrackFoundNowhereEndsWithTwoBeforeTheWindowNamingItAndTheFolders) {
  DataAndPlayer folders;
  const ProgramOptions options = folders.EnterRun("Nowhere");
  // No cosine is 5, so a window made at any time would replace it with a value between -1 and 1.
  double windowMade = 5;  // the byte cosine table's value once a window is made
  ::testing::internal::CaptureStderr();
  // This back-end is passed in place of the headless one because it notices a window being made.
  EXPECT_EQ(RunGame(options, std::make_unique<OrderCheckingBackend>(&windowMade)), 2);
  // The folders are named in the order of the search, the data folder first and then the player's.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string(kApplicationTitle) + ": Keine Strecke Nowhere (Track\\NowhereG.bmp) gefunden. Gesucht in:\n" +
                folders.data.Root().string() + "\n" + folders.player.string() + "\n");
  EXPECT_EQ(windowMade, 5) << "no window";
  EXPECT_FALSE(std::filesystem::exists(options.stateFile));
}

TEST_F(Program, AGoodStartRunsTheFramesAndLeavesTheState) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  ProgramOptions options;
  options.dataFolder = data.Root();
  options.stateFile = data.Root() / "state.json";
  options.platform.headless = true;
  options.platform.runMs = 200;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no error box";
  std::ifstream in(options.stateFile);
  std::stringstream json;
  json << in.rdbuf();
  // 17 can only come from the map's bytes of 7, so at least one frame was run and read the map.
  EXPECT_NE(json.str().find("\"ProbeAhead\": 17,"), std::string::npos)
      << "a frame sampled the height map (byte 7 + 10): " << json.str();
  EXPECT_NE(json.str().find("\"Horizon\": -40,"), std::string::npos);
}

TEST_F(Program, ALoadedStateRunsTheNamedTicksOrElseTheClock) {
  struct Case {
    std::vector<std::string> ticks;
    int64_t runMs;
  };
  // Either way the frame wraps the loaded position into the map and samples
  // the height map there (byte 7 + 10) instead of the loaded probe.
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  // Each value checks something different: PosX lies outside the map, ProbeLeft has to be replaced
  // by a fresh sample, and Energy has to survive.
  const std::filesystem::path loaded = data.Write("in.json", R"({"PosX": -5, "ProbeLeft": 3, "Energy": 77})");
  // One painting, two paintings and 200 ms on the clock must agree. A second painting finds the
  // position already wrapped and must not move it again.
  for (const Case& c : {Case{{"Painting"}, 0}, Case{{"Painting", "Painting"}, 0}, Case{{}, 200}}) {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.loadStateFile = loaded;
    options.stateFile = data.Root() / "out.json";
    options.ticks = c.ticks;
    options.platform.headless = true;
    options.platform.runMs = c.runMs;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string json = Contents(options.stateFile);
    // -5 + 262144 = 262139: the position comes back in at the far side of the map.
    EXPECT_NE(json.find("\"PosX\": 262139,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"ProbeLeft\": 17,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"Energy\": 77,"), std::string::npos) << "loaded";
    // The file does not name EnergyMax, so loading a state changes only the variables that it
    // lists.
    EXPECT_NE(json.find("\"EnergyMax\": 1000,"), std::string::npos) << "kept from the start-up";
  }
}

// The title menu runs exactly while no race does: a loaded state that races
// stops it before anything runs, one in the menu leaves it running.
TEST_F(Program, ALoadedStateRunsTheTitleMenuExactlyWithoutARace) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  for (const bool racing : {true, false}) {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.loadStateFile = data.Write("in.json", racing ? R"({"RaceActive": true})" : R"({"RaceActive": false})");
    options.platform.headless = true;
    options.platform.runMs = 0;
    ::testing::internal::CaptureStderr();
    // GameRun is used directly instead of RunGame, so that the test can look at the form between
    // start-up and the end. Step is not called, so the menu's timer is seen just as the loading
    // left it.
    GameRun run(options, MakeHeadlessBackend(options.platform));
    // The next lines go through this pointer, so the test stops here if the start-up made no form.
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->TheGame.state.RaceActive, racing);
    EXPECT_EQ(Form1->menu.Enabled(), !racing) << (racing ? "a race" : "the menu");
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

TEST_F(Program, ARefusedStateEndsWithTwoBeforeAnythingRunsAndWritesNoState) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  const std::filesystem::path wrongType = data.Write("wrong.json", R"({"Speed": "fast"})");
  const std::filesystem::path missing = data.Root() / "missing.json";
  // A state larger than the cap is refused even when it is a state: read no further.
  const std::filesystem::path large = data.Write("large.json", std::string(kMaxStateBytes - 1, ' ') + "{}");
  // One case for each way to fail: a value of the wrong type, no file, a folder, a file over the
  // cap and a device whose bytes never end. The last must be refused for what it is, since reading
  // it to its end would not finish.
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {wrongType, "plinor: " + wrongType.string() + ": Speed must be an integer, not a text\n"},
      {missing, "plinor: the state file " + missing.string() + " cannot be read\n"},
      {data.Root(), "plinor: the state file " + data.Root().string() + " cannot be read (der Name gehört einem Ordner)\n"},
      {large, "plinor: the state file " + large.string() + " cannot be read (die Datei ist größer als 64 KiB)\n"},
      {"/dev/zero", "plinor: the state file /dev/zero cannot be read (keine gewöhnliche Datei)\n"},
  };
  for (const auto& [file, message] : cases) {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.loadStateFile = file;
    options.stateFile = data.Root() / "out.json";
    // With a tick and a state file asked for, a run that went on after the refusal would leave
    // out.json behind.
    options.ticks = {"Painting"};
    options.platform.headless = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), message);
    EXPECT_FALSE(std::filesystem::exists(options.stateFile));
  }
}

// A state one step before the finish line whose track name climbs out of the
// player's folder, with a NUL to cut off the file's ending and line ends to
// add lines of its own: the finish would write the best times over the file
// it names. The state is refused by name before anything runs, and nothing
// outside the game's folders is touched.
TEST_F(Program, AStateNamingATrackOutsideTheGamesFoldersIsRefusedAndWritesNothing) {
  DataFixture data;
  data.WriteCatalogue();
  // Every byte of the height map the finish line's (code 193 = byte 183 + 10).
  data.WriteTrackMaps("Demo", 183);
  const std::filesystem::path victim = data.Write("victim/profile.sh", "echo mine\n");
  // The beginning shared by both states. The strings below add only the name and the closing
  // brace, so nothing but TrackName differs between the refused state and the accepted one.
  const std::string finishing =
      R"({"RaceActive": true, "LapCount": 0, "Lap": 0, "LapCrossings": 0, "Checkpoint": 7,
          "CheckpointClock": 1234, "TrackName": )";
  // The raw string keeps the backslashes, so the file holds the escapes as text, and the NUL and
  // the line ends appear only when the JSON is read.
  const std::filesystem::path attack =
      data.Write("attack.json", finishing + R"("../../victim/profile.sh\u0000\n[Evil]\nrm=-rf"})");
  const std::filesystem::path plain = data.Write("plain.json", finishing + R"("demo"})");
  // Both states run with the same folders and ticks, so a different outcome can only come from the
  // state.
  auto run = [&](const std::filesystem::path& state) {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.loadStateFile = state;
    options.stateFile = data.Root() / "out.json";
    options.bestTimesFolder = data.Root() / "player";
    options.ticks = {"Painting", "Timer1"};
    options.platform.headless = true;
    // Removed before each run, so a file found afterwards was written by that run.
    std::filesystem::remove(options.stateFile);
    return RunGame(options, MakeHeadlessBackend(options.platform));
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(attack), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "plinor: " + attack.string() + ": TrackName must be a track name of " + TrackNameRule() + ", not a text\n");
  EXPECT_EQ(Contents(victim), "echo mine\n");
  EXPECT_FALSE(std::filesystem::exists(data.Root() / "out.json"));
  // The folder for best times is not even created when the state is refused.
  EXPECT_FALSE(std::filesystem::exists(data.Root() / "player"));
  // The same state with the game's own name finishes there and keeps its best
  // times in the player's folder: the refusal above is the name's alone.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run(plain), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(kApplicationTitle) + ": GAME OVER\n");
  // The path follows the track's name, best/demo.ini for "demo", which is why the name has to be
  // checked before a finish can write there.
  EXPECT_TRUE(std::filesystem::is_regular_file(data.Root() / "player" / "best" / "demo.ini"));
  EXPECT_EQ(Contents(victim), "echo mine\n");
}

// A host that shows no standard error (the page) tells the player from the run
// why the state was refused; a state taken, or none, leaves nothing to tell.
TEST_F(Program, TheRunKeepsWhyItsStateWasRefused) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  const std::filesystem::path wrongType = data.Write("wrong.json", R"({"Speed": "fast"})");
  const std::filesystem::path unknown = data.Write("unknown.json", R"({"NoSuchVariable": 1})");
  const std::filesystem::path taken = data.Write("taken.json", R"({"Speed": 5})");
  // File, status and the text kept by the run. That text has neither the "plinor: " in front nor
  // the line end that standard error gets. The last row has no state file at all and must end like
  // an accepted one.
  const std::vector<std::tuple<std::filesystem::path, int, std::string>> cases = {
      {wrongType, 2, wrongType.string() + ": Speed must be an integer, not a text"},
      {unknown, 2, unknown.string() + ": unknown variable 'NoSuchVariable'"},
      {taken, 0, ""},
      {"", 0, ""},
  };
  for (const auto& [file, status, refusal] : cases) {
    ProgramOptions options;
    options.dataFolder = data.Root();
    options.loadStateFile = file;
    options.platform.headless = true;
    options.platform.runMs = 100;
    ::testing::internal::CaptureStderr();
    // The run is driven by hand, one step and one wait at a time, because RunGame returns only the
    // status and the refusal has to be asked of the run itself. The loop also has to end for a
    // refused state.
    GameRun run(options, MakeHeadlessBackend(options.platform));
    while (run.Step()) run.WaitForNext();
    // Asked before Finish, while the run is still there with its reason.
    EXPECT_EQ(run.StateRefusal(), refusal) << file;
    EXPECT_EQ(run.Finish(), status) << file;
    ::testing::internal::GetCapturedStderr();
  }
}

TEST_F(Program, AShotThatCannotBeWrittenIsReportedAndTheStateIsStillLeft) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  ProgramOptions options;
  options.dataFolder = data.Root();
  options.stateFile = data.Root() / "state.json";
  options.platform.headless = true;
  options.platform.runMs = 200;
  // The folder is never made, so the shot cannot be written, while the state file next to it can.
  const auto shot = data.Root() / "no such folder" / "shot.png";
  // Due at 100 ms, well within the run of 200 ms, so the failure happens in the middle and the run
  // has to carry on after it.
  options.platform.shots = {{100, shot}};
  ::testing::internal::CaptureStderr();
  // A lost shot does not change the status: the run itself went well.
  EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 0);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find(shot.string()), std::string::npos) << errors;
  // One line end means one line of error, so the failure is reported once and not again with later
  // frames.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(std::filesystem::is_regular_file(options.stateFile));
}

}  // namespace

namespace {

TEST(DataSearch, TheFirstFolderWithTheDataWinsAndTheMessageNamesEveryFolderTried) {
  // The process number in the name keeps test programs that run side by side out of each other's
  // folders.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("plinor-search-" + std::to_string(::getpid()));
  // An earlier process with the same number may have left its folder behind.
  std::filesystem::remove_all(root);
  // Makes a folder with or without the picture and the track folder, so each of the two can be
  // missing by itself. GFX is made in any case: an empty picture folder must not pass for the
  // data.
  auto makeData = [&](const std::string& name, bool pictures, bool tracks) {
    const std::filesystem::path folder = root / name;
    std::filesystem::create_directories(folder / "GFX");
    if (pictures) std::ofstream(folder / "GFX" / "player.BMP") << "x";  // any letter case
    if (tracks) std::filesystem::create_directories(folder / "track");
    return folder;
  };
  const auto empty = makeData("empty", false, false);
  const auto noTracks = makeData("no-tracks", true, false);
  const auto first = makeData("first", true, true);
  const auto second = makeData("second", true, true);
  EXPECT_EQ(LocateDataFolder({empty, noTracks, first, second}), first);
  // The same two folders in the other order give the other result, so the order of the list
  // decides and not the names.
  EXPECT_EQ(LocateDataFolder({second, first}), second);
  // A folder that does not exist is passed over like one without the data, and no match gives
  // nullopt instead of an exception.
  EXPECT_EQ(LocateDataFolder({empty, noTracks, root / "missing"}), std::nullopt);

  const std::string message = MissingDataMessage({empty, root / "missing"});
  // rfind with position 0 can match only at the very start, so this checks how the message begins.
  EXPECT_EQ(message.rfind("Keine Spieldaten", 0), 0u) << message;
  EXPECT_NE(message.find(empty.string()), std::string::npos);
  EXPECT_NE(message.find((root / "missing").string()), std::string::npos);
  std::filesystem::remove_all(root);
}

TEST(DataSearch, TheWorkingDirectoryFirstThenTheInstalledDataBesideTheProgram) {
  const std::vector<std::filesystem::path> candidates = DataFolderCandidates();
  // More candidates may follow; only the first two places are fixed, and the checks below index
  // them.
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], std::filesystem::current_path());
  // The ".." is taken out of the text of the path, so /opt/bin/../share/plinor is compared as
  // /opt/share/plinor.
  EXPECT_EQ(candidates[1], (ProgramFolder() / ".." / "share" / "plinor").lexically_normal());
}

}  // namespace

// ---- recorded and replayed runs ----

TEST_F(Program, ARecordedRunReplaysToTheSameStateAndLeavesTheRaceRecordAlone) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  data.Write("track/demo.ini", RaceSettings(3));
  // Enter starts the race, Up is pressed at 300 and not released, and the window is closed at 900,
  // well before the limit of 2000 ms. The recording therefore has to carry the close as well as
  // the keys.
  const std::filesystem::path keys = data.Write("keys.txt", "100 down Enter\n160 up Enter\n300 down Up\n900 close\n");
  ProgramOptions record;
  record.dataFolder = data.Root();
  record.stateFile = data.Root() / "recorded.json";
  record.recordFile = data.Root() / "run.txt";
  record.platform.headless = true;
  record.platform.runMs = 2000;
  record.platform.inputFile = keys;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(RunGame(record, MakeHeadlessBackend(record.platform)), 0);
  ::testing::internal::GetCapturedStderr();
  const std::string recordedRecord = Contents(data.Root() / "track" / "last.ini");
  ASSERT_FALSE(recordedRecord.empty()) << "the close wrote the race record";
  // Overwritten with a text that no race writes, so a replay that touched the data folder's record
  // would show at the end.
  data.Write("track/last.ini", "[kept]\nx=1\n");

  // Neither a run time nor an input file is set: the replay brings its own keys and its own end.
  ProgramOptions replay;
  replay.dataFolder = data.Root();
  replay.stateFile = data.Root() / "replayed.json";
  replay.platform.headless = true;
  // The loaded replay goes straight to the platform options; the back-end plays it from there.
  replay.platform.replay = LoadReplay(record.recordFile);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(RunGame(replay, MakeHeadlessBackend(replay.platform)), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const std::string state = Contents(replay.stateFile);
  // The two state files must agree byte for byte, not just in a few values.
  EXPECT_EQ(state, Contents(record.stateFile));
  // Two runs that never left the menu could agree as well, so this makes sure that there was a
  // race to repeat.
  EXPECT_NE(state.find("\"RaceActive\": true,"), std::string::npos) << "the run raced: " << state;
  EXPECT_EQ(Contents(data.Root() / "track" / "last.ini"), "[kept]\nx=1\n") << "a replay writes its record elsewhere";
}

TEST_F(Program, AReplayNamingAnotherTimerIsRefusedWithItsLineAndAnotherVersionIsWarnedOf) {
  DataFixture data;
  const std::filesystem::path wrong = data.Write("wrong.txt", "plinor-replay " + std::string(ProgramVersion()) +
                                                                  " window\n50 tick Timer1\n\n60 tick Timer2\n");
  try {
    LoadReplay(wrong);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "replay file " + wrong.string() + ", line 4: the window has no timer 'Timer2'");
  }
  const std::filesystem::path old = data.Write("old.txt", "plinor-replay 0.1.0 window\n50 tick Timer1\n");
  ::testing::internal::CaptureStderr();
  // The header does not count as an entry, which leaves the one tick. Another version brings a
  // warning, not a refusal.
  EXPECT_EQ(LoadReplay(old)->entries.size(), 1u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plinor: replay file " + old.string() +
                                                          " was written by version 0.1.0, this is " + ProgramVersion() +
                                                          ": it may not replay exactly\n");
}

TEST_F(Program, ARecordFileThatCannotBeWrittenEndsWithTwoBeforeAnythingRuns) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  ProgramOptions options;
  options.dataFolder = data.Root();
  // Two folders of this path do not exist, and recording does not create them.
  options.recordFile = data.Root() / "no" / "such" / "run.txt";
  options.stateFile = data.Root() / "state.json";
  options.platform.headless = true;
  options.platform.runMs = 100;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options, MakeHeadlessBackend(options.platform)), 2);
  // Only the beginning of the message is compared, up to where the file's name follows.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("plinor: cannot write the replay file "), std::string::npos);
  // The run would last just 100 ms and then write its state, so the missing file shows that it
  // ended before that.
  EXPECT_FALSE(std::filesystem::exists(options.stateFile));
}
