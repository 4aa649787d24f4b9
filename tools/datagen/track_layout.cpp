// Laying out a circuit: its pieces end to end like a turtle drawing, closed
// exactly by adjusting two straights, centred on the map, with every surface
// placed along the lap from the finish line on.
#include "datagen/track_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "datagen/shipped_tracks.h"
#include "datagen/track_description.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One piece of the centre line: a straight (turn 0) or an arc of the given
// radius turning by `turnDeg` degrees (positive = right, clockwise on the map).
struct Piece {
  double length;  // straights: cells; arcs: radius
  double turnDeg;
  int line;  // where the description gives it
  bool IsArc() const { return turnDeg != 0; }
  double Along() const { return IsArc() ? length * std::abs(turnDeg) * kPi / 180 : length; }
};

// Walks the pieces from the start point and heading; returns the end point.
Vec2 Walk(const std::vector<Piece>& pieces, Vec2 p, double h, TrackLayout* out) {
  for (const Piece& pc : pieces) {
    double len = pc.Along();
    if (len <= 0) continue;
    int n = std::max(1, int(std::lround(len / kSampleStep)));
    double k = pc.IsArc() ? (pc.turnDeg > 0 ? 1.0 : -1.0) / pc.length : 0.0;
    double ds = len / n;
    for (int i = 0; i < n; ++i) {
      if (out) {
        out->centre.push_back(p);
        out->heading.push_back(h);
        out->curvature.push_back(k);
        out->sampleLine.push_back(pc.line);
      }
      if (k == 0) {
        p.x += std::cos(h) * ds;
        p.y += std::sin(h) * ds;
      } else {
        // Exact arc step: chord of the turned angle.
        double dh = ds * k;
        double chord = 2 * std::sin(dh / 2) / k;
        p.x += std::cos(h + dh / 2) * chord;
        p.y += std::sin(h + dh / 2) * chord;
        h += dh;
      }
    }
  }
  return p;
}

std::string Cells(double v) {
  std::ostringstream o;
  o << std::lround(v);
  return o.str();
}

// A distance as a message gives it: to a tenth of a cell where that shows.
std::string Figure(double v) {
  std::ostringstream o;
  o << std::round(v * 10) / 10;
  return o.str();
}

std::vector<Piece> PiecesOf(const TrackDescription& d) {
  std::vector<Piece> pieces;
  for (const PieceSpec& p : d.pieces) {
    switch (p.kind) {
      case PieceSpec::Kind::Straight: pieces.push_back({p.length, 0, p.line}); break;
      case PieceSpec::Kind::Right: pieces.push_back({p.radius, p.degrees, p.line}); break;
      case PieceSpec::Kind::Left: pieces.push_back({p.radius, -p.degrees, p.line}); break;
    }
  }
  return pieces;
}

// The direction of travel along piece `idx`.
Vec2 DirectionOf(const std::vector<Piece>& pieces, size_t idx, double heading) {
  double h = heading;
  for (size_t i = 0; i < idx; ++i) h += pieces[i].turnDeg * kPi / 180;
  return {std::cos(h), std::sin(h)};
}

double Cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }

