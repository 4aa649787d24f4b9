// The track's files: a set goes in place whole or not at all, a build that
// fails late leaves the old track byte for byte with no temporaries, the names
// a track may not take, outside text kept to its line in the files, and the
// builder's race keeps the game's boxes off the output.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datagen/track_files.h"
#include "datagen_fixture.h"
#include "file_size_limit.h"
#include "platform/backend.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "race/ghost_path.h"
#include "race/race_files.h"

namespace {

namespace fs = std::filesystem;
using namespace datagen_fixture;
using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Every entry below a folder: a file by its bytes, a folder as "<folder>".
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_directory()) {
      entries[name] = "<folder>";
    } else {
      const std::vector<uint8_t> bytes = ReadBytes(e.path());
      entries[name] = std::string(bytes.begin(), bytes.end());
    }
  }
  return entries;
}

std::string Bytes(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// ---- the set of files ----

TEST(StagedFiles, PutsEveryFileInPlaceAndLeavesNothingElse) {
  TempFolder dir("staged");
  dir.Write("a", "old a");
  StagedFiles set;
  dir.Write(".a.new", "new a");
  dir.Write(".b.new", "new b");
  set.Add(dir.Root() / ".a.new", dir.Root() / "a");
  set.Add(dir.Root() / ".b.new", dir.Root() / "b");
  set.PutInPlace();
  EXPECT_EQ(Snapshot(dir.Root()), (std::map<std::string, std::string>{{"a", "new a"}, {"b", "new b"}}));
}

TEST(StagedFiles, AFileThatCannotGoInPlaceGivesTheOthersTheirOldFilesBack) {
  struct Case {
    const char* what;
    const char* last;  // the last file's target, in the folder
    std::map<std::string, std::string> before;
  };
  const std::vector<Case> cases = {
      // The rename itself fails after the first two went in.
      {"its folder is missing", "missing/c", {{"a", "old a"}}},
      // Refused before anything moves.
      {"a folder has its name", "c", {{"a", "old a"}, {"c", "<folder>"}, {"c/x", "inside"}}},
  };
  for (const Case& c : cases) {
    TempFolder dir("staged");
    for (const auto& [name, bytes] : c.before)
      if (bytes == "<folder>") fs::create_directories(dir.Root() / name);
      else dir.Write(name, bytes);
    {
      StagedFiles set;
      for (const char* name : {"a", "b", "c"}) dir.Write(std::string(".") + name + ".new", "new");
      set.Add(dir.Root() / ".a.new", dir.Root() / "a");
      set.Add(dir.Root() / ".b.new", dir.Root() / "b");
      set.Add(dir.Root() / ".c.new", dir.Root() / c.last);
      try {
        set.PutInPlace();
        ADD_FAILURE() << c.what << ": put in place";
      } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find((dir.Root() / c.last).string() + " cannot be replaced"), std::string::npos)
            << c.what << ": " << e.what();
      }
    }
    EXPECT_EQ(Snapshot(dir.Root()), c.before) << c.what << ": the old files, and no temporary one";
  }
}

TEST(StagedFiles, ASetThatGoesWithoutBeingPutInPlaceLeavesNoTemporary) {
  TempFolder dir("staged");
  dir.Write("a", "old a");
  {
    StagedFiles set;
    dir.Write(".a.new", "new a");
    set.Add(dir.Root() / ".a.new", dir.Root() / "a");
    set.Add(dir.Root() / ".b.new", dir.Root() / "b");  // never written
  }
  EXPECT_EQ(Snapshot(dir.Root()), (std::map<std::string, std::string>{{"a", "old a"}}));
}

// ---- a build that fails late ----

// The box with a jump of docs/tracks.md: raceable by the autopilot.
std::string BoxText(const std::string& extra = "") {
  return "name Box\nlaps 4\nstraight 400 close\nright 100 90\nstraight 300 close\nright 100 90\n"
         "straight 400\nright 100 90\nstraight 300\nright 100 90\nfinish 64\nstart 40\n"
         "checkpoints 100 300 600 900 1300 1500 1700\nboost 550 24\njump 1000 20 100 140\n" +
         extra;
}

