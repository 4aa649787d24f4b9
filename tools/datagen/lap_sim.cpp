// The race step on the generated map, in the game's order of operations, and
// the autopilot that drives it along the racing line.
#include "datagen/lap_sim.h"

#include <algorithm>
#include <cmath>

#include "world/tables.h"

namespace {

// Drives a simulated car over the height map one step at a time and records what happens. Frame
// reads the surface codes around the car into the state and Step acts on them, so the two must
// alternate with Frame first. DriveLaps owns that loop: it finds the car's place on the line,
// picks keys from the heading error and the speed target, and stops at a crash, the wanted laps or
// the step limit.
constexpr double kPi = 3.14159265358979323846;
// Indexed by AnimFrame - 1. The closing 0 puts JumpHeight back to ground level on frame 14, one
// step before Jumping is cleared.
constexpr std::array<int32_t, 14> kJumpProfile = {18, 28, 34, 42, 46, 48, 50, 48, 46, 42, 34, 28, 18, 0};

int32_t Boost(int32_t n) { return int32_t(std::trunc(25.0 * std::sqrt(double(n)))); }

int32_t Cos(int32_t a) { return CosTab[a & 2047]; }
int32_t Sin(int32_t a) { return SinTab[a & 2047]; }

}  // namespace

// Keeps a reference to the height map, so the vector must outlive the simulation. energyMax must
// be above zero because Step divides by it.
RaceSim::RaceSim(const std::vector<uint8_t>& height, int32_t startX, int32_t startY, int32_t angle,
                 int32_t energyMax)
    : height_(height) {
  BuildTables();
  s_.PosX = startX;
  s_.PosY = startY;
  s_.Angle = angle;
  s_.SafeX = startX;
  s_.SafeY = startY;
  s_.EnergyMax = energyMax;
  s_.Energy = energyMax;
  for (auto& lap : stamps_) lap.fill(-1);
}

void RaceSim::Frame() {
  const int32_t a = s_.Angle & 2047, b = (a + 512) & 2047;
  const int32_t ax = s_.PosX + 10 * CosTab[a], ay = s_.PosY + 10 * SinTab[a];
  const int32_t rx = ax + CosTab[b] / 10, ry = ay + SinTab[b] / 10;
  const int32_t lx = rx - CosTab[b] / 5, ly = ry - SinTab[b] / 5;
  s_.ProbeAhead = height_[size_t(MapCell(ax, ay))] + 10;
  s_.ProbeRight = height_[size_t(MapCell(rx, ry))] + 10;
  s_.ProbeLeft = height_[size_t(MapCell(lx, ly))] + 10;
  s_.PosX = WrapCoord(s_.PosX);
  s_.PosY = WrapCoord(s_.PosY);
  s_.Angle = a;
}

void RaceSim::Stamp(int k) {
  if (s_.Lap >= 0 && s_.Lap < 8) stamps_[size_t(s_.Lap)][size_t(k)] = steps_;
}

void RaceSim::CheckpointTests() {
  static constexpr std::array<std::pair<int32_t, int>, 6> kMiddle = {
      {{201, 6}, {199, 5}, {198, 4}, {197, 3}, {196, 2}, {194, 1}}};
  const int32_t p = s_.ProbeAhead;
  if (p == 202) {
    // Meeting 202 straight after 193 means the car is going backwards, so a crossing is taken
    // away. With 2 crossings and Lap 2, reversing gives 1 and driving forward again gives 2, which
    // does not raise Lap.
    if (s_.Checkpoint == 0) s_.LapCrossings -= 1;
    s_.Checkpoint = 7;
    Stamp(7);
    return;
  }
  for (auto [codeValue, k] : kMiddle)
    if (p == codeValue) {
      s_.Checkpoint = k;
      Stamp(k);
      return;
    }
  if (p == 193) {
    if (s_.Checkpoint == 7) {
      s_.LapCrossings += 1;
      if (s_.LapCrossings > s_.Lap) s_.Lap = s_.LapCrossings;
    }
    // Clearing the checkpoint keeps a probe that lingers on 193 from counting twice. Stamp runs
    // after the lap change, so its time goes to the new lap.
    s_.Checkpoint = 0;
    Stamp(0);
  }
}

