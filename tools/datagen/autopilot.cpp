// The autopilot: a headless game whose keys come from a driving policy that
// looks at the game between handlers. The game itself moves the vehicle; the
// policy only presses and releases keys, as a player would.
#include "datagen/autopilot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "datagen/track_files.h"
#include "platform/application.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/program.h"
#include "world/tables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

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

// The vehicle's place: the look-ahead point, where the ground renderer samples.
Vec2 Place(const GameState& g) {
  return {(g.PosX + double(kLookAheadCells) * CosTab[g.Angle & 2047]) / 256,
          (g.PosY + double(kLookAheadCells) * SinTab[g.Angle & 2047]) / 256};
}

// Key events that change the held keys from `from` to `to`, at `ms`.
void KeyChanges(const HeldKeys& from, const HeldKeys& to, int64_t ms, std::vector<InputEvent>& out) {
  auto change = [&](bool was, bool now, TKey key) {
    if (was == now) return;
    out.push_back({ms, now ? BackendEvent::KeyDown : BackendEvent::KeyUp, key});
  };
  change(from.up, to.up, VK_UP);
  change(from.down, to.down, VK_DOWN);
  change(from.left, to.left, VK_LEFT);
  change(from.right, to.right, VK_RIGHT);
  change(from.space, to.space, VK_SPACE);
}

// What the driver watches and keeps between its calls.
class Driver {
public:
  Driver(const DrivingPolicy& policy, const RaceOptions& options, RaceRun& run)
      : policy_(policy), options_(options), run_(run) {}

  // Called whenever the game waits for its next event. Decides once per moment
  // of the virtual clock, before the handlers still due at that moment: at a
  // step's moment that is after the frame and before the step, as a player
  // reacts to the picture.
  std::vector<InputEvent> operator()(int64_t nowMs) {
    std::vector<InputEvent> events;
    const Game* game = RunningGame();
    if (done_ || (decided_ && nowMs == lastMs_) || game == nullptr) return events;
    decided_ = true;
    lastMs_ = nowMs;
    const GameState& g = game->state;
    const TTimer& steps = game->window.simulation;
    if (!racing_) {
      StartFromTheMenu(*game, nowMs, events);
      if (!racing_) return events;
    }
    if (!g.RaceActive || g.Lap >= options_.stopAtLap) {
      Finish(*game);
      return events;
    }
    // Steps are counted by the simulation timer itself: decisions also fall on
    // the moments of key repeats, between two steps.
    const int completed = int((steps.DueMs() - firstDueMs_) / steps.EffectiveInterval());
    if (completed > run_.steps) {
      run_.steps = completed;
      Watch(g);
    }
    KeepPoses(g, completed);
    const HeldKeys want = policy_(g);
    KeyChanges(held_, want, nowMs, events);
    held_ = want;
    return events;
  }

private:
  // Holds Enter on the highlighted Start until the menu has started the race,
  // as a player would; a race that does not start within a second has failed
  // (the menu's error box says why).
  void StartFromTheMenu(const Game& game, int64_t nowMs, std::vector<InputEvent>& events) {
    const GameState& g = game.state;
    if (g.RaceActive) {
      racing_ = true;
      firstDueMs_ = game.window.simulation.DueMs();
      KeepPoses(g, 0);
      run_.minEnergy = g.Energy;
      run_.lapCount = g.LapCount;
      events.push_back({nowMs, BackendEvent::KeyUp, VK_RETURN});
      return;
    }
    if (enterDownMs_ < 0) {
      if (!g.ShowStartSel) {
        Fail("the title menu does not offer Start");
        return;
      }
      enterDownMs_ = nowMs;
      events.push_back({nowMs, BackendEvent::KeyDown, VK_RETURN});
      return;
    }
    if (nowMs - enterDownMs_ > 1000) Fail("the race did not start from the title menu");
  }

  void Fail(const std::string& why) {
    run_.error = why;
    done_ = true;
    Application.Terminate();
  }

