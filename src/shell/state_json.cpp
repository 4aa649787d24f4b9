// Writes every game-state variable as JSON, in the order of the state's table
// (race/state_table.h), and the frame buffer's size last. Texts are written
// byte for byte; only the quote, the backslash and control characters are
// escaped, so any text comes back unchanged when read.
#include "shell/state_json.h"

#include <sstream>

#include "platform/errors.h"
#include "platform/whole_file.h"
#include "race/state_table.h"
#include "world/dib256.h"

namespace {

class JsonWriter {
public:
  void Add(const char* name, bool v) { Key(name) << (v ? "true" : "false"); }
  void Add(const char* name, int32_t v) { Key(name) << v; }
  void Add(const char* name, const std::string& v) { Quoted(Key(name), v); }
  void Add(const char* name, const std::array<std::array<int32_t, 8>, 8>& table) {
    std::ostream& o = Key(name);
    o << '[';
    for (size_t i = 0; i < table.size(); ++i) {
      o << (i ? ", [" : "[");
      for (size_t j = 0; j < table[i].size(); ++j) o << (j ? ", " : "") << table[i][j];
      o << ']';
    }
    o << ']';
  }
  void Add(const char* name, const std::array<std::string, 9>& texts) {
    std::ostream& o = Key(name);
    o << '[';
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) o << ", ";
      Quoted(o, texts[i]);
    }
    o << ']';
  }
  // The frame buffer by its size only; its pixels are the next frame's business.
  void Add(const char* name, const TDIB256* dib) {
    if (dib) {
      Key(name) << "{\"Width\": " << dib->Width() << ", \"Height\": " << dib->Height() << '}';
    } else {
      Key(name) << "null";
    }
  }
  std::string Finish() { return out_.str() + "\n}\n"; }

private:
  std::ostream& Key(const char* name) {
    out_ << (first_ ? "{\n  \"" : ",\n  \"") << name << "\": ";
    first_ = false;
    return out_;
  }
  static void Quoted(std::ostream& o, const std::string& text) {
    o << '"';
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        o << '\\' << c;
      } else if (c < 0x20) {
        static const char* hex = "0123456789abcdef";
        o << "\\u00" << hex[c >> 4] << hex[c & 15];
      } else {
        o << c;
      }
    }
    o << '"';
  }
  std::ostringstream out_;
  bool first_ = true;
};

}  // namespace

std::string GameStateJson(const GameState& state, const TDIB256* frame) {
  JsonWriter w;
  ForEachStateVariable(state, [&w](const char* name, const auto& variable) { w.Add(name, variable); });
  w.Add(kFrameBufferKey, frame);
  return w.Finish();
}

void WriteGameStateJson(const GameState& state, const TDIB256* frame, const std::filesystem::path& file) {
  const std::string why = ReplaceWholeFile(file, GameStateJson(state, frame));
  if (!why.empty()) throw Exception(WithDetail(CannotWriteWords(file.string()), why));
}
