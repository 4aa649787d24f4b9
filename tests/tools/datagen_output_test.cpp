// The generator's data folder: complete, the same bytes on every run, and read
// without complaint by the game's own loaders (pictures, track maps, settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "datagen/ground_palette.h"
#include "datagen_fixture.h"
#include "platform/bitmap.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "race/race_start.h"
#include "shell/catalogue_files.h"
#include "world/dib256.h"
#include "world/track_maps.h"

namespace {

using namespace datagen_fixture;
namespace fs = std::filesystem;

// Passed as the default for a key that is absent. It is not a number, so a missing setting cannot
// be mistaken for a real value such as 0.
const char* const kMissing = "Schlüssel existiert nicht";

// Points the game's name resolver at the generated folder for one test.
class GeneratedFolderTest : public ::testing::Test {
protected:
  // The old folder is saved before the new one is set. In the other order TearDown would put back
  // the generated folder, and later tests in the same program would keep resolving names there.
  void SetUp() override {
    saved_ = DataFolder();
    SetDataFolder(GeneratedData().folder.Root());
  }
  void TearDown() override { SetDataFolder(saved_); }

private:
  fs::path saved_;
};

TEST(DatagenOutputTest, WritesEveryCatalogueFileTheTrackAndItsSettings) {
  const fs::path& out = GeneratedData().folder.Root();
  std::vector<std::string> all;
  // The catalogue lists only pictures the game loads by row, so the two maps, the settings and the
  // preview are added by hand below.
  for (const CatalogueFile& row : CatalogueFiles(kDemoTrackName)) all.push_back(row.file);
  for (const char* f : {"Track\\DemoG.bmp", "Track\\DemoH.bmp", "track\\demo.ini", "preview\\demo-track.png"})
    all.push_back(f);
  for (const std::string& name : all) {
    const fs::path file = OutputPath(out, name);
    EXPECT_TRUE(fs::is_regular_file(file)) << name;
    EXPECT_GT(fs::file_size(file), 0u) << name;
  }
  // Letter case exactly as the catalogue spells it.
  EXPECT_TRUE(fs::is_regular_file(out / "gfx" / "Schatten.bmp"));
  // These paths are joined directly instead of through OutputPath, so on a file system that tells
  // case apart a different spelling fails here.
  EXPECT_TRUE(fs::is_regular_file(out / "gfx" / "(c).bmp"));
  EXPECT_TRUE(fs::is_regular_file(out / "gfx" / "Resume_M.bmp"));
  EXPECT_TRUE(fs::is_regular_file(out / "Track" / "Demoz.bmp"));
}

TEST(DatagenOutputTest, MakesOnePictureForEachRowOfTheGamesCatalogueAndNoOther) {
  // A second track name shows that the pictures and the rows both follow the argument.
  for (const char* track : {kDemoTrackName, "Hills"}) {
    const std::map<std::string, CataloguePicture> pictures = AllPictures(track);
    const std::vector<CatalogueFile> rows = CatalogueFiles(track);
    // The loop below finds a picture for each row but would not notice an extra one; the equal
    // counts rule that out.
    EXPECT_EQ(pictures.size(), rows.size()) << track;
    for (const CatalogueFile& row : rows) {
      const auto made = pictures.find(row.file);
      ASSERT_NE(made, pictures.end()) << row.file;
      EXPECT_EQ(made->second.transparent, row.transparent) << row.file;
    }
  }
}

TEST(DatagenOutputTest, TwoRunsWriteTheSameBytes) {
  const Generated& first = GeneratedData();
  TempFolder second("datagen_again");
  DatagenReport again = GenerateData(second.Root());
  // The lists must agree first, because the loop walks only the first run's names and would miss a
  // file that only the second run wrote.
  ASSERT_EQ(again.files, first.report.files);
  for (const std::string& name : first.report.files)
    EXPECT_EQ(ReadBytes(OutputPath(first.folder.Root(), name)), ReadBytes(OutputPath(second.Root(), name))) << name;
}

TEST(DatagenOutputTest, MapsHaveTheFixedEightBitLayout) {
  for (const char* name : {"Track\\DemoG.bmp", "Track\\DemoH.bmp"}) {
    std::vector<uint8_t> b = ReadBytes(OutputPath(GeneratedData().folder.Root(), name));
    ASSERT_EQ(b.size(), 1078u + 1048576u) << name;
    auto le32 = [&](size_t at) { return uint32_t(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; };
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(10), 1078u) << name;  // pixel data offset
    EXPECT_EQ(le32(18), 1024u) << name;  // width
    EXPECT_EQ(le32(22), 1024u) << name;  // height, positive: bottom-up
    EXPECT_EQ(b[28], 8) << name;         // bits per pixel
    EXPECT_EQ(le32(30), 0u) << name;     // uncompressed
  }
}

TEST_F(GeneratedFolderTest, EveryPictureLoadsWithTheGamesLoader) {
  for (const CatalogueFile& row : CatalogueFiles(kDemoTrackName)) {
    const std::string& name = row.file;
    TBitmap bmp;
    ASSERT_NO_THROW(bmp.LoadFromFile(name)) << name;
    EXPECT_FALSE(bmp.Empty()) << name;
    const CataloguePicture& made = Pictures().at(name);
    // Width and height are settled before the pixels, since two shapes with the same area, such as
    // 2 x 3 and 3 x 2, could hold equal pixel lists.
    ASSERT_EQ(bmp.Width(), made.image.w) << name;
    ASSERT_EQ(bmp.Height(), made.image.h) << name;
    EXPECT_EQ(bmp.Pixels(), made.image.px) << name;
    if (made.transparent) {
      EXPECT_EQ(bmp.TransparentColor(), kKey) << name;
    }
  }
  // The names the game builds at a race start reach the same sky.
  TBitmap sky;
  // The file on disk is Demoz.bmp, so this passes only if the lookup accepts another letter case.
  EXPECT_NO_THROW(sky.LoadFromFile("Track\\demoz.bmp"));
  EXPECT_EQ(sky.Width(), 320);
}

TEST_F(GeneratedFolderTest, TrackMapsLoadWithTheGamesLoaderAndTheHazeMatchesTheSky) {
  // Taken from the same run that wrote the files, so the loaded maps are compared with exactly
  // what was meant to be written.
  const BuiltTrack& t = GeneratedData().report.Demo().track;
  for (const char* trackName : {"Demo", "demo"}) {
    TDIB256 dib;
    TrackMaps maps;
    ASSERT_NO_THROW(LoadTrackMaps(trackName, dib, maps)) << trackName;
    EXPECT_TRUE(std::ranges::equal(maps.ColorMap, t.maps.colour)) << trackName;
    EXPECT_TRUE(std::ranges::equal(maps.HeightMap, t.maps.height)) << trackName;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(dib.ShownPalette()[size_t(i)], t.maps.palette[size_t(i)]) << i;
    TBitmap sky;
    sky.LoadFromFile("Track\\Demoz.bmp");
    for (int x = 0; x < sky.Width(); ++x)
      ASSERT_EQ(sky.At(x, sky.Height() - 1), dib.ShownPalette()[pal::kHaze]) << "sky bottom row, x " << x;
  }
}

TEST_F(GeneratedFolderTest, SettingsReadWithTheGamesIniServiceAndRivalTimesRise) {
  TIniFile ini("track\\demo.ini");
  const std::vector<std::string> allg = {"EnerM", "starX", "starY", "angle", "Lapanz"};
  std::vector<int32_t> v;
  for (const std::string& key : allg)
    ASSERT_NO_THROW(v.push_back(StrToInt(ini.ReadString("Allg", key, kMissing)))) << key;
  EXPECT_GT(v[0], 0);
  EXPECT_GE(v[1], 0);
  EXPECT_LT(v[1], 262144);
  EXPECT_GE(v[2], 0);
  EXPECT_LT(v[2], 262144);
  EXPECT_GE(v[3], 0);
  EXPECT_LE(v[3], 2047);
  EXPECT_EQ(v[4], 3);

  int32_t previous = 0;
  for (int lap = 0; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      std::string key = "L";
      key += std::to_string(lap);
      key += "C";
      key += std::to_string(cp);
      int32_t time = 0;
      ASSERT_NO_THROW(time = StrToInt(ini.ReadString("Gegner", key, kMissing))) << key;
      // A valid clock reading: seconds below 60, hundredths in tenths.
      EXPECT_LT(time % 10000 / 100, 60) << key;
      EXPECT_EQ(time % 10, 0) << key;
      EXPECT_GT(time, previous) << key;
      previous = time;
    }
}

// Each shipped track's settings name its medals: the author's time the
// generator raced, gold and silver from it, held to the rival's finish, read
// back by the game's own reader as the race start reads them.
TEST_F(GeneratedFolderTest, EachShippedTracksSettingsHoldTheMedalsOfItsAuthorTime) {
  for (const TrackReport& r : GeneratedData().report.tracks) {
    SCOPED_TRACE(r.track.Name());
    ASSERT_GT(r.authorTime, 0) << "the author finished";
    const int64_t bronze = ClockValueToHundredths(r.rival[size_t(LapsRaced(r.track.lapCount))][0]);
    const std::optional<MedalTimes> medals = MedalsFrom(ClockValueToHundredths(r.authorTime), bronze);
    ASSERT_TRUE(medals) << "the author beats the rival";
    EXPECT_EQ(r.medals, medals);
    // On the figure eight the author is less than 15 % faster than the rival's
    // finish, and silver is held to bronze there.
    EXPECT_LT(medals->gold, bronze) << "gold is worth more than bronze on every shipped track";
    EXPECT_LE(medals->silver, bronze);
    TrackSettings settings;
    ReadTrackSettings(r.track.Name(), settings);
    EXPECT_EQ(settings.medals, medals);
    EXPECT_EQ(settings.rivalTimes, r.rival) << "the rival's times as the build raced them";
  }
}

}  // namespace
