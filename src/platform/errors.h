// The platform's error kinds: every failure the old platform reported in its own words.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/message_table.h"

// Base of every error the game or the platform raises. The message is the exact
// text the player sees in the error box (the box adds the full stop).
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// The platform's words, exactly as the old platform said them (a player, a
// tester or a translation may rely on them), with what the game knows beyond
// them in parentheses after: "Bitmap ist ungültig (gfx\Tacho.bmp: keine BMP-Datei)".
// The error box adds the full stop.
inline std::string WithDetail(const std::string& words, const std::string& detail) {
  return detail.empty() ? words : words + " (" + detail + ")";
}

// "Datei %s kann nicht geöffnet werden".
inline std::string CannotOpenWords(const std::string& fileName) { return Words(Msg::CannotOpen, fileName); }

// "'%s' ist kein gültiger Integerwert".
inline std::string NotAnIntegerWords(const std::string& text) { return Words(Msg::NotAnInteger, text); }

// "nach %s kann nicht geschrieben werden".
inline std::string CannotWriteWords(const std::string& fileName) { return Words(Msg::CannotWrite, fileName); }

// What the INI service reads for a key (or a file) that is not there:
// "Schlüssel existiert nicht".
inline std::string MissingKeyText() { return Words(Msg::MissingKey); }

// A file that cannot be opened: "Datei %s kann nicht geöffnet werden", with why
// in parentheses where the game knows more.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file handed to the program that holds more than a file of its kind can:
// the program ends with status 2, as for any other bad command line.
class EFileTooLarge : public EFOpenError {
public:
  using EFOpenError::EFOpenError;
};

// A file that holds no valid bitmap: "Bitmap ist ungültig (<detail>)", the
// detail being what is wrong, after the file's name when there is a file.
class EInvalidGraphic : public Exception {
public:
  explicit EInvalidGraphic(const std::string& detail)
      : Exception(WithDetail(Words(Msg::InvalidBitmap), detail)), detail_(detail) {}
  const std::string& Detail() const { return detail_; }

private:
  std::string detail_;
};

// A text that is not an integer: "'%s' ist kein gültiger Integerwert", with
// where the text came from in parentheses where the game knows it.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// Raw file access failed (open, seek, short read); the text names the file and the fault.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// An INI file could not be written: "nach %s kann nicht geschrieben werden (<why>)".
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

// An allocation failed.
class EOutOfMemory : public Exception {
public:
  EOutOfMemory() : Exception(Words(Msg::OutOfMemory)) {}
};
