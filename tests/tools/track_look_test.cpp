// A track's look: the palette and the sky follow its theme and time of day,
// the sky ends in the palette's haze and joins without a seam, the road's
// markings stay apart in every light, the night is dark with its road's edges
// lit, and the countryside keeps its lakes off the road, runs its river under
// the jump, and follows the seed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "datagen/ground_palette.h"
#include "datagen/pictures.h"
#include "datagen/terrain.h"
#include "datagen/track_build.h"
#include "datagen/track_description.h"
#include "datagen/track_field.h"

namespace {

// The themes by day, whose light follows the time of day; the night's does not.
const Theme kThemes[] = {Theme::Meadow, Theme::Desert, Theme::Snow};
const TimeOfDay kTimes[] = {TimeOfDay::Morning, TimeOfDay::Noon, TimeOfDay::Evening};

std::string Name(const TrackLook& look) {
  const char* theme[] = {"meadow", "desert", "snow", "night"};
  const char* time[] = {"morning", "noon", "evening"};
  return std::string(theme[int(look.theme)]) + " " + time[int(look.time)] + " clouds " + std::to_string(look.clouds);
}

std::vector<TrackLook> EveryThemeAndTime() {
  std::vector<TrackLook> looks;
  for (Theme theme : kThemes)
    for (TimeOfDay time : kTimes) looks.push_back({theme, time, 40, 1, 2});
  for (TimeOfDay time : kTimes) looks.push_back({Theme::Night, time, 40, 1, 2});
  return looks;
}

double Distance(Pixel a, Pixel b) {
  const double r = PixelRed(a) - PixelRed(b), g = PixelGreen(a) - PixelGreen(b), bl = PixelBlue(a) - PixelBlue(b);
  return std::sqrt(r * r + g * g + bl * bl);
}

double Luma(Pixel p) { return 0.3 * PixelRed(p) + 0.59 * PixelGreen(p) + 0.11 * PixelBlue(p); }

// Sum over the rows of the colour step between two columns.
long ColumnStep(const Image& sky, int a, int b) {
  long d = 0;
  for (int y = 0; y < sky.h; ++y) {
    const Pixel p = sky.At(a, y), q = sky.At(b, y);
    d += std::abs(PixelRed(p) - PixelRed(q)) + std::abs(PixelGreen(p) - PixelGreen(q)) +
         std::abs(PixelBlue(p) - PixelBlue(q));
  }
  return d;
}

TEST(TrackLookTest, EverySkyEndsInItsPalettesHazeAndJoinsWithoutSeam) {
  for (const TrackLook& look : EveryThemeAndTime()) {
    SCOPED_TRACE(Name(look));
    const Image sky = SkyPicture(look);
    ASSERT_EQ(sky.w, 320);
    ASSERT_GE(sky.h, 82);
    const Pixel haze = HazeColour(look);
    EXPECT_EQ(GroundPalette(look)[pal::kHaze], haze);
    for (int x = 0; x < sky.w; ++x) ASSERT_EQ(sky.At(x, sky.h - 1), haze) << x;
    long inside = 0;
    for (int x = 1; x < sky.w; ++x) inside = std::max(inside, ColumnStep(sky, x - 1, x));
    EXPECT_LE(ColumnStep(sky, 319, 0), inside);
  }
}

TEST(TrackLookTest, TheDefaultLookIsTheDemosMeadowAtNoon) {
  EXPECT_EQ(HazeColour(TrackLook{}), kHazeColour);
  EXPECT_EQ(GroundPalette(), GroundPalette(TrackLook{}));
  // Noon light leaves a colour as it is.
  for (Pixel p : GroundPalette()) EXPECT_EQ(InLight(TimeOfDay::Noon, p), p);
}

// The colour of a row of the sky, averaged across the panorama.
Pixel RowColour(const Image& sky, int y) {
  long r = 0, g = 0, b = 0;
  for (int x = 0; x < sky.w; ++x) {
    r += PixelRed(sky.At(x, y));
    g += PixelGreen(sky.At(x, y));
    b += PixelBlue(sky.At(x, y));
  }
  return MakePixel(uint8_t(r / sky.w), uint8_t(g / sky.w), uint8_t(b / sky.w));
}

int Warmth(Pixel p) { return PixelRed(p) - PixelBlue(p); }

TEST(TrackLookTest, TheEveningSkyGlowsWarmAndDarkensAboveTheMorningIsPaleTheNoonSkyIsBlue) {
  for (Theme theme : kThemes) {
    SCOPED_TRACE(int(theme));
    const TrackLook noonLook{theme, TimeOfDay::Noon, 0, 1, 2}, eveningLook{theme, TimeOfDay::Evening, 0, 1, 2},
        morningLook{theme, TimeOfDay::Morning, 0, 1, 2};
    const Image noon = SkyPicture(noonLook), evening = SkyPicture(eveningLook), morning = SkyPicture(morningLook);
    // The zenith: blue at noon, darker in the evening, paler in the morning.
    const Pixel top = noon.At(0, 0);
    EXPECT_GT(PixelBlue(top), PixelRed(top) + 60);
    EXPECT_LT(Luma(evening.At(0, 0)), Luma(top) - 20);
    EXPECT_GT(Luma(morning.At(0, 0)), Luma(top));
    // Above the hills the evening sky turns violet and rose.
    EXPECT_GT(Warmth(RowColour(evening, 30)), Warmth(RowColour(noon, 30)) + 40);
    // The horizon: an orange glow in the evening, a peach haze in the morning.
    EXPECT_GT(Warmth(HazeColour(eveningLook)), Warmth(HazeColour(noonLook)) + 60);
    EXPECT_GT(Warmth(HazeColour(morningLook)), 0);
    EXPECT_GT(Luma(HazeColour(morningLook)), 200);
  }
}

// The share of the upper sky (above every hill) that differs from the clear sky.
double CloudShare(const TrackLook& look) {
  TrackLook clear = look;
  clear.clouds = 0;
  const Image a = SkyPicture(look), b = SkyPicture(clear);
  int covered = 0, all = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < a.w; ++x, ++all) covered += Distance(a.At(x, y), b.At(x, y)) > 24 ? 1 : 0;
  return double(covered) / all;
}

