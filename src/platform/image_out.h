// Writing pictures: screenshots of the frame surface, frame-buffer dumps, and
// the generator's files. Failures raise Exception with a message naming the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/color.h"

// A 24-bit uncompressed Windows bitmap, bottom-up rows. Pixels top-down 0x00RRGGBB.
void WriteBmp24(const std::filesystem::path& file, const Pixel* pixels, int width, int height);

// An 8-bit Windows bitmap with a full 256-entry colour table (pixel data at
// offset 1078), uncompressed, bottom-up rows. Indexes given top-down.
void WriteBmp8(const std::filesystem::path& file, const uint8_t* indexes, int width, int height,
               const std::array<Pixel, 256>& palette);

// A 1-bit Windows bitmap with a two-entry colour table. Bits given top-down, one byte per pixel (0 or 1).
void WriteBmp1(const std::filesystem::path& file, const uint8_t* bits, int width, int height, Pixel colour0,
               Pixel colour1);

// An 8-bit RGB PNG. Pixels top-down 0x00RRGGBB.
void WritePng(const std::filesystem::path& file, const Pixel* pixels, int width, int height);

// WritePng for names ending in .png (any letter case), WriteBmp24 otherwise.
void WriteScreenshot(const std::filesystem::path& file, const Pixel* pixels, int width, int height);

// A fingerprint of a picture: FNV-1a 64 over its red, green and blue bytes, pixel
// after pixel, top-down, the bytes a PNG screenshot stores. It does not depend on
// the machine's byte order, so a recorded run can be compared anywhere.
uint64_t PixelChecksum(const Pixel* pixels, size_t count);
