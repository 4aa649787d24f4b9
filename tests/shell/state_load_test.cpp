// Reading a state dump back: what the dump writes comes back byte for byte,
// a partial state changes only what it names, and everything else is refused
// with a message that names the culprit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "file_size_limit.h"
#include "platform/errors.h"
#include "platform/whole_file.h"
#include "race/race_clocks.h"
#include "race/race_files.h"
#include "race/race_progress.h"
#include "race/race_rules.h"
#include "race/race_start.h"
#include "race/state_table.h"
#include "race/vehicle_step.h"
#include "shell/json_reader.h"
#include "shell/state_json.h"
#include "shell/state_load.h"
#include "shell/track_choice.h"
#include "temp_folder.h"
#include "world/dib256.h"
#include "world/tables.h"

namespace {

// The frame buffer the start-up makes.
const TDIB256& FrameBuffer() {
  static const std::unique_ptr<TDIB256> frame = [] {
    auto dib = std::make_unique<TDIB256>();
    dib->SetWidth(320);
    dib->SetHeight(240);
    return dib;
  }();
  return *frame;
}

// The state file of the state played into that frame buffer.
std::string Json(const GameState& state) { return GameStateJson(state, &FrameBuffer()); }

// Loads the JSON as the file "s.json" and returns the refusal's message, or "".
std::string Load(GameState& form, const std::string& json) {
  try {
    LoadGameStateJson(form, FrameBuffer(), json, "s.json");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// A value inside the range that is not 0 (every start value the test avoids
// is 0 here) and differs from one variable to the next: far out where the
// whole 32 bits are the game's, else one of the range.
int32_t ValueOfItsOwn(int n, const StateRange& range) {
  const int64_t wide = n % 2 ? -1000 * int64_t(n) - 7 : 1000 * int64_t(n) + 3;
  if (wide >= range.low && wide <= range.high) return int32_t(wide);
  const int64_t span = int64_t(range.high) - range.low + 1;
  const int64_t value = range.low + (n % span);
  return int32_t(value != 0 ? value : range.high);
}

// A text within its variable's rule that differs from one variable to the next.
std::string TextOfItsOwn(int n, const std::string& name) {
  if (name == "GapText") return GapDigits(n);
  if (name == "TrackName") return "Track_" + std::to_string(n);
  return ClockText(n % 100, n % 60, n % 10 * 10);
}

// Replaces the one occurrence of `from` in `text`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(StateLoad, WhatTheDumpWritesComesBackByteForByte) {
  GameState source;
  // Every variable the dump knows gets a value of its own, none the start
  // value, within what the game can give it.
  int n = 0;
  ForEachStateVariable(source, [&n](const char* name, auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    ++n;
    if constexpr (std::is_same_v<T, bool>) {
      variable = true;
    } else if constexpr (std::is_same_v<T, int32_t>) {
      variable = ValueOfItsOwn(n, *StateRangeOf(name));
    } else if constexpr (std::is_same_v<T, std::string>) {
      variable = TextOfItsOwn(n, name);
    } else if constexpr (std::is_same_v<T, std::array<std::array<int32_t, 8>, 8>>) {
      for (size_t i = 0; i < 8; ++i) {
        for (size_t j = 0; j < 8; ++j) variable[i][j] = int32_t(n * 100 + i * 8 + j);
      }
    } else if constexpr (std::is_same_v<T, std::array<std::string, 9>>) {
      for (size_t i = 0; i < 9; ++i) variable[i] = ClockText(int32_t(n), int32_t(i), int32_t(i * 10));
    }
  });
  // The edges: both ends of 32 bits, and the ends of each text's rule.
  source.PosX = std::numeric_limits<int32_t>::min();
  source.Horizon = std::numeric_limits<int32_t>::max();
  source.RivalTimes[7][7] = -1;
  source.GapText = "5990";
  source.LapTimes[0] = "";
  source.LapTimes[8] = "99.59.90";
  source.TrackName = std::string(32, 'Z');

  GameState fresh;
  const std::string written = Json(source);
  ASSERT_NE(Json(fresh), written) << "the fresh state must differ before loading";
  ASSERT_EQ(Load(fresh, written), "");
  EXPECT_EQ(Json(fresh), written);
  EXPECT_EQ(fresh.TrackName, source.TrackName);
}

// The dump writes any text so that it reads back byte for byte, whatever a
// handler left there: NUL, controls, quote, backslash, DEL, Latin-1 and UTF-8 letters.
TEST(StateJson, EveryByteOfATextReadsBackAsWritten) {
  GameState form;
  form.GapText = std::string("\"\\/\t\n\r\x01\x1f\x7f", 9) + std::string(1, '\0') + "\xE4 \xC3\xBC";
  form.TrackName = "Kurs \"7\"\\";
  const JsonValue dump = ReadJson(Json(form));
  std::vector<std::string> texts;
  for (const JsonMember& member : dump.members)
    if (member.name == "GapText" || member.name == "TrackName") texts.push_back(member.value.text);
  EXPECT_EQ(texts, (std::vector<std::string>{form.GapText, form.TrackName}));
}

// The dump replaces its file in one step: one that cannot be written whole
// raises the reason and leaves the old dump as it was, byte for byte.
TEST(StateJson, ADumpThatCannotBeWrittenWholeLeavesTheOldOne) {
  TempFolder folder("state_dump");
  const std::filesystem::path file = folder.Write("state.json", "{\"Speed\": 5}\n");
  GameState form;
  std::string message;
  {
    FileSizeLimit limit(64);
    try {
      WriteGameStateJson(form, &FrameBuffer(), file);
    } catch (const Exception& e) {
      message = e.Message();
    }
  }
  EXPECT_EQ(message, "nach " + file.string() + " kann nicht geschrieben werden (die Datei wäre größer als erlaubt)");
  std::string bytes, why;
  ASSERT_EQ(ReadWholeFile(file, bytes, why, kMaxStateBytes), ReadOutcome::Read) << why;
  EXPECT_EQ(bytes, "{\"Speed\": 5}\n");
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Root())) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<std::filesystem::path>{file}) << "no temporary file stays";
  WriteGameStateJson(form, &FrameBuffer(), file);
  ASSERT_EQ(ReadWholeFile(file, bytes, why, kMaxStateBytes), ReadOutcome::Read) << why;
  EXPECT_EQ(bytes, Json(form));
}

