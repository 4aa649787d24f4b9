// The notice of F12, M and G in the game, driven one Step at a time as a host
// drives it: each key says for thirty frames what it did ("saved NAME.png" or
// the writer's reason, "sound off" or "sound on", the ghosts chosen), in the
// place the game's state gives it; a newer notice takes the place of the one
// showing; the screenshot is the frame before its notice; a reason wider than
// the frame is cut to fit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/image_out.h"
#include "platform/pixel_font.h"
#include "present/results_screen.h"
#include "scoped_language.h"
#include "shell/form1.h"
#include "shell/game_sound.h"
#include "shell/scripted_game.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// F12 writes into the working folder: the test's own while it runs.
class WorkingFolder {
public:
  explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() {
    std::error_code ignored;
    fs::current_path(saved_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
  fs::path saved_;
};

class Comforts : public ScriptedGame {
protected:
  Comforts() : ScriptedGame("comforts_player"), shots("comforts_shots"), here(shots.Root()) {}

  // The screenshots in the working folder.
  std::vector<fs::path> Shots() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(shots.Root())) found.push_back(entry.path());
    return found;
  }

  // The notices as an English player reads them (a case may choose German).
  ScopedLanguage english{Language::English};
  TempFolder shots;
  WorkingFolder here;
};

// Whether the frame on the screen shows the notice with that text at that top:
// drawn once more over it, the notice changes no pixel.
bool ShowsNotice(TForm1& game, const std::string& text, int top) {
  const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
  TCanvas copy(game.Image1.Canvas().Width(), game.Image1.Canvas().Height());
  std::copy(shown.begin(), shown.end(), copy.Handle().pixels);
  DrawNotice(copy, text, top);
  return copy.Pixels() == shown;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each key's notice at the title menu's place, on the frames from its press
// for thirty frames and on none after; the text as the player reads it. M
// with a sound says what it made of it, without one that there is none.
struct KeyCase {
  const char* what;
  std::vector<TKey> keys;  // pressed 400 ms apart from 100 ms on; the last one's notice is looked at
  bool withSound;
  const char* notice;  // a regular expression
  Language language = Language::English;
};

// The case's name where a failure names the case.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

class EachKey : public Comforts, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EachKey, SaysWhatItDidForThirtyFrames) {
  const KeyCase& c = GetParam();
  const ScopedLanguage language(c.language);
  int64_t last = 0;
  TForm1& game = Begin([&](ScriptedBackend& b) {
    for (size_t i = 0; i < c.keys.size(); ++i) Key(b, last = 100 + 400 * int64_t(i), c.keys[i]);
  });
  if (c.withSound) StartGameSoundUnconnected(game.TheGame, false);
  const ComfortNotice& notice = game.TheGame.comforts.notice;
  ::testing::internal::CaptureStderr();
  RunTo(last - 10);
  std::vector<int64_t> shown;
  // Looked at after each frame from the last key's on (frames come every 50 ms).
  RunTo(last + 2500, [&](int64_t t) {
    if (t % 50 == 10 && ShowsNotice(game, notice.Text(), 219)) shown.push_back(t - 10);
  });
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(notice.Text(), std::regex(c.notice))) << notice.Text();
  ASSERT_FALSE(shown.empty()) << "no notice after the key";
  EXPECT_EQ(shown.front(), last) << "from the first frame after the key";
  EXPECT_EQ(shown.size(), size_t(ComfortNotice::kFrames)) << "thirty frames without a gap";
  EXPECT_EQ(shown.back(), last + (ComfortNotice::kFrames - 1) * 50);
  EXPECT_EQ(notice.FramesLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Comforts, EachKey,
    ::testing::Values(
        KeyCase{"M", {'M'}, true, "sound off"}, KeyCase{"MTwice", {'M', 'M'}, true, "sound on"},
        KeyCase{"MWithoutSoundOutput", {'M'}, false, "no sound output"},
        KeyCase{"F12", {VK_F12}, false, "saved plinor-[0-9]{8}-[0-9]{6}-[0-9]{3}\\.png"},
        KeyCase{"G", {VK_G}, false, "ghosts: rival"}, KeyCase{"MInGerman", {'M'}, true, "Ton aus", Language::German},
        KeyCase{"F12InGerman", {VK_F12}, false, "gespeichert: plinor-[0-9]{8}-[0-9]{6}-[0-9]{3}\\.png", Language::German}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

// Over a race below the road's far end, under the crash line after a wreck,
// in the title menu at the frame's foot: the notice's place for each of them.
TEST_F(Comforts, TheNoticeGoesWhereTheGameIs) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 1000, VK_F12);
    Key(b, 1500, VK_G);
  });
  GameState& s = game.TheGame.state;
  const ComfortNotice& notice = game.TheGame.comforts.notice;
  ::testing::internal::CaptureStderr();
  RunTo(1010);
  ASSERT_TRUE(s.RaceActive && !s.Crashed);
  EXPECT_TRUE(ShowsNotice(game, notice.Text(), 96)) << "in a race";
  EXPECT_FALSE(ShowsNotice(game, notice.Text(), 219));
  s.Energy = 1;
  RunTo(1510);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(s.RaceActive && s.Crashed);
  EXPECT_TRUE(ShowsNotice(game, "ghosts: rival", 120)) << "after a wreck";
  TCanvas copy(320, 240);
  const std::vector<Pixel>& shown = game.Image1.Canvas().Pixels();
  std::copy(shown.begin(), shown.end(), copy.Handle().pixels);
  DrawCrashLine(copy, CrashCause::EnergyGone);
  EXPECT_EQ(copy.Pixels(), shown) << "the notice covers the crash line";

  GameState menu, race, wreck;
  race.RaceActive = wreck.RaceActive = true;
  wreck.Crashed = true;
  EXPECT_EQ(ComfortNotice::Top(menu), 219);
  EXPECT_EQ(ComfortNotice::Top(race), 96);
  EXPECT_EQ(ComfortNotice::Top(wreck), 120);
}

