// The track's settings as a race start reads them into the state, for the
// race's own start (tests/race/race_start_test.cpp) and the window's
// (tests/shell/handler_test.cpp): what the settings of SettingsText give, and
// each bad setting with its message and what it leaves, in one table for both.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "race/game_state.h"
#include "race/settings_text.h"

// The settings of SettingsText, two of them written as the run time's reader
// also takes them.
inline SettingsText ConvertedSettings() {
  SettingsText s;
  s.allg[0].second = " +800 ";  // blanks and a plus sign convert
  s.allg[1].second = "$C800";   // so does the run time's hexadecimal
  return s;
}

// The state the settings gave, the race started from the menu.
inline void ExpectTheSettingsTaken(const GameState& state, const SettingsText& s) {
  EXPECT_EQ(state.EnergyMax, 800);
  EXPECT_EQ(state.Energy, 800);
  EXPECT_EQ(state.PosX, 51200);
  EXPECT_EQ(state.PosY, 76800);
  EXPECT_EQ(state.Angle, 512);
  EXPECT_EQ(state.SafeX, 51200);
  EXPECT_EQ(state.SafeY, 76800);
  EXPECT_EQ(state.LapCount, 3);
  EXPECT_EQ(state.HudLapTotal, 4) << "the display shows the laps raced: the first pass of the line counts none";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_EQ(state.RivalTimes[size_t(i)][size_t(j)], s.Rival(i, j));
  EXPECT_TRUE(state.RaceActive);
  EXPECT_FALSE(state.ShowTitle || state.ShowStart || state.ShowStartSel || state.ShowOptions || state.ShowOptionsSel ||
               state.ShowExit || state.ShowExitSel);
}

// A bad setting: the change to SettingsText's settings, the message that
// stops the start at its key, and what the keys read before it leave of the
// values set before each start.
struct SettingsFailure {
  const char* what;
  std::function<void(SettingsText&)> change;
  std::string message;
  int32_t energyMax, posX, lapCount;  // what the failure leaves
};

inline std::vector<SettingsFailure> SettingsFailures() {
  return {
      {"missing key", [](SettingsText& s) { s.allg.erase(s.allg.begin() + 4); },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel Lapanz in [Allg] von track\\demo.ini)",
       800, 51200, 99},
      {"letter after the digits", [](SettingsText& s) { s.allg[1].second = "51200x"; },
       "'51200x' ist kein gültiger Integerwert (Schlüssel starX in [Allg] von track\\demo.ini)", 800, 8000, 99},
      {"empty value", [](SettingsText& s) { s.allg[0].second = ""; },
       "'' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"beyond 32 bits", [](SettingsText& s) { s.allg[0].second = "2147483648"; },
       "'2147483648' ist kein gültiger Integerwert (Schlüssel EnerM in [Allg] von track\\demo.ini)", 1000, 8000, 99},
      {"no energy", [](SettingsText& s) { s.allg[0].second = "0"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: 0 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative energy", [](SettingsText& s) { s.allg[0].second = "-5"; },
       "Schlüssel EnerM in [Allg] von track\\demo.ini: -5 ist ungültig, der Wert muss größer als 0 sein", 1000, 8000, 99},
      {"negative laps", [](SettingsText& s) { s.allg[4].second = "-1"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: -1 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800,
       51200, 99},
      {"seven laps", [](SettingsText& s) { s.allg[4].second = "7"; },
       "Schlüssel Lapanz in [Allg] von track\\demo.ini: 7 ist ungültig, der Wert muss zwischen 0 und 6 liegen", 800,
       51200, 99},
      {"missing rival key", [](SettingsText& s) { s.skipRival = "L3C5"; },
       "'Schlüssel existiert nicht' ist kein gültiger Integerwert (Schlüssel L3C5 in [Gegner] von track\\demo.ini)",
       800, 51200, 3},
  };
}

// Starts the race on each bad setting: `write` writes the settings, `start`
// starts the race and returns the message of the error that stopped it;
// then what the keys read before the bad one left, no race, the title menu's
// selection, and what `alsoLeft` expects besides.
inline void ForEachSettingsFailure(
    GameState& state, const std::function<void(const SettingsText&)>& write, const std::function<std::string()>& start,
    const std::function<void()>& alsoLeft = [] {}) {
  for (const SettingsFailure& c : SettingsFailures()) {
    SCOPED_TRACE(c.what);
    state.EnergyMax = 1000;
    state.PosX = 8000;
    state.LapCount = 99;
    for (auto& row : state.RivalTimes) row.fill(-1);
    SettingsText s;
    c.change(s);
    write(s);
    EXPECT_EQ(start(), c.message);
    EXPECT_EQ(state.EnergyMax, c.energyMax);
    EXPECT_EQ(state.PosX, c.posX);
    EXPECT_EQ(state.LapCount, c.lapCount);
    EXPECT_FALSE(state.RaceActive);
    alsoLeft();
    EXPECT_TRUE(state.ShowStartSel);
    if (s.skipRival == "L3C5") {
      EXPECT_EQ(state.RivalTimes[3][4], s.Rival(3, 4)) << "the keys read before the missing one stay";
      EXPECT_EQ(state.RivalTimes[3][5], -1);
    }
  }
}