  // The pose after each step up to `steps`, the start's before the first; steps
  // that ran between two looks (none, one step a frame) take the pose seen.
  // The run ends at the first look after the race's end: the ghost ends there.
  void KeepPoses(const GameState& g, int steps) {
    while (int(run_.poses.size()) <= steps) run_.poses.push_back(PoseOf(g.PosX, g.PosY, g.Angle, g.JumpHeight));
  }

  void Watch(const GameState& g) {
    run_.path.push_back(Place(g));
    run_.minEnergy = std::min(run_.minEnergy, g.Energy);
    if (g.ProbeAhead == surface::kWall && g.JumpHeight == 0) ++run_.wallHits;
    if (g.Jumping && !wasJumping_) ++run_.jumps;
    if (g.Boosting && !wasBoosting_) ++run_.boosts;
    wasJumping_ = g.Jumping;
    wasBoosting_ = g.Boosting;
    while (int32_t(run_.lapEndSteps.size()) < g.Lap) run_.lapEndSteps.push_back(run_.steps);
    if (g.Crashed && !run_.crashed) {
      run_.crashed = true;
      run_.crashStep = run_.steps;
    }
  }

  void Finish(const Game& game) {
    const GameState& g = game.state;
    const TTimer& steps = game.window.simulation;
    run_.steps = int((steps.DueMs() - firstDueMs_) / steps.EffectiveInterval());
    Watch(g);
    KeepPoses(g, run_.steps);
    run_.cpTimes = g.CpTimes;
    run_.lap = g.Lap;
    run_.finished = RaceFinished(g);
    run_.menuBack = game.window.menu.Enabled();
    run_.menuBackStep = run_.steps;
    done_ = true;
    Application.Terminate();
  }

  const DrivingPolicy& policy_;
  const RaceOptions& options_;
  RaceRun& run_;
  bool racing_ = false, done_ = false, decided_ = false;
  int64_t lastMs_ = 0;
  int64_t enterDownMs_ = -1;
  int64_t firstDueMs_ = 0;
  HeldKeys held_;
  bool wasJumping_ = false, wasBoosting_ = false;
};

}  // namespace

// Cells per step at a speed the profile plans with, which lies between the
// game's whole speeds: the race's own rule (CellsPerStep) on a fraction.
namespace {
double PlannedCellsPerStep(double speed) { return StrideAt(std::max(0.0, speed)) / kStrideCellsDivisor; }
}  // namespace

// The fastest speed for every point of the line: the turn rate allows a radius
// of about 6.5 steps of travel; braking and friction take kBrakeStep + kFriction per step.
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
    v[i] = std::min(cap, std::pow(cells * 1.2, 2));
  }
  for (int round = 0; round < 2; ++round)
    for (size_t k = n; k-- > 0;) {
      size_t next = (k + 1) % n;
      double step = std::hypot(line[next].x - line[k].x, line[next].y - line[k].y);
      v[k] = std::min(v[k], v[next] + (kBrakeStep + kFriction) * step / std::max(1.0, PlannedCellsPerStep(v[next])));
    }
  return v;
}

DrivingPolicy FollowLine(const std::vector<Vec2>& line, int32_t speedCap) {
  struct State {
    std::vector<Vec2> line;
    std::vector<double> target;
    size_t idx = 0;
    bool placed = false;
  };
  auto s = std::make_shared<State>();
  s->line = line;
  s->target = SpeedProfile(line, speedCap);
  return [s](const GameState& g) {
    const size_t n = s->line.size();
    const Vec2 p = Place(g);
    s->idx = s->placed ? Nearest(s->line, p, (s->idx + n - 4) % n, 40) : Nearest(s->line, p, 0, n);
    s->placed = true;
    const double cells = CellsPerStep(g.Speed);
    const Vec2 aim = s->line[(s->idx + size_t(8 + cells * 0.9)) % n];
    const double desired = std::atan2(aim.y - p.y, aim.x - p.x) * 1024 / kPi;
    const double err = std::remainder(desired - (g.Angle & 2047), 2048.0);
    HeldKeys k;
    k.right = err > 24;
    k.left = err < -24;
    const double want = s->target[(s->idx + 4) % n];
    k.down = g.Speed > want + 3;
    k.up = !k.down && g.Speed + 1 <= want;
    return k;
  };
}

