// plinor_soak --data DIR: runs the real game, headless, for a long stretch of
// game time (an hour unless told otherwise) as fast as the machine allows, with
// seeded random keys that start races from the title menu, drive them, crash
// and finish them. Between any two handlers it checks the game state against
// the rules the game keeps (soak/state_checks.h), and every game minute it
// notes the live heap and the resident memory: a game that runs in a loop must
// neither break its state nor grow.
//
// The run works on a private copy of the data folder (the game writes
// track/last.ini when it closes) and ends by asking the window to close.
// Exit status 0 when all was well, 1 when a rule broke, an error box showed, the
// program ended on its own or the heap grew, 2 for bad options.
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "datagen/autopilot.h"
#include "datagen/racing_line.h"
#include "datagen/track_layout.h"
#include "platform/application.h"
#include "race/race_rules.h"
#include "race/vehicle_step.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/program.h"
#include "soak/state_checks.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLINOR_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLINOR_SOAK_ASAN 1
#endif
#endif
#ifdef PLINOR_SOAK_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC ships the run time without its headers; the function is the same.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace fs = std::filesystem;

namespace {

constexpr int64_t kMinuteMs = 60'000;
// The heap may be this much larger at the end than after the first minute.
constexpr int64_t kHeapMargin = 1 << 20;
// The variables whose first violation is printed in full; the rest are only counted.
constexpr size_t kViolationsShown = 10;

struct SoakOptions {
  fs::path data;
  int64_t ms = 3'600'000;
  uint64_t seed = 1;
  int stepMs = 50;
  bool requireAll = false;
  bool listRaces = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: plinor_soak --data DIR [--ms N] [--seed N] [--step-ms N] [--require-all] [--races]\n"
               "  --ms N         game time to run, in ms (default 3600000, one hour)\n"
               "  --seed N       seed of the random keys (default 1)\n"
               "  --step-ms N    the timer resolution, so the simulation step (default 50)\n"
               "  --require-all  fail unless a race started, one crashed and one finished\n"
               "  --races        print a line for every race as it ends\n");
  return 2;
}

bool Number(const char* text, int64_t low, int64_t high, int64_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || v < low || v > high) return false;
  out = v;
  return true;
}

bool ParseSoakOptions(int argc, char** argv, SoakOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    int64_t v = 0;
    if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      o.data = argv[++i];
    } else if (std::strcmp(argv[i], "--ms") == 0 && hasValue && Number(argv[i + 1], 1, int64_t(1) << 40, v)) {
      o.ms = v;
      ++i;
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue && Number(argv[i + 1], 0, INT64_MAX, v)) {
      o.seed = uint64_t(v);
      ++i;
    } else if (std::strcmp(argv[i], "--step-ms") == 0 && hasValue && Number(argv[i + 1], 1, 1000, v)) {
      o.stepMs = int(v);
      ++i;
    } else if (std::strcmp(argv[i], "--require-all") == 0) {
      o.requireAll = true;
    } else if (std::strcmp(argv[i], "--races") == 0) {
      o.listRaces = true;
    } else {
      return false;
    }
  }
  return !o.data.empty();
}

// "12,345,678".
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string MiB(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / (1 << 20));
  return text;
}

// ---- memory ----

struct MemorySample {
  int64_t heap = 0;  // bytes the program holds on the heap
  int64_t rss = 0;   // resident bytes
};

MemorySample SampleMemory() {
  MemorySample m;
#ifdef PLINOR_SOAK_ASAN
  // Under AddressSanitizer its allocator serves every allocation; freed blocks
  // waiting in its quarantine do not count.
  m.heap = int64_t(__sanitizer_get_current_allocated_bytes());
#else
  // Blocks in use from the arenas, and the large ones malloc maps on their own
  // (the track maps are a mebibyte each).
  const struct mallinfo2 info = mallinfo2();
  m.heap = int64_t(info.uordblks) + int64_t(info.hblkhd);
#endif
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long long size = 0, resident = 0;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) == 2) m.rss = resident * sysconf(_SC_PAGESIZE);
    std::fclose(statm);
  }
  return m;
}

