// The palette conversion: every pixel the colour of its entry, rows read in
// either direction, nothing written past a row's width, rows that repeat the
// one before and rows that differ from it in one index alone, and the wide
// way on processors that have it giving exactly the portable way's pixels.
#include "world/palette_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Pixel kUntouched = 0xDEADBEEF;  // never a colour: the converter writes no top byte

// 256 colours whose red, green and blue differ, so a swapped plane shows.
PaletteConverter RandomColours(uint32_t seed) {
  std::mt19937 rng(seed);
  std::array<Pixel, 256> colours;
  for (Pixel& c : colours) c = rng() & 0xFFFFFF;
  PaletteConverter converter;
  converter.SetColours(colours);
  return converter;
}

// A picture of indexes with some slack around it, and its pixels with a margin
// right of every row, to show where the conversion writes.
struct Case {
  size_t width, rows;
  bool bottomUp;  // read upwards, as the frame buffer stores its rows
  // Each stored row a copy of the one before, as the ground's near rows are,
  // but every third one changed in a single index: its last, or its first.
  bool repeats = false;
};

struct Scene {
  std::vector<uint8_t> indexes;
  std::vector<Pixel> pixels;
  size_t inStride, outStride;
  PaletteConverter::Rows picture{};

  Scene(const Case& c, uint32_t seed) : inStride(c.width + 5), outStride(c.width + 7) {
    std::mt19937 rng(seed);
    indexes.resize(inStride * c.rows + 1);
    // Every index appears in a wide enough picture, the high half included.
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = uint8_t(i % 3 == 0 ? i : rng());
    if (c.repeats && c.width > 0) {
      for (size_t s = 1; s < c.rows; ++s) {
        uint8_t* row = indexes.data() + 1 + s * inStride;
        std::copy_n(row - inStride, c.width, row);
        if (s % 3 == 2) ++row[(s / 3) % 2 == 0 ? c.width - 1 : 0];
      }
    }
    pixels.assign(outStride * c.rows, kUntouched);
    const uint8_t* first = indexes.data() + 1 + (c.bottomUp ? inStride * (c.rows - 1) : 0);
    const ptrdiff_t inStep = c.bottomUp ? -ptrdiff_t(inStride) : ptrdiff_t(inStride);
    picture = {first, inStep, pixels.data(), ptrdiff_t(outStride), c.width, c.rows};
  }

  // Each row's pixels the colours of its indexes, the margin untouched.
  void ExpectConverted(const PaletteConverter& converter, const std::string& what) const {
    for (size_t r = 0; r < picture.rows; ++r) {
      const uint8_t* in = picture.in + ptrdiff_t(r) * picture.inStep;
      for (size_t x = 0; x < outStride; ++x) {
        const Pixel want = x < picture.width ? converter.Colours()[in[x]] : kUntouched;
        ASSERT_EQ(pixels[r * outStride + x], want) << what << ": row " << r << ", pixel " << x;
      }
    }
  }
};

const Case kCases[] = {
    {0, 3, false},       {1, 1, false},         {3, 2, true},          {4, 2, false},       {5, 3, true},
    {63, 2, false},      {64, 2, true},         {65, 3, false},        {127, 2, true},      {128, 4, false},
    {320, 240, true},    {321, 3, true},        {700, 2, false},       {1, 6, false, true}, {7, 9, false, true},
    {65, 8, true, true}, {320, 12, true, true}, {321, 7, false, true},
};

using Way = std::function<bool(const PaletteConverter&, const PaletteConverter::Rows&)>;

void ExpectEveryCase(const Way& way, const std::string& name) {
  uint32_t seed = 1;
  for (const Case& c : kCases) {
    const PaletteConverter converter = RandomColours(seed);
    Scene scene(c, seed++);
    if (!way(converter, scene.picture)) GTEST_SKIP() << name << " is not available on this processor";
    scene.ExpectConverted(converter, name + ", " + std::to_string(c.width) + " x " + std::to_string(c.rows) +
                                         (c.bottomUp ? " bottom-up" : " top-down"));
  }
}

TEST(PaletteConverterTest, ThePortableWayGivesEachPixelTheColourOfItsEntry) {
  ExpectEveryCase(
      [](const PaletteConverter& p, const PaletteConverter::Rows& r) {
        p.ConvertPortable(r);
        return true;
      },
      "portable");
}

TEST(PaletteConverterTest, TheWideWayGivesEachPixelTheColourOfItsEntry) {
  ExpectEveryCase([](const PaletteConverter& p, const PaletteConverter::Rows& r) { return p.ConvertWide(r); }, "wide");
}

TEST(PaletteConverterTest, TheChosenWayGivesEachPixelTheColourOfItsEntry) {
  ExpectEveryCase(
      [](const PaletteConverter& p, const PaletteConverter::Rows& r) {
        p.Convert(r);
        return true;
      },
      "chosen");
}

TEST(PaletteConverterTest, TheWideWayIsAvailableExactlyWhereItSaysSo) {
  const PaletteConverter converter = RandomColours(9);
  Scene scene({64, 1, false}, 9);
  EXPECT_EQ(converter.ConvertWide(scene.picture), PaletteConverter::HasWide());
  if (!PaletteConverter::HasWide()) {
    EXPECT_EQ(scene.pixels, std::vector<Pixel>(scene.pixels.size(), kUntouched)) << "nothing written";
  }
}

TEST(PaletteConverterTest, NewColoursAreUsedFromTheNextConversionOn) {
  PaletteConverter converter = RandomColours(3);
  Scene scene({320, 2, true}, 3);
  converter.Convert(scene.picture);
  std::array<Pixel, 256> inverted = converter.Colours();
  for (Pixel& c : inverted) c ^= 0xFFFFFF;
  converter.SetColours(inverted);
  EXPECT_EQ(converter.Colours(), inverted);
  converter.Convert(scene.picture);
  scene.ExpectConverted(converter, "after the change");
}

}  // namespace
