// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/pagetext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/text.h"

namespace Extraction {
namespace {

// A page of lines (words split at blanks; "#" starts a note word, "!" a
// hidden note's), 40 pixels apart unless bottoms are given, with its
// reading text laid out as the reading engine lays it out (words joined
// by a blank, lines by CR LF) and a paragraph ending after each line in
// breaks and after the last.
PageTextLayer Page(const std::vector<std::string>& lines, const std::set<int>& breaks = {},
                   std::vector<int32_t> bottoms = {}) {
  PageTextLayer p;
  int32_t offset = 0;  // the reading text's length so far
  for (std::size_t n = 0; n < lines.size(); ++n) {
    PageTextLine line;
    line.firstWord = static_cast<int32_t>(p.words.size()) + 1;
    line.bottom = n < bottoms.size() ? bottoms[n] : 100 + 40 * static_cast<int32_t>(n);
    std::size_t at = 0;
    const std::string& text = lines[n];
    while (at < text.size()) {
      std::size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(at, end - at);
      at = end + 1;
      if (word.empty()) continue;
      PageTextWord w;
      if (word[0] == '#' || word[0] == '!') {
        w.note = true;
        w.hiddenNote = word[0] == '!';
        word.erase(0, 1);
      }
      w.text = word;
      p.words.push_back(w);
      p.wordStarts.push_back(offset + 1);
      offset += static_cast<int32_t>(zt::text::Length(word)) + 1;
      ++line.numWords;
    }
    if (line.numWords > 0) --offset;
    const bool last = n + 1 == lines.size();
    if (last || breaks.count(static_cast<int>(n) + 1)) p.paragraphEnds.push_back(offset);
    if (!last) offset += 2;
    p.lines.push_back(line);
  }
  p.readingLength = offset;
  return p;
}

PageTextChoice Choice(bool lineBreaks = false) {
  PageTextChoice c;
  c.copyLineBreaks = lineBreaks;
  return c;
}

TEST(PageTextTest, LinesOfAParagraphFlowTogetherAndBrokenWordsJoin) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::set<int> breaks;
    std::string want;
  } cases[] = {
      {"one paragraph", {"Rocks change", "form over time."}, {}, "Rocks change form over time. \r\n"},
      {"a paragraph end inside the page",
       {"Rocks change", "form.", "Magma cools."},
       {2},
       "Rocks change form. \r\nMagma cools. \r\n"},
      {"a hyphen after a lower-case letter", {"a long exam-", "ple here"}, {}, "a long example here \r\n"},
      {"a compound", {"the X-", "Ray shows"}, {}, "the X-Ray shows \r\n"},
      {"a lone hyphen", {"this -", "that"}, {}, "this -that \r\n"},
      {"a soft hyphen", {"a long exam\xC2\xAD", "ple"}, {}, "a long example \r\n"},
      {"a soft hyphen after a capital", {"UNES\xC2\xAD", "CO"}, {}, "UNESCO \r\n"},
      {"an em dash", {"time \xE2\x80\x94", "then"}, {}, "time \xE2\x80\x94 then \r\n"},
      {"an en dash on the word", {"pages 1\xE2\x80\x93", "9"}, {}, "pages 1\xE2\x80\x93 9 \r\n"},
      {"a hyphen inside a line", {"well-known", "facts"}, {}, "well-known facts \r\n"},
      {"Cyrillic, lower case", {"\xD0\xBF\xD1\x80\xD0\xB8-", "\xD0\xBC\xD0\xB5\xD1\x80"}, {},
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 \r\n"},
      {"Greek, a capital", {"\xCE\x91-", "\xCE\x92"}, {}, "\xCE\x91-\xCE\x92 \r\n"},
      {"Hebrew has no case", {"\xD7\xA9\xD7\x9C-", "\xD7\x95\xD7\x9D"}, {},
       "\xD7\xA9\xD7\x9C-\xD7\x95\xD7\x9D \r\n"},
      // A break follows: the word's halves cannot meet, so its hyphen stays.
      {"the page's last line", {"a long", "exam-"}, {}, "a long exam- \r\n"},
      {"a paragraph's last line", {"an exam-", "Then"}, {1}, "an exam- \r\nThen \r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextFromPage(Page(c.lines, c.breaks), Choice()), c.want) << c.what;
}

TEST(PageTextTest, WithoutAParagraphTableLinesFlowAndPagesJoin) {
  PageTextLayer p = Page({"a long exam-", "ple in the end-"});
  p.paragraphEnds.clear();
  // The next page's first word carries on the last one.
  EXPECT_EQ(TextFromPage(p, Choice()), "a long example in the end");
}

TEST(PageTextTest, CopiedLineBreaksKeepThePagesLines) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<int32_t> bottoms;
    std::string want;
  } cases[] = {
      {"lines one below the other", {"exam-", "ple text"}, {100, 140}, "exam-\r\nple text\r\n"},
      {"side by side within 10 pixels", {"left", "right", "below"}, {100, 110, 150}, "left right\r\nbelow\r\n"},
      {"11 pixels apart", {"left", "right"}, {100, 111}, "left\r\nright\r\n"},
      {"a line of notes left out", {"top", "#note", "bottom"}, {100, 140, 180}, "top\r\n\r\nbottom\r\n"},
  };
  for (const Case& c : cases) {
    PageTextChoice choice = Choice(true);
    choice.includeNotes = false;
    EXPECT_EQ(TextFromPage(Page(c.lines, {}, c.bottoms), choice), c.want) << c.what;
  }
}

TEST(PageTextTest, NotesAndRegionsAsChosen) {
  PageTextLayer p = Page({"main text", "#sticky #words", "more !hidden", "side note"}, {1, 2, 3});
  p.firstSecondaryLine = 4;
  struct Case {
    bool notes, secondary, primary;
    std::string want;
  } cases[] = {
      {true, true, true, "main text \r\nsticky words \r\nmore hidden \r\nside note \r\n"},
      // A hidden note's words stand for the page's own.
      {false, true, true, "main text \r\n\r\nmore hidden \r\nside note \r\n"},
      {true, false, true, "main text \r\nsticky words \r\nmore hidden \r\n"},
      {true, true, false, "side note \r\n"},
      {true, false, false, ""},
  };
  for (const Case& c : cases) {
    PageTextChoice choice;
    choice.includeNotes = c.notes;
    choice.includeSecondary = c.secondary;
    choice.includePrimary = c.primary;
    EXPECT_EQ(TextFromPage(p, choice), c.want) << c.notes << c.secondary << c.primary;
  }
  // Without a secondary region there is no secondary text to take.
  p.firstSecondaryLine = 0;
  PageTextChoice secondaryOnly;
  secondaryOnly.includePrimary = false;
  EXPECT_EQ(TextFromPage(p, secondaryOnly), "");
}

TEST(PageTextTest, AWordRange) {
  const PageTextLayer p = Page({"one two three", "four five"});
  struct Case {
    int32_t first, last;
    bool lineBreaks;
    std::string want;
  } cases[] = {
      {2, 2, false, "two "},        // one word: no paragraph test
      {2, 3, false, "two three "},  // the range ends a line: a space
      {3, 4, false, "three four "},
      {1, 4, true, "one two three\r\nfour "},  // ends inside a line
      {1, 5, true, "one two three\r\nfour five\r\n"},
      {4, 5, true, "four five "},  // no earlier line had its end
      {7, 9, false, ""},
  };
  for (const Case& c : cases) {
    PageTextChoice choice = Choice(c.lineBreaks);
    choice.firstWord = c.first;
    choice.lastWord = c.last;
    EXPECT_EQ(TextFromPage(p, choice), c.want) << c.first << ".." << c.last;
  }
}

TEST(PageTextTest, BlanksAndNulsInAWord) {
  const PageTextLayer p = Page({std::string("a\xC2\xA0") + "b", std::string("c\0d", 3)});
  EXPECT_EQ(TextFromPage(p, Choice(true)), "a b\r\nc\xC2\xB7" "d\r\n");
}

}  // namespace
}  // namespace Extraction
