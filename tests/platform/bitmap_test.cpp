// Loading pictures: missing, empty and malformed files, every colour depth, row
// order, and the transparent colour with its opaque mask.
#include "platform/bitmap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bmp_check.h"
#include "platform/bmp_fixture.h"
#include "platform/errors.h"

using namespace bmpfix;

namespace {

// A valid 3 x 2 picture of 8 bits per pixel with a four-colour table.
BmpRecipe Small8Bit() {
  BmpRecipe s;
  s.width = 3;
  s.height = 2;
  s.bits = 8;
  s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  s.data = PackIndexes({1, 2, 3, 3, 2, 1}, 3, 2, 8, false);
  return s;
}

// A run-length file of the given depth over a 5 x 2 picture with the given stream.
std::vector<uint8_t> RunLengthFile(int bits, std::vector<uint8_t> stream, int height = 2) {
  BmpRecipe s;
  s.width = 5;
  s.height = height;
  s.bits = bits;
  s.compression = bits == 8 ? 1 : 2;
  s.palette = {0x000000, 0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF};
  s.data = std::move(stream);
  return MakeBmp(s);
}

void ExpectPixels(const TBitmap& pic, int w, int h, const std::vector<Pixel>& expected) {
  ASSERT_EQ(pic.Width(), w);
  ASSERT_EQ(pic.Height(), h);
  EXPECT_EQ(pic.Pixels(), expected);
}

TEST(BitmapFile, MissingFileNamesTheFileAsTheGameWroteIt) {
  TempDataFolder folder("bitmap");
  folder.Write("gfx/Start.bmp", MakeBmp(Small8Bit()));
  TBitmap pic;
  pic.LoadFromFile("gfx\\Start.bmp");
  try {
    pic.LoadFromFile("gfx\\Yes.bmp");
    FAIL() << "no error for a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei gfx\\Yes.bmp kann nicht geöffnet werden");
  }
  // A file that cannot be opened leaves the picture as it was (the sky keeps
  // its old panorama when the new track has none).
  EXPECT_EQ(pic.Width(), 3);
  EXPECT_EQ(pic.Height(), 2);
}

TEST(BitmapFile, NameIsMatchedWithoutLetterCase) {
  TempDataFolder folder("bitmap");
  folder.Write("Track/DEMOz.BMP", MakeBmp(Small8Bit()));
  TBitmap pic;
  pic.LoadFromFile("Track\\Demoz.bmp");
  EXPECT_EQ(pic.At(0, 0), 0xFF0000u);
}

TEST(BitmapFile, ZeroByteFileGivesPictureWithoutImage) {
  TempDataFolder folder("bitmap");
  folder.Write("gfx/Start.bmp", MakeBmp(Small8Bit()));
  folder.Write("gfx/Plu.bmp", {});
  TBitmap pic;
  pic.LoadFromFile("gfx\\Start.bmp");
  ASSERT_FALSE(pic.Empty());
  EXPECT_NO_THROW(pic.LoadFromFile("gfx\\Plu.bmp"));
  EXPECT_TRUE(pic.Empty());
  EXPECT_EQ(pic.Width(), 0);
  EXPECT_EQ(pic.Height(), 0);
  EXPECT_TRUE(pic.Pixels().empty());
}

TEST(BitmapFile, DirectoryCannotBeOpened) {
  TempDataFolder folder("bitmap");
  std::filesystem::create_directories(folder.Root() / "gfx" / "Tacho.bmp");
  TBitmap pic;
  EXPECT_THROW(pic.LoadFromFile("gfx\\Tacho.bmp"), EFOpenError);
}

// A two-colour picture of width x height stored plain, every pixel white.
std::vector<uint8_t> PlainOneBit(int width, int height) {
  BmpRecipe s;
  s.width = width;
  s.height = height;
  s.bits = 1;
  s.palette = {0x000000, 0xFFFFFF};
  s.data.assign(size_t((width + 31) / 32 * 4) * size_t(height), 0xFF);
  return MakeBmp(s);
}

