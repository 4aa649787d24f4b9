// Ghosts: a race driven before as a pose at every step, the pose at any moment
// between them, and the ghost file's text, read as strictly as the game reads
// every other file of its own.
#include "race/ghost_path.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/convert.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "race/race_files.h"
#include "race/race_rules.h"
#include "world/tables.h"

namespace fs = std::filesystem;

namespace {

// Raw vehicle values enter through PoseOf, which brings them into the ranges a ghost keeps; PoseAt
// blends two neighbouring poses for a moment between them. GhostText and ParseGhost are a pair:
// the parser takes the lines in the order the writer emits them, so a change to one needs the same
// change in the other. ReadGhostFile and WriteGhostFile add the file access and report failures as
// text.
constexpr std::string_view kMagic = "plinor-ghost 1";

// The remainder takes the sign of v, so a negative one is moved up by a map side: -1 becomes
// kMapSide - 1.
int32_t OnTheMap(int64_t v) {
  v %= kMapSide;
  return int32_t(v < 0 ? v + kMapSide : v);
}

// Reads the text line by line, each without its ending.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    const size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) {
      // The last line must end too: a file cut anywhere is refused.
      unterminated_ = true;
      line = text_.substr(at_);
      at_ = text_.size();
    } else {
      line = text_.substr(at_, end - at_);
      at_ = end + 1;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  size_t Number() const { return number_; }
  bool Unterminated() const { return unterminated_; }

private:
  std::string_view text_;
  size_t at_ = 0;
  size_t number_ = 0;
  bool unterminated_ = false;
};

// Decimal digits only, low .. high.
bool Number(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  // Twelve digits fit in 64 bits, so the conversion below cannot overflow and its result needs no
  // check. Leading zeros pass; a sign or a space does not.
  if (text.empty() || text.size() > 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value >= low && value <= high;
}

// "key value" with exactly one space; the value's text.
bool Field(std::string_view line, std::string_view key, std::string_view& value) {
  // The length is tested first, so line[key.size()] lies inside the line and the value has at
  // least one character. A second space becomes part of the value, where Number refuses it.
  if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ') return false;
  value = line.substr(key.size() + 1);
  return true;
}

}  // namespace

GhostPose PoseOf(int32_t posX, int32_t posY, int32_t angle, int32_t jumpHeight) {
  // The mask also brings negative headings into range: -1 becomes 2047.
  return {OnTheMap(posX), OnTheMap(posY), angle & 2047, std::clamp(jumpHeight, 0, kJumpTop)};
}

std::optional<GhostPose> PoseAt(const GhostPath& path, int64_t ms) {
  if (ms < 0 || path.stepMs <= 0 || path.poses.empty()) return std::nullopt;
  const int64_t step = ms / path.stepMs;
  const int64_t part = ms % path.stepMs;
  const int64_t last = int64_t(path.poses.size()) - 1;
  // With three poses 50 ms apart, 100 ms still gives the last one and 101 ms gives nothing. This
  // keeps step + 1 below inside the vector.
  if (step > last || (step == last && part > 0)) return std::nullopt;
  const GhostPose& a = path.poses[size_t(step)];
  if (part == 0) return a;
  const GhostPose& b = path.poses[size_t(step + 1)];
  auto between = [&](int64_t delta) { return delta * part / path.stepMs; };
  GhostPose p;
  p.x = OnTheMap(a.x + between(WrapDelta(a.x, b.x)));
  p.y = OnTheMap(a.y + between(WrapDelta(a.y, b.y)));
  // Shifting by half a turn before the mask and back after it puts the difference in -1024 ..
  // 1023. From 2000 to 100 gives 148, not -1900; halfway the heading is 2000 + 74 = 2074, masked
  // to 26.
  const int64_t turn = ((int64_t(b.angle) - a.angle + 1024) & 2047) - 1024;
  p.angle = int32_t((a.angle + between(turn)) & 2047);
  p.lift = int32_t(a.lift + between(int64_t(b.lift) - a.lift));
  return p;
}

// Multiplied before dividing, to keep whole-number precision: 21000 ms of race is 20000 ms of
// path.
int64_t RivalPathMs(int64_t raceMs) { return raceMs * 1000 / (1000 + kRivalSlackPerMille); }

std::string GhostText(const GhostPath& path) {
  std::string text(kMagic);
  text += "\ntrack ";
  text += path.track;
  if (!path.build.empty()) {
    text += "\nbuild ";
    text += path.build;
  }
  text += "\nstep-ms ";
  text += std::to_string(path.stepMs);
  text += "\nposes ";
  text += std::to_string(path.poses.size());
  text += '\n';
  for (const GhostPose& p : path.poses) {
    text += std::to_string(p.x);
    text += ' ';
    text += std::to_string(p.y);
    text += ' ';
    text += std::to_string(p.angle);
    text += ' ';
    text += std::to_string(p.lift);
    text += '\n';
  }
  return text;
}

