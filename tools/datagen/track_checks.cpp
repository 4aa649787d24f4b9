// The raceability checks: geometry first (overlaps, tight arcs), then where
// things lie along the lap and the racing line's room, then what the fastest
// vehicle does.
#include "datagen/track_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "datagen/ground_palette.h"
#include "datagen/racing_line.h"
#include "datagen/track_field.h"
#include "datagen/track_paint.h"
#include "race/game_state.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "world/tables.h"

namespace {

std::string Cells(double v) { return std::to_string(std::lround(v)); }

// A figure (a width, a radius) as a message gives it: to a tenth of a cell where that shows.
std::string Figure(double v) {
  std::ostringstream o;
  o << std::round(v * 10) / 10;
  return o.str();
}

[[noreturn]] void Refuse(const TrackDescription& d, int line, const std::string& what) {
  throw TrackError(TrackMessage(d, line, what));
}

// An arc may be as tight as its road allows: its radius at least half the
// road's width, where the road's inside edge reaches the arc's centre. Any
// tighter and the road folds over itself on the inside. The racing line keeps
// its margin inside the road there too: at the tightest it turns round a point
// kLineRoadMargin cells from the arc's centre.
void CheckArcs(const TrackDescription& d) {
  for (const PieceSpec& p : d.pieces) {
    if (p.kind == PieceSpec::Kind::Straight) continue;
    const double width = p.width > 0 ? p.width : d.width;
    if (p.radius < width / 2)
      Refuse(d, p.line,
             "the arc's radius " + Figure(p.radius) + " is too tight for its road: it must be at least " +
                 Figure(width / 2) + ", half the road's width of " + Figure(width) +
                 " (or narrow its road with 'width W')");
  }
}

// The least angle at which two pieces of the road may cross: flatter, and the
// stretch where one road's walls lie across the other grows long (half of it is
// the reach over the sine of the angle).
constexpr double kLeastCrossing = 30;

// Where the lap crosses itself: the two pieces, as a message names them.
std::string CrossingName(const Crossing& c) {
  const int a = std::min(c.firstLine, c.secondLine), b = std::max(c.firstLine, c.secondLine);
  if (a == b) return "the crossing of the piece on line " + std::to_string(a) + " with itself";
  return "the crossing of the pieces on lines " + std::to_string(a) + " and " + std::to_string(b);
}

// Whether a span meets another on the lap, either of them reaching past its end or before its beginning.
bool MeetOnLap(const Span& a, const Span& b, double length) {
  for (const double shift : {-length, 0.0, length})
    if (a.from < b.to + shift && b.from + shift < a.to) return true;
  return false;
}

// Two pieces of the road may cross on the flat at 30 degrees or more, their
// roads one width there, no refill strip on either stretch of the crossing
// (nor as close as its taper of 40 cells): the cells where they cross are then
// road of both, and no wall of one lies across the other.
void CheckCrossings(const TrackDescription& d, const TrackLayout& L) {
  for (const Crossing& c : L.crossings) {
    const int line = std::max(c.firstLine, c.secondLine), other = std::min(c.firstLine, c.secondLine);
    const std::string piece =
        other == line ? "this piece crosses itself" : "this piece crosses the piece on line " + std::to_string(other);
    if (c.degrees < kLeastCrossing)
      Refuse(d, line,
             piece + " at " + Cells(c.degrees) + " degrees: two pieces may cross at " + Cells(kLeastCrossing) +
                 " degrees or more; cross more squarely, or move the pieces apart");
    const double width = 2 * L.HalfWidthAt(c.first);
    for (const Span& stretch : {c.FirstStretch(), c.SecondStretch()})
      for (double s = stretch.from; s <= stretch.to; s += kSampleStep)
        if (std::abs(2 * L.HalfWidthAt(s) - width) > 1e-6)
          Refuse(d, line,
                 piece + ", and the road there is " + Figure(2 * L.HalfWidthAt(s)) + " wide on one and " +
                     Figure(width) + " on the other: roads that cross must be one width from " + Cells(c.half) +
                     " cells before the crossing to as far after it, on both");
    for (size_t i = 0; i < d.refills.size(); ++i) {
      const Span near{L.refills[i].along.from - 40, L.refills[i].along.to + 40};
      if (MeetOnLap(near, c.FirstStretch(), L.length) || MeetOnLap(near, c.SecondStretch(), L.length))
        Refuse(d, d.refills[i].line,
               "the refill strip at " + Cells(L.refills[i].along.from) + ".." + Cells(L.refills[i].along.to) +
                   " comes within 40 cells of " + CrossingName(c) + " (" + Cells(c.FirstStretch().from) + ".." +
                   Cells(c.FirstStretch().to) + " and " + Cells(c.SecondStretch().from) + ".." +
                   Cells(c.SecondStretch().to) + "): it would lie across the other road; move it farther from the " +
                   "crossing");
    }
  }
}

// Whether two places of the lap come close only because the lap crosses
// itself between them: each within the other road's need of the crossing,
// measured along its own road at the crossing's slant.
bool NearCrossing(const TrackLayout& L, double need, double a, double b) {
  for (const Crossing& c : L.crossings) {
    const double zone = need / std::max(std::sin(c.degrees * 3.14159265358979323846 / 180), 0.05) + 2 * kSampleStep;
    auto near = [&](double s, double at) {
      const double apart = std::abs(s - at);
      return std::min(apart, L.length - apart) <= zone;
    };
    if ((near(a, c.first) && near(b, c.second)) || (near(a, c.second) && near(b, c.first))) return true;
  }
  return false;
}

// Two stretches of the lap that are not neighbours come closer than the road,
// its strips and walls on both need. Neighbours are samples less than 1.6
// times that apart along the lap, either way round: a bend tight enough to
// bring its own ends that close overlaps itself. The samples are sorted into
// square cells as wide as the need, so each is compared only with those in
// its own and the eight cells around it: the check takes time in proportion
// to the lap. The first sample in driving order that has such a stretch near
// it is reported, with the first sample of that stretch after it. Where the
// lap crosses itself (CheckCrossings has passed the crossing), the two roads
// near the crossing do not count as overlapping.
void CheckOverlaps(const TrackDescription& d, const TrackLayout& L) {
  const double need = 2 * L.Reach();
  const double neighbours = need * 1.6;
  const size_t n = L.centre.size();
  double minX = L.centre[0].x, minY = L.centre[0].y, maxX = minX, maxY = minY;
  for (const Vec2& p : L.centre) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const size_t cols = size_t((maxX - minX) / need) + 1, rows = size_t((maxY - minY) / need) + 1;
  auto cellOf = [&](const Vec2& p) {
    return std::pair<size_t, size_t>{size_t((p.x - minX) / need), size_t((p.y - minY) / need)};
  };
  // The samples by cell: cell c holds order[first[c] .. first[c + 1]).
  std::vector<size_t> first(cols * rows + 1, 0), order(n);
  for (const Vec2& p : L.centre) {
    const auto [col, row] = cellOf(p);
    ++first[row * cols + col + 1];
  }
  for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
  std::vector<size_t> filled(first.begin(), first.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    const auto [col, row] = cellOf(L.centre[i]);
    order[filled[row * cols + col]++] = i;
  }

  for (size_t i = 0; i < n; ++i) {
    const auto [col, row] = cellOf(L.centre[i]);
    size_t nearest = n, found = 0;  // the first stretch's sample after i: how far on, and which
    double dist = 0;
    for (size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, rows - 1); ++r)
      for (size_t c = col > 0 ? col - 1 : 0; c <= std::min(col + 1, cols - 1); ++c)
        for (size_t at = first[r * cols + c]; at < first[r * cols + c + 1]; ++at) {
          const size_t j = order[at];
          const double dx = L.centre[j].x - L.centre[i].x, dy = L.centre[j].y - L.centre[i].y;
          if (dx * dx + dy * dy >= need * need) continue;
          double ahead = L.along[j] - L.along[i];
          if (ahead < 0) ahead += L.length;
          if (ahead < neighbours || L.length - ahead < neighbours) continue;
          if (NearCrossing(L, need, L.along[i], L.along[j])) continue;
          const size_t on = (j + n - i) % n;
          if (on < nearest) nearest = on, found = j, dist = std::hypot(dx, dy);
        }
    if (nearest == n) continue;
    const int a = L.sampleLine[i], b = L.sampleLine[found];
    Refuse(d, std::max(a, b),
           "this piece overlaps the piece on line " + std::to_string(std::min(a, b)) +
               ": their centre lines come within " + Cells(dist) + " cells, and the road with its walls needs " +
               Cells(need));
  }
}