// The lengths of two straights that would close the loop the pieces as
// written leave open by `end`, for a message that cannot close it otherwise:
// every pair of straights that cross at 20 degrees or more and whose new
// lengths lie in a straight's range, the smallest change first, at most
// three, leaving out the pair `tried`. Empty when none closes it.
std::string ClosingLengths(const std::vector<Piece>& pieces, double h0, Vec2 end, std::pair<size_t, size_t> tried) {
  struct Choice {
    size_t a, b;
    double da, db;
  };
  std::vector<Choice> choices;
  // The straights and their directions, each found once: the pairs are many.
  std::vector<size_t> straights;
  std::vector<Vec2> direction;
  double h = h0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].IsArc()) straights.push_back(i), direction.push_back({std::cos(h), std::sin(h)});
    h += pieces[i].turnDeg * kPi / 180;
  }
  for (size_t i = 0; i < straights.size(); ++i)
    for (size_t k = i + 1; k < straights.size(); ++k) {
      const size_t a = straights[i], b = straights[k];
      if (std::pair{a, b} == tried) continue;
      const Vec2 u = direction[i], v = direction[k];
      const double det = Cross(u, v);
      if (std::abs(det) < 0.34) continue;
      const double da = (-end.x * v.y + end.y * v.x) / det, db = (u.x * -end.y - u.y * -end.x) / det;
      const double la = pieces[a].length + da, lb = pieces[b].length + db;
      if (la < 1 || lb < 1 || la > 2000 || lb > 2000) continue;
      choices.push_back({a, b, da, db});
    }
  std::stable_sort(choices.begin(), choices.end(), [](const Choice& x, const Choice& y) {
    return std::abs(x.da) + std::abs(x.db) < std::abs(y.da) + std::abs(y.db);
  });
  std::vector<std::string> told;
  for (const Choice& c : choices) {
    if (told.size() == 3) break;
    std::string one;
    for (const auto& [index, change] : {std::pair{c.a, c.da}, std::pair{c.b, c.db}}) {
      // A straight that hardly changes needs no change.
      if (std::abs(change) < 0.05) continue;
      const Piece& p = pieces[index];
      if (!one.empty()) one += " and ";
      one += "the straight on line " + std::to_string(p.line) + " " + Figure(p.length + change) + " cells instead of " +
             Figure(p.length);
    }
    // Two pairs that share the one straight that changes say the same.
    if (!one.empty() && std::find(told.begin(), told.end(), one) == told.end()) told.push_back(one);
  }
  std::string text;
  for (const std::string& one : told) text += (text.empty() ? "make " : ", or ") + one;
  return text;
}

// The two straights whose lengths close the loop: the ones marked `close`, or
// else the pair that crosses at the widest angle (the longer pair on a tie).
// `gap` is how far the pieces as written end from where they begin.
std::pair<size_t, size_t> ClosingStraights(const TrackDescription& d, const std::vector<Piece>& pieces, double h0,
                                           double gap) {
  std::vector<size_t> marked;
  for (size_t i = 0; i < d.pieces.size(); ++i)
    if (d.pieces[i].close) marked.push_back(i);
  if (marked.size() == 2) {
    const size_t a = marked[0], b = marked[1];
    if (std::abs(Cross(DirectionOf(pieces, a, h0), DirectionOf(pieces, b, h0))) < 0.05) {
      const Vec2 end = Walk(pieces, {0, 0}, h0, nullptr);
      const std::string lengths = ClosingLengths(pieces, h0, end, {a, b});
      throw TrackError(TrackMessage(
          d, d.pieces[b].line,
          "the loop cannot close: this straight runs parallel to the other closing straight (line " +
              std::to_string(d.pieces[a].line) + ")" + (lengths.empty() ? "" : "; lengths that close it: " + lengths)));
    }
    return {a, b};
  }
  // The straights and their directions, each found once: the pairs are many.
  std::vector<size_t> straights;
  std::vector<Vec2> direction;
  double h = h0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].IsArc()) straights.push_back(i), direction.push_back({std::cos(h), std::sin(h)});
    h += pieces[i].turnDeg * kPi / 180;
  }
  double best = 0, bestLength = 0;
  std::pair<size_t, size_t> pick{0, 0};
  for (size_t i = 0; i < straights.size(); ++i)
    for (size_t k = i + 1; k < straights.size(); ++k) {
      const size_t a = straights[i], b = straights[k];
      const double angle = std::abs(Cross(direction[i], direction[k]));
      const double length = pieces[a].length + pieces[b].length;
      if (angle > best + 1e-9 || (angle > best - 1e-9 && length > bestLength)) {
        best = angle;
        bestLength = length;
        pick = {a, b};
      }
    }
  if (best < 0.34)
    throw TrackError(TrackMessage(d, pieces.front().line,
                                  "the loop cannot close: it needs two straights that cross at 20 degrees or more "
                                  "(its pieces end " +
                                      Figure(gap) + " cells from where they begin)"));
  return pick;
}

