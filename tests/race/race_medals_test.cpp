// The medals of a track: the targets the author's time gives, held to the
// rival's, and the medal a race time earns at and around each of them.
#include <gtest/gtest.h>

#include "race/race_medals.h"
#include "scoped_language.h"

namespace {

TEST(Medals, GoldAndSilverAreTheAuthorsTimeAndFiveAndFifteenPercent) {
  // Demo's author time, 0:50.80, against its rival's 1:07.40.
  EXPECT_EQ(MedalsFrom(5080, 6740), (MedalTimes{5080, 5334, 5842}));
  // The slack rounds down to the hundredth: 1 % of 3333 is 33.33.
  EXPECT_EQ(MedalsFrom(3333, 9000), (MedalTimes{3333, 3499, 3832}));
  EXPECT_EQ(MedalsFrom(0, 9000), std::nullopt) << "no author time, no targets";
}

// Gold and silver never allow more than the rival's time, which is bronze;
// an author slower than the rival gives no order at all.
TEST(Medals, GoldAndSilverSlowerThanBronzeAreClampedToIt) {
  const struct {
    int64_t author, bronze;
    std::optional<MedalTimes> targets;
  } cases[] = {
      {5080, 5842, MedalTimes{5080, 5334, 5842}},  // silver just reaches bronze
      {5080, 5700, MedalTimes{5080, 5334, 5700}},  // silver clamped
      {5080, 5200, MedalTimes{5080, 5200, 5200}},  // both clamped
      {5080, 5080, MedalTimes{5080, 5080, 5080}},  // the author's time is the rival's
      {5080, 5079, std::nullopt},                  // the author slower than the rival
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bronze);
    const std::optional<MedalTimes> t = MedalsFrom(c.author, c.bronze);
    EXPECT_EQ(t, c.targets);
    if (t) {
      EXPECT_LE(t->author, t->gold);
      EXPECT_LE(t->gold, t->silver);
      EXPECT_LE(t->silver, c.bronze);
    }
  }
  EXPECT_EQ(FittedToBronze({5080, 6000, 7000}, 6500), (MedalTimes{5080, 6000, 6500}));
}

TEST(Medals, ARaceEarnsTheBestTargetItReachesAndEqualCounts) {
  const std::optional<MedalTimes> targets = MedalTimes{5080, 5334, 5842};
  constexpr int64_t kBronze = 6740;
  const struct {
    int64_t time;
    Medal medal;
  } cases[] = {
      {1, Medal::Author},    {5079, Medal::Author}, {5080, Medal::Author}, {5081, Medal::Gold},   {5333, Medal::Gold},
      {5334, Medal::Gold},   {5335, Medal::Silver}, {5841, Medal::Silver}, {5842, Medal::Silver}, {5843, Medal::Bronze},
      {6739, Medal::Bronze}, {6740, Medal::Bronze}, {6741, Medal::None},   {599999, Medal::None}, {0, Medal::None},
  };
  for (const auto& c : cases) EXPECT_EQ(MedalOf(c.time, targets, kBronze), c.medal) << c.time;
}

// A track without [Medaillen] (a player's own, an older build) has the rival
// alone to beat: bronze is the only medal, however fast the race.
TEST(Medals, WithoutTargetsOnlyBronzeCanBeEarned) {
  const struct {
    int64_t time;
    Medal medal;
  } cases[] = {{1, Medal::Bronze}, {6740, Medal::Bronze}, {6741, Medal::None}};
  for (const auto& c : cases) EXPECT_EQ(MedalOf(c.time, std::nullopt, 6740), c.medal) << c.time;
}

TEST(Medals, EachMedalHasAWordInBothLanguagesAndAKeyThatReadsBack) {
  const struct {
    Medal medal;
    const char *german, *english, *key;
  } cases[] = {{Medal::Author, "Autor", "author", "author"},
               {Medal::Gold, "Gold", "gold", "gold"},
               {Medal::Silver, "Silber", "silver", "silver"},
               {Medal::Bronze, "Bronze", "bronze", "bronze"},
               {Medal::None, "", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(MedalWord(c.medal), c.german);
    {
      const ScopedLanguage english(Language::English);
      EXPECT_EQ(MedalWord(c.medal), c.english);
    }
    EXPECT_EQ(MedalKey(c.medal), std::string(c.key));
    EXPECT_EQ(MedalFromKey(c.key), c.medal);
  }
  for (const char* word : {"Gold", "platinum", " gold", "Silber"}) EXPECT_EQ(MedalFromKey(word), std::nullopt) << word;
}

}  // namespace
