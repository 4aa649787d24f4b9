// A 5 x 7 pixel font (with a descender row) for ASCII and the German letters.
#include "platform/pixel_font.h"

#include <cstdint>
#include <vector>

namespace {

// DrawGlyph and the glyph strings share this cell count; changing it means redrawing each glyph.
constexpr int kGlyphWidth = 5;
constexpr int kAdvance = kGlyphWidth + 1;  // one blank column between letters

// Each glyph: eight rows of five cells, '#' set, rows separated by '|'. Rows 0..6
// hold the letter on a baseline at row 6; row 7 is for descenders only.
struct Glyph {
  // The Unicode code point, compared with what DecodeUtf8 returns.
  char32_t code;
  // 47 characters: eight rows of five plus seven separators. DrawGlyph computes offsets into it
  // without checking its length, so a row that is too short or too long shifts all the rows after
  // it.
  const char* rows;
};

// FindGlyph scans from the top and takes the first match, so the order does not affect which glyph
// is found, and a new character needs only a new entry.
constexpr Glyph kGlyphs[] = {
    {U' ', ".....|.....|.....|.....|.....|.....|.....|....."},
    {U'!', "..#..|..#..|..#..|..#..|..#..|.....|..#..|....."},
    {U'"', ".#.#.|.#.#.|.....|.....|.....|.....|.....|....."},
    {U'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.|....."},
    {U'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#..|....."},
    {U'%', "##...|##..#|...#.|..#..|.#...|#..##|...##|....."},
    {U'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#|....."},
    {U'\'', "..#..|..#..|.....|.....|.....|.....|.....|....."},
    {U'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#.|....."},
    {U')', ".#...|..#..|...#.|...#.|...#.|..#..|.#...|....."},
    {U'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|.....|....."},
    {U'+', ".....|..#..|..#..|#####|..#..|..#..|.....|....."},
    {U',', ".....|.....|.....|.....|.....|..##.|..#..|.#..."},
    {U'-', ".....|.....|.....|#####|.....|.....|.....|....."},
    {U'.', ".....|.....|.....|.....|.....|.##..|.##..|....."},
    {U'/', ".....|....#|...#.|..#..|.#...|#....|.....|....."},
    {U'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.|....."},
    {U'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###.|....."},
    {U'2', ".###.|#...#|....#|...#.|..#..|.#...|#####|....."},
    {U'3', "#####|...#.|..#..|...#.|....#|#...#|.###.|....."},
    {U'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.|....."},
    {U'5', "#####|#....|####.|....#|....#|#...#|.###.|....."},
    {U'6', "..##.|.#...|#....|####.|#...#|#...#|.###.|....."},
    {U'7', "#####|....#|...#.|..#..|.#...|.#...|.#...|....."},
    {U'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###.|....."},
    {U'9', ".###.|#...#|#...#|.####|....#|...#.|.##..|....."},
    {U':', ".....|.##..|.##..|.....|.##..|.##..|.....|....."},
    {U';', ".....|.##..|.##..|.....|.##..|..#..|.#...|....."},
    {U'<', "...#.|..#..|.#...|#....|.#...|..#..|...#.|....."},
    {U'=', ".....|.....|#####|.....|#####|.....|.....|....."},
    {U'>', ".#...|..#..|...#.|....#|...#.|..#..|.#...|....."},
    {U'?', ".###.|#...#|....#|...#.|..#..|.....|..#..|....."},
    {U'@', ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###.|....."},
    {U'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#|....."},
    {U'B', "####.|#...#|#...#|####.|#...#|#...#|####.|....."},
    {U'C', ".###.|#...#|#....|#....|#....|#...#|.###.|....."},
    {U'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###..|....."},
    {U'E', "#####|#....|#....|####.|#....|#....|#####|....."},
    {U'F', "#####|#....|#....|####.|#....|#....|#....|....."},
    {U'G', ".###.|#...#|#....|#.###|#...#|#...#|.####|....."},
    {U'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#|....."},
    {U'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###.|....."},
    {U'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##..|....."},
    {U'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#|....."},
    {U'L', "#....|#....|#....|#....|#....|#....|#####|....."},
    {U'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#|....."},
    {U'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#|....."},
    {U'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###.|....."},
    {U'P', "####.|#...#|#...#|####.|#....|#....|#....|....."},
    {U'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#|....."},
    {U'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#|....."},
    {U'S', ".####|#....|#....|.###.|....#|....#|####.|....."},
    {U'T', "#####|..#..|..#..|..#..|..#..|..#..|..#..|....."},
    {U'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###.|....."},
    {U'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..|....."},
    {U'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.|....."},
    {U'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#|....."},
    {U'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..|....."},
    {U'Z', "#####|....#|...#.|..#..|.#...|#....|#####|....."},
    {U'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###.|....."},
    {U'\\', ".....|#....|.#...|..#..|...#.|....#|.....|....."},
    {U']', ".###.|...#.|...#.|...#.|...#.|...#.|.###.|....."},
    {U'^', "..#..|.#.#.|#...#|.....|.....|.....|.....|....."},
    {U'_', ".....|.....|.....|.....|.....|.....|.....|#####"},
    {U'`', ".#...|..#..|.....|.....|.....|.....|.....|....."},
    {U'a', ".....|.....|.###.|....#|.####|#...#|.####|....."},
    {U'b', "#....|#....|####.|#...#|#...#|#...#|####.|....."},
    {U'c', ".....|.....|.###.|#....|#....|#...#|.###.|....."},
    {U'd', "....#|....#|.####|#...#|#...#|#...#|.####|....."},
    {U'e', ".....|.....|.###.|#...#|#####|#....|.###.|....."},
    {U'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#...|....."},
    {U'g', ".....|.....|.####|#...#|#...#|.####|....#|.###."},
    {U'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#|....."},
    {U'i', "..#..|.....|.##..|..#..|..#..|..#..|.###.|....."},
    {U'j', "...#.|.....|..##.|...#.|...#.|...#.|#..#.|.##.."},
    {U'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#.|....."},
    {U'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###.|....."},
    {U'm', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#|....."},
    {U'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#|....."},
    {U'o', ".....|.....|.###.|#...#|#...#|#...#|.###.|....."},
    {U'p', ".....|.....|####.|#...#|#...#|####.|#....|#...."},
    {U'q', ".....|.....|.####|#...#|#...#|.####|....#|....#"},
    {U'r', ".....|.....|#.##.|##..#|#....|#....|#....|....."},
    {U's', ".....|.....|.####|#....|.###.|....#|####.|....."},
    {U't', ".#...|.#...|###..|.#...|.#...|.#..#|..##.|....."},
    {U'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#|....."},
    {U'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#..|....."},
    {U'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.|....."},
    {U'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#|....."},
    {U'y', ".....|.....|#...#|#...#|#...#|.####|....#|.###."},
    {U'z', ".....|.....|#####|...#.|..#..|.#...|#####|....."},
    {U'{', "...#.|..#..|..#..|.#...|..#..|..#..|...#.|....."},
    {U'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#..|....."},
    {U'}', ".#...|..#..|..#..|...#.|..#..|..#..|.#...|....."},
    {U'~', ".....|.....|.#...|#.#.#|...#.|.....|.....|....."},
    {U'ä', ".#.#.|.....|.###.|....#|.####|#...#|.####|....."},
    {U'ö', ".#.#.|.....|.###.|#...#|#...#|#...#|.###.|....."},
    {U'ü', ".#.#.|.....|#...#|#...#|#...#|#..##|.##.#|....."},
    {U'Ä', "#...#|.###.|#...#|#...#|#####|#...#|#...#|....."},
    {U'Ö', "#...#|.###.|#...#|#...#|#...#|#...#|.###.|....."},
    {U'Ü', "#...#|.....|#...#|#...#|#...#|#...#|.###.|....."},
    {U'ß', ".##..|#..#.|#..#.|#.#..|#..#.|#..#.|#.##.|....."},
};

// Drawn for every character the font does not know.
constexpr Glyph kBox = {0, "#####|#...#|#...#|#...#|#...#|#...#|#####|....."};

// Always yields something drawable, so callers need no check. The reference is to a constant table
// entry and stays valid.
const Glyph& FindGlyph(char32_t code) {
  for (const Glyph& g : kGlyphs) {
    if (g.code == code) return g;
  }
  return kBox;
}

// Splits UTF-8 into code points; a malformed byte becomes one unknown character.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = uint8_t(text[i]);
    // The lead byte's high bits tell how many bytes follow: 110 means one, 1110 two, 11110 three.
    // A continuation byte in lead position, or 0xF8 and above, gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text fails here, which keeps the loop below from
    // reading past the end.
    bool ok = extra >= 0 && i + size_t(extra) < text.size();
    // The mask strips the length bits, leaving 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For the bytes C3 A4, C3 leaves 3; shifted by six and joined with 0x24 that is 0xE4,
    // the letter ä.
    char32_t code = extra <= 0 ? lead : char32_t(lead & (0x3F >> extra));
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = uint8_t(text[i + size_t(k)]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (ok) {
      out.push_back(code);
      i += size_t(extra) + 1;
    } else {
      // The font has no glyph for U+FFFD, so the box is drawn. Only one byte is skipped, so a
      // valid character right after a broken sequence is still decoded.
      out.push_back(0xFFFD);
      i += 1;
    }
  }
  return out;
}

// Clips pixel by pixel against the surface, so a glyph may lie partly or wholly outside it. Unset
// cells leave the background as it was. The 64-bit coordinates keep the additions from overflowing
// near the limits of int.
void DrawGlyph(const TDeviceContext& dc, int64_t x, int64_t y, const Glyph& glyph, Pixel colour) {
  for (int row = 0; row < kFontHeight; ++row) {
    const int64_t py = y + row;
    if (py < 0 || py >= dc.height) continue;
    for (int col = 0; col < kGlyphWidth; ++col) {
      const int64_t px = x + col;
      if (px < 0 || px >= dc.width) continue;
      // Each row takes six characters with its separator: row 2, column 3 is at offset 15.
      if (glyph.rows[row * (kGlyphWidth + 1) + col] == '#') {
        // Rows are stride pixels apart, which need not equal the visible width.
        dc.pixels[size_t(py) * size_t(dc.stride) + size_t(px)] = colour;
      }
    }
  }
}

// The characters of a UTF-8 text, one string each, so breaks never split a letter.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes join the character before them; one at the very start stands alone. No
    // byte is dropped or replaced, so the pieces joined together give back the exact text, and
    // TakeFitting relies on this when it erases by length.
    const bool continuation = (uint8_t(text[i]) & 0xC0) == 0x80;
    if (continuation && !out.empty()) {
      out.back() += text[i];
    } else {
      out.emplace_back(1, text[i]);
    }
  }
  return out;
}

// Moves the longest leading part of `rest` that fits `width` into a new line
// (at least one character, so every text makes progress).
std::string TakeFitting(std::string& rest, int width) {
  // `rest` must not be empty, as its first character is taken without a check.
  const std::vector<std::string> chars = Characters(rest);
  std::string line = chars.front();
  size_t used = 1;
  while (used < chars.size() && TextWidth(line + chars[used]) <= width) line += chars[used++];
  rest.erase(0, line.size());
  return line;
}

// Fills lines greedily: a word joins the current line if the two fit together with a space,
// otherwise the line is finished and the word begins the next one.
void WrapParagraph(const std::string& paragraph, int width, std::vector<std::string>& lines) {
  std::string line;
  size_t start = 0;
  // After the last word start is one past the size, which ends the loop; an empty paragraph still
  // makes one harmless pass.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    start = end + 1;
    // Runs of spaces give empty words, so they shrink to a single space, and spaces at either end
    // of the paragraph vanish.
    if (word.empty()) continue;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (TextWidth(joined) <= width) {
      line = joined;
      continue;
    }
    // The line so far goes out before any piece of an overlong word, to keep the text in order. At
    // width 29, which holds five characters, "abcdefgh" gives the line "abcde", and "fgh" is left
    // over.
    if (!line.empty()) lines.push_back(line);
    while (TextWidth(word) > width) lines.push_back(TakeFitting(word, width));
    // What is left of a cut word stays open, so the next word can still join it.
    line = word;
  }
  // Pushed even when empty, which is how a blank line in the text survives wrapping.
  lines.push_back(line);
}

}  // namespace

int TextWidth(const std::string& utf8) {
  // Counts code points, not bytes, and a malformed byte counts as the one box DrawText draws for
  // it. The blank column after the last letter is left out: three characters are 17 pixels wide,
  // not 18.
  const size_t count = DecodeUtf8(utf8).size();
  return count == 0 ? 0 : int(count) * kAdvance - 1;
}

void DrawText(TDeviceContext dc, int x, int y, const std::string& utf8, Pixel colour) {
  if (dc.pixels == nullptr) return;
  // A 64-bit pen cannot overflow on a long text that starts far to the right.
  int64_t penX = x;
  for (char32_t code : DecodeUtf8(utf8)) {
    // The pen only moves right, so nothing after this point could be visible.
    if (penX >= dc.width) break;
    // Letters wholly left of the surface are skipped, yet the pen still advances so that later
    // ones land in place.
    if (penX + kGlyphWidth > 0) DrawGlyph(dc, penX, y, FindGlyph(code), colour);
    penX += kAdvance;
  }
}

std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // Each newline ends a paragraph that is wrapped on its own. The result has at least one line
    // even for empty text, and a trailing newline adds a blank one.
    WrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width, lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string FitText(const std::string& caption, int width) {
  if (TextWidth(caption) <= width) return caption;
  std::string out;
  for (const std::string& c : Characters(caption)) {
    // Measured with the dots included, so there is room for them whenever the loop stops. At width
    // 41, room for seven characters, "Settings" becomes "Sett...".
    if (TextWidth(out + c + "...") > width) break;
    out += c;
  }
  // If not even one character fits beside them, the dots are returned alone, whatever the width.
  return out + "...";
}
