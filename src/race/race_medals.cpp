// The medals' targets and the medal a race earns.
#include "race/race_medals.h"

#include <algorithm>
#include <iterator>

#include "platform/message_table.h"

namespace {

// Targets are made by MedalsFrom, held to the rival's time by FittedToBronze and compared with a
// race time by MedalOf. The word and key functions all search this one table, in which Medal::None
// has no row: it falls through to the empty text.
const struct {
  Medal medal;
  const char* key;
  Msg word;
} kMedals[] = {{Medal::Author, "author", Msg::MedalAuthor},
               {Medal::Gold, "gold", Msg::MedalGold},
               {Medal::Silver, "silver", Msg::MedalSilver},
               {Medal::Bronze, "bronze", Msg::MedalBronze}};

}  // namespace

std::optional<MedalTimes> MedalsFrom(int64_t author, int64_t bronze) {
  if (author <= 0) return std::nullopt;
  // An author's 6001 gives gold 6301 and silver 6901; a bronze of 6500 then pulls silver down to
  // 6500.
  return FittedToBronze({author, author * (100 + kGoldSlackPercent) / 100, author * (100 + kSilverSlackPercent) / 100},
                        bronze);
}

std::optional<MedalTimes> FittedToBronze(MedalTimes t, int64_t bronze) {
  if (t.author > bronze) return std::nullopt;
  t.gold = std::min(t.gold, bronze);
  t.silver = std::min(t.silver, bronze);
  return t;
}

Medal MedalOf(int64_t raceTime, const std::optional<MedalTimes>& targets, int64_t bronze) {
  if (raceTime <= 0) return Medal::None;
  // Tested from the best medal down, so the first target reached is the best one.
  if (targets) {
    if (raceTime <= targets->author) return Medal::Author;
    if (raceTime <= targets->gold) return Medal::Gold;
    if (raceTime <= targets->silver) return Medal::Silver;
  }
  return raceTime <= bronze ? Medal::Bronze : Medal::None;
}

std::string MedalWord(Medal medal) {
  for (const auto& m : kMedals)
    if (m.medal == medal) return Words(m.word);
  return "";
}

const char* MedalKey(Medal medal) {
  for (const auto& m : kMedals)
    if (m.medal == medal) return m.key;
  return "";
}

std::optional<Medal> MedalFromKey(const std::string& key) {
  // The empty key is what MedalKey gives for no medal, so it reads back as None; an unknown word
  // gives nullopt instead.
  if (key.empty()) return Medal::None;
  const auto found = std::find_if(std::begin(kMedals), std::end(kMedals), [&](const auto& m) { return key == m.key; });
  if (found == std::end(kMedals)) return std::nullopt;
  return found->medal;
}
