// The track builder up to painting: any bytes as a .track file, read, laid
// out and checked for raceability. Every refusal names the file and one of the
// text's lines. A layout that is made has a lap no longer than any on the map,
// samples in proportion to it, every sample on a piece of the description and
// the road with its walls on the map; a layout the checks pass leaves every
// feature on the lap and the start between the last checkpoint and the finish.
// A run that takes too long or too much memory is a finding of libFuzzer's own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "datagen/track_build.h"
#include "datagen/track_checks.h"
#include "datagen/track_description.h"
#include "datagen/track_layout.h"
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

// A refusal reads "fuzz.track:LINE: what", LINE one of the text's lines.
void CheckRefusal(const TrackError& e, int lines, const char* stage) {
  const std::string message = e.what();
  const std::string where = std::string(stage) + ": " + message;
  FUZZ_CHECK(message.compare(0, kFile.size() + 1, kFile + ":") == 0, "a refusal names the file: " + where);
  size_t at = kFile.size() + 1;
  long line = 0;
  while (at < message.size() && message[at] >= '0' && message[at] <= '9' && line < 1000000000) {
    line = line * 10 + (message[at++] - '0');
  }
  FUZZ_CHECK(message.compare(at, 2, ": ") == 0 && message.size() > at + 2, "a refusal names a line: " + where);
  FUZZ_CHECK(line >= 1 && line <= lines, "a refusal names one of the text's lines: " + where);
}

// The builder's own messages give numbers, never what a number overflowed or
// failed to be (the reader's quote the text's words, which may be anything).
void CheckFigures(const TrackError& e, const char* stage) {
  const std::string message = e.what();
  size_t at = 0;
  while (at < message.size()) {
    const size_t end = std::min(message.find_first_of(" (),:", at), message.size());
    const std::string word = message.substr(at, end - at);
    FUZZ_CHECK(word != "nan" && word != "-nan" && word != "inf" && word != "-inf" && word != "-9223372036854775808",
               std::string(stage) + ": a refusal's numbers are numbers: " + message);
    at = end + 1;
  }
}

void CheckLayoutMade(const TrackDescription& d, const TrackLayout& L) {
  const size_t n = L.centre.size();
  FUZZ_CHECK(L.length > 0 && L.length <= kLongestLap + 1, "the lap is no longer than any the map holds");
  // Each piece gives at least one sample and the lap about one per kSampleStep cells.
  FUZZ_CHECK(n >= 2 && n <= d.pieces.size() + 2 + size_t(L.length / kSampleStep * 1.01),
             "the samples grow with the lap");
  FUZZ_CHECK(L.along.size() == n && L.heading.size() == n && L.curvature.size() == n && L.sampleLine.size() == n,
             "every sample has its distance, heading, curvature and line");
  std::set<int> pieceLines;
  for (const PieceSpec& p : d.pieces) pieceLines.insert(p.line);
  const double reach = L.Reach();
  for (size_t i = 0; i < n; ++i) {
    FUZZ_CHECK(i == 0 ? L.along[i] == 0 : L.along[i] > L.along[i - 1] - 1e-9, "distances grow along the lap");
    FUZZ_CHECK(pieceLines.count(L.sampleLine[i]) == 1, "every sample lies on a piece of the description");
    const Vec2 p = L.centre[i];
    FUZZ_CHECK(p.x - reach >= 0 && p.x + reach <= kMapSize && p.y - reach >= 0 && p.y + reach <= kMapSize,
               "the road with its strips and walls lies on the map");
  }
  for (const Crossing& c : L.crossings) {
    FUZZ_CHECK(c.first >= 0 && c.first < c.second && c.second <= L.length, "a crossing's passes in driving order");
    FUZZ_CHECK(c.degrees >= 0 && c.degrees <= 90 && c.half > 0, "a crossing's angle and stretches");
  }
}

void CheckRaceable(const TrackDescription& d, const TrackLayout& L) {
  for (const Patch& p : L.boostPads)
    FUZZ_CHECK(p.along.from >= L.stripeDepth && p.along.to <= L.length, "pads on the lap");
  for (const Patch& p : L.drains)
    FUZZ_CHECK(p.along.from >= L.stripeDepth && p.along.to <= L.length, "drains on the lap");
  for (const Jump& j : L.jumps)
    FUZZ_CHECK(j.pad.from >= L.stripeDepth && j.landing.to <= L.length, "the jumps on the lap");
  double previous = L.stripeDepth;
  for (const double c : L.checkpointAlong) {
    FUZZ_CHECK(c >= previous, "checkpoints in driving order, a stripe apart");
    previous = c + L.stripeDepth;
  }
  FUZZ_CHECK(L.startAlong > previous && L.startAlong < L.length, "the start between checkpoint 7 and the finish");
  for (const Crossing& c : L.crossings) {
    FUZZ_CHECK(c.degrees >= 30, "crossings at 30 degrees or more");
    FUZZ_CHECK(L.checkpointAlong[6] >= c.first + c.half && L.checkpointAlong[6] + L.stripeDepth <= c.second - c.half,
               "checkpoint 7 between the two passes of every crossing");
  }
  FUZZ_CHECK(LapPlan(d, L).find(" along the lap") != std::string::npos, "the lap's plan of a raceable track");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = LineCount(text);
  TrackDescription d;
  try {
    d = ParseTrackDescription(text, kFile);
  } catch (const TrackError& e) {
    CheckRefusal(e, lines, "reading");
    return 0;
  }
  TrackLayout layout;
  try {
    layout = LayOut(d);
  } catch (const TrackError& e) {
    CheckRefusal(e, lines, "laying out");
    CheckFigures(e, "laying out");
    return 0;
  }
  CheckLayoutMade(d, layout);
  try {
    CheckLayout(d, layout);
  } catch (const TrackError& e) {
    CheckRefusal(e, lines, "checking");
    CheckFigures(e, "checking");
    return 0;
  }
  CheckRaceable(d, layout);
  return 0;
}