TEST(TrackLookTest, CloudCoverGoesFromAClearSkyToOvercast) {
  for (TimeOfDay time : kTimes) {
    SCOPED_TRACE(int(time));
    const TrackLook clear{Theme::Meadow, time, 0, 1, 2};
    // A clear sky: every column of the upper sky is the same gradient.
    const Image sky = SkyPicture(clear);
    for (int y = 0; y < 30; ++y)
      for (int x = 1; x < sky.w; ++x) ASSERT_EQ(sky.At(x, y), sky.At(0, y)) << x << "," << y;
    const double some = CloudShare({Theme::Meadow, time, 40, 1, 2});
    const double overcast = CloudShare({Theme::Meadow, time, 100, 1, 2});
    EXPECT_GT(some, 0.05);
    EXPECT_LT(some, 0.7);
    EXPECT_GT(overcast, 0.9);
  }
}

TEST(TrackLookTest, TheRoadsMarkingsAndPadsStayApartInEveryLight) {
  // Colours a driver must tell apart on the road.
  const std::pair<const char*, uint8_t> surfaces[] = {{"asphalt", pal::kAsphalt + 6},
                                                      {"line", pal::kLineWhite},
                                                      {"kerb", pal::kKerbRed},
                                                      {"checkpoint blue", pal::kCheckBlue},
                                                      {"checkpoint yellow", pal::kCheckYellow},
                                                      {"finish black", pal::kFinishBlack},
                                                      {"boost", pal::kBoost},
                                                      {"jump", pal::kJump},
                                                      {"refill", pal::kRefill},
                                                      {"drain", pal::kDrain},
                                                      {"landing", pal::kLanding + 2}};
  for (const TrackLook& look : EveryThemeAndTime()) {
    SCOPED_TRACE(Name(look));
    const auto p = GroundPalette(look);
    for (const auto& [nameA, a] : surfaces)
      for (const auto& [nameB, b] : surfaces)
        if (a < b) {
          EXPECT_GT(Distance(p[a], p[b]), 40) << nameA << " and " << nameB;
        }
  }
}

