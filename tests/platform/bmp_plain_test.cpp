// The bitmap decoder without SDL gives the pixels that the SDL decoder gives,
// for every uncompressed kind of file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "platform/bitmap.h"
#include "platform/bmp_check.h"
#include "platform/bmp_plain.h"
#include "platform/errors.h"

namespace {

using namespace bmpfix;

// A picture of every colour of a small spread, so that a channel swapped,
// rounded wrongly or a row taken from the wrong end shows.
std::vector<Pixel> Spread(int w, int h) {
  // The casts wrap modulo 256, which is how the channels keep changing from pixel to pixel: at i =
  // 5 the second argument is 255 - 265 = -10, stored as 246.
  std::vector<Pixel> px;
  for (int i = 0; i < w * h; ++i)
    px.push_back(MakePixel(uint8_t(i * 37 + 11), uint8_t(255 - i * 53), uint8_t(i * 91 + (i % 3) * 40)));
  return px;
}

// Because 13 is odd, i * 13 differs modulo 256 for every i below 256. Tables of up to 256 entries
// therefore hold no colour twice, and a misread index shows up as a wrong colour.
std::vector<Pixel> Palette(int entries) {
  std::vector<Pixel> palette;
  for (int i = 0; i < entries; ++i) palette.push_back(MakePixel(uint8_t(i * 13), uint8_t(200 - i), uint8_t(i * 29 + 7)));
  return palette;
}

// The remainder keeps each index within the given bits, as PackIndexes needs, since it does not
// mask. Adding the row number i / w shifts the pattern between rows: for w = 7 and 2 bits, row 1
// starts with (49 + 1) % 4 = 2.
std::vector<uint8_t> Indexes(int w, int h, int bits) {
  std::vector<uint8_t> idx;
  for (int i = 0; i < w * h; ++i) idx.push_back(uint8_t((i * 7 + i / w) % (1 << bits)));
  return idx;
}

struct Kind {
  std::string name;
  BmpRecipe recipe;
};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  for (int bits : {1, 4, 8}) {
    for (bool topDown : {false, true}) {
      BmpRecipe r;
      r.width = 13;
      // The sign of the height and the flag given to PackIndexes must follow the same topDown, or
      // the file would hold the picture upside down. Width 13 leaves padding at each depth: at 4
      // bits, 52 bits fill 7 bytes of an 8-byte row.
      r.height = topDown ? -5 : 5;
      r.bits = bits;
      r.palette = Palette(1 << bits);
      r.data = PackIndexes(Indexes(13, 5, bits), 13, 5, bits, topDown);
      kinds.push_back({std::to_string(bits) + (topDown ? "-bit top-down" : "-bit"), r});
    }
  }
  BmpRecipe shortTable;  // fewer colours than the depth allows: the rest is black
  shortTable.width = 7;
  shortTable.height = 3;
  shortTable.bits = 8;
  shortTable.palette = Palette(5);
  // Indexes made for 2 bits stay within 0 to 3, below the five colours, though they are stored as
  // whole bytes. An index of 5 or more would make the decoders refuse the file.
  shortTable.data = PackIndexes(Indexes(7, 3, 2), 7, 3, 8, false);
  kinds.push_back({"8-bit with a short table", shortTable});
  BmpRecipe core;
  core.width = 9;
  core.height = 4;
  core.bits = 8;
  core.infoSize = 12;
  // The core branch of MakeBmp writes no colour count, so the table has to be full for its depth:
  // 256 entries of three bytes.
  core.palette = Palette(256);
  core.data = PackIndexes(Indexes(9, 4, 8), 9, 4, 8, false);
  kinds.push_back({"8-bit core header", core});
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      BmpRecipe r;
      r.width = 11;
      r.height = topDown ? -6 : 6;
      r.bits = bits;
      r.data = PackPixels(Spread(11, 6), 11, 6, bits, topDown);
      kinds.push_back({std::to_string(bits) + (topDown ? "-bit top-down" : "-bit"), r});
    }
  }
  BmpRecipe fields565;
  fields565.width = 10;
  fields565.height = 4;
  fields565.bits = 16;
  fields565.compression = 3;
  fields565.masks = {0xF800, 0x07E0, 0x001F};
  fields565.data = PackPixels(Spread(10, 4), 10, 4, 16, false);
  kinds.push_back({"16-bit 5-6-5 bit fields", fields565});
  // The pixel words stay packed as 5-6-5 but are now read as 5-5-5. The colours change, which does
  // no harm, as both decoders get the same bytes.
  BmpRecipe plain16 = fields565;  // without bit fields the 5-5-5 layout is meant
  plain16.compression = 0;
  plain16.masks.clear();
  kinds.push_back({"16-bit 5-5-5", plain16});
  BmpRecipe fields32;
  fields32.width = 5;
  fields32.height = 5;
  fields32.bits = 32;
  fields32.compression = 3;
  // These masks deliberately disagree with the order PackPixels stores. Pixel 0x112233 is stored
  // as that same word, so red comes from 0x22, green from 0x11 and blue from the zero top byte; a
  // decoder that ignored the masks would differ.
  fields32.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
  fields32.data = PackPixels(Spread(5, 5), 5, 5, 32, false);
  kinds.push_back({"32-bit bit fields", fields32});
  return kinds;
}

