// The track author's page, docs/tracks.md, against the reader: every word the
// reader's table knows is on the page, each statement in a section of its own
// that states every range of its numbers and holds an example the reader takes,
// and the page's whole example builds into a track; the fuzz dictionary holds
// every word as well.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "datagen/track_build.h"
#include "datagen/track_description.h"
#include "platform/whole_file.h"

namespace {

std::string ThePage() {
  std::string text, why;
  const ReadOutcome outcome = ReadWholeFile(PLINOR_SOURCE_DIR "/docs/tracks.md", text, why, size_t(1) << 20);
  EXPECT_EQ(outcome, ReadOutcome::Read) << why;
  return text;
}

// The text under a heading line, up to the next heading of any level; empty when
// the page has no such heading.
std::string Section(const std::string& page, const std::string& heading) {
  const std::string line = heading + "\n";
  size_t at = page.rfind(line, 0) == 0 ? 0 : page.find("\n" + line);
  if (at == std::string::npos) return {};
  at = page.find('\n', at + 1) + 1;
  const size_t end = page.find("\n##", at);
  return page.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The first ```text block of a text, without its fences; empty when it has none.
std::string FirstExample(const std::string& text) {
  const std::string open = "```text\n";
  const size_t at = text.find(open);
  if (at == std::string::npos) return {};
  const size_t from = at + open.size();
  const size_t end = text.find("```", from);
  return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

std::string WordSection(const std::string& page, std::string_view word) {
  return Section(page, "### `" + std::string(word) + "`");
}

// A description around one statement's example, so that the reader takes it on
// its own: a name and two pieces, which the example may add to.
std::string AroundExample(std::string_view word, const std::string& example) {
  const std::string pieces = "straight 100\nright 100 180\n";
  return (word == "name" ? pieces : "name Page\n" + pieces) + example;
}

// What the page lacks that the reader's table has, one line each; empty when
// the page names every word and states every range.
std::vector<std::string> PageFaults(const std::string& page) {
  std::vector<std::string> faults;
  for (const TrackWord& w : TrackWords()) {
    const std::string word(w.word);
    if (page.find("`" + word) == std::string::npos) faults.push_back(word + ": not named");
    if (w.kind != TrackWord::Kind::Statement) continue;
    const std::string section = WordSection(page, w.word);
    if (section.empty()) {
      faults.push_back(word + ": no section of its own");
      continue;
    }
    // Its words as one line: a range may wrap where the page's lines do.
    std::string flowing = section;
    for (char& c : flowing)
      if (c == '\n') c = ' ';
    for (const TrackRange& range : w.numbers) {
      if (flowing.find(range.Span()) == std::string::npos) faults.push_back(word + ": no range " + range.Span());
      if (range.whole && flowing.find("whole number") == std::string::npos) {
        faults.push_back(word + ": not said to be a whole number");
      }
    }
    const std::string example = FirstExample(section);
    if (example.rfind(word + " ", 0) != 0) faults.push_back(word + ": no example line that begins with it");
  }
  return faults;
}

TEST(TrackPage, NamesEveryWordOfTheReaderAndStatesEveryRange) {
  const std::vector<std::string> faults = PageFaults(ThePage());
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// The check itself: a page that lost a word, a range, a whole number's word or
// an example is told, naming the word.
TEST(TrackPage, APageThatDriftedFromTheReaderIsTold) {
  const std::string page = ThePage();
  struct Case {
    const char* what;
    std::string from, to;  // the page's text and what it becomes
    const char* fault;
  };
  const Case cases[] = {
      {"a section gone", "### `lakes`", "### lakes", "lakes: no section of its own"},
      {"a range changed", "a whole number from 1 to 7", "a whole number from 1 to 8", "laps: no range 1 to 7"},
      {"a length's range changed", "each above 0 and up to 100000", "each above 1 and up to 100000",
       "jump: no range above 0 and up to 100000"},
      {"a whole number said to be any", "a\nwhole number from 0 to 100", "a\nnumber from 0 to 100",
       "sky: not said to be a whole number"},
      {"an example gone", "```text\nheading 90\n```", "", "heading: no example line that begins with it"},
      {"a value gone", "`meadow`, `desert`, `snow` or `night`", "`meadow`, `desert` or `snow`", "night: not named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string drifted = page;
    const size_t at = drifted.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    drifted.replace(at, c.from.size(), c.to);
    bool told = false;
    for (const std::string& f : PageFaults(drifted)) told = told || f == c.fault;
    EXPECT_TRUE(told) << c.fault;
  }
}

TEST(TrackPage, EveryStatementsExampleIsReadAsThePageSays) {
  const std::string page = ThePage();
  for (const TrackWord& w : TrackWords()) {
    if (w.kind != TrackWord::Kind::Statement) continue;
    SCOPED_TRACE(std::string(w.word));
    const std::string example = FirstExample(WordSection(page, w.word));
    ASSERT_FALSE(example.empty());
    const std::string text = AroundExample(w.word, example);
    EXPECT_NO_THROW(ParseTrackDescription(text, "page.track")) << text;
  }
  // The examples land where the page says: two spot checks of values and defaults.
  const TrackDescription sky = ParseTrackDescription(AroundExample("sky", FirstExample(WordSection(page, "sky"))), "p");
  EXPECT_EQ(sky.time, TimeOfDay::Evening);
  EXPECT_EQ(sky.clouds, 20);
  const TrackDescription boost =
      ParseTrackDescription(AroundExample("boost", FirstExample(WordSection(page, "boost"))), "p");
  ASSERT_EQ(boost.boosts.size(), 2u);
  EXPECT_EQ(boost.boosts[0].left, -12);  // the default edges the page gives
  EXPECT_EQ(boost.boosts[0].right, 12);
}

// The track builder's fuzz target is given the words to try from its
// dictionary, which must hold each of them too.
TEST(TrackPage, TheFuzzDictionaryHoldsEveryWord) {
  std::string dictionary, why;
  ASSERT_EQ(ReadWholeFile(PLINOR_SOURCE_DIR "/fuzz/track_layout.dict", dictionary, why, size_t(1) << 20), ReadOutcome::Read)
      << why;
  for (const TrackWord& w : TrackWords()) {
    const std::string entry = "=\"" + std::string(w.word) + "\"\n";
    EXPECT_NE(dictionary.find(entry), std::string::npos) << w.word;
  }
}

TEST(TrackPage, ThePagesExampleBuildsIntoATrack) {
  const std::string example = FirstExample(Section(ThePage(), "## An example"));
  ASSERT_FALSE(example.empty());
  const BuiltTrack track = BuildTrack(ParseTrackDescription(example, "box.track"));
  EXPECT_EQ(track.Name(), "Box");
  EXPECT_EQ(track.lapCount, 3);  // laps 4: the settings' count is one fewer, as the page says
  EXPECT_EQ(track.description.jumps.size(), 1u);
  EXPECT_EQ(track.description.boosts.size(), 1u);
  EXPECT_FALSE(track.line.empty());
}

TEST(TrackPage, TheFigureEightOfCrossingsBuildsWithOneCrossing) {
  const std::string example = FirstExample(Section(ThePage(), "## Crossings"));
  ASSERT_FALSE(example.empty());
  const BuiltTrack track = BuildTrack(ParseTrackDescription(example, "eight.track"));
  EXPECT_EQ(track.Name(), "Eight");
  ASSERT_EQ(track.layout.crossings.size(), 1u);
  EXPECT_NEAR(track.layout.crossings[0].degrees, 90, 0.5);
}

}  // namespace
