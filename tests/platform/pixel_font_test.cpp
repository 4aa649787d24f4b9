// The pixel font: widths, distinct glyphs for every letter we show, clipping,
// and wrapping texts to a width.
#include "platform/pixel_font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Draws one text into a fresh surface and returns its pixels.
std::vector<Pixel> Render(const std::string& text, int w = 8, int h = kFontHeight) {
  // The surface starts as 0 and the text is drawn in 1, so two results differ exactly where the
  // glyphs do.
  std::vector<Pixel> px(size_t(w * h), 0);
  DrawText(TDeviceContext{px.data(), w, h, w}, 1, 0, text, 1);
  return px;
}

// A character is 5 pixels wide with 1 between neighbours, so n characters take 6n - 1: "Größe" has
// 5 characters in 7 bytes and gives 29. A malformed byte counts as one character.
TEST(PixelFont, WidthCountsCharactersNotBytes) {
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"A", 5}, {"OK", 11}, {"ä", 5}, {"Größe", 29}, {"\xFF", 5}, {"a b", 17},
  };
  for (const auto& [text, width] : cases) EXPECT_EQ(TextWidth(text), width) << text;
}

TEST(PixelFont, EveryKnownCharacterHasItsOwnVisibleGlyph) {
  std::vector<std::string> chars;
  // 33 to 126 are the visible ASCII characters; the space, 32, is left out because it is blank.
  for (char c = 33; c < 127; ++c) chars.emplace_back(1, c);
  for (const char* u : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) chars.emplace_back(u);
  const std::vector<Pixel> box = Render("\xE2\x82\xAC");  // the euro sign is not in the font
  EXPECT_NE(box, Render(" "));
  std::map<std::vector<Pixel>, std::string> seen;
  for (const std::string& c : chars) {
    const std::vector<Pixel> glyph = Render(c);
    EXPECT_NE(glyph, Render(" ")) << c << " is blank";
    EXPECT_NE(glyph, box) << c << " looks unknown";
    // emplace keeps an entry that is already there, so on a clash it->second names the earlier
    // character with the same pixels.
    const auto [it, fresh] = seen.emplace(glyph, c);
    EXPECT_TRUE(fresh) << c << " looks like " << it->second;
  }
  EXPECT_EQ(Render("\xFF"), box);  // a malformed byte is unknown too
}

TEST(PixelFont, DrawingIsClippedToTheContext) {
  // A 12 x 10 context inside rows of 16, whose last four columns must stay untouched.
  constexpr int kW = 12, kH = 10, kStride = 16;
  constexpr Pixel kSentinel = 0xABCDEF;
  struct Place {
    int x, y;
  };
  // The places cut the text at the top left and at the bottom right, then put it wholly outside:
  // "WMW" is 17 wide, so from x = -100 it ends far left of the surface.
  for (const Place p : {Place{-3, -2}, Place{kW - 4, kH - 3}, Place{-100, 2}, Place{3, 1000}}) {
    std::vector<Pixel> px(size_t(kStride * kH), kSentinel);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[size_t(y * kStride + x)] = 0;
    DrawText(TDeviceContext{px.data(), kW, kH, kStride}, p.x, p.y, "WMW", 7);
    for (int y = 0; y < kH; ++y)
      for (int x = kW; x < kStride; ++x) ASSERT_EQ(px[size_t(y * kStride + x)], kSentinel);
  }
}

TEST(PixelFont, WrapBreaksAtSpacesAndSplitsOnlyOverlongWords) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  // A line may fill the width exactly, and the space at a break is dropped. Empty text still gives
  // one empty line.
  const Case cases[] = {
      {"one two three", TextWidth("one two"), {"one two", "three"}},
      {"one two three", 1000, {"one two three"}},
      {"abcdefghij", TextWidth("abcde"), {"abcde", "fghij"}},
      {"über größe", TextWidth("größe"), {"über", "größe"}},
      {"first\nsecond line", 1000, {"first", "second line"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;

  const std::string longest = "Datei gfx\\Player.bmp kann nicht geöffnet werden.";
  for (int width : {200, 250, 292}) {
    const std::vector<std::string> lines = WrapText(longest, width);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(TextWidth(line), width) << line;
      // Joining with single spaces restores the text only because no word is split: the longest
      // has 14 characters, 83 pixels, well below 200.
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, longest);
  }
  // The text has 48 characters, so 48 * 6 - 1 = 287 is the smallest width that holds it on one
  // line.
  EXPECT_EQ(WrapText(longest, 287).size(), 1u);
  EXPECT_EQ(WrapText(longest, 286).size(), 2u);
}

TEST(PixelFont, FitCutsWithDots) {
  EXPECT_EQ(FitText("Plinor", 100), "Plinor");
  const std::string cut = FitText("Plinor von einem Entwickler", 60);
  // The dots count towards the limit: 60 pixels hold at most 10 characters (59), three of them
  // dots.
  EXPECT_LE(TextWidth(cut), 60);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(cut.rfind("Plin", 0), 0u);
}

}  // namespace
