// The track in the title menu: which tracks there are, how Left and Right go
// round them, and a Step-driven run where Right chooses the next track, the
// attract camera's sky and maps follow, its name shows, and Start races it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_test_support.h"
#include "platform/files.h"
#include "scoped_env.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "shell/scripted_game.h"
#include "shell/track_choice.h"
#include "world/tables.h"

namespace {

TEST(MenuTrack, TheTracksAreEachColourMapTheDataFolderFirstThenThePlayersOwn) {
  TempFolder data("menu_tracks_data"), player("menu_tracks_player");
  for (const char* file : {"Track/DemoG.bmp", "Track/MesaG.bmp", "Track/Demoz.bmp", "Track/DemoH.bmp",
                           "Track/bad name G.bmp", "Track/G.bmp", "Track/notes.txt"})
    data.Write(file, "x");
  for (const char* file :
       {"TRACK/boxg.BMP", "TRACK/demoG.bmp", "TRACK/AlphaG.bmp", "Track/_staging-41-0G.bmp", "Track/_STAGING-7-2G.bmp"})
    player.Write(file, "x");
  EXPECT_EQ(AvailableTracks({data.Root(), player.Root()}), (std::vector<std::string>{"Demo", "Mesa", "Alpha", "box"}))
      << "the player's copy of Demo is the same track; other files, names no track may have, and the builder's "
         "files of a track it is still building (or was killed building) are no tracks";
  EXPECT_EQ(AvailableTracks({data.Root() / "missing"}), std::vector<std::string>{});
}

TEST(MenuTrack, LeftAndRightGoRoundTheTracks) {
  const std::vector<std::string> tracks = {"Demo", "Mesa", "box"};
  const struct {
    const char* current;
    int step;
    const char* next;
  } cases[] = {{"Demo", 1, "Mesa"}, {"demo", 1, "Mesa"},  {"Mesa", 1, "box"},  {"box", 1, "Demo"},
               {"Demo", -1, "box"}, {"Mesa", -1, "Demo"}, {"gone", 1, "Demo"}, {"gone", -1, "Demo"}};
  for (const auto& c : cases) EXPECT_EQ(NextTrack(tracks, c.current, c.step), c.next) << c.current << " " << c.step;
  EXPECT_EQ(NextTrack({}, "Demo", 1), "Demo");
}

// The choice and the folders read are the run's; the test puts them back.
class MenuTrackRun : public AppTest {
protected:
  void TearDown() override {
    ChooseTrack("");
    SetReadFolders({});
    Form1 = nullptr;
    AppTest::TearDown();
  }
};

TEST_F(MenuTrackRun, RightChoosesTheNextTrackWhoseSkyAndMapsTheMenuShowsAndStartRacesIt) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  data.WriteTrackMaps("Mesa", 9);
  std::filesystem::copy_file(data.Root() / "Track" / "Demoz.bmp", data.Root() / "Track" / "Mesaz.bmp");
  data.WriteTrackMaps("Nosky", 11);  // no sky: it cannot be chosen
  data.Write("track/demo.ini", RaceSettings(3));
  std::string mesa = RaceSettings(5);
  data.Write("track/mesa.ini", mesa);
  TempFolder xdg("menu_track_xdg");
  const ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());

  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 1'000'000;
  backend->Add(300, BackendEvent::KeyDown, VK_RIGHT);
  backend->Add(330, BackendEvent::KeyUp, VK_RIGHT);
  backend->Add(400, BackendEvent::KeyDown, VK_RIGHT);  // to Nosky, which fails and leaves Mesa
  backend->Add(430, BackendEvent::KeyUp, VK_RIGHT);
  backend->Add(500, BackendEvent::KeyDown, VK_RETURN);  // closes the error box
  backend->Add(530, BackendEvent::KeyUp, VK_RETURN);
  backend->Add(600, BackendEvent::KeyDown, VK_RETURN);
  backend->Add(630, BackendEvent::KeyUp, VK_RETURN);
  ScriptedBackend& window = *backend;
  ASSERT_TRUE(StartScriptedGame(std::move(backend)));
  TForm1& game = *Form1;
  GameState& s = game.TheGame.state;
  ::testing::internal::CaptureStderr();
  const GameState atStart = s;
  std::vector<Pixel> menuFrame;
  for (int64_t frame = 0; frame <= 800; frame += 10) {
    window.clockMs = frame;
    ASSERT_TRUE(Application.Step()) << frame;
    if (frame == 290) {
      EXPECT_EQ(s.TrackName, "Demo");
      menuFrame = game.Image1.Canvas().Pixels();
    }
    if (frame == 390) {
      EXPECT_EQ(s.TrackName, "Mesa") << "Right chose the next track";
      EXPECT_EQ(s.ProbeAhead, 9 + 10) << "the camera is over Mesa's maps";
      EXPECT_FALSE(s.RaceActive);
      EXPECT_NE(game.Image1.Canvas().Pixels(), menuFrame);
    }
    if (frame == 490) {
      EXPECT_EQ(Application.OpenBoxes(), 1u) << "Nosky's error";
      EXPECT_EQ(s.TrackName, "Mesa") << "the track before stays";
      EXPECT_EQ(s.ProbeAhead, 9 + 10);
    }
  }
  EXPECT_TRUE(s.RaceActive);
  EXPECT_EQ(s.LapCount, 5) << "Start raced Mesa";
  EXPECT_EQ(s.HudLapTotal, 6);
  EXPECT_EQ(atStart.TrackName, "Demo");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Track\\Noskyz.bmp"), std::string::npos);
}