void RaceSim::Step(const CarKeys& keys) {
  ++steps_;
  CarState& s = s_;
  const int32_t pa = s.ProbeAhead;
  // Moves to the look-ahead point for the surface tests. The matching subtraction below uses the
  // angle as it is by then, so a turn at a wall pivots the car about that point.
  s.PosX += 10 * Cos(s.Angle);
  s.PosY += 10 * Sin(s.Angle);
  if (pa != 114 && s.JumpHeight == 0) {
    CheckpointTests();
    s.SafeX = s.PosX;
    s.SafeY = s.PosY;
  }
  if (pa == 114 && s.JumpHeight == 0) {
    ++wallHits_;
    s.PosX = s.SafeX;  // walls are solid unless Space was pressed; the autopilot never does
    s.PosY = s.SafeY;
    s.Speed /= 2;
    s.Energy -= s.Speed;
    // A side probe that is not on 160 pushes the car the other way and turns it 10 units; when
    // both are off 160, the turns cancel.
    if (s.ProbeRight != 160) {
      s.PosX += Cos(s.Angle - 512) / 2;
      s.PosY += Sin(s.Angle - 512) / 2;
      s.Angle = (s.Angle - 10) & 2047;
    }
    if (s.ProbeLeft != 160) {
      s.PosX += Cos(s.Angle + 512) / 2;
      s.PosY += Sin(s.Angle + 512) / 2;
      s.Angle = (s.Angle + 10) & 2047;
    }
  }
  if (pa == 182 && !s.Boosting) {
    if (!s.Jumping) ++jumps_;
    s.Jumping = true;
  }
  if (pa == 71 && !s.Jumping) {
    if (!s.Boosting) ++boosts_;
    s.Boosting = true;
  }
  s.PosX -= 10 * Cos(s.Angle);
  s.PosY -= 10 * Sin(s.Angle);
  if (s.Jumping) {
    s.AnimFrame += 1;
    if (s.AnimFrame <= 14) s.JumpHeight = kJumpProfile[size_t(s.AnimFrame - 1)];
    // Step 15 of the jump lands. It judges pa, the surface read before this step, and a code
    // outside the five listed is a crash.
    if (s.AnimFrame > 14) {
      s.AnimFrame = 0;
      s.Jumping = false;
      if (pa != 160 && pa != 265 && pa != 71 && pa != 99 && pa != 182) s.Crashed = true;
    }
    s.SafeX = s.PosX;
    s.SafeY = s.PosY;
  }
  if (s.Boosting) {
    // Swaps the old total for the new one, so the ticks add 25, then 10, then 8. The 21 ticks of a
    // boost add 114 in all, which is not taken back when it ends.
    s.Speed -= Boost(s.BoostTicks);
    s.BoostTicks += 1;
    s.Speed += Boost(s.BoostTicks);
    if (s.BoostTicks > 20) {
      s.Boosting = false;
      s.BoostTicks = 0;
    }
  }
  if (s.Crashed) s.AnimFrame += 1;
  // The percentage is truncated, so anything below 1 percent is a crash: of 400, 4 survives and 3
  // does not. The drain and refill below count from the next step's test.
  if (int32_t(std::trunc(double(s.Energy) / double(s.EnergyMax) * 100)) < 1) s.Crashed = true;
  if (pa == 10) s.Energy -= 5;
  if (pa == 92) s.Energy += 5;
  s.Energy = std::min(s.Energy, s.EnergyMax);
  // The floor at zero must come before the square root, as the brake key can leave Speed negative
  // at the end of a step.
  s.Speed = std::max(0, s.Speed - 2);
  s.Stride = int32_t(std::trunc(std::sqrt(double(s.Speed)) * 10));
  s.PosX += (s.Stride / 12) * Cos(s.Angle);
  s.PosY += (s.Stride / 12) * Sin(s.Angle);
  if (keys.left) {
    if (s.Speed > 20) s.Speed -= 2;
    s.Angle = (s.Angle - 50) & 2047;
    s.PosX += (15 * Cos(s.Angle + 512)) / 10;
    s.PosY += (15 * Sin(s.Angle + 512)) / 10;
  }
  if (keys.right) {
    if (s.Speed > 20) s.Speed -= 2;
    s.Angle = (s.Angle + 50) & 2047;
    s.PosX -= (15 * Cos(s.Angle + 512)) / 10;
    s.PosY -= (15 * Sin(s.Angle + 512)) / 10;
  }
  if (keys.up) {
    // Against the friction of 2 this gains 1 a step, and the brake below loses 6 in all, the rate
    // SpeedProfile plans with.
    if (s.Speed < 250) s.Speed += 3;
    if (s.Boosting) s.Speed += 3;
  }
  if (keys.down) s.Speed -= 4;
}