TEST(StateLoad, APartialStateChangesOnlyWhatItNames) {
  GameState form;
  form.Energy = 1000;
  form.TrackName = "Demo";
  const std::string before = Json(form);

  const std::string laps =
      R"(["", "00.00.10", "00.00.20", "00.00.30", "00.00.40", "00.00.50", "00.01.00", "01.00.00", ""])";
  ASSERT_EQ(Load(form, "{\"Speed\": 5, \"RaceActive\": true, \"LapTimes\": " + laps + "}"), "");
  std::string expected = Replaced(before, "\"Speed\": 0,", "\"Speed\": 5,");
  expected = Replaced(expected, "\"RaceActive\": false,", "\"RaceActive\": true,");
  expected = Replaced(expected, "\"LapTimes\": [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]",
                      "\"LapTimes\": " + laps);
  EXPECT_EQ(Json(form), expected);

  // A refused state changes nothing, not even what it names before the fault.
  EXPECT_NE(Load(form, "{\"Speed\": 9, \"RaceActive\": false, \"Sped\": 1}"), "");
  EXPECT_EQ(Json(form), expected);

  ASSERT_EQ(Load(form, "{\"RaceActive\": false}"), "");
  expected = Replaced(expected, "\"RaceActive\": true,", "\"RaceActive\": false,");
  EXPECT_EQ(Json(form), expected);
  ASSERT_EQ(Load(form, "{}"), "");
  EXPECT_EQ(Json(form), expected) << "an empty state changes nothing";
}

TEST(StateLoad, ReadsEveryFormOfTextAndBlankThatJsonAllows) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("plain")", "plain"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e4\u00E4\u20ac")", "A\xC3\xA4\xC3\xA4\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"\"\xE4\"", "\xE4"},  // not UTF-8: the byte as written
      {"\"\\u0000\"", std::string(1, '\0')},
      // Raw bytes and escapes of the same characters side by side: each comes
      // back as written, the escapes as UTF-8.
      {"\"\xE4\\uf7e4\xC3\xBC\"", "\xE4\xEF\x9F\xA4\xC3\xBC"},
      {"\"\xEF\x9F\xA4\\uF7E4\\u00e4\xFF\"", "\xEF\x9F\xA4\xEF\x9F\xA4\xC3\xA4\xFF"},
  };
  for (const auto& [literal, text] : cases) {
    const JsonValue state = ReadJson("\r\n\t { \"GapText\" :" + literal + " } \n");
    ASSERT_EQ(state.members.size(), 1u) << literal;
    EXPECT_EQ(state.members[0].value.text, text) << literal;
  }
  // And into the state, escapes and blanks as they come.
  GameState form;
  ASSERT_EQ(Load(form, "\r\n\t { \"TrackName\" : \"\\u0044em\\u006f\" } \n"), "");
  EXPECT_EQ(form.TrackName, "Demo");
}

