// Palette indexes into surface pixels: the conversion that shows the frame
// buffer, the one loop of a frame that touches every pixel. Four pixels at a
// time through a table of 256 ready-made pixels (sixteen where WebAssembly has
// its vector instructions), a row that repeats the one before copied from it;
// on processors with AVX-512 VBMI, 64 at a time through byte permutes of the
// table's colour planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/color.h"

class PaletteConverter {
public:
  // Entry i of the table becomes colours[i]; made once per palette change.
  void SetColours(const std::array<Pixel, 256>& colours);
  const std::array<Pixel, 256>& Colours() const { return colours_; }

  // A picture of palette indexes as pixels: `rows` rows of `width`, row r
  // read from in + r * inStep and written to out + r * outStep (steps count
  // elements and may be negative, as for a picture stored bottom-up). Each
  // pixel gets the colour of its entry, the fastest way this processor has;
  // the two ways below give the same pixels.
  struct Rows {
    const uint8_t* in;
    ptrdiff_t inStep;
    Pixel* out;
    ptrdiff_t outStep;
    size_t width;
    size_t rows;
  };
  void Convert(const Rows& picture) const;

  // The portable way: four indexes read as one word, four table look-ups
  // (sixteen indexes as one vector in WebAssembly); a row whose indexes are
  // those of the row before it gets that row's pixels copied, as the ground's
  // near rows, which repeat, do.
  void ConvertPortable(const Rows& picture) const;
  // The wide way, 64 pixels a round; false, and nothing written, where the
  // processor (or the build) has no AVX-512 VBMI.
  bool ConvertWide(const Rows& picture) const;
  static bool HasWide();

private:
  void PortableRow(const uint8_t* in, Pixel* out, size_t count) const;

  std::array<Pixel, 256> colours_{};
  // Blue, green and red of every entry, one byte plane each: the pixel's bytes
  // in memory order, as the wide way looks them up.
  alignas(64) std::array<std::array<uint8_t, 256>, 3> planes_{};
};
