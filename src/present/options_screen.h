// The options page over the title menu's attract camera: a plate in the
// colours of the menu's plain buttons, the item chosen on a bar in the
// highlighted button's orange, in the pixel font.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas.h"

// One item of the page: its name and its value now (empty: an item that acts).
struct OptionsLine {
  std::string label;
  std::string value;
};

// How many items the page shows at once: a longer list scrolls so that the
// chosen item is always among them.
inline constexpr size_t kOptionsRowsShown = 17;

// The first item shown when `chosen` of `count` is the chosen one.
size_t FirstOptionShown(size_t count, size_t chosen);

// The page over the whole title menu, its buttons covered: the title, the
// items with the chosen one marked (its value between "<" and ">"), and the
// keys' help at its foot.
void DrawOptionsPage(TCanvas& canvas, const std::string& title, const std::vector<OptionsLine>& lines, size_t chosen,
                     const std::string& help);
