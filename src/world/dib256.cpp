// TDIB256: the 8-bit palette frame buffer and its conversion onto a 32-bit surface.
#include "world/dib256.h"

#include <algorithm>
#include <new>

#include "platform/errors.h"

TDIB256::TDIB256() = default;

void TDIB256::SetWidth(int32_t value) {
  if (value == width_) return;
  width_ = value;
  AllocateBits();
}

void TDIB256::SetHeight(int32_t value) {
  if (value == height_) return;
  height_ = value;
  lastRow_ = int32_t(int64_t(value) - 1);
  AllocateBits();
}

void TDIB256::AllocateBits() {
  bits_.reset();
  // Only a positive size has pixels; 0 (or a nonsensical negative) means no buffer.
  if (width_ <= 0 || height_ <= 0) return;
  // Rows are padded to whole 32-bit words; the mask keeps 16 bits, as widths
  // beyond 65532 were never meant to be.
  rowBytes_ = int32_t((uint32_t(width_) + 3u) & 0xFFFCu);
  const int64_t size = int64_t(height_) * int64_t(rowBytes_);
  if (size > INT32_MAX) throw EOutOfMemory();
  bitsSize_ = int32_t(size);
  bits_.reset(new (std::nothrow) uint8_t[size_t(bitsSize_)]());
  if (!bits_) throw EOutOfMemory();
}

void TDIB256::SetPaletteEntry(int32_t Index, uint32_t Color) {
  TPaletteEntry& entry = logPalette_[size_t(Index)];
  entry.peRed = uint8_t(Color);
  entry.peGreen = uint8_t(Color >> 8);
  entry.peBlue = uint8_t(Color >> 16);
  entry.peFlags = 4;  // no collapsing onto an existing colour of a palette display
}

// The colours Draw shows change only here, so a frame drawn between the
// entries being set and this call still uses the old ones.
void TDIB256::UpdatePalette() {
  std::array<Pixel, 256> colours;
  for (size_t i = 0; i < 256; ++i) {
    const TPaletteEntry& e = logPalette_[i];
    colours[i] = MakePixel(e.peRed, e.peGreen, e.peBlue);
  }
  shown_.SetColours(colours);
}

void TDIB256::Draw(TDeviceContext target, int32_t X, int32_t Y) const {
  if (!bits_ || target.pixels == nullptr) return;
  // A row never reaches past its padded length, even for a width the padding cannot hold.
  const int64_t width = std::min<int64_t>(width_, rowBytes_);
  // The part of the picture that lands inside the target, in picture coordinates.
  const int64_t x0 = std::max<int64_t>(0, -int64_t(X));
  const int64_t x1 = std::min<int64_t>(width, int64_t(target.width) - X);
  const int64_t y0 = std::max<int64_t>(0, -int64_t(Y));
  const int64_t y1 = std::min<int64_t>(height_, int64_t(target.height) - Y);
  if (x0 >= x1 || y0 >= y1) return;
  // Picture row y lies at buffer row Height - 1 - y: the rows are read upwards.
  shown_.Convert({bits_.get() + (height_ - 1 - y0) * rowBytes_ + x0, -ptrdiff_t(rowBytes_),
                  target.pixels + (Y + y0) * target.stride + (X + x0), ptrdiff_t(target.stride), size_t(x1 - x0),
                  size_t(y1 - y0)});
}

void AllocateFrame(TDIB256& dib) {
  dib.SetWidth(kFrameWidth);
  dib.SetHeight(kFrameHeight);
  dib.AllocateBits();
}
