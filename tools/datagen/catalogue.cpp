// The whole picture catalogue by the names the game loads, each made by its
// maker, with the transparent background guaranteed in the bottom-left corner.
#include <string>

#include "datagen/pictures.h"

namespace {

void Add(std::map<std::string, CataloguePicture>& all, const std::string& file, Image img, bool transparent = true) {
  // The game takes the bottom-left pixel's colour as the transparent colour. An
  // outline pixel that reached that corner would make every outline pixel vanish,
  // so the corner is always background.
  if (transparent) img.Ref(0, img.h - 1) = kKey;
  std::string name = "gfx\\";
  name += file;
  all[name] = {std::move(img), transparent};
}

}  // namespace

std::map<std::string, CataloguePicture> AllPictures() {
  std::map<std::string, CataloguePicture> all;
  Add(all, "Player.bmp", PlayerPicture());
  Add(all, "Schatten.bmp", ShadowPicture());
  Add(all, "Plinor.bmp", TitlePicture());
  Add(all, "(c).bmp", NoticePicture());
  Add(all, "Tacho.bmp", TachoPicture());
  for (int i = 0; i <= 10; ++i) Add(all, std::string("boom").append(std::to_string(i)).append(".bmp"), BoomPicture(i));
  for (int i = 0; i <= 9; ++i) Add(all, std::string("Z").append(std::to_string(i)).append(".bmp"), FigurePicture(char('0' + i)));
  Add(all, "Z10.bmp", FigurePicture('.'));
  Add(all, "Z11.bmp", FigurePicture(':'));
  Add(all, "Z12.bmp", FigurePicture('/'));
  Add(all, "Plu.bmp", FigurePicture('+'));
  Add(all, "Minu.bmp", FigurePicture('-'));
  Add(all, "Energy.bmp", LabelPicture("ENERGY"));
  Add(all, "lap.bmp", LabelPicture("LAP"));
  Add(all, "pos.bmp", LabelPicture("POS"));
  Add(all, "best.bmp", LabelPicture("TIME"));
  Add(all, "Previous.bmp", LabelPicture("PREVIOUS"));
  Add(all, "Distance.bmp", LabelPicture("GAP"));
  // Buttons: widths that centre them on x = 160 at their fixed places.
  Add(all, "Start.bmp", ButtonPicture("START", 136, false));
  Add(all, "Start_M.bmp", ButtonPicture("START", 136, true));
  Add(all, "Options.bmp", ButtonPicture("OPTIONS", 98, false));
  Add(all, "Options_M.bmp", ButtonPicture("OPTIONS", 98, true));
  Add(all, "Exit.bmp", ButtonPicture("EXIT", 120, false));
  Add(all, "Exit_M.bmp", ButtonPicture("EXIT", 120, true));
  Add(all, "Resume.bmp", ButtonPicture("RESUME", 120, false));
  Add(all, "Resume_M.bmp", ButtonPicture("RESUME", 120, true));
  Add(all, "Yes.bmp", ButtonPicture("YES", 80, false));
  Add(all, "No.bmp", ButtonPicture("NO", 80, false));
  Add(all, "Again.bmp", ButtonPicture("AGAIN", 120, false));
  all["Track\\Demoz.bmp"] = {SkyPicture(), false};
  return all;
}
