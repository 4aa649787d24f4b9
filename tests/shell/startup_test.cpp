// The start-up sequence: its order, the start values, and where a missing file stops it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"
#include "shell/data_fixture.h"
#include "shell/form1.h"
#include "shell/options.h"
#include "world/tables.h"

namespace {

// Runs the start-up sequence and returns the message of the error that ended it, or "".
std::string StartUp(TForm1& form) {
  try {
    // The handler is called directly, without the application around it, so its error arrives here
    // instead of in a message loop. Only Exception is turned into text; an error of another type
    // leaves this function and fails the test that called it.
    form.FormCreate(&form);
  } catch (const Exception& e) {
    return e.Message();
  }
  // Success shares the return value with the messages: a test that expects "" demands a start-up
  // that ran to its end.
  return "";
}

TEST(StartUp, CompleteStartGivesTheStartValues) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps("Demo", 7);
  TForm1 form;
  GameState& s = form.TheGame.state;
  // An ASSERT, because the checks below read pictures, maps and a frame buffer that a start-up cut
  // short would not have made.
  ASSERT_EQ(StartUp(form), "");

  EXPECT_EQ(form.ClientWidth(), 320);
  EXPECT_EQ(form.ClientHeight(), 240);
  EXPECT_EQ(form.Caption(), "Plinor");
  EXPECT_FALSE(s.RaceActive);
  for (bool v : {s.ShowTitle, s.ShowStart, s.ShowStartSel, s.ShowOptions, s.ShowExit, s.WallsSolid}) {
    EXPECT_TRUE(v);
  }
  // Of the three Sel flags just ShowStartSel is set, so the menu opens with one entry marked.
  EXPECT_FALSE(s.ShowOptionsSel);
  EXPECT_FALSE(s.ShowExitSel);
  EXPECT_EQ(s.Energy, 1000);
  EXPECT_EQ(s.EnergyMax, 1000);
  EXPECT_EQ(s.EnergyPercent, 50);
  EXPECT_EQ(s.HudLapTotal, 8);
  EXPECT_EQ(s.Horizon, -40);
  EXPECT_EQ(s.PosX, 8000);
  EXPECT_EQ(s.PosY, 8000);
  EXPECT_EQ(s.Angle, 1536);
  EXPECT_EQ(s.TrackName, "Demo");
  // Slot 0 starts empty while slots 1 to 8 hold a zero clock text, so the nine entries can't be
  // checked or reset as one uniform array.
  EXPECT_EQ(s.LapTimes[0], "");
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.LapTimes[i], "00.00.00");
  EXPECT_EQ(s.Lap, 0);
  EXPECT_EQ(s.RaceTimeText, "");
  EXPECT_EQ(s.CheckpointClock, 0);

  // The frame buffer, the tables and the maps of the track "Demo".
  ASSERT_NE(form.TheGame.dib, nullptr);
  EXPECT_EQ(form.TheGame.dib->Width(), 320);
  EXPECT_EQ(form.TheGame.dib->Height(), 240);
  EXPECT_EQ(CosTab[0], 256);
  EXPECT_EQ(ProjTab[0], 1120);
  // The 7 is the value handed to WriteTrackMaps above. It shows that both maps were read from the
  // fixture's files; the index is just a cell somewhere inside.
  EXPECT_EQ(form.TheGame.maps.ColorMap[12345], 7);
  EXPECT_EQ(form.TheGame.maps.HeightMap[12345], 7);

  // Every picture loaded, all but the sky transparent.
  Catalogue& pictures = form.TheGame.pictures;
  // The rows point into the catalogue they are built from, so asking for them after the start-up
  // gives the pictures as loaded. The fixture's pictures are 2 wide, which tells a loaded one from
  // an empty one.
  for (const CatalogueRow& row : CatalogueRows(pictures, s.TrackName)) {
    EXPECT_EQ(row.picture->Width(), 2) << row.file;
    EXPECT_EQ(row.picture->Transparent, row.transparent) << row.file;
  }
  EXPECT_FALSE(pictures.BmpSky.Transparent);
}

