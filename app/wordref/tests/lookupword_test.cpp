// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/lookupword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// Runs the text helpers behind a word lookup through tables of inputs and expected results, with
// no window or stored data involved. One group turns a selection, a caret position or a list of
// page words into the word to look up; the others build font tags and thesaurus text, map
// dictionary numbers to languages, and test or rewrite small strings. The loops use EXPECT, so a
// failing row is reported with its input and the rows after it still run.
TEST(CleanLookupWord, SelectionsAndTypedTextBecomeTheLookupWord) {
  struct Case {
    // A std::string rather than a char pointer, because one row holds an embedded NUL that would
    // end a C string after "a".
    std::string text;
    bool wildcards;
    std::string word;
  };
  // A tab or a NUL ends the word, while a no-break space becomes an ordinary blank inside it. The
  // result stops at 40 characters: 44 letters a followed by "bcd" come back as 40 letters a. The
  // no-break space row is written as two literals because the f of "food" is a hex digit and would
  // be read as part of the escape before it.
  const Case cases[] = {
      {"  ...running,\r\n", false, "running"},
      {"co-\r\noperate", false, "cooperate"},     // hyphenated across lines
      {"co\xC2\xAC\r\noperate", false, "cooperate"},  // the line-end hyphen mark
      {"well-", false, "well-"},
      {"42", false, ""},
      {"ab\tcd", false, "ab"},
      {"fr?g*", true, "fr?g*"},
      {"*ing", true, "ing"},
      {"fr?g*", false, "fr?g"},
      {"fast\xC2\xA0" "food!", false, "fast food"},  // no-break space
      {std::string(44, 'a').append("bcd"), false, std::string(40, 'a')},
      {"Ελλάδα;", false, "Ελλάδα"},  // letters of other scripts count
      {"«»—…", false, ""},
      {std::string(10000, 'x'), false, std::string(40, 'x')},
      {"", false, ""},
      {std::string("a\0b", 3), false, "ab"},
  };
  // Only the first 20 bytes go into the failure message, which keeps the 10000-letter row
  // readable.
  for (const Case& c : cases) EXPECT_EQ(CleanLookupWord(c.text, c.wildcards), c.word) << c.text.substr(0, 20);
}

TEST(WordAtCaret, TheCaretFindsItsWord) {
  struct Case {
    const char* text;
    // Counts the characters before the caret, so 0 stands in front of the first one.
    int32_t caret;
    const char* word;
  };
  // In "the little cat" the l is character 4, so caret 6 is inside "little" and caret 10 directly
  // behind its e. The expected text is the raw range: a hyphen and line break stay in it, and
  // joining the halves is left to CleanLookupWord.
  const Case cases[] = {
      {"the little cat", 6, "little"},   // inside a word
      {"the little cat", 10, "little"},  // just after it, a blank after it
      {"a cat", 1, "a"},                 // a one-letter word at the start
      {"the cat", 0, "the"},
      {"the cat", 7, "cat"},             // at the end
      {"the  cat", 4, "cat"},            // on blanks: the next word
      {"coop-\r\nerate now", 2, "coop-\r\nerate"},  // across a hyphenated line end
      {"end-\r\n", 1, "end-\r\n"},
      {"   ", 1, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    // Decoded to one element per character, so that start and length can index the text directly
    // instead of counting UTF-8 bytes.
    const std::u32string text = zt::text::Decode(c.text);
    const TextRange r = WordAtCaret(text, c.caret);
    // An empty range must still start within the text: substr accepts a start equal to the size
    // but throws beyond it.
    EXPECT_EQ(zt::text::Encode(text.substr(static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.length))),
              c.word)
        << c.text << " @" << c.caret;
  }
}

