/*
 * Turns a message id into text in the current language. The row list of the header is expanded
 * into a constant array whose index is the id, and MessageText picks one of the row's two texts by
 * the shared language setting, then fills its holes. The rows never change, and the setting is
 * atomic, so threads may make messages while another changes the language.
 */
#include "platform/message_table.h"

#include <atomic>
#include <iterator>

namespace {

constexpr MessageRow kRows[] = {
#define PLINOR_MESSAGE_ROW(id, german, english) {#id, german, english},
    PLINOR_MESSAGES(PLINOR_MESSAGE_ROW)
#undef PLINOR_MESSAGE_ROW
};
// Rows are found by position alone, so the array must have exactly one for each id before
// kMessages.
static_assert(std::size(kRows) == size_t(Msg::kMessages));

// Read by any thread that makes a message (the sound's, a writer's).
std::atomic<Language> language{Language::German};

}  // namespace

const MessageRow* MessageRows() { return kRows; }

void SetMessageLanguage(Language chosen) { language.store(chosen); }

Language MessageLanguage() { return language.load(); }

// The match is exact and minds letter case: "DE" gives none, and the caller decides what follows
// from that.
std::optional<Language> LanguageNamed(const std::string& name) {
  if (name == "de") return Language::German;
  if (name == "en") return Language::English;
  return std::nullopt;
}

std::string MessageText(Msg id, std::initializer_list<std::string> holes) {
  // The id is used as an index without a range check, so it must be one of the rows' ids, not the
  // count kMessages.
  const MessageRow& row = kRows[size_t(id)];
  // The language is read once per message, so a change from another thread cannot mix two
  // languages within one text.
  const std::string text = MessageLanguage() == Language::English ? row.english : row.german;
  std::string out;
  const std::string* hole = holes.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // With no value left, a "%s" stays in the text as it is; values beyond the last hole are
    // ignored. Only the row's text is scanned, so a "%s" inside a filled-in value is not taken for
    // a hole. "lap %s" with "3" becomes "lap 3".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && hole != holes.end()) {
      out += *hole++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
