// Headless input files: any bytes as the text of an --input file. The parser
// must accept exactly the texts a plain model of the line format accepts,
// give the same events, and name the first bad line otherwise; the back-end
// made from the same bytes in a file must agree, and a run on it must deliver
// the file's events at their times, among the repeats of held keys.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/keys.h"

namespace {

constexpr int64_t kDayMs = 24 * 3600 * 1000;
constexpr int64_t kLongestRunMs = int64_t(1) << 40;  // the most --run-ms takes
constexpr int kMostWaits = 2000;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// Milliseconds: decimal digits only, within 63 bits.
std::optional<int64_t> Ms(const std::string& word) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const size_t first = word.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::string significant = word.substr(first);
  if (significant.size() > 19 || (significant.size() == 19 && significant > "9223372036854775807")) {
    return std::nullopt;
  }
  return std::stoll(significant);
}

// The model: the events of the text, or the number of its first bad line.
struct Expected {
  std::vector<InputEvent> events;
  int badLine = 0;
};

Expected Model(std::string_view text) {
  Expected out;
  int line = 0;
  for (size_t start = 0; start < text.size();) {
    ++line;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> w = Words(text.substr(start, end - start));
    start = end + 1;
    if (w.empty() || w[0][0] == '#') continue;
    const std::optional<int64_t> ms = Ms(w[0]);
    InputEvent e;
    bool good = ms.has_value() && w.size() >= 2;
    if (good && w[1] == "close") {
      good = w.size() == 2;
      e.kind = BackendEvent::Close;
    } else if (good && (w[1] == "down" || w[1] == "up")) {
      good = w.size() == 3 && KeyFromName(w[2]) != 0;
      e.kind = w[1] == "down" ? BackendEvent::KeyDown : BackendEvent::KeyUp;
      if (good) e.key = KeyFromName(w[2]);
    } else {
      good = false;
    }
    if (good) {
      e.ms = *ms;
      good = out.events.empty() || out.events.back().ms <= e.ms;
    }
    if (!good) {
      out.badLine = line;
      out.events.clear();
      return out;
    }
    out.events.push_back(e);
  }
  return out;
}

bool Same(const InputEvent& a, const InputEvent& b) { return a.ms == b.ms && a.kind == b.kind && a.key == b.key; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Expected expected = Model(text);

  std::vector<InputEvent> events;
  std::string refusal;
  try {
    events = ParseInputScript(text, "keys.txt");
  } catch (const Exception& e) {
    refusal = e.Message();
  }
  if (expected.badLine != 0) {
    const std::string start = "input file keys.txt, line " + std::to_string(expected.badLine) + ": ";
    FUZZ_CHECK(refusal.rfind(start, 0) == 0, "refused at the first bad line: " + refusal);
  } else {
    FUZZ_CHECK(refusal.empty(), "a good text is taken: " + refusal);
    FUZZ_CHECK(events.size() == expected.events.size(), "one event per line that is not blank or a comment");
    for (size_t i = 0; i < events.size(); ++i) FUZZ_CHECK(Same(events[i], expected.events[i]), "the line's event");
  }

  // The same bytes as the back-end's input file.
  const std::filesystem::path file = fuzz::ScratchFolder() / "keys.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
  }
  PlatformOptions options;
  options.headless = true;
  options.runMs = kLongestRunMs;
  options.inputFile = file;
  std::unique_ptr<Backend> backend;
  try {
    backend = MakeHeadlessBackend(options);
  } catch (const Exception& e) {
    const std::string inFile = "input file " + file.string() + refusal.substr(std::string("input file keys.txt").size());
    FUZZ_CHECK(!refusal.empty() && e.Message() == inFile, "the back-end refuses what the parser refuses: " + e.Message());
    return 0;
  }
  FUZZ_CHECK(refusal.empty(), "the back-end takes what the parser takes");

  // A run: the file's events arrive in order at their times; anything else
  // is a repeat of the key pressed last and still held (modifiers never
  // repeat), at least the repeat delay after it went down.
  size_t next = 0;
  int64_t last = 0;
  bool ended = false;
  TKey held = 0;
  int64_t heldSince = 0;
  for (int wait = 0; wait < kMostWaits && !ended; ++wait) {
    BackendEvent event;
    FUZZ_CHECK(backend->WaitEvent(std::numeric_limits<int64_t>::max(), event), "an endless wait has an event");
    const int64_t now = backend->NowMs();
    FUZZ_CHECK(now >= last && now <= kLongestRunMs, "the clock runs forward within the run");
    const int64_t timeOfDay = backend->TimeOfDayMs();
    FUZZ_CHECK(timeOfDay >= 0 && timeOfDay < kDayMs, "a time of day lies within the day");
    last = now;
    if (event.kind == BackendEvent::EndOfRun) {
      FUZZ_CHECK(now == kLongestRunMs, "the run ends at its end");
      ended = true;
      continue;
    }
    InputEvent got;
    got.ms = now;
    got.kind = event.kind;
    got.key = event.key;
    if (next < events.size() && Same(got, events[next])) {
      ++next;
      const bool modifier = got.key == VK_SHIFT || got.key == VK_CONTROL || got.key == VK_MENU;
      if (got.kind == BackendEvent::KeyDown && !modifier) {
        held = got.key;
        heldSince = now;
      }
      if (got.kind == BackendEvent::KeyUp && got.key == held) held = 0;
      continue;
    }
    FUZZ_CHECK(event.kind == BackendEvent::KeyDown && held != 0 && event.key == held,
               "anything else is a repeat of the held key");
    FUZZ_CHECK(now >= heldSince + kKeyRepeatDelayMs, "repeats start after the delay");
  }
  if (ended) {
    size_t due = 0;
    while (due < events.size() && events[due].ms <= kLongestRunMs) ++due;
    FUZZ_CHECK(next == due, "every event within the run arrives");
  }
  return 0;
}
