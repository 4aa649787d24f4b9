// The generated pictures fit the 320 x 240 frame where the game draws them:
// sizes, centring, labels clear of the figures beside them, transparency that
// leaves out only the background, a seamless sky over the haze band.
#include <gtest/gtest.h>

#include <cmath>

#include "datagen/ground_palette.h"
#include "datagen_fixture.h"

namespace {

using namespace datagen_fixture;

const Image& Pic(const std::string& file) { return Pictures().at(std::string("gfx\\").append(file)).image; }

// "Z3.bmp" and the like, built without a literal + temporary (GCC 12 warns there).
std::string Numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  s += ".bmp";
  return s;
}

// Bounding box of the drawn (non-background) pixels, in screen coordinates.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box Drawn(const Image& img, int x, int y) {
  Box b;
  for (int j = 0; j < img.h; ++j)
    for (int i = 0; i < img.w; ++i)
      if (img.At(i, j) != kKey) {
        b.x0 = std::min(b.x0, x + i);
        b.y0 = std::min(b.y0, y + j);
        b.x1 = std::max(b.x1, x + i);
        b.y1 = std::max(b.y1, y + j);
      }
  return b;
}

int DrawnCount(const Image& img) {
  int n = 0;
  for (Pixel p : img.px) n += p != kKey;
  return n;
}

TEST(PictureLayoutTest, TransparentPicturesHaveTheirBackgroundInTheCornerAndNowhereInTheDrawing) {
  for (const auto& [name, pic] : Pictures()) {
    if (!pic.transparent) continue;
    const Image& img = pic.image;
    EXPECT_EQ(img.At(0, img.h - 1), kKey) << name;
    EXPECT_GT(DrawnCount(img), img.w * img.h / 40) << name;
    // No pink fringe: a drawn pixel close to the key would show as a stray dot.
    for (Pixel p : img.px) {
      if (p == kKey) continue;
      int d = std::abs(PixelRed(p) - 255) + PixelGreen(p) + std::abs(PixelBlue(p) - 255);
      ASSERT_GT(d, 60) << name;
    }
  }
}

// Where each picture is drawn and the part of the frame it must keep to.
struct Placement {
  const char* file;
  int x, y;
  Box allowed;
};

TEST(PictureLayoutTest, EachPictureKeepsToItsPlaceOnTheScreen) {
  const std::vector<Placement> table = {
      {"Player.bmp", 117, 180, {100, 170, 219, 239}},
      {"Schatten.bmp", 131, 210, {120, 200, 199, 239}},
      {"Plinor.bmp", 40, 5, {30, 0, 289, 83}},        // above the Start button at y 84
      {"(c).bmp", 40, 210, {40, 206, 279, 239}},      // below the Exit button
      {"Energy.bmp", 80, 3, {80, 0, 179, 10}},        // the energy bar begins at row 11
      {"best.bmp", 80, 23, {80, 18, 149, 36}},        // the race clock begins at row 37
      {"pos.bmp", 190, 5, {185, 0, 232, 19}},         // the place figures begin at row 20
      {"Distance.bmp", 80, 52, {75, 44, 149, 70}},    // the gap's sign stands at x 150
      {"Previous.bmp", 220, 44, {215, 32, 319, 56}},  // the previous lap time begins at row 57
      {"lap.bmp", 235, 5, {230, 0, 264, 17}},         // the lap figure stands at x 265
      {"Tacho.bmp", 0, 0, {0, 0, 58, 58}},
  };
  for (const Placement& p : table) {
    Box b = Drawn(Pic(p.file), p.x, p.y);
    EXPECT_GE(b.x0, p.allowed.x0) << p.file;
    EXPECT_GE(b.y0, p.allowed.y0) << p.file;
    EXPECT_LE(b.x1, p.allowed.x1) << p.file;
    EXPECT_LE(b.y1, p.allowed.y1) << p.file;
  }
  // Vehicle and shadow centred on x = 160; the vehicle about 86 wide.
  Box car = Drawn(Pic("Player.bmp"), 117, 180), shadow = Drawn(Pic("Schatten.bmp"), 131, 210);
  EXPECT_NEAR((car.x0 + car.x1) / 2.0, 160, 1.5);
  EXPECT_NEAR((shadow.x0 + shadow.x1) / 2.0, 160, 1.5);
  EXPECT_GE(car.x1 - car.x0 + 1, 80);
  EXPECT_GE(Drawn(Pic("Plinor.bmp"), 40, 5).x1 - 40, 200);
}

