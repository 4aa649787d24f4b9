// Writes pictures to disk: uncompressed Windows bitmaps (24, 8 and 1 bit) and PNG.
#include "platform/image_out.h"

#ifndef PLINOR_WITHOUT_PNG
#include <png.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/little_endian.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// The message names the file and, when the system gave one, its reason (say,
// a folder that does not exist).
[[noreturn]] void FailWrite(const std::filesystem::path& file, int error = 0) {
  const std::string reason = error != 0 ? std::string(" (") + std::strerror(error) + ")" : "";
  throw Exception(CannotWriteWords(file.string()) + reason);
}

// Pictures we write stay far below 4 GiB, the limit of the format's size fields.
void CheckSize(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) FailWrite(file);
}

// Bytes per stored row: the bits of one row rounded up to whole 32-bit words.
uint32_t RowBytes(int width, int bitCount) { return ((uint32_t(width) * uint32_t(bitCount) + 31) / 32) * 4; }

// File header and info header of an uncompressed bottom-up bitmap.
std::vector<uint8_t> Headers(int width, int height, int bitCount, uint32_t paletteEntries) {
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4;
  const uint32_t imageSize = RowBytes(width, bitCount) * uint32_t(height);
  std::vector<uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageSize);
  Put32(out, 0);  // two reserved words
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));  // positive: rows stored bottom-up
  Put16(out, 1);                 // planes
  Put16(out, uint32_t(bitCount));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dots per inch, in dots per metre
  Put32(out, 2835);
  Put32(out, paletteEntries);
  Put32(out, 0);  // all colours important
  return out;
}

void PutPaletteEntry(std::vector<uint8_t>& out, Pixel p) {
  out.push_back(PixelBlue(p));
  out.push_back(PixelGreen(p));
  out.push_back(PixelRed(p));
  out.push_back(0);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) FailWrite(file, errno);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) FailWrite(file, errno);
}

}  // namespace

void WriteBmp24(const std::filesystem::path& file, const Pixel* pixels, int width, int height) {
  CheckSize(file, width, height);
  std::vector<uint8_t> out = Headers(width, height, 24, 0);
  const uint32_t pad = RowBytes(width, 24) - uint32_t(width) * 3;
  for (int y = height - 1; y >= 0; --y) {
    const Pixel* row = pixels + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      out.push_back(PixelBlue(row[x]));
      out.push_back(PixelGreen(row[x]));
      out.push_back(PixelRed(row[x]));
    }
    out.insert(out.end(), pad, 0);
  }
  WriteBytes(file, out);
}

void WriteBmp8(const std::filesystem::path& file, const uint8_t* indexes, int width, int height,
               const std::array<Pixel, 256>& palette) {
  CheckSize(file, width, height);
  std::vector<uint8_t> out = Headers(width, height, 8, 256);
  for (Pixel p : palette) PutPaletteEntry(out, p);
  const uint32_t pad = RowBytes(width, 8) - uint32_t(width);
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = indexes + size_t(y) * size_t(width);
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), pad, 0);
  }
  WriteBytes(file, out);
}

void WriteBmp1(const std::filesystem::path& file, const uint8_t* bits, int width, int height, Pixel colour0,
               Pixel colour1) {
  CheckSize(file, width, height);
  std::vector<uint8_t> out = Headers(width, height, 1, 2);
  PutPaletteEntry(out, colour0);
  PutPaletteEntry(out, colour1);
  const uint32_t rowBytes = RowBytes(width, 1);
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = bits + size_t(y) * size_t(width);
    std::vector<uint8_t> packed(rowBytes, 0);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of the first byte.
      if (row[x] != 0) packed[size_t(x) / 8] |= uint8_t(0x80u >> (x % 8));
    }
    out.insert(out.end(), packed.begin(), packed.end());
  }
  WriteBytes(file, out);
}

#ifdef PLINOR_WITHOUT_PNG
// A build without libpng (the web page, whose screenshots the page encodes) writes no PNG.
void WritePng(const std::filesystem::path& file, const Pixel*, int, int) {
  throw Exception("cannot write " + file.string() + ": this build writes no PNG files");
}
#else
void WritePng(const std::filesystem::path& file, const Pixel* pixels, int width, int height) {
  CheckSize(file, width, height);
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(width) * size_t(height) * 3);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    rgb.push_back(PixelRed(pixels[i]));
    rgb.push_back(PixelGreen(pixels[i]));
    rgb.push_back(PixelBlue(pixels[i]));
  }

  // libpng's simplified interface reports failures in the image record instead
  // of jumping out of our frames, so no setjmp is needed here.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    FailWrite(file);
  }
  std::vector<uint8_t> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    FailWrite(file);
  }
  encoded.resize(size);
  WriteBytes(file, encoded);
}
#endif

void WriteScreenshot(const std::filesystem::path& file, const Pixel* pixels, int width, int height) {
  const std::string ext = LowerCase(file.extension().string());
  if (ext == ".png") {
    WritePng(file, pixels, width, height);
  } else {
    WriteBmp24(file, pixels, width, height);
  }
}

uint64_t PixelChecksum(const Pixel* pixels, size_t count) {
  uint64_t hash = 0xcbf29ce484222325u;  // the FNV offset basis
  auto add = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3u;  // the 64-bit FNV prime
  };
  for (size_t i = 0; i < count; ++i) {
    add(PixelRed(pixels[i]));
    add(PixelGreen(pixels[i]));
    add(PixelBlue(pixels[i]));
  }
  return hash;
}
