// The medals of a track: four targets for the race time, the author's, gold,
// silver and bronze, and the medal a finished race earns against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Better medals are greater.
enum class Medal { None, Bronze, Silver, Gold, Author };

// Gold allows the author's time and 5 % more, silver 15 % more.
constexpr int64_t kGoldSlackPercent = 5;
constexpr int64_t kSilverSlackPercent = 15;

// A track's targets in hundredths of a second, author <= gold <= silver:
// the section [Medaillen] of its settings. Bronze is the rival's race time,
// which the settings hold once, as the rival's.
struct MedalTimes {
  int64_t author = 0, gold = 0, silver = 0;
  bool operator==(const MedalTimes&) const = default;
};

// The targets of a track whose author raced it in `author` hundredths and
// whose rival (bronze) in `bronze`: gold and silver the author's time and
// their slack (rounded down to the hundredth), each no slower than bronze, so
// that author <= gold <= silver <= bronze. Nothing when the author was slower
// than the rival: no order of the four could hold.
std::optional<MedalTimes> MedalsFrom(int64_t author, int64_t bronze);

// Targets held to a rival (bronze) in `bronze` hundredths: gold and silver no
// slower than bronze. Nothing when the author's own time is slower than it.
std::optional<MedalTimes> FittedToBronze(MedalTimes targets, int64_t bronze);

// The medal a race time earns: the best whose target it reaches (equal
// counts). Without targets (a track without [Medaillen]) only bronze, the
// rival's time, can be earned.
Medal MedalOf(int64_t raceTime, const std::optional<MedalTimes>& targets, int64_t bronze);

// The medal's word, as the results and the title menu show it ("Gold", "gold").
std::string MedalWord(Medal medal);

// The medal's key word in the best-times file, the same in every language
// ("author", "gold", "silver", "bronze"; "" for none), and back; nothing for
// another word.
const char* MedalKey(Medal medal);
std::optional<Medal> MedalFromKey(const std::string& key);