struct Feature {
  std::string what;
  Span along;
  int line;
};

std::vector<Feature> Features(const TrackDescription& d, const TrackLayout& L) {
  std::vector<Feature> all;
  for (size_t i = 0; i < d.boosts.size(); ++i) all.push_back({"the boost pad", L.boostPads[i].along, d.boosts[i].line});
  for (size_t i = 0; i < d.drains.size(); ++i) all.push_back({"the drain", L.drains[i].along, d.drains[i].line});
  for (size_t i = 0; i < d.jumps.size(); ++i)
    all.push_back({"the jump", {L.jumps[i].pad.from, L.jumps[i].landing.to}, d.jumps[i].line});
  return all;
}

bool Meet(const Span& a, const Span& b) { return a.from < b.to && b.from < a.to; }

std::string SpanText(const Span& s) { return Cells(s.from) + ".." + Cells(s.to); }

// Everything lies after the finish line's stripe and before the lap ends,
// and the things on the road do not lie on one another.
void CheckPlaces(const TrackDescription& d, const TrackLayout& L) {
  const Span finish{0, L.stripeDepth};
  auto onLap = [&](const std::string& what, const Span& s, int line) {
    if (Meet(s, finish))
      Refuse(d, line, what + " at " + SpanText(s) + " lies on the finish line (0.." + Cells(finish.to) + ")");
    if (s.to > L.length)
      Refuse(d, line,
             what + " at " + SpanText(s) + " runs past the end of the lap, which is " + Cells(L.length) + " cells long");
  };
  std::vector<Feature> features = Features(d, L);
  for (const Feature& f : features) onLap(f.what, f.along, f.line);
  for (size_t i = 0; i < d.refills.size(); ++i) onLap("the refill strip", L.refills[i].along, d.refills[i].line);
  // The finish line's and the checkpoints' stripes end at the road's edge: a
  // refill strip beside one, or one of its ends as it narrows away, would let
  // a driver on the strip pass the stripe by, and the lap would not count.
  auto beside = [&](size_t i) {
    return Span{L.refills[i].along.from - kRefillTaper, L.refills[i].along.to + kRefillTaper};
  };
  const std::string taper = "the strip narrows away over " + Cells(kRefillTaper) + " cells beyond each end";
  for (size_t i = 0; i < d.refills.size(); ++i)
    if (MeetOnLap(beside(i), finish, L.length))
      Refuse(d, d.refills[i].line,
             "the refill strip at " + SpanText(L.refills[i].along) + " lies beside the finish line (0.." +
                 Cells(finish.to) + "), which a driver on the strip would not cross; " + taper +
                 ", so end it that far from the line at the least");
  for (size_t a = 0; a < features.size(); ++a)
    for (size_t b = a + 1; b < features.size(); ++b)
      if (Meet(features[a].along, features[b].along))
        Refuse(d, std::max(features[a].line, features[b].line),
               features[b].what + " at " + SpanText(features[b].along) + " lies on " + features[a].what + " at " +
                   SpanText(features[a].along) + " (line " + std::to_string(features[a].line) + ")");

  // Checkpoints: in driving order, one stripe apart at least, on plain road.
  const int line = d.checkpointsLine ? d.checkpointsLine : d.lastLine;
  double previous = finish.to;
  for (size_t k = 0; k < L.checkpointAlong.size(); ++k) {
    const Span stripe{L.checkpointAlong[k], L.checkpointAlong[k] + L.stripeDepth};
    const std::string name = "checkpoint " + std::to_string(k + 1) + " at " + Cells(stripe.from);
    if (stripe.from < previous)
      Refuse(d, line,
             name + " is out of order: it must lie after " +
                 (k == 0 ? std::string("the finish line's stripe (0..") + Cells(finish.to) + ")"
                         : "checkpoint " + std::to_string(k) + "'s stripe, which ends at " + Cells(previous)));
    if (stripe.to > L.length)
      Refuse(d, line, name + " runs past the end of the lap, which is " + Cells(L.length) + " cells long");
    for (const Feature& f : features)
      if (Meet(stripe, f.along))
        Refuse(d, line,
               name + " lies on " + f.what + " at " + SpanText(f.along) + " (line " + std::to_string(f.line) + ")");
    for (size_t i = 0; i < d.refills.size(); ++i)
      if (MeetOnLap(stripe, beside(i), L.length))
        Refuse(d, line,
               name + " lies beside the refill strip at " + SpanText(L.refills[i].along) + " (line " +
                   std::to_string(d.refills[i].line) + "), where a driver on the strip would pass it by; " + taper +
                   ", so move the checkpoint that far from it at the least");
    previous = stripe.to;
  }

  // The crossings: nothing but plain road on their stretches, and checkpoint
  // 7 between the two passes of each, so that a driver who turns at a
  // crossing and leaves out what lies between its passes misses checkpoint 7
  // and the finish line counts no lap.
  for (const Crossing& c : L.crossings) {
    const std::string crossing =
        CrossingName(c) + " (" + SpanText(c.FirstStretch()) + " and " + SpanText(c.SecondStretch()) + " along the lap)";
    auto clear = [&](const std::string& what, const Span& s, int line) {
      if (MeetOnLap(s, c.FirstStretch(), L.length) || MeetOnLap(s, c.SecondStretch(), L.length))
        Refuse(d, line, what + " lies on " + crossing + ": move it off the crossing");
    };
    clear("the finish line at 0.." + Cells(finish.to), finish, d.finishLine ? d.finishLine : d.pieces.front().line);
    for (const Feature& f : features) clear(f.what + " at " + SpanText(f.along), f.along, f.line);
    for (size_t i = 0; i < d.refills.size(); ++i)
      clear("the refill strip at " + SpanText(L.refills[i].along), L.refills[i].along, d.refills[i].line);
    for (size_t k = 0; k < L.checkpointAlong.size(); ++k)
      clear("checkpoint " + std::to_string(k + 1) + " at " + Cells(L.checkpointAlong[k]),
            {L.checkpointAlong[k], L.checkpointAlong[k] + L.stripeDepth}, line);
    clear("the start, " + Cells(d.start) + " cells before the finish line,", {L.startAlong - 8, L.startAlong + 8},
          d.startLine ? d.startLine : d.lastLine);
    const double seventh = L.checkpointAlong[6];
    const Span between{c.first + c.half, c.second - c.half};
    if (seventh < between.from || seventh + L.stripeDepth > between.to)
      Refuse(d, line,
             "checkpoint 7 at " + Cells(seventh) + " lies outside the lap between the two passes of " + crossing +
                 ": a driver who turns at the crossing leaves that part out, so checkpoint 7 must lie in it, from " +
                 Cells(between.from) + " to " + Cells(between.to - L.stripeDepth));
  }

  // The start: before the finish line and after the last checkpoint.
  const int startLine = d.startLine ? d.startLine : d.lastLine;
  if (d.start <= 0)
    Refuse(d, startLine, "the start lies behind the finish line: it must lie before it, more than 0 cells");
  if (L.startAlong - 8 < previous)
    Refuse(d, startLine,
           "the start, " + Cells(d.start) +
               " cells before the finish line, lies before checkpoint 7's stripe (ending at " + Cells(previous) +
               "): it must lie between the last checkpoint and the finish line");
}

