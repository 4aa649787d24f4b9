// The frame's place on a screen, and its copy there.
#include "platform/frame_placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// One frame row, each pixel Scale times across. With Scale fixed the compiler
// writes each pixel's copies as one wide store (four pixels in 16 bytes at 4).
template <int Scale>
void WidenRow(const Pixel* source, int width, Pixel* target) {
  for (int x = 0; x < width; ++x, target += Scale) {
    const Pixel p = source[x];
    for (int i = 0; i < Scale; ++i) target[i] = p;
  }
}

void WidenRowBy(const Pixel* source, int width, int scale, Pixel* target) {
  for (int x = 0; x < width; ++x, target += scale) std::fill_n(target, scale, source[x]);
}

}  // namespace

FramePlace PlaceFrame(int frameW, int frameH, int screenW, int screenH) {
  if (frameW <= 0 || frameH <= 0 || screenW <= 0 || screenH <= 0) return {};
  const int scale = std::min(screenW / frameW, screenH / frameH);
  int width = frameW * scale, height = frameH * scale;
  if (scale == 0) {
    // Smaller than the frame: the side that runs short sets the size.
    if (int64_t(screenW) * frameH <= int64_t(screenH) * frameW) {
      width = screenW;
      height = std::max(1, int(int64_t(screenW) * frameH / frameW));
    } else {
      height = screenH;
      width = std::max(1, int(int64_t(screenH) * frameW / frameH));
    }
  }
  return {(screenW - width) / 2, (screenH - height) / 2, width, height};
}

void ComposeScreen(const Pixel* frame, int frameW, int frameH, const FramePlace& place, std::vector<Pixel>& screen,
                   int screenW, int screenH) {
  screen.assign(size_t(std::max(screenW, 0)) * size_t(std::max(screenH, 0)), MakePixel(0, 0, 0));
  if (!frame || frameW <= 0 || frameH <= 0 || place.width <= 0 || place.height <= 0) return;
  // Only the part of the place on the screen is drawn, whatever place was given.
  const int left = std::max(place.x, 0), top = std::max(place.y, 0);
  const int right = std::min(place.x + place.width, screenW);
  const int bottom = std::min(place.y + place.height, screenH);
  if (left >= right || top >= bottom) return;
  // The frame column of each screen column, worked out once for all rows.
  std::vector<int> columns(size_t(right - left));
  for (int x = left; x < right; ++x) columns[size_t(x - left)] = int(int64_t(x - place.x) * frameW / place.width);
  for (int y = top; y < bottom; ++y) {
    const int64_t frameY = int64_t(y - place.y) * frameH / place.height;
    const Pixel* source = frame + size_t(frameY) * size_t(frameW);
    Pixel* target = screen.data() + size_t(y) * size_t(screenW) + size_t(left);
    for (size_t i = 0; i < columns.size(); ++i) target[i] = source[columns[i]];
  }
}

void ScaleFrameWhole(const Pixel* frame, int frameW, int frameH, int scale, Pixel* target, size_t targetPitch) {
  if (!frame || !target || frameW <= 0 || frameH <= 0 || scale < 1) return;
  const size_t rowPixels = size_t(frameW) * size_t(scale);
  for (int y = 0; y < frameH; ++y) {
    const Pixel* source = frame + size_t(y) * size_t(frameW);
    Pixel* first = target + size_t(y) * size_t(scale) * targetPitch;
    switch (scale) {
      case 1: std::memcpy(first, source, rowPixels * sizeof(Pixel)); break;
      case 2: WidenRow<2>(source, frameW, first); break;
      case 3: WidenRow<3>(source, frameW, first); break;
      case 4: WidenRow<4>(source, frameW, first); break;
      case 5: WidenRow<5>(source, frameW, first); break;
      case 6: WidenRow<6>(source, frameW, first); break;
      case 8: WidenRow<8>(source, frameW, first); break;
      default: WidenRowBy(source, frameW, scale, first); break;
    }
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(first + size_t(copy) * targetPitch, first, rowPixels * sizeof(Pixel));
  }
}
