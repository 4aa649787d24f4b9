// Our bitmap reader against SDL's, the reader the game's pictures were first
// read with: every kind of file the checks admit, made with random contents,
// gives the same picture pixel for pixel, or is refused by both.
#include "platform/bmp_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/bmp_check.h"
#include "platform/bmp_fixture.h"
#include "platform/errors.h"
#include "platform/sdl_bmp_oracle.h"

using namespace bmpfix;

namespace {

enum class Expect { Picture, Refused };

struct Case {
  std::string name;
  std::vector<uint8_t> bytes;
  Expect expect;
};

// Our reader's picture of a file the checks must admit, or nothing when the
// reader refuses its pixels.
std::optional<sdlbmp::Picture> OurPicture(const std::vector<uint8_t>& bytes) {
  const BmpFacts facts = CheckBitmapFile(bytes.data(), bytes.size());
  try {
    return sdlbmp::Picture{facts.width, facts.height, DecodeBitmapPixels(bytes.data(), facts)};
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Detail(), "die Bildpunkte lassen sich nicht lesen");
    return std::nullopt;
  }
}

std::string Hex(Pixel p) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", p);
  return text;
}

// Both readers on one file: SDL does what the case expects, and ours the same.
void ExpectSameAsSdl(const Case& c) {
  SCOPED_TRACE(c.name);
  std::optional<sdlbmp::Picture> ours;
  ASSERT_NO_THROW(ours = OurPicture(c.bytes)) << "the checks refuse the file";
  const std::optional<sdlbmp::Picture> sdl = sdlbmp::Decode(c.bytes.data(), c.bytes.size());
  ASSERT_EQ(sdl.has_value(), c.expect == Expect::Picture) << "SDL " << (sdl ? "reads" : "refuses") << " it";
  ASSERT_EQ(ours.has_value(), sdl.has_value()) << "ours " << (ours ? "reads" : "refuses") << " it";
  if (!sdl) return;
  ASSERT_EQ(ours->width, sdl->width);
  ASSERT_EQ(ours->height, sdl->height);
  ASSERT_EQ(ours->pixels.size(), sdl->pixels.size());
  for (size_t i = 0; i < sdl->pixels.size(); ++i) {
    if (ours->pixels[i] != sdl->pixels[i]) {
      ADD_FAILURE() << "pixel (" << i % size_t(sdl->width) << ", " << i / size_t(sdl->width) << "): ours "
                    << Hex(ours->pixels[i]) << ", SDL's " << Hex(sdl->pixels[i]);
      return;
    }
  }
}

// Sizes that leave every packing a part-filled last byte and padded rows.
const int kWidths[] = {1, 2, 3, 5, 8, 9, 13, 17, 33};
const int kHeights[] = {1, 2, 5};

std::vector<Pixel> RandomPalette(size_t n, std::mt19937& rng) {
  std::vector<Pixel> p(n);
  for (Pixel& c : p) c = rng() & 0xFFFFFF;
  return p;
}

std::vector<uint8_t> RandomBytes(size_t n, std::mt19937& rng) {
  std::vector<uint8_t> b(n);
  for (uint8_t& v : b) v = uint8_t(rng());
  return b;
}

// Random indexes below `limit`, top-down.
std::vector<uint8_t> RandomIndexes(int w, int h, uint32_t limit, std::mt19937& rng) {
  std::vector<uint8_t> idx(size_t(w) * size_t(h));
  for (uint8_t& i : idx) i = uint8_t(rng() % limit);
  return idx;
}

// The same file with `gap` bytes of junk between its headers and its pixels.
std::vector<uint8_t> WithGap(std::vector<uint8_t> bytes, size_t gap, std::mt19937& rng) {
  const uint32_t offset = Peek32(bytes, kPixelOffsetAt);
  const std::vector<uint8_t> junk = RandomBytes(gap, rng);
  bytes.insert(bytes.begin() + offset, junk.begin(), junk.end());
  Poke32(bytes, kPixelOffsetAt, offset + uint32_t(gap));
  Poke32(bytes, kFileSizeAt, uint32_t(bytes.size()));
  return bytes;
}

std::string Describe(const char* kind, int bits, uint32_t infoSize, int w, int h) {
  return std::string(kind) + " " + std::to_string(bits) + " bit, " + std::to_string(infoSize) + "-byte header, " +
         std::to_string(w) + " x " + std::to_string(h);
}

