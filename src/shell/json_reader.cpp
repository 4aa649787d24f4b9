// Reads JSON with nlohmann's parser, through its SAX interface so that the
// reader keeps the order of the members, refuses a name given twice, bounds
// the nesting and names every fault by its line and column. Two things the
// library refuses but a state may hold are handed to it in a form it takes:
// bytes from 0x80 up (the game's texts are 8-bit, not necessarily UTF-8) and
// numbers beyond a double, which the state loader refuses by name instead.
#include "shell/json_reader.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/errors.h"

namespace {

using Json = nlohmann::json;

// Deep enough for any state; a bound keeps a hostile input from building a
// tree whose destruction runs off the stack's end.
constexpr size_t kMaxDepth = 32;

// Bytes from 0x80 up reach the parser as the private-use characters
// U+F780..U+F7FF, which it takes in a text whatever surrounds them.
constexpr unsigned kRawBase = 0xF700;
constexpr unsigned kRawFirst = kRawBase + 0x80;
constexpr unsigned kRawLast = kRawBase + 0xFF;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A character that can belong to a number.
bool InNumber(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Accepts every value: what it learns is in parse_error.
struct NumberProbe : nlohmann::json_sax<Json> {
  size_t overflowing = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string& token, const Json::exception& e) override {
    if (e.id == 406) overflowing = token.size();  // the library's "number overflow"
    return false;
  }
};

// The length of the number that `rest` begins with when it is one a double
// cannot hold (1e999, 400 nines), which nlohmann refuses; else 0.
size_t OverflowingNumberLength(std::string_view rest) {
  // Without an exponent a number needs 309 digits to pass 1.8e308; the
  // parser is asked about the few that might.
  size_t run = 0;
  bool exponent = false;
  for (; run < rest.size() && InNumber(rest[run]); ++run) exponent = exponent || rest[run] == 'e' || rest[run] == 'E';
  if (!exponent && run < 309) return 0;
  NumberProbe probe;
  Json::sax_parse(rest.begin(), rest.end(), &probe, Json::input_format_t::json, false);
  return probe.overflowing;
}

// The input as the parser reads it: each byte from 0x80 up as its private-use
// character, and a number beyond a double as a zero of the same length
// ("0e000", "-0e000"), which it takes; the tree gets the number as written.
// Follows where the parser stands in the original bytes, and marks for each
// character of U+F780..U+F7FF in a text whether it stood there as a raw byte
// or was written as a \u escape.
class Feed {
public:
  explicit Feed(std::string_view in) : in_(in) {}

  bool More() {
    if (outAt_ < outLength_) return true;
    if (next_ < in_.size()) {
      Start();
      return true;
    }
    pastEnd_ = true;
    return false;
  }
  unsigned char Current() const { return out_[outAt_]; }
  void Advance() { ++outAt_; }

  // How many original bytes the parser has had (a part of).
  size_t Started() const { return next_; }
  // Whether it has asked for a byte beyond the last.
  bool PastEnd() const { return pastEnd_; }
  // The marks of the text read last, in the order of its characters.
  std::vector<bool> TakeRawMarks() { return std::exchange(marks_, {}); }

private:
  enum class Scan { Outside, Text, Escape, Hex };