TEST(StartUp, CatalogueIsTheFortyNineRowsInOrder) {
  TForm1 form;
  Catalogue& c = form.TheGame.pictures;
  // A row is matched by the address of its picture, not by its content: two rows whose targets
  // were swapped would load without an error and show up only here.
  struct Row {
    const TBitmap* picture;
    const char* file;
  };
  // The order is part of what is tested, as it decides which missing file is reported first. Boom
  // and digit pictures alternate from 0 to 10; digit 11 follows alone, since there is no boom 11.
  const Row expected[] = {
      {&c.BmpPlayer, "gfx\\Player.bmp"},
      {&c.BmpShadow, "gfx\\Schatten.bmp"},
      {&c.BmpTitle, "gfx\\Plinor.bmp"},
      {&c.BmpNotice, "gfx\\(c).bmp"},
      {&c.BmpTacho, "gfx\\Tacho.bmp"},
      {&c.BmpBoom[0], "gfx\\boom0.bmp"},
      {&c.BmpDigit[0], "gfx\\Z0.bmp"},
      {&c.BmpBoom[1], "gfx\\boom1.bmp"},
      {&c.BmpDigit[1], "gfx\\Z1.bmp"},
      {&c.BmpBoom[2], "gfx\\boom2.bmp"},
      {&c.BmpDigit[2], "gfx\\Z2.bmp"},
      {&c.BmpBoom[3], "gfx\\boom3.bmp"},
      {&c.BmpDigit[3], "gfx\\Z3.bmp"},
      {&c.BmpBoom[4], "gfx\\boom4.bmp"},
      {&c.BmpDigit[4], "gfx\\Z4.bmp"},
      {&c.BmpBoom[5], "gfx\\boom5.bmp"},
      {&c.BmpDigit[5], "gfx\\Z5.bmp"},
      {&c.BmpBoom[6], "gfx\\boom6.bmp"},
      {&c.BmpDigit[6], "gfx\\Z6.bmp"},
      {&c.BmpBoom[7], "gfx\\boom7.bmp"},
      {&c.BmpDigit[7], "gfx\\Z7.bmp"},
      {&c.BmpBoom[8], "gfx\\boom8.bmp"},
      {&c.BmpDigit[8], "gfx\\Z8.bmp"},
      {&c.BmpBoom[9], "gfx\\boom9.bmp"},
      {&c.BmpDigit[9], "gfx\\Z9.bmp"},
      {&c.BmpBoom[10], "gfx\\boom10.bmp"},
      {&c.BmpDigit[10], "gfx\\Z10.bmp"},
      {&c.BmpDigit[11], "gfx\\Z11.bmp"},
      {&c.BmpSlash, "gfx\\Z12.bmp"},
      {&c.BmpPlus, "gfx\\Plu.bmp"},
      {&c.BmpMinus, "gfx\\Minu.bmp"},
      {&c.BmpSky, "Track\\Demoz.bmp"},
      {&c.BmpEnergy, "gfx\\Energy.bmp"},
      {&c.BmpLapLabel, "gfx\\lap.bmp"},
      {&c.BmpPosLabel, "gfx\\pos.bmp"},
      {&c.BmpBestLabel, "gfx\\best.bmp"},
      {&c.BmpPreviousLabel, "gfx\\Previous.bmp"},
      {&c.BmpDistanceLabel, "gfx\\Distance.bmp"},
      {&c.BmpResume, "gfx\\Resume.bmp"},
      {&c.BmpResumeSel, "gfx\\Resume_M.bmp"},
      {&c.BmpStart, "gfx\\Start.bmp"},
      {&c.BmpStartSel, "gfx\\Start_M.bmp"},
      {&c.BmpOptions, "gfx\\Options.bmp"},
      {&c.BmpOptionsSel, "gfx\\Options_M.bmp"},
      {&c.BmpExit, "gfx\\Exit.bmp"},
      {&c.BmpExitSel, "gfx\\Exit_M.bmp"},
      {&c.BmpYes, "gfx\\Yes.bmp"},
      {&c.BmpNo, "gfx\\No.bmp"},
      {&c.BmpAgain, "gfx\\Again.bmp"},
  };
  const std::vector<CatalogueRow> rows = CatalogueRows(c, "Demo");
  // The counts must agree before the loop, which uses one index for both lists and would otherwise
  // run past the end of the shorter one.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].picture, expected[i].picture) << "row " << i + 1;
    EXPECT_EQ(rows[i].file, expected[i].file) << "row " << i + 1;
    EXPECT_EQ(rows[i].transparent, rows[i].picture != &c.BmpSky) << "row " << i + 1;
  }
  // Index 31 is row 32, the sky. The track's name goes into the path in the letter case given, so
  // "demo" yields demoz.bmp and not Demoz.bmp.
  EXPECT_EQ(CatalogueRows(c, "demo")[31].file, "Track\\demoz.bmp");

  // The files alone, for whoever writes the data folder: the same rows in the same order.
  for (const char* track : {"Demo", "demo"}) {
    const std::vector<CatalogueRow> withPictures = CatalogueRows(c, track);
    const std::vector<CatalogueFile> files = CatalogueFiles(track);
    ASSERT_EQ(files.size(), withPictures.size()) << track;
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].file, withPictures[i].file) << track << " row " << i + 1;
      EXPECT_EQ(files[i].transparent, withPictures[i].transparent) << track << " row " << i + 1;
    }
  }
}

