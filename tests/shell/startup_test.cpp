// The start-up sequence: its order, the start values, and where a missing file stops it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "world/tables.h"

namespace {

// Runs the start-up sequence and returns the message of the error that ended it, or "".
std::string StartUp(TForm1& form) {
  try {
    form.FormCreate(&form);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(StartUp, CompleteStartGivesTheStartValues) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  TForm1 form;
  ASSERT_EQ(StartUp(form), "");

  EXPECT_EQ(form.ClientWidth(), 320);
  EXPECT_EQ(form.ClientHeight(), 240);
  EXPECT_EQ(form.Caption(), "Plinor");
  EXPECT_FALSE(form.RaceActive);
  for (bool v : {form.ShowTitle, form.ShowStart, form.ShowStartSel, form.ShowOptions, form.ShowExit,
                 form.WallsSolid}) {
    EXPECT_TRUE(v);
  }
  EXPECT_FALSE(form.ShowOptionsSel);
  EXPECT_FALSE(form.ShowExitSel);
  EXPECT_EQ(form.Energy, 1000);
  EXPECT_EQ(form.EnergyMax, 1000);
  EXPECT_EQ(form.EnergyPercent, 50);
  EXPECT_EQ(form.HudLapTotal, 8);
  EXPECT_EQ(form.Horizon, -40);
  EXPECT_EQ(form.PosX, 8000);
  EXPECT_EQ(form.PosY, 8000);
  EXPECT_EQ(form.Angle, 1536);
  EXPECT_EQ(form.TrackName, "Demo");
  EXPECT_EQ(form.LapTimes[0], "");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(form.LapTimes[i], "00.00.00");
  EXPECT_EQ(form.Lap, 0);
  EXPECT_EQ(form.RaceTimeText, "");
  EXPECT_EQ(form.CheckpointClock, 0);

  // The frame buffer, the tables and the maps of the track "Demo".
  ASSERT_NE(form.Dib, nullptr);
  EXPECT_EQ(form.Dib->Width(), 320);
  EXPECT_EQ(form.Dib->Height(), 240);
  EXPECT_EQ(CosTab[0], 256);
  EXPECT_EQ(ProjTab[0], 1120);
  EXPECT_EQ(form.Maps.ColorMap[12345], 7);
  EXPECT_EQ(form.Maps.HeightMap[12345], 7);

  // Every picture loaded, all but the sky transparent.
  Catalogue& pictures = form;
  for (const CatalogueRow& row : CatalogueRows(pictures, form.TrackName)) {
    EXPECT_EQ(row.picture->Width(), 2) << row.file;
    EXPECT_EQ(row.picture->Transparent, row.transparent) << row.file;
  }
  EXPECT_FALSE(form.BmpSky.Transparent);
}

TEST(StartUp, CatalogueLoadsInOrderAndStopsAtTheFirstMissingFile) {
  // Adding the files one at a time in catalogue order, start-up always stops at
  // the next one: the order of the error messages is the load order.
  DataFixture data;
  Catalogue names;
  const std::vector<CatalogueRow> rows = CatalogueRows(names, "Demo");
  ASSERT_EQ(rows.size(), 49u);
  EXPECT_EQ(rows[0].file, "gfx\\Player.bmp");
  EXPECT_EQ(rows[5].file, "gfx\\boom0.bmp");
  EXPECT_EQ(rows[6].file, "gfx\\Z0.bmp");
  EXPECT_EQ(rows[26].file, "gfx\\Z10.bmp");
  EXPECT_EQ(rows[31].file, "Track\\Demoz.bmp");
  EXPECT_EQ(rows[48].file, "gfx\\Again.bmp");
  for (const CatalogueRow& row : rows) {
    TForm1 form;
    EXPECT_EQ(StartUp(form), "Datei " + row.file + " kann nicht geöffnet werden");
    data.WritePicture(row.file);
  }
}

TEST(StartUp, MissingYesStopsAtItsRowAndNothingAfterStepThreeHappens) {
  DataFixture data;
  data.WriteCatalogue("Demo", {"gfx\\Yes.bmp"});
  data.WriteTrackMaps();
  TForm1 form;
  EXPECT_EQ(StartUp(form), "Datei gfx\\Yes.bmp kann nicht geöffnet werden");
  EXPECT_EQ(form.BmpExitSel.Width(), 2) << "rows before it are loaded";
  EXPECT_TRUE(form.BmpYes.Empty());
  EXPECT_TRUE(form.BmpNo.Empty()) << "rows after it are not";
  EXPECT_EQ(form.Energy, 1000) << "step 2 happened";
  EXPECT_FALSE(form.WallsSolid) << "step 4 did not";
  EXPECT_FALSE(form.ShowTitle);
  EXPECT_EQ(form.Dib, nullptr) << "step 5 did not";
  EXPECT_EQ(form.PosX, 0) << "step 7 did not";
}

TEST(StartUp, InvalidPictureStopsWithTheBitmapMessage) {
  DataFixture data;
  data.WriteCatalogue();
  {
    std::ofstream out(data.PathOf("gfx\\Tacho.bmp"), std::ios::binary | std::ios::trunc);
    out << "this is not a bitmap";
  }
  TForm1 form;
  EXPECT_EQ(StartUp(form), "Bitmap ist ungültig");
  EXPECT_TRUE(form.BmpTacho.Empty());
  EXPECT_TRUE(form.BmpBoom[0].Empty());
}

TEST(StartUp, EmptyPictureFileIsNoError) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps();
  std::ofstream(data.PathOf("gfx\\Plu.bmp"), std::ios::binary | std::ios::trunc).close();
  TForm1 form;
  EXPECT_EQ(StartUp(form), "");
  EXPECT_TRUE(form.BmpPlus.Empty());
}

TEST(StartUp, NamesMatchWithoutRegardToLetterCase) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps();
  std::filesystem::rename(data.Root() / "gfx", data.Root() / "GFX");
  std::filesystem::rename(data.PathOf("GFX\\Player.bmp"), data.PathOf("GFX\\PLAYER.BMP"));
  TForm1 form;
  EXPECT_EQ(StartUp(form), "");
  EXPECT_EQ(form.BmpPlayer.Width(), 2);
}

TEST(StartUp, MissingTrackMapIsReportedAfterEverythingElse) {
  DataFixture data;
  data.WriteCatalogue();
  TForm1 form;
  const std::string message = StartUp(form);
  EXPECT_NE(message.find("Track\\DemoG.bmp"), std::string::npos) << message;
  EXPECT_EQ(form.PosX, 8000) << "step 7 came before the maps";
  ASSERT_NE(form.Dib, nullptr);
}

}  // namespace
