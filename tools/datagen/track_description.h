// A track as its author writes it: the text of a .track file, read into the
// pieces, features and look the track builder turns into the game's files.
// docs/tracks.md is the track author's page: every word with an example, what
// a lap is, the preview and the builder's messages. TrackWords() below is the
// reader's table of words and ranges, and a test holds the page to it.
//
// The format, every word with its values, default, range and an example, is
// on that page; the ranges themselves are the table's and nowhere else. In
// short: one statement a line, a word and its values, `#` to the end of the
// line a comment; the pieces of the centre line (straight, right, left) in
// driving order, the first a straight; what lies along the lap (checkpoints,
// boost, jump, refill, drain) by its distance after the finish line; the
// look (theme, seed, sky, lakes).
//
// How the reader takes the text:
//   - Words are separated by blanks and tabs. Keywords and the words after them
//     (close, width, meadow, noon, ...) are lower case, exactly as the page has them:
//     "Straight" is an unknown word. The message about an unknown word names
//     the known word nearest to it: the same in small letters, else one a
//     letter or two away ("strait": did you mean 'straight'?), else none.
//   - Lines end in LF or CR LF; a UTF-8 byte order mark at the very start is
//     skipped. A final line end closes the last line rather than opening one.
//   - boost, drain, refill and jump may be given as often as wanted, the
//     other statements once.
//   - A piece's options follow its numbers, in any order, each at most once.
//     Only straights can be `close`.
//   - The first piece must be a straight (refused at its line).
//   - A band's left edge is less than its right. Whether the distances are in
//     order and fit the lap is the builder's to check against the laid-out lap.
//   - The first fault is reported, in the order of the lines. A third `close`
//     is refused at its line; a lone one at its line once the file is read.
//     Then, at the file's last line: no `name`, fewer than two pieces. An empty
//     file counts as one line, so it says "FILE:1: no 'name' line".
//   - A message quotes the word at fault, control bytes as \xNN, cut after 40 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// No lap on the 1024 x 1024 map is longer than this many cells: the road with
// its walls is 18 cells wide at the least, and the lap may not overlap itself,
// so even a lap that fills the whole map stays below 60000. It bounds every
// distance and length a description gives along the lap.
inline constexpr double kLongestLap = 100000;

// What a number of a description may be: from `low` to `high` (both
// included), or above `low` and up to `high` when `aboveLow`; whole numbers
// only when `whole`. Every number has an upper bound, so that its message gives
// its whole range and nothing huge reaches the builder's arithmetic.
struct TrackRange {
  double low = 0, high = 0;
  bool aboveLow = false;
  bool whole = false;

  bool Holds(double v) const { return (aboveLow ? v > low : v >= low) && v <= high; }
  // The bounds as the messages and docs/tracks.md give them: "1 to 7", "above 0 and up to 100000".
  std::string Span() const;
  // The rule a message gives: "a whole number from 1 to 7", "a number above 0 and up to 100000".
  std::string Describe() const;
};

// Every word the reader knows, with the ranges of the numbers that follow it:
// the one table the reader checks its numbers against and docs/tracks.md is
// checked against, so that the author's page cannot drift from the reader.
struct TrackWord {
  enum class Kind {
    Statement,    // the first word of a line
    PieceOption,  // after a piece's numbers ("close"; "width" is a statement's word too)
    Value,        // a word a statement takes (theme and time of day)
  };
  std::string_view word;
  Kind kind = Kind::Statement;
  // The ranges of its numbers in the order they are written; the last one
  // holds for any further numbers (the seven checkpoints). Empty: no numbers.
  std::vector<TrackRange> numbers;
};
const std::vector<TrackWord>& TrackWords();

// A fault in a description: "FILE:LINE: what is wrong". The line is the one at
// fault, or the file's last line for something missing. A file that cannot be
// read is "PATH: cannot be read", without a line.
class TrackError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One piece of the centre line.
struct PieceSpec {
  enum class Kind { Straight, Left, Right };
  Kind kind = Kind::Straight;
  double length = 0;   // straights: cells
  double radius = 0;   // arcs: cells
  double degrees = 0;  // arcs: how far it turns, always positive
  bool close = false;  // straights: adjusted to close the loop
  double width = 0;    // road width along this piece; 0: the track's width
  int line = 0;        // where it was written
};

// A patch across part of the road (boost pad, drain): along the lap and across it.
struct BandSpec {
  double from = 0, length = 0;
  double left = -12, right = 12;  // cells from the centre line, negative to the left
  int line = 0;
};

// A refill strip on the right of the road.
struct StripSpec {
  double from = 0, length = 0, width = 16;
  int line = 0;
};

// A jump: its pad, the river gap after it, the landing ground after that.
struct JumpSpec {
  double at = 0, pad = 0, gap = 0, landing = 0;
  int line = 0;
};

// Night: the meadows after dark, the circuit lit, whatever the time of day of its sky.
enum class Theme { Meadow, Desert, Snow, Night };
enum class TimeOfDay { Morning, Noon, Evening };

struct TrackDescription {
  std::string file;  // the file's name, as messages give it
  int lastLine = 0;  // the file's last line, for what is missing (at least 1)
  // Each `...Line` is the line a statement was written on; 0 when it was not
  // (the value is then its default).

  std::string name;
  int nameLine = 0;
  int laps = 4;  // laps raced: the settings' lap count is one fewer
  double heading = 0;
  int lapsLine = 0, headingLine = 0;
  double width = 40, walls = 22, stripes = 24;
  int widthLine = 0, wallsLine = 0, stripesLine = 0;

  std::vector<PieceSpec> pieces;
  double finish = 64, start = 40;
  int finishLine = 0, startLine = 0;

  std::vector<double> checkpoints;  // empty: spaced evenly
  int checkpointsLine = 0;
  std::vector<BandSpec> boosts;
  std::vector<BandSpec> drains;
  std::vector<StripSpec> refills;
  std::vector<JumpSpec> jumps;  // in the order written

  Theme theme = Theme::Meadow;
  uint32_t seed = 1;
  TimeOfDay time = TimeOfDay::Noon;
  int clouds = 40;
  int lakes = 2;
  int themeLine = 0, seedLine = 0, skyLine = 0, lakesLine = 0;
};

// Reads a description; `file` names it in messages. Raises TrackError for the
// first fault: an unknown word, a missing or extra value, a number that is not
// one or out of its range, a statement given twice, no name, fewer than two pieces.
TrackDescription ParseTrackDescription(const std::string& text, const std::string& file);

// Reads a description from a file; a file that cannot be read is a TrackError too.
TrackDescription LoadTrackDescription(const std::string& path);

// A message about a line of the description: "FILE:LINE: what".
std::string TrackMessage(const TrackDescription& d, int line, const std::string& what);

// The look of a track's countryside and sky, as the description gives it.
struct TrackLook {
  Theme theme = Theme::Meadow;
  TimeOfDay time = TimeOfDay::Noon;
  int clouds = 40;    // percent of the sky
  uint32_t seed = 1;  // the countryside's seed
  int lakes = 2;      // lakes away from the road
};
inline TrackLook LookOf(const TrackDescription& d) { return {d.theme, d.time, d.clouds, d.seed, d.lakes}; }