// Pieces whose end lies this close to their beginning close the loop by
// themselves, far below what the maps can show.
constexpr double kClosedWithin = 0.05;

// Gives the closing straights the lengths that bring the end back to the
// beginning. Their directions do not depend on any length, so one 2 x 2 solve
// does. Pieces that close by themselves (an oval, say) are laid as written:
// the loop then needs no straights to close it. A fault of the whole loop is
// the first piece's.
void CloseLoop(const TrackDescription& d, std::vector<Piece>& pieces, double h0) {
  // A loop that does not cross itself turns once round; one that crosses
  // itself may turn by any whole number of rounds: a figure eight by none.
  double turn = 0;
  for (const Piece& p : pieces) turn += p.turnDeg;
  if (std::abs(turn - 360 * std::round(turn / 360)) > 1e-6) {
    std::ostringstream o;
    o << "the loop cannot close: its pieces turn by " << turn
      << " degrees in all, a loop turns by 360 (right) or -360 (left), or, crossing itself, by another multiple "
         "of 360 (0 for a figure eight)";
    throw TrackError(TrackMessage(d, pieces.front().line, o.str()));
  }
  const Vec2 end = Walk(pieces, {0, 0}, h0, nullptr);
  const double gap = std::hypot(end.x, end.y);
  if (gap <= kClosedWithin) return;
  const auto [ia, ib] = ClosingStraights(d, pieces, h0, gap);
  const Vec2 u = DirectionOf(pieces, ia, h0), v = DirectionOf(pieces, ib, h0);
  const double det = Cross(u, v);
  const double a = (-end.x * v.y + end.y * v.x) / det, b = (u.x * -end.y - u.y * -end.x) / det;
  const std::vector<Piece> written = pieces;
  pieces[ia].length += a;
  pieces[ib].length += b;
  for (size_t i : {ia, ib})
    if (pieces[i].length < 1) {
      const std::string lengths = ClosingLengths(written, h0, end, {ia, ib});
      throw TrackError(TrackMessage(d, pieces[i].line,
                                    "the loop cannot close: this straight would have to be " + Cells(pieces[i].length) +
                                        " cells long" + (lengths.empty() ? "" : "; lengths that close it: " + lengths)));
    }
}

// A lap longer than any the map can hold is refused at the piece that makes
// it so, before a cell of it is sampled.
void CheckLapLength(const TrackDescription& d, const std::vector<Piece>& pieces) {
  double length = 0;
  for (const Piece& p : pieces) {
    length += p.Along();
    if (length > kLongestLap)
      throw TrackError(TrackMessage(d, p.line,
                                    "the lap is longer than the map can hold: by the end of this piece it is " +
                                        Cells(length) + " cells long, and no lap on the map is longer than " +
                                        Cells(kLongestLap)));
  }
}

// How far the track reaches beyond its centre line, as the laid-out track
// will say (TrackLayout::Reach): that needs the widths, not where they lie.
double ReachOf(const TrackDescription& d) {
  TrackLayout widths;
  widths.halfWidth = d.width / 2;
  widths.wallDepth = d.walls;
  for (const PieceSpec& p : d.pieces)
    if (p.width > 0) widths.widths.push_back({{}, p.width / 2});
  for (const StripSpec& r : d.refills) widths.refills.push_back({{}, r.width});
  return widths.Reach();
}