TEST(StateLoad, RefusesWithAMessageNamingTheCulprit) {
  auto table = [](const std::string& row3, const std::string& cell25) {
    std::string json = "[";
    for (int i = 0; i < 8; ++i) {
      std::string row = "[";
      for (int j = 0; j < 8; ++j) row += (j ? ", " : "") + (i == 2 && j == 5 ? cell25 : std::string("0"));
      json += (i ? ", " : "") + (i == 3 ? row3 : row + "]");
    }
    return json + "]";
  };
  const std::string row8 = "[0, 0, 0, 0, 0, 0, 0, 0]";
  const std::string range = "an integer from -2147483648 to 2147483647";
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Names and types.
      {R"({"Sped": 1})", "s.json: unknown variable 'Sped'"},
      {R"({"speed": 1})", "s.json: unknown variable 'speed'"},
      {R"({"Speed": "5"})", "s.json: Speed must be an integer, not a text"},
      {R"({"Speed": 1.5})", "s.json: Speed must be an integer, not 1.5"},
      {R"({"Speed": 1e3})", "s.json: Speed must be an integer, not 1e3"},
      {R"({"Speed": true})", "s.json: Speed must be an integer, not true"},
      {R"({"RaceActive": 1})", "s.json: RaceActive must be true or false, not 1"},
      {R"({"TrackName": null})", "s.json: TrackName must be a text, not null"},
      {R"({"PosX": [1]})", "s.json: PosX must be an integer, not a list"},
      // 32 bits.
      {R"({"Speed": 2147483648})", "s.json: Speed must be " + range + ", not 2147483648"},
      {R"({"PosX": -2147483649})", "s.json: PosX must be " + range + ", not -2147483649"},
      {R"({"Angle": 99999999999999999999999})", "s.json: Angle must be " + range + ", not 99999999999999999999999"},
      // Shapes of the tables.
      {R"({"CpTimes": [[0]]})", "s.json: CpTimes must be a list of 8 lists of 8 integers, not a list"},
      {R"({"CpTimes": 0})", "s.json: CpTimes must be a list of 8 lists of 8 integers, not 0"},
      {"{\"CpTimes\": " + table("[0, 0, 0, 0, 0, 0, 0]", "0") + "}",
       "s.json: CpTimes[3] must be a list of 8 integers, not a list"},
      {"{\"RivalTimes\": " + table(row8, "99999999999") + "}",
       "s.json: RivalTimes[2][5] must be " + range + ", not 99999999999"},
      {"{\"RivalTimes\": " + table(row8, "\"7\"") + "}", "s.json: RivalTimes[2][5] must be an integer, not a text"},
      {R"({"LapTimes": ["a"]})", "s.json: LapTimes must be a list of 9 texts, not a list"},
      {R"({"LapTimes": ["", "", "", "", 7, "", "", "", ""]})", "s.json: LapTimes[4] must be a text, not 7"},
      // The frame buffer can only be confirmed.
      {R"({"Dib": {"Width": 320, "Height": 200}})",
       R"(s.json: Dib must be {"Width": 320, "Height": 240} (the window's frame buffer), not an object)"},
      {R"({"Dib": null})", R"(s.json: Dib must be {"Width": 320, "Height": 240} (the window's frame buffer), not null)"},
      // Twice, and the syntax.
      {R"({"Speed": 1, "Speed": 2})", "s.json: line 1, column 14: 'Speed' is given twice"},
      {R"({"Dib": {"Width": 320, "Width": 320}})", "s.json: line 1, column 24: 'Width' is given twice"},
      {R"({"Speed": 1,})", "s.json: line 1, column 13: expected a name in quotes"},
      {R"({"Speed" 1})", "s.json: line 1, column 10: expected ':' after the name"},
      {R"({"Speed": 01})", "s.json: line 1, column 12: a number must not start with 0"},
      {R"({"Speed": -})", "s.json: line 1, column 12: expected a digit"},
      {R"({"GapText": "abc)", "s.json: line 1, column 13: the text is never closed"},
      {R"({"GapText": "a\q"})", "s.json: line 1, column 15: unknown escape in a text"},
      {R"({"GapText": "\ud83d"})", "s.json: line 1, column 14: a high surrogate without its low one"},
      {"{\"GapText\": \"a\tb\"}",
       "s.json: line 1, column 15: a control character in a text must be written as \\u00XX"},
      {"{\n  \"Speed\": 1\n  \"Lap\": 2\n}", "s.json: line 3, column 3: expected ',' or '}'"},
      {R"({"Speed": 1} x)", "s.json: line 1, column 14: unexpected text after the end of the state"},
      {R"({"Speed": tru})", "s.json: line 1, column 11: expected a value"},
      {"", "s.json: line 1, column 1: the state ends where a value belongs"},
      {"[1]", R"(s.json: the state must be an object of variables, {"Name": value, ...}, not a list)"},
      // Where JSON readers differ, judged as ever: no comments, no trailing
      // commas, integers only as integers, bytes from 0x80 up only in texts,
      // a NUL byte no end of the state.
      {R"({"Speed": 1 /* x */})", "s.json: line 1, column 13: expected ',' or '}'"},
      {"// x\n{}", "s.json: line 1, column 1: expected a value"},
      {R"({/**/})", "s.json: line 1, column 2: expected a name in quotes"},
      {R"({"LapTimes": ["", ]})", "s.json: line 1, column 19: expected a value"},
      {R"({"Speed": 1.0})", "s.json: Speed must be an integer, not 1.0"},
      {R"({"Speed": 1E2})", "s.json: Speed must be an integer, not 1E2"},
      {R"({"RaceActive": -0})", "s.json: RaceActive must be true or false, not -0"},
      {"{\"Speed\": \xE4}", "s.json: line 1, column 11: expected a value"},
      {"{\"Speed\": 1\xE4}", "s.json: line 1, column 12: expected ',' or '}'"},
      {"\xE4{}", "s.json: line 1, column 1: expected a value"},
      {"{\"Sp\xE4"
       "ed\": 1}",
       "s.json: unknown variable 'Sp\xE4"
       "ed'"},
      {std::string("{\"Speed\": 1}\0", 13), "s.json: line 1, column 13: unexpected text after the end of the state"},
      {std::string("{\"Speed\": \0}", 12), "s.json: line 1, column 11: expected a value"},
      {std::string("{\"Speed\": 1\0}", 12), "s.json: line 1, column 12: expected ',' or '}'"},
      // Numbers beyond a double are numbers as written all the same; a fault
      // later in the text still comes first.
      {R"({"Speed": 1e999})", "s.json: Speed must be an integer, not 1e999"},
      {R"({"Speed": -1e999})", "s.json: Speed must be an integer, not -1e999"},
      {"{\"Angle\": " + std::string(400, '9') + "}", "s.json: Angle must be " + range + ", not " + std::string(400, '9')},
      {"{\"Angle\": -" + std::string(400, '9') + "}",
       "s.json: Angle must be " + range + ", not -" + std::string(400, '9')},
      {R"({"Sped": 1e999})", "s.json: unknown variable 'Sped'"},
      {R"({"Speed": 1e999, "Lap": })", "s.json: line 1, column 25: expected a value"},
      {R"({"Speed": 1e999-5})", "s.json: line 1, column 16: expected ',' or '}'"},
      {R"({"Speed": 1e999e})", "s.json: line 1, column 16: expected ',' or '}'"},
      // Names twice however they are written.
      {"{\"\xE4\": 1, \"\xE4\": 2}", "s.json: line 1, column 10: '\xE4' is given twice"},
      {"{\"\\u00e4\": 1, \"\xC3\xA4\": 2}", "s.json: line 1, column 15: '\xC3\xA4' is given twice"},
      // Each fault at the byte where it lies, in names as in values.
      {R"({"LapTimes": [01]})", "s.json: line 1, column 16: a number must not start with 0"},
      {R"({"Speed": -01})", "s.json: line 1, column 13: a number must not start with 0"},
      {"01", "s.json: line 1, column 2: a number must not start with 0"},
      {R"({"Speed": 0 1})", "s.json: line 1, column 13: expected ',' or '}'"},
      {R"({"Speed": 1.})", "s.json: line 1, column 13: expected a digit"},
      {R"({"Speed": 1e})", "s.json: line 1, column 13: expected a digit"},
      {R"({"Speed": 1e+)", "s.json: line 1, column 14: expected a digit"},
      {R"({"Speed": nul})", "s.json: line 1, column 11: expected a value"},
      {R"({"Speed": t)", "s.json: line 1, column 11: expected a value"},
      {R"({"Speed": truex})", "s.json: line 1, column 15: expected ',' or '}'"},
      {R"({"a\q": 1})", "s.json: line 1, column 4: unknown escape in a text"},
      {"{\"a\x01\": 1}", "s.json: line 1, column 4: a control character in a text must be written as \\u00XX"},
      {R"({"a)", "s.json: line 1, column 2: the text is never closed"},
      {"{\"missing closing quote\x01\"",
       "s.json: line 1, column 24: a control character in a text must be written as \\u00XX"},
      {R"({"GapText": "\)", "s.json: line 1, column 14: unknown escape in a text"},
      {R"({"GapText": "\u12G4"})", "s.json: line 1, column 18: expected four hex digits after \\u"},
      {R"({"GapText": "\u12)", "s.json: line 1, column 18: expected four hex digits after \\u"},
      {R"({"GapText": "\udc00"})", "s.json: line 1, column 14: a lone low surrogate"},
      {R"({"GapText": "\ud83d\ud83d"})", "s.json: line 1, column 14: a high surrogate without its low one"},
      {R"({"GapText": "\ud83d\n"})", "s.json: line 1, column 14: a high surrogate without its low one"},
      {R"({"GapText": "x\ud83dx"})", "s.json: line 1, column 15: a high surrogate without its low one"},
      {R"({"GapText": "\ud83d)", "s.json: line 1, column 14: a high surrogate without its low one"},
      {R"({"GapText": "\ud83d\u00e4"})", "s.json: line 1, column 14: a high surrogate without its low one"},
      {"{", "s.json: line 1, column 2: expected a name in quotes"},
      {R"({"Speed")", "s.json: line 1, column 9: expected ':' after the name"},
      {R"({"Speed":)", "s.json: line 1, column 10: the state ends where a value belongs"},
      {R"({"Speed": 1)", "s.json: line 1, column 12: expected ',' or '}'"},
      {R"({"LapTimes": ["" "")", "s.json: line 1, column 18: expected ',' or ']'"},
      {R"("x")", R"(s.json: the state must be an object of variables, {"Name": value, ...}, not a text)"},
      {"{}\n\t\"x\"", "s.json: line 2, column 2: unexpected text after the end of the state"},
  };
  for (const auto& [json, message] : cases) {
    GameState form;
    const std::string before = Json(form);
    EXPECT_EQ(Load(form, json), message) << json;
    EXPECT_EQ(Json(form), before) << "changed by a refused state: " << json;
  }
}

