// Loads pictures from Windows bitmap files: checks the file, decodes it, and
// settles the transparent colour and the opaque mask once.
#include "platform/bitmap.h"

#include <fstream>
#include <iterator>
#include <new>

#include "platform/bmp_check.h"
#include "platform/bmp_decode.h"
#include "platform/errors.h"
#include "platform/files.h"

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
    pixels = DecodeBitmapPixels(data, facts);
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
