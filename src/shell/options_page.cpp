// The options page: its items, their values and what each change does.
#include "shell/options_page.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/message_table.h"
#include "shell/game.h"

namespace {

std::string OnOff(bool on) { return Words(on ? Msg::PageOn : Msg::PageOff); }

std::string StyleName(GameStyle style) {
  switch (style) {
    case GameStyle::Classic: return Words(Msg::PageClassic);
    case GameStyle::Modern: return Words(Msg::PageModern);
    case GameStyle::Custom: return Words(Msg::PageCustom);
  }
  // Reached only by a value that is none of the enumerators: the switch has a case for each and no
  // default.
  return Words(Msg::PageCustom);
}

std::string GhostsName(GhostShow show) {
  switch (show) {
    case GhostShow::Off: return Words(Msg::PageOff);
    case GhostShow::Rival: return Words(Msg::PageGhostsRival);
    case GhostShow::BestLap: return Words(Msg::PageGhostsBest);
    case GhostShow::Both: return Words(Msg::PageGhostsBoth);
  }
  return Words(Msg::PageOff);
}

// `step` on from `show` in G's order, round and round.
GhostShow StepGhosts(GhostShow show, int step) {
  // There is only a way forward, so one step back is three steps on in the cycle of four: from
  // Both back to BestLap by way of Off and Rival.
  for (int i = 0; i < (step > 0 ? 1 : 3); ++i) show = NextGhostShow(show);
  return show;
}

// Each setting of `changed` that differs from `before` taken into `kept`: the
// page remembers what the player changed there, and a setting the command
// line gave for this run stays in options.ini as it was until then.
void KeepChanged(PlayerSettings& kept, const PlayerSettings& before, const PlayerSettings& changed) {
  // With volume 10 in options.ini and 3 from the command line, a change of mute alone finds volume
  // 3 in both `before` and `changed`, and `kept` stays at 10. Right on the volume makes 3 into 4,
  // and `kept` becomes 4.
  auto take = [](auto& keptValue, const auto& beforeValue, const auto& changedValue) {
    if (!(beforeValue == changedValue)) keptValue = changedValue;
  };
  // A new field of PlayerSettings needs its own line here, or a change of it takes effect but
  // never reaches options.ini.
  take(kept.smooth, before.smooth, changed.smooth);
  take(kept.countdown, before.countdown, changed.countdown);
  take(kept.trackNameFromStart, before.trackNameFromStart, changed.trackNameFromStart);
  take(kept.volume, before.volume, changed.volume);
  take(kept.mute, before.mute, changed.mute);
  take(kept.ghosts, before.ghosts, changed.ghosts);
  take(kept.scale, before.scale, changed.scale);
  take(kept.fullscreen, before.fullscreen, changed.fullscreen);
  take(kept.language, before.language, changed.language);
  take(kept.keys, before.keys, changed.keys);
}

}  // namespace

// Take would not do here: it returns early when the settings equal the defaults inEffect_ starts
// with, and it would remember the command line's values as the player's own. Nothing is written at
// this point.
void OptionsPage::AtStartUp(const PlayerSettings& remembered, const PlayerSettings& inEffect) {
  remembered_ = remembered;
  Apply(inEffect, true);
  inEffect_ = inEffect;
}

// Built once, at the first call. The rows hold items and no words, so a change of language leaves
// them valid, and chosen_ is an index into them.
const std::vector<OptionsPage::Row>& OptionsPage::Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    for (Item item : {Item::Style, Item::Smooth, Item::Countdown, Item::Volume, Item::Mute, Item::Ghosts, Item::Scale,
                      Item::Fullscreen, Item::Language})
      r.push_back({item});
    // The nine items above take rows 0 to 8, so the race keys start at row 9. The cast relies on
    // the KeyAction values running from 0 without a gap.
    for (int action = 0; action < kKeyActionCount; ++action) r.push_back({Item::Key, KeyAction(action)});
    r.push_back({Item::Defaults});
    r.push_back({Item::Back});
    return r;
  }();
  return rows;
}

// `action` counts only for Item::Key; for other items it is ignored.
size_t OptionsPage::RowOf(Item item, KeyAction action) {
  const std::vector<Row>& rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].item == item && (item != Item::Key || rows[i].action == action)) return i;
  return 0;
}

// waiting_ needs no reset: while it is set KeyDown takes any key for the binding, Escape included,
// so the page cannot close in that state.
void OptionsPage::Open() {
  Follow();
  open_ = true;
  chosen_ = 0;
  refusal_.clear();
}

