// Reads a state dump back into the game state: a small strict JSON reader and
// the assignment of its values through the same list of variables the dump
// is written from.
#include "shell/state_load.h"

#include <array>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/errors.h"
#include "shell/form1.h"
#include "shell/state_ranges.h"
#include "shell/state_variables.h"

namespace {

// ---- the JSON reader ----

struct JsonMember;

struct JsonValue {
  enum Kind { Null, Bool, Number, Text, List, Object };
  Kind kind = Null;
  bool flag = false;
  std::string text;  // a text's bytes, or a number as written
  std::vector<JsonValue> items;
  // In the order written. A struct of our own rather than a pair: a pair that
  // holds the very type being defined cannot be checked for its constructors
  // yet, which clang's library checks refuse.
  std::vector<JsonMember> members;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// Reads one JSON value that fills the whole input (blanks around it allowed).
// Strict: no comments, no trailing commas, no leading zeros, no raw control
// characters in texts, no name twice in one object. Texts are taken byte for
// byte, so texts that are not UTF-8 come back as they were written; \u escapes
// become UTF-8.
class JsonReader {
public:
  explicit JsonReader(std::string_view input) : in_(input) {}

  JsonValue Document() {
    JsonValue value = Value(0);
    SkipBlanks();
    if (pos_ != in_.size()) Fail(pos_, "unexpected text after the end of the state");
    return value;
  }

private:
  // Deep enough for any state; a bound keeps hostile input off the stack's end.
  static constexpr int kMaxDepth = 32;

