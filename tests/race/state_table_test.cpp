// The one table of the game state: a row for every member of GameState, once
// and in the struct's order, and the ranges it gives are the ones the step keeps.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "race/race_rules.h"
#include "race/state_table.h"
#include "race/vehicle_step.h"
#include "world/tables.h"

namespace {

// Where each visited variable lies inside the state.
struct Place {
  std::string name;
  size_t offset;
  size_t size;
  size_t align;
};

std::vector<Place> PlacesOf(const GameState& s) {
  std::vector<Place> places;
  ForEachStateVariable(s, [&](const char* name, const auto& variable) {
    const auto* at = reinterpret_cast<const unsigned char*>(&variable);
    places.push_back({name, size_t(at - reinterpret_cast<const unsigned char*>(&s)), sizeof(variable),
                      alignof(std::decay_t<decltype(variable)>)});
  });
  return places;
}

// The count of members is held by the table's static_assert; here each row
// names a member of its own, one after the other as the struct lays them out,
// so the state file writes them in the struct's order and none twice.
TEST(StateTable, EveryMemberHasOneRowInTheStructsOrder) {
  const GameState s;
  const std::vector<Place> places = PlacesOf(s);
  ASSERT_EQ(places.size(), kStateRows);
  EXPECT_EQ(places.front().offset, 0u) << places.front().name;
  std::set<std::string> names;
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_TRUE(names.insert(places[i].name).second) << places[i].name << " twice";
    if (i == 0) continue;
    // Between two rows lies at most the padding the second one's alignment
    // asks for: no member hides there.
    const size_t end = places[i - 1].offset + places[i - 1].size;
    EXPECT_GE(places[i].offset, end) << places[i].name;
    EXPECT_LT(places[i].offset - end, places[i].align)
        << "something between " << places[i - 1].name << " and " << places[i].name;
  }
  const size_t end = places.back().offset + places.back().size;
  EXPECT_LT(sizeof(GameState) - end, alignof(GameState)) << "something after " << places.back().name;
}

// A race on road with full energy, boosting from `ticks`.
GameState Boosting(int32_t ticks) {
  GameState s;
  s.RaceActive = true;
  s.WallsSolid = true;
  s.EnergyMax = s.Energy = 1000;
  s.PosX = s.PosY = 100000;
  s.Boosting = true;
  s.BoostTicks = ticks;
  return s;
}

// BoostTicks is the boost's step counter: the table's range is exactly what a
// step leaves, from every value in it, and a boost reaches its top.
TEST(StateTable, TheBoostCountersRangeIsWhatTheStepLeaves) {
  BuildTables();
  const StateRange& range = *StateRangeOf("BoostTicks");
  const ProbeCodes road{surface::kRoad, surface::kRoad, surface::kRoad};
  for (int32_t ticks = range.low; ticks <= range.high; ++ticks) {
    for (bool boosting : {true, false}) {
      GameState s = Boosting(ticks);
      s.Boosting = boosting;
      SimulationStep(s, Controls{}, road);
      EXPECT_GE(s.BoostTicks, range.low) << ticks;
      EXPECT_LE(s.BoostTicks, range.high) << ticks;
    }
  }
  // A boost from its pad to its end passes every value of the range.
  GameState s = Boosting(0);
  s.Boosting = false;
  SimulationStep(s, Controls{}, ProbeCodes{surface::kBoostPad, surface::kRoad, surface::kRoad});
  std::set<int32_t> seen{s.BoostTicks};
  while (s.Boosting) {
    SimulationStep(s, Controls{}, road);
    seen.insert(s.BoostTicks);
  }
  EXPECT_EQ(int32_t(seen.size()), range.high - range.low + 1);
  EXPECT_EQ(*seen.begin(), range.low);
  EXPECT_EQ(*seen.rbegin(), range.high);
}

}  // namespace
