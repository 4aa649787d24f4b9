// INI files with the behaviour of the old INI service, written atomically.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A handle on an INI file named as the game builds names ("track\demo.ini");
// creating it opens nothing. Section and key names match without regard to
// letter case; blanks around names and values are ignored.
class TIniFile {
public:
  explicit TIniFile(std::string fileName);

  // The value of Key in Section, or Default when the file, section or key is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;

  // Sets Key in Section to Value, keeping every other section, key and line.
  // A missing section or key is added. Each call reads the file and replaces it
  // atomically, as TMemIniFile::UpdateFile does, with its failures; several
  // values at once are cheaper through a TMemIniFile.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
};

// An INI file read once into memory and written back in one go, for callers
// that set many values at once (the lap record: 64 values on closing).
// ReadString and WriteString work on the copy in memory and never touch the
// disk; UpdateFile puts the whole copy back. Changes someone else makes to the
// file after the handle was made are overwritten by UpdateFile.
class TMemIniFile {
public:
  // Reads the file now, the name resolved as ResolveGameName resolves it: in
  // the data folder, or in the first read folder that holds it; UpdateFile
  // writes back where it was read. A missing file reads as empty and is created
  // by UpdateFile in the data folder. Only a plain file (or a link to one) of
  // at most 4 MiB is read: anything else there (a folder, a FIFO, a device), a
  // file that cannot be read and a larger one read as empty too, with the
  // reason in ReadFailure, and UpdateFile refuses to write over what it could not see.
  explicit TMemIniFile(std::string fileName);
  // The same with the name resolved in `folder` alone (the read folders play no part).
  TMemIniFile(std::string fileName, const std::filesystem::path& folder);
  ~TMemIniFile();
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  // Whether the file existed and could be read when the handle was made.
  bool Found() const;

  // Why a file that is there was not read ("keine gewöhnliche Datei",
  // "keine Leseberechtigung", ...); empty when it was read or is missing.
  const std::string& ReadFailure() const;

  // The value of Key in Section of the copy in memory, or Default.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;

  // The keys of Section in the copy in memory, in the order of the file, each
  // once as its first line spells it (the line that counts); none when the
  // section is missing. Only the first section of a name counts, as for
  // ReadString.
  std::vector<std::string> ReadSection(const std::string& section) const;

  // Sets Key in Section of the copy in memory, with the same rules as
  // TIniFile::WriteString: every other section, key, comment and line ending
  // stays byte for byte, a missing section is appended, a missing key added.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  // Replaces the file on disk by the copy in memory in one atomic step: a
  // temporary file in the file's folder, flushed to the disk, renamed over the
  // old file. A file that was there but could not be read raises EFOpenError
  // "Datei <file name> kann nicht geöffnet werden (<ReadFailure>)"; a write
  // that fails (the file may not be written, its folder is missing or refuses
  // new files, the disk is full) raises EIniFileException "nach <file name>
  // kann nicht geschrieben werden (<why>)". Either leaves the file on disk as
  // it was, byte for byte.
  //
  // A symbolic link is followed to the file at the end of its chain, which is
  // replaced (or created, for a dangling link) while the links stay links;
  // the temporary file is made in that file's folder.
  void UpdateFile();

  const std::string& FileName() const { return fileName_; }

private:
  struct Contents;
  void ReadFrom(std::filesystem::path path);
  std::string fileName_;
  std::unique_ptr<Contents> contents_;
};