// What is no plain file is never read: a FIFO in a picture's place would hold
// the start-up for ever waiting for a writer, a link to /dev/zero would fill
// the memory. Nor is a file larger than the largest picture's; one of just that
// size is read and judged by what it holds. Each leaves the picture as it was.
TEST(BitmapFile, OnlyAPlainFileNoLargerThanTheLargestPictureIsRead) {
  TempDataFolder folder("bitmap");
  folder.Write("gfx/Start.bmp", MakeBmp(Small8Bit()));
  std::filesystem::create_directories(folder.Root() / "Track");
  ASSERT_EQ(::mkfifo((folder.Root() / "gfx" / "Tacho.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder.Root() / "Track" / "Boxz.bmp").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Root() / "Track" / "Demoz.bmp");
  std::filesystem::create_symlink("/dev/zero", folder.Root() / "gfx" / "Plu.bmp");
  // Sparse files: their zeros take no room on the disk.
  std::filesystem::resize_file(folder.Write("gfx/Exit.bmp", ""), kMaxBitmapFileBytes);
  std::filesystem::resize_file(folder.Write("gfx/Yes.bmp", ""), kMaxBitmapFileBytes + 1);
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"gfx\\Tacho.bmp", "keine gewöhnliche Datei"},    // a picture the start-up loads
      {"Track\\Boxz.bmp", "keine gewöhnliche Datei"},   // a track's sky
      {"Track\\Demoz.bmp", "keine gewöhnliche Datei"},  // a sky linked to /dev/zero
      {"gfx\\Plu.bmp", "keine gewöhnliche Datei"},     {"gfx\\Yes.bmp", "die Datei ist größer als 65 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap pic;
    pic.LoadFromFile("gfx\\Start.bmp");
    try {
      pic.LoadFromFile(c.name);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string("Bitmap ist ungültig (") + c.name + ": " + c.why + ")");
    }
    EXPECT_EQ(pic.Width(), 3);
    EXPECT_EQ(pic.At(0, 0), 0xFF0000u);
  }
  TBitmap pic;
  try {
    pic.LoadFromFile("gfx\\Exit.bmp");
    ADD_FAILURE() << "65 MiB of zeros accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap ist ungültig (gfx\\Exit.bmp: keine BMP-Datei)");
  }
}

