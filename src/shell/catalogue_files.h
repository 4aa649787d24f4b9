// The graphics catalogue's files: which file each picture is loaded from, in
// load order, and the loading itself.
#pragma once

#include <string>
#include <vector>

#include "present/catalogue.h"

// One row of the catalogue: a picture, the file it comes from, and whether
// it is drawn with its transparent colour left out.
struct CatalogueRow {
  TBitmap* picture;
  std::string file;
  bool transparent;
};

// The rows of the given pictures in load order; the sky's file is built from
// the track name.
std::vector<CatalogueRow> CatalogueRows(Catalogue& pictures, const std::string& trackName);

// A catalogue file by itself, without a picture to load it into: what whoever
// writes or checks the data folder needs to know about each row.
struct CatalogueFile {
  std::string file;
  bool transparent;
};

// The files of CatalogueRows for the track, in load order.
std::vector<CatalogueFile> CatalogueFiles(const std::string& trackName);

// The sky panorama's file: "Track\" + track name + "z.bmp"; a name no track
// can have is refused (CheckedTrackName), and with it the whole catalogue.
std::string SkyFileName(const std::string& trackName);

// Loads every row in order. The first file that cannot be opened or holds no
// valid bitmap raises its error there: that row's picture stays empty and the
// rows after it are not loaded.
void LoadCatalogue(Catalogue& pictures, const std::string& trackName);
