// The demo circuit: straights and arcs laid end to end like a turtle drawing,
// closed exactly by adjusting two straights, with every surface placed along it.
#include "datagen/track_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One piece of the centre line: a straight (turn 0) or an arc of the given
// radius turning by `turnDeg` degrees (positive = right, clockwise on the map).
struct Piece {
  double length;   // straights: cells; arcs: radius
  double turnDeg;
  bool IsArc() const { return turnDeg != 0; }
  double Along() const { return IsArc() ? length * std::abs(turnDeg) * kPi / 180 : length; }
};

Piece Straight(double len) { return {len, 0}; }
Piece Right(double radius, double deg) { return {radius, deg}; }
Piece Left(double radius, double deg) { return {radius, -deg}; }

// Walks the pieces from the start point and heading; returns the end point.
Vec2 Walk(const std::vector<Piece>& pieces, Vec2 p, double h, std::vector<Vec2>* pts, std::vector<double>* hs,
          std::vector<double>* curv) {
  for (const Piece& pc : pieces) {
    double len = pc.Along();
    int n = std::max(1, int(std::lround(len / kSampleStep)));
    double k = pc.IsArc() ? (pc.turnDeg > 0 ? 1.0 : -1.0) / pc.length : 0.0;
    double ds = len / n;
    for (int i = 0; i < n; ++i) {
      if (pts) {
        pts->push_back(p);
        hs->push_back(h);
        curv->push_back(k);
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

// The circuit, clockwise: top straight east, a fast right, a left-right esse,
// the right-hand straight south, a long right onto the bottom straight with the
// jump over the river, a right onto the left side going north, the infield
// finger (right, left hairpin, right) and the last right back onto the top.
std::vector<Piece> Pieces() {
  return {
      Straight(480),    // 0: top straight (adjusted to close)
      Right(130, 90),   // 1
      Straight(110),    // 2
      Left(120, 50),    // 3: esse
      Straight(30),     // 4
      Right(120, 50),   // 5
      Straight(200),    // 6: right-hand straight (adjusted to close)
      Right(140, 90),   // 7
      Straight(600),    // 8: bottom straight, jump
      Right(120, 90),   // 9
      Straight(130),    // 10
      Right(85, 90),    // 11: into the finger
      Straight(150),    // 12
      Left(78, 180),    // 13: hairpin
      Straight(150),    // 14
      Right(85, 90),    // 15
      Straight(90),     // 16
      Right(110, 90),   // 17: onto the top straight
  };
}

constexpr size_t kAdjustA = 0;  // heading east
constexpr size_t kAdjustB = 6;  // heading south

}  // namespace

TrackLayout DemoLayout() {
  const Vec2 start{196, 112};
  std::vector<Piece> pieces = Pieces();

  // Close the loop: the headings of the two adjustable straights do not depend on
  // any length, so one 2 x 2 solve makes the end meet the start.
  Vec2 end = Walk(pieces, start, 0, nullptr, nullptr, nullptr);
  auto dirOf = [&](size_t idx) {
    double h = 0;
    for (size_t i = 0; i < idx; ++i) h += pieces[i].turnDeg * kPi / 180;
    return Vec2{std::cos(h), std::sin(h)};
  };
  Vec2 u = dirOf(kAdjustA), v = dirOf(kAdjustB);
  double ex = start.x - end.x, ey = start.y - end.y;
  double det = u.x * v.y - u.y * v.x;
  double a = (ex * v.y - ey * v.x) / det, b = (u.x * ey - u.y * ex) / det;
  pieces[kAdjustA].length += a;
  pieces[kAdjustB].length += b;
  if (pieces[kAdjustA].length < 100 || pieces[kAdjustB].length < 60) throw std::logic_error("layout does not close");

  TrackLayout t;
  Walk(pieces, start, 0, &t.centre, &t.heading, &t.curvature);
  t.along.resize(t.centre.size());
  double s = 0;
  for (size_t i = 0; i < t.centre.size(); ++i) {
    t.along[i] = s;
    const Vec2& p = t.centre[i];
    const Vec2& q = t.centre[(i + 1) % t.centre.size()];
    s += std::hypot(q.x - p.x, q.y - p.y);
  }
  t.length = s;

  std::vector<double> pieceStart;
  double acc = 0;
  for (const Piece& pc : pieces) {
    pieceStart.push_back(acc);
    acc += pc.Along();
  }
  auto at = [&](size_t piece, double offset) { return pieceStart[piece] + offset; };

  t.startAlong = 24;
  t.finishAlong = 64;
  // Seven checkpoints roughly an eighth of a lap apart, each on a straight with
  // room before it for its painted number, away from pads and the jump.
  t.checkpointAlong = {at(0, 478), at(2, 75), at(6, 150), at(8, 82), at(8, 482), at(12, 90), at(14, 105)};
  t.boostPads = {
      {{at(0, 405), at(0, 429)}, -12, 12},
      {{at(6, 20), at(6, 44)}, -12, 12},
      {{at(8, 522), at(8, 546)}, -12, 12},
  };
  t.jumpPad = {at(8, 150), at(8, 170)};
  t.gap = {t.jumpPad.to, t.jumpPad.from + 124};
  t.landing = {t.gap.to, t.jumpPad.from + 262};
  t.refill = {at(0, 150), at(0, 400)};
  t.drains = {
      {{at(13, 70), at(13, 115)}, -24, -6},  // the hairpin's apex (a left turn: its inside is on the left)
      {{at(9, 60), at(9, 100)}, 4, 20},      // inside of the bottom-left corner
      {{at(16, 20), at(16, 50)}, -20, -8},   // a puddle on the left edge
  };
  t.widened = {{at(11, -60), at(16, 40)}};
  return t;
}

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

double TrackLayout::HalfWidthAt(double s) const {
  double w = 0;
  for (const Span& sp : widened) w = std::max(w, Ramp(*this, sp, s, 60));
  return halfWidth + (widenedHalfWidth - halfWidth) * w;
}

double TrackLayout::RefillWidthAt(double s) const { return refillWidth * Ramp(*this, refill, s, 40); }
