// The words over the frame around a race's end: the results' lines with their
// marks, the times as the results write them, and the three boxes drawn in
// the middle of the frame over what was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/canvas.h"
#include "platform/pixel_font.h"
#include "present/results_screen.h"
#include "scoped_language.h"

namespace {

TEST(ResultsScreen, TimesAreMinutesSecondsAndHundredths) {
  const struct {
    int64_t hundredths;
    const char* text;
  } cases[] = {{0, "0:00.00"}, {5, "0:00.05"}, {6235, "1:02.35"}, {599999, "99:59.99"}, {-3, "0:00.00"}};
  for (const auto& c : cases) EXPECT_EQ(ResultTime(c.hundredths), c.text) << c.hundredths;
}

RaceResult FourLaps() {
  RaceResult r;
  r.raceTime = 7500;
  r.rivalTime = 7400;
  r.place = 2;
  r.laps = {2150, 1800, 1700, 1850};
  r.bestLap = 2;
  return r;
}

TEST(ResultsScreen, TheLinesShowTheRaceTheRivalThePlaceAndEveryLapWithTheBestMarked) {
  const ScopedLanguage english(Language::English);
  NewBests none;
  EXPECT_EQ(ResultLines(FourLaps(), none),
            (std::vector<std::string>{"race    1:15.00", "rival   1:14.00", "place   2 / 2", "lap 1   0:21.50",
                                      "lap 2   0:18.00", "*lap 3   0:17.00  best", "lap 4   0:18.50"}));
  NewBests both;
  both.race = true;
  both.lap = true;
  const std::vector<std::string> lines = ResultLines(FourLaps(), both);
  EXPECT_EQ(lines[0], "*race    1:15.00  new best");
  EXPECT_EQ(lines[5], "*lap 3   0:17.00  best, new best");
  NewBests checkpointsOnly;
  checkpointsOnly.checkpoints = 5;
  EXPECT_EQ(ResultLines(FourLaps(), checkpointsOnly), ResultLines(FourLaps(), none))
      << "a better checkpoint alone is kept, not shown";
}

TEST(ResultsScreen, AnAssistedRaceSaysSoInALineOfItsOwnAfterEveryTime) {
  const ScopedLanguage english(Language::English);
  const std::vector<std::string> plain = ResultLines(FourLaps(), NewBests{});
  const std::vector<std::string> assisted = ResultLines(FourLaps(), NewBests{}, true);
  ASSERT_EQ(assisted.size(), plain.size() + 1);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), assisted.begin())) << "every time as before";
  EXPECT_EQ(assisted.back(), "assisted: no best times");
  EXPECT_EQ(ResultLines(FourLaps(), NewBests{}, false), ResultLines(FourLaps(), NewBests{}));
}

// German is the game's default language, and its results line up as the
// English ones do: a label of German letters fills as many letters, not bytes.
TEST(ResultsScreen, TheLinesAreGermanByDefaultWithTheTimesInOneColumn) {
  NewBests both;
  both.race = true;
  both.lap = true;
  EXPECT_EQ(ResultLines(FourLaps(), both, true),
            (std::vector<std::string>{"*Rennen  1:15.00  neue Bestzeit", "Rivale  1:14.00", "Platz   2 / 2",
                                      "Runde 1 0:21.50", "Runde 2 0:18.00", "*Runde 3 0:17.00  beste, neue Bestzeit",
                                      "Runde 4 0:18.50", "mit Hilfe: keine Bestzeiten"}));
  EXPECT_EQ(ResultsBoxLines(FourLaps(), NewBests{}).back(), "Enter: Menü   R: nochmal");
}