  [[noreturn]] void Fail(size_t at, const std::string& what) const {
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < at && i < in_.size(); ++i) {
      if (in_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    throw Exception("line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
                    ": " + what);
  }

  bool AtEnd() const { return pos_ >= in_.size(); }
  char Peek() const { return AtEnd() ? '\0' : in_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
  }

  void Expect(char c, const char* what) {
    SkipBlanks();
    if (Peek() != c) Fail(pos_, std::string("expected ") + what);
    ++pos_;
  }

  JsonValue Value(int depth) {
    SkipBlanks();
    if (depth > kMaxDepth) Fail(pos_, "nested too deep");
    JsonValue v;
    const char c = Peek();
    if (c == '{') {
      Members(v, depth);
    } else if (c == '[') {
      Items(v, depth);
    } else if (c == '"') {
      v.kind = JsonValue::Text;
      v.text = Text();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      v.kind = JsonValue::Number;
      v.text = NumberText();
    } else if (Word("true")) {
      v.kind = JsonValue::Bool;
      v.flag = true;
    } else if (Word("false")) {
      v.kind = JsonValue::Bool;
    } else if (Word("null")) {
      v.kind = JsonValue::Null;
    } else {
      Fail(pos_, AtEnd() ? "the state ends where a value belongs" : "expected a value");
    }
    return v;
  }

  bool Word(std::string_view word) {
    if (in_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  void Members(JsonValue& v, int depth) {
    v.kind = JsonValue::Object;
    ++pos_;  // '{'
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
      return;
    }
    for (;;) {
      SkipBlanks();
      const size_t nameAt = pos_;
      if (Peek() != '"') Fail(pos_, "expected a name in quotes");
      std::string name = Text();
      for (const auto& member : v.members) {
        if (member.name == name) Fail(nameAt, "'" + name + "' is given twice");
      }
      Expect(':', "':' after the name");
      JsonValue value = Value(depth + 1);
      v.members.push_back(JsonMember{std::move(name), std::move(value)});
      SkipBlanks();
      if (Peek() == '}') {
        ++pos_;
        return;
      }
      Expect(',', "',' or '}'");
    }
  }

  void Items(JsonValue& v, int depth) {
    v.kind = JsonValue::List;
    ++pos_;  // '['
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    for (;;) {
      v.items.push_back(Value(depth + 1));
      SkipBlanks();
      if (Peek() == ']') {
        ++pos_;
        return;
      }
      Expect(',', "',' or ']'");
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, returned as written.
  std::string NumberText() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t first = pos_;
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
      if (pos_ == first) Fail(pos_, "expected a digit");
    };
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
      if (Peek() >= '0' && Peek() <= '9') Fail(pos_, "a number must not start with 0");
    } else {
      digits();
    }
    if (Peek() == '.') {
      ++pos_;
      digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      digits();
    }
    return std::string(in_.substr(start, pos_ - start));
  }

  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = unsigned(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = unsigned(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = unsigned(c - 'A' + 10);
      } else {
        Fail(pos_, "expected four hex digits after \\u");
      }
      value = value * 16 + digit;
      ++pos_;
    }
    return value;
  }

  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  // A text in quotes, the reader standing on the opening quote.
  std::string Text() {
    const size_t start = pos_;
    ++pos_;
    std::string out;
    for (;;) {
      if (AtEnd()) Fail(start, "the text is never closed");
      const unsigned char c = static_cast<unsigned char>(in_[pos_]);
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c < 0x20) Fail(pos_, "a control character in a text must be written as \\u00XX");
      if (c != '\\') {
        out += char(c);
        ++pos_;
        continue;
      }
      const size_t escapeAt = pos_;
      ++pos_;
      const char e = Peek();
      ++pos_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = Hex4();
          if (code >= 0xDC00 && code <= 0xDFFF) Fail(escapeAt, "a lone low surrogate");
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (!Word("\\u")) Fail(escapeAt, "a high surrogate without its low one");
            const unsigned low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail(escapeAt, "a high surrogate without its low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          Fail(escapeAt, "unknown escape in a text");
      }
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
};

// ---- from JSON values to the variables ----

using Table = std::array<std::array<int32_t, 8>, 8>;
using Texts = std::array<std::string, 9>;
using Slot = std::variant<bool*, int32_t*, std::string*, Table*, Texts*, std::unique_ptr<TDIB256>*>;

// What a value is, for messages: literals as written, the rest by their kind.
std::string Describe(const JsonValue& v) {
  switch (v.kind) {
    case JsonValue::Null: return "null";
    case JsonValue::Bool: return v.flag ? "true" : "false";
    case JsonValue::Number: return v.text;
    case JsonValue::Text: return "a text";
    case JsonValue::List: return "a list";
    case JsonValue::Object: return "an object";
  }
  return "?";
}

[[noreturn]] void Refuse(const std::string& where, const std::string& rule, const JsonValue& v) {
  throw Exception(where + " must be " + rule + ", not " + Describe(v));
}

bool ToBool(const JsonValue& v, const std::string& where) {
  if (v.kind != JsonValue::Bool) Refuse(where, "true or false", v);
  return v.flag;
}

int32_t ToInt(const JsonValue& v, const std::string& where) {
  const bool whole = v.kind == JsonValue::Number && v.text.find_first_of(".eE") == std::string::npos;
  if (!whole) Refuse(where, "an integer", v);
  int32_t value = 0;
  const char* end = v.text.data() + v.text.size();
  const auto [ptr, ec] = std::from_chars(v.text.data(), end, value);
  if (ec != std::errc() || ptr != end) Refuse(where, "an integer from -2147483648 to 2147483647", v);
  return value;
}

std::string ToText(const JsonValue& v, const std::string& where) {
  if (v.kind != JsonValue::Text) Refuse(where, "a text", v);
  return v.text;
}

// The Dib entry as the state dump writes it for the window's frame buffer.
std::string DibJson(const std::unique_ptr<TDIB256>& dib) {
  if (!dib) return "null";
  return "{\"Width\": " + std::to_string(dib->Width()) + ", \"Height\": " + std::to_string(dib->Height()) + "}";
}

bool MatchesDib(const JsonValue& v, const std::unique_ptr<TDIB256>& dib) {
  if (!dib) return v.kind == JsonValue::Null;
  if (v.kind != JsonValue::Object || v.members.size() != 2) return false;
  auto sizeIs = [&](const char* name, int32_t size) {
    for (const auto& [key, value] : v.members) {
      if (key == name) return value.kind == JsonValue::Number && value.text == std::to_string(size);
    }
    return false;
  };
  return sizeIs("Width", dib->Width()) && sizeIs("Height", dib->Height());
}

// An integer of the state: 32 bits, and within what the game itself can give
// the variable (the table of state_ranges.h).
int32_t ToStateInt(const JsonValue& v, const std::string& where, const StateRange* range) {
  const int32_t value = ToInt(v, where);
  if (range != nullptr && (value < range->low || value > range->high)) Refuse(where, RangeText(*range), v);
  return value;
}

// Checks one named value against its variable; returns the assignment, to be
// done once the whole input has been checked.
std::function<void()> Assignment(const std::string& name, const JsonValue& v, Slot slot) {
  struct Visitor {
    const std::string& name;
    const JsonValue& v;
    const StateRange* range;

    std::function<void()> operator()(bool* target) const {
      const bool value = ToBool(v, name);
      return [target, value] { *target = value; };
    }
    std::function<void()> operator()(int32_t* target) const {
      const int32_t value = ToStateInt(v, name, range);
      return [target, value] { *target = value; };
    }
    std::function<void()> operator()(std::string* target) const {
      std::string value = ToText(v, name);
      return [target, value = std::move(value)] { *target = value; };
    }
    std::function<void()> operator()(Table* target) const {
      const std::string shape = "a list of 8 lists of 8 integers";
      if (v.kind != JsonValue::List || v.items.size() != 8) Refuse(name, shape, v);
      Table value{};
      for (size_t i = 0; i < 8; ++i) {
        const JsonValue& row = v.items[i];
        const std::string rowName = name + "[" + std::to_string(i) + "]";
        if (row.kind != JsonValue::List || row.items.size() != 8) Refuse(rowName, "a list of 8 integers", row);
        for (size_t j = 0; j < 8; ++j)
          value[i][j] = ToStateInt(row.items[j], rowName + "[" + std::to_string(j) + "]", range);
      }
      return [target, value] { *target = value; };
    }
    std::function<void()> operator()(Texts* target) const {
      if (v.kind != JsonValue::List || v.items.size() != 9) Refuse(name, "a list of 9 texts", v);
      Texts value;
      for (size_t i = 0; i < 9; ++i) value[i] = ToText(v.items[i], name + "[" + std::to_string(i) + "]");
      return [target, value = std::move(value)] { *target = value; };
    }
    std::function<void()> operator()(std::unique_ptr<TDIB256>* dib) const {
      // The frame buffer is made by the start-up; a state can only confirm its size.
      if (!MatchesDib(v, *dib)) Refuse(name, DibJson(*dib) + " (the window's frame buffer)", v);
      return [] {};
    }
  };
  return std::visit(Visitor{name, v, StateRangeOf(name)}, slot);
}

}  // namespace

void LoadGameStateJson(TForm1& form, std::string_view json, const std::string& source) {
  try {
    const JsonValue document = JsonReader(json).Document();
    if (document.kind != JsonValue::Object) {
      throw Exception("the state must be an object of variables, {\"Name\": value, ...}, not " +
                      Describe(document));
    }
    std::map<std::string, Slot, std::less<>> slots;
    ForEachStateVariable(form, [&slots](const char* name, auto& variable) { slots.emplace(name, &variable); });
    std::vector<std::function<void()>> assignments;
    for (const auto& [name, value] : document.members) {
      const auto slot = slots.find(name);
      if (slot == slots.end()) throw Exception("unknown variable '" + name + "'");
      assignments.push_back(Assignment(name, value, slot->second));
    }
    for (const auto& assign : assignments) assign();
  } catch (const Exception& e) {
    throw Exception(source + ": " + e.Message());
  }
  // The title menu runs exactly while no race does.
  form.menu.SetEnabled(!form.RaceActive);
}

void LoadGameStateFile(TForm1& form, const std::filesystem::path& file) {
  std::ifstream in;
  std::error_code notThere;
  if (!std::filesystem::is_directory(file, notThere)) in.open(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!in.is_open() || in.bad()) throw Exception("the state file " + file.string() + " cannot be read");
  LoadGameStateJson(form, bytes.str(), file.string());
}