// The ranges cover every integer the frame and the step read: each integer
// and integer table of the state has its row, in the state's order, and each
// row names one of them. Each range holds 0, the value of everything before
// the start-up, so the state of a window just made is one the game can be in.
TEST(StateRanges, EveryIntegerOfTheStateHasItsRowInOrder) {
  GameState form;
  std::vector<std::string> integers;
  ForEachStateVariable(form, [&integers](const char* name, auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, std::array<std::array<int32_t, 8>, 8>>)
      integers.push_back(name);
  });
  std::vector<std::string> rows;
  for (const StateRange& range : StateRanges()) {
    rows.push_back(range.name);
    EXPECT_LE(range.low, 0) << range.name;
    EXPECT_GE(range.high, 0) << range.name;
    EXPECT_NE(std::string(range.why), "") << range.name;
    EXPECT_EQ(StateRangeOf(range.name), &range);
  }
  EXPECT_EQ(rows, integers);
  EXPECT_EQ(StateRangeOf("TrackName"), nullptr);
  EXPECT_TRUE(StateOutsideRanges(form).empty());
}

// A state with `value` for the variable: in every cell of a table.
std::string StateWith(const StateRange& range, int64_t value) {
  std::string json = std::to_string(value);
  if (range.name == std::string("CpTimes") || range.name == std::string("RivalTimes")) {
    std::string row = "[" + json;
    for (int j = 1; j < 8; ++j) row += ", " + json;
    row += "]";
    json = "[" + row;
    for (int i = 1; i < 8; ++i) json += ", " + row;
    json += "]";
  }
  return "{\"" + std::string(range.name) + "\": " + json + "}";
}