// Enter is left out because a held one would open the wait for a race key and then be taken as
// that key's new binding.
bool OptionsPage::Repeats(TKey key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

void OptionsPage::KeyDown(TKey key) {
  if (!open_) return;
  // Brings inEffect_ up to date first, so that a change starts from what the game really has and
  // not from an old value.
  Follow();
  // Before BindWaiting, which may set a new refusal that has to last until the next key.
  refusal_.clear();
  // The return keeps the key from acting twice: an arrow being bound must not also move the
  // choice, and Escape ends the wait but leaves the page open.
  if (waiting_) {
    if (key != VK_ESCAPE) BindWaiting(key);
    StopWaiting();
    return;
  }
  const size_t count = Rows().size();
  // chosen_ is unsigned, so count is added before 1 is taken away: from row 0 this gives count -
  // 1, the back row.
  if (key == VK_UP) chosen_ = (chosen_ + count - 1) % count;
  if (key == VK_DOWN) chosen_ = (chosen_ + 1) % count;
  if (key == VK_LEFT) Change(-1);
  if (key == VK_RIGHT) Change(+1);
  if (key == VK_RETURN) Act();
  if (key == VK_ESCAPE || (key == VK_RETURN && Rows()[chosen_].item == Item::Back)) {
    open_ = false;
    // remembered_ is written and not inEffect_, which may hold values the command line gave for
    // this run only.
    RememberPlayerSettings(game_.bests.folder, remembered_);
  }
}

// Rows other than a race key and defaults do nothing on Enter here; KeyDown itself closes the page
// for back.
void OptionsPage::Act() {
  const Row& row = Rows()[chosen_];
  if (row.item == Item::Key) {
    waiting_ = true;
    game_.input.keysAsPressed = true;
  }
  if (row.item == Item::Defaults) {
    // Starts from the settings in effect, so that only the keys go back to their defaults.
    PlayerSettings next = inEffect_;
    next.keys = KeyBindings::Defaults();
    Take(next);
  }
}

// A key the game keeps is refused with its reason; one another race key is on
// swaps the two (KeyBindings::Bind).
void OptionsPage::BindWaiting(TKey key) {
  // Bind works on a copy, so a refused key leaves the bindings in effect untouched.
  PlayerSettings next = inEffect_;
  const BindResult bound = next.keys.Bind(Rows()[chosen_].action, key);
  if (!bound.taken) {
    refusal_ = bound.why;
    return;
  }
  Take(next);
}

// Both flags go up together in Act and must come down together, after a refusal or Escape too, or
// the input would go on handing over keys as pressed.
void OptionsPage::StopWaiting() {
  waiting_ = false;
  game_.input.keysAsPressed = false;
}

void OptionsPage::Change(int step) {
  PlayerSettings next = inEffect_;
  switch (Rows()[chosen_].item) {
    case Item::Style: {
      // Classic and modern, one after the other; a custom mix goes to modern
      // on Right and to classic on Left.
      const GameStyle style = StyleOf(next);
      if (style == GameStyle::Custom) SetStyle(next, step > 0 ? GameStyle::Modern : GameStyle::Classic);
      else SetStyle(next, style == GameStyle::Classic ? GameStyle::Modern : GameStyle::Classic);
      break;
    }
    case Item::Smooth: next.smooth = !next.smooth; break;
    case Item::Countdown: next.countdown = !next.countdown; break;
    // Right at 10 gives 11, clamped to 10 again; Take then finds nothing changed and writes
    // nothing.
    case Item::Volume: next.volume = std::clamp(next.volume + step, kMinVolume, kMaxVolume); break;
    case Item::Mute: next.mute = !next.mute; break;
    case Item::Ghosts: next.ghosts = StepGhosts(next.ghosts, step); break;
    case Item::Scale: next.scale = std::clamp(next.scale + step, kMinScale, MaxScale()); break;
    case Item::Fullscreen: next.fullscreen = !next.fullscreen; break;
    case Item::Language:
      next.language = next.language == Language::German ? Language::English : Language::German;
      break;
    case Item::Key:
    case Item::Defaults:
    case Item::Back: return;
  }
  Take(next);
}

// The caller must not set the game's shown ghosts to `show` beforehand: Follow would copy that
// into inEffect_, and Take would see no change to remember.
void OptionsPage::ChooseGhosts(GhostShow show) {
  Follow();
  PlayerSettings next = inEffect_;
  next.ghosts = show;
  Take(next);
}

// KeepChanged and Apply both compare with the old inEffect_, so it is replaced only after them.
void OptionsPage::Take(const PlayerSettings& next) {
  if (next == inEffect_) return;
  KeepChanged(remembered_, inEffect_, next);
  Apply(next, false);
  inEffect_ = next;
  RememberPlayerSettings(game_.bests.folder, remembered_);
}

// Only what changed is set (all of it at the start-up): each part keeps what
// else set it meanwhile.
void OptionsPage::Apply(const PlayerSettings& next, bool all) {
  // A reference, not a copy: inEffect_ must keep the old settings until Apply returns.
  const PlayerSettings& was = inEffect_;
  Backend* backend = Application.GetBackend();
  if (all || next.smooth != was.smooth) game_.smooth.enabled = next.smooth;
  if (all || next.countdown != was.countdown) game_.countdown.enabled = next.countdown;
  if (all || next.trackNameFromStart != was.trackNameFromStart)
    game_.menuTrack.shownFromStart = next.trackNameFromStart;
  if (all || next.ghosts != was.ghosts) game_.ghosts.shown = next.ghosts;
  if (all || next.language != was.language) SetMessageLanguage(next.language);
  if (all || next.keys != was.keys) game_.keys = next.keys;
  if (game_.sound) {
    if (all || next.volume != was.volume) game_.sound->SetVolume(next.volume);
    // Sound and window offer only a toggle for mute and fullscreen, so these are compared with the
    // live state; a toggle on `all` alone could switch them the wrong way.
    if (next.mute != game_.sound->Muted()) game_.sound->ToggleMute();
  }
  if (backend != nullptr) {
    if ((all || next.scale != was.scale) && next.scale != backend->Scale()) backend->SetScale(next.scale);
    if (next.fullscreen != backend->Fullscreen()) backend->ToggleFullscreen();
  }
}

// F11 and M work beside the page, and a host or a test may set a part itself:
// the page shows what they left, as its own value, without remembering it.
void OptionsPage::Follow() {
  inEffect_.smooth = game_.smooth.enabled;
  inEffect_.countdown = game_.countdown.enabled;
  inEffect_.trackNameFromStart = game_.menuTrack.shownFromStart;
  inEffect_.ghosts = game_.ghosts.shown;
  inEffect_.language = MessageLanguage();
  inEffect_.keys = game_.keys;
  // Without a window or sound, the values last in effect stay.
  if (const Backend* backend = Application.GetBackend()) inEffect_.fullscreen = backend->Fullscreen();
  if (game_.sound) {
    inEffect_.mute = game_.sound->Muted();
    inEffect_.volume = game_.sound->Volume();
  }
}

// A scale already above what the screen allows stays within reach: with 6 in effect and a screen
// for 4 the limit is 6, so Right keeps 6 and Left gives 5, not a jump to 4.
int OptionsPage::MaxScale() const {
  const Backend* backend = Application.GetBackend();
  const int screen = backend != nullptr ? backend->MaxScale() : kMinScale;
  return std::clamp(std::max(screen, inEffect_.scale), kMinScale, kMaxScale);
}

// Gives one line for each row in the same order, so chosen_ marks the right line in
// DrawOptionsPage.
std::vector<OptionsLine> OptionsPage::Lines() const {
  const PlayerSettings& s = inEffect_;
  std::vector<OptionsLine> lines;
  for (size_t i = 0; i < Rows().size(); ++i) {
    const Row& row = Rows()[i];
    switch (row.item) {
      case Item::Style: lines.push_back({Words(Msg::PageStyle), StyleName(StyleOf(s))}); break;
      case Item::Smooth: lines.push_back({Words(Msg::PageSmooth), OnOff(s.smooth)}); break;
      case Item::Countdown: lines.push_back({Words(Msg::PageCountdown), OnOff(s.countdown)}); break;
      case Item::Volume: lines.push_back({Words(Msg::PageVolume), std::to_string(s.volume)}); break;
      case Item::Mute: lines.push_back({Words(Msg::PageMute), OnOff(s.mute)}); break;
      case Item::Ghosts: lines.push_back({Words(Msg::PageGhosts), GhostsName(s.ghosts)}); break;
      case Item::Scale: lines.push_back({Words(Msg::PageScale), std::to_string(s.scale)}); break;
      case Item::Fullscreen: lines.push_back({Words(Msg::PageFullscreen), OnOff(s.fullscreen)}); break;
      case Item::Language:
        // The messages speak the language in effect: it names itself.
        lines.push_back({Words(Msg::PageLanguage), Words(Msg::PageThisLanguage)});
        break;
      case Item::Key:
        lines.push_back({ActionName(row.action),
                         waiting_ && i == chosen_ ? Words(Msg::PagePressAKey) : KeyName(s.keys.Key(row.action))});
        break;
      case Item::Defaults: lines.push_back({Words(Msg::PageDefaults), ""}); break;
      case Item::Back: lines.push_back({Words(Msg::PageBack), ""}); break;
    }
  }
  return lines;
}

void OptionsPage::Draw() { Draw(game_.window.Canvas()); }

void OptionsPage::Draw(TCanvas& canvas) const {
  if (!open_) return;
  // A refusal goes before the help; by then the wait is over, and the next key brings the page's
  // help back.
  const std::string help = !refusal_.empty() ? refusal_ : Words(waiting_ ? Msg::PageKeyHelp : Msg::PageHelp);
  DrawOptionsPage(canvas, Words(Msg::PageTitle), Lines(), chosen_, help);
}
