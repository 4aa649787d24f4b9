// Every message the game shows or prints in words of its own, in German (the
// game's own words, the default) and in English, one row each.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

// One row a message: its id, the German text exactly as the game has always
// said it, the English text of the same meaning. A hole "%s" stands for a value
// the message names (a file, a key, a number, a reason); both texts have the
// same holes in the same order. A new message is a new row here, with both
// texts, and a call of Words(Msg::Id, ...) where the game says it.
#define PLINOR_MESSAGES(ROW)                                                                                       \
  /* The platform's words, as the old platform said them. */                                                       \
  ROW(CannotOpen, "Datei %s kann nicht geöffnet werden", "File %s cannot be opened")                               \
  ROW(NotAnInteger, "'%s' ist kein gültiger Integerwert", "'%s' is not a valid integer value")                     \
  ROW(CannotWrite, "nach %s kann nicht geschrieben werden", "Cannot write to %s")                                  \
  ROW(MissingKey, "Schlüssel existiert nicht", "key does not exist")                                               \
  ROW(InvalidBitmap, "Bitmap ist ungültig", "Bitmap is invalid")                                                   \
  ROW(OutOfMemory, "Zu wenig Arbeitsspeicher", "Out of memory")                                                    \
  ROW(UnknownError, "Unbekannter Fehler", "Unknown error")                                                         \
  ROW(NoBackend, "Keine Fensteranbindung gesetzt", "No window back-end set")                                       \
  ROW(MainFormExists, "Das Hauptfenster ist bereits erzeugt", "The main window has already been created")          \
  ROW(WindowNotCreated, "Fenster kann nicht erzeugt werden", "Window cannot be created")                           \
  ROW(NoScreen, "Kein Bildschirm", "No screen")                                                                    \
  ROW(NoWindowSystem, "kein Fenstersystem erreichbar", "no window system reachable")                               \
  /* Why a file cannot be read or written. */                                                                      \
  ROW(NoFolder, "der Ordner existiert nicht", "the folder does not exist")                                         \
  ROW(PathPartNoFolder, "ein Teil des Pfades ist kein Ordner", "a part of the path is not a folder")               \
  ROW(NoReadPermission, "keine Leseberechtigung", "no permission to read")                                         \
  ROW(NoWritePermission, "keine Schreibberechtigung", "no permission to write")                                    \
  ROW(ReadOnlyFileSystem, "das Dateisystem ist schreibgeschützt", "the file system is read-only")                  \
  ROW(NoSpace, "kein Platz auf dem Datenträger", "no space left on the device")                                    \
  ROW(NameIsFolder, "der Name gehört einem Ordner", "the name belongs to a folder")                                \
  ROW(TooManyLinks, "zu viele symbolische Verweise", "too many symbolic links")                                    \
  ROW(WouldBeTooLarge, "die Datei wäre größer als erlaubt", "the file would be larger than allowed")               \
  ROW(NameTooLong, "der Name ist zu lang", "the name is too long")                                                 \
  ROW(InOutError, "Ein-/Ausgabefehler", "input/output error")                                                      \
  ROW(SystemError, "Systemfehler %s", "system error %s")                                                           \
  ROW(NotPlainFile, "keine gewöhnliche Datei", "not a regular file")                                               \
  ROW(LargerThan, "die Datei ist größer als %s", "the file is larger than %s")                                     \
  ROW(LinksLeadNowhere, "die symbolischen Verweise führen zu keiner Datei", "the symbolic links lead to no file")  \
  ROW(FileMissing, "die Datei existiert nicht", "the file does not exist")                                         \
  /* What is wrong with a picture. */                                                                              \
  ROW(NotBmp, "keine BMP-Datei", "not a BMP file")                                                                 \
  ROW(ShorterThanHeader, "die Datei ist kürzer als ihr Kopf angibt", "the file is shorter than its header says")   \
  ROW(EndsInInfo, "die Datei endet im Bildkopf", "the file ends in the picture's header")                          \
  ROW(UnknownHeader, "unbekannter Bildkopf", "unknown picture header")                                             \
  ROW(RunsTooManyPixels, "komprimiertes Bild mit mehr als 16777216 Bildpunkten",                                   \
      "compressed picture of more than 16777216 pixels")                                                           \
  ROW(RunsTopDown, "komprimiertes Bild von oben nach unten gespeichert", "compressed picture stored top down")     \
  ROW(MoreColoursThanDepth, "mehr Farben als die Farbtiefe erlaubt", "more colours than the colour depth allows")  \
  ROW(TooManyPixels, "Bild mit mehr als 16777216 Bildpunkten", "picture of more than 16777216 pixels")             \
  ROW(BadSides, "Breite oder Höhe ungültig", "width or height invalid")                                            \
  ROW(DepthUnsupported, "Farbtiefe wird nicht unterstützt", "colour depth is not supported")                       \
  ROW(CompressionUnsupported, "Kompression wird nicht unterstützt", "compression is not supported")                \
  ROW(EndsBeforeMasks, "die Datei endet vor den Farbmasken", "the file ends before the colour masks")              \
  ROW(EndsInColourTable, "die Datei endet in der Farbtabelle", "the file ends in the colour table")                \
  ROW(PixelsOutside, "die Bildpunkte liegen außerhalb der Datei", "the pixels lie outside the file")               \
  ROW(EndsBeforeLastPixel, "die Datei endet vor dem letzten Bildpunkt", "the file ends before the last pixel")     \
  ROW(RunsOutside, "Lauflängen-Daten reichen über das Bild hinaus", "run-length data reach beyond the picture")    \
  ROW(RunsCut, "Lauflängen-Daten enden vor ihrem Endezeichen", "run-length data end before their end mark")        \
  ROW(PixelsUnreadable, "die Bildpunkte lassen sich nicht lesen", "the pixels cannot be read")                     \
  ROW(LargerThan2GiB, "die Datei ist größer als 2 GiB", "the file is larger than 2 GiB")                           \
  ROW(MapCannotOpen, "Datei kann nicht geöffnet werden", "file cannot be opened")                                  \
  ROW(MapEndsEarly, "Lesefehler, Datei endet vor dem erwarteten Ende", "read error, the file ends before its end") \
  /* The words over a frame: the results, a wreck's cause, the leave question, the keys' notices. */               \
  ROW(ResultsTitle, "Ergebnis", "results")                                                                         \
  ROW(ResultsRace, "Rennen", "race")                                                                               \
  ROW(ResultsRival, "Rivale", "rival")                                                                             \
  ROW(ResultsPlace, "Platz", "place")                                                                              \
  ROW(ResultsLap, "Runde %s", "lap %s")                                                                            \
  ROW(ResultsNewBest, "neue Bestzeit", "new best")                                                                 \
  ROW(ResultsBestLap, "beste", "best")                                                                             \
  ROW(ResultsBestLapNew, "beste, neue Bestzeit", "best, new best")                                                 \
  ROW(ResultsAssisted, "mit Hilfe: keine Bestzeiten", "assisted: no best times")                                   \
  ROW(ResultsMedal, "Medaille", "medal")                                                                           \
  ROW(ResultsMedalNew, "neu", "new")                                                                               \
  ROW(MedalAuthor, "Autor", "author")                                                                              \
  ROW(MedalGold, "Gold", "gold")                                                                                   \
  ROW(MedalSilver, "Silber", "silver")                                                                             \
  ROW(MedalBronze, "Bronze", "bronze")                                                                             \
  ROW(ResultsKeys, "Enter: Menü   R: nochmal", "Enter: menu   R: again")                                           \
  ROW(CrashEnergyGone, "Energie leer", "energy gone")                                                              \
  ROW(CrashInTheRiver, "im Fluss", "in the river")                                                                 \
  ROW(LeaveQuestion, "Rennen verlassen?", "leave the race?")                                                       \
  ROW(LeaveKey, "Enter: verlassen", "Enter: leave")                                                                \
  ROW(GoOnKey, "Esc: weiter", "Esc: go on")                                                                        \
  ROW(SoundOff, "Ton aus", "sound off")                                                                            \
  ROW(SoundOn, "Ton an", "sound on")                                                                               \
  ROW(NoSoundOutput, "keine Tonausgabe", "no sound output")                                                        \
  ROW(SavedPicture, "gespeichert: %s", "saved %s")                                                                 \
  ROW(GhostsOff, "Geister: aus", "ghosts: off")                                                                    \
  ROW(GhostsRival, "Geister: Rivale", "ghosts: rival")                                                             \
  ROW(GhostsBestLap, "Geister: beste Runde", "ghosts: best lap")                                                   \
  ROW(GhostsBoth, "Geister: Rivale und beste Runde", "ghosts: rival and best lap")                                 \
  /* The track's settings and build. */                                                                            \
  ROW(KeyPlace, "Schlüssel %s in [%s] von %s", "key %s in [%s] of %s")                                             \
  ROW(ValueInvalid, "Schlüssel %s in [%s] von %s: %s ist ungültig, der Wert muss %s",                              \
      "Key %s in [%s] of %s: %s is invalid, the value must %s")                                                    \
  ROW(MustBePositive, "größer als 0 sein", "be greater than 0")                                                    \
  ROW(MustLieBetween, "zwischen %s und %s liegen", "lie between %s and %s")                                        \
  ROW(MustBeRaceTime, "eine Zeit von 1 bis 995999 sein (Minuten, Sekunden und Hundertstel: 10230 ist 1:02.30)",    \
      "be a time of 1 to 995999 (minutes, seconds and hundredths: 10230 is 1:02.30)")                              \
  ROW(MustBeAtLeast, "mindestens %s sein, die Zeit von %s", "be at least %s, the time of %s")                      \
  ROW(BadDigest, "'%s' ist keine gültige Kennung aus %s Hexadezimalziffern",                                       \
      "'%s' is not a valid identifier of %s hexadecimal digits")                                                   \
  ROW(MixedBuild, "Die Dateien der Strecke %s gehören nicht zu einem Bau: %s; die Strecke muss neu gebaut werden", \
      "The files of track %s do not belong to one build: %s; the track must be built again")                       \
  ROW(OtherPartFile, "%s ist eine andere Datei als die, die %s nennt (Schlüssel %s in [Bau])",                     \
      "%s is another file than the one %s names (key %s in [Bau])")                                                \
  ROW(NamesNoBuild, "%s nennt keinen Bau", "%s names no build")                                                    \
  ROW(FromBuild, "%s stammt aus dem Bau %s", "%s comes from build %s")                                             \
  /* The best times. */                                                                                            \
  ROW(NotBestTimes, "keine Bestzeiten-Datei dieses Spiels", "not a best times file of this game")                  \
  ROW(OtherTrackBests, "Bestzeiten einer anderen Strecke", "best times of another track")                          \
  ROW(KeyNotMedal, "Schlüssel %s in [%s] ist keine Medaille", "key %s in [%s] is no medal")                        \
  ROW(KeyNotTime, "Schlüssel %s in [%s] ist keine Zeit", "key %s in [%s] is no time")                              \
  /* The start-up. */                                                                                              \
  ROW(MissingData, "Keine Spieldaten (gfx\\Player.bmp und Track\\) gefunden. Gesucht in:",                         \
      "No game data (gfx\\Player.bmp and Track\\) found. Looked in:")                                              \
  ROW(MissingTrack, "Keine Strecke %s (%s) gefunden. Gesucht in:", "No track %s (%s) found. Looked in:")           \
  /* The player's options (options.ini). */                                                                        \
  ROW(OptionNotAWord, "Schlüssel %s in [%s] von %s: %s ist keines der Wörter %s",                                  \
      "Key %s in [%s] of %s: %s is none of the words %s")                                                          \
  ROW(OptionsDamaged,                                                                                              \
      "Die Einstellungen %s sind beschädigt (%s): sie sind aufbewahrt als %s, und es gelten die Voreinstellungen", \
      "The options %s are damaged (%s): kept as %s, and the defaults hold")                                        \
  ROW(OptionsLeft,                                                                                                 \
      "Die Einstellungen %s sind beschädigt (%s) und lassen sich nicht beiseitelegen (%s): sie bleiben, wie "     \
      "sie sind, es gelten die Voreinstellungen",                                                                  \
      "The options %s are damaged (%s) and cannot be moved aside (%s): left as they are, the defaults hold")       \
  ROW(OptionsNotKept, "Die Einstellungen werden nicht aufbewahrt: %s", "The options are not kept: %s")             \
  /* The options page: its title, items, values and help; the language set, in its own words. */                   \
  ROW(PageTitle, "OPTIONEN", "OPTIONS")                                                                            \
  ROW(PageStyle, "Stil", "style")                                                                                  \
  ROW(PageClassic, "klassisch", "classic")                                                                         \
  ROW(PageModern, "neu", "modern")                                                                                 \
  ROW(PageCustom, "eigen", "custom")                                                                               \
  ROW(PageSmooth, "sanfte Bewegung", "smooth motion")                                                              \
  ROW(PageCountdown, "Countdown", "countdown")                                                                     \
  ROW(PageVolume, "Lautstärke", "sound volume")                                                                    \
  ROW(PageMute, "stumm", "mute")                                                                                   \
  ROW(PageGhosts, "Geister", "ghosts")                                                                             \
  ROW(PageGhostsRival, "Rivale", "rival")                                                                          \
  ROW(PageGhostsBest, "beste Runde", "best lap")                                                                   \
  ROW(PageGhostsBoth, "beide", "both")                                                                             \
  ROW(PageScale, "Fenstergröße", "window scale")                                                                   \
  ROW(PageFullscreen, "Vollbild", "fullscreen")                                                                    \
  ROW(PageLanguage, "Sprache", "language")                                                                         \
  ROW(PageThisLanguage, "Deutsch", "English")                                                                      \
  ROW(PageDefaults, "Tasten: Voreinstellung", "keys: defaults")                                                    \
  ROW(PageBack, "zurück", "back")                                                                                  \
  ROW(PageOn, "an", "on")                                                                                          \
  ROW(PageOff, "aus", "off")                                                                                       \
  ROW(PagePressAKey, "Taste drücken", "press a key")                                                               \
  ROW(PageKeyHelp, "die neue Taste drücken  Esc: wie bisher", "press the new key  Esc: as it was")                 \
  ROW(PageHelp, "Pfeile: wählen/ändern  Enter: los  Esc: zurück", "arrows: choose/change  Enter: act  Esc: back")  \
  /* The race's keys as the player binds them: each action's name, the keys the game keeps, [Keys]. */             \
  ROW(ActionThrottle, "Gas", "Throttle")                                                                           \
  ROW(ActionBrake, "Bremse", "Brake")                                                                              \
  ROW(ActionLeft, "Links", "Left")                                                                                 \
  ROW(ActionRight, "Rechts", "Right")                                                                              \
  ROW(ActionSlideLeft, "Seitwärts links", "Slide left")                                                            \
  ROW(ActionSlideRight, "Seitwärts rechts", "Slide right")                                                         \
  ROW(ActionTiltUp, "Nach oben neigen", "Tilt up")                                                                 \
  ROW(ActionTiltDown, "Nach unten neigen", "Tilt down")                                                            \
  ROW(ActionEnergy, "Energie", "Energy")                                                                           \
  ROW(ActionWalls, "Feste Wände", "Solid walls")                                                                   \
  ROW(KeyKept, "die Taste %s gehört %s", "the key %s belongs to %s")                                               \
  ROW(KeyOfPause, "der Pause", "the pause")                                                                        \
  ROW(KeyOfScreenshot, "dem Bildschirmfoto", "the screenshot")                                                     \
  ROW(KeyOfSound, "dem Ton", "the sound")                                                                          \
  ROW(KeyOfGhosts, "den Geistern", "the ghosts")                                                                   \
  ROW(KeyOfRaceAgain, "dem neuen Rennen", "racing again")                                                          \
  ROW(KeyOfLeaving, "dem Verlassen des Rennens", "leaving the race")                                               \
  ROW(KeyOfFullscreen, "dem Vollbild", "the fullscreen")                                                           \
  ROW(KeyNameless, "die Taste hat keinen Namen", "the key has no name")                                            \
  ROW(KeyNoAction, "Schlüssel %s in [%s] von %s nennt keine Aufgabe im Rennen",                                    \
      "Key %s in [%s] of %s names no action of the race")                                                          \
  ROW(KeyNotAKey, "Schlüssel %s in [%s] von %s: %s ist keine Taste", "Key %s in [%s] of %s: %s is not a key")      \
  ROW(KeyNotFree, "Schlüssel %s in [%s] von %s: %s", "Key %s in [%s] of %s: %s")                                   \
  ROW(KeyBoundTwice, "Schlüssel %s in [%s] von %s: %s ist schon %s zugewiesen",                                    \
      "Key %s in [%s] of %s: %s is bound to %s already")