// ---- the private data folder ----

class PrivateData {
public:
  explicit PrivateData(const fs::path& from) {
    std::string pattern = (fs::temp_directory_path() / "plinor-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    fs::copy(from, folder_, fs::copy_options::recursive);
  }
  ~PrivateData() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  PrivateData(const PrivateData&) = delete;
  PrivateData& operator=(const PrivateData&) = delete;
  const fs::path& Folder() const { return folder_; }

private:
  fs::path folder_;
};

// ---- the message boxes ----

// The headless back-end writes every message box to standard error as
// "<title>: <text>". This puts a stream of our own in place of stderr for the
// run: it counts the "GAME OVER" boxes (and keeps them off the output) and
// passes every other line on. The sanitizers write to the descriptor itself,
// so their reports reach the terminal directly.
class BoxWatch {
public:
  explicit BoxWatch(std::string prefix) : prefix_(std::move(prefix)), original_(stderr) {
    const cookie_io_functions_t io{nullptr, &BoxWatch::Write, nullptr, nullptr};
    stream_ = fopencookie(this, "w", io);
    if (stream_) {
      std::setvbuf(stream_, nullptr, _IOLBF, 0);
      stderr = stream_;
    }
  }
  ~BoxWatch() {
    if (!stream_) return;
    std::fflush(stream_);
    stderr = original_;
    std::fclose(stream_);
    if (!partial_.empty()) Line(partial_);
  }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;

  // Standard error as it was, for the soak's own progress lines.
  std::FILE* Original() const { return original_; }
  int64_t GameOver() const { return gameOver_; }
  int64_t OtherBoxes() const { return otherBoxes_; }

private:
  static ssize_t Write(void* cookie, const char* buffer, size_t size) {
    auto* self = static_cast<BoxWatch*>(cookie);
    for (size_t i = 0; i < size; ++i) {
      if (buffer[i] != '\n') {
        self->partial_ += buffer[i];
        continue;
      }
      self->Line(self->partial_);
      self->partial_.clear();
    }
    return ssize_t(size);
  }

  void Line(const std::string& line) {
    if (line == prefix_ + "GAME OVER") {
      ++gameOver_;
      return;
    }
    if (line.compare(0, prefix_.size(), prefix_) == 0) ++otherBoxes_;
    std::fprintf(original_, "%s\n", line.c_str());
  }

  std::string prefix_;
  std::FILE* original_;
  std::FILE* stream_ = nullptr;
  std::string partial_;
  int64_t gameOver_ = 0;
  int64_t otherBoxes_ = 0;
};

// ---- the keys ----

enum Key { kUp, kDown, kLeft, kRight, kSlideLeft, kSlideRight, kPitchUp, kPitchDown, kEnter, kSpace, kEscape, kKeys };
constexpr std::array<TKey, kKeys> kKeyCodes = {VK_UP,    VK_DOWN, VK_LEFT,   VK_RIGHT, VK_Y,     VK_X,
                                               VK_PRIOR, VK_NEXT, VK_RETURN, VK_SPACE, VK_ESCAPE};
constexpr int kHeldKeys = kEnter;  // the keys before Enter are held for a while; Enter and Space are pressed

// The keys the soak holds, each changed only by an event it gives the game. A
// key pressed for a moment goes up at the first decision after its time.
class Keyboard {
public:
  bool Held(Key k) const { return held_[k]; }
  bool AnyHeld() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }

  void Set(Key k, bool down, int64_t now, std::vector<InputEvent>& out) {
    if (held_[k] == down) return;
    held_[k] = down;
    releaseAt_[k] = INT64_MAX;
    out.push_back({now, down ? BackendEvent::KeyDown : BackendEvent::KeyUp, kKeyCodes[k]});
  }

  void Press(Key k, int64_t now, int64_t forMs, std::vector<InputEvent>& out) {
    Set(k, true, now, out);
    releaseAt_[k] = now + forMs;
  }