// The cap of 16 Mi pixels holds for a plain picture as for a run-length one: a
// file of one bit per pixel would otherwise cost 32 times its size in pixels.
TEST(BitmapInvalid, APlainPictureHasAtMost16MiPixels) {
  TBitmap pic;
  const std::vector<uint8_t> largest = PlainOneBit(4096, 4096);
  pic.LoadFromMemory(largest.data(), largest.size());
  EXPECT_EQ(pic.Width(), 4096);
  EXPECT_EQ(pic.Height(), 4096);
  for (const auto& [w, h] : {std::pair{4097, 4096}, std::pair{8193, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::vector<uint8_t> bytes = PlainOneBit(w, h);
    try {
      pic.LoadFromMemory(bytes.data(), bytes.size());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Detail(), "Bild mit mehr als 16777216 Bildpunkten");
    }
    EXPECT_TRUE(pic.Empty());
  }
}

struct BrokenCase {
  const char* name;
  const char* why;  // what the message says is wrong
  std::function<std::vector<uint8_t>()> make;
};

std::vector<uint8_t> Broken8Bit(const std::function<void(BmpRecipe&)>& change) {
  BmpRecipe s = Small8Bit();
  change(s);
  return MakeBmp(s);
}

std::vector<uint8_t> Poked(size_t at, uint32_t value) {
  std::vector<uint8_t> bytes = MakeBmp(Small8Bit());
  Poke32(bytes, at, value);
  return bytes;
}

const BrokenCase kBroken[] = {
    {"bad signature", "keine BMP-Datei",
     [] {
       auto b = MakeBmp(Small8Bit());
       b[0] = 'X';
       return b;
     }},
    {"header cut short", "die Datei ist kürzer als ihr Kopf angibt",
     [] {
       auto b = MakeBmp(Small8Bit());
       b.resize(30);
       return b;
     }},
    {"file size field beyond the file", "die Datei ist kürzer als ihr Kopf angibt",
     [] {
       auto b = MakeBmp(Small8Bit());
       Poke32(b, kFileSizeAt, uint32_t(b.size() + 1));
       return b;
     }},
    {"unknown info header size", "unbekannter Bildkopf", [] { return Poked(kInfoSizeAt, 41); }},
    {"palette larger than the bit depth allows", "mehr Farben als die Farbtiefe erlaubt",
     [] { return Poked(kColorsUsedAt, 257); }},
    {"palette past the end of the file", "die Datei endet in der Farbtabelle",
     [] { return Broken8Bit([](BmpRecipe& s) { s.colorsUsed = 0; }); }},
    {"width times height overflows", "die Datei endet vor dem letzten Bildpunkt",
     [] {
       return Broken8Bit([](BmpRecipe& s) {
         s.width = 32768;
         s.height = 32768;
       });
     }},
    {"huge width", "die Datei endet vor dem letzten Bildpunkt", [] { return Poked(kWidthAt, 0x7FFFFFFF); }},
    {"negative width", "Breite oder Höhe ungültig", [] { return Poked(kWidthAt, uint32_t(-3)); }},
    {"zero height", "Breite oder Höhe ungültig", [] { return Poked(kHeightAt, 0); }},
    {"most negative height", "Breite oder Höhe ungültig", [] { return Poked(kHeightAt, 0x80000000u); }},
    {"two planes", "Farbtiefe wird nicht unterstützt",
     [] {
       auto b = MakeBmp(Small8Bit());
       b[kPlanesAt] = 2;
       return b;
     }},
    {"seven bits per pixel", "Farbtiefe wird nicht unterstützt",
     [] {
       auto b = MakeBmp(Small8Bit());
       b[kPlanesAt + 2] = 7;
       return b;
     }},
    {"RLE8 on a 24-bit picture", "Kompression wird nicht unterstützt",
     [] {
       return Broken8Bit([](BmpRecipe& s) {
         s.bits = 24;
         s.palette.clear();
         s.compression = 1;
         s.data = {3, 0, 0, 1};
       });
     }},
    {"JPEG compression", "Kompression wird nicht unterstützt", [] { return Poked(kCompressionAt, 4); }},
    {"pixel offset past the end", "die Bildpunkte liegen außerhalb der Datei",
     [] {
       auto b = MakeBmp(Small8Bit());
       Poke32(b, kPixelOffsetAt, uint32_t(b.size()));
       return b;
     }},
    {"pixel offset inside the header", "die Bildpunkte liegen außerhalb der Datei",
     [] { return Poked(kPixelOffsetAt, 20); }},
    {"truncated pixel data", "die Datei ist kürzer als ihr Kopf angibt",
     [] {
       auto b = MakeBmp(Small8Bit());
       b.pop_back();
       return b;
     }},
    {"RLE8 run past the end of its row", "Lauflängen-Daten reichen über das Bild hinaus",
     [] {
       return RunLengthFile(8, {6, 1, 0, 1});
     }},
    {"RLE8 literal past the end of its row", "Lauflängen-Daten reichen über das Bild hinaus",
     [] {
       return RunLengthFile(8, {3, 1, 0, 3, 1, 2, 3, 0, 0, 1});
     }},
    {"RLE8 rows past the top of the picture", "Lauflängen-Daten reichen über das Bild hinaus",
     [] {
       return RunLengthFile(8, {5, 1, 0, 0, 5, 1, 0, 0, 1, 1, 0, 1});
     }},
    {"RLE8 jump past the picture", "Lauflängen-Daten reichen über das Bild hinaus",
     [] {
       return RunLengthFile(8, {0, 2, 1, 3, 0, 1});
     }},
    {"RLE8 literal past the end of the file", "Lauflängen-Daten enden vor ihrem Endezeichen",
     [] {
       return RunLengthFile(8, {0, 4, 1, 2});
     }},
    {"RLE8 without end marker", "Lauflängen-Daten enden vor ihrem Endezeichen",
     [] {
       return RunLengthFile(8, {5, 1, 0, 0, 5, 1});
     }},
    {"RLE4 run past the end of its row", "Lauflängen-Daten reichen über das Bild hinaus",
     [] {
       return RunLengthFile(4, {7, 0x12, 0, 1});
     }},
    {"RLE stored top-down", "komprimiertes Bild von oben nach unten gespeichert",
     [] {
       return RunLengthFile(8, {5, 1, 0, 0, 5, 2, 0, 1}, -2);
     }},
    // Well-formed, but a pixel names colour 9 of a table of four: the decoder refuses it.
    {"pixel beyond the colour table", "die Bildpunkte lassen sich nicht lesen",
     [] { return Broken8Bit([](BmpRecipe& s) {
            s.data = PackIndexes({1, 2, 9, 3, 2, 1}, 3, 2, 8, false);
          }); }},
};

TEST(BitmapInvalid, EveryMalformedFileIsInvalidAndLeavesThePictureEmpty) {
  TBitmap pic;
  const std::vector<uint8_t> good = MakeBmp(Small8Bit());
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.name);
    pic.LoadFromMemory(good.data(), good.size());
    ASSERT_FALSE(pic.Empty());
    const std::vector<uint8_t> bytes = c.make();
    try {
      pic.LoadFromMemory(bytes.data(), bytes.size());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string("Bitmap ist ungültig (") + c.why + ")");
      EXPECT_EQ(e.Detail(), c.why);
    }
    EXPECT_TRUE(pic.Empty());
    EXPECT_TRUE(pic.Pixels().empty());
    EXPECT_TRUE(pic.OpaqueMask().empty());
  }
}

