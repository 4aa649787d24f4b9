// Smooth motion, driven one Step at a time as a host drives the game: the
// frames at the refreshes between two steps lie on the way between them,
// read the game's state and write nothing of it, of the window's picture or
// of the game's buffer, and give way to the Painting frames where those hold
// the picture (off, paused, under the results, counting down) and across a
// race start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/pose_between.h"
#include "shell/scripted_game.h"
#include "shell/state_json.h"

namespace {

class Smooth : public ScriptedGame {
protected:
  Smooth() : ScriptedGame("smooth_player") {}

  // Start at the menu's tick of 100, then full throttle and a long left turn.
  TForm1& BeginRacing() {
    TForm1& game = Begin([](ScriptedBackend& b) {
      Key(b, 100, VK_RETURN);
      b.Add(200, BackendEvent::KeyDown, VK_UP);
      b.Add(900, BackendEvent::KeyDown, VK_LEFT);
    });
    game.TheGame.smooth.enabled = true;
    return game;
  }

  // The frame of a refresh at `ms`, between the handlers.
  const TCanvas* RefreshAt(TForm1& game, int64_t ms) {
    window->clockMs = ms;
    return game.TheGame.Refresh();
  }
};

// Everything a frame between steps could touch: the state as the state file
// writes it, the window's picture and its count of changes, the game's palette
// buffer, the notice's frames.
struct Kept {
  std::string state;
  std::vector<Pixel> picture;
  uint64_t version;
  std::vector<uint8_t> ground;
  int noticeFrames;
  bool operator==(const Kept&) const = default;
};

Kept KeptOf(TForm1& game) {
  const Game& g = game.TheGame;
  const TCanvas* picture = game.Image1.Surface();
  return {GameStateJson(g.state, g.dib.get()), picture->Pixels(), picture->Version(),
          std::vector<uint8_t>(g.dib->Bits(), g.dib->Bits() + g.dib->BitsSize()), g.comforts.notice.FramesLeft()};
}

// The state as a step leaves it for the next frame to write: the camera off
// the map (the same place), the sky's scroll out of range, the display's texts
// not yet settled; a ground of stripes, so that every camera casts another.
TEST_F(Smooth, TheFramesBetweenTwoStepsLeaveTheStateThePictureAndTheBufferAlone) {
  TForm1& game = BeginRacing();
  Game& g = game.TheGame;
  RunTo(1200);
  for (size_t i = 0; i < g.maps.ColorMap.size(); ++i) g.maps.ColorMap[i] = uint8_t(i * 7 / 3);
  g.state.PosX = WrapAdd(g.state.PosX, kMapSide);
  g.state.SkyScroll = 7;
  g.state.GapText.clear();
  g.comforts.notice.Tell("M");
  const Kept before = KeptOf(game);
  for (const int64_t ms : {1200, 1210, 1216, 1225, 1233, 1249}) {
    SCOPED_TRACE(ms);
    const TCanvas* frame = RefreshAt(game, ms);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame, game.Image1.Surface()) << "a picture of its own";
    EXPECT_TRUE(KeptOf(game) == before);
  }
}

// Halfway between two steps the camera is halfway between the poses they left,
// the heading too; at the step itself it is where the Painting frame shows it.
TEST_F(Smooth, TheFrameBetweenTwoStepsLiesOnTheWayBetweenThem) {
  TForm1& game = BeginRacing();
  const GameState& s = game.TheGame.state;
  RunTo(1150);
  const ViewPose before = ViewPoseOf(s, 0);
  RunTo(1200);
  const ViewPose last = ViewPoseOf(s, 0);
  ASSERT_NE(before.posX, last.posX) << "the vehicle moves";
  ASSERT_NE(before.angle, last.angle) << "and turns";
  ASSERT_NE(before.skyScroll, last.skyScroll) << "and the sky with it";
  struct Case {
    int64_t ms, elapsed;
  };
  for (const Case c : {Case{1200, 0}, Case{1225, 25}, Case{1216, 16}, Case{1249, 49}, Case{1260, 50}}) {
    SCOPED_TRACE(c.ms);
    window->clockMs = c.ms;
    const std::optional<ViewPose> pose = game.TheGame.smooth.PoseAt(c.ms);
    ASSERT_TRUE(pose);
    const ViewPose expected = PoseBetween(before, last, c.elapsed, 50);
    EXPECT_EQ(pose->posX, expected.posX);
    EXPECT_EQ(pose->posY, expected.posY);
    EXPECT_EQ(pose->angle, expected.angle);
    EXPECT_EQ(pose->skyScroll, expected.skyScroll);
  }
  EXPECT_EQ(game.TheGame.smooth.PoseAt(1200)->posX, before.posX) << "the Painting frame's camera";
}

// Off, paused, counting down or under the results the window shows the
// Painting frame; before the first step there is nothing to go between.
TEST_F(Smooth, WhereThePaintingFrameHoldsThePictureNoFrameOfItsOwn) {
  TForm1& game = BeginRacing();
  EXPECT_EQ(game.TheGame.Refresh(), nullptr) << "before the first step";
  RunTo(1200);
  EXPECT_NE(RefreshAt(game, 1210), nullptr);
  game.TheGame.smooth.enabled = false;
  EXPECT_EQ(RefreshAt(game, 1210), nullptr) << "off";
  game.TheGame.smooth.enabled = true;
  game.TheGame.comforts.TogglePause();
  EXPECT_EQ(RefreshAt(game, 1210), nullptr) << "paused";
  game.TheGame.comforts.TogglePause();
  EXPECT_NE(RefreshAt(game, 1210), nullptr) << "going on";
  game.TheGame.countdown.enabled = true;
  game.TheGame.AskForRace();
  EXPECT_EQ(RefreshAt(game, 1210), nullptr) << "counting down";
}

// A race started by a key between two steps (R) is drawn on its grid at once,
// not on the way from where the race before was.
TEST_F(Smooth, ARaceStartIsDrawnOnItsGridNotOnTheWayThere) {
  TForm1& game = BeginRacing();
  const GameState& s = game.TheGame.state;
  RunTo(1200);
  const ViewPose racing = ViewPoseOf(s, 0);
  game.TheGame.AskForRace();
  ASSERT_NE(s.PosX, racing.posX) << "back on the grid";
  const std::optional<ViewPose> pose = game.TheGame.smooth.PoseAt(1225);
  ASSERT_TRUE(pose);
  EXPECT_EQ(pose->posX, s.PosX);
  EXPECT_EQ(pose->posY, s.PosY);
  EXPECT_EQ(pose->angle, s.Angle);
  RunTo(1260);
  EXPECT_EQ(game.TheGame.smooth.PoseAt(1270)->posX, s.PosX) << "nor from the race before at the next step";
}

}  // namespace