// The extent of the pieces laid so far, from the first one's beginning at (0, 0).
struct Box {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  void Add(Vec2 p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
};

// Lays one piece exactly from p, heading h, and takes in all it covers: an
// arc reaches farthest where it heads along an axis.
void Extend(Box& box, const Piece& pc, Vec2& p, double& h) {
  if (!pc.IsArc()) {
    p = {p.x + std::cos(h) * pc.length, p.y + std::sin(h) * pc.length};
    box.Add(p);
    return;
  }
  const double side = pc.turnDeg > 0 ? 1 : -1, r = pc.length, turn = pc.turnDeg * kPi / 180;
  const Vec2 centre{p.x - side * r * std::sin(h), p.y + side * r * std::cos(h)};
  auto at = [&](double heading) {
    return Vec2{centre.x + side * r * std::sin(heading), centre.y - side * r * std::cos(heading)};
  };
  const double quarter = kPi / 2, from = std::min(h, h + turn), to = std::max(h, h + turn);
  for (double k = std::ceil(from / quarter); k * quarter < to; ++k) box.Add(at(k * quarter));
  h += turn;
  p = at(h);
  box.Add(p);
}

// The whole circuit with its walls fits on the map: checked on the pieces
// themselves, before a cell of them is sampled, and refused at the first piece
// that takes the track beyond the map. Half a cell more on each side than the
// road, strips and walls (and 2 cells to spare) leaves room to centre the
// track on whole cells.
void CheckFits(const TrackDescription& d, const std::vector<Piece>& pieces, double h0) {
  const double margin = 2 * (ReachOf(d) + 2.5);
  Box box;
  Vec2 p;
  double h = h0;
  int fault = 0;
  for (const Piece& pc : pieces) {
    Extend(box, pc, p, h);
    const bool beyond = box.maxX - box.minX + margin > kMapSize || box.maxY - box.minY + margin > kMapSize;
    if (beyond && fault == 0) fault = pc.line;
  }
  if (fault != 0)
    throw TrackError(TrackMessage(d, fault,
                                  "the track is " + Cells(std::ceil(box.maxX - box.minX + margin)) + " x " +
                                      Cells(std::ceil(box.maxY - box.minY + margin)) +
                                      " cells with its walls, larger than the map's " + std::to_string(kMapSize) +
                                      " x " + std::to_string(kMapSize)));
}

// Where two segments a0-a1 and b0-b1 of the centre line meet: the fractions
// along each, when they do.
bool Meet(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, double& u, double& v) {
  const Vec2 da{a1.x - a0.x, a1.y - a0.y}, db{b1.x - b0.x, b1.y - b0.y}, ab{b0.x - a0.x, b0.y - a0.y};
  const double det = Cross(da, db);
  if (std::abs(det) < 1e-12) return false;
  u = Cross(ab, db) / det;
  v = Cross(ab, da) / det;
  return u >= 0 && u < 1 && v >= 0 && v < 1;
}

// The places where the centre line crosses itself. Its segments are sorted
// into square cells of 8 cells' side, each compared only with those in its
// own and the eight around it, so that this takes time in proportion to the
// lap. Neighbouring segments share an end and never count.
void FindCrossings(TrackLayout& t) {
  const size_t n = t.centre.size();
  if (n < 4) return;
  constexpr double kCell = 8;
  std::map<std::pair<long, long>, std::vector<size_t>> cells;
  auto cellOf = [&](Vec2 p) {
    return std::pair<long, long>{long(std::floor(p.x / kCell)), long(std::floor(p.y / kCell))};
  };
  for (size_t i = 0; i < n; ++i) cells[cellOf(t.centre[i])].push_back(i);
  const double reach = t.Reach(), hw = t.MaxHalfWidth();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a0 = t.centre[i], a1 = t.centre[(i + 1) % n];
    const auto [cx, cy] = cellOf(a0);
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx) {
        const auto it = cells.find({cx + dx, cy + dy});
        if (it == cells.end()) continue;
        for (const size_t j : it->second) {
          if (j <= i + 1 || (i == 0 && j == n - 1)) continue;
          double u = 0, v = 0;
          if (!Meet(a0, a1, t.centre[j], t.centre[(j + 1) % n], u, v)) continue;
          Crossing c;
          c.at = {a0.x + (a1.x - a0.x) * u, a0.y + (a1.y - a0.y) * u};
          const double endI = i + 1 < n ? t.along[i + 1] : t.length, endJ = j + 1 < n ? t.along[j + 1] : t.length;
          c.first = t.along[i] + (endI - t.along[i]) * u;
          c.second = t.along[j] + (endJ - t.along[j]) * v;
          const double turn = std::abs(std::remainder(t.heading[i] - t.heading[j], kPi));
          c.degrees = turn * 180 / kPi;
          // The other road with its strips and walls lies across this one as far as
          // its reach, and this road's edges as far again as its slant takes them.
          const double sine = std::max(std::sin(turn), 0.05);
          c.half = (reach + hw * std::cos(turn)) / sine;
          c.firstLine = t.sampleLine[i];
          c.secondLine = t.sampleLine[j];
          t.crossings.push_back(c);
        }
      }
  }
  std::sort(t.crossings.begin(), t.crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.first < b.first; });
  // A crossing exactly on a sample is met by the segments on both sides of it: kept once.
  std::vector<Crossing> kept;
  for (const Crossing& c : t.crossings)
    if (kept.empty() || std::abs(kept.back().first - c.first) > 1 || std::abs(kept.back().second - c.second) > 1)
      kept.push_back(c);
  t.crossings = kept;
}

}  // namespace