TEST(BitmapInvalid, InvalidFileOnDiskRaisesInvalidGraphic) {
  TempDataFolder folder("bitmap");
  folder.Write("gfx/Z3.bmp", {'B', 'M', 1, 2, 3});
  TBitmap pic;
  try {
    pic.LoadFromFile("gfx\\Z3.bmp");
    ADD_FAILURE() << "accepted";
  } catch (const EInvalidGraphic& e) {
    // The platform's words, then the picture as the game named it and what is wrong.
    EXPECT_EQ(e.Message(), "Bitmap ist ungültig (gfx\\Z3.bmp: keine BMP-Datei)");
  }
  EXPECT_TRUE(pic.Empty());
}

// One picture in every storage: colours as displayed, top row first.
struct DepthCase {
  const char* name;
  int bits;
  uint32_t compression;
  uint32_t infoSize;
};

constexpr int kW = 5;  // odd, so every depth needs row padding
constexpr int kH = 3;

// Colours whose channels are 0 or 255 survive every depth, 16 bits included.
const std::vector<Pixel> kPure = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x000000};

std::vector<Pixel> Palette(int bits) {
  if (bits <= 4) return kPure;
  std::vector<Pixel> p(256);
  for (int i = 0; i < 256; ++i) p[size_t(i)] = MakePixel(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
  return p;
}

std::vector<uint8_t> Indexes(int bits) {
  std::vector<uint8_t> idx(kW * kH);
  const int n = bits == 8 ? 251 : 8;  // 8 bits: reach the high end of the table
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) idx[size_t(y * kW + x)] = uint8_t((x * 3 + y * 5 + 1) * 17 % n + (bits == 8 ? 4 : 0));
  idx[kW + 2] = idx[(kH - 1) * kW];  // the bottom-left colour appears again, mid-picture
  return idx;
}

