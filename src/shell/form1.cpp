// The game window: its stored description, the start-up's first step and the
// window's events handed to the game.
#include "shell/form1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  // The window's stored description: caption, place on the screen, timers and events.
  SetCaption("Plinor");
  Left = 189;
  Top = 104;
  Painting.Name = "Painting";
  Timer1.Name = "Timer1";
  menu.Name = "menu";
  Zaehler.Name = "Zaehler";
  Painting.SetInterval(50);
  Timer1.SetInterval(1);
  menu.SetInterval(50);
  Zaehler.SetInterval(100);
  Painting.OnTimer = [this](TObject* s) { PaintingTimer(s); };
  Timer1.OnTimer = [this](TObject* s) { Timer1Timer(s); };
  menu.OnTimer = [this](TObject* s) { menuTimer(s); };
  Zaehler.OnTimer = [this](TObject* s) { ZaehlerTimer(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnKeyDown = [this](TObject* s, TKey& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, TKey& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnGameKey = [this](TObject*, TKey k, bool down) { return TheGame.input.GameKey(k, down); };
  OnPadDown = [this](TObject* s, PadControl c) { FormPadDown(s, c); };
  OnPadUp = [this](TObject* s, PadControl c) { FormPadUp(s, c); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

// The start-up sequence: the client area, then the game's own steps. A step
// that fails raises its error out of here and the steps after it do not happen.
void TForm1::FormCreate(TObject*) {
  // 1. Client area.
  SetClientWidth(320);
  SetClientHeight(240);
  TheGame.Create();
}

// The frame is neither moved nor scaled; the window is simply drawn again.
void TForm1::FormResize(TObject*) { Repaint(); }

void TForm1::FormKeyDown(TObject*, TKey& Key, TShiftState) { TheGame.input.KeyboardDown(Key); }

void TForm1::FormKeyUp(TObject*, TKey& Key, TShiftState) { TheGame.input.KeyboardUp(Key); }

void TForm1::FormPadDown(TObject*, PadControl Control) { TheGame.input.PadDown(Control); }

void TForm1::FormPadUp(TObject*, PadControl Control) { TheGame.input.PadUp(Control); }

void TForm1::FormCloseQuery(TObject*, bool&) { TheGame.Close(); }