TrackLayout LayOut(const TrackDescription& d) {
  const double h0 = d.heading * kPi / 180;
  std::vector<Piece> pieces = PiecesOf(d);
  // The pieces as written bound the walk that closes the loop; the closed
  // loop's length and size bound what is sampled.
  CheckLapLength(d, pieces);
  CloseLoop(d, pieces, h0);
  CheckLapLength(d, pieces);
  CheckFits(d, pieces, h0);

  // The lap begins at the finish line, `finish` cells into the first piece.
  if (pieces.front().IsArc())
    throw TrackError(
        TrackMessage(d, pieces.front().line, "the first piece must be a straight: the finish line lies on it"));
  if (d.finish >= pieces.front().length)
    throw TrackError(TrackMessage(d, d.finishLine ? d.finishLine : pieces.front().line,
                                  "the finish line at " + Cells(d.finish) + " lies beyond the first piece, which is " +
                                      Cells(pieces.front().length) + " cells long"));
  std::vector<Piece> lap = pieces;
  lap.front().length -= d.finish;
  if (d.finish > 0) lap.push_back({d.finish, 0, pieces.front().line});

  TrackLayout t;
  t.halfWidth = d.width / 2;
  t.wallDepth = d.walls;
  t.stripeDepth = d.stripes;
  Walk(lap, {0, 0}, h0, &t);

  // Centre the circuit on the map.
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (const Vec2& p : t.centre) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const double dx = std::round(kMapSize / 2.0 - (minX + maxX) / 2), dy = std::round(kMapSize / 2.0 - (minY + maxY) / 2);
  for (Vec2& p : t.centre) p = {p.x + dx, p.y + dy};

  t.along.resize(t.centre.size());
  double s = 0;
  for (size_t i = 0; i < t.centre.size(); ++i) {
    t.along[i] = s;
    const Vec2& p = t.centre[i];
    const Vec2& q = t.centre[(i + 1) % t.centre.size()];
    s += std::hypot(q.x - p.x, q.y - p.y);
  }
  t.length = s;

  // Pieces with a width of their own, where they lie on the lap; the first
  // piece lies at both ends of it.
  double pieceStart = -d.finish;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const double len = pieces[i].Along();
    if (d.pieces[i].width > 0) {
      const double hw = d.pieces[i].width / 2;
      if (i == 0) {
        t.widths.push_back({{0, len - d.finish}, hw});
        if (d.finish > 0) t.widths.push_back({{t.length - d.finish, t.length}, hw});
      } else {
        t.widths.push_back({{pieceStart, pieceStart + len}, hw});
      }
    }
    pieceStart += len;
  }

  t.finishAlong = 0;
  t.startAlong = t.length - d.start;
  if (d.checkpoints.empty()) {
    for (size_t k = 0; k < 7; ++k) t.checkpointAlong[k] = std::round(t.length * double(k + 1) / 8);
  } else {
    for (size_t k = 0; k < 7; ++k) t.checkpointAlong[k] = d.checkpoints[k];
  }
  for (const BandSpec& b : d.boosts) t.boostPads.push_back({{b.from, b.from + b.length}, b.left, b.right});
  for (const BandSpec& b : d.drains) t.drains.push_back({{b.from, b.from + b.length}, b.left, b.right});
  for (const StripSpec& r : d.refills) t.refills.push_back({{r.from, r.from + r.length}, r.width});
  for (const JumpSpec& j : d.jumps) {
    Jump jump;
    jump.pad = {j.at, j.at + j.pad};
    jump.gap = {jump.pad.to, jump.pad.to + j.gap};
    jump.landing = {jump.gap.to, jump.gap.to + j.landing};
    t.jumps.push_back(jump);
  }
  FindCrossings(t);
  return t;
}

