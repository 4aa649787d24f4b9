// A track's settings file as a test writes it: the five race keys of [Allg]
// and the 64 rival times of [Gegner], each of which a test may change or leave
// out, and the build's section [Bau] and the medals' [Medaillen] when there are.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct SettingsText {
  std::vector<std::pair<std::string, std::string>> allg = {
      {"EnerM", "800"}, {"starX", "51200"}, {"starY", "76800"}, {"angle", "512"}, {"Lapanz", "3"}};
  int32_t Rival(int i, int j) const { return 1000 * i + 10 * j + 1; }
  std::string skipRival;  // a rival key left out
  std::pair<std::string, std::string> rivalOverride;
  std::vector<std::pair<std::string, std::string>> bau;        // the build's section, when there is one
  std::vector<std::pair<std::string, std::string>> medaillen;  // the medals' section, when there is one

  std::string Text() const {
    std::ostringstream o;
    o << "; a comment\n[Allg]\n";
    for (const auto& [k, v] : allg) o << k << "=" << v << "\n";
    o << "[Gegner]\n";
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        std::string key = "L";  // appended: GCC 12 warns falsely (-Wrestrict) about a chain of "+"
        key += std::to_string(i);
        key += 'C';
        key += std::to_string(j);
        if (key == skipRival) continue;
        o << key << "=" << (key == rivalOverride.first ? rivalOverride.second : std::to_string(Rival(i, j))) << "\n";
      }
    if (!bau.empty()) o << "[Bau]\n";
    for (const auto& [k, v] : bau) o << k << "=" << v << "\n";
    if (!medaillen.empty()) o << "[Medaillen]\n";
    for (const auto& [k, v] : medaillen) o << k << "=" << v << "\n";
    return o.str();
  }
};
