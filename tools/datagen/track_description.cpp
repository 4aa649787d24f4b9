// Reading a .track file: one statement per line, each checked as it is read,
// and the first fault raised with the file's name and the line it is on.
#include "datagen/track_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/convert.h"
#include "platform/whole_file.h"
#include "race/race_files.h"
#include "race/race_rules.h"

namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A word as a message shows it: control bytes as \xNN, so a stray byte in the
// file is seen rather than written to the terminal, and a long word cut short.
std::string Quoted(std::string_view word) {
  constexpr size_t kLongest = 40;
  bool cut = false;
  if (word.size() > kLongest) {
    size_t end = kLongest;
    // Not inside a UTF-8 character: step back over its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
    word = word.substr(0, end);
    cut = true;
  }
  std::string shown = "'";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  shown += cut ? "...'" : "'";
  return shown;
}

// A limit as a message gives it: whole numbers without a point.
std::string Shown(double value) {
  char text[32];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a decimal number: an optional sign, digits, and for a number
// that may have a fraction, optionally a point and more digits. Nothing else:
// no exponent, no hexadecimal, no "nan" or "inf", no blank. A number too large
// for a double is infinite (and so outside every range), one too small is 0.
std::optional<double> Decimal(std::string_view text, bool whole) {
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view integer = digits.substr(0, point);
  if (!IsDigits(integer)) return std::nullopt;
  if (point != std::string_view::npos && (whole || !IsDigits(digits.substr(point + 1)))) return std::nullopt;

  const bool negative = text[0] == '-';
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    const bool large = integer.find_first_not_of('0') != std::string_view::npos;
    value = large ? kNoLimit : 0.0;
  } else if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string TrackRange::Span() const {
  if (aboveLow) return "above " + Shown(low) + " and up to " + Shown(high);
  return Shown(low) + " to " + Shown(high);
}

std::string TrackRange::Describe() const {
  const std::string kind = whole ? "a whole number" : "a number";
  return kind + (aboveLow ? " " : " from ") + Span();
}

namespace {

constexpr TrackRange Between(double low, double high) { return {low, high, false, false}; }
constexpr TrackRange WholeBetween(double low, double high) { return {low, high, false, true}; }
constexpr TrackRange kDistance{0, kLongestLap, false, false};  // along the lap, after the finish line
constexpr TrackRange kLength{0, kLongestLap, true, false};     // of something that must have some

constexpr TrackRange kLaps = WholeBetween(kMinLapsRaced, kMaxLapsRaced);
constexpr TrackRange kHeading = Between(-360, 360);
constexpr TrackRange kRoadWidth = Between(16, 120);
constexpr TrackRange kWalls = Between(1, 100);
constexpr TrackRange kStripes = Between(1, 100);
constexpr TrackRange kStraightLength = Between(1, 2000);
constexpr TrackRange kRadius = Between(8, 2000);
constexpr TrackRange kDegrees = Between(1, 360);
constexpr TrackRange kEdge = Between(-1000, 1000);
constexpr TrackRange kSeed = WholeBetween(0, 4294967295.0);
constexpr TrackRange kClouds = WholeBetween(0, 100);
constexpr TrackRange kLakes = WholeBetween(0, 6);

}  // namespace

const std::vector<TrackWord>& TrackWords() {
  using Kind = TrackWord::Kind;
  // The statements first, in the order an unknown word's message tries them on
  // a tie: those of several numbers or words, then those of one number each.
  static const std::vector<TrackWord> kWords = {
      {"straight", Kind::Statement, {kStraightLength}},
      {"left", Kind::Statement, {kRadius, kDegrees}},
      {"right", Kind::Statement, {kRadius, kDegrees}},
      {"boost", Kind::Statement, {kDistance, kLength, kEdge, kEdge}},
      {"drain", Kind::Statement, {kDistance, kLength, kEdge, kEdge}},
      {"refill", Kind::Statement, {kDistance, kLength, kLength}},
      {"jump", Kind::Statement, {kDistance, kLength, kLength, kLength}},
      {"checkpoints", Kind::Statement, {kDistance}},
      {"name", Kind::Statement, {}},
      {"theme", Kind::Statement, {}},
      {"sky", Kind::Statement, {kClouds}},
      {"laps", Kind::Statement, {kLaps}},
      {"heading", Kind::Statement, {kHeading}},
      {"width", Kind::Statement, {kRoadWidth}},  // a piece's `width` too
      {"walls", Kind::Statement, {kWalls}},
      {"stripes", Kind::Statement, {kStripes}},
      {"finish", Kind::Statement, {kDistance}},
      {"start", Kind::Statement, {kDistance}},
      {"seed", Kind::Statement, {kSeed}},
      {"lakes", Kind::Statement, {kLakes}},
      {"close", Kind::PieceOption, {}},
      {"meadow", Kind::Value, {}},
      {"desert", Kind::Value, {}},
      {"snow", Kind::Value, {}},
      {"night", Kind::Value, {}},
      {"morning", Kind::Value, {}},
      {"noon", Kind::Value, {}},
      {"evening", Kind::Value, {}},
  };
  return kWords;
}

namespace {

// The range of a word's `index`th number, from the table.
const TrackRange& RangeOf(std::string_view word, size_t index) {
  for (const TrackWord& w : TrackWords()) {
    if (w.word == word && !w.numbers.empty()) return w.numbers[std::min(index, w.numbers.size() - 1)];
  }
  throw std::logic_error("the reader's table has no numbers for '" + std::string(word) + "'");
}

// The words of one line, without its comment, its CR or the blanks between them.
std::vector<std::string_view> Words(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The known word a mistyped one most likely meant, for the message about it.
// The same word in small letters comes first: every word of a description is
// lower case, and "Boost" is the commonest slip. Else the word that takes the
// fewest letters changed, put in or left out (the first of the list on a tie),
// when that is at most a third of its letters, and never more than two:
// further away it is a guess, and no guess is better than a wrong one.
std::string Suggestion(std::string_view word, const std::vector<std::string_view>& known) {
  const std::string lower = LowerCase(std::string(word));
  for (const std::string_view k : known)
    if (lower == k) return "the words are in small letters: did you mean " + Quoted(k) + "?";
  size_t best = std::numeric_limits<size_t>::max();
  std::string_view nearest;
  for (const std::string_view k : known) {
    const size_t close = std::max<size_t>(1, std::min<size_t>(2, k.size() / 3));
    if (lower.size() > k.size() + close || k.size() > lower.size() + close) continue;
    // The edit distance, one row at a time.
    std::vector<size_t> row(k.size() + 1);
    for (size_t j = 0; j <= k.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= lower.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= k.size(); ++j) {
        const size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower[i - 1] == k[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (row[k.size()] <= close && row[k.size()] < best) {
      best = row[k.size()];
      nearest = k;
    }
  }
  return nearest.empty() ? std::string() : "did you mean " + Quoted(nearest) + "?";
}

class Reader {
public:
  explicit Reader(TrackDescription& d) : d_(d) {}

  void ReadLine(int number, std::string_view text) {
    line_ = number;
    const std::vector<std::string_view> all = Words(text);
    if (all.empty()) return;
    keyword_ = all[0];
    args_.assign(all.begin() + 1, all.end());
    Statement();
  }

  void Finish() {
    if (closes_.size() == 1) {
      line_ = closes_[0];
      Fail("only one straight is marked 'close'; mark two or none");
    }
    line_ = d_.lastLine;
    if (d_.nameLine == 0) Fail("no 'name' line");
    if (d_.pieces.size() < 2) {
      Fail("a track needs at least two pieces, found " + std::to_string(d_.pieces.size()));
    }
  }

private:
  [[noreturn]] void Fail(const std::string& what) const { throw TrackError(TrackMessage(d_, line_, what)); }

  double Number(std::string_view word, const std::string& what, const TrackRange& range) const {
    const std::optional<double> value = Decimal(word, range.whole);
    if (!value || !range.Holds(*value)) {
      Fail(what + " must be " + range.Describe() + ", not " + Quoted(word));
    }
    return *value;
  }

  // The range of the statement's `index`th number.
  const TrackRange& Range(size_t index) const { return RangeOf(keyword_, index); }

  // A statement that may appear once: refused the second time, else its line.
  int Once() {
    const std::string keyword(keyword_);
    const auto [first, isNew] = seen_.emplace(keyword, line_);
    if (!isNew) {
      Fail(Quoted(keyword_) + " is given twice (first on line " + std::to_string(first->second) + ")");
    }
    return line_;
  }

  // The statement's words after its keyword must be `a` or `b` in number.
  void Count(size_t a, size_t b, const std::string& needs) const {
    if (args_.size() == a || args_.size() == b) return;
    const std::string found = args_.empty() ? "none" : std::to_string(args_.size());
    Fail(Quoted(keyword_) + " needs " + needs + ", found " + found);
  }

  void Statement() {
    const std::string_view k = keyword_;
    if (k == "straight" || k == "left" || k == "right") return Piece();
    if (k == "boost") return Boost();
    if (k == "drain") return Drain();
    if (k == "refill") return Refill();
    if (k == "jump") return Jump();
    if (k == "checkpoints") return Checkpoints();
    if (k == "name") return Name();
    if (k == "theme") return ThemeLine();
    if (k == "sky") return Sky();

    // The rest: one number each.
    struct Single {
      const char* keyword;
      double TrackDescription::*real;
      int TrackDescription::*integer;
      int TrackDescription::*line;
    };
    static const Single kSingles[] = {
        {"laps", nullptr, &TrackDescription::laps, &TrackDescription::lapsLine},
        {"heading", &TrackDescription::heading, nullptr, &TrackDescription::headingLine},
        {"width", &TrackDescription::width, nullptr, &TrackDescription::widthLine},
        {"walls", &TrackDescription::walls, nullptr, &TrackDescription::wallsLine},
        {"stripes", &TrackDescription::stripes, nullptr, &TrackDescription::stripesLine},
        {"finish", &TrackDescription::finish, nullptr, &TrackDescription::finishLine},
        {"start", &TrackDescription::start, nullptr, &TrackDescription::startLine},
        {"seed", nullptr, nullptr, &TrackDescription::seedLine},
        {"lakes", nullptr, &TrackDescription::lakes, &TrackDescription::lakesLine},
    };
    for (const Single& s : kSingles) {
      if (k != s.keyword) continue;
      d_.*s.line = Once();
      Count(1, 1, "one number");
      const double value = Number(args_[0], s.keyword, Range(0));
      if (s.real) d_.*s.real = value;
      if (s.integer) d_.*s.integer = static_cast<int>(value);
      if (k == "seed") d_.seed = static_cast<uint32_t>(value);
      return;
    }
    std::vector<std::string_view> known;
    for (const TrackWord& w : TrackWords())
      if (w.kind == TrackWord::Kind::Statement) known.push_back(w.word);
    const std::string suggestion = Suggestion(k, known);
    Fail("unknown word " + Quoted(k) + (suggestion.empty() ? "" : ": " + suggestion));
  }

  void Name() {
    d_.nameLine = Once();
    Count(1, 1, "one word");
    const std::string_view name = args_[0];
    if (!IsTrackName(name)) Fail(std::string("name must be ") + TrackNameRule() + ", not " + Quoted(name));
    d_.name = std::string(name);
  }

  void Piece() {
    PieceSpec p;
    p.line = line_;
    const std::string what = Quoted(keyword_);
    if (keyword_ == "straight") {
      if (args_.empty()) Fail(what + " needs a length");
      p.kind = PieceSpec::Kind::Straight;
      p.length = Number(args_[0], what + " length", Range(0));
    } else {
      if (args_.size() < 2) Fail(what + " needs a radius and an angle");
      p.kind = keyword_ == "left" ? PieceSpec::Kind::Left : PieceSpec::Kind::Right;
      p.radius = Number(args_[0], what + " radius", Range(0));
      p.degrees = Number(args_[1], what + " angle", Range(1));
    }
    const bool straight = p.kind == PieceSpec::Kind::Straight;
    if (d_.pieces.empty() && !straight) Fail("the first piece must be a straight: the finish line lies on it");
    bool widthGiven = false;
    for (size_t i = straight ? 1 : 2; i < args_.size(); ++i) {
      const std::string_view option = args_[i];
      if (option == "close") {
        if (!straight) Fail("only a straight can be 'close', not " + what);
        if (p.close) Fail("'close' is given twice for this piece");
        p.close = true;
        closes_.push_back(line_);
        if (closes_.size() > 2) Fail("a third straight is marked 'close'; mark two or none");
      } else if (option == "width") {
        if (widthGiven) Fail("'width' is given twice for this piece");
        if (i + 1 == args_.size()) Fail("a piece's 'width' needs a number");
        p.width = Number(args_[++i], "a piece's width", RangeOf("width", 0));
        widthGiven = true;
      } else {
        const std::string takes =
            straight ? "a length, then only 'close' and 'width W'" : "a radius and an angle, then only 'width W'";
        Fail(what + " takes " + takes + ", not " + Quoted(option));
      }
    }
    d_.pieces.push_back(p);
  }

  void Checkpoints() {
    d_.checkpointsLine = Once();
    Count(7, 7, "seven numbers");
    d_.checkpoints.clear();
    for (size_t i = 0; i < args_.size(); ++i) {
      d_.checkpoints.push_back(Number(args_[i], "checkpoint " + std::to_string(i + 1), Range(i)));
    }
  }

  BandSpec Band(bool edgesRequired) {
    if (edgesRequired) {
      Count(4, 4, "4 numbers: from, length, left and right edge");
    } else {
      Count(2, 4, "2 or 4 numbers: from, length [, left and right edge]");
    }
    const std::string what = Quoted(keyword_);
    BandSpec b;
    b.line = line_;
    b.from = Number(args_[0], what + " from", Range(0));
    b.length = Number(args_[1], what + " length", Range(1));
    if (args_.size() == 4) {
      b.left = Number(args_[2], what + " left edge", Range(2));
      b.right = Number(args_[3], what + " right edge", Range(3));
      if (!(b.left < b.right)) {
        Fail(what + " left edge " + Quoted(args_[2]) + " must be less than its right edge " + Quoted(args_[3]));
      }
    }
    return b;
  }

  void Boost() { d_.boosts.push_back(Band(false)); }
  void Drain() { d_.drains.push_back(Band(true)); }

  void Refill() {
    Count(2, 3, "2 or 3 numbers: from, length [, width]");
    StripSpec s;
    s.line = line_;
    s.from = Number(args_[0], "'refill' from", Range(0));
    s.length = Number(args_[1], "'refill' length", Range(1));
    if (args_.size() == 3) s.width = Number(args_[2], "'refill' width", Range(2));
    d_.refills.push_back(s);
  }

  void Jump() {
    Count(4, 4, "4 numbers: at, pad, gap and landing");
    JumpSpec j;
    j.line = line_;
    j.at = Number(args_[0], "'jump' at", Range(0));
    j.pad = Number(args_[1], "'jump' pad", Range(1));
    j.gap = Number(args_[2], "'jump' gap", Range(2));
    j.landing = Number(args_[3], "'jump' landing", Range(3));
    d_.jumps.push_back(j);
  }

  void ThemeLine() {
    d_.themeLine = Once();
    Count(1, 1, "one word");
    const std::string_view t = args_[0];
    if (t == "meadow") {
      d_.theme = Theme::Meadow;
    } else if (t == "desert") {
      d_.theme = Theme::Desert;
    } else if (t == "snow") {
      d_.theme = Theme::Snow;
    } else if (t == "night") {
      d_.theme = Theme::Night;
    } else {
      Fail("theme must be meadow, desert, snow or night, not " + Quoted(t));
    }
  }

  void Sky() {
    d_.skyLine = Once();
    Count(2, 2, "a time of day and a cloud cover");
    const std::string_view t = args_[0];
    if (t == "morning") {
      d_.time = TimeOfDay::Morning;
    } else if (t == "noon") {
      d_.time = TimeOfDay::Noon;
    } else if (t == "evening") {
      d_.time = TimeOfDay::Evening;
    } else {
      Fail("time of day must be morning, noon or evening, not " + Quoted(t));
    }
    d_.clouds = static_cast<int>(Number(args_[1], "clouds", Range(0)));
  }

  TrackDescription& d_;
  int line_ = 0;
  std::string_view keyword_;
  std::vector<std::string_view> args_;
  std::map<std::string, int> seen_;  // statements allowed once: where they were
  std::vector<int> closes_;          // lines of the straights marked 'close'
};

}  // namespace

std::string TrackMessage(const TrackDescription& d, int line, const std::string& what) {
  return d.file + ":" + std::to_string(line) + ": " + what;
}

TrackDescription ParseTrackDescription(const std::string& text, const std::string& file) {
  TrackDescription d;
  d.file = file;
  std::string_view rest = text;
  // Some Windows editors start a file with a UTF-8 byte order mark.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);

  // The lines: the last is the one before a final line end, or the text after it.
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // An empty file is one empty line, so what it lacks is reported on line 1.
  d.lastLine = std::max<int>(1, static_cast<int>(lines.size()));

  Reader reader(d);
  for (size_t i = 0; i < lines.size(); ++i) reader.ReadLine(static_cast<int>(i) + 1, lines[i]);
  reader.Finish();
  return d;
}

// The largest description read: a track takes some 1.5 KiB of them.
constexpr size_t kMaxDescriptionBytes = size_t(1) << 20;

TrackDescription LoadTrackDescription(const std::string& path) {
  const TrackError unreadable(path + ": cannot be read");
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw unreadable;
  std::string text, why;
  switch (ReadWholeFile(path, text, why, kMaxDescriptionBytes)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Missing: throw unreadable;
    case ReadOutcome::TooLarge:
      throw TrackError(path + ": larger than " + std::to_string(kMaxDescriptionBytes >> 20) +
                       " MiB, more than any track description");
    case ReadOutcome::Refused: throw TrackError(path + ": cannot be read (" + why + ")");
  }
  return ParseTrackDescription(text, path);
}
