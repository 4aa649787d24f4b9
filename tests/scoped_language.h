// The language of the game's messages for one test, German (the default) again after it.
#pragma once

#include "platform/message_table.h"

class ScopedLanguage {
public:
  explicit ScopedLanguage(Language language) { SetMessageLanguage(language); }
  ~ScopedLanguage() { SetMessageLanguage(Language::German); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};
