// Makers of every picture of the catalogue and of the sky panorama. Each
// returns an RGB picture; transparent ones have kKey as background, and their
// bottom-left pixel is background.
#pragma once

#include <map>
#include <string>

#include "datagen/raster.h"
#include "datagen/track_description.h"

// Head-up display.
Image FigurePicture(char glyph);              // 9 x 13: a digit, '.', ':', '/', '+' or '-'
Image LabelPicture(const std::string& text);  // 8 rows high
Image TachoPicture();                         // the speedometer, a corner gauge for the top-left corner

// The vehicle seen from behind, its shadow and the explosion frames 0..10.
Image PlayerPicture();
// The icon desktop menus show for the game (icon.cpp), 64 x 64.
Image GameIcon();
Image ShadowPicture();
Image BoomPicture(int frame);

// Title screen and buttons.
Image TitlePicture();
Image NoticePicture();
Image ButtonPicture(const std::string& text, int width, bool highlighted);

// The sky panorama: 320 wide, opaque, seamless when repeated, bottom row the
// look's haze. TrackLook{} gives the demo's sky (a meadow at noon).
Image SkyPicture(const TrackLook& look);

// Every picture the game loads for the track, by the file names of the game's
// catalogue ("gfx\\Player.bmp", "Track\\Demoz.bmp"), with whether the game
// draws it transparent.
struct CataloguePicture {
  Image image;
  bool transparent = true;
};
std::map<std::string, CataloguePicture> AllPictures(const std::string& trackName);
