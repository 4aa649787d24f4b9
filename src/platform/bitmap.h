// Pictures loaded once from Windows bitmap files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"

// The whole file a game name resolves to, for a picture or a track's map, into
// `bytes`. Only a plain file, or a link to one, of at most maxBytes is read.
// False, with nothing read, when it cannot be opened: it is missing, a folder or
// not readable. A FIFO (which would wait for a writer for ever), a device such
// as /dev/zero (which never ends) or anything else that is no plain file, and
// a larger file, raise EInvalidGraphic "Bitmap ist ungültig (<name>: <why>)",
// e.g. "(Track\DemoZ.bmp: keine gewöhnliche Datei)", before anything is read.
bool ReadPictureFile(const std::string& name, size_t maxBytes, std::string& bytes);

class TBitmap {
public:
  // Replaces the picture with the bitmap in the file that the game names (a
  // relative backslash name, resolved by ResolveGameName). A file that cannot be
  // opened raises EFOpenError "Datei <name> kann nicht geöffnet werden" with the
  // name as given; a file that holds no valid bitmap raises EInvalidGraphic
  // "Bitmap ist ungültig (<name>: <what is wrong>)" and leaves the picture empty.
  // What is no plain file (a FIFO, a device) or is larger than any picture
  // (kMaxBitmapFileBytes) is never read: it raises EInvalidGraphic as
  // ReadPictureFile says, and the picture stays as it was.
  // A file of 0 bytes leaves a picture without image and raises nothing.
  void LoadFromFile(const std::string& name);

  // The same from bytes in memory (the loader itself, for tests and tools); its
  // message is "Bitmap ist ungültig (<what is wrong>)".
  void LoadFromMemory(const uint8_t* data, size_t size);

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Pixels top-down, row after row, as 0x00RRGGBB.
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  Pixel At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

  // Drawn with its transparent colour left out. The colour is decided once, at
  // load: the bottom-left pixel's colour, or white for a picture of one bit per pixel.
  bool Transparent = false;
  Pixel TransparentColor() const { return transparentColor_; }

  // Per pixel, true where the pixel differs from the transparent colour; made
  // once at load so drawing never compares colours.
  const std::vector<uint8_t>& OpaqueMask() const { return opaque_; }

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
  std::vector<uint8_t> opaque_;
  Pixel transparentColor_ = 0;
};
