// Picture files: any bytes go through the bitmap loader; a file the checks
// admit must give SDL's picture pixel for pixel, or be refused by SDL too; a
// picture that loads is drawn onto a small canvas at places inside, partly
// outside, far outside and at negative positions, opaque and transparent, and
// the canvas must hold exactly the pixels a plain per-pixel copy gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/bitmap.h"
#include "platform/bmp_check.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/sdl_bmp_oracle.h"

namespace {

// Clipping does the same for any canvas size; a small one keeps each input
// cheap once the fuzzer has learnt to make large valid pictures.
constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 48;

// The rows and columns of the canvas a picture of w x h drawn at (x, y) may reach.
struct Area {
  int64_t left, top, right, bottom;
};
Area Reach(int x, int y, int w, int h) {
  return {std::max<int64_t>(0, x), std::max<int64_t>(0, y), std::min<int64_t>(kCanvasWidth, int64_t(x) + w),
          std::min<int64_t>(kCanvasHeight, int64_t(y) + h)};
}

// Whether the canvas and the model agree inside `area` (nothing to compare when it is empty).
bool SameInside(const std::vector<Pixel>& canvas, const std::vector<Pixel>& model, const Area& area) {
  if (area.left >= area.right) return true;  // a picture placed beyond the right edge, say
  for (int64_t cy = area.top; cy < area.bottom; ++cy) {
    const size_t row = size_t(cy) * kCanvasWidth;
    if (!std::equal(canvas.begin() + ptrdiff_t(row + size_t(area.left)),
                    canvas.begin() + ptrdiff_t(row + size_t(area.right)),
                    model.begin() + ptrdiff_t(row + size_t(area.left))))
      return false;
  }
  return true;
}

// Bits per pixel as the file's header gives them (the loader has checked the header).
int BitCount(const uint8_t* data) {
  const uint32_t infoSize = uint32_t(data[14]) | uint32_t(data[15]) << 8;
  const uint8_t* bits = data + (infoSize == 12 ? 24 : 28);
  return int(bits[0]) | int(bits[1]) << 8;
}

// What a loaded picture promises about itself.
void CheckPicture(const TBitmap& pic, int bitCount) {
  FUZZ_CHECK(pic.Width() > 0 && pic.Height() > 0, "a loaded picture has an image");
  // The transparent colour: white for two colours, else the bottom-left pixel's.
  const Pixel expected = bitCount == 1 ? Pixel(0xFFFFFF) : pic.At(0, pic.Height() - 1);
  FUZZ_CHECK(pic.TransparentColor() == expected, "the transparent colour is the picture's own");
  const size_t count = size_t(pic.Width()) * size_t(pic.Height());
  FUZZ_CHECK(pic.Pixels().size() == count, "one pixel per place");
  FUZZ_CHECK(pic.OpaqueMask().size() == count, "one mask entry per pixel");
  const Pixel transparent = pic.TransparentColor();
  for (size_t i = 0; i < count; ++i) {
    const Pixel p = pic.Pixels()[i];
    FUZZ_CHECK(p <= 0xFFFFFFu, "pixels are 0x00RRGGBB");
    FUZZ_CHECK(pic.OpaqueMask()[i] == (p != transparent ? 1 : 0), "the mask marks the other colours");
  }
}

// The canvas after drawing `pic` at (x, y), worked out pixel by pixel over
// the rows and columns the picture covers.
void ModelDraw(std::vector<Pixel>& canvas, const TBitmap& pic, int x, int y) {
  const Area area = Reach(x, y, pic.Width(), pic.Height());
  for (int64_t cy = area.top; cy < area.bottom; ++cy) {
    for (int64_t cx = area.left; cx < area.right; ++cx) {
      const Pixel p = pic.At(int(cx - x), int(cy - y));
      if (!pic.Transparent || p != pic.TransparentColor()) canvas[size_t(cy) * kCanvasWidth + size_t(cx)] = p;
    }
  }
}

// Whether the structural checks admit the file (its pixels may still be unreadable).
bool Admitted(const uint8_t* data, size_t size) {
  try {
    CheckBitmapFile(data, size);
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

// Our loader against SDL's on a file the checks admit: the same picture, or
// (pic empty) both refuse it.
void CompareWithSdl(const uint8_t* data, size_t size, const TBitmap& pic) {
  const std::optional<sdlbmp::Picture> sdl = sdlbmp::Decode(data, size);
  if (pic.Empty()) {
    FUZZ_CHECK(!sdl.has_value(), "SDL reads a picture our loader refuses");
    return;
  }
  FUZZ_CHECK(sdl.has_value(), "SDL refuses a picture our loader reads");
  FUZZ_CHECK(sdl->width == pic.Width() && sdl->height == pic.Height(), "SDL's picture has another size");
  FUZZ_CHECK(sdl->pixels == pic.Pixels(), "SDL's picture has other pixels");
}

uint32_t U32At(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A run-length picture that claims more than 1024 x 1024 pixels but stays
// within the loader's cap of 16 Mi pixels: a few bytes of it cost a 64 MiB picture and a
// tenth of a second, so the run would spend its time on a handful of them.
// Those are left out; pictures above the cap still go in (the loader must
// refuse them before it allocates anything), and so does every smaller one.
bool LargeRunLength(const uint8_t* data, size_t size) {
  if (size < 34 || U32At(data + 14) < 40) return false;
  const uint32_t compression = U32At(data + 30);
  if (compression != 1 && compression != 2) return false;
  const int64_t w = int32_t(U32At(data + 18)), h = int32_t(U32At(data + 22));
  const int64_t pixels = (w < 0 ? -w : w) * (h < 0 ? -h : h);
  return pixels > (int64_t(1) << 20) && pixels <= (int64_t(1) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (LargeRunLength(data, size)) return 0;
  TBitmap pic;
  try {
    pic.LoadFromMemory(data, size);
  } catch (const EInvalidGraphic& e) {
    // The platform's words, then what is wrong in parentheses.
    FUZZ_CHECK(!e.Detail().empty() && e.Message() == "Bitmap ist ungültig (" + e.Detail() + ")", e.what());
    FUZZ_CHECK(pic.Empty() && pic.Pixels().empty() && pic.OpaqueMask().empty(), "a refused file leaves no picture");
    if (Admitted(data, size)) CompareWithSdl(data, size, pic);
    return 0;
  } catch (const EOutOfMemory&) {
    return 0;
  }
  if (pic.Empty()) {
    FUZZ_CHECK(size == 0, "only an empty file gives a picture without image");
    return 0;
  }
  CheckPicture(pic, BitCount(data));
  CompareWithSdl(data, size, pic);

  // One canvas for all inputs: what earlier draws left must survive later ones
  // wherever they do not reach, which the model follows.
  static TCanvas canvas(kCanvasWidth, kCanvasHeight);
  static std::vector<Pixel> expected(size_t(kCanvasWidth) * kCanvasHeight, 0);
  const int w = pic.Width(), h = pic.Height();
  const uint64_t choice = fuzz::Hash(data, size);
  const int places[][2] = {
      {0, 0},
      {int(choice % 32), int(choice / 32 % 24)},                // inside, where it fits
      {kCanvasWidth - w / 2, kCanvasHeight - h / 2},            // half over the bottom-right edges
      {-w / 2, -h / 2},                                         // half over the top-left edges
      {-w + 1, -h + 1},                                         // only the bottom-right pixel shows
      {-int(choice % 1000) - 1, int(choice / 1000 % 96) - 24},  // negative and anywhere
      {kCanvasWidth, 0},                                        // just beyond the right edge
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
  };
  for (const bool transparent : {false, true}) {
    pic.Transparent = transparent;
    for (const auto& place : places) {
      ModelDraw(expected, pic, place[0], place[1]);
      canvas.Draw(place[0], place[1], pic);
      FUZZ_CHECK(SameInside(canvas.Pixels(), expected, Reach(place[0], place[1], w, h)),
                 "the canvas shows the picture where it was drawn");
    }
  }
  // Checking each draw only where it may reach keeps the run fast; a pixel
  // written anywhere else shows here, once for all draws of this input.
  FUZZ_CHECK(canvas.Pixels() == expected, "nothing is drawn beyond where a picture was placed");
  return 0;
}
