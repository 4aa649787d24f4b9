// The frame composer: ground, sky with its scroll corrections, the overlay
// table, and the vehicle, shadow or explosion by the crash count.
#include "present/frame_composer.h"
#include "present/present_fixture.h"

namespace {

// Values from -320 to 0 stay as they are; above that 320 is taken off, below it 320 is added, once
// only. So 330 becomes 10 and -641 becomes -321, both still out of range until another call.
TEST(SkyScroll, OneCorrectionEachWayPerFrame) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {5, -315},  {-321, -1},   {-320, -320},
                                               {330, 10}, {10, -310}, {-640, -320}, {-641, -321}};
  for (auto [in, out] : cases) EXPECT_EQ(SkyScrollInRange(in), out) << in;
}

TEST_F(Frame, TheSkyRepeatsSideBySideAndAFarScrollLeavesGroundAtTheLeft) {
  s.SkyScroll = 330;
  Paint();
  // Painting writes the corrected scroll back into the state, so a second Paint would start from
  // 10 and not from 330.
  EXPECT_EQ(s.SkyScroll, 10);
  EXPECT_EQ(At(9, 0), kGround) << "the strip left of the first copy shows the ground";
  EXPECT_EQ(At(10, 0), kSky);
  EXPECT_EQ(At(319, 39), kSky);
  EXPECT_EQ(At(100, 40), kGround) << "below the sky picture";
  // Already in range, so it is not corrected: the copies cover columns -200 to 119 and 120 to 439,
  // and the seam falls inside the surface.
  s.SkyScroll = -200;
  Paint();
  EXPECT_EQ(At(0, 0), kSky);
  EXPECT_EQ(At(119, 0), kSky) << "first copy ends at 119";
  EXPECT_EQ(At(120, 0), kSky) << "second copy starts at 120";
}

// The ground is shown wherever the sky leaves the surface open, whatever the
// sky's size, scroll or transparency: nothing of the picture before survives.
TEST_F(Frame, TheGroundShowsWhereverTheSkyLeavesTheSurfaceOpen) {
  struct Case {
    int w, h;
    bool transparent;
    int32_t scroll;
  };
  const Case cases[] = {
      {320, 40, false, 0},   {320, 40, false, -320}, {320, 40, false, 330}, {320, 40, false, -100},
      {160, 40, false, 0},   {159, 40, false, 0},    {100, 60, false, -50}, {320, 40, true, -100},
      {700, 300, false, -5}, {320, 240, false, 0},   {320, 239, false, -1},
  };
  const Pixel kBefore = 0xFF00FF;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << (c.transparent ? " transparent" : "") << ", scroll "
                                      << c.scroll);
    pictures.BmpSky = Solid(c.w, c.h, kSky);
    pictures.BmpSky.Transparent = c.transparent;  // a picture of one colour leaves out all of it
    s.SkyScroll = c.scroll;
    const TDeviceContext dc = canvas.Handle();
    // Fills the surface with a colour that the check below accepts nowhere, so a pixel that
    // neither sky nor ground painted is found.
    FillRect(dc, 0, 0, dc.width, dc.height, kBefore);
    Paint();
    // Taken after Paint, because the correction may have moved the scroll. Two copies side by side
    // cover left up to, but not including, right. At scroll 0 a width of 160 fills all 320
    // columns, while 159 ends at column 317 and leaves 318 and 319 to the ground.
    const int64_t left = s.SkyScroll, right = left + 2 * int64_t(c.w);
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool sky = !c.transparent && y < c.h && x >= left && x < right;
        ASSERT_EQ(At(x, y), sky ? kSky : kGround) << x << "," << y;
      }
    }
  }
}

TEST_F(Frame, TheOverlayLaysHighlightsOverTheirButtons) {
  pictures.BmpStart = Solid(10, 10, 0x111111);
  pictures.BmpStartSel = Solid(10, 10, 0x222222);
  pictures.BmpExit = Solid(10, 10, 0x333333);
  pictures.BmpTitle = Solid(10, 10, 0x444444);
  pictures.BmpNotice = Solid(10, 10, 0x555555);
  s.ShowStart = s.ShowStartSel = true;
  s.ShowExit = true;
  Paint();
  // Button and highlight share this place and both flags are set, so the colour seen tells which
  // was drawn later.
  EXPECT_EQ(At(92, 84), 0x222222u);
  EXPECT_EQ(At(100, 164), 0x333333u);
  EXPECT_EQ(At(40, 5), kSky) << "no title without its flag";
  s.ShowStart = false;
  s.ShowTitle = true;
  Paint();
  // The highlight follows its own flag and does not need the button's.
  EXPECT_EQ(At(92, 84), 0x222222u) << "the highlight alone";
  EXPECT_EQ(At(40, 5), 0x444444u);
  EXPECT_EQ(At(40, 210), 0x555555u);
}

TEST_F(Frame, TheVehicleShadowOrExplosionByTheCrashCount) {
  struct Case {
    bool crashed;
    int32_t frame, jump;
    bool vehicle;
    int boom;  // -1: none
  };
  // While crashed, frames 0 to 10 show the explosion picture of that number, frames 11 to 39 show
  // neither it nor the vehicle, and from 40 the vehicle is back although Crashed is still set.
  // Both sides of each change are in the table.
  const Case cases[] = {{false, 0, 0, true, -1},  {false, 7, 50, true, -1}, {true, 0, 0, false, 0},
                        {true, 10, 0, false, 10}, {true, 11, 0, false, -1}, {true, 39, 0, false, -1},
                        {true, 40, 0, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crashed " << c.crashed << " frame " << c.frame);
    s.RaceActive = true;
    s.Crashed = c.crashed;
    s.AnimFrame = c.frame;
    s.JumpHeight = c.jump;
    Paint();
    // The shadow is looked for at the same place whatever the jump, while the vehicle rises by its
    // height: a jump of 50 moves the checked pixel from row 180 to row 130.
    EXPECT_EQ(At(131, 210) == kShadow, c.vehicle);
    EXPECT_EQ(At(117, 180 - c.jump) == kPlayer, c.vehicle);
    if (c.jump > 0) {
      EXPECT_NE(At(117, 180), kPlayer) << "lifted by the jump";
    }
    if (c.boom >= 0) {
      EXPECT_EQ(At(110, 150), BoomColour(c.boom));
    } else {
      // No explosion is expected, so the pixel must match none of the eleven pictures' colours,
      // not just that of the current frame.
      for (int i = 0; i < 11; ++i) EXPECT_NE(At(110, 150), BoomColour(i));
    }
  }
}

TEST_F(Frame, OutsideARaceNeitherVehicleNorDisplay) {
  s.RaceActive = false;
  // Crashed at frame 3 would show an explosion during a race, so the bare ground at (110, 150) is
  // owed to RaceActive alone.
  s.Crashed = true;
  s.AnimFrame = 3;
  Paint();
  EXPECT_EQ(At(131, 210), kGround);
  EXPECT_EQ(At(110, 150), kGround);
  EXPECT_EQ(At(80, 14), kSky) << "no energy bar";
  EXPECT_EQ(s.GapText, "") << "the display fills its texts only when drawn";
}

}  // namespace
