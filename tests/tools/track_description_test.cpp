// Reading a track description: every statement lands in its field with the
// line it was on, what is left out keeps its default, and each kind of fault
// is refused with "FILE:LINE: what is wrong" at the line that has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "datagen/track_description.h"

namespace {

// Every statement, with comments, blank lines, tabs and Windows line ends;
// the last line has no line end at all.
const char* const kFull =
    "# Hills: every statement there is\r\n"        // 1
    "name Hills_2-b   # the name\r\n"              // 2
    "laps 5#five laps\r\n"                         // 3
    "heading -90.5\r\n"                            // 4
    "width 48\r\n"                                 // 5
    "walls 10\r\n"                                 // 6
    "stripes 30\r\n"                               // 7
    "\r\n"                                         // 8
    "\tstraight 480 close width 60\r\n"            // 9
    "right 130 90\r\n"                             // 10
    "left\t120.5  50 width 32\r\n"                 // 11
    "straight 300 width 56 close\r\n"              // 12
    "finish 70\r\n"                                // 13
    "start 35.5\r\n"                               // 14
    "checkpoints 100 200 300 400 500 600 700\r\n"  // 15
    "boost 341 24\r\n"                             // 16
    "boost 500 30 -20 -4\r\n"                      // 17
    "jump 1640 20 104 138\r\n"                     // 18
    "refill 86 250\r\n"                            // 19
    "refill 900 100 12.5\r\n"                      // 20
    "drain 2900 45 -24 -6\r\n"                     // 21
    "theme snow\r\n"                               // 22
    "seed 4294967295\r\n"                          // 23
    "sky evening 0\r\n"                            // 24
    "lakes 0";                                     // 25

// The single-valued settings are all given something other than their defaults (laps 5 not 4,
// clouds 0 not 40, lakes 0 not 2), so a statement that is read but never stored fails here. Keep
// that property when changing the sample text, and keep one statement to a line, since the line
// checks count on it.
TEST(TrackDescription, ReadsEveryStatementIntoItsFieldWithItsLine) {
  const TrackDescription d = ParseTrackDescription(kFull, "hills.track");
  EXPECT_EQ(d.file, "hills.track");
  // The text has 24 line ends and then "lakes 0" without one, so the unfinished last line must
  // count too: 24 + 1 = 25.
  EXPECT_EQ(d.lastLine, 25);
  EXPECT_EQ(d.name, "Hills_2-b");
  EXPECT_EQ(d.nameLine, 2);
  // The source is "laps 5#five laps": a '#' starts a comment even when it touches the word before
  // it.
  EXPECT_EQ(d.laps, 5);
  EXPECT_EQ(d.lapsLine, 3);
  // Doubles are compared exactly throughout. That works because the fractions chosen here (.5)
  // have an exact binary form; a value such as 0.1 would tie the test to how the text is rounded.
  EXPECT_EQ(d.heading, -90.5);
  EXPECT_EQ(d.headingLine, 4);
  EXPECT_EQ(d.width, 48);
  EXPECT_EQ(d.widthLine, 5);
  EXPECT_EQ(d.walls, 10);
  EXPECT_EQ(d.wallsLine, 6);
  EXPECT_EQ(d.stripes, 30);
  EXPECT_EQ(d.stripesLine, 7);

  // ASSERT rather than EXPECT, because the checks below index into the vector; with fewer pieces
  // they would read past its end. The same holds for the boosts, jumps, refills and drains.
  ASSERT_EQ(d.pieces.size(), 4u);
  using K = PieceSpec::Kind;
  // Here 'close' comes before 'width 60', while the last piece has 'width 56' before 'close'.
  // Together the two show that the order of the options does not matter.
  const PieceSpec& a = d.pieces[0];
  EXPECT_EQ(a.kind, K::Straight);
  EXPECT_EQ(a.length, 480);
  EXPECT_TRUE(a.close);
  EXPECT_EQ(a.width, 60);
  EXPECT_EQ(a.line, 9);
  const PieceSpec& b = d.pieces[1];
  EXPECT_EQ(b.kind, K::Right);
  EXPECT_EQ(b.radius, 130);
  EXPECT_EQ(b.degrees, 90);
  EXPECT_FALSE(b.close);
  // Zero is free to mean "not given" because a written width must be from 16 to 120, so no
  // description can ask for 0 itself.
  EXPECT_EQ(b.width, 0);  // the track's width
  EXPECT_EQ(b.line, 10);
  // This line separates its words by a tab and by two spaces, so a run of blanks must count as one
  // separator and not produce an empty word.
  const PieceSpec& c = d.pieces[2];
  EXPECT_EQ(c.kind, K::Left);
  EXPECT_EQ(c.radius, 120.5);
  EXPECT_EQ(c.degrees, 50);
  EXPECT_EQ(c.width, 32);
  EXPECT_EQ(c.line, 11);
  const PieceSpec& e = d.pieces[3];
  EXPECT_EQ(e.kind, K::Straight);
  EXPECT_EQ(e.length, 300);
  EXPECT_TRUE(e.close);
  EXPECT_EQ(e.width, 56);
  EXPECT_EQ(e.line, 12);

  EXPECT_EQ(d.finish, 70);
  EXPECT_EQ(d.finishLine, 13);
  EXPECT_EQ(d.start, 35.5);
  EXPECT_EQ(d.startLine, 14);
  EXPECT_EQ(d.checkpoints, (std::vector<double>{100, 200, 300, 400, 500, 600, 700}));
  EXPECT_EQ(d.checkpointsLine, 15);

  ASSERT_EQ(d.boosts.size(), 2u);
  EXPECT_EQ(d.boosts[0].from, 341);
  EXPECT_EQ(d.boosts[0].length, 24);
  EXPECT_EQ(d.boosts[0].left, -12);  // across the middle when not given
  EXPECT_EQ(d.boosts[0].right, 12);
  EXPECT_EQ(d.boosts[0].line, 16);
  EXPECT_EQ(d.boosts[1].from, 500);
  EXPECT_EQ(d.boosts[1].length, 30);
  EXPECT_EQ(d.boosts[1].left, -20);
  EXPECT_EQ(d.boosts[1].right, -4);
  EXPECT_EQ(d.boosts[1].line, 17);

  ASSERT_EQ(d.jumps.size(), 1u);
  EXPECT_EQ(d.jumps[0].at, 1640);
  EXPECT_EQ(d.jumps[0].pad, 20);
  EXPECT_EQ(d.jumps[0].gap, 104);
  EXPECT_EQ(d.jumps[0].landing, 138);
  EXPECT_EQ(d.jumps[0].line, 18);

  ASSERT_EQ(d.refills.size(), 2u);
  EXPECT_EQ(d.refills[0].from, 86);
  EXPECT_EQ(d.refills[0].length, 250);
  EXPECT_EQ(d.refills[0].width, 16);  // the default width
  EXPECT_EQ(d.refills[0].line, 19);
  EXPECT_EQ(d.refills[1].from, 900);
  EXPECT_EQ(d.refills[1].length, 100);
  EXPECT_EQ(d.refills[1].width, 12.5);
  EXPECT_EQ(d.refills[1].line, 20);

  ASSERT_EQ(d.drains.size(), 1u);
  EXPECT_EQ(d.drains[0].from, 2900);
  EXPECT_EQ(d.drains[0].length, 45);
  // A drain has no short form like the boost's: its edges must be written, and both may lie on the
  // same side of the middle, as -24 to -6 do.
  EXPECT_EQ(d.drains[0].left, -24);
  EXPECT_EQ(d.drains[0].right, -6);
  EXPECT_EQ(d.drains[0].line, 21);

  EXPECT_EQ(d.theme, Theme::Snow);
  EXPECT_EQ(d.themeLine, 22);
  // This is 2^32 - 1, the top of the seed's range. It does not fit a signed 32-bit int, so reading
  // it through one would fail here.
  EXPECT_EQ(d.seed, 4294967295u);
  EXPECT_EQ(d.seedLine, 23);
  EXPECT_EQ(d.time, TimeOfDay::Evening);
  // Zero is a real cloud cover, not a sign of a missing value; the default would be 40.
  EXPECT_EQ(d.clouds, 0);
  // Time of day and clouds share one line field because a single 'sky' statement sets both.
  EXPECT_EQ(d.skyLine, 24);
  EXPECT_EQ(d.lakes, 0);
  EXPECT_EQ(d.lakesLine, 25);
}

// About the smallest description that is accepted: a name and two pieces, the first a straight,
// with none marked 'close'. The byte order mark has to be skipped before the first word is read,
// or "name" would be an unknown word.
TEST(TrackDescription, WhatIsLeftOutKeepsItsDefault) {
  // A UTF-8 byte order mark and a last line end: three lines.
  const TrackDescription d = ParseTrackDescription("\xEF\xBB\xBFname D\nstraight 100\nright 50 180\n", "d.track");
  EXPECT_EQ(d.lastLine, 3);
  EXPECT_EQ(d.name, "D");
  EXPECT_EQ(d.nameLine, 1);
  EXPECT_EQ(d.laps, 4) << "the laps the shipped tracks race";
  EXPECT_EQ(d.heading, 0);
  EXPECT_EQ(d.width, 40);
  EXPECT_EQ(d.walls, 22);
  EXPECT_EQ(d.stripes, 24);
  EXPECT_EQ(d.finish, 64);
  EXPECT_EQ(d.start, 40);
  EXPECT_TRUE(d.checkpoints.empty());
  EXPECT_TRUE(d.boosts.empty());
  EXPECT_TRUE(d.drains.empty());
  EXPECT_TRUE(d.refills.empty());
  EXPECT_TRUE(d.jumps.empty());
  EXPECT_EQ(d.theme, Theme::Meadow);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.time, TimeOfDay::Noon);
  EXPECT_EQ(d.clouds, 40);
  EXPECT_EQ(d.lakes, 2);
  // Lines count from 1, so 0 marks a statement that was not given. That is how 'laps 4' written
  // out can be told from the default of 4.
  for (const int line : {d.lapsLine, d.headingLine, d.widthLine, d.wallsLine, d.stripesLine, d.finishLine, d.startLine,
                         d.checkpointsLine, d.themeLine, d.seedLine, d.skyLine, d.lakesLine}) {
    EXPECT_EQ(line, 0);
  }
  ASSERT_EQ(d.pieces.size(), 2u);
  EXPECT_FALSE(d.pieces[0].close);
  EXPECT_EQ(d.pieces[0].width, 0);
  EXPECT_EQ(d.pieces[1].line, 3);
}

