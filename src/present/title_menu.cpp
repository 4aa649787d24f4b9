// The title menu and its attract-mode camera: while no race runs, every menu
// tick writes the camera readout into the caption, glides the camera forward
// over the track (straight, then long sweeps right and left with the sky
// following), moves the highlight on the arrow keys and acts on Enter or Space.
#include "present/title_menu.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/random.h"
#include "race/race_rules.h"
#include "shell/form1.h"
#include "shell/track_choice.h"
#include "world/tables.h"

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

void TForm1::menuTimer(TObject*) {
  // 1, 2.
  ShowTitle = true;
  SetCaption(MenuCaption(Angle, PosX, PosY, MenuPhase));

  // 3. The phase counter runs 1 .. 250, then starts over at 20.
  MenuPhase = MenuPhase >= 250 ? 20 : MenuPhase + 1;

  // 4. Two cells forward along the heading before this tick's turn.
  PosX = WrapAdd(PosX, 2 * CosTab[Angle & 2047]);
  PosY = WrapAdd(PosY, 2 * SinTab[Angle & 2047]);

  // 5. At 20 a fresh pick: stay for a straight run, or start the sweep at once.
  if (MenuPhase == 20) {
    Randomize();
    MenuTurn = Random(2);
    if (MenuTurn == 1) MenuPhase = 51;
  }

  // 6, 7. The sweeps; the sky moves against the turn.
  if (MenuPhase > 50 && MenuPhase < 150) {
    Angle = WrapAdd(Angle, 4);
    SkyScroll = AddClamped(SkyScroll, -3);
  }
  if (MenuPhase > 150 && MenuPhase < 250) {
    Angle = WrapAdd(Angle, -4);
    SkyScroll = AddClamped(SkyScroll, 3);
  }

  // 8, 9. The highlight; the tests in this order move it by exactly one button.
  if (KeyUp) {
    KeyUp = false;
    if (ShowOptionsSel) {
      ShowOptionsSel = false;
      ShowStartSel = true;
    }
    if (ShowExitSel) {
      ShowExitSel = false;
      ShowOptionsSel = true;
    }
  }
  if (KeyDown) {
    KeyDown = false;
    if (ShowOptionsSel) {
      ShowOptionsSel = false;
      ShowExitSel = true;
    }
    if (ShowStartSel) {
      ShowStartSel = false;
      ShowOptionsSel = true;
    }
  }

  // 10. Choose: Exit ends the program without the record file, Start races the
  // demo track (or the one the command line chose), Options does nothing.
  if (KeySelect) {
    KeySelect = false;
    if (ShowExitSel) Application.Terminate();
    if (ShowStartSel) {
      TrackName = RaceTrackName();
      StartRace();
    }
  }
}
