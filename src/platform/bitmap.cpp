// Loads pictures from Windows bitmap files: checks the file, decodes it, and
// settles the transparent colour and the opaque mask once.
#include "platform/bitmap.h"

#include <sys/stat.h>

#include <cstdint>
#include <new>

#include "platform/bmp_check.h"
#include "platform/bmp_decode.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/whole_file.h"

bool ReadPictureFile(const std::string& name, size_t maxBytes, std::string& bytes) {
  const std::filesystem::path path = ResolveGameName(name);
  std::string why;
  switch (ReadWholeFile(path, bytes, why, maxBytes)) {
    case ReadOutcome::Read: return true;
    case ReadOutcome::Missing: return false;
    case ReadOutcome::TooLarge:
    case ReadOutcome::Refused: break;
  }
  // A folder, or a plain file of a size that fits that could not be read,
  // cannot be opened, as before; what is no plain file, or too large, is no
  // picture.
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0 || S_ISDIR(entry.st_mode) ||
      (S_ISREG(entry.st_mode) && uint64_t(entry.st_size) <= maxBytes))
    return false;
  throw EInvalidGraphic(name + ": " + why);
}

void TBitmap::LoadFromFile(const std::string& name) {
  std::string bytes;
  if (!ReadPictureFile(name, kMaxBitmapFileBytes, bytes)) throw EFOpenError(CannotOpenWords(name));
  try {
    LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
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
  if (size > size_t(INT32_MAX)) throw EInvalidGraphic(Words(Msg::LargerThan2GiB));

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