// The accepted form is an optional sign, digits, and optionally a point with more digits after it.
// Forms such as ".5", "5." and "1e3" are refused in the next test.
TEST(TrackDescription, ReadsDecimalNumbersWithSignAndFraction) {
  struct Case {
    const char* text;
    double value;
  };
  // "007.50" must give 7.5: leading zeros are padding and do not switch to another base. The
  // fractions are exact in binary, so EXPECT_EQ is enough.
  const Case cases[] = {{"12", 12},      {"+12", 12},  {"-6", -6},     {"2.5", 2.5}, {"-0.25", -0.25},
                        {"007.50", 7.5}, {"360", 360}, {"-360", -360}, {"+0.0", 0.0}};
  for (const Case& c : cases) {
    // 'heading' carries the numbers because its range, -360 to 360, admits both signs and includes
    // the two end values tested. The two pieces are there only so that the description is complete
    // and parsing returns.
    const std::string text = std::string("name N\nheading ") + c.text + "\nstraight 10\nleft 10 10\n";
    EXPECT_EQ(ParseTrackDescription(text, "n.track").heading, c.value) << c.text;
  }
  // Whole numbers: leading zeros and a sign are fine, the whole range of a seed too.
  EXPECT_EQ(ParseTrackDescription("name N\nseed +00042\nstraight 10\nleft 10 10\n", "n.track").seed, 42u);
  // Seed 0 is the bottom of the range and differs from the default 1, so the check would notice a
  // zero taken for "not given". The seed above, "+00042", must be decimal 42; read as octal it
  // would be 34.
  EXPECT_EQ(ParseTrackDescription("name N\nseed 0\nstraight 10\nleft 10 10\n", "n.track").seed, 0u);
}