// A boost pad or a drain that bounds the racing line, as a message names it.
struct Holder {
  std::string what;
  int line;
};
Holder HolderOf(const TrackDescription& d, const TrackLayout& L, LineRoom::By by, size_t i) {
  if (by == LineRoom::By::Pad) return {"the boost pad at " + SpanText(L.boostPads[i].along), d.boosts[i].line};
  return {"the drain at " + SpanText(L.drains[i].along), d.drains[i].line};
}

// Everywhere along the lap the racing line has room across the road: boost
// pads wide enough to keep inside of and on the road, drains at the road's
// edge narrow enough to pass, and no pad and drain (or two drains) that push
// the line off both sides at once. Checked where the racing line is planned,
// at every sample of the centre line.
void CheckLineRoom(const TrackDescription& d, const TrackLayout& L) {
  using By = LineRoom::By;
  for (size_t i = 0; i < L.centre.size(); ++i) {
    const double s = L.along[i];
    const LineRoom room = LineRoomAt(L, s);
    if (!room.Empty()) continue;
    const double hw = room.halfWidth;
    const std::string road = "at " + Cells(s) + " the road reaches " + Figure(hw) +
                             " cells to either side and the racing line keeps " + Figure(kLineRoadMargin) +
                             " cells inside it";
    const std::string pad = Figure(kLinePadMargin) + " cells inside a boost pad's edges";
    const std::string drain = Figure(kLineDrainMargin) + " cells off a drain at the road's edge (from " +
                              Figure(kLineDrainReach) + " cells before it to " + Figure(kLineDrainReach) + " after it)";
    if (room.loBy == By::Pad && room.hiBy == By::Pad && room.loIndex == room.hiIndex) {
      const Patch& p = L.boostPads[room.loIndex];
      Refuse(d, d.boosts[room.loIndex].line,
             "the boost pad is " + Figure(p.right - p.left) + " cells wide across the road (" + Figure(p.left) +
                 " to " + Figure(p.right) + "): the racing line keeps " + pad + ", so a pad must be " +
                 Figure(2 * kLinePadMargin) + " cells wide at least");
    }
    if (room.loBy == By::Pad && room.hiBy == By::Road)
      Refuse(d, d.boosts[room.loIndex].line,
             "the boost pad's left edge " + Figure(L.boostPads[room.loIndex].left) + " lies beside the road: " + road +
                 " and " + pad + ", so a pad's left edge may be " + Figure(hw - kLineRoadMargin - kLinePadMargin) +
                 " at most");
    if (room.loBy == By::Road && room.hiBy == By::Pad)
      Refuse(d, d.boosts[room.hiIndex].line,
             "the boost pad's right edge " + Figure(L.boostPads[room.hiIndex].right) +
                 " lies beside the road: " + road + " and " + pad + ", so a pad's right edge must be " +
                 Figure(-(hw - kLineRoadMargin - kLinePadMargin)) + " at least");
    if (room.loBy == By::Drain && room.hiBy == By::Road)
      Refuse(d, d.drains[room.loIndex].line,
             "the drain from the road's left edge to " + Figure(L.drains[room.loIndex].right) +
                 " leaves the racing line no room: " + road + " and " + drain +
                 ", so a drain from the left edge may reach to " + Figure(hw - kLineRoadMargin - kLineDrainMargin) +
                 " at most");
    if (room.loBy == By::Road && room.hiBy == By::Drain)
      Refuse(d, d.drains[room.hiIndex].line,
             "the drain from " + Figure(L.drains[room.hiIndex].left) +
                 " to the road's right edge leaves the racing line no room: " + road + " and " + drain +
                 ", so a drain to the right edge must begin at " + Figure(-(hw - kLineRoadMargin - kLineDrainMargin)) +
                 " at least");
    // Two of them between them: a drain and a pad, or a drain on either side.
    Holder a = HolderOf(d, L, room.loBy, room.loIndex), b = HolderOf(d, L, room.hiBy, room.hiIndex);
    if (a.line < b.line) std::swap(a, b);
    const bool padToo = room.loBy == By::Pad || room.hiBy == By::Pad;
    Refuse(d, a.line,
           a.what + " and " + b.what + " (line " + std::to_string(b.line) +
               ") leave the racing line no room across the road at " + Cells(s) + ": it keeps " +
               (padToo ? pad + " and " : "") + drain + "; move them apart along the lap or across the road");
  }
}