TEST(StateLoad, EachIntegerIsTakenAtTheEdgesOfItsRangeAndRefusedJustOutside) {
  for (const StateRange& range : StateRanges()) {
    SCOPED_TRACE(range.name);
    const bool table = range.name == std::string("CpTimes") || range.name == std::string("RivalTimes");
    const std::string where = std::string(range.name) + (table ? "[0][0]" : "");
    for (int32_t edge : {range.low, range.high}) {
      GameState form;
      EXPECT_EQ(Load(form, StateWith(range, edge)), "") << edge;
      EXPECT_TRUE(StateOutsideRanges(form).empty());
    }
    for (int64_t outside : {int64_t(range.low) - 1, int64_t(range.high) + 1}) {
      if (outside < INT32_MIN || outside > INT32_MAX) continue;  // the 32-bit rule refuses those
      GameState form;
      EXPECT_EQ(Load(form, StateWith(range, outside)),
                "s.json: " + where + " must be " + RangeText(range) + ", not " + std::to_string(outside));
    }
  }
}

// Values a hand-made state may hold but the game never gives: each refused by
// name with its range, and nothing taken.
TEST(StateLoad, ValuesTheGameCannotReachAreRefusedNamingTheRange) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"JumpHeight": -2147483648})", "s.json: JumpHeight must be from 0 to 50, not -2147483648"},
      {R"({"JumpHeight": 51})", "s.json: JumpHeight must be from 0 to 50, not 51"},
      {R"({"AnimFrame": 41})", "s.json: AnimFrame must be from 0 to 40, not 41"},
      {R"({"BoostTicks": -1})", "s.json: BoostTicks must be from 0 to 20, not -1"},
      {R"({"Speed": -5})", "s.json: Speed must be from -4 to 2147483647, not -5"},
      {R"({"Stride": 463410})", "s.json: Stride must be from 0 to 463409, not 463410"},
      {R"({"ProbeAhead": 266})", "s.json: ProbeAhead must be from 0 to 265, not 266"},
      {R"({"Lap": 8})", "s.json: Lap must be from 0 to 7, not 8"},
      {R"({"Checkpoint": 8})", "s.json: Checkpoint must be from 0 to 7, not 8"},
      {R"({"LapCount": 7})", "s.json: LapCount must be from 0 to 6, not 7"},
      {R"({"Gap": 5991})", "s.json: Gap must be from 0 to 5990, not 5991"},
      {R"({"LapSeconds": 60})", "s.json: LapSeconds must be from 0 to 59, not 60"},
      {R"({"RaceMinutes": 100})", "s.json: RaceMinutes must be from 0 to 99, not 100"},
      {R"({"CheckpointClock": 995991})", "s.json: CheckpointClock must be from 0 to 995990, not 995991"},
      {R"({"MenuTurn": 2})", "s.json: MenuTurn must be from 0 to 1, not 2"},
      {R"({"Speed": 5, "JumpHeight": 100})", "s.json: JumpHeight must be from 0 to 50, not 100"},
  };
  for (const auto& [json, message] : cases) {
    GameState form;
    const std::string before = Json(form);
    EXPECT_EQ(Load(form, json), message) << json;
    EXPECT_EQ(Json(form), before) << "changed by a refused state: " << json;
  }
  // A table names the cell at fault.
  GameState form;
  std::string table = "[";
  for (int i = 0; i < 8; ++i)
    table += std::string(i ? ", " : "") + (i == 2 ? "[0, 0, 0, 0, 0, -1, 0, 0]" : "[0, 0, 0, 0, 0, 0, 0, 0]");
  EXPECT_EQ(Load(form, "{\"CpTimes\": " + table + "]}"), "s.json: CpTimes[2][5] must be from 0 to 995990, not -1");
}