  void ReleaseDue(int64_t now, std::vector<InputEvent>& out) {
    for (int k = 0; k < kKeys; ++k)
      if (held_[k] && now >= releaseAt_[k]) Set(Key(k), false, now, out);
  }

  void ReleaseAll(int64_t now, std::vector<InputEvent>& out) {
    for (int k = 0; k < kKeys; ++k) Set(Key(k), false, now, out);
  }

private:
  std::array<bool, kKeys> held_{};
  std::array<int64_t, kKeys> releaseAt_{};
};

// ---- the driver ----

// How a race is driven: along the racing line with short random bursts, in
// long random stretches with the line in between, or in quick turns of both.
// Every way comes back to the line, which finishes the race unless the
// vehicle is wrecked first.
enum class Style { kLine, kRandom, kMixed, kStyles };
const char* const kStyleNames[] = {"line", "random", "mixed"};

// A variable that broke its rule: how often, and first when.
struct BrokenRule {
  std::string variable;
  int64_t firstMs = 0;
  int64_t count = 0;
};

// A stretch of a race: the racing line alone, the line with random keys on
// top, or random keys alone.
enum class Segment { kLine, kNudged, kRandom };

enum class Outcome { kFinished, kCrashed, kOther, kOutcomes };

struct Counts {
  int64_t races = 0;
  int64_t outcome[int(Outcome::kOutcomes)] = {};
  int64_t byStyle[int(Style::kStyles)][int(Outcome::kOutcomes)] = {};
  int64_t outOfEnergy = 0, badLanding = 0;  // why the crashed races crashed
  int64_t finishedWrecked = 0;              // finished with the crash sequence running
  int64_t shortestMs = INT64_MAX, longestMs = 0;
  int64_t menuMoves = 0, optionsChosen = 0, startsWithSpace = 0;
  int64_t wallToggles = 0, energyPresses = 0;
};

class Soak {
public:
  Soak(const SoakOptions& options, std::vector<Vec2> line)
      : options_(options), line_(std::move(line)), rng_(options.seed) {}

  std::vector<InputEvent> operator()(int64_t now) {
    std::vector<InputEvent> events;
    lastCallMs_ = now;
    const Game* game = RunningGame();
    if (game == nullptr || closed_) return events;
    const GameState& g = game->state;
    Check(*game, now);
    if (now >= nextSampleMs_) Sample(now);
    // A race starts or ends inside a handler: the change is taken at once, at
    // the same moment, before any other handler or key repeat can act on keys
    // meant for the other screen.
    if (g.RaceActive != inRace_) {
      if (g.RaceActive) BeginRace(g, now, events);
      else EndOfRace(g, now, events);
    }
    if (now >= options_.ms) {
      Close(now, events);
      return events;
    }
    if (decided_ && now == decidedMs_) return events;
    decided_ = true;
    decidedMs_ = now;
    keys_.ReleaseDue(now, events);
    if (g.RaceActive) Drive(g, now, events);
    else if (game->optionsPage.IsOpen()) Page(now, events);
    else Menu(g, now, events);
    return events;
  }

  // ---- the report ----
  const Counts& RaceCounts() const { return counts_; }
  uint64_t Checks() const { return checks_; }
  int32_t TopSpeed() const { return topSpeed_; }
  uint64_t Violations() const { return violations_; }
  const std::vector<BrokenRule>& Broken() const { return broken_; }
  bool Closed() const { return closed_; }
  int64_t CloseMs() const { return closeMs_; }
  int64_t LastCallMs() const { return lastCallMs_; }
  int64_t RunningAtEnd() const { return runningAtEnd_; }
  bool HaveMinute() const { return haveMinute_; }
  const MemorySample& MemoryAtMinute() const { return minute_; }
  const MemorySample& MemoryAtEnd() const { return end_; }
  const MemorySample& MemoryMax() const { return max_; }

private:
  // ---- checks and samples ----

