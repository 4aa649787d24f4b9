// Building a track from its description, and the texts of its settings file.
#include "datagen/track_build.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "datagen/pictures.h"
#include "datagen/shipped_tracks.h"
#include "datagen/track_checks.h"
#include "datagen/track_files.h"
#include "race/ghost_path.h"
#include "race/race_files.h"
#include "shell/catalogue_files.h"

// The order matters: the layout is checked before anything is painted from it, and the start is
// checked only after painting because CheckStart reads the maps. Nothing here sets energyMax, so a
// built track keeps the struct's default of 1000.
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

namespace {

std::string Cells(double v) { return std::to_string(std::lround(v)); }
// Each end is rounded by itself, so 10.4 to 20.6 reads "10..21", and the difference of the printed
// ends can be a cell off the true length.
std::string Stretch(const Span& s) { return Cells(s.from) + ".." + Cells(s.to); }

}  // namespace

// Rows are gathered kind by kind and sorted by description line only at the end. The description
// needs at least one piece, and the layout's pads, drains, refills and jumps must stand in the
// same order as the description's, since one index reads both.
std::string LapPlan(const TrackDescription& d, const TrackLayout& L) {
  struct Row {
    int line;
    std::string what, where;
  };
  std::vector<Row> rows;
  // The pieces, from their samples: each a run of them, the first piece two
  // (after the finish line and before it).
  for (const PieceSpec& p : d.pieces) {
    std::string where;
    for (size_t i = 0; i < L.centre.size(); ++i) {
      // Only a sample that opens a run gets through: it carries this piece's line and the one
      // before it does not.
      if (L.sampleLine[i] != p.line || (i > 0 && L.sampleLine[i - 1] == p.line)) continue;
      // Ends up at the first sample past the run, so a stretch closes where the next piece opens:
      // samples at 0, 4 and 8 followed by another piece's at 12 give "0..12". A run that reaches
      // the last sample closes at the lap's length instead.
      size_t end = i;
      while (end < L.centre.size() && L.sampleLine[end] == p.line) ++end;
      where += (where.empty() ? "" : ", ") + Stretch({L.along[i], end < L.centre.size() ? L.along[end] : L.length});
    }
    const bool straight = p.kind == PieceSpec::Kind::Straight;
    rows.push_back({p.line, straight ? "straight" : p.kind == PieceSpec::Kind::Left ? "left" : "right", where});
  }
  const int first = d.pieces.front().line;
  // Without a line of its own the finish line is listed under the first piece, so it never sorts
  // among the defaults at the end.
  rows.push_back({d.finishLine ? d.finishLine : first, "finish line", Stretch({0, L.stripeDepth})});
  rows.push_back({d.startLine, "start", Cells(L.startAlong) + " (" + Cells(d.start) + " before the finish line)"});
  // All checkpoints share one description line; the stable sort below keeps them in their numbered
  // order.
  for (size_t k = 0; k < L.checkpointAlong.size(); ++k)
    rows.push_back({d.checkpointsLine, "checkpoint " + std::to_string(k + 1),
                    Stretch({L.checkpointAlong[k], L.checkpointAlong[k] + L.stripeDepth})});
  for (size_t i = 0; i < L.boostPads.size(); ++i)
    rows.push_back({d.boosts[i].line, "boost pad", Stretch(L.boostPads[i].along)});
  for (size_t i = 0; i < L.drains.size(); ++i) rows.push_back({d.drains[i].line, "drain", Stretch(L.drains[i].along)});
  for (size_t i = 0; i < L.refills.size(); ++i)
    rows.push_back({d.refills[i].line, "refill strip", Stretch(L.refills[i].along)});
  for (size_t i = 0; i < L.jumps.size(); ++i) {
    const Jump& j = L.jumps[i];
    rows.push_back({d.jumps[i].line, "jump",
                    "pad " + Stretch(j.pad) + ", river " + Stretch(j.gap) + ", landing " + Stretch(j.landing)});
  }
  for (const Crossing& c : L.crossings)
    rows.push_back({std::max(c.firstLine, c.secondLine),
                    "crossing with line " + std::to_string(std::min(c.firstLine, c.secondLine)),
                    Stretch(c.FirstStretch()) + " and " + Stretch(c.SecondStretch())});
  // In the order of the description's lines; what it leaves to its default last.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });
  std::string out = d.name + " along the lap, in cells from the finish line (a lap is " + Cells(L.length) + "):\n";
  for (const Row& r : rows) {
    // Holds only the two padded columns; the stretches can be of any length and are appended as a
    // string outside it.
    char lead[64];
    std::snprintf(lead, sizeof lead, "  %-9s %-22s ", r.line ? ("line " + std::to_string(r.line)).c_str() : "(default)",
                  r.what.c_str());
    out += lead + r.where + "\n";
  }
  return out;
}

