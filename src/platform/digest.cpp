// FNV-1a of 64 bits, written as 16 hexadecimal digits.
#include "platform/digest.h"

#include <cstdint>

std::string DigestOf(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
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
