// Colours: the old platform's TColor values and the frame surface's pixel format.
#pragma once

#include <cstdint>

// A colour as the old platform wrote it: red + green * 256 + blue * 65536.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clOlive = 0x008080;
// The button-face grey that fills the client area around the frame.
constexpr TColor clBtnFace = 0xC8D0D4;

// A pixel of the frame surface and of loaded pictures: 0x00RRGGBB.
using Pixel = uint32_t;

constexpr Pixel MakePixel(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
constexpr uint8_t PixelRed(Pixel p) { return uint8_t(p >> 16); }
constexpr uint8_t PixelGreen(Pixel p) { return uint8_t(p >> 8); }
constexpr uint8_t PixelBlue(Pixel p) { return uint8_t(p); }

constexpr Pixel PixelFromColor(TColor c) { return MakePixel(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)); }
