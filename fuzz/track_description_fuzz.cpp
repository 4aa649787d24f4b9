// Track descriptions: any bytes as a .track file. Either the reader refuses
// them with "fuzz.track:LINE: ..." on a line the text has, or every field it
// gives is inside the range the format allows, every line it records is one of
// the text's lines, and the same text with Windows line ends reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "datagen/track_description.h"
#include "fuzz_support.h"

namespace {

const std::string kFile = "fuzz.track";

// The text's lines, counted apart from the reader: a final line end closes the
// last line rather than opening another; an empty text has one empty line.
int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines == 0 ? 1 : lines;
}

bool In(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }
bool Distance(double v) { return std::isfinite(v) && v >= 0 && v <= kLongestLap; }
bool Length(double v) { return std::isfinite(v) && v > 0 && v <= kLongestLap; }

void CheckLine(int line, int lines, bool given) {
  FUZZ_CHECK(given ? line >= 1 && line <= lines : line == 0, "a recorded line is one of the text's lines");
}

void CheckRanges(const TrackDescription& d, int lines) {
  FUZZ_CHECK(d.file == kFile, "the file is named as given");
  FUZZ_CHECK(d.lastLine == lines, "the last line is the text's last line");
  FUZZ_CHECK(!d.name.empty() && d.name.size() <= 32, "the name has 1 to 32 characters");
  for (const char c : d.name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    FUZZ_CHECK(ok, "the name holds only letters, digits, '-' and '_'");
  }
  CheckLine(d.nameLine, lines, true);
  FUZZ_CHECK(d.laps >= 1 && d.laps <= 7, "laps 1..7");
  FUZZ_CHECK(In(d.heading, -360, 360), "heading -360..360");
  FUZZ_CHECK(In(d.width, 16, 120), "width 16..120");
  FUZZ_CHECK(In(d.walls, 1, 100), "walls 1..100");
  FUZZ_CHECK(In(d.stripes, 1, 100), "stripes 1..100");
  for (const int line : {d.lapsLine, d.headingLine, d.widthLine, d.wallsLine, d.stripesLine, d.finishLine, d.startLine,
                         d.checkpointsLine, d.themeLine, d.seedLine, d.skyLine, d.lakesLine}) {
    CheckLine(line, lines, line != 0);
  }

  FUZZ_CHECK(d.pieces.size() >= 2, "at least two pieces");
  FUZZ_CHECK(d.pieces[0].kind == PieceSpec::Kind::Straight, "the first piece is a straight");
  int closes = 0, previous = 0;
  for (const PieceSpec& p : d.pieces) {
    FUZZ_CHECK(p.line > previous && p.line <= lines, "pieces on their own lines, in order");
    previous = p.line;
    FUZZ_CHECK(p.width == 0 || In(p.width, 16, 120), "a piece's width 16..120");
    if (p.kind == PieceSpec::Kind::Straight) {
      FUZZ_CHECK(In(p.length, 1, 2000), "a straight's length 1..2000");
      closes += p.close;
    } else {
      FUZZ_CHECK(p.kind == PieceSpec::Kind::Left || p.kind == PieceSpec::Kind::Right, "a known kind of piece");
      FUZZ_CHECK(!p.close, "only straights close the loop");
      FUZZ_CHECK(In(p.radius, 8, 2000), "radius 8..2000");
      FUZZ_CHECK(In(p.degrees, 1, 360), "degrees 1..360");
    }
  }
  FUZZ_CHECK(closes == 0 || closes == 2, "none or two straights close the loop");

  FUZZ_CHECK(Distance(d.finish) && Distance(d.start), "finish and start 0..100000");
  FUZZ_CHECK(d.checkpoints.empty() || d.checkpoints.size() == 7, "none or seven checkpoints");
  for (const double c : d.checkpoints) FUZZ_CHECK(Distance(c), "checkpoints 0..100000");
  for (const auto* bands : {&d.boosts, &d.drains}) {
    for (const BandSpec& b : *bands) {
      FUZZ_CHECK(Distance(b.from) && Length(b.length), "a band's from and length");
      FUZZ_CHECK(In(b.left, -1000, 1000) && In(b.right, -1000, 1000) && b.left < b.right, "a band's edges");
      CheckLine(b.line, lines, true);
    }
  }
  for (const StripSpec& s : d.refills) {
    FUZZ_CHECK(Distance(s.from) && Length(s.length) && Length(s.width), "a refill's from, length and width");
    CheckLine(s.line, lines, true);
  }
  for (const JumpSpec& j : d.jumps) {
    FUZZ_CHECK(Distance(j.at) && Length(j.pad) && Length(j.gap) && Length(j.landing), "a jump's distances");
    CheckLine(j.line, lines, true);
  }

  FUZZ_CHECK(d.theme == Theme::Meadow || d.theme == Theme::Desert || d.theme == Theme::Snow || d.theme == Theme::Night,
             "a known theme");
  FUZZ_CHECK(d.time == TimeOfDay::Morning || d.time == TimeOfDay::Noon || d.time == TimeOfDay::Evening,
             "a known time of day");
  FUZZ_CHECK(d.clouds >= 0 && d.clouds <= 100, "clouds 0..100");
  FUZZ_CHECK(d.lakes >= 0 && d.lakes <= 6, "lakes 0..6");
}