// The generated data with the box built into it once.
struct BoxFolder {
  TempFolder folder{"box_data"};
  TrackReport first;
  std::string firstOut, firstErr;
  BoxFolder() {
    fs::copy(GeneratedData().folder.Root(), folder.Root(), fs::copy_options::recursive);
    CaptureStdout();
    CaptureStderr();
    first = WriteTrack(BuildTrack(ParseTrackDescription(BoxText(), "box.track")), folder.Root(), folder.Root(), true);
    firstErr = GetCapturedStderr();
    firstOut = GetCapturedStdout();
  }
};

TEST(TrackFiles, TheBuildersRaceKeepsTheGamesBoxesOffTheOutput) {
  const BoxFolder box;
  EXPECT_EQ(box.firstOut, "");
  EXPECT_EQ(box.firstErr, "");
  const std::vector<std::string>& boxes = box.first.drive.boxes;
  ASSERT_FALSE(boxes.empty());
  for (const std::string& text : boxes) EXPECT_EQ(text, "GAME OVER");
  EXPECT_EQ(box.first.files,
            (std::vector<std::string>{"Track\\BoxG.bmp", "Track\\BoxH.bmp", "Track\\Boxz.bmp", "track\\box.ghost",
                                      "track\\box.ini", "preview\\box-track.png", "preview\\box-track-small.png"}));
}

TEST(TrackFiles, TheRivalsGhostIsTheAutopilotsRacePoseByPoseInTheGamesOwnFormat) {
  const BoxFolder box;
  const RaceRun& drive = box.first.drive;
  const GhostRead read = ReadGhostFile(box.folder.Root() / "track" / "box.ghost", "Box");
  ASSERT_EQ(read.damage, "");
  ASSERT_TRUE(read.path.has_value());
  const GhostPath& ghost = *read.path;
  EXPECT_EQ(ghost.track, "Box");
  EXPECT_EQ(ghost.stepMs, kStepMs);
  // The start's pose and one after every step to the finish.
  ASSERT_EQ(ghost.poses.size(), size_t(drive.steps) + 1);
  EXPECT_EQ(ghost.poses, drive.poses);
  const StartPose start = box.first.track.start;
  EXPECT_EQ(ghost.poses.front(), PoseOf(start.x, start.y, start.angle, 0));
  // A step moves the vehicle at most its fastest stride, never a leap; the jump lifts it.
  int32_t highest = 0;
  for (size_t i = 1; i < ghost.poses.size(); ++i) {
    const GhostPose &a = ghost.poses[i - 1], &b = ghost.poses[i];
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    EXPECT_LT(dx * dx + dy * dy, int64_t(30 * 256) * (30 * 256)) << "step " << i;
    highest = std::max(highest, b.lift);
  }
  EXPECT_EQ(highest, 50) << "the jump's top";
}

