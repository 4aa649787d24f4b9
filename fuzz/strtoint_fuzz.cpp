// StrToInt on any text, against a model written separately from the rules:
// decimal and hexadecimal texts must give the model's value or be refused
// exactly when the model refuses them; anything else is refused with the
// old run time's message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/convert.h"
#include "platform/errors.h"

namespace {

// Blanks, an optional sign, then the rest; empty when the rest is empty.
struct Split {
  bool negative = false;
  std::string digits;
};

Split SignAndRest(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  Split s;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) s.negative = text[i++] == '-';
  s.digits = text.substr(i);
  return s;
}

// Decimal: the value of ' '* [+-]? [0-9]+ when it lies in 32 bits; nothing
// for a text of that form outside them; `form` tells whether the text has it.
std::optional<int64_t> DecimalModel(const std::string& text, bool& form) {
  const Split s = SignAndRest(text);
  form = !s.digits.empty() && s.digits.find_first_not_of("0123456789") == std::string::npos;
  if (!form) return std::nullopt;
  // Leading zeros say nothing; more than ten significant digits never fit.
  const size_t first = s.digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : s.digits.substr(first);
  if (significant.size() > 10) return std::nullopt;
  const int64_t magnitude = std::stoll(significant);
  const int64_t value = s.negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

// Hexadecimal: ' '* [+-]? ($ | x | X | 0x | 0X) [0-9A-Fa-f]+ with at most 32
// significant bits, the pattern read as two's complement and negated modulo 2^32.
std::optional<int32_t> HexModel(const std::string& text, bool& form) {
  const Split s = SignAndRest(text);
  std::string digits = s.digits;
  if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
    digits.erase(0, 2);
  } else if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
    digits.erase(0, 1);
  } else {
    form = false;
    return std::nullopt;
  }
  form = true;  // a prefix makes it a hexadecimal text, good or bad
  if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  const size_t first = digits.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
  if (significant.size() > 8) return std::nullopt;
  uint32_t bits = uint32_t(std::stoul(significant, nullptr, 16));
  if (s.negative) bits = ~bits + 1u;
  return int32_t(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<int64_t> got;
  try {
    got = StrToInt(text);
  } catch (const EConvertError& e) {
    // The message is a C string, as the error box shows it: it ends at a NUL in the text.
    const std::string message = "'" + text + "' ist kein gültiger Integerwert";
    FUZZ_CHECK(e.Message() == message.c_str(), e.what());
  }

  bool decimal = false, hex = false;
  const std::optional<int64_t> decimalValue = DecimalModel(text, decimal);
  const std::optional<int32_t> hexValue = HexModel(text, hex);
  FUZZ_CHECK(!(decimal && hex), "no text is both");
  if (decimal) {
    FUZZ_CHECK(got == decimalValue, "decimal: " + text);
  } else if (hex) {
    FUZZ_CHECK(got == (hexValue ? std::optional<int64_t>(*hexValue) : std::nullopt), "hexadecimal: " + text);
  } else {
    FUZZ_CHECK(!got, "neither decimal nor hexadecimal, yet accepted: " + text);
  }
  return 0;
}
