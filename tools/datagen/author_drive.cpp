// The author's driver: a beam search over the keys of every step on copies of
// the game's own state, then the plan pressed in the real game.
#include "datagen/author_drive.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "shell/game.h"
#include "shell/program.h"
#include "world/ground.h"
#include "world/tables.h"

namespace {

// Cells of the map around the centre line that the road frame knows: the
// widest road with its walls, and some ground beyond.
double FrameReach(const TrackLayout& layout) { return layout.Reach() + 8; }

// The look-ahead point, where the ground renderer samples and the step tests.
Vec2 LookAheadPoint(const GameState& g) {
  return {(g.PosX + double(kLookAheadCells) * CosTab[g.Angle & 2047]) / 256,
          (g.PosY + double(kLookAheadCells) * SinTab[g.Angle & 2047]) / 256};
}

// The nine ways to hold the keys a step: no steering, left or right, each
// with the throttle, nothing or the brake.
HeldKeys Action(int a) {
  HeldKeys k;
  k.left = a / 3 == 1;
  k.right = a / 3 == 2;
  k.up = a % 3 == 0;
  k.down = a % 3 == 2;
  return k;
}
constexpr int kActions = 9;

// One frame and one step of the game on a copy of its state: the frame's
// probes (and its wrap), the keys as their events leave the flags, the step.
StepEvents FrameAndStep(GameState& s, const TrackMaps& maps, const HeldKeys& k) {
  SampleGround(CameraRefs{s.PosX, s.PosY, s.Angle}, maps, ProbeRefs{s.ProbeAhead, s.ProbeLeft, s.ProbeRight});
  s.KeyUp = k.up;
  s.KeyDown = k.down;
  s.KeyLeft = k.left;
  s.KeyRight = k.right;
  return SimulationStep(s, ControlsOf(s), ProbesOf(s));
}

struct Node {
  GameState s;
  double progress = 0;  // cells along the lap since the start, laps included
  double score = 0;     // the progress and the bonus of the boosts taken, by which the search ranks
  double across = 0;
  double along = 0;      // where its look-ahead point lies along the lap
  int32_t history = -1;  // this node's entry in the search's history, once kept
  int32_t parent = -1;   // the entry of the node it came from
  uint8_t action = 0;    // and the keys it came by
};

// Which plans are alike enough that only the one farthest on is kept.
struct Likeness {
  int32_t angle, speed, boostTicks, animFrame, across;
  bool operator==(const Likeness&) const = default;
};
struct LikenessHash {
  size_t operator()(const Likeness& k) const {
    uint64_t h = uint64_t(k.angle);
    for (int32_t v : {k.speed, k.boostTicks, k.animFrame, k.across}) h = h * 1000003u + uint64_t(uint32_t(v));
    return size_t(h ^ (h >> 29));
  }
};

}  // namespace

RoadFrame::RoadFrame(const TrackLayout& layout) : layout_(layout), nearest_(size_t(kMapSize) * kMapSize, -1) {
  std::vector<float> best(nearest_.size(), 1e30f);
  const double reach = FrameReach(layout);
  const int r = int(std::ceil(reach));
  for (size_t i = 0; i < layout.centre.size(); ++i) {
    const Vec2 c = layout.centre[i];
    const int cx = int(std::floor(c.x)), cy = int(std::floor(c.y));
    for (int y = std::max(0, cy - r); y <= std::min(kMapSize - 1, cy + r); ++y)
      for (int x = std::max(0, cx - r); x <= std::min(kMapSize - 1, cx + r); ++x) {
        const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
        const float d = float(dx * dx + dy * dy);
        const size_t cell = size_t(y) * kMapSize + size_t(x);
        if (d <= reach * reach && d < best[cell]) best[cell] = d, nearest_[cell] = int32_t(i);
      }
  }
}

RoadFrame::At RoadFrame::Of(Vec2 p) const {
  const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
  if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) return {};
  const int32_t i = nearest_[size_t(y) * kMapSize + size_t(x)];
  return i < 0 ? At{} : FromSample(p, size_t(i));
}

// Where two pieces of the road cross, the nearest sample of a point may lie
// on the other pass, half a lap away: a vehicle going straight over the
// crossing would seem to jump along the lap and back. Near `nearAlong` the
// point is placed by the nearest sample of its own pass.
RoadFrame::At RoadFrame::Of(Vec2 p, double nearAlong) const {
  const At at = Of(p);
  const double reach = FrameReach(layout_);
  if (!at.onMap || std::abs(std::remainder(at.along - nearAlong, layout_.length)) <= 4 * reach) return at;
  const size_t n = layout_.centre.size();
  const size_t from = layout_.SampleAt(layout_.Wrap(nearAlong - 4 * reach));
  const size_t to = layout_.SampleAt(layout_.Wrap(nearAlong + 4 * reach));
  size_t best = from;
  double bestD = 1e300;
  for (size_t i = from;; i = (i + 1) % n) {
    const double dx = p.x - layout_.centre[i].x, dy = p.y - layout_.centre[i].y;
    if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = i;
    if (i == to) break;
  }
  return bestD <= reach * reach ? FromSample(p, best) : at;
}

