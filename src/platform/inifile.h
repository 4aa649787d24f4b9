// INI files with the behaviour of the old INI service, written atomically.
#pragma once

#include <string>

// A handle on an INI file named as the game builds names ("track\demo.ini");
// creating it opens nothing. Section and key names match without regard to
// letter case; blanks around names and values are ignored.
class TIniFile {
public:
  explicit TIniFile(std::string fileName);

  // The value of Key in Section, or Default when the file, section or key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;

  // Sets Key in Section to Value, keeping every other section, key and line.
  // A missing section or key is added. The file is replaced atomically (a
  // temporary file in the same folder, flushed, renamed over the old one), so a
  // failure never leaves a half-written file. A failure raises
  // EIniFileException "nach <file name> kann nicht geschrieben werden".
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
};