// The languages the messages are written in.
enum class Language { German, English };

// The ids are numbered by their place in PLINOR_MESSAGES: CannotOpen is 0, NotAnInteger 1,
// CannotWrite 2. That number is the index of the row in the table, so neither the enumerators may
// be given values of their own nor the two expansions drawn from different lists. Adding a row in
// the middle renumbers those after it, which does no harm as long as ids are used by name and not
// stored as numbers.
enum class Msg : size_t {
// Takes all three parts of a row but keeps only the id, followed by a comma, so the expansion
// reads as a list of enumerators. The macro is undefined right after its use; the list itself
// stays defined, because message_table.cpp expands it again with a macro that builds a MessageRow
// from the same three parts.
#define PLINOR_MESSAGE_ID(id, german, english) id,
  // The last row's expansion ends in a comma too, which is why kMessages can follow directly.
  // Standing after all the ids and counting from 0, it equals the number of rows: with three rows
  // numbered 0, 1 and 2 it would be 3. It has to stay last, since the table's size is checked
  // against it at compile time.
  PLINOR_MESSAGES(PLINOR_MESSAGE_ID)
#undef PLINOR_MESSAGE_ID
      kMessages
};

// One row of the table, as the table's test walks it.
struct MessageRow {
  // The enumerator's own name as text, made by the preprocessor from the row's first part, so that
  // Msg::CannotOpen has "CannotOpen" here. It cannot drift from the enumerator, since both come
  // from one word in the list. Like the two texts, it points to a string literal: it lives as long
  // as the program and nobody frees it.
  const char* id;
  // The row macro fills the fields by position, German before English. Swapping these two members
  // would compile without complaint and exchange the languages of every message.
  const char* german;
  // Shares its hole values with the German text, and they are filled strictly from left to right.
  // A translation whose grammar wants another order must therefore be reworded, not reordered: in
  // KeyNotTime the key comes first and the section second in both languages.
  const char* english;
};