StartPose StartOf(const TrackLayout& layout) {
  Vec2 p = layout.PointAt(layout.startAlong);
  double h = layout.HeadingAt(layout.startAlong);
  StartPose pose;
  pose.x = int32_t(std::lround(p.x * 256));
  pose.y = int32_t(std::lround(p.y * 256));
  // Radians become 2048 units a turn; the mask also folds negative headings, so -pi/2 gives -512
  // and then 1536.
  pose.angle = int32_t(std::lround(h * 1024 / kPi)) & 2047;
  return pose;
}

namespace {

// Lateral room for the racing line at sample i: inside the road with a margin,
// off the drains and onto the boost pads.
std::pair<double, double> LineBounds(const TrackLayout& L, double s) {
  const double margin = 6;
  double hw = L.HalfWidthAt(s);
  double lo = -hw + margin, hi = hw - margin;
  for (const Patch& p : L.drains) {
    if (!Span{p.along.from - 30, p.along.to + 30}.Has(s)) continue;
    // Only a drain reaching a road edge narrows the room. With a half width of 20 and a drain from
    // -20 to -8, lo rises from -14 to -2.
    if (p.left <= -hw + 1) lo = std::max(lo, p.right + margin);
    else if (p.right >= hw - 1) hi = std::min(hi, p.left - margin);
  }
  for (const Patch& p : L.boostPads)
    if (p.along.Has(s)) {
      lo = std::max(lo, p.left + 3);
      hi = std::min(hi, p.right - 3);
    }
  return {lo, hi};
}

}  // namespace

std::vector<Vec2> RacingLine(const TrackLayout& L) {
  const size_t n = L.centre.size();
  std::vector<double> off(n, 0.0), lo(n), hi(n);
  std::vector<Vec2> normal(n);
  for (size_t i = 0; i < n; ++i) {
    normal[i] = {-std::sin(L.heading[i]), std::cos(L.heading[i])};
    auto [a, b] = LineBounds(L, L.along[i]);
    lo[i] = a;
    hi[i] = b;
  }
  std::vector<Vec2> pts = L.centre;
  // Smoothing that lowers the bending (fourth differences), clamped to the room.
  for (int iter = 0; iter < 1500; ++iter)
    for (size_t i = 0; i < n; ++i) {
      const Vec2& a = pts[(i + n - 2) % n];
      const Vec2& b = pts[(i + n - 1) % n];
      const Vec2& c = pts[(i + 1) % n];
      const Vec2& d = pts[(i + 2) % n];
      // The place where the fourth difference is zero. Only its part along the normal is used, so
      // points slide across the road and not along it.
      const double tx = (-a.x + 4 * b.x + 4 * c.x - d.x) / 6, ty = (-a.y + 4 * b.y + 4 * c.y - d.y) / 6;
      const double o = (tx - L.centre[i].x) * normal[i].x + (ty - L.centre[i].y) * normal[i].y;
      off[i] = std::clamp(off[i] + 0.7 * (o - off[i]), lo[i], hi[i]);
      pts[i] = {L.centre[i].x + off[i] * normal[i].x, L.centre[i].y + off[i] * normal[i].y};
    }
  return pts;
}