// The sky is the catalogue's one file named by the track: a name no track can
// have never becomes its path, and nothing of the catalogue is loaded with it.
TEST(StartUp, TheSkyOfANameNoTrackCanHaveIsRefused) {
  EXPECT_EQ(SkyFileName("Mesa"), "Track\\Mesaz.bmp");
  for (const std::string name : {"", "../../x", "De.mo", "a\\b"}) {
    EXPECT_THROW(SkyFileName(name), Exception) << name;
    DataFixture data;
    data.WriteCatalogue();
    TForm1 form;
    EXPECT_THROW(LoadCatalogue(form.TheGame.pictures, name), Exception) << name;
    // The exception alone would not prove an early refusal, because a missing sky file raises one
    // too, at row 32. By then row 1, the player, would be loaded; finding it empty shows that the
    // name was judged first.
    EXPECT_TRUE(form.TheGame.pictures.BmpPlayer.Empty()) << "refused before the first picture: " << name;
  }
}

TEST(StartUp, LoadingStopsAtTheFirstMissingFileOfTheCatalogue) {
  // Adding the files one at a time in catalogue order, start-up always stops at
  // the next one: the order of the error messages is the load order.
  DataFixture data;
  for (const CatalogueFile& row : CatalogueFiles("Demo")) {
    // The form is new in each pass, so no picture from the pass before remains, while the data
    // folder outside the loop keeps its files. In pass 3 Player.bmp and Schatten.bmp exist and
    // Plinor.bmp is the one reported.
    TForm1 form;
    EXPECT_EQ(StartUp(form), "Datei " + row.file + " kann nicht geöffnet werden");
    // Written only after the check, so that this row is still missing when its own pass runs and
    // present for the next.
    data.WritePicture(row.file);
  }
}

TEST(StartUp, WindowHasItsPlaceAndItsFourTimers) {
  // FormCreate is not run here: the caption, the place, the timers and the handlers must already
  // be there once the form is constructed.
  TForm1 form;
  EXPECT_EQ(form.Caption(), "Plinor");
  EXPECT_EQ(form.Left, 189);
  EXPECT_EQ(form.Top, 104);
  struct Timer {
    const TTimer* timer;
    int interval;
  };
  const Timer timers[] = {{&form.Painting, 50}, {&form.Timer1, 1}, {&form.menu, 50}, {&form.Zaehler, 100}};
  // The loop below indexes the list up to 3, so a wrong count has to end the test first.
  ASSERT_EQ(form.Timers().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(form.Timers()[i], timers[i].timer) << "timers in declaration order";
    EXPECT_EQ(timers[i].timer->Interval(), timers[i].interval);
    EXPECT_TRUE(timers[i].timer->Enabled());
    EXPECT_TRUE(bool(timers[i].timer->OnTimer));
    EXPECT_EQ(timers[i].timer->Name, kTimerNames[i]) << "journals and --tick name the timers so";
  }
  EXPECT_EQ(form.DisplayImage(), &form.Image1);
  EXPECT_TRUE(form.OnCreate && form.OnResize && form.OnKeyDown && form.OnKeyUp && form.OnCloseQuery);
}

