// TForm1, the game window: its image area and its four timers with their
// names and intervals, and the game it runs (game.h). Each handler forwards to
// the game; the journal, --tick and the state file know the timers by these names.
#pragma once

#include "platform/forms.h"
#include "shell/game.h"

class TForm1 : public TForm {
public:
  TForm1();

  // Members in declaration order.
  TImage Image1{this};
  TTimer Painting{this};  // frame timer, 50 ms
  TTimer Timer1{this};    // simulation timer, asks for 1 ms
  TTimer menu{this};      // title-menu timer, 50 ms
  TTimer Zaehler{this};   // race-clock timer, 100 ms

  // The game this window plays.
  Game TheGame{GameWindow{*this, Image1, Painting, Timer1, menu}};

  // Window events.
  void FormCreate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, TKey& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, TKey& Key, TShiftState Shift);
  void FormPadDown(TObject* Sender, PadControl Control);
  void FormPadUp(TObject* Sender, PadControl Control);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // Timer handlers.
  void PaintingTimer(TObject*) { TheGame.Paint(); }
  void Timer1Timer(TObject*) { TheGame.Step(); }
  void menuTimer(TObject*) { TheGame.RunMenu(); }
  void ZaehlerTimer(TObject*) { TheGame.RunClock(); }
};

// The game window, once the application has made it.
extern TForm1* Form1;