TEST(PictureLayoutTest, ButtonsAreCentredAndTheirHighlightsCoverThemClearly) {
  struct Button {
    const char* name;
    int x, y;
  };
  for (const Button& b : {Button{"Start", 92, 84}, Button{"Options", 111, 124}, Button{"Exit", 100, 164}}) {
    const Image& plain = Pic(std::string(b.name) + ".bmp");
    const Image& lit = Pic(std::string(b.name) + "_M.bmp");
    EXPECT_EQ(b.x + plain.w / 2, 160) << b.name;
    EXPECT_EQ(lit.w, plain.w) << b.name;
    EXPECT_EQ(lit.h, plain.h) << b.name;
    EXPECT_LE(plain.h, 38) << b.name;  // the next button is 40 rows lower
    int differing = 0;
    for (size_t i = 0; i < plain.px.size(); ++i) differing += plain.px[i] != kKey && lit.px[i] != plain.px[i];
    EXPECT_GT(differing, DrawnCount(plain) * 8 / 10) << b.name;
  }
}

TEST(PictureLayoutTest, FiguresFitTheTenPixelPitch) {
  std::vector<std::string> files = {"Z10.bmp", "Z11.bmp", "Z12.bmp", "Plu.bmp", "Minu.bmp"};
  for (int i = 0; i <= 9; ++i) files.push_back(Numbered("Z", i));
  for (const std::string& f : files) {
    const Image& img = Pic(f);
    EXPECT_LT(img.w, 10) << f;
    EXPECT_GE(img.h, 12) << f;
    EXPECT_LE(img.h, 14) << f;
  }
  // The gap's sign at x 150 stays clear of its first figure at x 160.
  EXPECT_LE(Drawn(Pic("Plu.bmp"), 150, 52).x1, 159);
}

TEST(PictureLayoutTest, TheExplosionGrowsThenFades) {
  std::vector<int> width, count;
  for (int i = 0; i <= 10; ++i) {
    const Image& img = Pic(Numbered("boom", i));
    Box b = Drawn(img, 110, 150);
    EXPECT_GE(b.x0, 110);
    EXPECT_LE(b.x1, 215);
    EXPECT_LE(b.y1, 239);
    width.push_back(b.x1 - b.x0);
    count.push_back(DrawnCount(img));
  }
  EXPECT_LT(width[0], width[5]);
  EXPECT_LE(width[5], width[10] + 4);
  EXPECT_LT(count[10], count[5] / 2);
}

TEST(PictureLayoutTest, TheSkyCoversTheHazeBandJoinsWithoutSeamAndEndsInTheHaze) {
  const CataloguePicture& pic = Pictures().at("Track\\Demoz.bmp");
  const Image& sky = pic.image;
  EXPECT_FALSE(pic.transparent);
  EXPECT_EQ(sky.w, 320);
  EXPECT_GE(sky.h, 82);  // with Horizon -40 the ground's rows 0..81 are the haze
  EXPECT_LE(sky.h, 90);
  for (int x = 0; x < sky.w; ++x) ASSERT_EQ(sky.At(x, sky.h - 1), kHazeColour) << x;
  EXPECT_EQ(GroundPalette()[pal::kHaze], kHazeColour);
  // The join (column 319 next to column 0) is no sharper than the columns inside.
  auto step = [&](int a, int b) {
    long d = 0;
    for (int y = 0; y < sky.h; ++y) {
      Pixel p = sky.At(a, y), q = sky.At(b, y);
      d += std::abs(PixelRed(p) - PixelRed(q)) + std::abs(PixelGreen(p) - PixelGreen(q)) +
           std::abs(PixelBlue(p) - PixelBlue(q));
    }
    return d;
  };
  long inside = 0;
  for (int x = 1; x < sky.w; ++x) inside = std::max(inside, step(x - 1, x));
  EXPECT_LE(step(319, 0), inside);
}

}  // namespace