TEST(StartUp, MissingYesStopsAtItsRowAndNothingAfterStepThreeHappens) {
  DataFixture data;
  // Just this file is left out, and the track maps are written, so nothing else can stop the
  // start-up. Yes.bmp is row 47, between Exit_M.bmp and No.bmp, the two neighbours checked below.
  data.WriteCatalogue("Demo", {"gfx\\Yes.bmp"});
  data.WriteTrackMaps();
  TForm1 form;
  GameState& s = form.TheGame.state;
  Catalogue& pictures = form.TheGame.pictures;
  EXPECT_EQ(StartUp(form), "Datei gfx\\Yes.bmp kann nicht geöffnet werden");
  EXPECT_EQ(form.ClientWidth(), 320) << "step 1 happened";
  EXPECT_EQ(form.ClientHeight(), 240);
  EXPECT_EQ(pictures.BmpExitSel.Width(), 2) << "rows before it are loaded";
  EXPECT_TRUE(pictures.BmpYes.Empty());
  EXPECT_TRUE(pictures.BmpNo.Empty()) << "rows after it are not";
  EXPECT_EQ(s.Energy, 1000) << "step 2 happened";
  EXPECT_FALSE(s.WallsSolid) << "step 4 did not";
  EXPECT_FALSE(s.ShowTitle);
  // Null here means that a start-up that failed leaves no frame buffer; code running after one
  // must not count on it.
  EXPECT_EQ(form.TheGame.dib, nullptr) << "step 5 did not";
  EXPECT_EQ(s.PosX, 0) << "step 7 did not";
}

TEST(StartUp, InvalidPictureStopsWithTheBitmapMessage) {
  DataFixture data;
  data.WriteCatalogue();
  {
    // The inner block closes the stream before the start-up reads the file. Opening has already
    // cut the file to nothing, and with the text still buffered it could be read as an empty
    // picture, which is accepted.
    std::ofstream out(data.PathOf("gfx\\Tacho.bmp"), std::ios::binary | std::ios::trunc);
    out << "this is not a bitmap";
  }
  TForm1 form;
  EXPECT_EQ(StartUp(form), "Bitmap ist ungültig (gfx\\Tacho.bmp: keine BMP-Datei)");
  EXPECT_TRUE(form.TheGame.pictures.BmpTacho.Empty());
  // The row right after Tacho.bmp, which shows that a picture that can't be read ends the loading
  // just as a missing one does.
  EXPECT_TRUE(form.TheGame.pictures.BmpBoom[0].Empty());
}

TEST(StartUp, EmptyPictureFileIsNoError) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps();
  // Opening with trunc and closing at once leaves a file of zero bytes. It exists, so it isn't
  // reported as missing, and its picture simply stays empty.
  std::ofstream(data.PathOf("gfx\\Plu.bmp"), std::ios::binary | std::ios::trunc).close();
  TForm1 form;
  EXPECT_EQ(StartUp(form), "");
  EXPECT_TRUE(form.TheGame.pictures.BmpPlus.Empty());
}

TEST(StartUp, NamesMatchWithoutRegardToLetterCase) {
  DataFixture data;
  data.WriteCatalogue();
  data.WriteTrackMaps();
  // The folder is renamed first, since the next line already reaches the picture through the new
  // folder name. Both parts of the path then differ in case from the catalogue's
  // "gfx\\Player.bmp".
  std::filesystem::rename(data.Root() / "gfx", data.Root() / "GFX");
  std::filesystem::rename(data.PathOf("GFX\\Player.bmp"), data.PathOf("GFX\\PLAYER.BMP"));
  TForm1 form;
  EXPECT_EQ(StartUp(form), "");
  EXPECT_EQ(form.TheGame.pictures.BmpPlayer.Width(), 2);
}

TEST(StartUp, MissingTrackMapIsReportedAfterEverythingElse) {
  DataFixture data;
  data.WriteCatalogue();
  // The tables are globals that outlive a form, so values from an earlier test in the same process
  // would satisfy the checks below. Zeroing one entry of each makes 256 and 1120 proof that this
  // start-up built them.
  CosTab[0] = 0;
  ProjTab[0] = 0;
  TForm1 form;
  const std::string message = StartUp(form);
  EXPECT_EQ(CosTab[0], 256) << "the tables were built before the maps";
  EXPECT_EQ(ProjTab[0], 1120);
  // Only the file's name is looked for, so the wording around it may change without breaking this
  // test.
  EXPECT_NE(message.find("Track\\DemoG.bmp"), std::string::npos) << message;
  EXPECT_EQ(form.TheGame.state.PosX, 8000) << "step 7 came before the maps";
  ASSERT_NE(form.TheGame.dib, nullptr);
}

}  // namespace
