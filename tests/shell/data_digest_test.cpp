// The game data's digest: the same data gives the same digest, any change the
// game would read gives another, and what the game writes itself gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shell/data_digest.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A small data folder: two pictures, a sound, a track's maps and settings.
void MakeData(const TempFolder& folder) {
  // The contents are plain words, since the digest test only compares bytes. The cases below
  // overwrite, rename or remove these files by name, so a name changed here must change there too.
  folder.Write("gfx/Player.bmp", "player");
  folder.Write("gfx/Tacho.bmp", "tacho");
  folder.Write("sfx/lap.wav", "lap");
  folder.Write("Track/DemoG.bmp", "colour");
  folder.Write("Track/DemoH.bmp", "height");
  folder.Write("track/demo.ini", "[Energy]\nEnerM=10\n");
}

// The reference folder stays untouched while each case alters a copy of its own.
TEST(GameDataDigest, ChangesWithWhatTheGameReadsAndNotWithWhatItWrites) {
  const TempFolder reference("digest-reference");
  MakeData(reference);
  const std::string digest = GameDataDigest({reference.Root()});
  // An assertion, as every case below compares with this digest.
  ASSERT_EQ(digest.size(), 16u);
  EXPECT_EQ(GameDataDigest({reference.Root()}), digest);

  // Some changes keep the file's length, such as "tacho" to "tachO" or EnerM=10 to 11, so a digest
  // of names and sizes alone would fail here.
  const struct {
    const char* what;
    std::function<void(const TempFolder&)> change;
    bool changes;
  } cases[] = {
      {"nothing", [](const TempFolder&) {}, false},
      {"a picture's byte", [](const TempFolder& f) { f.Write("gfx/Tacho.bmp", "tachO"); }, true},
      {"a sound", [](const TempFolder& f) { f.Write("sfx/lap.wav", "lap!"); }, true},
      {"a track built", [](const TempFolder& f) { f.Write("Track/MesaG.bmp", "colour"); }, true},
      {"a track's settings", [](const TempFolder& f) { f.Write("track/demo.ini", "[Energy]\nEnerM=11\n"); }, true},
      {"a file renamed",
       [](const TempFolder& f) { fs::rename(f.Root() / "gfx/Tacho.bmp", f.Root() / "gfx/Tachp.bmp"); }, true},
      {"a picture gone", [](const TempFolder& f) { fs::remove(f.Root() / "gfx/Tacho.bmp"); }, true},
      {"the race record", [](const TempFolder& f) { f.Write("track/last.ini", "[lap0]\nCP0=5\n"); }, false},
      {"a writer's temporary", [](const TempFolder& f) { f.Write("track/.last.ini.123.0.tmp", "half"); }, false},
      {"a preview beside the data", [](const TempFolder& f) { f.Write("preview/demo-track.png", "png"); }, false},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps changes from adding up: the rename and the removal both
    // need gfx/Tacho.bmp in place. Its root differs from the reference's, so the "nothing" case
    // also shows that the path does not count.
    const TempFolder changed("digest-changed");
    MakeData(changed);
    c.change(changed);
    // One check serves both ways: whether the digests differ must equal `changes`.
    EXPECT_EQ(GameDataDigest({changed.Root()}) != digest, c.changes) << c.what;
  }
}

TEST(GameDataDigest, EveryFolderReadCounts) {
  const TempFolder data("digest-data");
  MakeData(data);
  const TempFolder player("digest-player");
  const std::string alone = GameDataDigest({data.Root()});
  EXPECT_NE(GameDataDigest({data.Root(), player.Root()}), alone);  // another folder is read
  // The player's folder is still empty here; the track written next must change the digest again.
  const std::string empty = GameDataDigest({data.Root(), player.Root()});
  player.Write("Track/MineG.bmp", "colour");
  EXPECT_NE(GameDataDigest({data.Root(), player.Root()}), empty);
}

}  // namespace
