// The graphics catalogue: the 49 pictures the game loads at start-up, as one value
// that frames are composed from. Their files and the loading are the window's (shell/catalogue_files.h).
#pragma once

#include <array>

#include "platform/bitmap.h"

struct Catalogue {
  TBitmap BmpPlayer;
  TBitmap BmpShadow;
  TBitmap BmpTitle;
  TBitmap BmpNotice;
  TBitmap BmpTacho;
  std::array<TBitmap, 11> BmpBoom;   // explosion frames 0 .. 10
  std::array<TBitmap, 12> BmpDigit;  // 0 .. 9, 10 the separator, 11 not drawn
  TBitmap BmpSlash;
  TBitmap BmpPlus;
  TBitmap BmpMinus;
  TBitmap BmpSky;  // the track's sky panorama; the only opaque picture
  TBitmap BmpEnergy;
  TBitmap BmpLapLabel;
  TBitmap BmpPosLabel;
  TBitmap BmpBestLabel;
  TBitmap BmpPreviousLabel;
  TBitmap BmpDistanceLabel;
  TBitmap BmpResume;
  TBitmap BmpResumeSel;
  TBitmap BmpStart;
  TBitmap BmpStartSel;
  TBitmap BmpOptions;
  TBitmap BmpOptionsSel;
  TBitmap BmpExit;
  TBitmap BmpExitSel;
  TBitmap BmpYes;
  TBitmap BmpNo;
  TBitmap BmpAgain;
};