TEST(BmpDecodeAgainstSdl, IndexedPictures) {
  std::mt19937 rng(11);
  std::vector<Case> cases;
  for (int bits : {1, 4, 8}) {
    for (uint32_t infoSize : {12u, 40u, 108u}) {
      for (int w : kWidths) {
        for (int h : kHeights) {
          for (bool topDown : {false, true}) {
            if (topDown && infoSize == 12) continue;  // the core header has no sign
            const std::string name = Describe(topDown ? "top-down" : "bottom-up", bits, infoSize, w, h);
            const uint32_t full = 1u << bits;
            BmpRecipe s;
            s.width = w;
            s.height = topDown ? -h : h;
            s.bits = bits;
            s.infoSize = infoSize;
            s.palette = RandomPalette(full, rng);
            s.colorsUsed = 0;  // a full table
            s.data = PackIndexes(RandomIndexes(w, h, full, rng), w, h, bits, topDown);
            cases.push_back({name + ", full table", MakeBmp(s), Expect::Picture});
            if (infoSize == 12) continue;  // no count of colours to make the table short

            // A short table, every index inside it; then one index just past it.
            const uint32_t used = bits == 1 ? 1 : full / 2 + 1;
            s.palette = RandomPalette(used, rng);
            s.colorsUsed.reset();
            std::vector<uint8_t> idx = RandomIndexes(w, h, used, rng);
            s.data = PackIndexes(idx, w, h, bits, topDown);
            cases.push_back({name + ", short table", MakeBmp(s), Expect::Picture});
            idx[rng() % idx.size()] = uint8_t(used);
            s.data = PackIndexes(idx, w, h, bits, topDown);
            cases.push_back({name + ", an index past the short table", MakeBmp(s), Expect::Refused});
          }
        }
      }
    }
  }
  // The pixels somewhere after the table, not right behind it.
  BmpRecipe s;
  s.width = 7;
  s.height = 3;
  s.bits = 8;
  s.palette = RandomPalette(256, rng);
  s.data = PackIndexes(RandomIndexes(7, 3, 256, rng), 7, 3, 8, false);
  cases.push_back({"8 bit, pixels after a gap", WithGap(MakeBmp(s), 37, rng), Expect::Picture});
  for (const Case& c : cases) ExpectSameAsSdl(c);
  EXPECT_GT(cases.size(), 600u);
}

// A random stream that keeps inside the picture: runs, literals (RLE4 with
// an odd count too), jumps, ends of rows, and sometimes an early end.
std::vector<uint8_t> RandomRunLengths(int w, int h, bool rle4, std::mt19937& rng) {
  std::vector<uint8_t> out;
  int x = 0;
  int row = 0;
  while (row < h) {
    const int left = std::min(w - x, 255);
    const uint32_t pick = rng() % 12;
    if (pick < 4 && left >= 1) {
      const int n = 1 + int(rng() % uint32_t(left));
      out.insert(out.end(), {uint8_t(n), uint8_t(rng())});
      x += n;
    } else if (pick < 7 && left >= 3) {
      const int n = 3 + int(rng() % uint32_t(left - 2));
      out.insert(out.end(), {0, uint8_t(n)});
      const size_t bytes = rle4 ? (size_t(n) + 1) / 2 : size_t(n);
      const std::vector<uint8_t> literal = RandomBytes(bytes + bytes % 2, rng);  // padded to even
      out.insert(out.end(), literal.begin(), literal.end());
      x += n;
    } else if (pick == 7) {
      const int dx = int(rng() % uint32_t(std::min(w - x, 255) + 1));
      const int dy = int(rng() % uint32_t(std::min(h - row, 255) + 1));
      out.insert(out.end(), {0, 2, uint8_t(dx), uint8_t(dy)});
      x += dx;
      row += dy;
    } else if (pick == 8 && rng() % 6 == 0) {
      break;  // the rest stays blank
    } else {
      out.insert(out.end(), {0, 0});
      x = 0;
      ++row;
    }
  }
  out.insert(out.end(), {0, 1});
  return out;
}

