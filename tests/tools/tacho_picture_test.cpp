// The speedometer's picture reads as the needle does: its marks lie where the
// needle points at their speeds, the boost range is red from the throttle's
// limit to the top edge, a bezel closes the face along the circle and both
// screen edges, and the needle's olive never occurs in it.
#include <gtest/gtest.h>

#include <cmath>

#include "datagen/pictures.h"
#include "present/hud.h"
#include "race/race_rules.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const Image& Tacho() {
  static const Image img = TachoPicture();
  return img;
}

// The needle's direction at a speed, in 1/256 turns from straight down.
double StepAt(int speed) { return NeedleStepFor(StrideOf(speed)); }

// The pixel at radius r from the corner in the direction `step` (1/256 turns from straight down).
Pixel At(double r, double step) {
  const double a = step * 2 * kPi / 256;
  return Tacho().At(int(std::floor(r * std::sin(a))), int(std::floor(r * std::cos(a))));
}

bool Red(Pixel p) { return PixelRed(p) > 170 && PixelGreen(p) < 120 && PixelBlue(p) < 100; }
bool Ink(Pixel p) { return PixelRed(p) < 60 && PixelGreen(p) < 60 && PixelBlue(p) < 70; }
// The bezel's metal is grey with a cool cast; the face is a warm cream.
bool Metal(Pixel p) { return p != kKey && PixelBlue(p) >= PixelRed(p) && PixelRed(p) > 45; }
bool Face(Pixel p) { return PixelRed(p) > 200 && PixelRed(p) > PixelBlue(p) + 10; }

TEST(TachoPicture, KeepsItsSizeAndTransparentCorner) {
  EXPECT_EQ(Tacho().w, 57);
  EXPECT_EQ(Tacho().h, 57);
  EXPECT_EQ(Tacho().At(0, 56), kKey);
  EXPECT_EQ(Tacho().At(56, 56), kKey);  // beyond the circle
  EXPECT_NE(Tacho().At(0, 0), kKey);
  for (Pixel p : Tacho().px) ASSERT_NE(p, PixelFromColor(clOlive)) << "the needle would not show there";
}

// Every mark of the scale is ink on the needle's own ray for its speed, and
// the face between two marks is clear. Marks come every 50, long ones every
// 100; the last, at 350, runs too close along the top edge to show.
TEST(TachoPicture, MarksLieWhereTheNeedlePointsAtTheirSpeeds) {
  int marks = 0;
  for (int speed = 50; StepAt(speed) < 60; speed += 50, ++marks) {
    SCOPED_TRACE(speed);
    EXPECT_TRUE(Ink(At(47.5, StepAt(speed))));
    EXPECT_EQ(Ink(At(42.5, StepAt(speed))), speed % 100 == 0) << "long marks every 100 only";
    const double between = (StepAt(speed) + StepAt(speed - 50)) / 2;
    EXPECT_FALSE(Ink(At(46.5, between))) << "between the marks, at step " << between;
  }
  EXPECT_EQ(marks, 6);
}

TEST(TachoPicture, TheBoostRangeIsRedFromTheThrottleLimitToTheTopEdge) {
  const double from = StepAt(kThrottleLimit);
  // Nothing red on the way up to the throttle's limit.
  for (int y = 0; y < Tacho().h; ++y)
    for (int x = 0; x < Tacho().w; ++x) {
      const double step = std::atan2(x + 0.5, y + 0.5) * 256 / (2 * kPi);
      if (step < from - 0.5) {
        ASSERT_FALSE(Red(Tacho().At(x, y))) << x << "," << y;
      }
    }
  // Red from there on, along the outside of the scale, up to the row below the top bezel.
  for (double step = from + 0.5; step < 60; step += 0.5) {
    const Pixel p = At(47.5, step);
    EXPECT_TRUE(Red(p) || Ink(p)) << "step " << step;
  }
  int redUnderTheTopEdge = 0;
  for (int x = 40; x < 50; ++x) redUnderTheTopEdge += Red(Tacho().At(x, 4));
  EXPECT_GT(redUnderTheTopEdge, 3);
}

TEST(TachoPicture, ABezelRunsAlongTheCircleAndBothScreenEdges) {
  for (double step = 4; step <= 60; step += 2) EXPECT_TRUE(Metal(At(53.5, step))) << "the circle at step " << step;
  for (int along = 9; along <= 50; ++along)
    for (int across = 0; across < 3; ++across) {
      EXPECT_TRUE(Metal(Tacho().At(across, along))) << "left edge " << across << "," << along;
      EXPECT_TRUE(Metal(Tacho().At(along, across))) << "top edge " << along << "," << across;
    }
  // Inside them the face.
  EXPECT_TRUE(Face(Tacho().At(20, 22)));
  EXPECT_TRUE(Face(Tacho().At(6, 25)));
  EXPECT_TRUE(Face(Tacho().At(25, 6)));
}

}  // namespace
