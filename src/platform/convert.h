// Integer and text conversion as the old run time did it.
#pragma once

#include <cstdint>
#include <string>

// Accepts leading blanks, an optional sign, then decimal digits, or a hexadecimal
// number introduced by $, x, X, 0x or 0X (up to 32 bits, read as two's complement);
// nothing may follow. Anything else, an empty text or a decimal value outside
// 32 bits raises EConvertError "'<text>' ist kein gültiger Integerwert".
int32_t StrToInt(const std::string& text);

// Decimal text, a leading "-" for negative numbers, no blanks or leading zeros.
std::string IntToStr(int64_t value);

// The text with A to Z made a to z and every other byte as it was: names of
// files, tracks, keys and options are compared this way, whatever the locale.
std::string LowerCase(std::string text);
