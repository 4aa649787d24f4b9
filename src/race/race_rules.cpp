// The shared race rules: boost curve, clock texts and encodings, saturating maths.
#include "race/race_rules.h"

#include <cmath>
#include <limits>

#include "platform/convert.h"

int32_t BoostCurve(int32_t n) {
  if (n <= 0) return 0;
  return TruncToInt32(25.0 * std::sqrt(double(n)));
}

int32_t StrideOf(int32_t speed) { return StrideAt(double(speed)); }

int32_t StrideAt(double speed) { return TruncToInt32(std::sqrt(speed) * kStrideScale); }

int32_t TruncToInt32(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(t);
}

// Texts are built by appending: GCC 12 warns falsely (-Wrestrict) about "0" + text.
std::string ClockField(int32_t field) {
  std::string text = IntToStr(field);
  if (field < 10) text.insert(0, 1, '0');
  return text;
}

std::string ClockText(int32_t minutes, int32_t seconds, int32_t hundredths) {
  std::string text = ClockField(minutes);
  text += '.';
  text += ClockField(seconds);
  text += '.';
  text += ClockField(hundredths);
  return text;
}

std::optional<int64_t> ClockTextToHundredths(const std::string& text) {
  if (text.size() != 8 || text[2] != '.' || text[5] != '.') return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const auto field = [&](size_t at) { return int64_t(text[at] - '0') * 10 + (text[at + 1] - '0'); };
  if (field(3) > 59) return std::nullopt;
  return field(0) * 6000 + field(3) * 100 + field(6);
}

std::string CheckpointClockText(int32_t value) { return ClockText(value / 10000, value / 100 % 100, value % 100); }

// The clock's own fields stay within 0 .. 99, where joining the two-digit texts
// and reading them back as a number is exactly this sum; computing it keeps a
// hand-made state with odd fields from producing a text that is no number.
int32_t ClockValue(int32_t minutes, int32_t seconds, int32_t hundredths) {
  const int64_t v = int64_t(minutes) * 10000 + int64_t(seconds) * 100 + hundredths;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

void AdvanceClock(int32_t& minutes, int32_t& seconds, int32_t& hundredths) {
  if (hundredths < std::numeric_limits<int32_t>::max() - 10) hundredths += 10;
  if (hundredths > 99) {
    if (seconds < std::numeric_limits<int32_t>::max()) seconds += 1;
    hundredths = 0;
  }
  if (seconds > 59) {
    if (minutes < std::numeric_limits<int32_t>::max()) minutes += 1;
    seconds = 0;
  }
  if (minutes > 99) minutes = 99;
}

int64_t ClockValueToHundredths(int32_t value) {
  const int64_t minutes = value / 10000, seconds = (value / 100) % 100, hundredths = value % 100;
  return minutes * 6000 + seconds * 100 + hundredths;
}

int32_t HundredthsToClockValue(int64_t hundredths) {
  if (hundredths < 0) hundredths = 0;
  int64_t minutes = hundredths / 6000;
  if (minutes > 99) minutes = 99;
  return int32_t(minutes * 10000 + (hundredths / 100) % 60 * 100 + hundredths % 100);
}