  void Check(const Game& game, int64_t now) {
    ++checks_;
    found_.clear();
    const GameState& g = game.state;
    const int frameMs = game.window.painting.EffectiveInterval(), stepMs = std::max(1, int(game.window.StepMs()));
    const StateView view{g, game.window.menu.Enabled(), (frameMs + stepMs - 1) / stepMs};
    topSpeed_ = std::max(topSpeed_, g.Speed);
    // The checker holds the state to its table's ranges and rules too.
    checker_.Check(view, found_);
    if (found_.empty()) return;
    for (const Violation& v : found_) {
      ++violations_;
      auto seen =
          std::find_if(broken_.begin(), broken_.end(), [&](const BrokenRule& b) { return b.variable == v.variable; });
      if (seen != broken_.end()) {
        ++seen->count;
        continue;
      }
      broken_.push_back({v.variable, now, 1});
      if (broken_.size() <= kViolationsShown)
        std::printf("violation at %" PRId64 " ms (%s): %s = %s, the game keeps it %s\n", now,
                    g.RaceActive ? "in a race" : "in the menu", v.variable.c_str(), v.value.c_str(), v.rule.c_str());
    }
  }

  void Close(int64_t now, std::vector<InputEvent>& events) {
    end_ = SampleMemory();
    max_.heap = std::max(max_.heap, end_.heap);
    max_.rss = std::max(max_.rss, end_.rss);
    if (inRace_) ++runningAtEnd_;
    closed_ = true;
    closeMs_ = now;
    events.push_back({now, BackendEvent::Close, 0});
  }

  void Sample(int64_t now) {
    const MemorySample m = SampleMemory();
    max_.heap = std::max(max_.heap, m.heap);
    max_.rss = std::max(max_.rss, m.rss);
    if (!haveMinute_ && now >= kMinuteMs) {
      minute_ = m;
      haveMinute_ = true;
    }
    nextSampleMs_ = (now / kMinuteMs + 1) * kMinuteMs;
  }

  // ---- random numbers ----

