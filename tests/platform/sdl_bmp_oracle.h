// SDL's own decode of a bitmap file, turned into our pixels as the game did
// before it had a reader of its own: the yardstick for that reader in the tests
// and the picture fuzz target.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bmp_decode.h"
#include "platform/color.h"

namespace sdlbmp {

// The raw value of pixel x in a row of 1 to 4 bytes per pixel, as SDL stores it.
inline uint32_t RawValue(const uint8_t* row, int x, int bytesPerPixel) {
  const uint8_t* p = row + size_t(x) * size_t(bytesPerPixel);
  switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
}

// A decoded picture: its size and its pixels top-down as 0x00RRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
};

// The picture, or nothing when SDL refuses the file.
// An indexed picture shows the first `ncolors` entries of SDL's palette and
// black beyond them; a true-colour one is read with the masks of the surface
// SDL made, widened as our reader widens them (SDL's own converter turns a
// full 6-bit green into 0xFE).
inline std::optional<Picture> Decode(const uint8_t* data, size_t size) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
  if (stream == nullptr) return std::nullopt;
  SDL_Surface* s = SDL_LoadBMP_RW(stream, 1);
  if (s == nullptr) return std::nullopt;
  const SDL_PixelFormat& f = *s->format;
  std::vector<Pixel> table;
  if (f.palette != nullptr) {
    table.assign(256, 0);
    for (int i = 0; i < std::min(f.palette->ncolors, 256); ++i) {
      const SDL_Color& c = f.palette->colors[i];
      table[size_t(i)] = MakePixel(c.r, c.g, c.b);
    }
  }
  Picture picture{s->w, s->h, std::vector<Pixel>(size_t(s->w) * size_t(s->h))};
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t raw = RawValue(row, x, f.BytesPerPixel);
      picture.pixels[size_t(y) * size_t(s->w) + size_t(x)] =
          !table.empty() ? table[raw & 0xFF]
                         : MakePixel(WidenChannel(raw, f.Rmask), WidenChannel(raw, f.Gmask), WidenChannel(raw, f.Bmask));
    }
  }
  SDL_FreeSurface(s);
  return picture;
}

}  // namespace sdlbmp