// A player's track whose sky or height map is no plain file: Left chooses it,
// the error box names the file, the track before stays, and the game goes on.
// Before, a FIFO held the game for ever in the open and /dev/zero was read
// until the memory ran out; the alarm turns a hang into this test's failure
// instead of a stalled run.
struct OddFile {
  const char* file;  // in the player's Track folder
  bool fifo;         // else a link to /dev/zero
};

void PrintTo(const OddFile& odd, std::ostream* os) {
  *os << odd.file << (odd.fifo ? " a FIFO" : " linked to /dev/zero");
}

class MenuTrackOddFile : public MenuTrackRun, public ::testing::WithParamInterface<OddFile> {};

TEST_P(MenuTrackOddFile, LeftShowsTheErrorBoxAndKeepsTheTrackBefore) {
  ::alarm(120);
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  data.Write("track/demo.ini", RaceSettings(3));
  TempFolder xdg("menu_track_xdg");
  const ScopedEnv env("XDG_DATA_HOME", xdg.Root().string());
  const std::filesystem::path own = xdg.Root() / "plinor" / "Track";
  const std::string map(1078 + 1048576, char(9));
  for (const char* file : {"OddG.bmp", "OddH.bmp"}) xdg.Write(std::filesystem::path("plinor/Track") / file, map);
  std::filesystem::copy_file(data.Root() / "Track" / "Demoz.bmp", own / "Oddz.bmp");
  std::filesystem::remove(own / GetParam().file);
  if (GetParam().fifo) {
    ASSERT_EQ(::mkfifo((own / GetParam().file).c_str(), 0600), 0);
  } else {
    std::filesystem::create_symlink("/dev/zero", own / GetParam().file);
  }

  auto backend = std::make_unique<ScriptedBackend>();
  backend->endMs = 1'000'000;
  backend->Add(300, BackendEvent::KeyDown, VK_LEFT);  // from Demo round to the player's Odd
  backend->Add(330, BackendEvent::KeyUp, VK_LEFT);
  backend->Add(500, BackendEvent::KeyDown, VK_RETURN);  // closes the error box
  backend->Add(530, BackendEvent::KeyUp, VK_RETURN);
  ScriptedBackend& window = *backend;
  ASSERT_TRUE(StartScriptedGame(std::move(backend)));
  TForm1& game = *Form1;
  GameState& s = game.TheGame.state;
  ::testing::internal::CaptureStderr();
  for (int64_t frame = 0; frame <= 700; frame += 10) {
    window.clockMs = frame;
    ASSERT_TRUE(Application.Step()) << frame;
    if (frame == 490) {
      EXPECT_EQ(Application.OpenBoxes(), 1u) << "the odd file's error";
      EXPECT_EQ(s.TrackName, "Demo") << "the track before stays";
      EXPECT_EQ(s.ProbeAhead, 7 + 10) << "the camera is over Demo's maps";
    }
  }
  EXPECT_EQ(Application.OpenBoxes(), 0u);
  EXPECT_FALSE(s.RaceActive);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(std::string("Bitmap ist ungültig (Track\\") + GetParam().file + ": keine gewöhnliche Datei)"),
            std::string::npos)
      << said;
  ::alarm(0);
}

INSTANTIATE_TEST_SUITE_P(SkyAndHeightMap, MenuTrackOddFile,
                         ::testing::Values(OddFile{"Oddz.bmp", true}, OddFile{"Oddz.bmp", false},
                                           OddFile{"OddH.bmp", true}, OddFile{"OddH.bmp", false}),
                         [](const ::testing::TestParamInfo<OddFile>& info) {
                           return std::string(info.param.file[3] == 'z' ? "Sky" : "HeightMap") +
                                  (info.param.fifo ? "Fifo" : "DevZero");
                         });

}  // namespace