// The vehicle's fastest going: what the checks of thickness and the jump use.
void CheckSpeeds(const TrackDescription& d, const TrackLayout& L) {
  const LapSpeeds v = FullThrottle(L);
  const std::string step =
      "a step at top speed (speed " + std::to_string(v.topSpeed) + ") covers " + std::to_string(v.topCells) + " cells";
  if (L.wallDepth < v.topCells)
    Refuse(d, d.wallsLine ? d.wallsLine : d.lastLine, "walls of " + Cells(L.wallDepth) + " cells are too thin: " + step);
  if (L.stripeDepth < v.topCells)
    Refuse(d, d.stripesLine ? d.stripesLine : d.lastLine,
           "stripes of " + Cells(L.stripeDepth) + " cells are too thin: " + step);
  // Each jump on its own: its pad, the boosts before it, its landing.
  for (size_t i = 0; i < L.jumps.size(); ++i) {
    const Jump& jump = L.jumps[i];
    const LapSpeeds::AtJump& at = v.jumps[i];
    const int line = d.jumps[i].line;
    if (jump.pad.to - jump.pad.from < v.topCells)
      Refuse(d, line, "the jump pad of " + Cells(jump.pad.to - jump.pad.from) + " cells is shorter than " + step);
    if (at.boost)
      Refuse(d, line,
             "a boost still runs when the vehicle reaches the jump pad, so it cannot take off: a boost lasts " +
                 std::to_string(kBoostSteps) + " steps; move the boost pads before it farther away");
    const double lands = jump.pad.from + JumpCells(at.speed);
    if (lands < jump.gap.to)
      Refuse(d, line,
             "the jump cannot be landed: at speed " + std::to_string(at.speed) +
                 ", the fastest its run-up allows on the first lap, the vehicle comes down at " + Cells(lands) +
                 ", short of the landing ground at " + Cells(jump.gap.to));
  }
}

}  // namespace