  int64_t Between(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(rng_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  // ---- the title menu ----

  void EndOfRace(const GameState& g, int64_t now, std::vector<InputEvent>& events) {
    inRace_ = false;
    menuPlanned_ = false;
    // Every key goes up before the menu's next tick can read a flag set in the race.
    keys_.ReleaseAll(now, events);
    Outcome outcome = Outcome::kOther;
    if (RaceFinished(g)) {
      outcome = Outcome::kFinished;
      if (g.Crashed) ++counts_.finishedWrecked;
    } else if (g.Crashed) {
      outcome = Outcome::kCrashed;
      ++(outOfEnergy_ ? counts_.outOfEnergy : counts_.badLanding);
    }
    ++counts_.outcome[int(outcome)];
    ++counts_.byStyle[int(style_)][int(outcome)];
    const int64_t length = now - raceStartMs_;
    counts_.shortestMs = std::min(counts_.shortestMs, length);
    counts_.longestMs = std::max(counts_.longestMs, length);
    if (options_.listRaces)
      std::printf("race %" PRId64 " at %" PRId64 " ms, %s driving, %.1f s: %s, lap %d of %d, energy %d, walls %s\n",
                  counts_.races, raceStartMs_, kStyleNames[int(style_)], double(length) / 1000,
                  outcome == Outcome::kFinished ? "finished"
                  : outcome == Outcome::kCrashed
                      ? (outOfEnergy_ ? "crashed, out of energy" : "crashed, landed off the road")
                      : "ended otherwise",
                  g.Lap, g.LapCount, g.Energy, g.WallsSolid ? "solid" : "soft");
  }

  // A stay in the menu: mostly short, sometimes long enough for the camera's
  // sweeps, with a few moves of the highlight before the choice.
  void PlanMenu(int64_t now) {
    menuChooseMs_ = now + (Chance(0.15) ? Between(2'000, 20'000) : Between(50, 1'500));
    menuMoves_ = int(Between(0, 4));
    menuNextMs_ = now;
  }

  void Menu(const GameState& g, int64_t now, std::vector<InputEvent>& events) {
    if (!menuPlanned_) {
      PlanMenu(now);
      menuPlanned_ = true;
    }
    // One key at a time, and only once the menu's tick has taken the last one:
    // a flag still set could move the highlight after a choice.
    if (keys_.AnyHeld() || g.KeyUp || g.KeyDown || g.KeySelect || now < menuNextMs_) return;
    if (menuMoves_ > 0) {
      --menuMoves_;
      ++counts_.menuMoves;
      keys_.Press(Chance(0.5) ? kUp : kDown, now, Between(10, 200), events);
      menuNextMs_ = now + Between(0, 400);
      return;
    }
    if (now < menuChooseMs_) return;
    // Choosing Exit would end the program: the highlight moves up from it.
    if (g.ShowExitSel) {
      keys_.Press(kUp, now, Between(10, 200), events);
      ++counts_.menuMoves;
      return;
    }
    if (g.ShowOptionsSel) {
      if (Chance(0.5)) {
        // Enter opens the options page, Space does nothing; then a few more moves.
        keys_.Press(Chance(0.7) ? kEnter : kSpace, now, Between(10, 300), events);
        ++counts_.optionsChosen;
        menuMoves_ = int(Between(1, 3));
        pageMoves_ = int(Between(0, 5));
      } else {
        keys_.Press(kUp, now, Between(10, 200), events);
        ++counts_.menuMoves;
      }
      menuNextMs_ = now + Between(0, 400);
      return;
    }
    if (g.ShowStartSel) {
      // Held until the race has started (the next menu tick), as a player does.
      const bool space = Chance(0.3);
      if (space) ++counts_.startsWithSpace;
      keys_.Press(space ? kSpace : kEnter, now, 1'000, events);
      menuNextMs_ = now + 2'000;  // a start that failed is tried again after a while
    }
  }

  // The options page that Enter on Options opened: a few moves over its
  // items, changing none (the run keeps the settings it began with), then
  // Escape back to the title menu.
  void Page(int64_t now, std::vector<InputEvent>& events) {
    if (keys_.AnyHeld() || now < menuNextMs_) return;
    if (pageMoves_ > 0) {
      --pageMoves_;
      keys_.Press(Chance(0.5) ? kUp : kDown, now, Between(10, 200), events);
    } else {
      keys_.Press(kEscape, now, Between(10, 200), events);
    }
    menuNextMs_ = now + Between(0, 400);
  }

  // ---- a race ----

  void BeginRace(const GameState& g, int64_t now, std::vector<InputEvent>& events) {
    inRace_ = true;
    keys_.ReleaseAll(now, events);
    ++counts_.races;
    raceStartMs_ = now;
    const int64_t pick = Between(0, 9);
    style_ = pick < 4 ? Style::kLine : pick < 7 ? Style::kRandom : Style::kMixed;
    segmentEndMs_ = now;
    segment_ = Segment::kRandom;  // so that the race begins on the line
    wasCrashed_ = g.Crashed;
    outOfEnergy_ = false;
  }

  // Starts the next stretch of the race. Every style turns back to the line
  // after each stretch of other keys.
  void NextSegment(const GameState& g, int64_t now, std::vector<InputEvent>& events) {
    // After five minutes a race is only driven along the line, with solid
    // walls; that ends it (the wrecked vehicle or the finish line).
    const bool late = now - raceStartMs_ > 5 * kMinuteMs;
    const bool line = late || segment_ != Segment::kLine;
    int64_t low = 0, high = 0;
    if (line) {
      segment_ = Segment::kLine;
      // The policy finds its place on the line afresh after other keys.
      policy_ = FollowLine(line_);
      if (late && !g.WallsSolid && !keys_.Held(kSpace)) {
        keys_.Press(kSpace, now, 1, events);
        ++counts_.wallToggles;
      }
      switch (style_) {
        case Style::kLine: low = 5'000, high = 30'000; break;
        case Style::kRandom: low = 10'000, high = 60'000; break;
        case Style::kMixed: low = 2'000, high = 10'000; break;
        case Style::kStyles: break;
      }
    } else {
      segment_ = style_ == Style::kLine ? Segment::kNudged : Segment::kRandom;
      switch (style_) {
        case Style::kLine: low = 300, high = 3'000; break;
        case Style::kRandom: low = 5'000, high = 60'000; break;
        case Style::kMixed: low = 200, high = 1'500; break;
        case Style::kStyles: break;
      }
    }
    segmentEndMs_ = now + Between(low, high);
    rerollMs_ = now;
    extra_ = {};
  }

  void Drive(const GameState& g, int64_t now, std::vector<InputEvent>& events) {
    if (g.Crashed && !wasCrashed_) outOfEnergy_ = g.EnergyPercent < 1;
    wasCrashed_ = g.Crashed;
    if (now >= segmentEndMs_) NextSegment(g, now, events);
    if (segment_ == Segment::kRandom && now < rerollMs_) return;
    std::array<bool, kHeldKeys> want{};
    if (segment_ == Segment::kRandom) {
      RandomKeys(now, want, events);
    } else {
      const HeldKeys k = policy_(g);
      want[kUp] = k.up;
      want[kDown] = k.down;
      want[kLeft] = k.left;
      want[kRight] = k.right;
      if (segment_ == Segment::kNudged) {
        if (now >= rerollMs_) Nudges(now, events);
        for (int k = 0; k < kHeldKeys; ++k) want[size_t(k)] = want[size_t(k)] || extra_[size_t(k)];
      }
    }
    for (int k = 0; k < kHeldKeys; ++k) keys_.Set(Key(k), want[size_t(k)], now, events);
  }

  // Enter for energy or Space for the walls, for a moment.
  void Taps(int64_t now, double enter, double space, std::vector<InputEvent>& events) {
    if (!keys_.Held(kEnter) && Chance(enter)) {
      keys_.Press(kEnter, now, Between(1, 300), events);
      ++counts_.energyPresses;
    }
    if (!keys_.Held(kSpace) && Chance(space)) {
      keys_.Press(kSpace, now, Between(1, 300), events);
      ++counts_.wallToggles;
    }
  }

  // Random keys held for a few hundred milliseconds: throttle mostly, brake
  // sometimes, steering, sliding and pitch, and the taps.
  void RandomKeys(int64_t now, std::array<bool, kHeldKeys>& want, std::vector<InputEvent>& events) {
    want[kUp] = Chance(0.7);
    want[kDown] = Chance(0.15);
    const int64_t steer = Between(0, 9);
    want[kLeft] = steer < 3;
    want[kRight] = steer >= 3 && steer < 6;
    want[kSlideLeft] = Chance(0.08);
    want[kSlideRight] = Chance(0.08);
    want[kPitchUp] = Chance(0.05);
    want[kPitchDown] = Chance(0.05);
    Taps(now, 0.05, 0.08, events);
    rerollMs_ = now + Between(100, 700);
  }

  // Keys on top of the line's: a slide, the view tilted, a touch of brake or
  // steering, and the taps. The line still steers, so the race mostly goes on.
  void Nudges(int64_t now, std::vector<InputEvent>& events) {
    extra_ = {};
    extra_[kSlideLeft] = Chance(0.2);
    extra_[kSlideRight] = !extra_[kSlideLeft] && Chance(0.2);
    extra_[kPitchUp] = Chance(0.1);
    extra_[kPitchDown] = !extra_[kPitchUp] && Chance(0.1);
    extra_[kDown] = Chance(0.05);
    extra_[kLeft] = Chance(0.03);
    extra_[kRight] = !extra_[kLeft] && Chance(0.03);
    Taps(now, 0.1, 0.05, events);
    rerollMs_ = now + Between(100, 500);
  }

  const SoakOptions& options_;
  const std::vector<Vec2> line_;
  std::mt19937_64 rng_;
  Keyboard keys_;
  StateChecker checker_;
  std::vector<Violation> found_;
  Counts counts_;
  uint64_t checks_ = 0, violations_ = 0;
  int32_t topSpeed_ = 0;
  std::vector<BrokenRule> broken_;  // by variable, in the order first broken

  bool decided_ = false;
  int64_t decidedMs_ = 0;
  bool closed_ = false;
  int64_t closeMs_ = -1, lastCallMs_ = -1;
  int64_t runningAtEnd_ = 0;

  // The menu.
  bool menuPlanned_ = false;
  int64_t menuChooseMs_ = 0, menuNextMs_ = 0;
  int menuMoves_ = 0;
  int pageMoves_ = 0;  // on the options page, before Escape

  // The race.
  bool inRace_ = false;
  int64_t raceStartMs_ = 0;
  Style style_ = Style::kLine;
  Segment segment_ = Segment::kLine;
  std::array<bool, kHeldKeys> extra_{};
  DrivingPolicy policy_;
  int64_t segmentEndMs_ = 0, rerollMs_ = 0;
  bool wasCrashed_ = false, outOfEnergy_ = false;

  // Memory.
  int64_t nextSampleMs_ = 0;
  bool haveMinute_ = false;
  MemorySample minute_, end_, max_;
};

}  // namespace

namespace {

int RunSoak(const SoakOptions& options) {
  int failures = 0;
  auto fail = [&failures](const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    ++failures;
  };

  PrivateData data(options.data);
  // The record file the close writes; a copy of an earlier one must not count.
  const fs::path record = data.Folder() / "track" / "last.ini";
  std::error_code ignored;
  fs::remove(record, ignored);

  Soak soak(options, RacingLine(DemoLayout()));
  ProgramOptions o;
  o.dataFolder = data.Folder();
  o.stepMs = options.stepMs;
  o.platform.headless = true;
  // A second more than the close needs: a close the window ignores ends the
  // run at the back-end's limit instead, and is reported.
  o.platform.runMs = options.ms + 1'000;
  o.platform.driver = [&soak](int64_t now) { return soak(now); };

  const auto wallStart = std::chrono::steady_clock::now();
  int status = 0;
  int64_t gameOver = 0, otherBoxes = 0;
  {
    BoxWatch boxes(std::string(kApplicationTitle) + ": ");
    status = RunGame(o, MakeHeadlessBackend(o.platform));
    gameOver = boxes.GameOver();
    otherBoxes = boxes.OtherBoxes();
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  const Counts& c = soak.RaceCounts();
  const int64_t gameMs = soak.Closed() ? soak.CloseMs() : soak.LastCallMs();
  std::printf("soak: %s ms of game time in %.1f s (%.1fx real time), seed %" PRIu64 ", step %d ms\n",
              Grouped(uint64_t(std::max<int64_t>(gameMs, 0))).c_str(), wallSeconds,
              wallSeconds > 0 ? double(gameMs) / 1000 / wallSeconds : 0.0, options.seed, options.stepMs);
  const int64_t finished = c.outcome[int(Outcome::kFinished)], crashed = c.outcome[int(Outcome::kCrashed)];
  std::printf("races %" PRId64 ": %" PRId64 " finished (GAME OVER), %" PRId64 " crashed (%" PRId64
              " out of energy, %" PRId64 " landed off the road), %" PRId64 " still running at the end",
              c.races, finished, crashed, c.outOfEnergy, c.badLanding, soak.RunningAtEnd());
  if (c.finishedWrecked > 0)
    std::printf(", %" PRId64 " of the finished during their crash sequence", c.finishedWrecked);
  if (c.outcome[int(Outcome::kOther)] > 0)
    std::printf(", %" PRId64 " ended otherwise", c.outcome[int(Outcome::kOther)]);
  std::printf("\n");
  if (c.races > soak.RunningAtEnd()) {
    std::printf("  by driving:");
    for (int s = 0; s < int(Style::kStyles); ++s)
      std::printf(" %s %" PRId64 "/%" PRId64 "%s", kStyleNames[s], c.byStyle[s][int(Outcome::kFinished)],
                  c.byStyle[s][int(Outcome::kCrashed)], s + 1 < int(Style::kStyles) ? "," : "");
    std::printf(" (finished/crashed); races took %.1f .. %.1f s\n", double(c.shortestMs) / 1000,
                double(c.longestMs) / 1000);
  }
  std::printf("  top Speed %d (%d cells a step)\n", soak.TopSpeed(), CellsPerStep(soak.TopSpeed()));
  std::printf(
      "  keys: %s menu moves, %s choices of Options, %s starts with Space, %s wall toggles, "
      "%s energy presses\n",
      Grouped(uint64_t(c.menuMoves)).c_str(), Grouped(uint64_t(c.optionsChosen)).c_str(),
      Grouped(uint64_t(c.startsWithSpace)).c_str(), Grouped(uint64_t(c.wallToggles)).c_str(),
      Grouped(uint64_t(c.energyPresses)).c_str());
  std::printf("checks: %s state checks, %s violations\n", Grouped(soak.Checks()).c_str(),
              Grouped(soak.Violations()).c_str());
  for (const BrokenRule& b : soak.Broken())
    std::printf("  %s: %s times, first at %" PRId64 " ms\n", b.variable.c_str(), Grouped(uint64_t(b.count)).c_str(),
                b.firstMs);
  std::printf("boxes: %" PRId64 " GAME OVER, %" PRId64 " others\n", gameOver, otherBoxes);
  if (!soak.Closed()) {
    std::printf("memory: no figure at the end: the program ended before the soak closed it\n");
  } else if (soak.HaveMinute()) {
    std::printf("memory: live heap %s at 1 min, %s at end (max %s); RSS %s at 1 min, %s at end (max %s)\n",
                MiB(soak.MemoryAtMinute().heap).c_str(), MiB(soak.MemoryAtEnd().heap).c_str(),
                MiB(soak.MemoryMax().heap).c_str(), MiB(soak.MemoryAtMinute().rss).c_str(),
                MiB(soak.MemoryAtEnd().rss).c_str(), MiB(soak.MemoryMax().rss).c_str());
  } else {
    std::printf("memory: live heap %s at end, RSS %s at end (no figure at 1 min: the run is shorter)\n",
                MiB(soak.MemoryAtEnd().heap).c_str(), MiB(soak.MemoryAtEnd().rss).c_str());
  }

  if (status != 0) fail("the game's run ended with status " + std::to_string(status));
  if (!soak.Closed()) {
    fail("the program ended on its own at " + std::to_string(soak.LastCallMs()) + " ms, before the soak closed it");
  } else if (soak.LastCallMs() != soak.CloseMs()) {
    fail("the window did not close on the close request at " + std::to_string(soak.CloseMs()) + " ms");
  } else if (!fs::exists(record)) {
    fail("the close did not write track/last.ini");
  }
  if (soak.Violations() > 0) fail(Grouped(soak.Violations()) + " state violations");
  if (otherBoxes > 0) fail(std::to_string(otherBoxes) + " message boxes other than GAME OVER");
  if (gameOver != finished)
    fail(std::to_string(gameOver) + " GAME OVER boxes for " + std::to_string(finished) + " finished races");
  if (c.outcome[int(Outcome::kOther)] > 0) fail("races that ended neither finished nor crashed");
  if (soak.HaveMinute() && soak.MemoryAtEnd().heap > soak.MemoryAtMinute().heap + kHeapMargin)
    fail("the live heap grew by " + MiB(soak.MemoryAtEnd().heap - soak.MemoryAtMinute().heap) +
         " after the first minute");
  if (options.requireAll) {
    if (c.races == 0) fail("no race started");
    if (crashed == 0) fail("no race crashed");
    if (finished == 0) fail("no race finished");
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  if (!ParseSoakOptions(argc, argv, options)) return Usage();
  if (!fs::is_directory(options.data)) {
    std::fprintf(stderr, "plinor_soak: %s is not a folder\n", options.data.string().c_str());
    return 2;
  }
  try {
    return RunSoak(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinor_soak: %s\n", e.what());
    return 1;
  }
}