// Each text takes only what the game itself writes there: a track's name,
// the gap's four digits, a clock text; anything else is refused naming the
// variable and its rule, and nothing is taken.
TEST(StateLoad, TextsTheGameCannotWriteAreRefusedNamingTheRule) {
  const std::string track = "s.json: TrackName must be a track name of " + std::string(TrackNameRule()) + ", not a text";
  const std::string gap = "s.json: GapText must be empty or four digits from 0000 to 5990, not a text";
  const std::string clock =
      " must be empty or a clock text MM.SS.hh of minutes 00 to 99, seconds 00 to 59 and hundredths 00 to 90, "
      "not a text";
  auto laps = [](const std::string& fifth) {
    return R"({"LapTimes": ["", "00.00.00", "00.00.00", "00.00.00", )" + fifth +
           R"(, "00.00.00", "00.00.00", "00.00.00", "00.00.00"]})";
  };
  const std::vector<std::pair<std::string, std::string>> refused = {
      {R"({"TrackName": "../../victim/profile.sh\u0000\n[Evil]"})", track},
      {R"({"TrackName": "../track/injected"})", track},
      {R"({"TrackName": ""})", track},
      {R"({"TrackName": "De.mo"})", track},
      {R"({"TrackName": "a b"})", track},
      {R"({"TrackName": "demo\n"})", track},
      {R"({"TrackName": "demo\u0000"})", track},
      {R"({"TrackName": "Tr\u00e4ck"})", track},
      {R"({"TrackName": "C:\\x"})", track},
      {"{\"TrackName\": \"" + std::string(33, 'a') + "\"}", track},
      {R"({"GapText": "5991"})", gap},
      {R"({"GapText": "9999"})", gap},
      {R"({"GapText": "123"})", gap},
      {R"({"GapText": "01234"})", gap},
      {R"({"GapText": "-123"})", gap},
      {R"({"GapText": "12a4"})", gap},
      {R"({"GapText": " 123"})", gap},
      {R"({"RaceTimeText": "00.00.95"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "00.60.00"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "100.00.00"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "0.00.00"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "00:00:00"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "00.00.00\n"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "00.00.0"})", "s.json: RaceTimeText" + clock},
      {R"({"RaceTimeText": "0a.00.00"})", "s.json: RaceTimeText" + clock},
      {laps(R"("00.00.x0")"), "s.json: LapTimes[4]" + clock},
      {laps(R"("../x")"), "s.json: LapTimes[4]" + clock},
      {R"({"Speed": 5, "GapText": "x"})", gap},
  };
  for (const auto& [json, message] : refused) {
    GameState form;
    const std::string before = Json(form);
    EXPECT_EQ(Load(form, json), message) << json;
    EXPECT_EQ(Json(form), before) << "changed by a refused state: " << json;
  }
  // The ends of each rule are taken.
  const std::vector<std::string> taken = {
      R"({"TrackName": "demo"})",
      R"({"TrackName": "a"})",
      R"({"TrackName": "My-Track_2"})",
      "{\"TrackName\": \"" + std::string(32, 'a') + "\"}",
      R"({"GapText": ""})",
      R"({"GapText": "0000"})",
      R"({"GapText": "5990"})",
      R"({"RaceTimeText": ""})",
      R"({"RaceTimeText": "00.00.00"})",
      R"({"RaceTimeText": "99.59.90"})",
      laps(R"("")"),
      laps(R"("99.59.90")"),
  };
  for (const std::string& json : taken) {
    GameState form;
    form.TrackName = StartUpTrackName();
    EXPECT_EQ(Load(form, json), "") << json;
    EXPECT_TRUE(StateTextsOutsideRules(form).empty()) << json;
  }
}

