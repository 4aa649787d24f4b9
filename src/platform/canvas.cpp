// The frame surface's canvas: clipped picture copies, pen lines and raw access;
// flat rectangles in any device context.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

void FillRect(const TDeviceContext& dc, int64_t x, int64_t y, int64_t w, int64_t h, Pixel colour) {
  if (dc.pixels == nullptr) return;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(x + w, dc.width);
  const int64_t bottom = std::min<int64_t>(y + h, dc.height);
  if (left >= right || top >= bottom) return;
  for (int64_t py = top; py < bottom; ++py) {
    Pixel* row = dc.pixels + size_t(py) * size_t(dc.stride);
    std::fill(row + left, row + right, colour);
  }
}

TCanvas::TCanvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_), Pixel(0)) {}

void TCanvas::Draw(int x, int y, const TBitmap* picture) {
  if (picture == nullptr) {
    ++version_;
    return;
  }
  Draw(x, y, *picture);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  ++version_;
  if (picture.Empty()) return;
  // The visible part of the picture, in picture coordinates; 64-bit so that
  // positions near the integer limits cannot overflow.
  const int64_t left = std::max<int64_t>(0, -int64_t(x));
  const int64_t top = std::max<int64_t>(0, -int64_t(y));
  const int64_t right = std::min<int64_t>(picture.Width(), int64_t(width_) - x);
  const int64_t bottom = std::min<int64_t>(picture.Height(), int64_t(height_) - y);
  if (left >= right || top >= bottom) return;

  const std::vector<Pixel>& src = picture.Pixels();
  const std::vector<uint8_t>& opaque = picture.OpaqueMask();
  const size_t pw = size_t(picture.Width());
  for (int64_t py = top; py < bottom; ++py) {
    const size_t from = size_t(py) * pw + size_t(left);
    Pixel* to = pixels_.data() + size_t(py + y) * size_t(width_) + size_t(left + x);
    const size_t count = size_t(right - left);
    if (!picture.Transparent) {
      std::copy_n(src.begin() + ptrdiff_t(from), count, to);
      continue;
    }
    // Every pixel is written, the left-out ones with what they held: a loop
    // without branches, which the compiler does several pixels at a time.
    const uint8_t* keep = opaque.data() + from;
    const Pixel* own = src.data() + from;
    for (size_t i = 0; i < count; ++i) {
      const Pixel mask = 0u - Pixel(keep[i]);  // the mask holds 1 where the picture shows
      to[i] = (own[i] & mask) | (to[i] & ~mask);
    }
  }
}

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// A Bresenham line from the pen to (x, y) without its end pixel. Each pixel is
// computed from its step number, so only the steps whose major coordinate lies
// on the surface are visited, however far outside the ends are.
void TCanvas::LineTo(int x, int y) {
  ++version_;
  const int64_t x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;  // a line that ends where it starts draws nothing

  const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t minorDir = minorDelta < 0 ? -1 : 1;
  const int64_t minorAbs = std::llabs(minorDelta);
  const int64_t majorSize = xMajor ? width_ : height_;

  // Step range whose major coordinate lies in 0 .. majorSize - 1.
  int64_t first = 0, last = steps - 1;
  if (majorDir > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorSize - 1 - majorStart);
  } else {
    first = std::max(first, majorStart - (majorSize - 1));
    last = std::min(last, majorStart);
  }
  const Pixel colour = PixelFromColor(Pen.Color);
  if (first > last) return;
  if (minorAbs == 0 && xMajor) {
    // Along a row, as the energy bar's lines go: one run of pixels.
    if (y0 < 0 || y0 >= height_) return;
    const int64_t a = majorStart + majorDir * first, b = majorStart + majorDir * last;
    Pixel* row = pixels_.data() + size_t(y0) * size_t(width_);
    std::fill(row + std::min(a, b), row + std::max(a, b) + 1, colour);
    return;
  }
  // The minor offset of step i is (2 i minorAbs + steps) div (2 steps): rounded
  // to the nearest pixel, halves away from the start. It is divided out once,
  // for the first step, then carried along: each step adds 2 minorAbs to the
  // remainder, at most one 2 steps, so the offset grows by 0 or 1.
  const int64_t twoSteps = 2 * steps, rise = 2 * minorAbs;
  const __int128 num = __int128(2) * first * minorAbs + steps;
  int64_t offset = int64_t(num / twoSteps);
  int64_t rest = int64_t(num % twoSteps);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t major = majorStart + majorDir * i;
    const int64_t minor = minorStart + minorDir * offset;
    const int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
    if (px >= 0 && py >= 0 && px < width_ && py < height_) Plot(int(px), int(py), colour);
    rest += rise;
    if (rest >= twoSteps) {
      rest -= twoSteps;
      ++offset;
    }
  }
}

TDeviceContext TCanvas::Handle() {
  ++version_;
  return TDeviceContext{pixels_.data(), width_, height_, width_};
}

void TCanvas::Plot(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = p;
}