TEST(DecodePlainBitmap, GivesSdlsPixelsForEveryUncompressedKind) {
  for (const Kind& kind : Kinds()) {
    const std::vector<uint8_t> file = MakeBmp(kind.recipe);
    TBitmap bySdl;
    try {
      bySdl.LoadFromMemory(file.data(), file.size());
    } catch (const EInvalidGraphic& e) {
      ADD_FAILURE() << kind.name << ": SDL refuses it: " << e.what();
      // Without a reference picture there is nothing to compare, but the remaining kinds still
      // run.
      continue;
    }
    const BmpFacts facts = CheckBitmapFile(file.data(), file.size());
    const std::vector<Pixel> ours = DecodePlainBitmap(file.data(), file.size(), facts);
    ASSERT_EQ(ours.size(), bySdl.Pixels().size()) << kind.name;
    // Differences are counted so that a broken kind gives one failure instead of one per pixel.
    // The message shows pixel 0, which need not be one that differs.
    size_t differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) differ += ours[i] != bySdl.Pixels()[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << kind.name << ": first pixel " << std::hex << ours[0] << " against " << bySdl.Pixels()[0];
  }
}

// A pixel past the table's last colour: SDL refuses the picture, and so do we.
TEST(DecodePlainBitmap, RefusesAnIndexBeyondTheColourTableAsSdlDoes) {
  BmpRecipe r;
  r.width = 4;
  r.height = 2;
  r.bits = 4;
  r.palette = Palette(5);
  std::vector<uint8_t> idx = {0, 1, 2, 3, 4, 4, 1, 0};
  // 4 is the last colour of the table, 5 the first index past it and 15 the largest that four bits
  // can hold.
  for (uint8_t beyond : {uint8_t(4), uint8_t(5), uint8_t(15)}) {
    idx[4] = beyond;
    r.data = PackIndexes(idx, 4, 2, 4, false);
    const std::vector<uint8_t> file = MakeBmp(r);
    TBitmap bySdl;
    bool sdlRefuses = false;
    try {
      bySdl.LoadFromMemory(file.data(), file.size());
    } catch (const EInvalidGraphic&) {
      sdlRefuses = true;
    }
    const BmpFacts facts = CheckBitmapFile(file.data(), file.size());
    bool weRefuse = false;
    try {
      DecodePlainBitmap(file.data(), file.size(), facts);
    } catch (const EInvalidGraphic&) {
      weRefuse = true;
    }
    EXPECT_EQ(weRefuse, sdlRefuses) << "index " << int(beyond);
    // Agreement with SDL alone would also pass if both decoders accepted everything, so this line
    // fixes the boundary itself.
    EXPECT_EQ(weRefuse, beyond >= 5) << "index " << int(beyond);
  }
}

TEST(DecodePlainBitmap, RefusesRunLengthFiles) {
  BmpRecipe r;
  r.width = 2;
  r.height = 1;
  r.bits = 8;
  r.compression = 1;
  r.palette = Palette(2);
  r.data = {2, 1, 0, 1};  // two pixels of colour 1, end of the picture
  const std::vector<uint8_t> file = MakeBmp(r);
  // The check stands outside EXPECT_THROW: it has to accept the file, so that the refusal comes
  // from the decoder.
  const BmpFacts facts = CheckBitmapFile(file.data(), file.size());
  EXPECT_THROW(DecodePlainBitmap(file.data(), file.size(), facts), EInvalidGraphic);
}

}  // namespace
