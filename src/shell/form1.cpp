// The game window: its members, the start-up sequence and the window events.
#include "shell/form1.h"

#include "platform/application.h"
#include "race/race_start.h"
#include "shell/track_choice.h"
#include "world/ground.h"
#include "world/tables.h"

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
  OnKeyDown = [this](TObject*, TKey& k, TShiftState sh) { KeyboardKeyDown(k, sh); };
  OnKeyUp = [this](TObject*, TKey& k, TShiftState sh) { KeyboardKeyUp(k, sh); };
  OnPadDown = [this](TObject* s, PadControl c) { FormPadDown(s, c); };
  OnPadUp = [this](TObject* s, PadControl c) { FormPadUp(s, c); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

// The start-up sequence. A step that fails raises its error out of here and
// the steps after it do not happen.
void TForm1::FormCreate(TObject*) {
  // 1. Client area.
  SetClientWidth(320);
  SetClientHeight(240);

  // 2. Start values of the game state; the track is the demo track unless the
  // command line chose another.
  GiveStartValues(*this, StartUpTrackName());

  // 3. Every picture of the catalogue, the sky of the track among them.
  LoadCatalogue(*this, TrackName);

  // 4. Walls are solid, and the title menu shows with Start highlighted.
  ShowTitleMenu(*this);

  // 5. The palette frame buffer.
  Dib = std::make_unique<TDIB256>();
  Dib->SetWidth(320);
  Dib->SetHeight(240);
  Dib->AllocateBits();

  // 6. Lookup tables.
  BuildTables();

  // 7. The attract-mode camera's start.
  PlaceAttractCamera(*this);

  // 8. The maps and palette of the first track.
  LoadTrackMaps();
}

// The frame is neither moved nor scaled; the window is simply drawn again.
void TForm1::FormResize(TObject*) {
  Repaint();
}


void TForm1::LoadTrackMaps() {
  ::LoadTrackMaps(TrackName, *Dib, Maps);
}

void TForm1::RenderGround() {
  ::RenderGround(CameraRefs{PosX, PosY, Angle}, Horizon, Maps, *Dib,
                 ProbeRefs{ProbeAhead, ProbeLeft, ProbeRight});
}

void TForm1::FillColumn(int32_t Column, int32_t Top, int32_t Bottom, uint8_t Index) {
  ::FillColumn(*Dib, Column, Top, Bottom, Index);
}
