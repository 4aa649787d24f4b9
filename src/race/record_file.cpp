// The race record file: on every close request the player's 64 checkpoint times
// go to track\last.ini, all at once. The entries are set in memory and the file
// is replaced in one atomic step, so a failure leaves the old file as it was,
// byte for byte, never some entries new and others old.
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "race/race_files.h"

void WriteRaceRecord(const GameState& s) {
  // Beside the track files, or in the player's own folder when those may not
  // be written; that folder is made here if it is not there yet, and the
  // reason it cannot be is the reason the record is not written.
  if (const int error = MakeWriteFolders(kRecordFileName))
    throw EIniFileException(WithDetail(CannotWriteWords(kRecordFileName), FileErrorReason(error, FileAccess::Write)));
  TMemIniFile record(kRecordFileName, WriteFolder());
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      record.WriteString("lap" + IntToStr(i), "CP" + IntToStr(j), IntToStr(s.CpTimes[size_t(i)][size_t(j)]));
  record.UpdateFile();
}