TrackLayout DemoLayout() { return LayOut(ParseTrackDescription(ShippedTrackText("demo.track"), "demo.track")); }

double TrackLayout::Wrap(double s) const {
  s = std::fmod(s, length);
  return s < 0 ? s + length : s;
}

size_t TrackLayout::SampleAt(double s) const {
  s = Wrap(s);
  auto it = std::upper_bound(along.begin(), along.end(), s);
  return size_t(std::max<ptrdiff_t>(0, (it - along.begin()) - 1));
}

Vec2 TrackLayout::PointAt(double s) const {
  s = Wrap(s);
  size_t i = SampleAt(s);
  size_t j = (i + 1) % centre.size();
  double seg = (j == 0 ? length : along[j]) - along[i];
  double f = seg > 0 ? (s - along[i]) / seg : 0;
  return {centre[i].x + (centre[j].x - centre[i].x) * f, centre[i].y + (centre[j].y - centre[i].y) * f};
}

double TrackLayout::HeadingAt(double s) const { return heading[SampleAt(s)]; }

namespace {

// 0 outside the span, 1 inside it, with linear ramps of `ramp` cells just outside its ends.
double Ramp(const TrackLayout& t, const Span& sp, double s, double ramp) {
  double best = 0;
  for (double shift : {-t.length, 0.0, t.length}) {
    double x = s + shift;
    double v = 0;
    if (x >= sp.from && x < sp.to) v = 1;
    else if (x < sp.from && x > sp.from - ramp) v = 1 - (sp.from - x) / ramp;
    else if (x >= sp.to && x < sp.to + ramp) v = 1 - (x - sp.to) / ramp;
    best = std::max(best, v);
  }
  return best;
}

}  // namespace

bool TrackLayout::OnCrossing(double s) const {
  for (const Crossing& c : crossings)
    for (const Span& stretch : {c.FirstStretch(), c.SecondStretch()})
      for (double shift : {-length, 0.0, length})
        if (stretch.Has(Wrap(s) + shift)) return true;
  return false;
}

double TrackLayout::HalfWidthAt(double s) const {
  // The widest of the widenings and the narrowest of the narrowings, each as
  // far as its ramp has come, so neighbouring pieces of one width join smoothly.
  double wider = 0, narrower = 0;
  for (const Widening& w : widths) {
    const double change = (w.halfWidth - halfWidth) * Ramp(*this, w.along, s, 60);
    wider = std::max(wider, change);
    narrower = std::min(narrower, change);
  }
  return halfWidth + wider + narrower;
}

double TrackLayout::MaxHalfWidth() const {
  double hw = halfWidth;
  for (const Widening& w : widths) hw = std::max(hw, w.halfWidth);
  return hw;
}

double TrackLayout::MaxRefillWidth() const {
  double width = 0;
  for (const Strip& r : refills) width = std::max(width, r.width);
  return width;
}

double TrackLayout::RefillWidthAt(double s) const {
  double width = 0;
  for (const Strip& r : refills) width = std::max(width, r.width * Ramp(*this, r.along, s, kRefillTaper));
  return width;
}
