// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/headings.h"

#include <gtest/gtest.h>

#include "app/reading/text/tests/fixture.h"

namespace Reading {
namespace {

using testing::Reader;
using testing::Units;
using Strings = std::vector<std::string>;

// At 124 characters this is over the 101 that the first test below still accepts as a heading. Its
// length alone rules it out, because it starts with a capital like a heading does, so it must stay
// above that limit if it is reworded.
const std::string kBody =
    "This body paragraph is long enough that it can never be taken for a heading, since it runs "
    "well past one hundred characters.";

// The limit is exact: 101 characters pass and 102 fail. Each text is padded with two blanks on
// both sides and tested over the whole range, so 101 capitals pass inside 105 characters, and the
// length must be taken without the outer blanks.
TEST(Headings, WhatCountsAsAHeading) {
  const std::pair<std::string, bool> cases[] = {
      {"Chapter 2", true},          {"chapter two", false}, {"A I", false},
      {"\xC3\x9C" "ber uns", true},  // a capital outside ASCII
      {std::string(102, 'A'), false}, {std::string(101, 'A'), true}, {"Two\rlines", false},
  };
  for (const auto& [text, heading] : cases) {
    Reader r("  " + text + "  ");
    EXPECT_EQ(IsHeading(r.rt, 1, r.rt.ReadEnd), heading) << text;
  }
}

TEST(Headings, ReadingByHeadingSections) {
  const std::string text = "Intro\r\n\r\n" + kBody + "\r\n\r\nSecond Part\r\n\r\n" + kBody;
  Reader r(text);
  // A section runs from its heading up to the next one and takes the body along. The expected
  // pieces leave out the breaks between sections.
  EXPECT_EQ(Units(r.rt, kUnitHeading),
            (Strings{"Intro\r\n\r\n" + kBody, "Second Part\r\n\r\n" + kBody}));
  // Reading offsets count from 1 and find counts from 0, hence the + 1. "Second" is at index 137,
  // so its offset is 138.
  const int32_t second = static_cast<int32_t>(text.find("Second")) + 1;
  EXPECT_EQ(FindPrevHeading(r.rt, second + 20), second);
  EXPECT_EQ(r.rt.FoundUnitBegin, second);
  EXPECT_EQ(FindPrevHeading(r.rt, 3), 1);  // the first paragraph is never tested

  r.rt.ReadingUnitCode = kUnitHeading;
  r.rt.FoundUnitEnd = 0;
  FindNextHeading(r.rt, 2, true);  // "Intro" ends past the offset
  EXPECT_EQ(r.rt.FoundUnitBegin, 1);
  FindNextHeading(r.rt, 10, true);
  EXPECT_EQ(r.rt.FoundUnitBegin, second);
  // This call takes no offset. It goes on from the unit code set above and from the unit the last
  // find left in the reading text, so the order of these calls matters.
  AdvanceHeadingOrHighlight(r.rt, false);
  EXPECT_EQ(r.rt.FoundUnitBegin, r.rt.ReadEnd);  // none further: the end of the text
}

TEST(Headings, WithoutHeadingsTheWholeTextIsOneUnit) {
  Reader r(kBody + "\r\n\r\n" + kBody + "\r\n");
  EXPECT_EQ(Units(r.rt, kUnitHeading), (Strings{kBody + "\r\n\r\n" + kBody}));
}

TEST(Highlights, PassagesInText) {
  Reader r("Plain words then marked words and more marked here.");
  // In text a run is a start counted from 0 and a length in characters. {17, 12} therefore becomes
  // offset 18 with the end at 18 + 12 = 30, one past the passage.
  r.highlights.runs = {{17, 12}, {39, 6}};  // "marked words", "marked"
  EXPECT_EQ(FindNextHighlight(r.rt, 1, false), 18);
  EXPECT_EQ(r.rt.FoundUnitEnd, 30);
  // For highlights the end of a unit is where the next passage begins, here 18, and not where that
  // passage ends.
  EXPECT_EQ(FindEndOfUnit(r.rt, 1, kUnitHighlight, true), 18);
  r.rt.ReadingUnitCode = kUnitHighlight;
  AdvanceHeadingOrHighlight(r.rt, false);
  EXPECT_EQ(r.rt.FoundUnitBegin, 40);
  EXPECT_EQ(r.rt.FoundUnitEnd, 46);
  AdvanceHeadingOrHighlight(r.rt, false);  // no further passage: the end of the text
  EXPECT_EQ(r.rt.FoundUnitBegin, r.rt.ReadEnd);
  EXPECT_EQ(r.rt.FoundUnitEnd, r.rt.ReadEnd);
  EXPECT_EQ(FindPrevHighlight(r.rt, 39), 18);
  EXPECT_EQ(r.rt.FoundUnitEnd, 30);
}

TEST(Highlights, PassagesOnAnImagePage) {
  Reader r;
  r.layer.AddLine({"one", "two", "three"}, 100, 100, 30);
  r.layer.AddLine({"four", "five"}, 100, 140, 30);
  r.UsePage();  // "one two three\r\nfour five"
  // On an image page a run is a word number counted from 1 and a number of words, so {2, 3} starts
  // at "two", which is offset 5 of the text.
  r.highlights.runs = {{2, 3}};  // two three four
  EXPECT_EQ(FindNextHighlight(r.rt, 1, false), 5);
  EXPECT_EQ(r.rt.FoundUnitEnd, 20);  // the blank after "four"
  EXPECT_EQ(FindPrevHighlight(r.rt, 22), 5);
  EXPECT_EQ(r.rt.FoundUnitEnd, 21);  // the word after the passage
  r.highlights.runs.clear();
  EXPECT_EQ(FindNextHighlight(r.rt, 1, false), r.rt.ReadEnd);
  // With no passage the two directions answer differently: forward gives ReadEnd, backward gives
  // -1.
  EXPECT_EQ(FindPrevHighlight(r.rt, 1), -1);
}

TEST(LanguageRuns, ARunNeverCrossesAChangeOfLanguage) {
  const std::string english = "This is English text. It goes on.";
  const std::string french = "Ceci est du texte. Encore.";
  Reader r(english + " " + french);
  EXPECT_EQ(NextLanguageChange(r.rt, 1), kNoPosition);
  r.languages.changes = {static_cast<int32_t>(english.size()) + 1};
  // Both languages hold two sentences, yet each comes back as one unit, so a sentence end does not
  // close a run.
  EXPECT_EQ(Units(r.rt, kUnitLanguageRun), (Strings{english, french}));
}

TEST(LanguageRuns, OnAnImagePageByWord) {
  Reader r;
  r.layer.AddLine({"Hello", "there"}, 100, 100, 30);
  r.layer.AddLine({"Bonjour", "toi"}, 100, 140, 30);
  r.UsePage();
  // Here the change is given as a word number. Word 3 is "Bonjour", which begins at offset 14,
  // after "Hello there" (11 characters) and a two-character break.
  r.languages.changes = {3};
  EXPECT_EQ(NextLanguageChange(r.rt, 1), 14);
  EXPECT_EQ(Units(r.rt, kUnitLanguageRun), (Strings{"Hello there", "Bonjour toi"}));
}

}  // namespace
}  // namespace Reading