TEST(TrackFiles, ABuildThatFailsLateLeavesTheOldTrackByteForByteAndNoTemporaries) {
  const BoxFolder box;
  const fs::path root = box.folder.Root();
  // Another seed paints other countryside: every build below would change the colour map.
  const BuiltTrack changed = BuildTrack(ParseTrackDescription(BoxText("seed 7\n"), "box.track"));
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
    const char* message;  // a part of the error
  };
  std::unique_ptr<FileSizeLimit> limit;
  const std::vector<Case> cases = {
      {"the game cannot start for the autopilot's race",
       [&] { fs::rename(root / "gfx" / "Tacho.bmp", root / "Tacho.bmp"); },
       [&] { fs::rename(root / "Tacho.bmp", root / "gfx" / "Tacho.bmp"); }, "Tacho.bmp kann nicht"},
      {"the previews cannot be written after the race",
       [&] {
         fs::rename(root / "preview", root / "previews");
         box.folder.Write("preview", "a file in the folder's place");
       },
       [&] {
         fs::remove(root / "preview");
         fs::rename(root / "previews", root / "preview");
       },
       "preview"},
      {"the settings file cannot be replaced",
       [&] {
         fs::rename(root / "track" / "box.ini", root / "box.ini");
         box.folder.Write("track/box.ini/x", "a folder in the file's place");
       },
       [&] {
         fs::remove_all(root / "track" / "box.ini");
         fs::rename(root / "box.ini", root / "track" / "box.ini");
       },
       "box.ini cannot be replaced"},
      {"the disk fills while the colour map is written", [&] { limit = std::make_unique<FileSizeLimit>(500000); },
       [&] { limit.reset(); }, "Track/BoxG.bmp cannot be written"},
  };
  for (const Case& c : cases) {
    c.spoil();
    const auto before = Snapshot(root);
    try {
      WriteTrack(changed, root, root, true);
      ADD_FAILURE() << c.what << ": built";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
    const auto after = Snapshot(root);
    c.mend();
    EXPECT_EQ(after.size(), before.size()) << c.what;
    for (const auto& [name, bytes] : after) {
      const auto old = before.find(name);
      EXPECT_TRUE(old != before.end() && old->second == bytes) << c.what << ": " << name << " is new or changed";
    }
  }
  // Mended, the same build goes through and changes the colour map.
  const std::string oldColour = Bytes(root / "Track" / "BoxG.bmp");
  const auto before = Snapshot(root);
  WriteTrack(changed, root, root, true);
  EXPECT_NE(Bytes(root / "Track" / "BoxG.bmp"), oldColour);
  EXPECT_EQ(Snapshot(root).size(), before.size()) << "no temporary left";
}

// A build killed before it finished (no destructor ran) leaves its files
// under their hidden names; the next build of that track in that folder
// removes them: every file of the set and the second names of the old files.
// Those of a build still running (its process is there) and of other tracks stay.
TEST(TrackFiles, ABuildRemovesWhatAKilledBuildLeft) {
  const BoxFolder box;
  const fs::path root = box.folder.Root();
  int pidMax = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  ASSERT_GT(pidMax, 0);
  const std::string gone = std::to_string(pidMax + 1);  // no process has this number
  const std::string running = std::to_string(::getppid());
  // The files a build by process `pid` stages, as WriteTrack names them;
  // `prefix` the staging prefix in the letter case the folder has it.
  auto leftBy = [&](const std::string& prefix, const std::string& pid) {
    const TrackFileNames n = FileNamesOf(prefix + pid + "-3");
    std::vector<fs::path> files;
    for (const std::string& name : {n.colourMap, n.heightMap, n.sky, n.settings, n.ghost, n.preview, n.previewSmall}) {
      files.push_back(OutputPath(root, name));
      files.push_back(OutputPath(root, name + ".old"));
    }
    for (const fs::path& f : files) box.folder.Write(fs::relative(f, root).string(), "left behind");
    return files;
  };
  const std::vector<fs::path> killed = leftBy(kStagingPrefix, gone);
  ASSERT_EQ(killed.size(), 14u);
  const std::vector<fs::path> killedInCapitals = leftBy("_STAGING-", gone);
  const std::vector<fs::path> stillRunning = leftBy(kStagingPrefix, running);
  box.folder.Write("Track/_staging-notanumber-3G.bmp", "a player's own file");
  box.folder.Write("Track/_staging-" + gone + "-3G.bmp.bak", "a player's own file");

  WriteTrack(box.first.track, root, root, true);
  for (const fs::path& f : killed) EXPECT_FALSE(fs::exists(f)) << f << " was left";
  for (const fs::path& f : killedInCapitals) EXPECT_FALSE(fs::exists(f)) << f << " was left";
  for (const fs::path& f : stillRunning) EXPECT_EQ(Bytes(f), "left behind") << f << " is a running build's";
  EXPECT_EQ(Bytes(root / "Track" / "_staging-notanumber-3G.bmp"), "a player's own file");
  EXPECT_EQ(Bytes(root / "Track" / ("_staging-" + gone + "-3G.bmp.bak")), "a player's own file");
}

