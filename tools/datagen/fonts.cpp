// Glyph tables of the generator's artwork fonts, their text masks, and words
// in the platform's pixel font as masks.
#include "datagen/fonts.h"

#include <algorithm>
#include <stdexcept>

#include "platform/pixel_font.h"

namespace {

using Rows = std::vector<std::string>;

// Every glyph here must keep two rules, as must those of the other fonts: exactly `height` rows,
// since BaseMask reads that many without checking, and rows of one length, since the width is
// taken from the first row alone. Widths may differ between glyphs: 'I' takes 3 columns, 'M' 5,
// the full stop 1 and the space 2.
PixelFont MakeLabelFont() {
  PixelFont f;
  f.height = 6;
  f.spacing = 1;
  f.glyphs = {
      {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#"}},
      {'B', {"###.", "#..#", "###.", "#..#", "#..#", "###."}},
      {'C', {".###", "#...", "#...", "#...", "#...", ".###"}},
      {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "###."}},
      {'E', {"####", "#...", "###.", "#...", "#...", "####"}},
      {'F', {"####", "#...", "###.", "#...", "#...", "#..."}},
      {'G', {".###", "#...", "#.##", "#..#", "#..#", ".###"}},
      {'H', {"#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
      {'I', {"###", ".#.", ".#.", ".#.", ".#.", "###"}},
      {'J', {"..##", "...#", "...#", "...#", "#..#", ".##."}},
      {'K', {"#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
      {'L', {"#...", "#...", "#...", "#...", "#...", "####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#"}},
      {'O', {".##.", "#..#", "#..#", "#..#", "#..#", ".##."}},
      {'P', {"###.", "#..#", "#..#", "###.", "#...", "#..."}},
      {'Q', {".##.", "#..#", "#..#", "#..#", "#.#.", ".#.#"}},
      {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#"}},
      {'S', {".###", "#...", ".##.", "...#", "...#", "###."}},
      {'T', {"###", ".#.", ".#.", ".#.", ".#.", ".#."}},
      {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
      {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"}},
      {'X', {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."}},
      {'Z', {"####", "...#", "..#.", ".#..", "#...", "####"}},
      {'.', {".", ".", ".", ".", ".", "#"}},
      {' ', {"..", "..", "..", "..", "..", ".."}},
  };
  return f;
}

// All glyphs are 7 columns wide, the full stop and colon padded with blanks to match, so a text's
// width depends only on its number of characters and changing digits do not shift their
// neighbours. With the gap of 1, n characters take 8n - 1 columns: "1:23" takes 31.
PixelFont MakeFigureFont() {
  PixelFont f;
  f.height = 11;
  f.spacing = 1;
  f.glyphs = {
      {'0',
       {".#####.", "##...##", "##...##", "##..###", "##.#.##", "##.#.##", "###..##", "##...##", "##...##", "##...##",
        ".#####."}},
      {'1',
       {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..",
        ".######"}},
      {'2',
       {".#####.", "##...##", ".....##", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "##.....",
        "#######"}},
      {'3',
       {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", ".....##", ".....##", "##...##",
        ".#####."}},
      {'4',
       {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "##..##.", "#######", "....##.", "....##.", "....##.",
        "....##."}},
      {'5',
       {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", ".....##", ".....##", "##...##",
        ".#####."}},
      {'6',
       {"..####.", ".##....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##", "##...##", "##...##",
        ".#####."}},
      {'7',
       {"#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...", "..##...", "..##...",
        "..##..."}},
      {'8',
       {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##", "##...##", "##...##",
        ".#####."}},
      {'9',
       {".#####.", "##...##", "##...##", "##...##", "##...##", ".######", ".....##", ".....##", ".....##", "....##.",
        ".####.."}},
      {'.',
       {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "..###..",
        "..###.."}},
      {':',
       {".......", ".......", "..###..", "..###..", ".......", ".......", ".......", ".......", "..###..", "..###..",
        "......."}},
      {'/',
       {".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...", "..##...", ".##....", ".##....",
        "##....."}},
      {'+',
       {".......", ".......", "...##..", "...##..", "...##..", "#######", "#######", "...##..", "...##..", "...##..",
        "......."}},
      {'-',
       {".......", ".......", ".......", ".......", ".......", "#######", "#######", ".......", ".......", ".......",
        "......."}},
  };
  return f;
}

// Digits only, so a sign, a point or a space in the text makes Glyph throw. Three digits such as
// "120" take 3 * 3 + 2 = 11 columns.
PixelFont MakeDialFont() {
  PixelFont f;
  f.height = 5;
  f.spacing = 1;
  f.glyphs = {
      {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
      {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
      {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
      {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
  };
  return f;
}

// Letters are matched by case, so 'P' is here but 'p' is not. The low letters begin with blank
// rows (five for 'n', 'o' and 'r') to fill all 14 and stand on the same bottom row as 'P'.
// "Plinor" is 36 columns of glyphs and five gaps of 2, 46 in all.
PixelFont MakeTitleFont() {
  PixelFont f;
  f.height = 14;
  f.spacing = 2;
  f.glyphs = {
      {'P',
       {"#######..", "########.", "##....###", "##.....##", "##.....##", "##....###", "########.", "#######..",
        "##.......", "##.......", "##.......", "##.......", "##.......", "##......."}},
      {'l', {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
      {'i', {"..", "##", "##", "..", "..", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
      {'n',
       {"........", "........", "........", "........", "........", "##.####.", "########", "###...##", "##....##",
        "##....##", "##....##", "##....##", "##....##", "##....##"}},
      {'o',
       {"........", "........", "........", "........", "........", ".######.", "########", "##....##", "##....##",
        "##....##", "##....##", "##....##", "########", ".######."}},
      {'r',
       {".......", ".......", ".......", ".......", ".......", "##.####", "#######", "###....", "##.....", "##.....",
        "##.....", "##.....", "##.....", "##....."}},
  };
  return f;
}

// A character without a glyph is an error, not a blank, so a text with a space works only in the
// label font, the one table that has it. The result refers into the font's own map and lasts only
// as long as the font.
const Rows& Glyph(const PixelFont& font, char c) {
  auto it = font.glyphs.find(c);
  if (it == font.glyphs.end()) throw std::runtime_error(std::string("no glyph for '") + c + "'");
  return it->second;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference, and no other file's static set-up can meet a font not yet built. The three getters
// below work the same way.
const PixelFont& LabelFont() {
  static const PixelFont f = MakeLabelFont();
  return f;
}
const PixelFont& FigureFont() {
  static const PixelFont f = MakeFigureFont();
  return f;
}
const PixelFont& DialFont() {
  static const PixelFont f = MakeDialFont();
  return f;
}
const PixelFont& TitleFont() {
  static const PixelFont f = MakeTitleFont();
  return f;
}

// The gap is added before each glyph but the first, so none trails at the end and an empty text
// gives 0. "AI" in the label font is 4 + 1 + 3 = 8.
int TextWidth(const PixelFont& font, const std::string& text) {
  int w = 0;
  for (size_t i = 0; i < text.size(); ++i) w += int(Glyph(font, text[i])[0].size()) + (i ? font.spacing : 0);
  return w;
}

namespace {

// The unscaled text as a mask.
Mask BaseMask(const PixelFont& font, const std::string& text) {
  // The mask is exactly as wide as TextWidth says, so the steps of x0 below must follow the same
  // sum of glyph widths and gaps; if one changes, the other must too.
  Mask m(TextWidth(font, text), font.height);
  int x0 = 0;
  for (char c : text) {
    const Rows& g = Glyph(font, c);
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < int(g[size_t(y)].size()); ++x)
        if (g[size_t(y)][size_t(x)] == '#') m.Put(x0 + x, y);
    // For "AI" in the label font, x0 goes from 0 to 5, so the 'I' fills columns 5 to 7 of 8. The
    // step after the last glyph passes the edge, but nothing is drawn there.
    x0 += int(g[0].size()) + font.spacing;
  }
  return m;
}

// Every pixel of the mask a scale x scale block; with smoothing, outer corners
// of the blocks cut and inner corners filled along the diagonal.
Mask Enlarged(const Mask& base, int scale, bool smooth) {
  Mask out(base.w * scale, base.h * scale);
  for (int y = 0; y < base.h; ++y)
    for (int x = 0; x < base.w; ++x)
      if (base.Get(x, y))
        for (int j = 0; j < scale; ++j)
          for (int i = 0; i < scale; ++i) out.Put(x * scale + i, y * scale + j);
  // At scale 1 a block is a single pixel and has no corner to shape.
  if (!smooth || scale < 2) return out;
  // Corner treatment per block corner: (sx, sy) is the corner's direction.
  int cut = scale * 3 / 5;   // size of the triangle cut from an outer corner
  // Whole-number division rounds down: scale 5 gives a cut of 3 and a fill of 2, while scale 2
  // gives 1 and 0, so there corners are cut but none filled.
  int fill = scale * 2 / 5;  // size of the triangle added in an inner corner
  // Neighbours are read from `base` and changes go only to `out`, so one corner's treatment never
  // affects the next.
  for (int y = 0; y < base.h; ++y)
    for (int x = 0; x < base.w; ++x)
      for (int sy = -1; sy <= 1; sy += 2)
        for (int sx = -1; sx <= 1; sx += 2) {
          // For blocks on the border these ask for positions one step outside the mask, so Get has
          // to accept them.
          bool h = base.Get(x + sx, y), v = base.Get(x, y + sy), d = base.Get(x + sx, y + sy);
          for (int j = 0; j < scale; ++j)
            for (int i = 0; i < scale; ++i) {
              // Distance of the pixel from the block corner (sx, sy), in pixels.
              int ci = sx < 0 ? i : scale - 1 - i, cj = sy < 0 ? j : scale - 1 - j;
              // The diagonal neighbour must be empty too, or two blocks that meet only at a corner
              // would be cut apart there. At scale 5 each cut clears the 6 pixels with ci + cj
              // below 3; a lone block loses all four corners and keeps a plus of 5 pixels.
              if (base.Get(x, y) && !h && !v && !d && ci + cj < cut) out.Put(x * scale + i, y * scale + j, false);
              // An empty block between a set side neighbour and a set upper or lower one gets the
              // triangle in that corner, 3 pixels at scale 5. This also thickens the joint where a
              // stroke steps diagonally.
              if (!base.Get(x, y) && h && v && ci + cj < fill) out.Put(x * scale + i, y * scale + j, true);
            }
        }
  return out;
}

}  // namespace

Mask TextMask(const PixelFont& font, const std::string& text, int scale, bool smooth) {
  return Enlarged(BaseMask(font, text), scale, smooth);
}

Mask WordMask(const std::string& text, int scale, bool smooth) {
  // The platform's font drawn once in a marker colour on black; its marked pixels are the mask.
  const int w = TextWidth(text);
  // Zero stands for "no ink" here, both in the row trimming and in the copy to the mask.
  std::vector<Pixel> px(size_t(w) * size_t(kFontHeight), 0);
  // Colour 1 serves only as a value other than 0; the shade never reaches the result.
  DrawText(TDeviceContext{px.data(), w, kFontHeight, w}, 0, 0, text, 1);
  // Rows below the lowest ink are left off, so capitals centre on their own height.
  int rows = kFontHeight;
  // Only the bottom is trimmed; blank rows above the ink stay. A text without ink, or an empty
  // one, whose rows are empty ranges that pass the test, goes down to 0 rows, where the `rows > 0`
  // check ends the loop.
  while (rows > 0 && std::all_of(px.begin() + ptrdiff_t((rows - 1) * w), px.begin() + ptrdiff_t(rows * w),
                                 [](Pixel p) { return p == 0; }))
    --rows;
  Mask base(w, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x) base.Put(x, y, px[size_t(y) * size_t(w) + size_t(x)] != 0);
  return Enlarged(base, scale, smooth);
}
