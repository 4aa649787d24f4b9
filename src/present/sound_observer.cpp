// The observer's rules: which event of a step or a menu tick means which sound.
#include "present/sound_observer.h"

#include <algorithm>
#include <cmath>

#include "present/sound_mix.h"
#include "race/race_rules.h"

namespace {

// Loops fade in and out over this long when the vehicle reaches or leaves a strip.
constexpr int kStripFadeMs = 40;
// The boost's whoosh stops this quickly when the boost ends.
constexpr int kBoostCutMs = 30;
// The speed at which the engine reaches its top pitch; a boost goes beyond.
constexpr float kTopSpeed = 250;
// One-shots still sounding when a race ends fade out over this long.
constexpr int kRaceEndFadeMs = 50;
// A wall hit at full speed is heard at its row in the mix; a slower one is
// quieter with the speed it loses, down to this share of that level.
constexpr float kGentlestHit = 0.15f;

// gain: the share of the sound's level in the mix (1 is its row).
SoundCommand Play(Sfx sound, float rate = 1, float gain = 1) {
  SoundCommand c;
  c.sound = int(sound);
  c.rate = rate;
  c.gain = gain * MixGain(sound);
  c.duck = DuckGain(sound);
  return c;
}

// The engine and the boost step back under the impacts and signals.
SoundCommand Steer(SoundChannel channel, Sfx sound, float rate, float gain, int rampMs) {
  SoundCommand c = Play(sound, rate, gain);
  c.kind = SoundCommand::Steer;
  c.channel = channel;
  c.loop = IsLoop(sound);
  c.rampMs = rampMs;
  c.duck = 1;
  c.yields = channel == kEngineChannel || channel == kBoostChannel;
  return c;
}

// The speed a wall hit takes: a solid wall halves the speed, which the step
// before and this one tell; a soft wall leaves the speed but takes as much
// energy, so the speed it hit with counts. As a share of the full-speed hit.
float HitLevel(bool solid, int32_t speedBefore, int32_t speedAfter) {
  const float full = solid ? kTopSpeed - kTopSpeed / float(kWallSpeedDivisor) : kTopSpeed;
  const float lost = solid ? float(speedBefore - speedAfter) : float(speedAfter);
  return std::clamp(lost / full, kGentlestHit, 1.0f);
}

// What still sounds of a race as it ends, one-shots and loops, fades out.
SoundCommand RaceEndFade() {
  SoundCommand fade;
  fade.kind = SoundCommand::Fade;
  fade.rampMs = kRaceEndFadeMs;
  return fade;
}

}  // namespace

float EngineRate(int32_t speed) {
  // An idle half pitch at a standstill, and on up past the top speed under a boost, to triple.
  const float s = float(std::clamp(speed, 0, 500));
  return std::min(0.5f + 1.5f * s / kTopSpeed, 3.0f);
}

float EngineGain(const GameState& s) {
  if (!s.RaceActive || s.Crashed) return 0;
  const float s01 = std::clamp(float(s.Speed), 0.0f, kTopSpeed) / kTopSpeed;
  // From under half its full level at a standstill to 1 at full speed under load.
  return (0.25f + 0.25f * s01 + (s.KeyUp ? 0.1f : 0.0f)) / 0.6f;  // louder under load
}

SoundCommand SoundObserver::EngineCommand(const GameState& after) const {
  return Steer(kEngineChannel, Sfx::Engine, EngineRate(after.Speed), EngineGain(after), stepMs_);
}

std::vector<SoundCommand> SoundObserver::AfterStep(const StepEvents& events, const GameState& after) {
  std::vector<SoundCommand> out;
  if (events.raceEnded) out.push_back(RaceEndFade());  // the end itself sounds after it
  out.push_back(EngineCommand(after));
  if (!events.stepped) {  // no race ran
    wallContact_ = pushed_ = false;
    speed_ = after.Speed;
    return out;
  }
  Contacts(events, after, out);
  Pads(events, out);
  Strips(events, after, out);
  Progress(events, out);
  speed_ = after.Speed;
  return out;
}

// A wall ahead while on the ground: one hit as the contact begins, soft or
// solid as the walls are and as loud as the speed it takes, and a scrape when
// it starts pushing sideways.
void SoundObserver::Contacts(const StepEvents& events, const GameState& after, std::vector<SoundCommand>& out) {
  const bool contact = events.wallContact;
  const bool pushed = contact && events.wallPush;
  if (contact && !wallContact_) {
    const float level = HitLevel(events.wallSolid, speed_, after.Speed);
    out.push_back(Play(events.wallSolid ? Sfx::WallSolid : Sfx::WallSoft, 1, level));
  }
  if (pushed && !pushed_) out.push_back(Play(Sfx::Push));
  wallContact_ = contact;
  pushed_ = pushed;
}

// The boost pad's whoosh for as long as the boost; the jump's take-off, and
// its landing on the track or in the river.
void SoundObserver::Pads(const StepEvents& events, std::vector<SoundCommand>& out) const {
  if (events.boostStarted) {
    SoundCommand whoosh = Play(Sfx::Boost);
    whoosh.channel = kBoostChannel;
    whoosh.yields = true;
    out.push_back(whoosh);
  }
  if (events.boostEnded) out.push_back(Steer(kBoostChannel, Sfx::Boost, 1, 0, kBoostCutMs));
  if (events.tookOff) out.push_back(Play(Sfx::TakeOff));
  if (events.landed) out.push_back(Play(events.crashed ? Sfx::Splash : Sfx::Landing));
}

// The refill and drain loops sound while the step acts on their strip in a race.
void SoundObserver::Strips(const StepEvents& events, const GameState& after, std::vector<SoundCommand>& out) const {
  const bool racing = after.RaceActive;
  const bool refill = racing && events.refilled;
  const bool drain = racing && events.drained;
  out.push_back(Steer(kRefillChannel, Sfx::Refill, 1, refill ? 1 : 0, kStripFadeMs));
  out.push_back(Steer(kDrainChannel, Sfx::Drain, 1, drain ? 1 : 0, kStripFadeMs));
}

// A checkpoint met, a lap done (a whole tone higher for each lap), the
// explosion as the crash sequence begins, and the end of the race: the last
// lap's crossing is "GAME OVER" alone, not a fanfare under it.
void SoundObserver::Progress(const StepEvents& events, std::vector<SoundCommand>& out) const {
  if (events.checkpoint >= 1) out.push_back(Play(Sfx::Checkpoint));
  if (events.lapDone && !events.finished) {
    const int lap = std::clamp(events.lap, 1, 12);
    out.push_back(Play(Sfx::Lap, std::pow(2.0f, float(lap - 1) / 6)));
  }
  if (events.crashed) out.push_back(Play(Sfx::Explosion));
  if (events.finished) out.push_back(Play(Sfx::GameOver));
}

std::vector<SoundCommand> SoundObserver::AfterRaceLeft() {
  wallContact_ = pushed_ = false;
  return {RaceEndFade()};
}

std::vector<SoundCommand> SoundObserver::AfterMenuTick(const MenuTickResult& tick, const GameState& after) {
  std::vector<SoundCommand> out = {EngineCommand(after)};
  speed_ = after.Speed;
  if (!tick.menuShown) return out;  // a race ran: no menu was shown
  if (tick.chosen) {
    out.push_back(Play(Sfx::MenuChoose));
  } else if (tick.highlightMoved) {
    out.push_back(Play(Sfx::MenuMove));
  }
  return out;
}
