// Ghosts as values and as files: the pose between two steps (across the map's
// wrap and the heading's turn), the rival's slower clock, and the ghost file's
// round trip and every kind of damage the reader refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "race/ghost_path.h"
#include "race/race_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Pose i stands at i * stepMs, so two poses 50 ms apart cover 0 to 50 ms.
GhostPath Path(int32_t stepMs, std::vector<GhostPose> poses) { return {"Demo", stepMs, std::move(poses), {}}; }

TEST(GhostPose, TheGameStateIsWrappedOntoTheMapAndTheHeadingReduced) {
  // The map is 262144 units round and a full turn 2048, so -5 becomes 262139 and the heading 2051
  // becomes 3. A negative heading must come out positive too, -4 as 2044, where a plain % would
  // leave it at -4.
  EXPECT_EQ(PoseOf(-5, 262144 + 7, 2051, 18), (GhostPose{262139, 7, 3, 18}));
  EXPECT_EQ(PoseOf(1000, 2000, -4, 0), (GhostPose{1000, 2000, 2044, 0}));
}

// Each difference is taken the short way round and the result wrapped again. From x 262000 to 100
// that is +244, half of it 122, giving 262122; from y 50 to 261900 it is -294, half of it -147,
// giving -97, which wraps to 262047. The heading from 2040 to 8 is +16, so halfway lands on 2048,
// which is 0. Plain averaging would send the ghost across the whole map.
TEST(GhostPose, BetweenTwoStepsThePoseLiesOnTheShorterWay) {
  const struct {
    const char* what;
    GhostPose a, b;
    int64_t ms;  // into a path of two poses 50 ms apart
    // Parts of a unit are cut off: 10 of 50 ms along a way of 7 is 1.4, which gives 1.
    GhostPose want;
  } cases[] = {
      {"at a step: that pose", {100, 200, 10, 0}, {300, 600, 30, 50}, 0, {100, 200, 10, 0}},
      {"at the next step", {100, 200, 10, 0}, {300, 600, 30, 50}, 50, {300, 600, 30, 50}},
      {"halfway", {100, 200, 10, 0}, {300, 600, 30, 50}, 25, {200, 400, 20, 25}},
      {"a fifth of the way, truncated toward the first", {0, 0, 0, 0}, {7, 0, 0, 0}, 10, {1, 0, 0, 0}},
      {"across the wrap in x: the short way over the edge", {262000, 5, 0, 0}, {100, 5, 0, 0}, 25, {262122, 5, 0, 0}},
      {"across the wrap in y, the other way", {9, 50, 0, 0}, {9, 261900, 0, 0}, 25, {9, 262047, 0, 0}},
      {"the heading turns through 0", {0, 0, 2040, 0}, {0, 0, 8, 0}, 25, {0, 0, 0, 0}},
      {"and back the other way", {0, 0, 4, 0}, {0, 0, 2044, 0}, 25, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::optional<GhostPose> got = PoseAt(Path(50, {c.a, c.b}), c.ms);
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(*got, c.want) << c.what;
  }
}

TEST(GhostPose, NothingBeforeTheStartOrPastTheLastPose) {
  // The poses stand at 0, 50 and 100 ms. The end itself still has a pose, but a millisecond later
  // there is none, rather than the last one held.
  const GhostPath path = Path(50, {{1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}});
  EXPECT_FALSE(PoseAt(path, -1).has_value());
  EXPECT_EQ(PoseAt(path, 100), (GhostPose{3, 3, 0, 0}));
  EXPECT_FALSE(PoseAt(path, 101).has_value());
  EXPECT_FALSE(PoseAt(GhostPath{}, 0).has_value());
}

TEST(GhostPose, TheRivalRunsFivePercentSlowerThanTheAutopilot) {
  EXPECT_EQ(RivalPathMs(0), 0);
  // The race time is divided by 1.05, so 1049 ms give 999.04, cut to 999.
  EXPECT_EQ(RivalPathMs(1050), 1000);
  EXPECT_EQ(RivalPathMs(63000), 60000);
  EXPECT_EQ(RivalPathMs(1049), 999);  // truncated: never ahead of its times
}

TEST(GhostFile, TheTextReadsBackAsTheSamePath) {
  // The first pose holds the highest y, heading and lift the reader takes; one more of each is
  // refused in the damage cases below. A file may hold 262144, though PoseOf would wrap it to 0.
  const GhostPath path{"Mesa", 50, {{0, 262144, 2047, 50}, {131072, 12, 0, 0}, {5, 6, 7, 8}}, {}};
  const std::string text = GhostText(path);
  EXPECT_EQ(text, "plinor-ghost 1\ntrack Mesa\nstep-ms 50\nposes 3\n0 262144 2047 50\n131072 12 0 0\n5 6 7 8\n");
  GhostPath read;
  // The track's name matches whatever its case, and the path keeps the file's spelling.
  EXPECT_EQ(ParseGhost(text, "mesa", read), "");
  EXPECT_EQ(read, path);
  // Line ends of another system read the same.
  std::string crlf;
  // One carriage return before the line feed is dropped; a second would count as part of the line,
  // which the control character case below has refused.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  GhostPath fromCrlf;
  EXPECT_EQ(ParseGhost(crlf, "Mesa", fromCrlf), "");
  EXPECT_EQ(fromCrlf, path);
}

// The rival's ghost, which the track builder writes, names the build of the
// track it was driven on; the best lap's, which the game writes, names none.
TEST(GhostFile, TheRivalsGhostNamesItsBuild) {
  // The build is 16 lowercase hex digits on the third line; GhostText leaves that line out when
  // the build is empty.
  const GhostPath path{"Mesa", 50, {{1, 2, 3, 4}}, "0123456789abcdef"};
  const std::string text = GhostText(path);
  EXPECT_EQ(text, "plinor-ghost 1\ntrack Mesa\nbuild 0123456789abcdef\nstep-ms 50\nposes 1\n1 2 3 4\n");
  GhostPath read;
  EXPECT_EQ(ParseGhost(text, "Mesa", read), "");
  EXPECT_EQ(read, path);
  // Without a line between them these two pieces make a ghost that reads, so a refusal can come
  // only from the build line.
  const std::string head = "plinor-ghost 1\ntrack Mesa\n", tail = "step-ms 50\nposes 1\n1 2 3 4\n";
  for (const char* bad : {"build 0123456789ABCDEF\n", "build 0123456789abcde\n", "build 0123456789abcdef0\n",
                          "build \n", "build  0123456789abcdef\n", "build 0123456789abcdeg\n"}) {
    // Filled with values that no text here holds, so that even a half-written result would show.
    GhostPath out{"untouched", 7, {}, {}};
    EXPECT_NE(ParseGhost(head + bad + tail, "Mesa", out).find("line 3: \"build N\""), std::string::npos) << bad;
    EXPECT_EQ(out, (GhostPath{"untouched", 7, {}, {}})) << bad;
  }
}

TEST(GhostFile, DamagedTextIsRefusedWithItsLine) {
  const std::string head = "plinor-ghost 1\ntrack Demo\nstep-ms 50\n";
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "empty"},
      {"another format", "plinor-ghost 2\n", "line 1: not a ghost"},
      {"a picture", "BM\x36\x04\0\0", "line 1: not a ghost"},
      {"no track", "plinor-ghost 1\nstep-ms 50\n", "line 2: \"track NAME\""},
      {"a track name with a blank", "plinor-ghost 1\ntrack Demo 2\nstep-ms 50\n", "line 2: \"track NAME\""},
      {"a track name with a control character", "plinor-ghost 1\ntrack Demo\r\r\nstep-ms 50\n", "line 2"},
      {"another track's", "plinor-ghost 1\ntrack Mesa\nstep-ms 50\nposes 1\n0 0 0 0\n",
       "line 2: a ghost of the track Mesa"},
      {"a step of 0 ms", "plinor-ghost 1\ntrack Demo\nstep-ms 0\n", "line 3: \"step-ms N\""},
      {"a step too long", "plinor-ghost 1\ntrack Demo\nstep-ms 1001\n", "line 3"},
      {"no pose count", head, "line 3: \"poses N\""},
      {"no poses", head + "poses 0\n", "line 4: \"poses N\" of 1"},
      {"too many poses", head + "poses 150001\n", "line 4"},
      {"more poses than bytes", head + "poses 100000\n0 0 0 0\n", "line 4: more poses than the file holds"},
      {"a count with a sign", head + "poses +1\n0 0 0 0\n", "line 4"},
      {"cut in the poses", head + "poses 2\n0 0 0 0\n", "the file ends after 1 of 2 poses"},
      {"a pose off the map", head + "poses 1\n262145 0 0 0\n", "line 5: a pose"},
      {"a negative pose", head + "poses 1\n-1 0 0 0\n", "line 5: a pose"},
      {"a heading out of range", head + "poses 1\n0 0 2048 0\n", "line 5: a pose"},
      {"a lift above the jump's", head + "poses 1\n0 0 0 51\n", "line 5: a pose"},
      {"three numbers", head + "poses 1\n0 0 0\n", "line 5: a pose"},
      {"five numbers", head + "poses 1\n0 0 0 0 0\n", "line 5: a pose"},
      {"two spaces", head + "poses 1\n0  0 0 0\n", "line 5: a pose"},
      {"a letter", head + "poses 1\n0 0 x 0\n", "line 5: a pose"},
      {"the last line cut", head + "poses 1\n0 0 0 0", "line 5: the last line has no end"},
      {"more after the poses", head + "poses 1\n0 0 0 0\n1 1 1 1\n", "line 6: nothing expected"},
      {"a blank line after", head + "poses 1\n0 0 0 0\n\n", "line 6: nothing expected"},
  };
  // A name that is no track's is told the rule as every message tells it.
  const std::string name = std::string("line 2: \"track NAME\" expected, a name of ") + TrackNameRule();
  const struct {
    const char* what;
    std::string text;
    std::string says;
  } names[] = {
      {"a full stop", "plinor-ghost 1\ntrack De.mo\nstep-ms 50\n", name},
      {"a folder", "plinor-ghost 1\ntrack ../Demo\nstep-ms 50\n", name},
      {"33 letters", "plinor-ghost 1\ntrack " + std::string(33, 'a') + "\nstep-ms 50\n", name},
  };
  for (const auto& c : names) {
    GhostPath out{"untouched", 7, {}, {}};
    // Compared whole, unlike the cases below, so that the wording of TrackNameRule() must reach
    // the message unchanged.
    EXPECT_EQ(ParseGhost(c.text, "", out), c.says) << c.what;
    EXPECT_EQ(out, (GhostPath{"untouched", 7, {}, {}})) << c.what;
  }
  for (const auto& c : cases) {
    GhostPath out{"untouched", 7, {}, {}};
    const std::string damage = ParseGhost(c.text, "Demo", out);
    EXPECT_NE(damage.find(c.says), std::string::npos) << c.what << ": " << damage;
    EXPECT_EQ(out, (GhostPath{"untouched", 7, {}, {}})) << c.what << ": a refused text changes nothing";
  }
}