BuiltTrack BuildShippedTrack(const std::string& file) {
  return BuildTrack(ParseTrackDescription(ShippedTrackText(file), file));
}

BuiltTrack BuildDemoTrack() { return BuildShippedTrack(kDemoTrackFile); }

TrackFileNames FileNamesOf(const std::string& name) {
  // The settings file's name in small letters, as the demo's has always been;
  // the game finds it under any letter case.
  std::string lower = name;
  // The unsigned char parameter keeps letters beyond ASCII from reaching tolower as negative
  // values, which it does not accept.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Filled by position in the order of the struct's fields. All are strings, so reordering the
  // fields there would swap names without a compile error. "Demo" gives Track\DemoG.bmp but
  // preview\demo-track.png.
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
  // Added after the optional previews so that the settings stay last either way.
  order.push_back(names.settings);
  return order;
}

std::string SettingsText(const BuiltTrack& t, const RivalTable& rival, const TrackBuild& build,
                         const std::optional<MedalTimes>& medals) {
  std::ostringstream o;
  // The description's file name comes from outside: kept to its line.
  o << "; " << OneLine(t.Name()) << " track settings, written by the track builder from " << OneLine(t.description.file)
    << "\n";
  // Dividing by 10.0 rather than 10 keeps the tenths: 25 per mille would print as 2.5 percent.
  o << "; Rival times: the autopilot's race in the game, " << kRivalSlackPerMille / 10.0 << " percent slower\n";
  o << "[Allg]\n";
  o << "EnerM=" << t.energyMax << "\n";
  o << "starX=" << t.start.x << "\n";
  o << "starY=" << t.start.y << "\n";
  o << "angle=" << t.start.angle << "\n";
  o << "Lapanz=" << t.lapCount << "\n";
  o << "\n[Gegner]\n";
  // The whole table is written, L0C0 to L7C7, however many laps or checkpoints the track has.
  for (int lap = 0; lap < 8; ++lap)
    for (int cp = 0; cp < 8; ++cp) o << "L" << lap << "C" << cp << "=" << rival[size_t(lap)][size_t(cp)] << "\n";
  // A build without a number, as in the default argument, leaves out the whole section, digests
  // included.
  if (!build.number.empty()) {
    o << "\n; The build these files come from, and the digests of its maps and sky: the game races\n";
    o << "; the track only when the files it finds are these and the rival's ghost names this build\n";
    o << "[Bau]\n";
    o << "Nummer=" << build.number << "\n";
    o << "Farbkarte=" << build.colourMap << "\n";
    o << "Hoehenkarte=" << build.heightMap << "\n";
    o << "Himmel=" << build.sky << "\n";
  }
  if (medals) {
    o << "\n; The medals: the author's race (the track builder's strong driver), gold " << kGoldSlackPercent
      << " and silver " << kSilverSlackPercent << " percent slower,\n";
    o << "; none slower than the rival, whose time at the finish is bronze\n";
    o << "[Medaillen]\n";
    // The medal times are converted to clock values here, while the rival's table above already
    // holds clock readings and is written as it stands.
    o << "Autor=" << HundredthsToClockValue(medals->author) << "\n";
    o << "Gold=" << HundredthsToClockValue(medals->gold) << "\n";
    o << "Silber=" << HundredthsToClockValue(medals->silver) << "\n";
  }
  return o.str();
}