// G's notice, then M's over it: M's text from its press on, for thirty frames
// of its own, and G's no more.
TEST_F(Comforts, ANewerNoticeTakesThePlaceOfTheOneShowing) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_G);
    Key(b, 600, 'M');
  });
  StartGameSoundUnconnected(game.TheGame, false);
  const ComfortNotice& notice = game.TheGame.comforts.notice;
  RunTo(590);
  ASSERT_TRUE(ShowsNotice(game, "ghosts: rival", 219));
  EXPECT_EQ(notice.FramesLeft(), ComfortNotice::kFrames - 10);
  RunTo(600);
  EXPECT_EQ(notice.Text(), "sound off");
  EXPECT_EQ(notice.FramesLeft(), ComfortNotice::kFrames - 1) << "thirty frames of its own from its press";
  RunTo(610);
  EXPECT_TRUE(ShowsNotice(game, "sound off", 219));
  EXPECT_FALSE(ShowsNotice(game, "ghosts: rival", 219));
  // G's notice would have ended at 1550; M's shows on to 2050.
  RunTo(2060);
  EXPECT_TRUE(ShowsNotice(game, "sound off", 219));
  RunTo(2110);
  EXPECT_FALSE(ShowsNotice(game, "sound off", 219));
  EXPECT_EQ(notice.FramesLeft(), 0);
}

// The saved picture is the frame on the screen when F12 came, without its
// notice; the frame after it shows the notice.
TEST_F(Comforts, TheScreenshotIsTheFrameWithoutItsNotice) {
  TForm1& game = Begin([](ScriptedBackend& b) {
    Key(b, 100, VK_RETURN);
    Key(b, 1000, VK_F12);
  });
  std::vector<Pixel> before;
  ::testing::internal::CaptureStderr();
  RunTo(1010, [&](int64_t t) {
    if (t == 1000) before = game.Image1.Canvas().Pixels();  // the frame drawn at 950
  });
  ::testing::internal::GetCapturedStderr();
  const std::vector<fs::path> saved = Shots();
  ASSERT_EQ(saved.size(), 1u);
  const std::string name = saved[0].filename().string();
  EXPECT_EQ(game.TheGame.comforts.notice.Text(), "saved " + name);
  ASSERT_TRUE(ShowsNotice(game, "saved " + name, 96)) << "the frame after F12 shows the notice";

  TempFolder expected("comforts_expected");
  WritePng(expected.Root() / "frame.png", before.data(), 320, 240);
  EXPECT_EQ(ReadBytes(saved[0]), ReadBytes(expected.Root() / "frame.png")) << "the saved picture is the frame before";
  WritePng(expected.Root() / "shown.png", game.Image1.Canvas().Pixels().data(), 320, 240);
  EXPECT_NE(ReadBytes(saved[0]), ReadBytes(expected.Root() / "shown.png"));
}

// The columns of the box's grey border on a row inside the box: the first
// grey pixel with the box's black right of it and the last with black left of
// it; nothing when either border is not on the frame.
std::optional<std::pair<int, int>> BoxBorders(TForm1& game, int y) {
  const TDeviceContext dc = game.Image1.Canvas().Handle();
  auto at = [&](int x) { return dc.pixels[size_t(y) * size_t(dc.stride) + size_t(x)]; };
  int left = -1, right = -1;
  for (int x = 0; x + 1 < dc.width; ++x)
    if (left < 0 && at(x) == 0x808080 && at(x + 1) == 0x000000) left = x;
  for (int x = dc.width - 1; x > 0; --x)
    if (right < 0 && at(x) == 0x808080 && at(x - 1) == 0x000000) right = x;
  if (left < 0 || right < 0) return std::nullopt;
  return std::make_pair(left, right);
}

// A screenshot that cannot be written (its working folder is gone) says why
// in the writer's words, cut to the frame's width: the box stays on the frame.
TEST_F(Comforts, AScreenshotNotWrittenSaysWhyWithinTheFrame) {
  const ScopedLanguage german(Language::German);
  TForm1& game = Begin([](ScriptedBackend& b) { Key(b, 200, VK_F12); });
  const ComfortNotice& notice = game.TheGame.comforts.notice;
  RunTo(150);
  fs::remove_all(shots.Root());
  ::testing::internal::CaptureStderr();
  RunTo(210);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string said = "plinor: screenshot not written: ";
  ASSERT_EQ(err.rfind(said, 0), 0u) << err;
  EXPECT_EQ(notice.Text() + "\n", err.substr(said.size())) << "the notice is the writer's reason";
  EXPECT_NE(notice.Text().find("kann nicht geschrieben werden"), std::string::npos) << notice.Text();
  ASSERT_GT(TextWidth(notice.Text()), 320) << "the reason is wider than the frame, which this test is about";
  // Inside the box, a row above its text.
  const std::optional<std::pair<int, int>> borders = BoxBorders(game, 219 + 2);
  ASSERT_TRUE(borders) << "the box runs off the frame";
  EXPECT_LE(std::abs(borders->first - (319 - borders->second)), 1) << "centred, to the pixel the halving leaves";
  EXPECT_TRUE(ShowsNotice(game, notice.Text(), 219));
}

}  // namespace