RoadFrame::At RoadFrame::FromSample(Vec2 p, size_t i) const {
  At at;
  const Vec2 c = layout_.centre[i];
  const double h = layout_.heading[i];
  const double dx = p.x - c.x, dy = p.y - c.y;
  at.along = layout_.Wrap(layout_.along[i] + dx * std::cos(h) + dy * std::sin(h));
  at.across = -dx * std::sin(h) + dy * std::cos(h);
  at.halfWidth = layout_.HalfWidthAt(at.along);
  at.onMap = true;
  return at;
}

AuthorPlan::Motion MotionOf(const GameState& g) {
  AuthorPlan::Motion m;
  m.PosX = g.PosX, m.PosY = g.PosY, m.Angle = g.Angle & 2047, m.Speed = g.Speed, m.Energy = g.Energy;
  m.AnimFrame = g.AnimFrame, m.BoostTicks = g.BoostTicks, m.Lap = g.Lap;
  m.Jumping = g.Jumping, m.Boosting = g.Boosting;
  return m;
}

AuthorPlan PlanAuthorRace(const TrackLayout& layout, const GameState& start, const TrackMaps& maps,
                          const std::vector<double>& speedCap, double padBonus, const AuthorSearch& search) {
  const RoadFrame frame(layout);
  std::vector<int32_t> parent;
  std::vector<uint8_t> action;
  std::vector<Node> beam(1);
  beam[0].s = start;
  const RoadFrame::At first = frame.Of(LookAheadPoint(start));
  beam[0].across = first.across;
  beam[0].along = first.along;
  std::vector<Node> children;
  std::unordered_map<Likeness, size_t, LikenessHash> alike;
  int32_t finish = -1;
  // No race of the game takes this long; a plan that has not finished by then has failed.
  const int maxSteps = 30 * 60 * 1000 / kStepMs;
  for (int step = 0; step < maxSteps && finish < 0 && !beam.empty(); ++step) {
    children.clear();
    alike.clear();
    for (const Node& node : beam) {
      const AuthorPlan::Motion was = MotionOf(node.s);
      const double wasAlong = node.along;
      for (int a = 0; a < kActions; ++a) {
        Node child;
        child.s = node.s;
        const StepEvents e = FrameAndStep(child.s, maps, Action(a));
        if (e.finished) {
          if (finish < 0) {
            parent.push_back(node.history);
            action.push_back(uint8_t(a));
            finish = int32_t(parent.size() - 1);
          }
          continue;
        }
        // The race's cost of a wall and a drain, and a wreck: never in the plan.
        if (e.wallContact || e.drained || child.s.Crashed || !child.s.RaceActive) continue;
        // A step that changes nothing would leave the plan's player unable to tell it from the next.
        if (MotionOf(child.s) == was) continue;
        const RoadFrame::At at = frame.Of(LookAheadPoint(child.s), wasAlong);
        if (!at.onMap || std::abs(at.across) > at.halfWidth - kAuthorRoadMargin) continue;
        // No faster than the bends ahead let a plan brake for, by the simple driver's measure made bolder.
        if (!speedCap.empty() && child.s.Speed > speedCap[layout.SampleAt(at.along)]) continue;
        child.progress = node.progress + std::remainder(at.along - wasAlong, layout.length);
        child.score = node.score + (child.progress - node.progress) + (e.boostStarted ? padBonus : 0);
        child.across = at.across;
        child.along = at.along;
        child.parent = node.history;
        child.action = uint8_t(a);
        const Likeness key{child.s.Angle & 2047, child.s.Speed, child.s.BoostTicks, child.s.AnimFrame,
                           int32_t(std::lround(child.across))};
        auto [it, fresh] = alike.try_emplace(key, children.size());
        if (fresh) children.push_back(std::move(child));
        else if (child.score > children[it->second].score) children[it->second] = std::move(child);
      }
    }
    // The plans farthest on, but only so many of one band of speed.
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (children[a].score != children[b].score) return children[a].score > children[b].score;
      return a < b;
    });
    std::map<int32_t, int> inBand;
    beam.clear();
    for (size_t i : order) {
      if (int(beam.size()) >= search.beam) break;
      int& n = inBand[children[i].s.Speed / search.speedBand];
      if (n >= search.perSpeedBand) continue;
      ++n;
      parent.push_back(children[i].parent);
      action.push_back(children[i].action);
      children[i].history = int32_t(parent.size() - 1);
      beam.push_back(std::move(children[i]));
    }
  }
  if (finish < 0) return {};
  std::vector<HeldKeys> keys;
  for (int32_t h = finish; h >= 0; h = parent[size_t(h)]) keys.push_back(Action(action[size_t(h)]));
  std::reverse(keys.begin(), keys.end());
  // The plan's race again from the start, for the motion before each step and the line.
  return ReplayAuthorPlan(start, maps, keys);
}