TEST(BmpDecodeAgainstSdl, RunLengthPictures) {
  std::mt19937 rng(23);
  std::vector<Case> cases;
  for (int bits : {4, 8}) {
    for (uint32_t infoSize : {40u, 124u}) {
      for (int w : kWidths) {
        for (int h : kHeights) {
          for (int round = 0; round < 4; ++round) {
            BmpRecipe s;
            s.width = w;
            s.height = h;
            s.bits = bits;
            s.compression = bits == 8 ? 1 : 2;
            s.infoSize = infoSize;
            // Rounds 0 and 1: the full table; 2 and 3: a short one, which
            // indexes of the stream overrun (shown black).
            s.palette = RandomPalette(round < 2 ? 1u << bits : 5, rng);
            s.colorsUsed = round == 0 ? std::optional<uint32_t>(0) : std::nullopt;
            s.data = RandomRunLengths(w, h, bits == 4, rng);
            const std::string name = Describe("run-length", bits, infoSize, w, h) + ", round " + std::to_string(round);
            cases.push_back({name, MakeBmp(s), Expect::Picture});
          }
        }
      }
    }
  }
  for (const Case& c : cases) ExpectSameAsSdl(c);
  EXPECT_GT(cases.size(), 400u);
}

TEST(BmpDecodeAgainstSdl, TrueColourPictures) {
  std::mt19937 rng(37);
  std::vector<Case> cases;
  for (int bits : {16, 24, 32}) {
    for (uint32_t infoSize : {12u, 40u, 52u, 56u, 108u, 124u}) {
      for (int w : kWidths) {
        for (int h : kHeights) {
          for (bool topDown : {false, true}) {
            if (topDown && infoSize == 12) continue;
            BmpRecipe s;
            s.width = w;
            s.height = topDown ? -h : h;
            s.bits = bits;
            s.infoSize = infoSize;
            s.data = RandomBytes(StoredRowBytes(w, bits) * size_t(h), rng);  // any value, alpha bits too
            const std::string name = Describe(topDown ? "top-down" : "bottom-up", bits, infoSize, w, h);
            cases.push_back({name, MakeBmp(s), Expect::Picture});
            // Masks in a larger header mean nothing without bit fields.
            std::vector<uint8_t> masked = MakeBmp(s);
            if (infoSize >= 52) {
              for (size_t at = 54; at < 66; at += 4) Poke32(masked, at, uint32_t(rng()));
              cases.push_back({name + ", masks without bit fields", masked, Expect::Picture});
            }
          }
        }
      }
    }
  }
  // A gap before the pixels, and a colour table a true-colour picture does not use.
  BmpRecipe s;
  s.width = 6;
  s.height = 4;
  s.bits = 32;
  s.data = RandomBytes(StoredRowBytes(6, 32) * 4, rng);
  cases.push_back({"32 bit, pixels after a gap", WithGap(MakeBmp(s), 12, rng), Expect::Picture});
  s.bits = 16;
  s.data = RandomBytes(StoredRowBytes(6, 16) * 4, rng);
  cases.push_back({"16 bit, pixels after a gap", WithGap(MakeBmp(s), 16, rng), Expect::Picture});
  s.bits = 24;
  s.palette = RandomPalette(5, rng);
  s.data = RandomBytes(StoredRowBytes(6, 24) * 4, rng);
  cases.push_back({"24 bit with an unused colour table", MakeBmp(s), Expect::Picture});
  for (const Case& c : cases) ExpectSameAsSdl(c);
  EXPECT_GT(cases.size(), 600u);
}

// Bit-field masks as a file declares them, and whether SDL reads the picture
// when the header holds the alpha mask (56 bytes and up) and when it does not
// (40 and 52 bytes: alpha counts as 0).
struct Layout {
  const char* name;
  int bits;
  uint32_t red, green, blue, alpha;
  bool withAlpha, withoutAlpha;
};

