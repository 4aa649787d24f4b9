// After FNV-1a of 64 bits, but a word of 8 bytes at a time (the rest byte by
// byte), in four lanes folded together at the end: one multiplication per word
// in each lane keeps a race start's few megabytes of maps to a millisecond or
// so. Written as 16 hexadecimal digits.
#include "platform/digest.h"

#include <cstdint>

namespace {

constexpr uint64_t kPrime = 0x100000001b3ull;

// One step of a lane: a product only carries bits upwards, so the high half
// is folded back into the low one, and a change in a word's top bit reaches
// every digit by the next step.
uint64_t Step(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kPrime;
  return hash ^ hash >> 32;
}

uint64_t Word(const char* at) {
  uint64_t w = 0;
  for (int i = 7; i >= 0; --i) w = w << 8 | static_cast<unsigned char>(at[i]);  // little-endian everywhere
  return w;
}

}  // namespace

std::string DigestOf(std::string_view bytes) {
  uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull, 0x2325cbf29ce48422ull};
  size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32)
    for (size_t k = 0; k < 4; ++k) lanes[k] = Step(lanes[k], Word(bytes.data() + at + 8 * k));
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const uint64_t lane : lanes) hash = Step(Step(hash, lane), 0);
  for (; at < bytes.size(); ++at) hash = Step(hash, static_cast<unsigned char>(bytes[at]));
  hash = Step(Step(hash, uint64_t(bytes.size())), 0);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(kDigestLength, '0');
  for (size_t i = kDigestLength; i-- > 0; hash >>= 4) text[i] = kHex[hash & 15];
  return text;
}

bool IsDigest(std::string_view text) {
  if (text.size() != kDigestLength) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
