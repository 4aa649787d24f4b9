// The whole picture catalogue. The game's own table names every file and says
// whether it is drawn transparent; here each of its pictures gets its maker,
// with the transparent background guaranteed in the bottom-left corner.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "datagen/pictures.h"
#include "shell/catalogue_files.h"

namespace {

// The maker of one picture of the game's catalogue.
struct Maker {
  const TBitmap* picture;
  std::function<Image()> make;
};

std::vector<Maker> Makers(const Catalogue& c) {
  std::vector<Maker> makers = {
      {&c.BmpPlayer, PlayerPicture},
      {&c.BmpShadow, ShadowPicture},
      {&c.BmpTitle, TitlePicture},
      {&c.BmpNotice, NoticePicture},
      {&c.BmpTacho, TachoPicture},
      {&c.BmpDigit[10], [] { return FigurePicture('.'); }},
      {&c.BmpDigit[11], [] { return FigurePicture(':'); }},
      {&c.BmpSlash, [] { return FigurePicture('/'); }},
      {&c.BmpPlus, [] { return FigurePicture('+'); }},
      {&c.BmpMinus, [] { return FigurePicture('-'); }},
      {&c.BmpSky, [] { return SkyPicture(TrackLook{}); }},
      {&c.BmpEnergy, [] { return LabelPicture("ENERGY"); }},
      {&c.BmpLapLabel, [] { return LabelPicture("LAP"); }},
      {&c.BmpPosLabel, [] { return LabelPicture("POS"); }},
      {&c.BmpBestLabel, [] { return LabelPicture("TIME"); }},
      {&c.BmpPreviousLabel, [] { return LabelPicture("PREVIOUS"); }},
      {&c.BmpDistanceLabel, [] { return LabelPicture("GAP"); }},
      // Buttons: widths that centre them on x = 160 at their fixed places.
      {&c.BmpStart, [] { return ButtonPicture("START", 136, false); }},
      {&c.BmpStartSel, [] { return ButtonPicture("START", 136, true); }},
      {&c.BmpOptions, [] { return ButtonPicture("OPTIONS", 98, false); }},
      {&c.BmpOptionsSel, [] { return ButtonPicture("OPTIONS", 98, true); }},
      {&c.BmpExit, [] { return ButtonPicture("EXIT", 120, false); }},
      {&c.BmpExitSel, [] { return ButtonPicture("EXIT", 120, true); }},
      {&c.BmpResume, [] { return ButtonPicture("RESUME", 120, false); }},
      {&c.BmpResumeSel, [] { return ButtonPicture("RESUME", 120, true); }},
      {&c.BmpYes, [] { return ButtonPicture("YES", 80, false); }},
      {&c.BmpNo, [] { return ButtonPicture("NO", 80, false); }},
      {&c.BmpAgain, [] { return ButtonPicture("AGAIN", 120, false); }},
  };
  for (int i = 0; i <= 10; ++i) makers.push_back({&c.BmpBoom[size_t(i)], [i] { return BoomPicture(i); }});
  for (int i = 0; i <= 9; ++i) makers.push_back({&c.BmpDigit[size_t(i)], [i] { return FigurePicture(char('0' + i)); }});
  return makers;
}

}  // namespace

std::map<std::string, CataloguePicture> AllPictures(const std::string& trackName) {
  Catalogue slots;  // only the rows' places matter: they tell which picture a file holds
  const std::vector<Maker> makers = Makers(slots);
  std::map<std::string, CataloguePicture> all;
  for (const CatalogueRow& row : CatalogueRows(slots, trackName)) {
    const Maker* maker = nullptr;
    for (const Maker& m : makers)
      if (m.picture == row.picture) maker = &m;
    if (maker == nullptr) throw std::logic_error("no maker for the catalogue's " + row.file);
    Image img = maker->make();
    // The game takes the bottom-left pixel's colour as the transparent colour. An
    // outline pixel that reached that corner would make every outline pixel vanish,
    // so the corner is always background.
    if (row.transparent) img.Ref(0, img.h - 1) = kKey;
    all[row.file] = {std::move(img), row.transparent};
  }
  return all;
}
