// Loading the track maps: fixed offsets, no header checks, and what each failure leaves behind.
#include "world/track_maps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "world/tables.h"
#include "world/track_fixture.h"

namespace {

using namespace track_fixture;

// Must differ from the pattern byte at each place a load stops, or NewPrefix would count one byte
// too many: ColourByte(100) is 188 and HeightByte(5000) is 245, while this is 171.
constexpr uint8_t kOldMapByte = 0xAB;
constexpr uint32_t kOldColour = 0x0A0B0C;

// A frame buffer and maps holding a known "before" state.
struct LoadTarget {
  TDIB256 dib;
  TrackMaps maps;
  LoadTarget() {
    std::fill(maps.ColorMap.begin(), maps.ColorMap.end(), kOldMapByte);
    std::fill(maps.HeightMap.begin(), maps.HeightMap.end(), kOldMapByte);
    for (int i = 0; i < 256; ++i) dib.SetPaletteEntry(i, kOldColour);
    // Both palette checks read ShownPalette, so the old colour is put through before any load
    // runs.
    dib.UpdatePalette();
  }

  bool PaletteIsNew() const {
    for (int i = 0; i < 256; ++i) {
      const TPaletteEntry& e = dib.LogPalette()[size_t(i)];
      // MapFile stores 99 as the fourth byte of an entry, so a peFlags of 4 cannot have been
      // copied from the file.
      if (e.peRed != Red(i) || e.peGreen != Green(i) || e.peBlue != Blue(i) || e.peFlags != 4) return false;
      if (dib.ShownPalette()[size_t(i)] != MakePixel(Red(i), Green(i), Blue(i))) return false;
    }
    return true;
  }
  // A palette only partly replaced is neither new nor old; expecting opposite answers from the two
  // checks makes such a mix fail.
  bool PaletteIsOld() const {
    return std::all_of(dib.ShownPalette().begin(), dib.ShownPalette().end(),
                       [](Pixel p) { return p == PixelFromColor(kOldColour); });
  }
};

// How many leading bytes of a map are new: the rest must be the old byte.
size_t NewPrefix(const MapBytes& map, uint8_t (*pixel)(size_t)) {
  size_t k = 0;
  while (k < map.size() && map[k] == pixel(k)) ++k;
  for (size_t rest = k; rest < map.size(); ++rest) {
    if (map[rest] != kOldMapByte) return SIZE_MAX;  // neither new nor untouched
  }
  return k;
}

struct FailureCase {
  const char* what;
  // Lengths count from the start of the file, headers included: kPixelOffset + 100 leaves 100 map
  // bytes.
  size_t colourLength;  // 0: no colour map file
  size_t heightLength;  // 0: no height map file
  const char* message;
  bool newPalette;
  size_t newColourBytes;
  size_t newHeightBytes;
};

TEST(TrackMapsTest, EachFailureKeepsWhatWasDoneBeforeIt) {
  const FailureCase cases[] = {
      {"no colour map", 0, kFileBytes, "Track\\TestG.bmp: Datei kann nicht geöffnet werden", false, 0, 0},
      {"colour table cut", 1077, kFileBytes, "Track\\TestG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", false,
       0, 0},
      {"header only", 40, kFileBytes, "Track\\TestG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", false, 0, 0},
      {"colour rows cut", kPixelOffset + 100, kFileBytes,
       "Track\\TestG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", true, 100, 0},
      {"colour map one byte short", kFileBytes - 1, kFileBytes,
       "Track\\TestG.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", true, kMapBytes - 1, 0},
      {"no height map", kFileBytes, 0, "Track\\TestH.bmp: Datei kann nicht geöffnet werden", true, kMapBytes, 0},
      {"height rows cut", kFileBytes, kPixelOffset + 5000,
       "Track\\TestH.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", true, kMapBytes, 5000},
      {"height map before its rows", kFileBytes, 500,
       "Track\\TestH.bmp: Lesefehler, Datei endet vor dem erwarteten Ende", true, kMapBytes, 0},
  };
  const std::vector<uint8_t> colour = MapFile(ColourByte);
  const std::vector<uint8_t> height = MapFile(HeightByte);
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TrackFolder folder;
    if (c.colourLength) folder.Write("TestG.bmp", colour, c.colourLength);
    if (c.heightLength) folder.Write("TestH.bmp", height, c.heightLength);
    LoadTarget target;
    try {
      LoadTrackMaps("Test", target.dib, target.maps);
      ADD_FAILURE() << "no error raised";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(target.PaletteIsNew(), c.newPalette);
    EXPECT_EQ(target.PaletteIsOld(), !c.newPalette);
    EXPECT_EQ(NewPrefix(target.maps.ColorMap, ColourByte), c.newColourBytes);
    EXPECT_EQ(NewPrefix(target.maps.HeightMap, HeightByte), c.newHeightBytes);
  }
}

// A map that is no plain file is never read: a FIFO would hold the game for
// ever, a link to /dev/zero would fill the memory; nor is a file of more than
// 64 KiB beyond its map. Each is no picture, and leaves what the colour map
// before it brought.
TEST(TrackMapsTest, OnlyAPlainFileOfAtMost64KiBBeyondItsMapIsRead) {
  enum Kind { Fifo, Zero, Largest, Larger };
  const struct {
    const char* what;
    bool colour;  // the colour map is the odd one, else the height map
    Kind kind;
    const char* message;  // null: read
  } cases[] = {
      {"colour map a FIFO", true, Fifo, "Bitmap ist ungültig (Track\\TestG.bmp: keine gewöhnliche Datei)"},
      {"colour map linked to /dev/zero", true, Zero, "Bitmap ist ungültig (Track\\TestG.bmp: keine gewöhnliche Datei)"},
      {"colour map too large", true, Larger,
       "Bitmap ist ungültig (Track\\TestG.bmp: die Datei ist größer als 1088 KiB)"},
      {"height map a FIFO", false, Fifo, "Bitmap ist ungültig (Track\\TestH.bmp: keine gewöhnliche Datei)"},
      {"height map linked to /dev/zero", false, Zero, "Bitmap ist ungültig (Track\\TestH.bmp: keine gewöhnliche Datei)"},
      {"height map too large", false, Larger,
       "Bitmap ist ungültig (Track\\TestH.bmp: die Datei ist größer als 1088 KiB)"},
      {"height map of the largest size", false, Largest, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrackFolder folder;
    const char* odd = c.colour ? "TestG.bmp" : "TestH.bmp";
    const std::filesystem::path path = folder.Root() / "Track" / odd;
    folder.WriteTrack("Test");
    std::filesystem::remove(path);
    if (c.kind == Fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (c.kind == Zero) std::filesystem::create_symlink("/dev/zero", path);
    if (c.kind == Largest || c.kind == Larger) {
      folder.Write(odd, MapFile(c.colour ? ColourByte : HeightByte), kFileBytes);
      std::filesystem::resize_file(path, kMapBytes + 65536 + (c.kind == Larger ? 1 : 0));
    }
    LoadTarget target;
    try {
      LoadTrackMaps("Test", target.dib, target.maps);
      EXPECT_EQ(c.message, nullptr) << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message ? c.message : "read");
    }
    EXPECT_EQ(target.PaletteIsNew(), !c.colour);
    EXPECT_EQ(NewPrefix(target.maps.ColorMap, ColourByte), c.colour ? 0 : kMapBytes);
    EXPECT_EQ(NewPrefix(target.maps.HeightMap, HeightByte), c.message ? 0 : kMapBytes);
  }
}

TEST(TrackMapsTest, ACompleteTrackReplacesPaletteAndBothMapsWhateverItsHeadersSay) {
  TrackFolder folder;
  std::vector<uint8_t> height = MapFile(HeightByte);
  // With zeros here, PaletteIsNew fails if the height file's table ever reaches the palette.
  std::fill(height.begin() + 54, height.begin() + kPixelOffset, 0);  // its colour table plays no part
  folder.Write("TestG.bmp", MapFile(ColourByte), kFileBytes);        // exactly the expected length
  folder.Write("TestH.bmp", height, kFileBytes + 1);
  LoadTarget target;
  LoadTrackMaps("Test", target.dib, target.maps);
  EXPECT_TRUE(target.PaletteIsNew());
  EXPECT_EQ(NewPrefix(target.maps.ColorMap, ColourByte), kMapBytes);
  EXPECT_EQ(NewPrefix(target.maps.HeightMap, HeightByte), kMapBytes);
  // The byte at 1078 + 5 * 1024 + 7 is cell (column 7, row 5), under x 1792..2047, y 1280..1535.
  for (int32_t x : {1792, 2047})
    for (int32_t y : {1280, 1535}) EXPECT_EQ(target.maps.ColorMap[size_t(MapCell(x, y))], ColourByte(5 * 1024 + 7));
}

TEST(TrackMapsTest, TrackNamesMatchFilesInAnyLetterCase) {
  TrackFolder folder;
  folder.WriteTrack("Demo");  // loaded as "demo" when a race starts
  LoadTarget target;
  LoadTrackMaps("demo", target.dib, target.maps);
  EXPECT_TRUE(target.PaletteIsNew());
  // The palette comes from the G file and these bytes from the H file, so both names must have
  // matched.
  EXPECT_EQ(NewPrefix(target.maps.HeightMap, HeightByte), kMapBytes);
}

// The maps are read only under a track's name: a name no track can have is
// refused before any file is looked for, and nothing of the window changes.
TEST(TrackMapsTest, ANameNoTrackCanHaveIsRefusedBeforeAnyFileIsRead) {
  TrackFolder folder;
  folder.WriteTrack("Demo");
  EXPECT_EQ(ColorMapFileName("Demo"), "Track\\DemoG.bmp");
  EXPECT_EQ(HeightMapFileName("Demo"), "Track\\DemoH.bmp");
  for (const std::string name : {"", "../Track/Demo", "..\\Track\\Demo", "De.mo", "Demo\n"}) {
    EXPECT_THROW(ColorMapFileName(name), Exception) << name;
    EXPECT_THROW(HeightMapFileName(name), Exception) << name;
    LoadTarget target;
    try {
      LoadTrackMaps(name, target.dib, target.maps);
      ADD_FAILURE() << "loaded under " << name;
    } catch (const EInOutError& e) {
      ADD_FAILURE() << "looked for a file under " << name << ": " << e.Message();
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("is not a track name"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(target.PaletteIsNew()) << name;
  }
}

}  // namespace