const Layout kLayouts[] = {
    {"5-5-5", 16, 0x7C00, 0x03E0, 0x001F, 0, true, true},
    {"5-5-5 blue first", 16, 0x001F, 0x03E0, 0x7C00, 0, true, true},
    {"5-6-5", 16, 0xF800, 0x07E0, 0x001F, 0, true, true},
    {"5-6-5 blue first", 16, 0x001F, 0x07E0, 0xF800, 0, true, true},
    {"4-4-4-4 alpha high", 16, 0x0F00, 0x00F0, 0x000F, 0xF000, true, false},
    {"4-4-4-4 alpha low", 16, 0xF000, 0x0F00, 0x00F0, 0x000F, true, false},
    {"4-4-4-4 blue first, alpha high", 16, 0x000F, 0x00F0, 0x0F00, 0xF000, true, false},
    {"4-4-4-4 blue first, alpha low", 16, 0x00F0, 0x0F00, 0xF000, 0x000F, true, false},
    {"1-5-5-5", 16, 0x7C00, 0x03E0, 0x001F, 0x8000, true, true},
    {"5-5-5-1", 16, 0xF800, 0x07C0, 0x003E, 0x0001, true, false},
    {"1-5-5-5 blue first", 16, 0x001F, 0x03E0, 0x7C00, 0x8000, true, true},
    {"5-5-5-1 blue first", 16, 0x003E, 0x07C0, 0xF800, 0x0001, true, false},
    {"6-5-5 from the low bits, read as 5-6-5", 16, 0x003F, 0x07C0, 0xF800, 0, true, true},
    {"16 bit without red, read as 5-6-5", 16, 0, 0x07E0, 0x001F, 0, true, true},
    {"16 bit without any mask", 16, 0, 0, 0, 0, true, true},
    {"4-4-4 without alpha", 16, 0x0F00, 0x00F0, 0x000F, 0, false, false},
    {"5-5-5 with a stray alpha bit", 16, 0x7C00, 0x03E0, 0x001F, 0x0001, false, true},
    {"16 bit all red", 16, 0xFFFF, 0, 0, 0, false, false},
    {"8-8-8", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0, true, true},
    {"8-8-8 in the high bytes", 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0, true, true},
    {"8-8-8 blue first", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0, true, true},
    {"8-8-8 blue first, high bytes", 32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0, true, true},
    {"8-8-8-8 alpha high", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, true, true},
    {"8-8-8-8 alpha low", 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF, true, true},
    {"8-8-8-8 blue first, alpha high", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000, true, true},
    {"8-8-8-8 blue first, alpha low", 32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF, true, true},
    {"2-10-10-10", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, true, false},
    {"32 bit without red, read as 8-8-8", 32, 0, 0xFF00, 0xFF0000, 0, true, true},
    {"8-8-8 with alpha in the blue byte", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF, false, true},
    {"11-11-10", 32, 0xFFE00000, 0x001FFC00, 0x000003FF, 0, false, false},
    {"every mask 0xFFFFFF", 32, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, false, false},
};

TEST(BmpDecodeAgainstSdl, BitFieldLayouts) {
  std::mt19937 rng(41);
  std::vector<Case> cases;
  for (const Layout& l : kLayouts) {
    for (uint32_t infoSize : {40u, 52u, 56u, 108u, 124u}) {
      for (bool topDown : {false, true}) {
        const int w = 7, h = 3;
        BmpRecipe s;
        s.width = w;
        s.height = topDown ? -h : h;
        s.bits = l.bits;
        s.compression = 3;
        s.infoSize = infoSize;
        if (infoSize == 40) s.masks = {l.red, l.green, l.blue};  // right after the header
        s.data = RandomBytes(StoredRowBytes(w, l.bits) * size_t(h), rng);
        std::vector<uint8_t> bytes = MakeBmp(s);
        if (infoSize >= 52) {  // inside the header
          Poke32(bytes, 54, l.red);
          Poke32(bytes, 58, l.green);
          Poke32(bytes, 62, l.blue);
        }
        if (infoSize >= 56) Poke32(bytes, 66, l.alpha);
        const bool readable = infoSize >= 56 ? l.withAlpha : l.withoutAlpha;
        cases.push_back(
            {std::string(l.name) + ", " + std::to_string(infoSize) + "-byte header" + (topDown ? ", top-down" : ""),
             bytes, readable ? Expect::Picture : Expect::Refused});
      }
    }
  }
  for (const Case& c : cases) ExpectSameAsSdl(c);
}

TEST(BmpDecode, ChannelsWidenToTheFullRange) {
  struct Widening {
    uint32_t raw, mask;
    uint8_t expected;
  };
  const Widening cases[] = {
      {0xF800, 0xF800, 255},
      {0x07E0, 0x07E0, 255},
      {0x001F, 0x001F, 255},
      {0x0000, 0x07E0, 0},
      {0x0020, 0x07E0, 4},    // 1 of 63: 4.05
      {0x0003, 0x001F, 25},   // 3 of 31: 24.7, rounded up
      {0x0400, 0x07E0, 130},  // 32 of 63: 129.5, rounded up
      {0xABCDEF12, 0x00FF0000, 0xCD},
      {0xC0000000, 0xC0000000, 255},
      {0x40000000, 0xC0000000, 85},
      {0x12345678, 0, 0},
  };
  for (const Widening& c : cases) {
    EXPECT_EQ(WidenChannel(c.raw, c.mask), c.expected) << std::hex << c.raw << " under " << c.mask;
  }
}

}  // namespace