// Each kind of fault, in a small file that has it, with the exact message.
TEST(TrackDescription, RefusesEachKindOfFaultAtItsLine) {
  // The members are std::string, not const char*, because several cases are put together from
  // repeated characters and from the shared pieces below.
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string ok = "straight 100\nright 50 180\n";  // two good pieces
  // Many cases have no name or too few pieces, yet expect the fault of their own line: that fault
  // must win over what is found missing at the end. At the end the name is checked before the
  // pieces, as the empty text shows. Quoted numbers are cut after 40 characters ('1' and 39 zeros,
  // then "..."), and control bytes appear as \x0D. In "3\r\r\n" one \r belongs to the line end and
  // the other stays in the word.
  const Case cases[] = {
      // Words and statements.
      {"name A\nstrait 100\n", "hills.track:2: unknown word 'strait': did you mean 'straight'?"},
      {"name A\nStraight 100\n",
       "hills.track:2: unknown word 'Straight': the words are in small letters: did you mean 'straight'?"},
      {"name A\n" + ok + "name B\n", "hills.track:4: 'name' is given twice (first on line 1)"},
      {"name A\nlaps 2\n\nlaps 3\n", "hills.track:4: 'laps' is given twice (first on line 2)"},
      {"name A\nsky noon 10\nsky noon 10\n", "hills.track:3: 'sky' is given twice (first on line 2)"},
      {"name A\ntheme snow\ntheme snow\n", "hills.track:3: 'theme' is given twice (first on line 2)"},
      {"name A\nlaps\n", "hills.track:2: 'laps' needs one number, found none"},
      {"name A\nwalls 3 4\n", "hills.track:2: 'walls' needs one number, found 2"},
      // Missing things, at the last line (blank and comment lines count).
      {ok + "\n# the end\n", "hills.track:4: no 'name' line"},
      {"", "hills.track:1: no 'name' line"},
      {"name A\nstraight 100\n", "hills.track:2: a track needs at least two pieces, found 1"},
      {"name A\n", "hills.track:1: a track needs at least two pieces, found 0"},
      // The name, which becomes file names.
      {"name a/b\n", "hills.track:1: name must be 1 to 32 letters, digits, '-' and '_', not 'a/b'"},
      {"name ..\\x\n", "hills.track:1: name must be 1 to 32 letters, digits, '-' and '_', not '..\\x'"},
      {"name Demo.bmp\n", "hills.track:1: name must be 1 to 32 letters, digits, '-' and '_', not 'Demo.bmp'"},
      {"name " + std::string(33, 'x') + "\n",
       "hills.track:1: name must be 1 to 32 letters, digits, '-' and '_', not '" + std::string(33, 'x') + "'"},
      {"name My Track\n", "hills.track:1: 'name' needs one word, found 2"},
      {"name A\x01\n", "hills.track:1: name must be 1 to 32 letters, digits, '-' and '_', not 'A\\x01'"},
      // Numbers that are not decimal numbers, and numbers out of range.
      {"straight 1e3\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '1e3'"},
      {"straight 0x10\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '0x10'"},
      {"straight 12abc\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '12abc'"},
      {"straight nan\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not 'nan'"},
      {"straight inf\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not 'inf'"},
      {"straight .5\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '.5'"},
      {"straight 5.\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '5.'"},
      {"straight 2000.5\n", "hills.track:1: 'straight' length must be a number from 1 to 2000, not '2000.5'"},
      {"straight 1" + std::string(400, '0') + "\n",
       "hills.track:1: 'straight' length must be a number from 1 to 2000, not '1" + std::string(39, '0') + "...'"},
      {"laps 9\n", "hills.track:1: laps must be a whole number from 1 to 7, not '9'"},
      {"laps 2.0\n", "hills.track:1: laps must be a whole number from 1 to 7, not '2.0'"},
      {"laps 3\r\r\n", "hills.track:1: laps must be a whole number from 1 to 7, not '3\\x0D'"},
      {"heading 400\n", "hills.track:1: heading must be a number from -360 to 360, not '400'"},
      {"width 15\n", "hills.track:1: width must be a number from 16 to 120, not '15'"},
      {"stripes 0\n", "hills.track:1: stripes must be a number from 1 to 100, not '0'"},
      {"finish -1\n", "hills.track:1: finish must be a number from 0 to 100000, not '-1'"},
      {"seed -1\n", "hills.track:1: seed must be a whole number from 0 to 4294967295, not '-1'"},
      {"seed 4294967296\n", "hills.track:1: seed must be a whole number from 0 to 4294967295, not '4294967296'"},
      {"lakes 7\n", "hills.track:1: lakes must be a whole number from 0 to 6, not '7'"},
      // Pieces.
      {"name A\nstraight 10\nright 50\n", "hills.track:3: 'right' needs a radius and an angle"},
      {"straight\n", "hills.track:1: 'straight' needs a length"},
      {"straight 10\nright 5 90\n", "hills.track:2: 'right' radius must be a number from 8 to 2000, not '5'"},
      {"straight 10\nleft 50 0\n", "hills.track:2: 'left' angle must be a number from 1 to 360, not '0'"},
      {"straight 10\nleft 50 361\n", "hills.track:2: 'left' angle must be a number from 1 to 360, not '361'"},
      {"straight 100 width 10\n", "hills.track:1: a piece's width must be a number from 16 to 120, not '10'"},
      {"straight 100 width\n", "hills.track:1: a piece's 'width' needs a number"},
      {"straight 100 close close\n", "hills.track:1: 'close' is given twice for this piece"},
      {"straight 100 width 40 width 50\n", "hills.track:1: 'width' is given twice for this piece"},
      {"straight 100 wide\n", "hills.track:1: 'straight' takes a length, then only 'close' and 'width W', not 'wide'"},
      {"straight 100\nleft 50 90 60\n",
       "hills.track:2: 'left' takes a radius and an angle, then only 'width W', not '60'"},
      {"straight 100\nright 50 90 close\n", "hills.track:2: only a straight can be 'close', not 'right'"},
      {"right 50 90\n", "hills.track:1: the first piece must be a straight: the finish line lies on it"},
      {"name A\nstraight 10 close\nleft 50 90\nstraight 20\n",
       "hills.track:2: only one straight is marked 'close'; mark two or none"},
      {"name A\nstraight 10 close\nstraight 20 close\nleft 50 90\nstraight 30 close\nright 50 90\n",
       "hills.track:5: a third straight is marked 'close'; mark two or none"},
      // Features.
      {"checkpoints 1 2 3 4 5 6\n", "hills.track:1: 'checkpoints' needs seven numbers, found 6"},
      {"checkpoints 1 2 -5 4 5 6 7\n", "hills.track:1: checkpoint 3 must be a number from 0 to 100000, not '-5'"},
      {"boost 1 2 3\n", "hills.track:1: 'boost' needs 2 or 4 numbers: from, length [, left and right edge], found 3"},
      {"boost 10 0\n", "hills.track:1: 'boost' length must be a number above 0 and up to 100000, not '0'"},
      {"boost -1 5\n", "hills.track:1: 'boost' from must be a number from 0 to 100000, not '-1'"},
      {"boost 10 5 12 -12\n", "hills.track:1: 'boost' left edge '12' must be less than its right edge '-12'"},
      {"boost 10 5 4 4\n", "hills.track:1: 'boost' left edge '4' must be less than its right edge '4'"},
      {"boost 10 5 -1001 0\n", "hills.track:1: 'boost' left edge must be a number from -1000 to 1000, not '-1001'"},
      {"drain 10 5\n", "hills.track:1: 'drain' needs 4 numbers: from, length, left and right edge, found 2"},
      {"refill 1 2 3 4\n", "hills.track:1: 'refill' needs 2 or 3 numbers: from, length [, width], found 4"},
      {"refill 1 2 0\n", "hills.track:1: 'refill' width must be a number above 0 and up to 100000, not '0'"},
      {"jump 1 2 3\n", "hills.track:1: 'jump' needs 4 numbers: at, pad, gap and landing, found 3"},
      {"jump 1 2 0 4\n", "hills.track:1: 'jump' gap must be a number above 0 and up to 100000, not '0'"},
      // The look.
      {"theme jungle\n", "hills.track:1: theme must be meadow, desert, snow or night, not 'jungle'"},
      {"theme Snow\n", "hills.track:1: theme must be meadow, desert, snow or night, not 'Snow'"},
      {"sky night 10\n", "hills.track:1: time of day must be morning, noon or evening, not 'night'"},
      {"sky noon\n", "hills.track:1: 'sky' needs a time of day and a cloud cover, found 1"},
      {"sky noon 101\n", "hills.track:1: clouds must be a whole number from 0 to 100, not '101'"},
  };
  for (const Case& c : cases) {
    try {
      // The result is dropped on purpose: a refusal comes as an exception, so a normal return
      // already means that the faulty text was accepted.
      ParseTrackDescription(c.text, "hills.track");
      // ADD_FAILURE records the miss and lets the loop go on, so one run shows every case that is
      // wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TrackError& e) {
      // The whole text is compared, with file, line and punctuation, so a change to a message's
      // wording has to be made here as well. Another type of exception is not caught and ends the
      // test as a failure.
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

// A word the reader does not know is answered with the known word nearest to
// it: the same word in small letters first (every word is lower case), else
// the one fewest letters away, when one is close enough to be meant.
TEST(TrackDescription, SuggestsTheNearestKnownWordForAnUnknownOne) {
  struct Case {
    std::string word, message;
  };
  const std::string small = "the words are in small letters: did you mean ";
  // "strait" is two letters short of "straight" and still gets a suggestion. "Jum" is no known
  // word even in small letters, so it gets the plain suggestion without the remark about letter
  // case. "close" and "meadow" have a meaning after other words but do not begin a statement, so
  // they are unknown here.
  const Case cases[] = {
      {"Boost", "unknown word 'Boost': " + small + "'boost'?"},
      {"STRAIGHT", "unknown word 'STRAIGHT': " + small + "'straight'?"},
      {"CheckPoints", "unknown word 'CheckPoints': " + small + "'checkpoints'?"},
      {"strait", "unknown word 'strait': did you mean 'straight'?"},
      {"lap", "unknown word 'lap': did you mean 'laps'?"},
      {"chekpoints", "unknown word 'chekpoints': did you mean 'checkpoints'?"},
      {"Jum", "unknown word 'Jum': did you mean 'jump'?"},
      {"refil", "unknown word 'refil': did you mean 'refill'?"},
      {"wall", "unknown word 'wall': did you mean 'walls'?"},
      // Nothing close: no guess.
      {"xyzzy", "unknown word 'xyzzy'"},
      {"q", "unknown word 'q'"},
      {"close", "unknown word 'close'"},
      {"meadow", "unknown word 'meadow'"},
  };
  for (const Case& c : cases) {
    const std::string text = "name A\n" + c.word + " 100\n";
    try {
      ParseTrackDescription(text, "hills.track");
      ADD_FAILURE() << "accepted: " << c.word;
    } catch (const TrackError& e) {
      EXPECT_EQ(std::string(e.what()), "hills.track:2: " + c.message) << c.word;
    }
  }
}

// Every number has a largest value, and one beyond it is refused at its line
// with the field's whole range: a number with 401 digits (which no double
// holds), its negative, and one just past the top; the top itself is read.
TEST(TrackDescription, RefusesEveryNumberBeyondItsRangeAtItsLine) {
  // One row drives four parses: the huge number, its negative, 'beyond' and 'top'. The first three
  // must be refused with 'what' and 'range' in the message, and the last must be accepted.
  struct Field {
    std::string statement;  // "X" stands for the number
    std::string what;       // the message's name for it
    std::string range;
    std::string top, beyond;
  };
  // The two ranges differ at the bottom: a position on the lap may be 0, while a length must be
  // above 0. The wording has to match the message exactly.
  const std::string lap = "a number from 0 to 100000", length = "a number above 0 and up to 100000";
  // The other numbers in each statement are valid and fit together (a left edge of -4 lies below
  // every right edge tried), so only the number put in can be at fault. New rows need the same
  // care, or the top value would be refused too.
  const Field fields[] = {
      {"finish X", "finish", lap, "100000", "100000.5"},
      {"start X", "start", lap, "100000", "100001"},
      {"checkpoints 1 2 3 4 5 6 X", "checkpoint 7", lap, "100000", "100000.01"},
      {"boost X 24", "'boost' from", lap, "100000", "100001"},
      {"boost 10 X", "'boost' length", length, "100000", "100001"},
      {"boost 10 24 -4 X", "'boost' right edge", "a number from -1000 to 1000", "1000", "1000.5"},
      {"drain X 24 -20 -8", "'drain' from", lap, "100000", "100001"},
      {"drain 10 X -20 -8", "'drain' length", length, "100000", "100001"},
      {"refill X 24", "'refill' from", lap, "100000", "100001"},
      {"refill 10 X", "'refill' length", length, "100000", "100001"},
      {"refill 10 24 X", "'refill' width", length, "100000", "100001"},
      {"jump X 20 100 140", "'jump' at", lap, "100000", "100001"},
      {"jump 1000 X 100 140", "'jump' pad", length, "100000", "100001"},
      {"jump 1000 20 X 140", "'jump' gap", length, "100000", "100001"},
      {"jump 1000 20 100 X", "'jump' landing", length, "100000", "100001"},
      {"straight X", "'straight' length", "a number from 1 to 2000", "2000", "2001"},
      {"straight 10\nright X 90", "'right' radius", "a number from 8 to 2000", "2000", "2000.1"},
      {"heading X", "heading", "a number from -360 to 360", "360", "360.5"},
      {"seed X", "seed", "a whole number from 0 to 4294967295", "4294967295", "4294967296"},
  };
  // This is 10^400, while a double ends near 1.8 * 10^308. Converting it gives no finite value,
  // and the reader must still report the range at the right line.
  const std::string huge = "1" + std::string(400, '0');
  // The quoted text is cut to 40 characters, '1' and 39 zeros. For the negative number the sign
  // counts as one of the 40, which leaves 38 zeros.
  const std::string hugeShown = "'1" + std::string(39, '0') + "...'";
  for (const Field& f : fields) {
    // Works on a copy of the statement, so the row keeps its 'X' for the next call. Only the first
    // 'X' is replaced; the statements are otherwise in small letters, so there is just one.
    auto with = [&](const std::string& number) {
      std::string statement = f.statement;
      statement.replace(statement.find('X'), 1, number);
      return "name A\n" + statement + "\n";
    };
    const int line = f.statement.find('\n') == std::string::npos ? 2 : 3;
    const std::string refused = "hills.track:" + std::to_string(line) + ": " + f.what + " must be " + f.range + ", not ";
    // The first pair spells out its type because the bare braces after it have none of their own
    // to deduce from. Each pair holds the number as written and as the message quotes it.
    for (const auto& [number, shown] : {std::pair<std::string, std::string>{huge, hugeShown},
                                        {"-" + huge, "'-1" + std::string(38, '0') + "...'"},
                                        {f.beyond, "'" + f.beyond + "'"}}) {
      try {
        ParseTrackDescription(with(number), "hills.track");
        ADD_FAILURE() << "accepted: " << with(number);
      } catch (const TrackError& e) {
        EXPECT_EQ(std::string(e.what()), refused + shown) << f.statement;
      }
    }
    // The top of the range is read.
    EXPECT_NO_THROW(ParseTrackDescription(with(f.top) + "straight 100\nright 50 180\n", "hills.track")) << with(f.top);
  }
}

// A message needs only the file from the description and a line from the caller, so a description
// with nothing else filled in will do.
TEST(TrackDescription, MessagesNameTheFileAndLine) {
  TrackDescription d;
  d.file = "tracks/hills.track";
  EXPECT_EQ(TrackMessage(d, 7, "the jump lies beyond the lap"), "tracks/hills.track:7: the jump lies beyond the lap");
}

TEST(TrackDescription, LoadsAFileAndNamesItAsGiven) {
  // Each test that writes files has a folder name of its own, so the cleanup at the end of one
  // cannot remove what another is using.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "track_description_test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "loop.track").string();
  {
    // Binary mode keeps the line ends as written. In text mode Windows would turn "\r\n" into
    // "\r\r\n", and the extra \r would stay in the last word and get it refused. The block closes
    // the stream, so all bytes are in the file before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out << "name Loop\r\nstraight 200 close\r\nright 60 180\r\nstraight 200 close\r\nright 60 180\r\n";
  }
  const TrackDescription d = LoadTrackDescription(path);
  // The path is kept exactly as passed in, not shortened to the file name, because messages begin
  // with it.
  EXPECT_EQ(d.file, path);
  EXPECT_EQ(d.name, "Loop");
  EXPECT_EQ(d.pieces.size(), 4u);
  EXPECT_EQ(d.lastLine, 5);

  {
    // The second text is shorter than the first and must replace it whole; left-over bytes would
    // add statements to the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "name Loop\nlaps 0\n";
  }
  try {
    LoadTrackDescription(path);
    ADD_FAILURE() << "accepted laps 0";
  } catch (const TrackError& e) {
    EXPECT_EQ(std::string(e.what()), path + ":2: laps must be a whole number from 1 to 7, not '0'");
  }
  std::filesystem::remove_all(folder);
}

TEST(TrackDescription, AFileWithoutEndOrBeyondAnyDescriptionIsRefusedBeforeItIsHeld) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "track_description_huge";
  std::filesystem::create_directories(folder);
  const std::string huge = (folder / "huge.track").string();
  // resize_file needs a file that exists, so an empty one is made and closed first.
  std::ofstream(huge, std::ios::binary).close();
  // 2^20 + 1 = 1048577 bytes, one more than 1 MiB, so this checks the limit at its edge. Growing
  // the file by resizing saves writing the data; the added bytes read as zeros.
  std::filesystem::resize_file(huge, (uintmax_t(1) << 20) + 1);
  // The two are refused for different reasons: the first by its size, the second because it is not
  // a regular file. Reading /dev/zero never reaches an end, so a loader that read everything
  // before checking would not return. The text in brackets is part of the expected message and
  // must stay as it is.
  const std::pair<std::string, std::string> cases[] = {
      {huge, huge + ": larger than 1 MiB, more than any track description"},
      {"/dev/zero", "/dev/zero: cannot be read (keine gewöhnliche Datei)"},
  };
  for (const auto& [path, message] : cases) {
    try {
      LoadTrackDescription(path);
      ADD_FAILURE() << "read " << path;
    } catch (const TrackError& e) {
      // Neither message has a line in it, unlike a parser's fault: the file is turned down as a
      // whole before any statement is read.
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(TrackDescription, AFileThatCannotBeReadIsAnErrorWithoutALine) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "track_description_missing";
  std::filesystem::create_directories(folder);
  // One path does not exist, the other exists but is a folder. A check for existence alone would
  // let the second through, and both must end in the same message.
  for (const std::string& path : {(folder / "no such.track").string(), folder.string()}) {
    try {
      LoadTrackDescription(path);
      ADD_FAILURE() << "read " << path;
    } catch (const TrackError& e) {
      // Only the path stands before the text, since there is no line to point to. No reason in
      // brackets follows here, unlike the message for /dev/zero.
      EXPECT_EQ(std::string(e.what()), path + ": cannot be read");
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