// A build killed while it puts its files in place leaves the first of them
// new and the rest old, in the order the build puts them there; the game
// races the old track whole or the new one whole and refuses every mix
// between at the start, naming the track. So it does with any other mix of
// two builds' maps, sky, ghost and settings, and with the mixes a killed build
// leaves over a track built before builds were numbered.
TEST(TrackFiles, TheGameRacesNoTrackWhoseFilesComeFromTwoBuilds) {
  const BoxFolder box;
  const fs::path root = box.folder.Root();
  const TrackFileNames names = FileNamesOf("Box");
  const std::vector<std::string> order = PlacingOrder(names, true);
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(order.front(), names.ghost);
  EXPECT_EQ(order.back(), names.settings);
  auto bytesOf = [&] {
    std::map<std::string, std::string> files;
    for (const std::string& name : order) files[name] = Bytes(OutputPath(root, name));
    return files;
  };
  const std::map<std::string, std::string> first = bytesOf();
  WriteTrack(BuildTrack(ParseTrackDescription(BoxText("seed 7\n"), "box.track")), root, root, true);
  const std::map<std::string, std::string> second = bytesOf();
  // Another seed paints other countryside (the height map may stay alike).
  for (const std::string& name : {names.colourMap, names.ghost, names.settings})
    ASSERT_TRUE(first.at(name) != second.at(name)) << name << ": the two builds must differ";
  ASSERT_NE(first.at(names.settings).find("\n[Bau]\n"), std::string::npos);

  // The same track as a build before builds were numbered wrote it.
  std::map<std::string, std::string> unnumbered = first;
  std::string& settings = unnumbered[names.settings];
  settings.erase(settings.find("[Bau]\n"));
  std::string& ghost = unnumbered[names.ghost];
  const size_t build = ghost.find("build ");
  ghost.erase(build, ghost.find('\n', build) + 1 - build);

  // Whether the game starts a race on the files as they are; else its message.
  auto start = [&](const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) box.folder.Write(fs::relative(OutputPath(root, name), root), bytes);
    RaceOptions race;
    race.track = "Box";
    race.maxMs = 2500;  // past the second in which a refused start shows
    return DriveRace(root, FollowLine(box.first.track.line), race).error;
  };
  const std::string refused = "Die Dateien der Strecke Box gehören nicht zu einem Bau: ";
  const std::map<std::string, std::string>* olds[] = {&first, &unnumbered};
  for (const auto* old : olds) {
    const char* which = old == &first ? "over a numbered build" : "over a track built before";
    for (size_t placed = 0; placed <= order.size(); ++placed) {
      std::map<std::string, std::string> files = *old;
      for (size_t i = 0; i < placed; ++i) files[order[i]] = second.at(order[i]);
      const std::string error = start(files);
      if (placed == 0 || placed == order.size()) EXPECT_EQ(error, "") << which << ", " << placed << " files placed";
      else EXPECT_NE(error.find(refused), std::string::npos) << which << ", " << placed << " placed: " << error;
    }
  }
  // Any mix of the parts the game reads, whatever order put them there.
  const std::string parts[] = {names.colourMap, names.heightMap, names.sky, names.ghost, names.settings};
  for (unsigned mix = 1; mix + 1 < 32u; ++mix) {
    std::map<std::string, std::string> files = first;
    for (size_t i = 0; i < 5; ++i)
      if (mix & (1u << i)) files[parts[i]] = second.at(parts[i]);
    // A file alike in both builds belongs to either.
    bool allFirst = true, allSecond = true;
    for (const std::string& part : parts) {
      allFirst = allFirst && files[part] == first.at(part);
      allSecond = allSecond && files[part] == second.at(part);
    }
    const std::string error = start(files);
    if (allFirst || allSecond) EXPECT_EQ(error, "") << "mix " << mix;
    else EXPECT_NE(error.find(refused), std::string::npos) << "mix " << mix << ": " << error;
  }
}

