// Integer and text conversion with the rules and messages of the old run time.
#include "platform/convert.h"

#include <cstddef>

#include "platform/errors.h"

namespace {

[[noreturn]] void Reject(const std::string& text) { throw EConvertError(NotAnIntegerWords(text)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the hexadecimal prefix at `pos` ($, x, X, 0x, 0X), or 0 for none.
size_t HexPrefixLength(const std::string& text, size_t pos) {
  if (pos >= text.size()) return 0;
  char c = text[pos];
  if (c == '$' || c == 'x' || c == 'X') return 1;
  if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) return 2;
  return 0;
}

// Hex digits from `pos` to the end: 1 or more digits, at most 8 of them
// significant, giving the 32-bit pattern.
bool ParseHex(const std::string& text, size_t pos, uint32_t& bits) {
  if (pos >= text.size()) return false;
  uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    int digit = HexDigit(text[pos]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return false;
  }
  bits = static_cast<uint32_t>(value);
  return true;
}

// Decimal digits from `pos` to the end, as a magnitude of at most 2^31 (the
// size of the most negative 32-bit number).
bool ParseDecimal(const std::string& text, size_t pos, uint64_t& magnitude) {
  if (pos >= text.size()) return false;
  uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 2147483648u) return false;
  }
  magnitude = value;
  return true;
}

}  // namespace

int32_t StrToInt(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (size_t prefix = HexPrefixLength(text, pos)) {
    uint32_t bits = 0;
    if (!ParseHex(text, pos + prefix, bits)) Reject(text);
    // Hex gives a bit pattern: two's complement, negated modulo 2^32.
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  uint64_t magnitude = 0;
  if (!ParseDecimal(text, pos, magnitude)) Reject(text);
  if (negative) return static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  if (magnitude > 2147483647u) Reject(text);
  return static_cast<int32_t>(magnitude);
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}