TEST(TrackLookTest, TheThemesPaintDifferentCountryAndTheLightTintsIt) {
  const auto meadow = GroundPalette({Theme::Meadow, TimeOfDay::Noon, 40, 1, 2});
  const auto desert = GroundPalette({Theme::Desert, TimeOfDay::Noon, 40, 1, 2});
  const auto snow = GroundPalette({Theme::Snow, TimeOfDay::Noon, 40, 1, 2});
  const uint8_t grass = pal::kGrass + 8;
  // Green grass, ochre sand, white snow.
  EXPECT_GT(PixelGreen(meadow[grass]), PixelRed(meadow[grass]) + 30);
  EXPECT_GT(PixelRed(desert[grass]), PixelBlue(desert[grass]) + 60);
  EXPECT_GT(Luma(snow[grass]), 190);
  EXPECT_GT(PixelBlue(snow[grass]), PixelRed(snow[grass]));
  for (Theme theme : kThemes) {
    SCOPED_TRACE(int(theme));
    const auto noon = GroundPalette({theme, TimeOfDay::Noon, 40, 1, 2});
    const auto evening = GroundPalette({theme, TimeOfDay::Evening, 40, 1, 2});
    const auto morning = GroundPalette({theme, TimeOfDay::Morning, 40, 1, 2});
    for (uint8_t i :
         {uint8_t(pal::kGrass + 4), uint8_t(pal::kGrass + 12), uint8_t(pal::kForest + 8), uint8_t(pal::kField + 4)}) {
      // Evening: darker and warmer; morning: cooler.
      EXPECT_LT(Luma(evening[i]), Luma(noon[i])) << int(i);
      EXPECT_GT(PixelRed(evening[i]) - PixelBlue(evening[i]), PixelRed(noon[i]) - PixelBlue(noon[i])) << int(i);
      EXPECT_GT(PixelBlue(morning[i]) - PixelRed(morning[i]), PixelBlue(noon[i]) - PixelRed(noon[i])) << int(i);
    }
  }
}

// The night: a dark blue sky with stars and a moon, dark country, dim asphalt,
// and the road's edges lit, at every time of day and cloud cover the sky gives.
TEST(TrackLookTest, TheNightIsDarkAndItsRoadsEdgesLit) {
  for (TimeOfDay time : kTimes)
    for (int clouds : {0, 40, 100}) {
      const TrackLook night{Theme::Night, time, clouds, 1, 2};
      SCOPED_TRACE(Name(night));
      const Image sky = SkyPicture(night);
      // The upper sky: dark and blue, with stars in it unless the clouds hide them.
      double luma = 0;
      int stars = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < sky.w; ++x) {
          const Pixel p = sky.At(x, y);
          luma += Luma(p);
          stars += Luma(p) > 120 ? 1 : 0;
        }
      luma /= 40.0 * sky.w;
      EXPECT_LT(luma, 45);
      const Pixel top = RowColour(sky, 2);
      EXPECT_GT(PixelBlue(top), PixelRed(top) + 10) << "dark blue, not grey";
      if (clouds == 0) {
        EXPECT_GT(stars, 40) << "stars and the moon";
        EXPECT_LT(stars, 40 * sky.w / 10);
      }
      EXPECT_LT(Luma(HazeColour(night)), 50);
      const auto p = GroundPalette(night);
      EXPECT_EQ(p, GroundPalette({Theme::Night, TimeOfDay::Noon, clouds, 1, 2})) << "the night has no time of day";
      // The country: every shade of grass, woods, fields and water dark.
      for (int i = pal::kGrass; i < pal::kGrass + 16; ++i) EXPECT_LT(Luma(p[size_t(i)]), 60) << i;
      for (int i = pal::kField; i < pal::kHaze; ++i) EXPECT_LT(Luma(p[size_t(i)]), 80) << i;
      for (int i = pal::kWater; i < pal::kWater + 16; ++i) EXPECT_LT(Luma(p[size_t(i)]), 70) << i;
      // The asphalt dim, the edges lit: edge lines, kerbs and the walls' stripes.
      for (int i = pal::kAsphalt; i < pal::kAsphalt + 12; ++i) EXPECT_LT(Luma(p[size_t(i)]), 75) << i;
      for (uint8_t lit : {pal::kLineWhite, pal::kKerbWhite, pal::kWallWhite}) EXPECT_GT(Luma(p[lit]), 200) << int(lit);
      EXPECT_GT(PixelRed(p[pal::kKerbRed]), 180);
    }
}

