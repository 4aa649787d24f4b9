// The view between two steps: the share of the way by the time since the last
// step, each part across its own wrap, and the last pose itself wherever no
// step leads from one pose to the other.
#include "present/pose_between.h"

#include <gtest/gtest.h>

#include "world/tables.h"

namespace {

ViewPose Racing(int32_t x, int32_t y, int32_t angle) {
  ViewPose p;
  p.posX = x;
  p.posY = y;
  p.angle = angle;
  p.raceActive = true;
  p.race = 1;
  return p;
}

TEST(PoseBetween, TheShareOfTheWayByTheTimeSinceTheLastStep) {
  ViewPose from = Racing(1000, 2000, 100);
  from.horizon = 10;
  from.skyScroll = -100;
  from.jumpHeight = 0;
  ViewPose to = Racing(2000, 1000, 200);
  to.horizon = 30;
  to.skyScroll = -190;
  to.jumpHeight = 20;
  struct Case {
    const char* what;
    ViewPose from, to;
    int64_t elapsedMs, stepMs;
    int32_t x, y, angle, horizon, sky, lift;
  };
  ViewPose nearEdge = Racing(kMapSide - 100, 50, 2040);
  ViewPose overEdge = Racing(100, -50, 8);  // 200 on in x, 100 back in y, 16 on in the heading
  ViewPose skyFrom = from, skyTo = from;
  skyFrom.skyScroll = 2;                                 // before the frame brings it into range ...
  skyTo.skyScroll = -311;                                // ... and the step turns it 7 on from there
  ViewPose unwrapped = Racing(-256, kMapSide + 512, 0);  // the step leaves the camera off the map
  ViewPose wrapped = Racing(kMapSide - 128, 256, 0);
  const Case cases[] = {
      {"halfway", from, to, 25, 50, 1500, 1500, 150, 20, -145, 10},
      {"at the last step: the pose before it", from, to, 0, 50, 1000, 2000, 100, 10, -100, 0},
      {"a whole step on: the last pose", from, to, 50, 50, 2000, 1000, 200, 30, -190, 20},
      {"later still: no further", from, to, 80, 50, 2000, 1000, 200, 30, -190, 20},
      {"before the step: the pose before it", from, to, -5, 50, 1000, 2000, 100, 10, -100, 0},
      {"a third, rounded toward the pose before", from, to, 17, 50, 1340, 1660, 134, 16, -130, 6},
      {"a step of 10 ms", from, to, 5, 10, 1500, 1500, 150, 20, -145, 10},
      {"across the map's edge and the heading's turn", nearEdge, overEdge, 25, 50, kMapSide, 0, 0, 0, 0, 0},
      {"a quarter across them", nearEdge, overEdge, 12, 50, kMapSide - 52, 26, 2043, 0, 0, 0},
      {"the sky across its 320 pixels (the frame shows 5 as -315)", skyFrom, skyTo, 25, 50, 1000, 2000, 100, 10, 5, 0},
      {"a camera the frame wrapped", unwrapped, wrapped, 25, 50, -192, kMapSide + 384, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewPose p = PoseBetween(c.from, c.to, c.elapsedMs, c.stepMs);
    EXPECT_EQ(WrapCoord(p.posX), WrapCoord(c.x));
    EXPECT_EQ(WrapCoord(p.posY), WrapCoord(c.y));
    EXPECT_EQ(p.angle, c.angle);
    EXPECT_EQ(p.horizon, c.horizon);
    EXPECT_EQ(p.skyScroll, c.sky);
    EXPECT_EQ(p.jumpHeight, c.lift);
    EXPECT_EQ(p.raceActive, c.to.raceActive);
    EXPECT_EQ(p.crashed, c.to.crashed);
  }
}

// Where the two poses are not one step apart, the frame shows the last as it is.
TEST(PoseBetween, NoGlideAcrossARaceStartACrashOrAJump) {
  const ViewPose to = Racing(5000, 5000, 300);
  ViewPose menu = Racing(90000, 90000, 1000);
  menu.raceActive = false;
  menu.race = 0;
  ViewPose lastRace = Racing(5100, 5000, 300);  // the grid of the race before, R pressed
  lastRace.race = 0;
  ViewPose wrecked = Racing(5100, 5000, 300);
  wrecked.crashed = true;
  ViewPose crashedTo = to;
  crashedTo.crashed = true;
  const ViewPose far = Racing(5000 + (kMaxGlideCells + 1) * 256, 5000, 300);
  const ViewPose farAcrossTheEdge = Racing(5000 - (kMaxGlideCells + 1) * 256 + kMapSide, 5000, 300);
  const ViewPose nearAcrossTheEdge = Racing(5000 - kMaxGlideCells * 256 + kMapSide, 5000, 300);
  struct Case {
    const char* what;
    ViewPose from, to;
    bool glides;
  };
  const Case cases[] = {
      {"the start of a race from the title menu", menu, to, false},
      {"the start of the next race", lastRace, to, false},
      {"the race's end", to, menu, false},
      {"a crash", Racing(5100, 5000, 300), crashedTo, false},
      {"the wreck's drift", wrecked, crashedTo, true},
      {"a jump further than a step goes", far, to, false},
      {"a jump further than a step goes, across the map's edge", farAcrossTheEdge, to, false},
      {"the longest step, across the map's edge", nearAcrossTheEdge, to, true},
      {"a step", Racing(4000, 5200, 250), to, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Glides(c.from, c.to), c.glides);
    const ViewPose halfway = PoseBetween(c.from, c.to, 25, 50);
    if (c.glides) {
      EXPECT_NE(halfway, c.to);
    } else {
      EXPECT_EQ(halfway, c.to);
    }
  }
  EXPECT_EQ(PoseBetween(Racing(4000, 5000, 300), to, 25, 0), to) << "a step of no length";
}

TEST(PoseBetween, PutIntoAStateOnlyWhatMoves) {
  GameState s;
  s.PosX = 1;
  s.Speed = 77;
  s.RaceActive = true;
  s.Crashed = false;
  ViewPose p = Racing(10, 20, 30);
  p.horizon = 40;
  p.skyScroll = -50;
  p.jumpHeight = 6;
  p.crashed = true;
  PutPose(s, p);
  EXPECT_EQ(ViewPoseOf(s, 1), (ViewPose{10, 20, 30, 40, -50, 6, true, false, 1}));
  EXPECT_EQ(s.Speed, 77);
}

}  // namespace