TEST(BitmapDepth, EveryDepthAndRowOrderGivesTheSamePictureAsDisplayed) {
  const DepthCase cases[] = {
      {"4 bit", 4, 0, 40},
      {"8 bit", 8, 0, 40},
      {"8 bit core header", 8, 0, 12},
      {"16 bit 5-6-5", 16, 3, 40},
      {"24 bit", 24, 0, 40},
      {"24 bit v5 header", 24, 0, 124},
      {"32 bit", 32, 0, 40},
      {"32 bit bit fields", 32, 3, 40},
  };
  for (const DepthCase& c : cases) {
    for (bool topDown : {false, true}) {
      if (topDown && c.infoSize == 12) continue;  // the old header has no sign
      SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
      BmpRecipe s;
      s.width = kW;
      s.height = topDown ? -kH : kH;
      s.bits = c.bits;
      s.compression = c.compression;
      s.infoSize = c.infoSize;
      std::vector<Pixel> expected(kW * kH);
      if (c.bits <= 8) {
        s.palette = Palette(c.bits);
        const std::vector<uint8_t> idx = Indexes(c.bits);
        for (size_t i = 0; i < idx.size(); ++i) expected[i] = s.palette[idx[i]];
        s.data = PackIndexes(idx, kW, kH, c.bits, topDown);
      } else {
        for (size_t i = 0; i < expected.size(); ++i) expected[i] = kPure[(i * 5 + 3) % kPure.size()];
        expected[kW + 2] = expected[(kH - 1) * kW];
        s.data = PackPixels(expected, kW, kH, c.bits, topDown);
        if (c.compression == 3) {
          s.masks = c.bits == 16 ? std::vector<uint32_t>{0xF800, 0x07E0, 0x001F}
                                 : std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF};
        }
      }
      const std::vector<uint8_t> bytes = MakeBmp(s);
      TBitmap pic;
      pic.LoadFromMemory(bytes.data(), bytes.size());
      ExpectPixels(pic, kW, kH, expected);

      const Pixel bottomLeft = expected[(kH - 1) * kW];
      EXPECT_EQ(pic.TransparentColor(), bottomLeft);
      ASSERT_EQ(pic.OpaqueMask().size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pic.OpaqueMask()[i], expected[i] != bottomLeft ? 1 : 0) << "pixel " << i;
      }
      EXPECT_EQ(pic.OpaqueMask()[kW + 2], 0);  // same colour as the bottom-left, elsewhere
      EXPECT_NE(expected[0], bottomLeft);      // so a top-left rule would show
    }
  }
}

TEST(BitmapDepth, OneBitPicturesLeaveOutWhiteWhateverTheCorner) {
  struct Case {
    const char* name;
    Pixel colour0, colour1;
  };
  const Case cases[] = {{"black and white", 0x000000, 0xFFFFFF}, {"no white at all", 0x000000, 0x00FF00}};
  // Bottom-left is index 0 (black) in both.
  const std::vector<uint8_t> bits = {1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1};
  for (const Case& c : cases) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
      BmpRecipe s;
      s.width = 9;
      s.height = topDown ? -2 : 2;
      s.bits = 1;
      s.palette = {c.colour0, c.colour1};
      s.data = PackIndexes(bits, 9, 2, 1, topDown);
      const std::vector<uint8_t> bytes = MakeBmp(s);
      TBitmap pic;
      pic.LoadFromMemory(bytes.data(), bytes.size());
      ASSERT_EQ(pic.Width(), 9);
      EXPECT_EQ(pic.TransparentColor(), 0xFFFFFFu);
      EXPECT_EQ(pic.At(0, 1), c.colour0);
      for (size_t i = 0; i < bits.size(); ++i) {
        const Pixel shown = bits[i] ? c.colour1 : c.colour0;
        EXPECT_EQ(pic.Pixels()[i], shown) << "pixel " << i;
        EXPECT_EQ(pic.OpaqueMask()[i], shown != 0xFFFFFF ? 1 : 0) << "pixel " << i;
      }
    }
  }
}

