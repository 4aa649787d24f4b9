// Ghosts in the picture: the projection with the ground's own camera on a
// table of places (ahead near and far, to either side, behind, across the
// map's wrap, beyond the ground's ends), the translucent drawing, and their
// place in the frame: in a race only, under the player's vehicle.
#include <gtest/gtest.h>

#include "present/frame_composer.h"
#include "present/ghost_view.h"
#include "present_fixture.h"
#include "world/tables.h"

namespace {

class GhostProjection : public ::testing::Test {
protected:
  static void SetUpTestSuite() { BuildTables(); }
};

// The pose whose picture's foot lies at (x, y) with the ghost heading `angle`.
GhostPose FootAt(int64_t x, int64_t y, int32_t angle = 0) {
  return PoseOf(int32_t(x - int64_t(kPictureAheadSubUnits) * CosTab[angle] / 256),
                int32_t(y - int64_t(kPictureAheadSubUnits) * SinTab[angle] / 256), angle, 0);
}

TEST_F(GhostProjection, TheGhostSitsWhereTheGroundCasterPaintsItsPlace) {
  constexpr int32_t kPictureWidth = 86, kPictureHeight = 58;  // the player's picture
  // Camera at (100000, 100000) with heading 0 unless a case says otherwise; the
  // foot `steps` ground steps out along the ray of screen column `column`.
  const struct {
    const char* what;
    int32_t camX, camY, angle, horizon;
    GhostPose ghost;
    bool visible;
    int32_t column, row, width, height;
  } cases[] = {
      {"ahead at 2 cells: the ground row of step 2, over three times the size", 100000, 100000, 0, -40,
       FootAt(100000 + 2 * 256, 100000), true, 160, 1000 / 2 + 80, 86 * 6480 / 2048, 58 * 6480 / 2048},
      {"ahead at 10 cells", 100000, 100000, 0, -40, FootAt(100000 + 10 * 256, 100000), true, 160, 180, 54, 36},
      {"ahead at 100 cells, small near the horizon", 100000, 100000, 0, -40, FootAt(100000 + 100 * 256, 100000), true,
       160, 90, 5, 3},
      {"at the far end of the ground, 511 cells", 100000, 100000, 0, -40, FootAt(100000 + 511 * 256, 100000), true, 160,
       81, 1, 1},
      {"a step beyond the far end", 100000, 100000, 0, -40, FootAt(100000 + 513 * 256, 100000), false, 0, 0, 0, 0},
      {"nearer than the ground's first step", 100000, 100000, 0, -40, FootAt(100000 + 200, 100000), false, 0, 0, 0, 0},
      {"behind the camera", 100000, 100000, 0, -40, FootAt(100000 - 10 * 256, 100000), false, 0, 0, 0, 0},
      {"beside the camera, a quarter turn off", 100000, 100000, 0, -40, FootAt(100000, 100000 + 10 * 256), false, 0, 0,
       0, 0},
      {"to the right: on the ray of column 240, 10 steps out", 100000, 100000, 0, -40,
       FootAt(100000 + 10 * CosTab[80], 100000 + 10 * SinTab[80]), true, 240, 180, 54, 36},
      {"to the left: column 60", 100000, 100000, 0, -40,
       FootAt(100000 + 10 * CosTab[2048 - 100], 100000 + 10 * SinTab[2048 - 100]), true, 60, 180, 54, 36},
      {"off the screen's edge but in front: its column beyond 319", 100000, 100000, 0, -40,
       FootAt(100000 + 10 * CosTab[256], 100000 + 10 * SinTab[256]), true, 416, 180, 54, 36},
      {"heading south (512): ahead is +Y", 100000, 100000, 512, -40, FootAt(100000, 100000 + 10 * 256, 512), true, 160,
       180, 54, 36},
      {"across the wrap in x: the map's edge between camera and ghost", 262000, 5000, 0, -40,
       FootAt(262000 + 20 * 256 - kMapSide, 5000), true, 160, 130, 27, 18},
      {"across the wrap in y, looking north (1536)", 3000, 1000, 1536, -40,
       FootAt(3000, 1000 - 40 * 256 + kMapSide, 1536), true, 160, 105, 13, 9},
      {"across the wrap, behind: hidden, ahead only a thousand cells on round the map", 262000, 5000, 0, -40,
       FootAt(262000 - 20 * 256, 5000), false, 0, 0, 0, 0},
      {"the horizon moves the ghost with the ground", 100000, 100000, 0, 0, FootAt(100000 + 10 * 256, 100000), true,
       160, 220, 54, 36},
      {"the player's own pose covers the player's picture", 100000, 100000, 0, -40, PoseOf(100000, 100000, 0, 0), true,
       160, 238, 86, 58},
  };
  for (const auto& c : cases) {
    const GhostSprite s = ProjectGhost(c.camX, c.camY, c.angle, c.horizon, c.ghost, kPictureWidth, kPictureHeight);
    EXPECT_EQ(s.visible, c.visible) << c.what;
    if (!c.visible || !s.visible) continue;
    EXPECT_EQ(s.column, c.column) << c.what;
    EXPECT_EQ(s.row, c.row) << c.what;
    EXPECT_EQ(s.width, c.width) << c.what;
    EXPECT_EQ(s.height, c.height) << c.what;
  }
}

// (Columns whose rays no neighbour runs parallel to: the truncated tables make
// a few pairs parallel, such as headings 2047 and 0, and then the longer ray
// takes the ghost.)
TEST_F(GhostProjection, AtEveryWholeStepTheRowIsTheGroundsOwnFromProjTab) {
  for (int32_t column : {0, 100, 160, 317})
    for (int32_t step : {7, 8, 50, 251, 334, 501, 511}) {
      const int32_t r = (column - 160) & 2047;
      const GhostSprite s = ProjectGhost(
          50000, 70000, 0, -40, FootAt(50000 + int64_t(step) * CosTab[r], 70000 + int64_t(step) * SinTab[r]), 86, 58);
      ASSERT_TRUE(s.visible) << column << " " << step;
      EXPECT_EQ(s.column, column) << step;
      EXPECT_EQ(s.row, ProjTab[step - 1] - 40) << column << " " << step;
    }
}

TEST_F(GhostProjection, TheSizeShrinksWithTheDistance) {
  int32_t before = 1 << 30;
  for (int32_t cells = 2; cells < 512; cells += 15) {
    const GhostSprite s = ProjectGhost(0, 0, 0, -40, FootAt(cells * 256, 0), 86, 58);
    ASSERT_TRUE(s.visible) << cells;
    EXPECT_LE(s.width, before) << cells;
    EXPECT_GE(s.width, 1) << cells;
    before = s.width;
  }
  // A jump lifts the picture by its lift at the distance's scale.
  GhostPose jumping = FootAt(10 * 256, 0);
  jumping.lift = 50;
  EXPECT_EQ(ProjectGhost(0, 0, 0, -40, jumping, 86, 58).lift, 50 * 6480 / 10240);
}

GhostPicture Block(int w, int h, Pixel colour) {
  return {w, h, std::vector<Pixel>(size_t(w * h), colour), std::vector<uint8_t>(size_t(w * h), 1)};
}

TEST_F(GhostProjection, AGhostIsAnEvenMixOverTheFrameAndTheNearerLiesOnTop) {
  TCanvas canvas(320, 240);
  FillRect(canvas.Handle(), 0, 0, 320, 240, 0x204060);
  const GhostPicture red = Block(86, 58, 0xFF0000), green = Block(86, 58, 0x00FF00);
  // The near ghost first in the list: it is drawn last all the same.
  const GhostDraw ghosts[] = {{PoseOf(100000, 100000, 0, 0), &red}, {FootAt(100000 + 20 * 256, 100000), &green}};
  DrawGhosts(canvas, 100000, 100000, 0, -40, ghosts);
  // The near one where the player's picture lies, (117, 180) .. (202, 237).
  EXPECT_EQ(canvas.At(117, 180), 0x8F2030u);
  EXPECT_EQ(canvas.At(202, 237), 0x8F2030u);
  EXPECT_EQ(canvas.At(116, 200), 0x204060u);
  EXPECT_EQ(canvas.At(203, 200), 0x204060u);
  EXPECT_EQ(canvas.At(160, 238), 0x204060u);
  // The far one, 20 cells out on row 130 and 27 wide, mostly under the near one
  // but for its top rows, above the near one's.
  EXPECT_EQ(canvas.At(160, 125), 0x109F30u);
  EXPECT_EQ(canvas.At(160, 131), 0x204060u);
}

TEST_F(GhostProjection, APictureLeavesOutItsTransparentPixels) {
  TCanvas canvas(320, 240);
  GhostPicture ring = Block(3, 3, 0xFFFFFF);
  ring.opaque[4] = 0;  // the middle
  // Drawn 3 x 3 at its own scale: at the player's place, 3 wide and 3 high.
  const GhostDraw ghost[] = {{PoseOf(0, 0, 0, 0), &ring}};
  DrawGhosts(canvas, 0, 0, 0, -40, ghost);
  EXPECT_EQ(canvas.At(159, 235), 0x7F7F7Fu);
  EXPECT_EQ(canvas.At(160, 236), 0x000000u);
  EXPECT_EQ(canvas.At(161, 237), 0x7F7F7Fu);
}

TEST_F(GhostProjection, TheBestLapsColourIsItsOwn) {
  TBitmap player = Solid(4, 2, 0xD01010);
  const GhostPicture rival = RivalGhostPicture(player), best = BestLapGhostPicture(player);
  ASSERT_EQ(rival.width, 4);
  ASSERT_EQ(best.height, 2);
  EXPECT_EQ(rival.pixels[0], 0xD01010u);
  const Pixel blue = best.pixels[0];
  EXPECT_GT(PixelBlue(blue), PixelRed(blue));
  EXPECT_GT(PixelGreen(blue), PixelRed(blue));
}

using GhostFrame = Frame;

TEST_F(GhostFrame, GhostsLieUnderTheVehicleInARaceAndNowhereElse) {
  const GhostPicture look = Block(86, 58, 0x00FF00);
  s.PosX = s.PosY = 100000;
  s.Angle = 0;
  s.Horizon = -40;
  const GhostDraw ghost[] = {{PoseOf(100000, 100000, 0, 0), &look}};
  auto compose = [&] {
    const FramePrep prep = PrepareFrame(s, maps);
    ComposeFrame(canvas, dib, s, pictures, maps, prep, ghost);
  };
  s.RaceActive = false;
  compose();
  EXPECT_EQ(At(180, 230), kGround) << "no ghost in the title menu";
  s.RaceActive = true;
  compose();
  EXPECT_EQ(At(180, 230), Pixel(0x038203));
  EXPECT_EQ(At(120, 185), kPlayer) << "the vehicle over the ghost";
  EXPECT_EQ(At(135, 211), kShadow) << "its shadow too";
}

}  // namespace