TEST(GhostFile, AFileOnDiskIsReadCheckedAndReplacedWhole) {
  TempFolder folder("ghost_file");
  const fs::path file = folder.Root() / "best" / "demo.ghost";
  // GhostRead keeps three outcomes apart: no file (not found, no damage), a good one (found, with
  // a path) and a damaged one (found, no path, a reason given).
  const GhostRead missing = ReadGhostFile(file, "Demo");
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.damage.empty());
  EXPECT_FALSE(missing.path.has_value());

  const GhostPath path = Path(50, {{1, 2, 3, 4}, {5, 6, 7, 8}});
  ASSERT_EQ(WriteGhostFile(file, path), "");  // makes the folder
  const GhostRead read = ReadGhostFile(file, "DEMO");
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.damage, "");
  ASSERT_TRUE(read.path.has_value());
  EXPECT_EQ(*read.path, path);

  folder.Write("best/demo.ghost", "plinor-ghost 1\ntrack Demo\n");
  const GhostRead damaged = ReadGhostFile(file, "Demo");
  EXPECT_TRUE(damaged.found);
  EXPECT_FALSE(damaged.path.has_value());
  EXPECT_NE(damaged.damage.find("line 2"), std::string::npos) << damaged.damage;

  // A file larger than any ghost is refused unread, and so is a FIFO.
  folder.Write("big.ghost", std::string(kMaxGhostBytes + 1, '0'));
  const GhostRead big = ReadGhostFile(folder.Root() / "big.ghost", "Demo");
  EXPECT_FALSE(big.path.has_value());
  EXPECT_NE(big.damage.find("4 MiB"), std::string::npos) << big.damage;
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // reader that opened it like a plain file would hang the test.
  ASSERT_EQ(::mkfifo((folder.Root() / "fifo.ghost").c_str(), 0600), 0);
  const GhostRead fifo = ReadGhostFile(folder.Root() / "fifo.ghost", "Demo");
  EXPECT_TRUE(fifo.found);
  EXPECT_FALSE(fifo.path.has_value());
  EXPECT_FALSE(fifo.damage.empty());
}

TEST(GhostFile, NamesFollowTheSettingsAndTheBestTimes) {
  // The separate folders keep the two ghosts of one track from overwriting each other.
  EXPECT_EQ(GhostFileName("Demo"), "track\\demo.ghost");
  EXPECT_EQ(BestLapGhostFileName("Mesa"), "best\\mesa.ghost");
}

}  // namespace