  void Start() {
    const size_t at = next_++;
    unsigned char c = static_cast<unsigned char>(in_[at]);
    if (at >= zeroEnd_ && scan_ == Scan::Outside && (c == '-' || IsDigit(char(c))) &&
        (at == 0 || !InNumber(in_[at - 1]))) {
      const size_t length = OverflowingNumberLength(in_.substr(at));
      if (length > 0) {
        zeroStart_ = at;
        zeroEnd_ = at + length;
      }
    }
    Track(c);
    if (at < zeroEnd_) c = static_cast<unsigned char>(ZeroDigit(at));
    outAt_ = 0;
    if (c < 0x80) {
      out_[0] = c;
      outLength_ = 1;
    } else {
      const unsigned code = kRawBase + c;
      out_[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
      out_[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      out_[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
      outLength_ = 3;
    }
  }

  // The character at `at` of "0e000..." or "-0e000..." as long as the
  // number. An exponent at its end, so that no character after it can
  // continue it where none could continue the number as written.
  char ZeroDigit(size_t at) const {
    const bool negative = in_[zeroStart_] == '-';
    const size_t k = at - zeroStart_;
    if (negative && k == 0) return '-';
    return k - (negative ? 1 : 0) == 1 ? 'e' : '0';
  }

  // Where the byte leaves the reader: outside a text, in one, after a
  // backslash, in the four digits of a \u escape.
  void Track(unsigned char c) {
    switch (scan_) {
      case Scan::Outside:
        if (c == '"') scan_ = Scan::Text;
        break;
      case Scan::Text:
        if (c == '"') {
          scan_ = Scan::Outside;
        } else if (c == '\\') {
          scan_ = Scan::Escape;
        } else if (c >= 0x80) {
          marks_.push_back(true);
        }
        break;
      case Scan::Escape:
        scan_ = c == 'u' ? Scan::Hex : Scan::Text;
        hexStart_ = next_;
        break;
      case Scan::Hex:
        if (next_ - hexStart_ == 4) {
          unsigned code = 0;
          const char* end = in_.data() + next_;
          const auto [ptr, ec] = std::from_chars(in_.data() + hexStart_, end, code, 16);
          if (ec == std::errc() && ptr == end && code >= kRawFirst && code <= kRawLast) marks_.push_back(false);
          scan_ = Scan::Text;
        }
        break;
    }
  }

  std::string_view in_;
  size_t next_ = 0;  // the next original byte to start
  unsigned char out_[3] = {};
  int outLength_ = 0;
  int outAt_ = 0;
  bool pastEnd_ = false;
  Scan scan_ = Scan::Outside;
  size_t hexStart_ = 0;
  size_t zeroStart_ = 0;
  size_t zeroEnd_ = 0;
  std::vector<bool> marks_;
};

// The parser's view of a Feed: compared only with the end, which asks the
// feed whether there is more.
class FeedIterator {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  explicit FeedIterator(Feed& feed) : feed_(&feed) {}
  char operator*() const { return static_cast<char>(feed_->Current()); }
  FeedIterator& operator++() {
    feed_->Advance();
    return *this;
  }
  bool operator!=(const FeedIterator&) const { return feed_->More(); }
  bool operator==(const FeedIterator& end) const { return !(*this != end); }

private:
  Feed* feed_;
};

// A text from the parser with each private-use character that stood as a raw
// byte turned back into that byte.
std::string RawBytes(const std::string& text, const std::vector<bool>& marks) {
  std::string out;
  out.reserve(text.size());
  size_t mark = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+F780..U+F7FF is EF 9E 80 .. EF 9F BF; EF only ever begins a character.
    const bool ours = c == 0xEF && i + 2 < text.size() && (text[i + 1] == '\x9E' || text[i + 1] == '\x9F');
    if (ours && mark < marks.size() && marks[mark++]) {
      const unsigned code = 0xF000 | ((unsigned(text[i + 1]) & 0x3F) << 6) | (unsigned(text[i + 2]) & 0x3F);
      out += static_cast<char>(code - kRawBase);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Builds the tree from the parser's events and names the fault where it stops.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
  TreeBuilder(std::string_view in, Feed& feed) : in_(in), feed_(feed) {}

  // The document, or the fault as an Exception.
  JsonValue Finish(bool parsed) {
    // The parser takes a NUL byte between values for the end of the input.
    if (parsed && SkipBlanks(lastEnd_) < in_.size()) Diagnose("");
    if (!fault_.empty()) throw Exception(Where(faultAt_) + fault_);
    return std::move(document_);
  }

  bool null() override { return Literal(JsonValue{}, 4); }
  bool boolean(bool flag) override {
    JsonValue v;
    v.kind = JsonValue::Bool;
    v.flag = flag;
    return Literal(std::move(v), flag ? 4 : 5);
  }
  bool number_integer(number_integer_t) override { return Number(); }
  bool number_unsigned(number_unsigned_t) override { return Number(); }
  bool number_float(number_float_t, const string_t&) override { return Number(); }
  bool string(string_t& text) override {
    const size_t end = feed_.Started();
    if (open_.size() > kMaxDepth) return Fail(OpeningQuote(end), "nested too deep");
    JsonValue v;
    v.kind = JsonValue::Text;
    v.text = RawBytes(text, feed_.TakeRawMarks());
    Place(std::move(v), end);
    return true;
  }
  bool binary(binary_t&) override { return true; }  // only the binary formats have them
  bool start_object(std::size_t) override { return Open(JsonValue::Object); }
  bool key(string_t& text) override {
    const size_t end = feed_.Started();
    std::string name = RawBytes(text, feed_.TakeRawMarks());
    for (const JsonMember& member : open_.back().members) {
      if (member.name == name) return Fail(OpeningQuote(end), "'" + name + "' is given twice");
    }
    open_.back().members.push_back(JsonMember{std::move(name), JsonValue{}});
    last_ = Last::Name;
    lastEnd_ = end;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::List); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
    Diagnose(e.what());
    return false;
  }

private:
  // What the reader read last: nothing yet, an opening bracket, a member's
  // name, or a whole value.
  enum class Last { Nothing, Opened, Name, Value };

  char At(size_t at) const { return at < in_.size() ? in_[at] : '\0'; }
  size_t SkipBlanks(size_t at) const {
    while (at < in_.size() && IsBlank(in_[at])) ++at;
    return at;
  }
  // Where a lexical fault lies: the byte the parser read last, or the end.
  size_t Offending() const { return feed_.PastEnd() ? in_.size() : feed_.Started() - 1; }

  // The opening quote of the text whose closing quote ends before `end`: the
  // first quote before it that no backslash escapes.
  size_t OpeningQuote(size_t end) const {
    for (size_t at = end - 1; at-- > 0;) {
      if (in_[at] != '"') continue;
      size_t backslashes = 0;
      while (backslashes < at && in_[at - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return at;
    }
    return 0;
  }

  std::string Where(size_t at) const {
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at && i < in_.size(); ++i) {
      if (in_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": ";
  }

  bool Fail(size_t at, std::string what) {
    if (fault_.empty()) {
      faultAt_ = at;
      fault_ = std::move(what);
    }
    return false;
  }

  // A value beginning at `start` past the deepest nesting is refused.
  bool Deeper(size_t start) { return open_.size() > kMaxDepth ? Fail(start, "nested too deep") : true; }

  void Place(JsonValue v, size_t end) {
    lastZero_ = v.kind == JsonValue::Number && (v.text == "0" || v.text == "-0");
    last_ = Last::Value;
    lastEnd_ = end;
    if (open_.empty()) {
      document_ = std::move(v);
    } else if (open_.back().kind == JsonValue::Object) {
      open_.back().members.back().value = std::move(v);
    } else {
      open_.back().items.push_back(std::move(v));
    }
  }

  bool Literal(JsonValue v, size_t length) {
    const size_t end = feed_.Started();
    if (!Deeper(end - length)) return false;
    Place(std::move(v), end);
    return true;
  }

  // A number ends before the character the parser looked at after it, if any.
  bool Number() {
    const size_t end = feed_.PastEnd() ? feed_.Started() : feed_.Started() - 1;
    size_t start = end;
    while (start > 0 && InNumber(in_[start - 1])) --start;
    if (!Deeper(start)) return false;
    JsonValue v;
    v.kind = JsonValue::Number;
    v.text = std::string(in_.substr(start, end - start));
    Place(std::move(v), end);
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    const size_t end = feed_.Started();
    if (!Deeper(end - 1)) return false;
    JsonValue v;
    v.kind = kind;
    open_.push_back(std::move(v));
    last_ = Last::Opened;
    lastEnd_ = end;
    return true;
  }

  bool Close() {
    JsonValue v = std::move(open_.back());
    open_.pop_back();
    Place(std::move(v), feed_.Started());
    return true;
  }

  // The parser stopped: what the reader expected after what it read last,
  // and where the token that is not that begins.
  void Diagnose(std::string_view what) {
    const size_t at = SkipBlanks(lastEnd_);
    const bool inObject = !open_.empty() && open_.back().kind == JsonValue::Object;
    switch (last_) {
      case Last::Nothing: ValueFault(at, what); return;
      case Last::Opened: inObject ? NameFault(at, what) : ValueFault(at, what); return;
      case Last::Name:
        if (At(at) == ':') {
          ValueFault(SkipBlanks(at + 1), what);
        } else {
          Fail(at, "expected ':' after the name");
        }
        return;
      case Last::Value:
        if (lastZero_ && at == lastEnd_ && IsDigit(At(at))) {
          Fail(at, "a number must not start with 0");
        } else if (open_.empty()) {
          Fail(at, "unexpected text after the end of the state");
        } else if (At(at) == ',') {
          inObject ? NameFault(SkipBlanks(at + 1), what) : ValueFault(SkipBlanks(at + 1), what);
        } else {
          Fail(at, inObject ? "expected ',' or '}'" : "expected ',' or ']'");
        }
        return;
    }
  }

  void NameFault(size_t at, std::string_view what) {
    if (at < in_.size() && in_[at] == '"') {
      TextFault(at, what);
    } else {
      Fail(at, "expected a name in quotes");
    }
  }

  void ValueFault(size_t at, std::string_view what) {
    if (open_.size() > kMaxDepth) {
      Fail(at, "nested too deep");
    } else if (at >= in_.size()) {
      Fail(at, "the state ends where a value belongs");
    } else if (in_[at] == '"') {
      TextFault(at, what);
    } else if (in_[at] == '-' || IsDigit(in_[at])) {
      Fail(Offending(), "expected a digit");  // the only way a number can fail
    } else {
      Fail(at, "expected a value");
    }
  }

  // A text beginning at `at` that the parser refused, by its words for why
  // (not by the text it quotes after them).
  void TextFault(size_t at, std::string_view what) {
    const size_t bad = Offending();
    what = what.substr(0, what.find("; last read:"));
    auto says = [what](const char* words) { return what.find(words) != std::string_view::npos; };
    if (says("missing closing quote")) {
      Fail(at, "the text is never closed");
    } else if (says("control character")) {
      Fail(bad, "a control character in a text must be written as \\u00XX");
    } else if (says("forbidden character after backslash")) {
      Fail(bad - 1, "unknown escape in a text");
    } else if (says("must be followed by 4 hex digits")) {
      Fail(bad, "expected four hex digits after \\u");
    } else if (says("must follow U+D800..U+DBFF")) {
      Fail(bad - 5, "a lone low surrogate");  // at the backslash of \uDCxx
    } else if (says("must be followed by U+DC00..U+DFFF")) {
      Fail(HighSurrogateBefore(bad), "a high surrogate without its low one");
    } else {
      Fail(bad, std::string(what));
    }
  }

  // The backslash of the \uD8xx..\uDBxx escape the parser read last before
  // `bad`: the last one that ends before it.
  size_t HighSurrogateBefore(size_t bad) const {
    for (size_t at = bad < 6 ? 0 : bad - 6;; --at) {
      unsigned code = 0;
      const char* end = in_.data() + at + 6;
      if (at + 6 <= in_.size() && in_.substr(at, 2) == "\\u") {
        const auto [ptr, ec] = std::from_chars(in_.data() + at + 2, end, code, 16);
        if (ec == std::errc() && ptr == end && code >= 0xD800 && code <= 0xDBFF) return at;
      }
      if (at == 0) return 0;
    }
  }

  std::string_view in_;
  Feed& feed_;
  JsonValue document_;
  std::vector<JsonValue> open_;  // the objects and lists being filled, outermost first
  Last last_ = Last::Nothing;
  size_t lastEnd_ = 0;     // where what was read last ends
  bool lastZero_ = false;  // it was the number 0 or -0
  size_t faultAt_ = 0;
  std::string fault_;
};

}  // namespace

JsonValue ReadJson(std::string_view input) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  Feed feed(input);
  TreeBuilder builder(input, feed);
  const bool parsed =
      Json::sax_parse(FeedIterator(feed), FeedIterator(feed), &builder, Json::input_format_t::json, true, false);
  return builder.Finish(parsed);
}
