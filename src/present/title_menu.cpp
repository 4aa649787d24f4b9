// The title menu and its attract-mode camera: while no race runs, every menu
// tick writes the camera readout into the caption, glides the camera forward
// over the track (straight, then long sweeps right and left with the sky
// following), moves the highlight on the arrow keys and acts on Enter or Space.
#include "present/title_menu.h"

#include "platform/convert.h"
#include "platform/random.h"
#include "race/race_rules.h"
#include "world/tables.h"

namespace {

// The phases of the camera's cycle: a straight run, a sweep to the right from
// kSweepRight, one straight tick at kSweepLeft and a sweep back to the left;
// after kCycleEnd it starts over at kPick, where a random pick may skip the run.
constexpr int32_t kPick = 20;
constexpr int32_t kSweepRight = 50;
constexpr int32_t kSweepLeft = 150;
constexpr int32_t kCycleEnd = 250;
// The camera's glide in cells a tick, its turn a tick and the sky's shift with it.
constexpr int32_t kGlideCells = 2;
constexpr int32_t kSweepTurn = 4;
constexpr int32_t kSweepSkyScroll = 3;

struct Highlight {
  bool start, options, exit;
  bool operator==(const Highlight&) const = default;
};

Highlight HighlightOf(const GameState& s) { return {s.ShowStartSel, s.ShowOptionsSel, s.ShowExitSel}; }

// 3 .. 7. The camera: forward along the heading before this tick's turn, then the sweeps.
void GlideCamera(GameState& s, const std::function<int32_t()>& pickTurn) {
  s.MenuPhase = s.MenuPhase >= kCycleEnd ? kPick : s.MenuPhase + 1;
  s.PosX = WrapAdd(s.PosX, kGlideCells * CosTab[s.Angle & 2047]);
  s.PosY = WrapAdd(s.PosY, kGlideCells * SinTab[s.Angle & 2047]);
  // At the pick: stay for a straight run, or start the sweep at once.
  if (s.MenuPhase == kPick) {
    s.MenuTurn = pickTurn();
    if (s.MenuTurn == 1) s.MenuPhase = kSweepRight + 1;
  }
  // The sky moves against the turn.
  if (s.MenuPhase > kSweepRight && s.MenuPhase < kSweepLeft) {
    s.Angle = WrapAdd(s.Angle, kSweepTurn);
    s.SkyScroll = AddClamped(s.SkyScroll, -kSweepSkyScroll);
  }
  if (s.MenuPhase > kSweepLeft && s.MenuPhase < kCycleEnd) {
    s.Angle = WrapAdd(s.Angle, -kSweepTurn);
    s.SkyScroll = AddClamped(s.SkyScroll, kSweepSkyScroll);
  }
}

// 8, 9. The highlight; the tests in this order move it by exactly one button.
void MoveHighlight(GameState& s) {
  if (s.KeyUp) {
    s.KeyUp = false;
    if (s.ShowOptionsSel) {
      s.ShowOptionsSel = false;
      s.ShowStartSel = true;
    }
    if (s.ShowExitSel) {
      s.ShowExitSel = false;
      s.ShowOptionsSel = true;
    }
  }
  if (s.KeyDown) {
    s.KeyDown = false;
    if (s.ShowOptionsSel) {
      s.ShowOptionsSel = false;
      s.ShowExitSel = true;
    }
    if (s.ShowStartSel) {
      s.ShowStartSel = false;
      s.ShowOptionsSel = true;
    }
  }
}

}  // namespace

std::string MenuCaption(int32_t angle, int32_t x, int32_t y, int32_t phase) {
  std::string text = "  A: ";
  text += IntToStr(angle);
  text += " T: ";
  text += " X: ";
  text += IntToStr(x);
  text += " Y: ";
  text += IntToStr(y);
  text += " G: ";
  text += IntToStr(phase);
  return text;
}

int32_t PickMenuTurn() {
  Randomize();
  return Random(2);
}

MenuTickResult MenuTick(GameState& s, const std::function<int32_t()>& pickTurn) {
  MenuTickResult r;
  r.menuShown = !s.RaceActive;
  const Highlight before = HighlightOf(s);
  // 1, 2.
  s.ShowTitle = true;
  r.caption = MenuCaption(s.Angle, s.PosX, s.PosY, s.MenuPhase);
  GlideCamera(s, pickTurn);
  MoveHighlight(s);
  r.highlightMoved = !(HighlightOf(s) == before);

  // 10. Choose: Exit ends the program without the record file, Start races,
  // Options asks the window for its page; the state is the same for all three.
  if (s.KeySelect) {
    s.KeySelect = false;
    r.chosen = true;
    r.endProgram = s.ShowExitSel;
    r.startRace = s.ShowStartSel;
    r.openOptions = s.ShowOptionsSel;
  }
  return r;
}
