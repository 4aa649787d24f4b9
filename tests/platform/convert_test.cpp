// StrToInt and IntToStr: the texts the old run time accepted, the ones it
// refused, and the exact message of a refusal.
#include "platform/convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace {

// Tables of texts and values check both directions. StrToInt either returns a signed 32-bit number
// or throws EConvertError with a message quoting the refused text, while IntToStr is tried up to
// both 64-bit limits.
struct Accepted {
  std::string text;
  int32_t value;
};

TEST(StrToInt, AcceptsDecimalAndHexTexts) {
  // Decimal texts must fit a signed 32-bit number, but hexadecimal ones may use all 32 bits and
  // are read as two's complement, so $FFFFFFFF is -1. Negating $80000000 gives the same minimum
  // again.
  const Accepted cases[] = {
      {"12", 12},
      {" 12", 12},
      {"   -5", -5},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x10", 16},
      {"0X10", 16},
      {"-$10", -16},
      {"+0x10", 16},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", std::numeric_limits<int32_t>::min()},
      {"-$80000000", std::numeric_limits<int32_t>::min()},
      {"$000000001", 1},  // leading zeros are not significant digits
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"0002147483647", 2147483647},
  };
  for (const Accepted& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << "text '" << c.text << "'";
  }
}

TEST(StrToInt, RejectsOtherTextsNamingThemExactly) {
  const std::string cases[] = {
      "",     " ",   "12a",        "12 ",         "1 2",
      "\t5",  "-",   "+",          "+-1",         "--1",
      "1.0",  "1e3", "2147483648", "-2147483649", "99999999999999999999",
      "$",    "0x",  "x",          "$$1",         "$ 1",
      "0x-1", "$G",  "$100000000", "-$100000000", "Schlüssel existiert nicht",
  };
  for (const std::string& text : cases) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  // The smallest 64-bit value has no positive counterpart, so negating it before writing the
  // digits would overflow.
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {12340, "12340"},
      {-5, "-5"},
      {std::numeric_limits<int32_t>::min(), "-2147483648"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text);
}

}  // namespace

// Only A to Z change: bytes of other alphabets (here UTF-8's Ä and ß) stay as
// they are, so two names differ in case alone exactly when the old run time said so.
TEST(LowerCase, LowersOnlyTheLettersAToZ) {
  const std::pair<std::string, std::string> cases[] = {
      {"Demo", "demo"},
      {"MESA-2_x", "mesa-2_x"},
      {"F12", "f12"},
      {"", ""},
      {"\xC3\x84rger\xC3\x9F", "\xC3\x84rger\xC3\x9F"},
      {"@[`{", "@[`{"},
  };
  for (const auto& [text, lowered] : cases) EXPECT_EQ(LowerCase(text), lowered) << text;
}