// The table's rows in the order of Msg.
const MessageRow* MessageRows();

// The language every message is made in from now on. It is the program's one
// setting of it (the command line's --lang, later an options page); German
// until set.
void SetMessageLanguage(Language language);
// Asked anew for each message made, so a change of language takes effect with the next one. Text
// already made is a plain string and keeps its old language; whatever holds on to such a string
// has to make it again to follow the change.
Language MessageLanguage();

// "de" or "en" as a language; none for anything else.
std::optional<Language> LanguageNamed(const std::string& name);

// The message in the language set, its holes filled in order with `holes`.
std::string MessageText(Msg id, std::initializer_list<std::string> holes);

// Words(Msg::KeyNotTime, key, section): the message with its holes' values,
// each a string or anything a string is made from.
template <typename... Holes>
std::string Words(Msg id, const Holes&... holes) {
  // Each value is converted explicitly, so a std::string, a string literal or a std::string_view
  // will do, while a number has to be turned into a string by the caller. The temporary strings
  // last until MessageText has returned, and its result is a string of its own, so nothing refers
  // to them afterwards. Without values the list is empty, which suits a message without holes. The
  // number of values is not compared with the row's holes, neither here nor in MessageText:
  // KeyBoundTwice needs five, in the order key, section, file, value, action.
  return MessageText(id, {std::string(holes)...});
}
