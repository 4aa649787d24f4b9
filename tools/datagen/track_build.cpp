// Building a track from its description, and the texts of its settings file.
#include "datagen/track_build.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "datagen/pictures.h"
#include "datagen/shipped_tracks.h"
#include "datagen/track_checks.h"
#include "datagen/track_files.h"
#include "race/ghost_path.h"
#include "race/race_files.h"
#include "shell/catalogue_files.h"

BuiltTrack BuildTrack(const TrackDescription& d) {
  BuiltTrack t;
  t.description = d;
  t.layout = LayOut(d);
  CheckLayout(d, t.layout);
  t.maps = PaintTrack(t.layout, LookOf(d));
  CheckStart(d, t.layout, t.maps);
  t.sky = SkyPicture(LookOf(d));
  t.line = RacingLine(t.layout);
  t.start = StartOf(t.layout);
  // The settings count the laps after the first pass of the line.
  t.lapCount = d.laps - 1;
  return t;
}

BuiltTrack BuildShippedTrack(const std::string& file) {
  return BuildTrack(ParseTrackDescription(ShippedTrackText(file), file));
}

BuiltTrack BuildDemoTrack() { return BuildShippedTrack(kDemoTrackFile); }

TrackFileNames FileNamesOf(const std::string& name) {
  // The settings file's name in small letters, as the demo's has always been;
  // the game finds it under any letter case.
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return {"Track\\" + name + "G.bmp",
          "Track\\" + name + "H.bmp",
          SkyFileName(name),
          SettingsFileName(lower),
          GhostFileName(lower),
          "preview\\" + lower + "-track.png",
          "preview\\" + lower + "-track-small.png",
          lower};
}

std::vector<std::string> PlacingOrder(const TrackFileNames& names, bool previews) {
  std::vector<std::string> order = {names.ghost, names.colourMap, names.heightMap, names.sky};
  if (previews) order.insert(order.end(), {names.preview, names.previewSmall});
  order.push_back(names.settings);
  return order;
}

std::string SettingsText(const BuiltTrack& t, const RivalTable& rival, const TrackBuild& build) {
  std::ostringstream o;
  // The description's file name comes from outside: kept to its line.
  o << "; " << OneLine(t.Name()) << " track settings, written by the track builder from " << OneLine(t.description.file)
    << "\n";
  o << "; Rival times: the autopilot's race in the game, " << kRivalSlackPerMille / 10.0 << " percent slower\n";
  o << "[Allg]\n";
  o << "EnerM=" << t.energyMax << "\n";
  o << "starX=" << t.start.x << "\n";
  o << "starY=" << t.start.y << "\n";
  o << "angle=" << t.start.angle << "\n";
  o << "Lapanz=" << t.lapCount << "\n";
  o << "\n[Gegner]\n";
  for (int lap = 0; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) o << "L" << lap << "C" << cp << "=" << rival[size_t(lap)][size_t(cp)] << "\n";
  if (!build.number.empty()) {
    o << "\n; The build these files come from, and the digests of its maps and sky: the game races\n";
    o << "; the track only when the files it finds are these and the rival's ghost names this build\n";
    o << "[Bau]\n";
    o << "Nummer=" << build.number << "\n";
    o << "Farbkarte=" << build.colourMap << "\n";
    o << "Hoehenkarte=" << build.heightMap << "\n";
    o << "Himmel=" << build.sky << "\n";
  }
  return o.str();
}