TEST(JoinPageWords, SelectedPageWordsReadAsTheyStand) {
  struct Case {
    std::vector<std::string> words;
    const char* joined;
  };
  // Words are joined with one blank, and empty words add none. A hyphen at the end of a word joins
  // it to the next without a blank, and whether the hyphen itself stays depends on the letter
  // before it.
  const Case cases[] = {
      {{"Rivers", "carry", "water"}, "Rivers carry water"},
      {{"ri-", "vers"}, "rivers"},     // broken at a line end after a small letter
      {{"UK-", "wide"}, "UK-wide"},    // a hyphen after a capital stays
      {{"co\xC2\xAC", "op"}, "coop"},  // the not sign stands for the hyphen
      {{"", "water", ""}, "water"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPageWords(c.words), c.joined) << c.joined;
}

TEST(LookupWord, FontTagsFollowTheFontSize) {
  struct Case {
    int size;
    const char* end;
  };
  // Sizes 18 and 22 share tag size 5. The sizes 9 and 73 have no step of their own and get 3, the
  // same as 12, not that of the nearest size.
  for (Case c : {Case{8, "1>"}, Case{10, "2>"}, Case{12, "3>"}, Case{16, "4>"}, Case{18, "5>"},
                 Case{22, "5>"}, Case{24, "6>"}, Case{72, "7>"}, Case{73, "3>"}, Case{9, "3>"}}) {
    EXPECT_EQ(DictionaryFontTag("Arial", c.size), std::string("<font face = \"Arial\" size=") + c.end) << c.size;
  }
  // Quotes in the font name come out as entities, so the name cannot end the face attribute early.
  EXPECT_EQ(DictionaryFontTag("A\" onload=\"x", 18), "<font face = \"A&quot; onload=&quot;x\" size=5>");
}

TEST(LookupWord, ThesaurusPageLayout) {
  EXPECT_EQ(SynonymsPageText("pony", {{"(noun) a small horse", {"Equus caballus"}}}),
            "There are entries for one definition of the word 'pony'.\n\n"
            "Definition 1:  (noun) a small horse\n        Equus caballus");
  // The count is spelled out for one definition and a numeral for more. Each synonym takes its own
  // line, indented by eight blanks, and a definition without synonyms ends the text with no line
  // break after it.
  EXPECT_EQ(SynonymsPageText("fast", {{"quick", {"speedy", "rapid"}}, {"abstain", {}}}),
            "There are entries for 2 definitions of the word 'fast'.\n\n"
            "Definition 1:  quick\n        speedy\n        rapid\n\n"
            "Definition 2:  abstain");
}

TEST(LookupWord, DictionaryLanguagesAndKeys) {
  struct Case {
    int16_t number;
    int32_t entry, definition;
    bool listed;
  };
  // The entry language and the definition language can differ: 12 goes from 12 to 9, and 17 the
  // other way round. Numbers 48 and 95 still answer 9 and 9, so only the listed flag tells them
  // from a number such as 0.
  for (Case c : {Case{0, 9, 9, true}, Case{-3, 9, 9, true}, Case{12, 12, 9, true}, Case{17, 9, 12, true},
                 Case{50, 19, 19, true}, Case{51, 19, 19, true}, Case{58, 12, 12, true},
                 Case{64, 9, 12, true}, Case{48, 9, 9, false}, Case{95, 9, 9, false}}) {
    const DictionaryLanguages l = LanguagesOf(c.number);
    EXPECT_EQ(l.entry, c.entry) << c.number;
    EXPECT_EQ(l.definition, c.definition) << c.number;
    EXPECT_EQ(l.listed, c.listed) << c.number;
  }
  // The results match the low ten bits of the language identifier: 1036 is 1024 + 12 and 2057 is
  // 2048 + 9. For 1049 those bits give 25, which has no slot here and falls back to 9.
  EXPECT_EQ(DictionaryLanguageSlot(1036), 12);
  EXPECT_EQ(DictionaryLanguageSlot(2057), 9);
  EXPECT_EQ(DictionaryLanguageSlot(1049), 9);  // Russian: the English choice
  EXPECT_EQ(LexicalDataFile("/shared/", 1031), "/shared/lexical-de");
  EXPECT_EQ(LexicalDataFile("/shared", 9), "/shared/lexical-en");
  // The key is the last folder name with its case kept. A trailing slash is ignored, and both
  // kinds of slash separate folders.
  EXPECT_EQ(DictionaryKeyOf("/data/Common Files/WordNet/"), "WordNet");
  EXPECT_EQ(DictionaryKeyOf("C:\\Dicts\\GCIDE"), "GCIDE");
}

TEST(LookupWord, SmallTextTests) {
  // Despite the name, the middle dots go as well as the quote marks.
  EXPECT_EQ(StripQuoteChars("Ex·per“i·ment”"), "Experiment");
  EXPECT_EQ(QuotesToMiddleDots("ex·per“i·ment"), "ex·per·i·ment");
  EXPECT_TRUE(IsPunctuationToken(""));
  EXPECT_TRUE(IsPunctuationToken(";, "));
  EXPECT_FALSE(IsPunctuationToken("("));
  EXPECT_FALSE(IsPunctuationToken("1"));
  EXPECT_TRUE(IsLetterWithPeriod("n."));
  EXPECT_FALSE(IsLetterWithPeriod("n.."));
  // The capital abbreviation with its period is turned into a word, "NONE" gives nothing, and the
  // lower-case "adj" passes through as it is.
  EXPECT_EQ(PartOfSpeechWord("ADJ."), "adjective");
  EXPECT_EQ(PartOfSpeechWord("NONE"), "");
  EXPECT_EQ(PartOfSpeechWord("adj"), "adj");
  EXPECT_EQ(EnlargedSize(18), 22);  // 22.5 to the even integer
  EXPECT_EQ(EnlargedSize(14), 18);  // 17.5
  EXPECT_TRUE(IsClosingPunctuation('}'));
  EXPECT_FALSE(IsClosingPunctuation('('));
  EXPECT_TRUE(HasWildcards("ca?"));
  EXPECT_FALSE(HasWildcards("cat"));
}

}  // namespace
}  // namespace LexicalModule
