// Loads pictures from Windows bitmap files: checks the file, decodes it with
// SDL, and settles the transparent colour and the opaque mask once.
#include "platform/bitmap.h"

#ifndef PLINOR_WITHOUT_SDL
#include <SDL.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "platform/bmp_check.h"
#include "platform/bmp_plain.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {

#ifndef PLINOR_WITHOUT_SDL
// A file the checks passed that SDL still could not decode as they said.
[[noreturn]] void Undecodable() { throw EInvalidGraphic("die Bildpunkte lassen sich nicht lesen"); }

// Owns an SDL surface for the length of one decode.
struct SurfaceHolder {
  SDL_Surface* surface = nullptr;
  explicit SurfaceHolder(SDL_Surface* s) : surface(s) {}
  ~SurfaceHolder() {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  SurfaceHolder(const SurfaceHolder&) = delete;
  SurfaceHolder& operator=(const SurfaceHolder&) = delete;
};

// The raw value of pixel x in a row of 1 to 4 bytes per pixel, as SDL stores it.
uint32_t RawValue(const uint8_t* row, int x, int bytesPerPixel) {
  const uint8_t* p = row + size_t(x) * size_t(bytesPerPixel);
  switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
}

// One colour channel of a true-colour value, widened to 8 bits with rounding so
// that a full channel of any width becomes 255. (SDL's own 16-bit converter
// turns full green into 0xFE, hence this small piece of our own.)
uint8_t Channel(uint32_t raw, uint32_t mask, int shift) {
  if (mask == 0) return 0;
  const uint32_t max = mask >> shift;
  const uint32_t value = (raw & mask) >> shift;
  return max == 255 ? uint8_t(value) : uint8_t((uint64_t(value) * 255 + max / 2) / max);
}

// Decodes a checked file into top-down 0x00RRGGBB pixels.
std::vector<Pixel> Decode(const uint8_t* data, size_t size, const BmpFacts& facts) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
  if (stream == nullptr) Undecodable();
  SurfaceHolder loaded(SDL_LoadBMP_RW(stream, 1));
  SDL_Surface* s = loaded.surface;
  if (s == nullptr || s->w != facts.width || s->h != facts.height) Undecodable();
  const SDL_PixelFormat& f = *s->format;
  if (f.BytesPerPixel < 1 || f.BytesPerPixel > 4) Undecodable();

  // Indexed pictures: the colour of each of the 256 possible bytes.
  std::vector<Pixel> table;
  if (f.palette != nullptr) {
    if (f.BytesPerPixel != 1) Undecodable();
    table.assign(256, 0);
    for (int i = 0; i < std::min(f.palette->ncolors, 256); ++i) {
      const SDL_Color& c = f.palette->colors[i];
      table[size_t(i)] = MakePixel(c.r, c.g, c.b);
    }
  }

  // 24- and 32-bit pictures usually hold our own pixel layout already.
  const bool plainRgb = f.Rmask == 0xFF0000 && f.Gmask == 0x00FF00 && f.Bmask == 0x0000FF;

  std::vector<Pixel> pixels(size_t(s->w) * size_t(s->h));
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) Undecodable();
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    Pixel* out = pixels.data() + size_t(y) * size_t(s->w);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t raw = RawValue(row, x, f.BytesPerPixel);
      if (!table.empty()) {
        out[x] = table[raw];
      } else if (plainRgb) {
        out[x] = raw & 0xFFFFFF;
      } else {
        out[x] = MakePixel(Channel(raw, f.Rmask, f.Rshift), Channel(raw, f.Gmask, f.Gshift),
                           Channel(raw, f.Bmask, f.Bshift));
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return pixels;
}
#else
// A build without SDL (the web page) reads the uncompressed kinds itself.
std::vector<Pixel> Decode(const uint8_t* data, size_t size, const BmpFacts& facts) {
  return DecodePlainBitmap(data, size, facts);
}
#endif

}  // namespace

void TBitmap::LoadFromFile(const std::string& name) {
  const std::filesystem::path path = ResolveGameName(name);
  std::error_code ec;
  std::ifstream in;
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) throw EFOpenError(CannotOpenWords(name));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError(CannotOpenWords(name));
  try {
    LoadFromMemory(bytes.data(), bytes.size());
  } catch (const EInvalidGraphic& e) {
    // The player has to know which of the game's pictures it is:
    // "Bitmap ist ungültig (gfx\Tacho.bmp: keine BMP-Datei)".
    throw EInvalidGraphic(name + ": " + e.Detail());
  }
}

void TBitmap::LoadFromMemory(const uint8_t* data, size_t size) {
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  opaque_.clear();
  transparentColor_ = 0;
  if (size == 0) return;  // an empty file is a picture without image
  if (size > size_t(INT32_MAX)) throw EInvalidGraphic("die Datei ist größer als 2 GiB");

  const BmpFacts facts = CheckBitmapFile(data, size);
  std::vector<Pixel> pixels;
  try {
    pixels = Decode(data, size, facts);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }

  // The colour shown at the bottom-left decides transparency; a two-colour
  // picture always leaves out white, whatever its two colours are.
  const Pixel transparent =
      facts.bitCount == 1 ? Pixel(0xFFFFFF) : pixels[size_t(facts.height - 1) * size_t(facts.width)];
  std::vector<uint8_t> opaque(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) opaque[i] = pixels[i] != transparent ? 1 : 0;

  width_ = facts.width;
  height_ = facts.height;
  pixels_ = std::move(pixels);
  opaque_ = std::move(opaque);
  transparentColor_ = transparent;
}
