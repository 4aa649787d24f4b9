// The observer's rules: which event of a step or a menu tick means which sound.
#include "present/sound_observer.h"

#include <algorithm>
#include <cmath>


namespace {

// Loops fade in and out over this long when the vehicle reaches or leaves a strip.
constexpr int kStripFadeMs = 40;
// The boost's whoosh stops this quickly when the boost ends.
constexpr int kBoostCutMs = 30;
// The speed at which the engine reaches its top pitch; a boost goes beyond.
constexpr float kTopSpeed = 250;

SoundCommand Play(Sfx sound, float rate = 1, float gain = 1) {
  SoundCommand c;
  c.sound = int(sound);
  c.rate = rate;
  c.gain = gain;
  return c;
}

SoundCommand Steer(SoundChannel channel, Sfx sound, float rate, float gain, int rampMs) {
  SoundCommand c = Play(sound, rate, gain);
  c.kind = SoundCommand::Steer;
  c.channel = channel;
  c.loop = IsLoop(sound);
  c.rampMs = rampMs;
  return c;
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
  return 0.25f + 0.25f * s01 + (s.KeyUp ? 0.1f : 0.0f);  // louder under load
}

SoundCommand SoundObserver::EngineCommand(const GameState& after) const {
  return Steer(kEngineChannel, Sfx::Engine, EngineRate(after.Speed), EngineGain(after), stepMs_);
}

std::vector<SoundCommand> SoundObserver::AfterStep(const StepEvents& events, const GameState& after) {
  std::vector<SoundCommand> out = {EngineCommand(after)};
  if (!events.stepped) {  // no race ran
    wallContact_ = pushed_ = false;
    return out;
  }
  Contacts(events, out);
  Pads(events, out);
  Strips(events, after, out);
  Progress(events, out);
  return out;
}

// A wall ahead while on the ground: one hit as the contact begins, soft or
// solid as the walls are, and a scrape when it starts pushing sideways.
void SoundObserver::Contacts(const StepEvents& events, std::vector<SoundCommand>& out) {
  const bool contact = events.wallContact;
  const bool pushed = contact && events.wallPush;
  if (contact && !wallContact_) out.push_back(Play(events.wallSolid ? Sfx::WallSolid : Sfx::WallSoft));
  if (pushed && !pushed_) out.push_back(Play(Sfx::Push, 1, 0.8f));
  wallContact_ = contact;
  pushed_ = pushed;
}

// The boost pad's whoosh for as long as the boost; the jump's take-off, and
// its landing on the track or in the river.
void SoundObserver::Pads(const StepEvents& events, std::vector<SoundCommand>& out) const {
  if (events.boostStarted) {
    SoundCommand whoosh = Play(Sfx::Boost);
    whoosh.channel = kBoostChannel;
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
  out.push_back(Steer(kRefillChannel, Sfx::Refill, 1, refill ? 0.6f : 0, kStripFadeMs));
  out.push_back(Steer(kDrainChannel, Sfx::Drain, 1, drain ? 0.6f : 0, kStripFadeMs));
}

// A checkpoint met, a lap done (a whole tone higher for each lap), the
// explosion as the crash sequence begins, and the end of the race.
void SoundObserver::Progress(const StepEvents& events, std::vector<SoundCommand>& out) const {
  if (events.checkpoint >= 1) out.push_back(Play(Sfx::Checkpoint));
  if (events.lapDone) {
    const int lap = std::clamp(events.lap, 1, 12);
    out.push_back(Play(Sfx::Lap, std::pow(2.0f, float(lap - 1) / 6)));
  }
  if (events.crashed) out.push_back(Play(Sfx::Explosion));
  if (events.finished) out.push_back(Play(Sfx::GameOver));
}

std::vector<SoundCommand> SoundObserver::AfterMenuTick(const MenuTickResult& tick, const GameState& after) {
  std::vector<SoundCommand> out = {EngineCommand(after)};
  if (!tick.menuShown) return out;  // a race ran: no menu was shown
  if (tick.chosen) {
    out.push_back(Play(Sfx::MenuChoose));
  } else if (tick.highlightMoved) {
    out.push_back(Play(Sfx::MenuMove));
  }
  return out;
}
