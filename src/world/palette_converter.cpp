// The palette conversion, portable and with AVX-512 VBMI where the processor has it.
#include "world/palette_converter.h"

#include <algorithm>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLINOR_WIDE_PALETTE 1
#include <immintrin.h>
#endif

void PaletteConverter::SetColours(const std::array<Pixel, 256>& colours) {
  colours_ = colours;
  for (size_t i = 0; i < 256; ++i) {
    planes_[0][i] = PixelBlue(colours[i]);
    planes_[1][i] = PixelGreen(colours[i]);
    planes_[2][i] = PixelRed(colours[i]);
  }
}

void PaletteConverter::Convert(const Rows& picture) const {
  if (!ConvertWide(picture)) ConvertPortable(picture);
}

namespace {

// Whether two rows of indexes are the same, compared eight at a time (the
// browser's C library compares byte by byte).
bool SameIndexes(const uint8_t* a, const uint8_t* b, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < count; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

#if defined(__wasm_simd128__)
// Pixels 4k .. 4k + 3 of sixteen indexes, each looked up on its own: no
// byte permute of WebAssembly reaches across a table of 256.
template <int k>
inline v128_t FourPixels(const Pixel* table, v128_t indexes) {
  return wasm_u32x4_make(table[wasm_u8x16_extract_lane(indexes, 4 * k)],
                         table[wasm_u8x16_extract_lane(indexes, 4 * k + 1)],
                         table[wasm_u8x16_extract_lane(indexes, 4 * k + 2)],
                         table[wasm_u8x16_extract_lane(indexes, 4 * k + 3)]);
}
#endif

}  // namespace

void PaletteConverter::ConvertPortable(const Rows& picture) const {
  for (size_t r = 0; r < picture.rows; ++r) {
    const ptrdiff_t row = ptrdiff_t(r);
    const uint8_t* in = picture.in + row * picture.inStep;
    Pixel* out = picture.out + row * picture.outStep;
    if (r > 0 && SameIndexes(in, in - picture.inStep, picture.width)) {
      std::copy_n(out - picture.outStep, picture.width, out);
    } else {
      PortableRow(in, out, picture.width);
    }
  }
}

void PaletteConverter::PortableRow(const uint8_t* in, Pixel* out, size_t count) const {
  const Pixel* table = colours_.data();
  size_t i = 0;
#if defined(__wasm_simd128__)
  for (; i + 16 <= count; i += 16) {
    const v128_t sixteen = wasm_v128_load(in + i);
    wasm_v128_store(out + i, FourPixels<0>(table, sixteen));
    wasm_v128_store(out + i + 4, FourPixels<1>(table, sixteen));
    wasm_v128_store(out + i + 8, FourPixels<2>(table, sixteen));
    wasm_v128_store(out + i + 12, FourPixels<3>(table, sixteen));
  }
#endif
  for (; i + 4 <= count; i += 4) {
    uint32_t four;  // indexes i .. i + 3, the first in the lowest byte
    std::memcpy(&four, in + i, 4);
    const Pixel a = table[four & 255], b = table[(four >> 8) & 255];
    const Pixel c = table[(four >> 16) & 255], d = table[four >> 24];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < count; ++i) out[i] = table[in[i]];
}

#ifdef PLINOR_WIDE_PALETTE

namespace {

// The 64 bytes of one colour plane named by 64 indexes: the plane's low and
// high halves each take a two-register permute, the index's top bit chooses.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i LookUp(const __m512i plane[4], __m512i indexes,
                                                                             __mmask64 high) {
  const __m512i low = _mm512_permutex2var_epi8(plane[0], indexes, plane[1]);
  const __m512i upper = _mm512_permutex2var_epi8(plane[2], indexes, plane[3]);
  return _mm512_mask_blend_epi8(high, low, upper);
}

// 128-bit lanes of a and b as the selector picks them. The masked form with
// every lane kept is the same instruction; GCC's plain form trips its own
// uninitialised-value warning.
template <int kSelector>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i Lanes(__m512i a, __m512i b) {
  return _mm512_maskz_shuffle_i32x4(__mmask16(0xFFFF), a, b, kSelector);
}

// The whole rounds of 64 pixels of every row; the planes are loaded once.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void ConvertVbmi(
    const std::array<std::array<uint8_t, 256>, 3>& planes, const PaletteConverter::Rows& picture) {
  __m512i blue[4], green[4], red[4];
  for (int k = 0; k < 4; ++k) {
    blue[k] = _mm512_load_si512(planes[0].data() + 64 * k);
    green[k] = _mm512_load_si512(planes[1].data() + 64 * k);
    red[k] = _mm512_load_si512(planes[2].data() + 64 * k);
  }
  const __m512i zero = _mm512_setzero_si512();
  for (size_t row = 0; row < picture.rows; ++row) {
    const uint8_t* in = picture.in + ptrdiff_t(row) * picture.inStep;
    Pixel* out = picture.out + ptrdiff_t(row) * picture.outStep;
    for (size_t round = 0; round < picture.width / 64; ++round, in += 64, out += 64) {
      const __m512i indexes = _mm512_loadu_si512(in);
      const __mmask64 high = _mm512_movepi8_mask(indexes);
      const __m512i b = LookUp(blue, indexes, high), g = LookUp(green, indexes, high), rd = LookUp(red, indexes, high);
      // Bytes to pixels: blue-green and red-zero pairs, then the pairs to words.
      // Within each 128-bit lane the unpacks keep the order, so lane k of p0 .. p3
      // holds pixels 16k .. 16k + 15, four in each.
      const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
      const __m512i r0Low = _mm512_unpacklo_epi8(rd, zero), r0High = _mm512_unpackhi_epi8(rd, zero);
      const __m512i p0 = _mm512_unpacklo_epi16(bgLow, r0Low), p1 = _mm512_unpackhi_epi16(bgLow, r0Low);
      const __m512i p2 = _mm512_unpacklo_epi16(bgHigh, r0High), p3 = _mm512_unpackhi_epi16(bgHigh, r0High);
      // Lanes back into pixel order: first the even and odd lanes of each pair,
      // then lane k of p0 .. p3 side by side.
      const __m512i even01 = Lanes<0x88>(p0, p1), even23 = Lanes<0x88>(p2, p3);
      const __m512i odd01 = Lanes<0xDD>(p0, p1), odd23 = Lanes<0xDD>(p2, p3);
      _mm512_storeu_si512(out, Lanes<0x88>(even01, even23));
      _mm512_storeu_si512(out + 16, Lanes<0x88>(odd01, odd23));
      _mm512_storeu_si512(out + 32, Lanes<0xDD>(even01, even23));
      _mm512_storeu_si512(out + 48, Lanes<0xDD>(odd01, odd23));
    }
  }
}

}  // namespace

bool PaletteConverter::HasWide() {
  static const bool has =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  return has;
}

bool PaletteConverter::ConvertWide(const Rows& picture) const {
  if (!HasWide()) return false;
  ConvertVbmi(planes_, picture);
  // What is left of each row after its whole rounds.
  const size_t done = picture.width / 64 * 64;
  if (done == picture.width) return true;
  for (size_t r = 0; r < picture.rows; ++r) {
    const ptrdiff_t row = ptrdiff_t(r);
    PortableRow(picture.in + row * picture.inStep + ptrdiff_t(done),
                picture.out + row * picture.outStep + ptrdiff_t(done), picture.width - done);
  }
  return true;
}

#else

bool PaletteConverter::HasWide() { return false; }
bool PaletteConverter::ConvertWide(const Rows&) const { return false; }

#endif
