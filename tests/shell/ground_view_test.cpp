// The view tool: the bitmap it writes holds the renderer's palette indexes and the
// track's palette; it prints the probes; bad maps and bad arguments end it with a status.
#include "shell/ground_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/message_table.h"
#include "world/ground.h"
#include "world/tables.h"
#include "world/track_fixture.h"
#include "world/track_maps.h"

namespace {

using namespace track_fixture;

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before they index into the result.
std::vector<uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the lowest byte first: 40 01 00 00 (hex) gives 0x140, which is 320. The caller must make
// sure that at + 3 lies inside b, as nothing is checked here.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(GroundViewTest, WritesTheRenderersIndexesWithTheTracksPaletteAndPrintsTheProbes) {
  TrackFolder folder;
  folder.WriteTrack("Hills");
  const std::filesystem::path out = folder.Root() / "view.bmp";

  ::testing::internal::CaptureStdout();
  // The track was written as "Hills" but is asked for as "hills", so the run also depends on the
  // name being found whatever its case.
  const int status = RunGroundView({"--view", "-70000", "300000", "-1300", "-60", "--track", "hills", "--data",
                                    folder.Root().string(), "--out", out.string()});
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);

  // What the game's renderer gives for the same camera.
  TDIB256 dib;
  dib.SetHeight(240);
  TrackMaps maps;
  LoadTrackMaps("Hills", dib, maps);
  // These must stay equal to the --view arguments above, with the horizon -60 passed separately
  // below. They are variables because RenderGround takes references, and it leaves the three
  // probes in the last ones.
  int32_t x = -70000, y = 300000, angle = -1300, ahead = 0, left = 0, right = 0;
  RenderGround(CameraRefs{x, y, angle}, -60, maps, dib, ProbeRefs{ahead, left, right});
  EXPECT_EQ(printed,
            "probes " + std::to_string(ahead) + " " + std::to_string(left) + " " + std::to_string(right) + "\n");

  const std::vector<uint8_t> bmp = ReadFile(out);
  // The file header (14 bytes) and the info header (40) must be there before their fields are
  // read: width at 18, height at 22, bits per pixel at 28, start of the pixels at 10.
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(Le32(bmp, 18), 320u);
  EXPECT_EQ(Le32(bmp, 22), 240u);
  EXPECT_EQ(bmp[28], 8);
  const size_t pixels = Le32(bmp, 10);
  // Stops the test on a mismatch, since the comparison at the end reads 76800 bytes from pixels
  // on. It also keeps the palette reads in range, as they end below 1078.
  ASSERT_EQ(bmp.size(), pixels + 320u * 240u);
  for (int i = 0; i < 256; ++i) {
    // Palette entries follow the headers, four bytes each in the order blue, green, red, unused;
    // entry 255 starts at 1074.
    const size_t at = 54 + 4 * size_t(i);
    ASSERT_EQ(bmp[at], Blue(i)) << "entry " << i;
    ASSERT_EQ(bmp[at + 1], Green(i)) << "entry " << i;
    ASSERT_EQ(bmp[at + 2], Red(i)) << "entry " << i;
  }
  // Both store rows bottom-up, 320 bytes each: the same bytes in the same order.
  EXPECT_TRUE(std::equal(dib.Bits(), dib.Bits() + dib.BitsSize(), bmp.begin() + std::ptrdiff_t(pixels)));
}

TEST(GroundViewTest, AMapThatCannotBeReadGivesThePlatformsMessageAndStatusOne) {
  TrackFolder folder;
  folder.Write("DemoG.bmp", MapFile(ColourByte), 3000);
  const struct {
    std::vector<std::string> lang;
    const char* message;
  } cases[] = {
      {{}, "plinor: Track\\DemoG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende\n"},
      {{"--lang", "en"}, "plinor: Track\\DemoG.bmp: read error, the file ends before its end\n"},
      {{"--lang", "de"}, "plinor: Track\\DemoG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende\n"},
  };
  for (const auto& c : cases) {
    // No --track is given, so the DemoG.bmp in the messages also shows which track is the default.
    std::vector<std::string> args = {
        "--data", folder.Root().string(), "--view", "0", "0", "0", "-40", "--out", (folder.Root() / "v.bmp").string()};
    args.insert(args.end(), c.lang.begin(), c.lang.end());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int status = RunGroundView(args);
    // Set back before the checks, because the choice made by --lang en outlives the run.
    SetMessageLanguage(Language::German);  // the other tests' default
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string complaint = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(complaint, c.message);
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "v.bmp"));
  }
}

TEST(GroundViewTest, BadArgumentsGiveTheUsageAndStatusTwo) {
  // One fault per row: for instance a number missing, a word for a number, or 2147483648, one more
  // than int32_t holds.
  const std::vector<std::vector<std::string>> cases = {
      {"--view", "1", "2", "3"},
      {"--view", "1", "2", "north", "-40"},
      {"--view", "1", "2", "3", "2147483648"},
      {"--view", "1", "2", "3", "4", "--scale", "3"},
      {"--view", "1", "2", "3", "4", "--out"},
      {"--data", "somewhere"},
      {"--view", "1", "2", "3", "4", "--track", "../Demo"},
      {"--view", "1", "2", "3", "4", "--lang", "fr"},
      {"--view", "1", "2", "3", "4", "--lang"},
  };
  for (const std::vector<std::string>& args : cases) {
    ::testing::internal::CaptureStderr();
    const int status = RunGroundView(args);
    const std::string complaint = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << args.back();
    EXPECT_NE(complaint.find("usage: plinor --view X Y ANGLE HORIZON"), std::string::npos) << complaint;
  }
}

}  // namespace