TEST(TrackLookTest, ANightTracksPaintedEdgesShineAgainstItsRoadAndCountry) {
  // A straight of a box at night: across it, the country beside the walls, the
  // wall's lit stripe, the edge line and the asphalt between the lines.
  const std::string text =
      "name Box\ntheme night\nstraight 400 close\nright 100 90\nstraight 300 close\n"
      "right 100 90\nstraight 400\nright 100 90\nstraight 300\nright 100 90\n";
  const BuiltTrack t = BuildTrack(ParseTrackDescription(text, "box.track"));
  const TrackLayout& L = t.layout;
  const double s = 250, hw = L.HalfWidthAt(s), h = L.HeadingAt(s);
  const Vec2 c = L.PointAt(s);
  auto lumaAcross = [&](double across) {
    const int col = int(std::floor(c.x - std::sin(h) * across)), row = int(std::floor(c.y + std::cos(h) * across));
    return Luma(t.maps.palette[t.maps.colour[size_t(row) * kMapSize + size_t(col)]]);
  };
  for (double side : {-1.0, 1.0}) {
    SCOPED_TRACE(side);
    const double edge = lumaAcross(side * (hw - 2.25)), wall = lumaAcross(side * (hw + 1.5));
    const double road = lumaAcross(side * hw / 2.0 + 3), country = lumaAcross(side * (L.Reach() + 30));
    EXPECT_GT(edge, 200);
    EXPECT_LT(road, 75);
    EXPECT_LT(country, 60);
    EXPECT_GT(edge, road + 120);
    EXPECT_GT(std::max(wall, lumaAcross(side * (hw + 0.5))), 60) << "the wall's stripe";
  }
}

// The terrains the tests look at, made once each.
const Terrain& TerrainOf(const TrackLook& look, bool jump = true) {
  // A map: what it hands out stays where it is while more are made.
  static std::map<std::string, Terrain> made;
  const std::string key =
      Name(look) + " seed " + std::to_string(look.seed) + " lakes " + std::to_string(look.lakes) + (jump ? " jump" : "");
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  TrackLayout L = DemoLayout();
  if (!jump) L.jumps.clear();
  return made.emplace(key, MakeTerrain(L, look)).first->second;
}

TEST(TrackLookTest, LakesKeepClearOfTheRoadItsRefillStripAndWalls) {
  const TrackLayout L = DemoLayout();
  const double reach = L.Reach();
  const TrackField f = ComputeField(L, reach);
  const TrackLook looks[] = {{Theme::Meadow, TimeOfDay::Noon, 40, 1, 6},
                             {Theme::Desert, TimeOfDay::Noon, 40, 7, 6},
                             {Theme::Snow, TimeOfDay::Noon, 40, 4000000000u, 6}};
  for (const TrackLook& look : looks) {
    SCOPED_TRACE(look.seed);
    const Terrain& t = TerrainOf(look);
    size_t lakeCells = 0;
    for (size_t k = 0; k < t.water.size(); ++k) {
      if (t.water[k] != Terrain::kLake) continue;
      ++lakeCells;
      if (f.dist[k] >= TrackField::kFar) continue;
      const double s = L.Wrap(f.along[k]);
      ASSERT_GT(f.dist[k], L.HalfWidthAt(s) + L.RefillWidthAt(s) + L.wallDepth)
          << "lake at " << k % kMapSize << ", " << k / kMapSize;
    }
    EXPECT_GT(lakeCells, 3 * 40u * 40u) << "room for several lakes around the demo circuit";
  }
  TrackLook none{};
  none.lakes = 0;
  const Terrain& dry = TerrainOf(none);
  for (uint8_t w : dry.water) ASSERT_NE(w, Terrain::kLake);
}