TEST(BitmapDepth, RunLengthPicturesDecode) {
  TBitmap pic;
  // Bottom row: a run of two 1s, then the literal 2 3 1; top row: a run of five 2s.
  std::vector<uint8_t> rle8 = RunLengthFile(8, {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 5, 2, 0, 1});
  pic.LoadFromMemory(rle8.data(), rle8.size());
  const Pixel a = 0x112233, b = 0x445566, c = 0x778899;
  ExpectPixels(pic, 5, 2, {b, b, b, b, b, a, a, b, c, a});
  EXPECT_EQ(pic.TransparentColor(), a);

  // One row: a run alternating 1 and 2, then the literal 3 4 5.
  std::vector<uint8_t> rle4 = RunLengthFile(4, {2, 0x12, 0, 3, 0x34, 0x50, 0, 1}, 1);
  pic.LoadFromMemory(rle4.data(), rle4.size());
  ExpectPixels(pic, 5, 1, {a, b, c, 0xAABBCC, 0xDDEEFF});
}

// A picture of the given size, 8 bits per pixel, index 0 everywhere but the
// top-right pixel (index 1), uncompressed.
std::vector<uint8_t> Large8Bit(int width, int height) {
  BmpRecipe s;
  s.width = width;
  s.height = height;
  s.bits = 8;
  s.palette = {0x000000, 0x102030};
  const size_t rowBytes = StoredRowBytes(width, 8);
  s.data.assign(rowBytes * size_t(height), 0);
  s.data[size_t(height - 1) * rowBytes + size_t(width - 1)] = 1;  // the top row is stored last
  return MakeBmp(s);
}

// A run-length picture of the given size whose stream sets only its
// bottom-left pixel (index 1) and leaves the rest to the end-of-picture marker.
std::vector<uint8_t> LargeRunLength(int width, int height) {
  BmpRecipe s;
  s.width = width;
  s.height = height;
  s.bits = 8;
  s.compression = 1;
  s.palette = {0x000000, 0x405060};
  s.data = {1, 1, 0, 1};
  return MakeBmp(s);
}

TEST(BitmapSize, LargeUncompressedPicturesLoad) {
  // The sky of a track may be 2100 x 2100, beyond 2048 x 2048.
  const std::vector<uint8_t> sky = Large8Bit(2100, 2100);
  TBitmap pic;
  pic.LoadFromMemory(sky.data(), sky.size());
  ASSERT_EQ(pic.Width(), 2100);
  ASSERT_EQ(pic.Height(), 2100);
  EXPECT_EQ(pic.At(2099, 0), 0x102030u);
  EXPECT_EQ(pic.At(0, 0), 0u);
  EXPECT_EQ(pic.At(2099, 2099), 0u);

  // True colour of that size too: 13 MB of file.
  BmpRecipe s;
  s.width = 2100;
  s.height = -2100;  // top-down, so the first stored pixel is the top-left one
  s.bits = 24;
  s.data.assign(StoredRowBytes(2100, 24) * 2100, 0x7F);
  s.data[0] = 0x33;  // blue, green, red
  s.data[1] = 0x22;
  s.data[2] = 0x11;
  const std::vector<uint8_t> deep = MakeBmp(s);
  pic.LoadFromMemory(deep.data(), deep.size());
  ASSERT_EQ(pic.Width(), 2100);
  ASSERT_EQ(pic.Height(), 2100);
  EXPECT_EQ(pic.At(0, 0), 0x112233u);
  EXPECT_EQ(pic.At(2099, 2099), 0x7F7F7Fu);
}

