// The track-name rule and its words.
#include "platform/track_names.h"

#include "platform/convert.h"
#include "platform/errors.h"

bool IsTrackName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

const char* TrackNameRule() { return "1 to 32 letters, digits, '-' and '_'"; }

const std::string& CheckedTrackName(const std::string& name) {
  if (IsTrackName(name)) return name;
  // Shown as it is where it can be, a line end or any other byte as \xNN.
  std::string shown;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += char(c);
    } else {
      static const char* const hex = "0123456789ABCDEF";
      shown += "\\x";
      shown += hex[c >> 4];
      shown += hex[c & 15];
    }
  }
  throw Exception("'" + shown + "' is not a track name (" + TrackNameRule() + ")");
}

bool IsStagingName(std::string_view name) {
  const std::string_view prefix = kStagingPrefix;
  return name.size() >= prefix.size() && LowerCase(std::string(name.substr(0, prefix.size()))) == prefix;
}