namespace {

// The fastest vehicle is the race's own: each figure below comes from running
// the race's step on a vehicle alone, heading along +X from the map's corner,
// with the probes given as the lap has them. The step reads the ground only
// through its probes, so no map is needed.

constexpr int32_t kNoSpeedLimit = std::numeric_limits<int32_t>::max();
constexpr double kSubUnitsPerCell = double(kMapSide) / kMapSize;

// A race under way with full energy, no lap to finish, at the given speed.
GameState VehicleOnStraight(int32_t speed = 0) {
  // The step's headings come from the game's tables, which its start-up fills.
  static const bool tablesBuilt = (BuildTables(), true);
  (void)tablesBuilt;
  GameState car;
  car.RaceActive = true;
  car.EnergyMax = car.Energy = 1000;
  car.LapCount = kMaxLaps;
  car.Speed = speed;
  return car;
}

// The probes of a vehicle on the road: `ahead` under the look-ahead point, road beside it.
ProbeCodes RoadAhead(int32_t ahead) { return {ahead, surface::kRoad, surface::kRoad}; }

// Whole cells from a's place to b's along +X, the heading every straight here has.
int64_t CellsBetween(const GameState& a, const GameState& b) {
  return int64_t(int32_t(uint32_t(b.PosX) - uint32_t(a.PosX))) / int64_t(kSubUnitsPerCell);
}

// One step with the keys given; the cells it travelled.
int64_t StepCells(GameState& car, const Controls& keys, const ProbeCodes& probes) {
  const GameState before = car;
  SimulationStep(car, keys, probes);
  return CellsBetween(before, car);
}

// The speed the vehicle's next step travels at: with no key held nothing
// changes the speed after the travel, so a trial step ends at it.
int32_t TravelSpeed(const GameState& car, const ProbeCodes& probes) {
  GameState trial = car;
  SimulationStep(trial, Controls{}, probes);
  return trial.Speed;
}

// The radius, in cells, of the circle a vehicle drives with a steering key
// held in every step at a speed it keeps (the driver's pedals put it back
// before each step): half the widest distance between two of its places over
// a full turn, the wider of a left and a right turn. The step's slide to the
// outside of the turn makes it wider than the turn alone would.
double SteeredRadius(int32_t speed) {
  double widest = 0;
  for (const bool left : {true, false}) {
    Controls keys;
    keys.left = left;
    keys.right = !left;
    GameState car = VehicleOnStraight(speed);
    std::vector<Vec2> places{{car.PosX / kSubUnitsPerCell, car.PosY / kSubUnitsPerCell}};
    int32_t turned = 0;
    while (turned < 4 * kQuarterTurn && places.size() <= size_t(4 * kQuarterTurn)) {
      const int32_t heading = car.Angle;
      car.Speed = speed;
      SimulationStep(car, keys, RoadAhead(surface::kRoad));
      turned += (left ? heading - car.Angle : car.Angle - heading) & (4 * kQuarterTurn - 1);
      places.push_back({car.PosX / kSubUnitsPerCell, car.PosY / kSubUnitsPerCell});
    }
    for (size_t i = 0; i < places.size(); ++i)
      for (size_t j = i + 1; j < places.size(); ++j)
        widest = std::max(widest, std::hypot(places[j].x - places[i].x, places[j].y - places[i].y));
  }
  return widest / 2;
}

// No vehicle reaches this many cells a step (a speed of some 377,000) in the
// four laps the checks drive: an arc whose line is wider than the circle at
// this step limits no one.
constexpr int32_t kMostCornerCells = 512;

// The circles the steered vehicle drives, by the cells of its step, measured
// once as far as the arcs asked for need them; each no narrower than the one
// before, so that a wider arc never allows less.
class SteeredCircles {
public:
  // The most cells a step may cover on a line of this radius; -1 for no limit.
  int32_t MostCells(double radius) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (radii_.empty() || (radii_.back() <= radius && int32_t(radii_.size()) <= kMostCornerCells)) Measure();
    if (radii_.back() <= radius) return -1;
    const auto wider = std::upper_bound(radii_.begin(), radii_.end(), radius);
    return std::max<int32_t>(0, int32_t(wider - radii_.begin()) - 1);
  }

private:
  // The next number of cells: the lowest speed whose straight step covers
  // them, and the circle at that speed.
  void Measure() {
    const int32_t cells = int32_t(radii_.size());
    int32_t low = speed_, high = kNoSpeedLimit;
    while (low < high) {
      const int32_t mid = low + (high - low) / 2;
      GameState car = VehicleOnStraight(mid);
      if (StepCells(car, Controls{}, RoadAhead(surface::kRoad)) >= cells) high = mid;
      else low = mid + 1;
    }
    speed_ = low;
    const double radius = SteeredRadius(speed_);
    radii_.push_back(radii_.empty() ? radius : std::max(radius, radii_.back()));
  }