// The box ends with the keys that end the results, both of them, and even the
// widest results (eight laps, every best new, assisted) fit the frame in
// either language.
TEST(ResultsScreen, TheBoxSaysEnterGoesToTheMenuAndRRacesAgainAndFitsTheFrame) {
  RaceResult eight = FourLaps();
  eight.laps = {599999, 1800, 1700, 1850, 2150, 1800, 1700, 1850};
  NewBests both;
  both.race = true;
  both.lap = true;
  for (const Language language : {Language::German, Language::English}) {
    const ScopedLanguage chosen(language);
    const std::vector<std::string> lines = ResultsBoxLines(eight, both, true);
    for (const std::string& line : lines) EXPECT_LE(TextWidth(line) + 12, 320 - 2) << line;
    EXPECT_LE(int(lines.size()) * (kFontHeight + 3) - 3 + 12, 240 - 2);
  }
  const ScopedLanguage english(Language::English);
  const std::vector<std::string> lines = ResultsBoxLines(eight, both);
  EXPECT_EQ(lines.front(), "results");
  EXPECT_EQ(lines.back(), "Enter: menu   R: again");
}

// How many pixels of a colour the canvas holds.
size_t Count(const TCanvas& c, Pixel colour) {
  size_t n = 0;
  for (Pixel p : c.Pixels()) n += p == colour;
  return n;
}

TEST(ResultsScreen, EachBoxIsDrawnInTheMiddleOverTheFrameAndLeavesTheEdges) {
  const struct {
    const char* what;
    std::function<void(TCanvas&)> draw;
    int lines;
  } cases[] = {
      {"results", [](TCanvas& c) { DrawResults(c, FourLaps(), NewBests{}); }, 11},
      {"assisted results", [](TCanvas& c) { DrawResults(c, FourLaps(), NewBests{}, true); }, 12},
      {"energy gone", [](TCanvas& c) { DrawCrashLine(c, CrashCause::EnergyGone); }, 1},
      {"in the river", [](TCanvas& c) { DrawCrashLine(c, CrashCause::InTheRiver); }, 1},
      {"leave", [](TCanvas& c) { DrawLeaveQuestion(c); }, 4},
      {"countdown 3", [](TCanvas& c) { DrawCountdownSign(c, "3"); }, 6},
      {"countdown GO", [](TCanvas& c) { DrawCountdownSign(c, "GO"); }, 6},
  };
  constexpr Pixel kFrame = 0x336699;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCanvas canvas(320, 240);
    FillRect(canvas.Handle(), 0, 0, 320, 240, kFrame);
    c.draw(canvas);
    EXPECT_GT(Count(canvas, 0xFFFFFF), 20u) << "text is written";
    EXPECT_GT(Count(canvas, 0x000000), 200u) << "on a dark box";
    // The box is centred across the frame; the corners show the frame still.
    const std::vector<Pixel>& px = canvas.Pixels();
    size_t left = 320, right = 0, top = 240, bottom = 0;
    for (size_t y = 0; y < 240; ++y)
      for (size_t x = 0; x < 320; ++x)
        if (px[y * 320 + x] != kFrame) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_LE(int(left) + int(right) - 319, 1) << "centred";
    EXPECT_GE(int(left) + int(right) - 319, -1) << "centred";
    EXPECT_GE(int(bottom - top), c.lines * 8) << "room for every line";
    EXPECT_GT(left, 0u);
    EXPECT_LT(bottom, 239u);
  }
  EXPECT_EQ(CrashText(CrashCause::EnergyGone), "Energie leer");
  EXPECT_EQ(CrashText(CrashCause::InTheRiver), "im Fluss");
  const ScopedLanguage english(Language::English);
  EXPECT_EQ(CrashText(CrashCause::EnergyGone), "energy gone");
  EXPECT_EQ(CrashText(CrashCause::InTheRiver), "in the river");
}

// The countdown's sign stands on a box of its own: between its strokes and
// around them no ground shows, so "3" reads over the start line's checks.
TEST(ResultsScreen, TheCountdownsSignHidesTheGroundBetweenItsStrokes) {
  constexpr Pixel kFrame = 0x336699;
  for (const char* sign : {"3", "2", "1", "GO"}) {
    SCOPED_TRACE(sign);
    TCanvas canvas(320, 240);
    FillRect(canvas.Handle(), 0, 0, 320, 240, kFrame);
    DrawCountdownSign(canvas, sign);
    size_t left = 320, right = 0, top = 240, bottom = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (canvas.At(x, y) == 0xFFFFFF) {
          left = std::min(left, size_t(x)), right = std::max(right, size_t(x));
          top = std::min(top, size_t(y)), bottom = std::max(bottom, size_t(y));
        }
    ASSERT_LT(left, right);
    for (size_t y = top - 4; y <= bottom + 4; ++y)
      for (size_t x = left - 4; x <= right + 4; ++x) ASSERT_NE(canvas.At(int(x), int(y)), kFrame) << x << ", " << y;
  }
}

}  // namespace