RaceRun DriveRace(const std::filesystem::path& dataFolder, const DrivingPolicy& policy, const RaceOptions& options) {
  RaceRun run;
  Driver driver(policy, options, run);
  ProgramOptions o;
  o.dataFolder = dataFolder;
  o.track = options.track;
  o.stepMs = options.stepMs;
  o.platform.headless = true;
  o.platform.runMs = options.maxMs;
  o.platform.driver = [&driver, &run](int64_t nowMs) {
    std::vector<InputEvent> events = driver(nowMs);
    run.endMs = nowMs;
    // As the back-end takes them: an event never lies before the moment it is given.
    for (const InputEvent& e : events) run.keys.push_back({std::max(e.ms, nowMs), e.kind, e.key});
    return events;
  };
  o.platform.boxListener = [&run](const MessageBoxView& box) { run.boxes.push_back(box.text); };
  if (RunGame(o, MakeHeadlessBackend(o.platform)) != 0 && run.error.empty()) run.error = "the game did not start";
  if (!run.error.empty())
    for (const std::string& box : run.boxes)
      if (box != "GAME OVER") run.error += " (the game said: " + box + ")";
  return run;
}

std::string InputScript(const RaceRun& run, const std::vector<std::string>& comments) {
  std::string script;
  for (const std::string& comment : comments) script += "# " + OneLine(comment) + "\n";
  std::vector<TKey> held;
  for (const InputEvent& e : run.keys) {
    script += std::to_string(e.ms);
    if (e.kind == BackendEvent::Close) {
      script += " close\n";
      continue;
    }
    const bool down = e.kind == BackendEvent::KeyDown;
    script += down ? " down " : " up ";
    script += KeyName(e.key);
    script += "\n";
    std::erase(held, e.key);
    if (down) held.push_back(e.key);
  }
  for (const TKey key : held) {
    script += std::to_string(run.endMs);
    script += " up ";
    script += KeyName(key);
    script += "\n";
  }
  return script;
}

std::array<std::array<int32_t, 8>, 8> RivalTimesFrom(const RaceRun& run, int slackPerMille) {
  // A race of L laps stamps rows 0 .. L in full (the run-up to the line belongs
  // to lap 0) and the finish line of row L + 1 with the crossing that ends it.
  const int laps = run.lapCount;
  if (!run.finished || laps < kMinLaps || laps > kMaxLaps) throw std::logic_error("the race was not finished");
  std::array<std::array<int64_t, 8>, 8> h{};
  // Slower by the slack, rounded up to the tenth of a second the clock counts in.
  auto slower = [&](int32_t value) {
    const int64_t t = ClockValueToHundredths(value) * (1000 + slackPerMille);
    return (t + 9999) / 10000 * 10;
  };
  const int last = laps + 1;
  for (int lap = 0; lap <= last; ++lap)
    for (int cp = 0; cp < 8; ++cp) {
      if (lap == last && cp > 0) break;
      const int32_t stamp = run.cpTimes[size_t(lap)][size_t(cp)];
      if (stamp <= 0 && !(lap == 0 && cp == 0)) throw std::logic_error("the race missed a checkpoint");
      h[size_t(lap)][size_t(cp)] = slower(stamp);
    }
  // A flying lap from line to line; a race of lap count 0 has none, and its
  // one lap with the run-up stands in for it.
  const int64_t flying = laps > 0 ? (h[size_t(last)][0] - h[1][0]) / laps / 10 * 10 : h[1][0] / 10 * 10;
  for (int lap = last; lap < 8; ++lap)
    for (int cp = lap == last ? 1 : 0; cp < 8; ++cp)
      h[size_t(lap)][size_t(cp)] = h[size_t(lap - 1)][size_t(cp)] + flying;
  std::array<std::array<int32_t, 8>, 8> out{};
  for (size_t lap = 0; lap < 8; ++lap)
    for (size_t cp = 0; cp < 8; ++cp) out[lap][cp] = HundredthsToClockValue(h[lap][cp]);
  return out;
}
