// Picture writers: exact bitmap layouts, round trips through the loader, PNG
// output, the choice by file extension, and failures that name the file.
#include "platform/image_out.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmp_fixture.h"
#include "platform/errors.h"

using namespace bmpfix;

namespace {

// Decodes a written file with the game's own loader. The bytes are read first and handed over from
// memory, so the test's absolute path never goes through the loader's file lookup.
TBitmap LoadBack(const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = ReadAll(file);
  TBitmap pic;
  pic.LoadFromMemory(bytes.data(), bytes.size());
  return pic;
}

// With x up to 6 and y up to 4 no red or green value wraps past 255, so each pixel differs from
// the rest and a swapped row, column or channel shows. Pixel (2, 1) is 80, 60, 9. Larger sizes
// would repeat colours.
std::vector<Pixel> Gradient(int w, int h) {
  std::vector<Pixel> px(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y * w + x)] = MakePixel(uint8_t(x * 40), uint8_t(y * 60), uint8_t(x * y + 7));
  return px;
}

// Reads back a PNG with libpng, as 0x00RRGGBB top-down.
std::vector<Pixel> ReadPng(const std::filesystem::path& file, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A failed read returns an empty vector and leaves w and h as they were, so a caller comparing
  // pixels fails instead of passing by accident.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which counts bytes from it: three per pixel here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first, so the triples below need no
  // padding skipped.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  w = int(image.width);
  h = int(image.height);
  std::vector<Pixel> px;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) px.push_back(MakePixel(rgb[i], rgb[i + 1], rgb[i + 2]));
  return px;
}

TEST(WriteBmp8, LayoutIsTheFullTableThenPaddedBottomUpRows) {
  TempDataFolder folder("image_out");
  constexpr int kW = 5, kH = 3;  // rows padded from 5 to 8 bytes
  std::array<Pixel, 256> palette{};
  // Red, green and blue run differently, so an entry stored in the wrong byte order is caught:
  // entry 200 is 200, 100, 55.
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = MakePixel(uint8_t(i), uint8_t(i / 2), uint8_t(255 - i));
  std::vector<uint8_t> idx(kW * kH);
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t(i * 17 + 3);
  const auto file = folder.Root() / "frame.bmp";
  WriteBmp8(file, idx.data(), kW, kH, palette);

  const std::vector<uint8_t> b = ReadAll(file);
  // 1078 is 14 bytes of file header, 40 of info header and 256 table entries of 4. With three rows
  // of 8 the file has 1102 bytes. The check must stop the test on failure, because fixed offsets
  // are read below.
  ASSERT_EQ(b.size(), 1078u + 8u * kH);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Peek32(b, kFileSizeAt), b.size());
  EXPECT_EQ(Peek32(b, kPixelOffsetAt), 1078u);
  EXPECT_EQ(Peek32(b, kInfoSizeAt), 40u);
  EXPECT_EQ(Peek32(b, kWidthAt), uint32_t(kW));
  EXPECT_EQ(Peek32(b, kHeightAt), uint32_t(kH));
  EXPECT_EQ(b[kPlanesAt], 1);
  // The bit count follows the two-byte plane count.
  EXPECT_EQ(b[kPlanesAt + 2], 8);
  EXPECT_EQ(Peek32(b, kCompressionAt), 0u);
  // Entry 200 of the table: blue, green, red, 0.
  const size_t entry = 54 + 200 * 4;
  EXPECT_EQ(b[entry], 55);
  EXPECT_EQ(b[entry + 1], 100);
  EXPECT_EQ(b[entry + 2], 200);
  EXPECT_EQ(b[entry + 3], 0);
  // The first stored row is the bottom row, then three bytes of padding.
  for (int x = 0; x < kW; ++x) EXPECT_EQ(b[1078 + size_t(x)], idx[size_t((kH - 1) * kW + x)]);
  EXPECT_EQ(b[1078 + 5], 0);
  EXPECT_EQ(b[1078 + 16], idx[0]);  // top row stored last

  const TBitmap pic = LoadBack(file);
  ASSERT_EQ(pic.Width(), kW);
  ASSERT_EQ(pic.Height(), kH);
  for (size_t i = 0; i < idx.size(); ++i) EXPECT_EQ(pic.Pixels()[i], palette[idx[i]]) << i;
}

TEST(WriteBmp24, RoundTripKeepsEveryPixel) {
  TempDataFolder folder("image_out");
  // Rows of 3, 6, 9, 12 and 21 bytes need 1, 2, 3, 0 and 3 bytes of padding, so each possible
  // padding occurs.
  for (int w : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(w);
    const std::vector<Pixel> px = Gradient(w, 3);
    const auto file = folder.Root() / "shot.bmp";
    WriteBmp24(file, px.data(), w, 3);
    const std::vector<uint8_t> b = ReadAll(file);
    EXPECT_EQ(b.size(), 54 + StoredRowBytes(w, 24) * 3);
    const TBitmap pic = LoadBack(file);
    ASSERT_EQ(pic.Width(), w);
    EXPECT_EQ(pic.Pixels(), px);
  }
}