namespace {

// The medal a race earned stands under the place, marked and "new" when it
// is the track's first of its colour; a race that earned none has no line.
TEST(ResultsScreen, TheMedalStandsUnderThePlaceAndSaysWhenItIsNew) {
  const ScopedLanguage english(Language::English);
  RaceResult r = FourLaps();
  const struct {
    Medal medal;
    bool isNew;
    const char* line;  // empty: none
  } cases[] = {{Medal::Author, true, "*medal   author  new"},
               {Medal::Gold, false, "medal   gold"},
               {Medal::Silver, true, "*medal   silver  new"},
               {Medal::Bronze, false, "medal   bronze"},
               {Medal::None, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    r.medal = c.medal;
    NewBests news;
    news.medal = c.isNew;
    const std::vector<std::string> lines = ResultLines(r, news);
    if (!*c.line) {
      EXPECT_EQ(lines, ResultLines(FourLaps(), NewBests{}));
      continue;
    }
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], c.line);
    EXPECT_EQ(lines[2], "place   2 / 2");
    EXPECT_EQ(lines[4], "lap 1   0:21.50");
  }
}

// "Medaille" is the one label of eight letters: the column of times moves
// one letter on so that a blank stays after it, in every line alike.
TEST(ResultsScreen, TheGermanMedalLineKeepsTheTimesInOneColumn) {
  RaceResult r = FourLaps();
  r.medal = Medal::Gold;
  NewBests news;
  news.medal = true;
  EXPECT_EQ(ResultLines(r, news),
            (std::vector<std::string>{"Rennen   1:15.00", "Rivale   1:14.00", "Platz    2 / 2", "*Medaille Gold  neu",
                                      "Runde 1  0:21.50", "Runde 2  0:18.00", "*Runde 3  0:17.00  beste",
                                      "Runde 4  0:18.50"}));
}

size_t Pixels(const TCanvas& c, Pixel colour) {
  size_t n = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) n += c.At(x, y) == colour;
  return n;
}

// The title menu's track line: the name alone while the track has no best
// race, as it always was; the best race beside it, and the best medal in its
// colour after it, all in the ten rows between Start and Options.
TEST(ResultsScreen, TheMenuTrackLineShowsTheBestRaceAndMedalInItsColour) {
  constexpr Pixel kGround = 0x204060, kGold = 0xFFD040, kWhite = 0xFFFFFF;
  auto draw = [&](const BestTimes& best) {
    TCanvas c(320, 240);
    FillRect(c.Handle(), 0, 0, 320, 240, kGround);
    DrawMenuTrackName(c, "Demo", best);
    return c;
  };
  const TCanvas plain = draw({});
  TCanvas before(320, 240);
  FillRect(before.Handle(), 0, 0, 320, 240, kGround);
  DrawMenuTrackName(before, "Demo");
  EXPECT_EQ(plain.Pixels(), before.Pixels()) << "no best times: the line as before";
  EXPECT_EQ(Pixels(plain, kGold), 0u);

  BestTimes timed;
  timed.race = 6230;
  const TCanvas withTime = draw(timed);
  EXPECT_GT(Pixels(withTime, kWhite), Pixels(plain, kWhite)) << "the time is written too";
  EXPECT_EQ(Pixels(withTime, kGold), 0u);

  BestTimes gold = timed;
  gold.medal = Medal::Gold;
  const TCanvas withMedal = draw(gold);
  EXPECT_GT(Pixels(withMedal, kGold), 0u) << "the medal in its colour";
  for (const TCanvas* c : {&plain, &withTime, &withMedal})
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if (y < 114 || y > 123) ASSERT_EQ(c->At(x, y), kGround) << x << "," << y << ": outside the ten rows";
}

}  // namespace
