// The head-up display: the energy bar's rows, the digit rows glyph by glyph,
// texts filled with zeros, the lap counter and the needle's tip.
#include "present/hud.h"
#include "platform/errors.h"
#include "present/present_fixture.h"
#include "world/tables.h"

namespace {

constexpr Pixel kOrange = 0xFF8000;  // the fill's rows 13 and 15
constexpr Pixel kSilver = 0xC0C0C0;  // the frame's rows 13 and 15

class Hud : public Frame {
protected:
  Hud() { s.RaceActive = true; }
};

TEST_F(Hud, TheEnergyBarFillsFromEightyWithoutItsEndPixel) {
  struct Case {
    int32_t percent;
    int firstOrange, lastOrange;  // on row 13; none when first > last
  };
  const Case cases[] = {{100, 80, 179}, {0, 1, 0}, {-20, 61, 80}, {101, 80, 180}, {50, 80, 129}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    s.EnergyPercent = c.percent;
    Paint();
    for (int x = 55; x <= 185; ++x) {
      if (x >= c.firstOrange && x <= c.lastOrange) {
        EXPECT_EQ(At(x, 13), kOrange) << "x " << x;
      } else if (x >= 80 && x <= 179) {
        EXPECT_EQ(At(x, 13), kSilver) << "x " << x;
      } else {
        EXPECT_NE(At(x, 13), kOrange) << "x " << x;
      }
    }
    EXPECT_EQ(At(80, 14), 0xFFFFFFu) << "the middle row is white";
    EXPECT_EQ(At(80, 11), 0u) << "the edges are black";
  }
}

TEST_F(Hud, ClockAndGapRowsGoGlyphByGlyph) {
  s.RaceTimeText = "01.23.40";
  s.GapText = "0140";
  s.GapNegative = true;
  pictures.BmpMinus = Solid(2, 2, 0x0000FE);
  pictures.BmpPlus = Solid(2, 2, 0x0000FD);
  s.DigitX = 0;
  Paint();
  const Pixel clock[] = {DigitColour(0), DigitColour(1), kSeparator,     DigitColour(2),
                         DigitColour(3), kSeparator,     DigitColour(4), DigitColour(0)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(At(80 + 10 * i, 37), clock[i]) << "glyph " << i;
  const Pixel gap[] = {DigitColour(0), DigitColour(1), kSeparator, DigitColour(4), DigitColour(0)};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(160 + 10 * i, 52), gap[i]) << "glyph " << i;
  EXPECT_EQ(At(150, 52), 0x0000FEu) << "minus: the player is ahead";
  EXPECT_EQ(s.DigitX, 0) << "every row sets it back";
  s.GapNegative = false;
  Paint();
  EXPECT_EQ(At(150, 52), 0x0000FDu);
}

TEST_F(Hud, EmptyTextsShowAndKeepZeros) {
  s.GapText = "";
  s.RaceTimeText = "";
  s.Lap = 1;
  s.LapTimes[0] = "";
  s.LapTimes[1] = "";
  Paint();
  EXPECT_EQ(s.GapText, "0000");
  EXPECT_EQ(s.RaceTimeText, "00.00.00");
  EXPECT_EQ(s.LapTimes[0], "00.00.00");
  EXPECT_EQ(s.LapTimes[1], "00.00.00");
  EXPECT_EQ(At(160, 52), DigitColour(0));
}

TEST_F(Hud, LapCounterAndLapTimesFollowTheLap) {
  s.HudLapTotal = 3;
  s.RacePosition = 2;
  s.Lap = 0;
  s.LapTimes[0] = "00.07.50";
  Paint();
  EXPECT_EQ(At(265, 5), DigitColour(1));
  EXPECT_EQ(At(305, 5), DigitColour(3)) << "the track's lap total";
  EXPECT_EQ(At(190, 20), DigitColour(2));
  EXPECT_EQ(At(210, 20), DigitColour(2));
  EXPECT_EQ(At(275, 18), DigitColour(7)) << "current lap time";
  EXPECT_NE(At(235, 57), DigitColour(0)) << "no previous lap in the first";

  s.Lap = 3;
  s.LapTimes[2] = "00.15.30";
  s.LapTimes[3] = "00.02.10";
  Paint();
  EXPECT_EQ(At(265, 5), DigitColour(4));
  EXPECT_EQ(At(275, 57), DigitColour(5)) << "previous lap time";
  EXPECT_EQ(At(275, 18), DigitColour(2)) << "current lap time";
}

TEST_F(Hud, ALapBeyondTheTextsShowsOnlyTheTextsThatExist) {
  s.Lap = 9;
  s.LapTimes.fill("");
  EXPECT_NO_THROW(Paint());
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(s.LapTimes[i], "") << i;
  EXPECT_EQ(s.LapTimes[8], "00.00.00") << "the lap before is the last text there is";
  s.Lap = 1000;
  EXPECT_NO_THROW(Paint());
}

TEST_F(Hud, ATextWithAForeignCharacterEndsTheFrameWithTheConversionError) {
  s.RaceTimeText = "0x.00.00";
  try {
    Paint();
    FAIL() << "the frame should have stopped";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' ist kein gültiger Integerwert");
  }
}

// DigitX is the glyph cursor of the row being drawn: a row that stops at a
// foreign character leaves it there, and the next frame's first row starts
// that far to the right; every row that is drawn whole sets it back.
TEST_F(Hud, AStoppedRowLeavesTheGlyphCursorWhereItStoppedForTheNextFrame) {
  struct Case {
    const char* what;
    std::string raceTime, gap, lap;
    int32_t cursor;  // DigitX after the frame
  };
  const Case cases[] = {
      {"the race clock's second glyph", "0x.00.00", "0000", "00.00.00", 10},
      {"the race clock's last glyph", "00.00.0y", "0000", "00.00.00", 70},
      {"the gap's fourth glyph", "00.00.00", "01z0", "00.00.00", 30},
      {"the lap clock's first glyph", "00.00.00", "0000", "q0.00.00", 0},
      {"a text too short", "00.0", "0000", "00.00.00", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.DigitX = 0;
    s.Lap = 0;
    s.RaceTimeText = c.raceTime;
    s.GapText = c.gap;
    s.LapTimes[0] = c.lap;
    EXPECT_THROW(Paint(), EConvertError);
    EXPECT_EQ(s.DigitX, c.cursor);
  }
  // A frame that goes through starts its first row at the cursor and sets it back.
  s.DigitX = 20;
  s.RaceTimeText = "01.23.45";
  s.GapText = "0000";
  s.LapTimes[0] = "00.00.00";
  Paint();
  EXPECT_EQ(s.DigitX, 0);
  EXPECT_EQ(At(80 + 20, 37), DigitColour(0)) << "the race clock's first glyph, moved by the cursor";
  EXPECT_EQ(At(80 + 20 + 70, 37), DigitColour(5)) << "and its last";
  EXPECT_EQ(At(160, 52), DigitColour(0)) << "the gap row starts at its own place";
}

TEST(Needle, StepByTravelFactor) {
  // A third of the travel factor, in 1/256 turns from straight down, wrapping at a full turn.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {2, 0},    {3, 1},    {158, 52},  {191, 63},
                                               {192, 64}, {194, 64}, {195, 65}, {767, 255}, {768, 0}};
  for (auto [stride, step] : cases) EXPECT_EQ(NeedleStepFor(stride), step) << stride;
}

TEST(Needle, TipByTravelFactor) {
  BuildByteCosTab();
  // A full turn takes 768, so 96 is an eighth of it: 50 × cos 45° = 35.36 on both axes, cut to 35.
  // The result is cut towards zero, hence 49 and -1 at 195, just past the quarter.
  const std::tuple<int32_t, int, int> cases[] = {{0, 0, 50}, {96, 35, 35}, {194, 50, 0}, {195, 49, -1}, {768, 0, 50}};
  for (auto [stride, x, y] : cases) {
    const NeedleTip tip = NeedleTipFor(stride);
    EXPECT_EQ(tip.x, x) << stride;
    EXPECT_EQ(tip.y, y) << stride;
  }
}

TEST_F(Hud, TheNeedleIsAnOliveWedgeFromTheCorner) {
  s.Stride = 96;
  Paint();
  EXPECT_EQ(At(20, 20), 0x808000u) << "on the line to (35, 35)";
  EXPECT_EQ(At(2, 2), 0x808000u);
  EXPECT_NE(At(20, 5), 0x808000u) << "outside the wedge";
}

}  // namespace