TEST(TrackLookTest, TheRiverCrossesUnderTheJumpAtRightAnglesAndOnlyWhereThereIsAJump) {
  const TrackLayout L = DemoLayout();
  const Jump& jump = L.jumps.at(0);
  const double mid = (jump.gap.from + jump.gap.to) / 2, h = L.HeadingAt(mid);
  const Vec2 c = L.PointAt(mid);
  const double reach = L.HalfWidthAt(mid) + L.RefillWidthAt(mid) + L.wallDepth;
  for (const TrackLook& look : {TrackLook{}, TrackLook{Theme::Snow, TimeOfDay::Noon, 40, 99, 0}}) {
    SCOPED_TRACE(look.seed);
    const Terrain& t = TerrainOf(look);
    // Beyond the walls on both sides, straight out across the road, there is water.
    for (int side : {1, -1})
      for (double out = reach + 2; out < reach + 20; out += 3) {
        const int col = int(c.x - std::sin(h) * side * out), row = int(c.y + std::cos(h) * side * out);
        EXPECT_NE(t.water[size_t(row) * kMapSize + size_t(col)], 0) << side << " " << out;
      }
    // Along the road beside the gap (before the pad, after the landing) the river is gone.
    for (double s : {jump.pad.from - 60, jump.landing.to + 60}) {
      const Vec2 p = L.PointAt(s);
      const double hs = L.HeadingAt(s);
      for (int side : {1, -1}) {
        const double out = L.HalfWidthAt(s) + L.RefillWidthAt(s) + L.wallDepth + 6;
        const int col = int(p.x - std::sin(hs) * side * out), row = int(p.y + std::cos(hs) * side * out);
        EXPECT_NE(t.water[size_t(row) * kMapSize + size_t(col)], Terrain::kRiver) << s << " " << side;
      }
    }
    // Without a jump, no river at all.
    const Terrain& flat = TerrainOf(look, false);
    for (uint8_t w : flat.water) ASSERT_NE(w, Terrain::kRiver);
  }
}

TEST(TrackLookTest, TheSameLookGivesTheSameBytesAnotherSeedAnotherCountryside) {
  const TrackLook look{Theme::Desert, TimeOfDay::Evening, 40, 5, 3};
  TrackLook other = look;
  other.seed = 6;
  const Terrain again = MakeTerrain(DemoLayout(), look);
  const Terrain& first = TerrainOf(look);
  const Terrain& second = TerrainOf(other);
  EXPECT_EQ(again.colour, first.colour);
  EXPECT_EQ(again.water, first.water);
  size_t differ = 0;
  for (size_t k = 0; k < first.colour.size(); ++k) differ += first.colour[k] != second.colour[k] ? 1 : 0;
  EXPECT_GT(differ, first.colour.size() / 2);
  EXPECT_NE(first.water, second.water);
  // The sky moves with the seed too, but stays the same for the same seed.
  EXPECT_EQ(SkyPicture(look).px, SkyPicture(look).px);
  EXPECT_NE(SkyPicture(look).px, SkyPicture(other).px);
}

// The share of cells painted from a ramp [first, first + count).
double Share(const Terrain& t, int first, int count) {
  size_t n = 0;
  for (uint8_t c : t.colour) n += c >= first && c < first + count ? 1 : 0;
  return double(n) / double(t.colour.size());
}

TEST(TrackLookTest, EachThemeComposesItsOwnCountryside) {
  struct Case {
    Theme theme;
    double grassMin, forestMin, forestMax, fieldMin, fieldMax, rockMin;
  };
  // Meadow: grass, woods and crops. Desert: sand, dunes, red rock, hardly any
  // scrub. Snow: snowfields, pine woods, rock, a few frozen fields.
  const Case cases[] = {{Theme::Meadow, 0.3, 0.08, 1, 0.05, 1, 0},
                        {Theme::Desert, 0.2, 0, 0.04, 0.1, 1, 0.03},
                        {Theme::Snow, 0.35, 0.05, 1, 0, 0.3, 0.02}};
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.theme));
    const Terrain& t = TerrainOf({k.theme, TimeOfDay::Noon, 40, 1, 2});
    EXPECT_GT(Share(t, pal::kGrass, 16), k.grassMin);
    EXPECT_GT(Share(t, pal::kForest, 16), k.forestMin);
    EXPECT_LT(Share(t, pal::kForest, 16), k.forestMax);
    EXPECT_GT(Share(t, pal::kField, 32), k.fieldMin);
    EXPECT_LT(Share(t, pal::kField, 32), k.fieldMax);
    EXPECT_GE(Share(t, pal::kRock, 8), k.rockMin);
  }
}

}  // namespace