// The line number of a message "fuzz.track:LINE: ...", or -1 when it has none.
long MessageLine(const std::string& message) {
  if (message.compare(0, kFile.size() + 1, kFile + ":") != 0) return -1;
  size_t at = kFile.size() + 1;
  long line = 0;
  const size_t first = at;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9' && at - first < 10) {
    line = line * 10 + (message[at++] - '0');
  }
  if (at == first || message.compare(at, 2, ": ") != 0) return -1;
  return line;
}

bool SamePieces(const TrackDescription& a, const TrackDescription& b) {
  if (a.pieces.size() != b.pieces.size()) return false;
  for (size_t i = 0; i < a.pieces.size(); ++i) {
    const PieceSpec &p = a.pieces[i], &q = b.pieces[i];
    if (p.kind != q.kind || p.length != q.length || p.radius != q.radius || p.degrees != q.degrees ||
        p.close != q.close || p.width != q.width || p.line != q.line) {
      return false;
    }
  }
  return true;
}

// The reading of a text: its description or its message.
struct Reading {
  std::optional<TrackDescription> d;
  std::string message;
};

Reading Read(const std::string& text) {
  try {
    return {ParseTrackDescription(text, kFile), ""};
  } catch (const TrackError& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = LineCount(text);
  const Reading first = Read(text);
  if (first.d) {
    CheckRanges(*first.d, lines);
  } else {
    const long line = MessageLine(first.message);
    FUZZ_CHECK(line >= 1 && line <= lines, "a message names the file and one of its lines: " + first.message);
  }

  // Windows line ends read the same, where the text has no CR of its own.
  if (text.find('\r') == std::string::npos && text.find('\n') != std::string::npos) {
    std::string crlf;
    for (const char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const Reading second = Read(crlf);
    FUZZ_CHECK(first.d.has_value() == second.d.has_value(), "CR LF is accepted as LF is");
    if (first.d) {
      const TrackDescription &a = *first.d, &b = *second.d;
      FUZZ_CHECK(a.name == b.name && a.lastLine == b.lastLine && SamePieces(a, b) && a.laps == b.laps &&
                     a.heading == b.heading && a.checkpoints == b.checkpoints && a.boosts.size() == b.boosts.size() &&
                     a.seed == b.seed && a.clouds == b.clouds,
                 "CR LF reads as LF does");
    } else {
      // The words quoted in a message never hold the CR, so it reads the same.
      FUZZ_CHECK(first.message == second.message, "CR LF is refused as LF is: " + first.message + " / " + second.message);
    }
  }
  return 0;
}
