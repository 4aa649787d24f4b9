// TDIB256: the 8-bit palette frame buffer. The ground renderer writes palette
// indexes into it; Draw shows it on a 32-bit surface through its palette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/canvas.h"
#include "platform/color.h"
#include "world/palette_converter.h"

struct TPaletteEntry {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
};

class TDIB256 {
public:
  TDIB256();  // 320 x 200, palette all black, no buffer yet

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetWidth(int32_t value);   // a new value discards the picture (AllocateBits)
  void SetHeight(int32_t value);  // the same, and LastRow := value - 1

  // Discards the buffer and makes a new zeroed one for the current size; none
  // when either size is 0. Raises EOutOfMemory when the memory is not there.
  void AllocateBits();

  // Entry Index (0..255) of the palette being prepared: Color is red + green *
  // 256 + blue * 65536; flags 4. Seen by Draw only after the next UpdatePalette.
  void SetPaletteEntry(int32_t Index, uint32_t Color);
  void UpdatePalette();

  // Screen pixel (X, Y) := palette index V. No checks: callers stay inside.
  void PutPixel(int32_t X, int32_t Y, uint8_t V) { bits_[size_t(lastRow_ - Y) * size_t(rowBytes_) + size_t(X)] = V; }

  // Shows the picture with its top-left corner at (X, Y) of the target, each
  // pixel in the colour its index had at the last UpdatePalette; clipped.
  void Draw(TDeviceContext target, int32_t X, int32_t Y) const;

  int32_t LastRow() const { return lastRow_; }
  int32_t RowBytes() const { return rowBytes_; }
  int32_t BitsSize() const { return bitsSize_; }
  uint8_t* Bits() { return bits_.get(); }
  const uint8_t* Bits() const { return bits_.get(); }
  const std::array<TPaletteEntry, 256>& LogPalette() const { return logPalette_; }
  // The colours Draw uses, one ready-made surface pixel per index.
  const std::array<Pixel, 256>& ShownPalette() const { return shown_.Colours(); }

private:
  int32_t width_ = 320;
  int32_t height_ = 200;
  int32_t lastRow_ = 199;
  int32_t rowBytes_ = 0;
  int32_t bitsSize_ = 0;
  std::unique_ptr<uint8_t[]> bits_;
  std::array<TPaletteEntry, 256> logPalette_{};
  PaletteConverter shown_;
};

// The game's frame: the ground is cast into 320 x 240 palette indexes.
constexpr int32_t kFrameWidth = 320;
constexpr int32_t kFrameHeight = 240;

// Gives the buffer the frame's size and a zeroed picture of it (AllocateBits):
// the buffer the start-up makes, and every tool's and test's that casts the ground.
void AllocateFrame(TDIB256& dib);