  std::mutex mutex_;
  std::vector<double> radii_;  // [cells]
  int32_t speed_ = 0;
};

// The most cells a step may cover and keep to a line of this radius: -1 for no limit.
int32_t CornerCells(double radius) {
  static SteeredCircles circles;
  return circles.MostCells(radius);
}

}  // namespace

int32_t CornerSpeed(const TrackLayout& L, double s) {
  const double k = std::abs(L.curvature[L.SampleAt(s)]);
  if (k == 0) return kNoSpeedLimit;
  // The widest line through an arc runs at about its radius plus half the road.
  const int32_t cells = CornerCells(1 / k + L.HalfWidthAt(s));
  if (cells < 0) return kNoSpeedLimit;
  // The highest speed whose step covers no more cells than that.
  int32_t low = 0, high = kNoSpeedLimit;
  while (low < high) {
    const int32_t mid = int32_t(low + (int64_t(high) - low + 1) / 2);
    if (CellsPerStep(mid) <= cells) low = mid;
    else high = mid - 1;
  }
  return low;
}

LapSpeeds FullThrottle(const TrackLayout& L) {
  LapSpeeds v;
  auto on = [&](const Span& s, double x) { return s.Has(L.Wrap(x)); };
  Controls throttle;
  throttle.up = true;
  GameState car = VehicleOnStraight();
  double x = L.startAlong;
  v.jumps.resize(L.jumps.size());
  size_t wasOnJump = L.jumps.size();  // the jump whose pad the probe was on, or none
  // Four laps: long enough for every pad to be met at the speed the lap before left.
  while (x < L.startAlong + 4 * L.length) {
    const double ahead = x + kLookAheadCells;  // where the game probes the ground
    bool onBoost = false;
    for (const Patch& p : L.boostPads) onBoost = onBoost || on(p.along, ahead);
    size_t jumpAhead = L.jumps.size();
    for (size_t i = 0; i < L.jumps.size(); ++i)
      if (on(L.jumps[i].pad, ahead)) jumpAhead = i;
    const bool onJump = jumpAhead < L.jumps.size();
    if (onJump && jumpAhead != wasOnJump) {
      LapSpeeds::AtJump& at = v.jumps[jumpAhead];
      if (car.Boosting) at.boost = v.boostAtJump = true;
      else at.speed = at.speed < 0 ? car.Speed : std::min(at.speed, car.Speed);
      if (!car.Boosting) v.jumpSpeed = v.jumpSpeed < 0 ? car.Speed : std::min(v.jumpSpeed, car.Speed);
    }
    wasOnJump = jumpAhead;
    // Pads never overlap one another (CheckPlaces), so one code is what the probe sees.
    const ProbeCodes probes = RoadAhead(onJump ? surface::kJumpPad : onBoost ? surface::kBoostPad : surface::kRoad);
    // On an arc the driver eases off just enough that the step travels at
    // the arc's speed; a straight takes any speed.
    const int32_t limit = CornerSpeed(L, x);
    if (limit != kNoSpeedLimit) {
      const int32_t travelled = TravelSpeed(car, probes);
      if (travelled > limit) car.Speed -= travelled - limit;
    }
    x += double(StepCells(car, throttle, probes));
    v.topSpeed = std::max(v.topSpeed, car.Speed);
    v.topCells = std::max(v.topCells, CellsPerStep(v.topSpeed));
  }
  return v;
}

