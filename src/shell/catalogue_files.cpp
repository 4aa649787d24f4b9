// The graphics catalogue's files: which file each picture comes from, in load order.
#include "shell/catalogue_files.h"

#include "race/race_files.h"

// Keeps a single ordered table that ties each catalogue picture to its bitmap file, and serves it
// in two ways. CatalogueRows builds the table over a caller's Catalogue; LoadCatalogue walks it to
// fill those pictures, while CatalogueFiles drops the pointers and keeps names and flags. A row
// added to the table therefore reaches both.
std::string SkyFileName(const std::string& trackName) { return "Track\\" + CheckedTrackName(trackName) + "z.bmp"; }

// The rows point into `c` and own no picture, so `c` must outlive them.
std::vector<CatalogueRow> CatalogueRows(Catalogue& c, const std::string& trackName) {
  std::vector<CatalogueRow> rows = {
      {&c.BmpPlayer, "gfx\\Player.bmp", true}, {&c.BmpShadow, "gfx\\Schatten.bmp", true},
      {&c.BmpTitle, "gfx\\Plinor.bmp", true},  {&c.BmpNotice, "gfx\\(c).bmp", true},
      {&c.BmpTacho, "gfx\\Tacho.bmp", true},
  };
  // The explosion frames and the digits are loaded interleaved: boom0, Z0, boom1, Z1 ...
  for (int i = 0; i <= 10; ++i) {
    // Counting rows from 0, boom i lands at 5 + 2i and digit i at 6 + 2i, so i = 10 fills rows 25
    // and 26 and BmpDigit[11] follows at 27.
    rows.push_back({&c.BmpBoom[i], "gfx\\boom" + std::to_string(i) + ".bmp", true});
    rows.push_back({&c.BmpDigit[i], "gfx\\Z" + std::to_string(i) + ".bmp", true});
  }
  const std::vector<CatalogueRow> rest = {
      {&c.BmpDigit[11], "gfx\\Z11.bmp", true},
      {&c.BmpSlash, "gfx\\Z12.bmp", true},
      {&c.BmpPlus, "gfx\\Plu.bmp", true},
      {&c.BmpMinus, "gfx\\Minu.bmp", true},
      {&c.BmpSky, SkyFileName(trackName), false},
      {&c.BmpEnergy, "gfx\\Energy.bmp", true},
      {&c.BmpLapLabel, "gfx\\lap.bmp", true},
      {&c.BmpPosLabel, "gfx\\pos.bmp", true},
      {&c.BmpBestLabel, "gfx\\best.bmp", true},
      {&c.BmpPreviousLabel, "gfx\\Previous.bmp", true},
      {&c.BmpDistanceLabel, "gfx\\Distance.bmp", true},
      {&c.BmpResume, "gfx\\Resume.bmp", true},
      {&c.BmpResumeSel, "gfx\\Resume_M.bmp", true},
      {&c.BmpStart, "gfx\\Start.bmp", true},
      {&c.BmpStartSel, "gfx\\Start_M.bmp", true},
      {&c.BmpOptions, "gfx\\Options.bmp", true},
      {&c.BmpOptionsSel, "gfx\\Options_M.bmp", true},
      {&c.BmpExit, "gfx\\Exit.bmp", true},
      {&c.BmpExitSel, "gfx\\Exit_M.bmp", true},
      {&c.BmpYes, "gfx\\Yes.bmp", true},
      {&c.BmpNo, "gfx\\No.bmp", true},
      {&c.BmpAgain, "gfx\\Again.bmp", true},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

std::vector<CatalogueFile> CatalogueFiles(const std::string& trackName) {
  Catalogue unused;  // the rows need pictures to point at; none is loaded
  std::vector<CatalogueFile> files;
  // Only the name and the flag are copied, so nothing returned refers to the local catalogue once
  // it is gone.
  for (const CatalogueRow& row : CatalogueRows(unused, trackName)) files.push_back({row.file, row.transparent});
  return files;
}

void LoadCatalogue(Catalogue& pictures, const std::string& trackName) {
  // The whole table is built before the first load, so a refused track name raises its error with
  // no picture touched.
  for (CatalogueRow& row : CatalogueRows(pictures, trackName)) {
    row.picture->LoadFromFile(row.file);
    if (row.transparent) row.picture->Transparent = true;
  }
}