// Fills a local path and moves it to out only at the end, so after an error out is as the caller
// left it.
std::string ParseGhost(std::string_view text, const std::string& track, GhostPath& out) {
  if (text.size() > kMaxGhostBytes) return "larger than " + std::to_string(kMaxGhostBytes >> 20) + " MiB";
  Lines lines(text);
  std::string_view line, value;
  auto at = [&](const std::string& what) { return "line " + std::to_string(lines.Number()) + ": " + what; };
  if (!lines.Next(line)) return "empty";
  if (line != kMagic) return at("not a ghost of this game (\"" + std::string(kMagic) + "\" expected)");

  GhostPath path;
  if (!lines.Next(line) || !Field(line, "track", value) || !IsTrackName(value))
    return at(std::string("\"track NAME\" expected, a name of ") + TrackNameRule());
  path.track = std::string(value);
  if (!track.empty() && LowerCase(path.track) != LowerCase(track)) return at("a ghost of the track " + path.track);

  if (!lines.Next(line)) return at("\"step-ms N\" of 1 to 1000 expected");
  // The start of the line decides whether the optional build is there; without it this same line
  // must be the step-ms one, so no further line is read.
  if (line.substr(0, 5) == "build") {
    if (!Field(line, "build", value) || !IsDigest(value))
      return at("\"build N\" expected, N of " + std::to_string(kDigestLength) + " hexadecimal digits in small letters");
    path.build = std::string(value);
    if (!lines.Next(line)) return at("\"step-ms N\" of 1 to 1000 expected");
  }
  int64_t number = 0;
  if (!Field(line, "step-ms", value) || !Number(value, 1, 1000, number))
    return at("\"step-ms N\" of 1 to 1000 expected");
  path.stepMs = int32_t(number);
  if (!lines.Next(line) || !Field(line, "poses", value) || !Number(value, 1, int64_t(kMaxGhostPoses), number))
    return at("\"poses N\" of 1 to " + std::to_string(kMaxGhostPoses) + " expected");
  const size_t count = size_t(number);
  // Every pose line takes 8 bytes at least: no count can make the reader hold more than the text.
  if (count > text.size() / 8) return at("more poses than the file holds");
  path.poses.reserve(count);

  // The upper ends are inclusive, so X and Y may be kMapSide itself, one more than PoseOf gives.
  const int64_t highs[4] = {kMapSide, kMapSide, 2047, kJumpTop};
  for (size_t i = 0; i < count; ++i) {
    if (!lines.Next(line))
      return "the file ends after " + std::to_string(i) + " of " + std::to_string(count) + " poses";
    int64_t v[4] = {};
    size_t from = 0;
    for (int k = 0; k < 4; ++k) {
      // The fourth number runs to the end of the line, so a fifth one leaves a space in it and
      // Number refuses the line.
      const size_t space = k < 3 ? line.find(' ', from) : line.size();
      if (space == std::string_view::npos || !Number(line.substr(from, space - from), 0, highs[k], v[k]))
        return at("a pose \"X Y ANGLE LIFT\" expected: X and Y 0 to " + std::to_string(kMapSide) +
                  ", ANGLE 0 to 2047, LIFT 0 to " + std::to_string(kJumpTop));
      from = space + 1;
    }
    path.poses.push_back({int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])});
  }
  // A cut inside the last number can leave a valid shorter one, 12 read as 1; only the missing
  // line end shows it.
  if (lines.Unterminated()) return at("the last line has no end");
  if (lines.Next(line)) return at("nothing expected after the last pose");
  out = std::move(path);
  return {};
}

std::string GhostFileName(const std::string& trackName) {
  return "track\\" + LowerCase(CheckedTrackName(trackName)) + ".ghost";
}

std::string BestLapGhostFileName(const std::string& trackName) {
  return "best\\" + LowerCase(CheckedTrackName(trackName)) + ".ghost";
}

GhostRead ReadGhostFile(const fs::path& file, const std::string& trackName) {
  GhostRead read;
  std::string bytes, why;
  const ReadOutcome outcome = ReadWholeFile(file, bytes, why, kMaxGhostBytes);
  if (outcome == ReadOutcome::Missing) return read;
  // Set before the other outcomes are told apart, so a file that is there but unreadable differs
  // from a missing one.
  read.found = true;
  if (outcome != ReadOutcome::Read) {
    read.damage = why;
    return read;
  }
  GhostPath path;
  read.damage = ParseGhost(bytes, trackName, path);
  if (read.damage.empty()) read.path = std::move(path);
  return read;
}

std::string WriteGhostFile(const fs::path& file, const GhostPath& path) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return FileErrorReason(error.value(), FileAccess::Write);
  return ReplaceWholeFile(file, GhostText(path));
}
