// Reads a state dump back into the game state: the JSON read by json_reader
// and its values assigned through the state's table (race/state_table.h),
// the one the dump is written from.
#include "shell/state_load.h"

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/errors.h"
#include "platform/whole_file.h"
#include "race/state_table.h"
#include "shell/json_reader.h"
#include "shell/state_json.h"
#include "world/dib256.h"

namespace {

using Table = std::array<std::array<int32_t, 8>, 8>;
using Texts = std::array<std::string, 9>;
// Where a value goes; the frame buffer is only confirmed, never set.
using Slot = std::variant<bool*, int32_t*, std::string*, Table*, Texts*, const TDIB256*>;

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

// The frame buffer's entry as the state dump writes it.
std::string FrameBufferJson(const TDIB256& frame) {
  return "{\"Width\": " + std::to_string(frame.Width()) + ", \"Height\": " + std::to_string(frame.Height()) + "}";
}

bool MatchesFrameBuffer(const JsonValue& v, const TDIB256& frame) {
  if (v.kind != JsonValue::Object || v.members.size() != 2) return false;
  auto sizeIs = [&](const char* name, int32_t size) {
    for (const auto& [key, value] : v.members) {
      if (key == name) return value.kind == JsonValue::Number && value.text == std::to_string(size);
    }
    return false;
  };
  return sizeIs("Width", frame.Width()) && sizeIs("Height", frame.Height());
}

// An integer of the state: 32 bits, and within what the game itself can give
// the variable (the state's table).
int32_t ToStateInt(const JsonValue& v, const std::string& where, const StateRange* range) {
  const int32_t value = ToInt(v, where);
  if (range != nullptr && (value < range->low || value > range->high)) Refuse(where, RangeText(*range), v);
  return value;
}

// A text of the state: what the game itself can write there (the state's table).
std::string ToStateText(const JsonValue& v, const std::string& where, const StateTextRule* rule) {
  std::string text = ToText(v, where);
  if (rule != nullptr && !rule->takes(text)) Refuse(where, rule->words, v);
  return text;
}

// Checks one named value against its variable; returns the assignment, to be
// done once the whole input has been checked.
std::function<void()> Assignment(const std::string& name, const JsonValue& v, Slot slot) {
  struct Visitor {
    const std::string& name;
    const JsonValue& v;
    const StateRange* range;
    const StateTextRule* rule;

    std::function<void()> operator()(bool* target) const {
      const bool value = ToBool(v, name);
      return [target, value] { *target = value; };
    }
    std::function<void()> operator()(int32_t* target) const {
      const int32_t value = ToStateInt(v, name, range);
      return [target, value] { *target = value; };
    }
    std::function<void()> operator()(std::string* target) const {
      std::string value = ToStateText(v, name, rule);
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
      for (size_t i = 0; i < 9; ++i) value[i] = ToStateText(v.items[i], name + "[" + std::to_string(i) + "]", rule);
      return [target, value = std::move(value)] { *target = value; };
    }
    std::function<void()> operator()(const TDIB256* frame) const {
      // The frame buffer is made by the start-up; a state can only confirm its size.
      if (!MatchesFrameBuffer(v, *frame)) Refuse(name, FrameBufferJson(*frame) + " (the window's frame buffer)", v);
      return [] {};
    }
  };
  return std::visit(Visitor{name, v, StateRangeOf(name), StateTextRuleOf(name)}, slot);
}

}  // namespace

void LoadGameStateJson(GameState& state, const TDIB256& frame, std::string_view json, const std::string& source) {
  try {
    const JsonValue document = ReadJson(json);
    if (document.kind != JsonValue::Object) {
      throw Exception("the state must be an object of variables, {\"Name\": value, ...}, not " + Describe(document));
    }
    std::map<std::string, Slot, std::less<>> slots;
    ForEachStateVariable(state, [&slots](const char* name, auto& variable) { slots.emplace(name, &variable); });
    slots.emplace(kFrameBufferKey, &frame);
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
}

void LoadGameStateFile(GameState& state, const TDIB256& frame, const std::filesystem::path& file) {
  std::string bytes, why;
  const ReadOutcome outcome = ReadWholeFile(file, bytes, why, kMaxStateBytes);
  if (outcome != ReadOutcome::Read)
    throw Exception(WithDetail("the state file " + file.string() + " cannot be read", why));
  LoadGameStateJson(state, frame, bytes, file.string());
}