TEST(WriteBmp1, RoundTripGivesBothColoursAndWhiteTransparency) {
  TempDataFolder folder("image_out");
  constexpr int kW = 11, kH = 2;
  const std::vector<uint8_t> bits = {1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0};
  const auto file = folder.Root() / "mask.bmp";
  WriteBmp1(file, bits.data(), kW, kH, 0x204060, 0xFFFFFF);
  // 54 header bytes and two table entries make 62. Eleven bits take 2 bytes, padded to 4 per row.
  EXPECT_EQ(ReadAll(file).size(), 62u + 4u * kH);
  const TBitmap pic = LoadBack(file);
  ASSERT_EQ(pic.Width(), kW);
  // The top-left pixel, bits[0], is white, while the bottom-left one, bits[11], is 0x204060, so
  // the transparent colour is not taken from the bottom-left corner.
  EXPECT_EQ(pic.TransparentColor(), 0xFFFFFFu);
  for (size_t i = 0; i < bits.size(); ++i) {
    EXPECT_EQ(pic.Pixels()[i], bits[i] ? 0xFFFFFFu : 0x204060u) << i;
    EXPECT_EQ(pic.OpaqueMask()[i], bits[i] ? 0 : 1) << i;
  }
}

TEST(WritePng, RoundTripKeepsEveryPixel) {
  TempDataFolder folder("image_out");
  const std::vector<Pixel> px = Gradient(6, 4);
  const auto file = folder.Root() / "shot.png";
  WritePng(file, px.data(), 6, 4);
  int w = 0, h = 0;
  EXPECT_EQ(ReadPng(file, w, h), px);
  // The sizes are checked apart from the pixels, since 24 pixels in the same order would compare
  // equal at another width.
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
}

TEST(WriteScreenshot, ExtensionChoosesTheFormat) {
  TempDataFolder folder("image_out");
  const std::vector<Pixel> px = Gradient(3, 2);
  struct Case {
    const char* name;
    bool png;
  };
  // The extension is matched in either letter case, and an unknown one such as ".shot" gives a
  // bitmap.
  for (const Case& c : {Case{"a.png", true}, Case{"b.PNG", true}, Case{"c.bmp", false}, Case{"d.shot", false}}) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Root() / c.name;
    WriteScreenshot(file, px.data(), 3, 2);
    const std::vector<uint8_t> b = ReadAll(file);
    ASSERT_GE(b.size(), 8u);
    if (c.png) {
      // The PNG signature starts with a byte that is no letter, so the name stands at bytes 1 to
      // 3.
      EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
    } else {
      EXPECT_EQ(std::string(b.begin(), b.begin() + 2), "BM");
      EXPECT_EQ(LoadBack(file).Pixels(), px);
    }
  }
}

TEST(ImageWriters, FailureNamesTheFileAndTheReason) {
  TempDataFolder folder("image_out");
  // The parent folder is never made, so opening the file fails with ENOENT. The buffers hold a
  // full 2 x 2 picture, which leaves the path as the only cause.
  const auto file = folder.Root() / "no such folder" / "shot.png";
  const std::vector<Pixel> px(4, 0);
  const std::array<Pixel, 256> palette{};
  const std::vector<uint8_t> idx(4, 0);
  const std::function<void()> writers[] = {
      [&] { WritePng(file, px.data(), 2, 2); },
      [&] { WriteBmp24(file, px.data(), 2, 2); },
      [&] { WriteBmp8(file, idx.data(), 2, 2, palette); },
      [&] { WriteBmp1(file, idx.data(), 2, 2, 0, 1); },
  };
  for (const auto& write : writers) {
    try {
      write();
      // Reached only if the writer returned without throwing, which would hide a lost screenshot
      // from its caller.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(file.string()), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(std::strerror(ENOENT)), std::string::npos) << e.Message();
    }
  }
}

// With no pixels the result is the hash's starting value, and the null pointer is not read.
TEST(PixelChecksum, IsFnv1a64OverTheRedGreenAndBlueBytesInOrder) {
  // The published FNV-1a 64 values of "" and "foobar": two pixels 'f','o','o' and 'b','a','r'.
  EXPECT_EQ(PixelChecksum(nullptr, 0), 0xcbf29ce484222325u);
  const Pixel foobar[] = {MakePixel('f', 'o', 'o'), MakePixel('b', 'a', 'r')};
  EXPECT_EQ(PixelChecksum(foobar, 2), 0x85944171f73967e8u);
  // The order of the bytes counts, within a pixel and between pixels.
  const Pixel swapped[] = {MakePixel('b', 'a', 'r'), MakePixel('f', 'o', 'o')};
  EXPECT_NE(PixelChecksum(swapped, 2), PixelChecksum(foobar, 2));
  const Pixel oof[] = {MakePixel('o', 'o', 'f')};
  EXPECT_EQ(PixelChecksum(oof, 1), 0x1a0c8d1921ce143fu);
  // The byte above blue is no colour and no part of a screenshot.
  const Pixel withTop[] = {foobar[0] | 0xff000000u, foobar[1] | 0x01000000u};
  EXPECT_EQ(PixelChecksum(withTop, 2), PixelChecksum(foobar, 2));
}

}  // namespace