AuthorPlan ReplayAuthorPlan(const GameState& start, const TrackMaps& maps, const std::vector<HeldKeys>& keys) {
  AuthorPlan plan;
  GameState s = start;
  for (const HeldKeys& k : keys) {
    plan.before.push_back(MotionOf(s));
    plan.keys.push_back(k);
    FrameAndStep(s, maps, k);
    plan.line.push_back(LookAheadPoint(s));
    if (!s.RaceActive) break;
  }
  plan.before.push_back(MotionOf(s));
  plan.finished = RaceFinished(s);
  return plan;
}

std::string AuthorKeysText(const std::vector<HeldKeys>& keys, const std::string& comment) {
  std::string text;
  size_t from = 0;
  for (size_t end = comment.find('\n'); from < comment.size(); end = comment.find('\n', from)) {
    text += "# " + comment.substr(from, end - from) + "\n";
    from = end == std::string::npos ? comment.size() : end + 1;
  }
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) ++j;
    std::string letters;
    if (keys[i].up) letters += 'U';
    if (keys[i].down) letters += 'D';
    if (keys[i].left) letters += 'L';
    if (keys[i].right) letters += 'R';
    text += std::to_string(j - i) + " " + (letters.empty() ? "-" : letters) + "\n";
    i = j;
  }
  return text;
}

std::vector<HeldKeys> ParseAuthorKeys(const std::string& text) {
  std::vector<HeldKeys> keys;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    auto bad = [&](const std::string& what) {
      return std::invalid_argument("line " + std::to_string(number) + " \"" + line + "\": " + what);
    };
    std::istringstream words(line);
    long long steps = 0;
    std::string letters, more;
    if (!(words >> steps >> letters) || (words >> more)) throw bad("not \"<steps> <keys>\"");
    if (steps < 1 || steps > 100000 || keys.size() + size_t(steps) > 100000) throw bad("too many steps");
    HeldKeys k;
    if (letters != "-")
      for (const char c : letters) {
        bool* key = c == 'U' ? &k.up : c == 'D' ? &k.down : c == 'L' ? &k.left : c == 'R' ? &k.right : nullptr;
        if (key == nullptr) throw bad(std::string("no key ") + c + " (U, D, L, R or - for none)");
        if (*key) throw bad(std::string("the key ") + c + " twice");
        *key = true;
      }
    keys.insert(keys.end(), size_t(steps), k);
  }
  return keys;
}

AuthorRun DriveAsAuthor(const BuiltTrack& track, const std::filesystem::path& dataFolder, const RaceOptions& options,
                        const AuthorSearch& search) {
  AuthorRun result;
  struct Player {
    bool planned = false;
    size_t next = 0;
    DrivingPolicy fallback;
    AuthorPlan::Motion lastLeft;
  };
  auto player = std::make_shared<Player>();
  player->fallback = FollowLine(track.line);
  AuthorRun* out = &result;
  const DrivingPolicy policy = [player, out, &track, &search](const GameState& g) {
    if (!player->planned) {
      player->planned = true;
      const Game* game = RunningGame();
      if (game != nullptr && !search.stored.empty()) out->plan = ReplayAuthorPlan(g, game->maps, search.stored);
      if (game != nullptr && !out->plan.finished) {
        out->searched = true;
        out->plan = {};
        // For each bonus of a boost pad, in a thread of its own, the boldest
        // speeds first, and where the search finds no way round at them a
        // little less bold; the quickest plan goes, the first on a tie.
        const std::vector<double> simple = SpeedProfile(track.line, 1000);
        std::vector<AuthorPlan> plans(search.padBonus.size());
        auto plan = [&](size_t k) {
          for (double bolder : search.boldness) {
            std::vector<double> cap(simple.size());
            for (size_t i = 0; i < cap.size(); ++i) cap[i] = simple[i] * bolder + 10;
            plans[k] = PlanAuthorRace(track.layout, g, game->maps, cap, search.padBonus[k], search);
            if (plans[k].finished) break;
          }
        };
        std::vector<std::thread> threads;
        for (size_t k = 1; k < plans.size(); ++k) threads.emplace_back(plan, k);
        if (!plans.empty()) plan(0);
        for (std::thread& t : threads) t.join();
        for (AuthorPlan& p : plans)
          if (p.finished && (!out->plan.finished || p.keys.size() < out->plan.keys.size())) out->plan = std::move(p);
      }
    }
    const AuthorPlan& plan = out->plan;
    const AuthorPlan::Motion now = MotionOf(g);
    // The step the game is at: the plan's next one, or one of the few after it
    // when a look fell between two steps.
    for (size_t j = player->next; j < plan.before.size() && j < player->next + 4; ++j)
      if (plan.before[j] == now) {
        player->next = j;
        // After the plan's last step the race ends with the next.
        return j < plan.keys.size() ? plan.keys[j] : HeldKeys{};
      }
    if (out->leftPlan == 0 || !(now == player->lastLeft)) ++out->leftPlan;
    player->lastLeft = now;
    return player->fallback(g);
  };
  result.run = DriveRace(dataFolder, policy, options);
  return result;
}

int32_t AuthorTime(const RaceRun& run) {
  if (!run.finished || run.crashed || run.lapCount < kMinLaps || run.lapCount > kMaxLaps) return 0;
  return run.cpTimes[size_t(run.lapCount + 1)][0];
}