int32_t JumpCells(int32_t speed) {
  // From the take-off over the pad to the step that judges the landing from
  // the probe of the frame before it, throttle held.
  GameState car = VehicleOnStraight(speed);
  Controls throttle;
  throttle.up = true;
  int64_t cells = 0;
  bool tookOff = false;
  for (int32_t step = 0; step <= 2 * kJumpSteps; ++step) {
    GameState next = car;
    const StepEvents e = SimulationStep(next, throttle, RoadAhead(tookOff ? surface::kRoad : surface::kJumpPad));
    tookOff = tookOff || e.tookOff;
    if (e.landed) break;
    cells += CellsBetween(car, next);
    car = next;
  }
  return int32_t(cells);
}

void CheckLayout(const TrackDescription& d, const TrackLayout& L) {
  CheckArcs(d);
  CheckCrossings(d, L);
  CheckOverlaps(d, L);
  CheckPlaces(d, L);
  CheckLineRoom(d, L);
  CheckSpeeds(d, L);
}

void CheckStart(const TrackDescription& d, const TrackLayout& L, const GroundMaps& maps) {
  const Vec2 p = L.PointAt(L.startAlong);
  const int col = int(std::floor(p.x)), row = int(std::floor(p.y));
  const uint8_t code = maps.height[size_t(row) * kMapSize + size_t(col)];
  if (code != code::kRoad)
    Refuse(d, d.startLine ? d.startLine : d.lastLine,
           "the start, " + Cells(d.start) + " cells before the finish line, is not on plain road");
}