namespace {

// Cells per step at a speed.
double CellsPerStep(double speed) { return std::floor(std::floor(std::sqrt(std::max(0.0, speed)) * 10) / 12); }

// The fastest speed for every point of the line: the turn rate allows a radius
// of about 6.5 steps of travel; braking and friction take about 6 per step.
std::vector<double> SpeedProfile(const std::vector<Vec2>& line, double cap) {
  const size_t n = line.size();
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = line[(i + n - 6) % n], b = line[i], c = line[(i + 6) % n];
    double ab = std::hypot(b.x - a.x, b.y - a.y), bc = std::hypot(c.x - b.x, c.y - b.y),
           ca = std::hypot(a.x - c.x, a.y - c.y);
    double cross = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    double radius = cross > 1e-9 ? ab * bc * ca / (2 * cross) : 1e9;
    double cells = std::min(17.0, 0.135 * radius);
    // Turns cells per step back into speed: radius 100 gives 13.5 cells, and (13.5 * 1.2)^2 is
    // about 262.
    v[i] = std::min(cap, std::pow(cells * 1.2, 2));
  }
  // Walks backwards so a point allows only a speed that can still be braked down to the next
  // one's. The second round carries limits across the join of the closed line.
  for (int round = 0; round < 2; ++round)
    for (size_t k = n; k-- > 0;) {
      size_t next = (k + 1) % n;
      double step = std::hypot(line[next].x - line[k].x, line[next].y - line[k].y);
      v[k] = std::min(v[k], v[next] + 6 * step / std::max(1.0, CellsPerStep(v[next])));
    }
  return v;
}

size_t Nearest(const std::vector<Vec2>& line, Vec2 p, size_t from, size_t window) {
  const size_t n = line.size();
  size_t best = from;
  double bestD = 1e18;
  for (size_t k = 0; k < window; ++k) {
    size_t i = (from + k) % n;
    double d = std::hypot(line[i].x - p.x, line[i].y - p.y);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

DriveResult DriveLaps(const TrackLayout& layout, const std::vector<uint8_t>& height, const std::vector<Vec2>& line,
                      int laps, int32_t energyMax, int32_t speedCap, int stepLimit) {
  const StartPose start = StartOf(layout);
  RaceSim sim(height, start.x, start.y, start.angle, energyMax);
  const std::vector<double> target = SpeedProfile(line, speedCap);
  const size_t n = line.size();
  DriveResult r;
  r.minEnergy = energyMax;
  auto place = [&]() {
    const CarState& s = sim.State();
    return Vec2{(s.PosX + 10.0 * CosTab[s.Angle & 2047]) / 256, (s.PosY + 10.0 * SinTab[s.Angle & 2047]) / 256};
  };
  size_t idx = Nearest(line, place(), 0, n);
  int lap = 0;
  while (sim.steps() < stepLimit) {
    sim.Frame();
    const CarState& s = sim.State();
    Vec2 p = place();
    // Searches from 4 points behind to 35 ahead, so the index cannot jump to another stretch of
    // track lying close by.
    idx = Nearest(line, p, (idx + n - 4) % n, 40);
    double cells = CellsPerStep(s.Speed);
    size_t look = size_t(8 + cells * 0.9);
    Vec2 aim = line[(idx + look) % n];
    double desired = std::atan2(aim.y - p.y, aim.x - p.x) * 1024 / kPi;
    // Takes the shortest way round: aiming at 10 from 2040 gives 18, not -2030, which is inside
    // the 24-unit dead band and needs no key.
    double err = std::remainder(desired - s.Angle, 2048.0);
    CarKeys keys;
    keys.right = err > 24;
    keys.left = err < -24;
    double want = target[(idx + 4) % n];
    keys.down = s.Speed > want + 3;
    keys.up = !keys.down && s.Speed + 1 <= want;
    sim.Step(keys);
    r.path.push_back(place());
    r.minEnergy = std::min(r.minEnergy, sim.State().Energy);
    if (sim.State().Lap > lap) {
      lap = sim.State().Lap;
      r.lapEndSteps.push_back(sim.steps());
    }
    if (sim.State().Crashed) {
      r.crashed = true;
      r.crashStep = sim.steps();
      break;
    }
    if (lap >= laps) break;
  }
  r.stamps = sim.Stamps();
  r.steps = sim.steps();
  r.wallHits = sim.wallHits();
  r.jumps = sim.jumps();
  r.boosts = sim.boosts();
  return r;
}