TEST(BitmapSize, UncompressedFileShorterThanItsPixelsIsInvalid) {
  std::vector<uint8_t> sky = Large8Bit(2100, 2100);
  sky.pop_back();
  Poke32(sky, kFileSizeAt, uint32_t(sky.size()));
  TBitmap pic;
  EXPECT_THROW(pic.LoadFromMemory(sky.data(), sky.size()), EInvalidGraphic);
  EXPECT_TRUE(pic.Empty());
}

TEST(BitmapSize, RunLengthPicturesMayExpandTo4096By4096AndNoFurther) {
  const std::vector<uint8_t> largest = LargeRunLength(4096, 4096);
  ASSERT_LT(largest.size(), 100u);  // a few bytes claim 64 MiB of decoded picture
  TBitmap pic;
  pic.LoadFromMemory(largest.data(), largest.size());
  ASSERT_EQ(pic.Width(), 4096);
  ASSERT_EQ(pic.Height(), 4096);
  EXPECT_EQ(pic.At(0, 4095), 0x405060u);
  EXPECT_EQ(pic.At(1, 4095), 0u);
  EXPECT_EQ(pic.At(4095, 0), 0u);

  for (const auto& [w, h] : {std::pair{4096, 4097}, std::pair{4097, 4096}, std::pair{1, 16777217}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::vector<uint8_t> beyond = LargeRunLength(w, h);
    EXPECT_THROW(pic.LoadFromMemory(beyond.data(), beyond.size()), EInvalidGraphic);
    EXPECT_TRUE(pic.Empty());
  }
}

// Thousands of damaged copies of good files: each either loads as a whole
// picture or is reported invalid, never anything else (and, under the address
// sanitizer, never a stray read).
TEST(BitmapInvalid, DamagedFilesNeverGiveAnythingButAPictureOrInvalid) {
  std::vector<std::vector<uint8_t>> seeds;
  for (int bits : {1, 4, 8, 24, 32}) {
    BmpRecipe s;
    s.width = 7;
    s.height = bits == 8 ? -3 : 3;
    s.bits = bits;
    if (bits <= 8) {
      s.palette.assign(size_t(1) << bits, 0x123456);
      s.data = PackIndexes(std::vector<uint8_t>(21, 1), 7, 3, bits, s.height < 0);
    } else {
      s.data = PackPixels(std::vector<Pixel>(21, 0xABCDEF), 7, 3, bits, false);
    }
    seeds.push_back(MakeBmp(s));
  }
  seeds.push_back(RunLengthFile(8, {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 5, 2, 0, 1}));
  seeds.push_back(RunLengthFile(4, {2, 0x12, 0, 3, 0x34, 0x50, 0, 1}, 1));

  uint32_t state = 12345;  // a fixed sequence, so every run tries the same files
  auto next = [&state] { return state = state * 1664525u + 1013904223u, state >> 8; };
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = seeds[next() % seeds.size()];
    for (uint32_t k = 0, n = 1 + next() % 3; k < n; ++k) {
      switch (next() % 3) {
        case 0: bytes[next() % bytes.size()] = uint8_t(next()); break;
        case 1: bytes.resize(1 + next() % bytes.size()); break;
        default:
          if (bytes.size() >= 4) Poke32(bytes, next() % (bytes.size() - 3), next() % 2 ? next() : next() % 300);
      }
    }
    TBitmap pic;
    try {
      pic.LoadFromMemory(bytes.data(), bytes.size());
      ASSERT_FALSE(pic.Empty());
      ASSERT_EQ(pic.Pixels().size(), size_t(pic.Width()) * size_t(pic.Height()));
      ASSERT_EQ(pic.OpaqueMask().size(), pic.Pixels().size());
    } catch (const EInvalidGraphic&) {
      ASSERT_TRUE(pic.Empty());
    }
  }
}

}  // namespace