// ---- names ----

// A track is built and raced under a name of its own first: a name the game
// races like any track's, unique to the run, and none a description may give.
TEST(TrackFiles, AStagingNameIsATrackNameOfItsOwn) {
  TempFolder out("staging_names");
  std::set<std::string> seen;
  for (int build = 0; build < 3; ++build) {
    const std::string staging = StagingName();
    EXPECT_TRUE(IsTrackName(staging)) << staging;
    EXPECT_TRUE(seen.insert(LowerCase(staging)).second) << staging;
    EXPECT_NE(RefusedTrackName(staging, out.Root(), out.Root()), "") << staging;
  }
}

TEST(TrackFiles, RefusesTheNamesOfShippedTracksAndOfTheGamesFilesAndNamesTheClash) {
  TempFolder players("names_player"), data("names_data");
  data.Write("Track/BoxG.bmp", "a track built before");
  data.Write("Track/OldG.bmp", "another");
  data.Write("track/older.ini", "settings alone");
  struct Case {
    std::string name;
    bool intoPlayersFolder;  // the data folder may not be written
    const char* message;     // a part of the refusal; empty: the name may be taken
  };
  const std::vector<Case> cases = {
      {"Demo", false, "is taken by the shipped track Demo"},
      {"DEMO", false, "is taken by the shipped track Demo"},
      {"mesa", true, "is taken by the shipped track Mesa"},
      {"last", false, "track/last.ini, the game's race record"},
      {"LAST", true, "the game's race record"},
      {"box", false, "holds the track Box"},  // the two would share track/box.ini
      {"Box", false, ""},                     // built before: built again
      {"Old", false, ""},                     // into the data folder, where the game takes it first
      {"Old", true, "the data folder"},       // the game would race the data folder's
      {"box", true, "the data folder"},
      {"older", true, "track/older.ini"},
      {"Fresh", true, ""},
      // The builder's own staging names, which the game races as tracks.
      {"_staging-1-2", false, "the track builder's own"},
      {"_STAGING-x", true, "the track builder's own"},
      {"_stage", true, ""},
  };
  for (const Case& c : cases) {
    const std::string refused = RefusedTrackName(c.name, c.intoPlayersFolder ? players.Root() : data.Root(), data.Root());
    if (*c.message == '\0') EXPECT_EQ(refused, "") << c.name;
    else EXPECT_NE(refused.find(c.message), std::string::npos) << c.name << ": " << refused;
  }
}

// ---- text from outside ----

TEST(TrackFiles, AFileNameWithLineEndsStaysInTheSettingsFilesComment) {
  const std::string file = "box\n[Allg]\nLapanz=6\r\nEnerM=1\x1b.track";
  const BuiltTrack t = BuildTrack(ParseTrackDescription(BoxText(), file));
  const std::string text = SettingsText(t, RivalTable{});
  EXPECT_NE(text.find("box\\x0A[Allg]\\x0ALapanz=6\\x0D\\x0AEnerM=1\\x1B.track\n"), std::string::npos) << text;
  // The game reads the track's own values.
  TempFolder dir("settings");
  dir.Write("track/box.ini", text);
  TMemIniFile ini("track\\box.ini", dir.Root());
  EXPECT_EQ(ini.ReadString("Allg", "Lapanz", ""), "3");
  EXPECT_EQ(ini.ReadString("Allg", "EnerM", ""), "1000");
  // The autopilot's input files keep a comment to its line too: no event comes of it.
  EXPECT_TRUE(ParseInputScript(InputScript(RaceRun{}, {"keys\n100 down Up"}), "keys.txt").empty());
  EXPECT_EQ(OneLine("a\tb\x7f"), "a\\x09b\\x7F");
}

}  // namespace
