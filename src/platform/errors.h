// The platform's error kinds: every failure the old platform reported in its own words.
#pragma once

#include <stdexcept>
#include <string>

// Base of every error the game or the platform raises. The message is the exact
// text the player sees in the error box (the box adds the full stop).
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A file that cannot be opened: "Datei %s kann nicht geöffnet werden".
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file that holds no valid bitmap: "Bitmap <name> ist ungültig: <what is wrong>".
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

// A text that is not an integer: "'%s' ist kein gültiger Integerwert".
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// Raw file access failed (open, seek, short read); the text names the file and the fault.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// An INI entry could not be written: "nach %s kann nicht geschrieben werden: <why>".
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

// An allocation failed.
class EOutOfMemory : public Exception {
public:
  EOutOfMemory() : Exception("Zu wenig Arbeitsspeicher") {}
};
