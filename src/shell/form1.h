// TForm1, the game window: its image area, its four timers, the palette frame
// buffer, the game state and the pictures. The handlers of later subsystems
// are members too, each defined in the file of its concern.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "shell/catalogue_files.h"
#include "present/ghost_view.h"
#include "present/results_screen.h"
#include "race/ghost_path.h"
#include "race/game_state.h"
#include "race/race_results.h"
#include "race/vehicle_step.h"
#include "shell/game_sound.h"
#include "shell/ghost_choice.h"
#include "world/dib256.h"
#include "world/track_maps.h"

class TForm1 : public TForm, public GameState, public Catalogue {
public:
  TForm1();

  // Members in declaration order.
  TImage Image1{this};
  TTimer Painting{this};  // frame timer, 50 ms
  TTimer Timer1{this};    // simulation timer, asks for 1 ms
  TTimer menu{this};      // title-menu timer, 50 ms
  TTimer Zaehler{this};   // race-clock timer, 100 ms
  std::unique_ptr<TDIB256> Dib;

  // The track maps of the current track.
  TrackMaps Maps;

  // The sound (game_sound.h); null when the back-end has no sound output.
  std::unique_ptr<GameSound> Sound;

  // Window events.
  void FormCreate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, TKey& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, TKey& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  // The race record written now, a failure told in the error box: for a
  // window that goes without asking, at the end of every race.
  void KeepRaceRecord();

  // Timer handlers.
  void PaintingTimer(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void menuTimer(TObject* Sender);
  void ZaehlerTimer(TObject* Sender);

  // Operations of the window.
  void StartRace();  // reads the track's settings, loads the track and begins a race
  void LoadTrackMaps();
  void RenderGround();
  void FillColumn(int32_t Column, int32_t Top, int32_t Bottom, uint8_t Index);

  // Comforts beyond the game itself (comforts.cpp): P pauses a race, F12 saves
  // the frame, M turns the sound off and on. They see every key first; a key they take never reaches the
  // game's handlers. While paused, the game's keys only come up.
  bool ComfortKeyDown(TKey Key, TShiftState Shift);  // true: taken
  bool ComfortKeyUp(TKey Key);                       // true: taken
  bool Paused() const { return TimersSuspended(); }
  void TogglePause();
  std::string SaveScreenshot();  // the file's name, empty when it could not be written
  static constexpr TKey kPauseKey = 'P';
  static constexpr TKey kMuteKey = 'M';

  // The gamepad (gamepad.cpp): its controls press the game's keys, those of the
  // title menu or of a race, and the keyboard and the pad hold keys together. A
  // key goes down on every press by either (keyboard repeats included) and up
  // only when nothing holds it any more; then the comforts and the game's
  // handlers see it as any key. The window's key and pad events come here.
  void KeyboardKeyDown(TKey Key, TShiftState Shift);
  void KeyboardKeyUp(TKey Key, TShiftState Shift);
  void FormPadDown(TObject* Sender, PadControl Control);
  void FormPadUp(TObject* Sender, PadControl Control);
  TKey PadKey(PadControl Control) const;  // the key a control presses now; 0: none

  // The end of a race and the way out (race_end.cpp), extras beside the game's
  // own state. A finish holds its last frame under the "GAME OVER" box and
  // shows the results once the box is closed, until Enter or Space; a crash
  // says why over the drifting view; Escape in a race pauses it and asks
  // whether to leave, and Enter then ends it without a record or best times.
  // The best times are kept in BestTimesFolder; empty: none are kept.
  std::filesystem::path BestTimesFolder;
  bool RaceEndKeyDown(TKey Key);                // true: taken
  void RaceEndKeyUp(TKey Key);                  // every key-up, before the game sees it
  void AfterRaceStep(const StepEvents& Events);  // before the step's box
  bool HoldsFrame();                             // the frame stays as it is, with what is over it
  void DrawCrashCause();                         // over a race frame while the wreck drifts
  bool ShowsResults() const { return raceEnd_ == RaceEnd::Results; }
  bool AsksToLeave() const { return leaveAsked_; }
  const BestTimes& Best() const { return best_.times; }

  // The track in the title menu (menu_track.cpp): Left and Right choose the
  // track Start races among the shipped tracks and the player's own, and the
  // attract camera glides over it; its name shows once the player has chosen.
  void MenuTrackKeyDown(TKey Key);
  void ChooseMenuTrack(int Step);
  void DrawMenuTrack();

  // The ghosts (ghosts.cpp), extras beside the game's own state that are only
  // drawn: the rival's, from the track's ghost file, at the race's time slowed
  // as its times are, and the player's best lap, kept beside the best times,
  // at the time of the lap that runs. G cycles which show (off at first),
  // remembered in BestTimesFolder; the race's own poses are kept for the best
  // lap a finish may bring.
  GhostShow ShownGhosts = GhostShow::Off;
  static constexpr TKey kGhostKey = VK_G;
  void CycleGhosts();
  void DrawGhostNotice();
  void GhostsAtRaceStart();
  void GhostsAfterStep();
  void KeepBestLapGhost();
  std::vector<GhostDraw> GhostsToDraw() const;
  const std::optional<GhostPath>& RivalGhost() const { return rivalGhost_; }
  const std::optional<GhostPath>& BestLapGhost() const { return bestLapGhost_; }
  int64_t RaceSteps() const { return racePoses_.empty() ? 0 : int64_t(racePoses_.size()) - 1; }

private:
  std::optional<GhostPath> rivalGhost_, bestLapGhost_;
  GhostPicture rivalLook_, bestLapLook_;
  std::vector<GhostPose> racePoses_;   // the start's pose and one after every step of the race
  std::vector<size_t> lapStarts_;      // the step count at which each lap began, the first at 0
  int32_t lapsSeen_ = 0;
  int ghostNoticeFrames_ = 0;  // frames still to show what G chose

  bool menuTrackShown_ = false;
  enum class RaceEnd { None, Box, Results };
  void BeginRaceEnd();
  void AskToLeave();
  void LeaveRace();
  void GoOn();
  RaceEnd raceEnd_ = RaceEnd::None;
  RaceResult result_;
  NewBests newBests_;
  BestTimesLoad best_;
  std::array<std::array<int32_t, 8>, 8> stampsBefore_{};  // the record as the race found it
  CrashCause crashCause_ = CrashCause::EnergyGone;
  bool leaveAsked_ = false;
  bool pausedBeforeLeave_ = false;  // P had paused the race already
  std::vector<Pixel> underQuestion_;  // the frame the question covers
  std::vector<TKey> raceEndKeysDown_;  // keys held that asked, answered or ended the results

  void PressKey(TKey Key, TShiftState Shift);
  void ReleaseKey(TKey Key, TShiftState Shift);
  bool KeyHeld(TKey Key) const;

  std::vector<TKey> comfortKeysDown_;  // comfort keys held: their repeats do nothing
  std::vector<TKey> keyboardHeld_;     // keys the keyboard holds
  std::array<TKey, kPadControlCount> padHeld_{};  // the key each pad control holds; 0: none
};

// The game window, once the application has made it.
extern TForm1* Form1;
