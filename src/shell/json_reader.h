// One JSON document read with nlohmann's parser into the small tree the state
// loader works on: members in the order written, numbers as written, texts
// byte for byte, and a refusal that names the line and column at fault.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Reads one JSON value that fills the whole input (blanks around it allowed,
// and a UTF-8 byte order mark in front, as some editors save one). Strict:
// no comments, no trailing commas, no leading zeros, no raw control
// characters in texts, no name twice in one object, no more than 32 levels
// of nesting. Texts are taken byte for byte, so texts that are not UTF-8 come
// back as they were written; \u escapes become UTF-8. A number of any size is
// taken as written.
//
// Refuses with an Exception "line L, column C: what", L and C counting bytes
// from 1 (after the byte order mark).
JsonValue ReadJson(std::string_view input);