// The rules hold what the game writes: every clock text of fields within their
// ranges, every gap's digits, and each track name the game gives at the
// start-up and from the title menu without a chosen track. And every text of
// the state has its rule.
TEST(StateTextRules, TakeEveryTextTheGameWrites) {
  const StateTextRule* clock = StateTextRuleOf("RaceTimeText");
  const StateTextRule* laps = StateTextRuleOf("LapTimes");
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(laps, nullptr);
  for (int32_t m = 0; m <= StateRangeOf("RaceMinutes")->high; ++m)
    for (int32_t sec = 0; sec <= StateRangeOf("RaceSeconds")->high; ++sec)
      for (int32_t h = 0; h <= StateRangeOf("RaceHundredths")->high; ++h) {
        const std::string text = ClockText(m, sec, h);
        ASSERT_TRUE(clock->takes(text) && laps->takes(text)) << text;
      }
  const StateTextRule* gap = StateTextRuleOf("GapText");
  ASSERT_NE(gap, nullptr);
  for (int32_t g = 0; g <= kGapCap; ++g) ASSERT_TRUE(gap->takes(GapDigits(g))) << g;
  EXPECT_FALSE(gap->takes(GapDigits(kGapCap + 1)));
  const StateTextRule* track = StateTextRuleOf("TrackName");
  ASSERT_NE(track, nullptr);
  ChooseTrack("");
  EXPECT_TRUE(track->takes(StartUpTrackName())) << StartUpTrackName();
  EXPECT_TRUE(track->takes(RaceTrackName())) << RaceTrackName();

  GameState form;
  std::vector<std::string> texts, rules;
  ForEachStateVariable(form, [&texts](const char* name, auto& variable) {
    using T = std::decay_t<decltype(variable)>;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::array<std::string, 9>>)
      texts.push_back(name);
  });
  for (const StateTextRule& rule : StateTextRules()) rules.push_back(rule.name);
  EXPECT_EQ(rules, texts);
  EXPECT_EQ(StateTextRuleOf("Speed"), nullptr);
  form.TrackName = "../x";
  form.LapTimes[3] = "x";
  EXPECT_EQ(StateTextsOutsideRules(form), (std::vector<std::string>{"LapTimes[3]", "TrackName"}));
}

TEST(StateLoad, NestingIsBoundedInsteadOfRunningOffTheStack) {
  GameState form;
  const std::string deep = "{\"GapText\": " + std::string(100000, '[');
  EXPECT_EQ(Load(form, deep), "s.json: line 1, column 45: nested too deep");
  // 32 levels inside the state are the most: whatever stands on the 33rd,
  // even the end of the text, is too deep; an empty list on the 32nd is not.
  const std::string levels32 = "{\"GapText\": " + std::string(32, '[');
  for (const char* innermost : {"1", "\"x\"", "null", "{", "", "?"})
    EXPECT_EQ(Load(form, levels32 + innermost), "s.json: line 1, column 45: nested too deep") << innermost;
  EXPECT_EQ(Load(form, "{\"GapText\": " + std::string(31, '[') + "[]" + std::string(31, ']') + "}"),
            "s.json: GapText must be a text, not a list");
}

// A UTF-8 byte order mark, as some editors put in front, is no part of the
// state: it is skipped and the columns count from after it.
TEST(StateLoad, AByteOrderMarkInFrontIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  GameState form;
  ASSERT_EQ(Load(form, mark + "{\"Speed\": 5}"), "");
  EXPECT_EQ(form.Speed, 5);
  EXPECT_EQ(Load(form, mark + "{\"Speed\" 1}"), "s.json: line 1, column 10: expected ':' after the name");
  EXPECT_EQ(Load(form, mark + mark + "{}"), "s.json: line 1, column 1: expected a value") << "only one mark";
  EXPECT_EQ(Load(form, "{}" + mark), "s.json: line 1, column 3: unexpected text after the end of the state");
}

// The state file of a state reads back as that very state, every member equal:
// the game's start state and a race half a lap in, as the game leaves them.
GameState RaceUnderWay() {
  BuildTables();
  GameState s = StartUpState("Demo");
  TrackSettings settings;
  settings.energyMax = 1000;
  settings.startX = 100 * 256;
  settings.startY = 500 * 256;
  settings.lapCount = 3;
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) settings.rivalTimes[lap][cp] = int32_t(1000 * lap + 100 * cp + 7);
  StoreSettings(s, settings);
  BeginRace(s);
  // Throttle and a turn now and then over road, a boost pad and the first
  // checkpoints, the clock every second step, as a frame and the timers run them.
  for (int step = 0; step < 300; ++step) {
    int32_t ahead = surface::kRoad;
    if (step == 20) ahead = surface::kBoostPad;
    if (step == 120) ahead = surface::kCheckpoints[0];
    if (step == 200) ahead = surface::kCheckpoints[1];
    s.ProbeAhead = ahead, s.ProbeLeft = surface::kRoad, s.ProbeRight = surface::kRoad;
    s.KeyUp = true;
    s.KeyLeft = step % 50 < 5;
    SimulationStep(s, ControlsOf(s), ProbesOf(s));
    if (step % 2 == 1) ClockTick(s);
  }
  return s;
}

TEST(StateFile, TheStartStateAndARaceUnderWayReadBackAsThemselves) {
  const GameState start = StartUpState("Demo");
  const GameState race = RaceUnderWay();
  ASSERT_TRUE(race.RaceActive);
  ASSERT_EQ(race.Checkpoint, 2) << "half a lap in";
  ASSERT_NE(race.GapText, "");
  ASSERT_NE(race.Speed, 0);
  for (const GameState* state : {&start, &race}) {
    EXPECT_TRUE(StateOutsideRanges(*state).empty());
    EXPECT_TRUE(StateTextsOutsideRules(*state).empty());
    const std::string written = Json(*state);
    // Into a state that differs in every group: the other one.
    GameState read = state == &start ? race : start;
    ASSERT_FALSE(read == *state);
    ASSERT_EQ(Load(read, written), "");
    EXPECT_TRUE(read == *state) << written;
    EXPECT_EQ(Json(read), written);
  }
}

}  // namespace
