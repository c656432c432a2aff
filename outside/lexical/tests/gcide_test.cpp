// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/gcide.h"

#include <gtest/gtest.h>

namespace zt::lexical {
namespace {

// Checks how the text of a GCIDE entry becomes headword, marked headword, part of speech,
// inflected forms, head text and paragraphs. The tests hand literal entry text to ParseGcideEntry
// and compare the fields; the escape test calls GcideText directly on short strings. No installed
// dictionary is needed.
TEST(GcideEntry, HeadsGiveHeadwordAccentsPartOfSpeechAndForms) {
  struct Case {
    const char* text;
    const char* headword;
    const char* marked;
    const char* pos;
    std::vector<std::string> forms;
  };
  // In the marked word * becomes ·, " becomes “ and ` becomes ”, so Ex*per"i*ment gives
  // Ex·per“i·ment. Forms come from the braces of plurals, spellings and verb parts: {Origin} and
  // {Experience} are cross-references and stay out, and {Run}, given twice, is listed once.
  const Case cases[] = {
      {"Pony \\Po\"ny\\, n.; pl. {Ponies}. [Written also {poney}.] [Gael.\n   ponaidh.]\n"
       "   1. A small horse.\n      [1913 Webster]\n",
       "Pony", "Po“ny", "n.", {"Ponies", "poney"}},
      {"Run \\Run\\ (r[u^]n), v. i. [imp. {Ran} (r[a^]n) or {Run}; p. p.\n"
       "   {Run}; p. pr. & vb. n. {Running}.] [OE. rinnen, rennen (cf. {Origin}).]\n"
       "   1. To move swiftly.\n",
       "Run", "Run", "v. i.", {"Ran", "Run", "Running"}},
      {"Experiment \\Ex*per\"i*ment\\, n. [L. experimentum. See {Experience}.]\n   1. A trial.\n",
       "Experiment", "Ex·per“i·ment", "n.", {}},
      {"Cooperate \\Co*op\"er*ate`\\, v. i.\n   To act jointly.\n", "Cooperate", "Co·op“er·ate”",
       "v. i.", {}},
      {"Ran \\Ran\\ (r[a^]n),\n   imp. of {Run}.\n   [1913 Webster]\n", "Ran", "Ran", "imp.", {}},
      {"Na[i^]ve \\Na*[i^]ve\"\\, a.\n   Artless.\n", "Naive", "Na·ĭve“", "a.", {}},
  };
  // The headword column only labels failures here: the last row says Naive, while the parser keeps
  // the accent, as the check after the loop shows.
  for (const Case& c : cases) {
    const GcideEntry e = ParseGcideEntry(c.text);
    EXPECT_EQ(e.marked, c.marked) << c.headword;
    EXPECT_EQ(e.partOfSpeech, c.pos) << c.headword;
    EXPECT_EQ(e.forms, c.forms) << c.headword;
  }
  EXPECT_EQ(ParseGcideEntry(cases[0].text).headword, "Pony");
  EXPECT_EQ(ParseGcideEntry("Na[i^]ve \\Na*[i^]ve\"\\, a.\n").headword, "Naĭve");
}

TEST(GcideEntry, ParagraphsLoseTheDictionarysMarkupAndSourceNotes) {
  const GcideEntry e = ParseGcideEntry(
      "Cat \\Cat\\ (k[a^]t), n. [AS. cat.]\n"
      "   1. (Zool.) Any animal of the family {Felidae}; as, the\n"
      "      domestic cat.\n"
      "      [1913 Webster +PJC]\n"
      "\n"
      "            A harmless necessary cat.             --Shak.\n"
      "      [1913 Webster]\n");
  // The [1913 Webster] lines and the blank line make no paragraphs of their own, and wrapped lines
  // and runs of spaces close up to one space.
  ASSERT_EQ(e.paragraphs.size(), 2u);
  EXPECT_EQ(e.paragraphs[0].text, "1. (Zool.) Any animal of the family Felidae; as, the domestic cat.");
  EXPECT_FALSE(e.paragraphs[0].quotation);
  EXPECT_EQ(e.paragraphs[1].text, "A harmless necessary cat. --Shak.");
  EXPECT_TRUE(e.paragraphs[1].quotation);
  // The marked word, the pronunciation and n. are taken out of the head, which leaves the
  // etymology.
  EXPECT_EQ(e.head, "[AS. cat.]");
}

TEST(GcideEntry, EscapesBecomeLetters) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Brackets that are no known escape, or that never close, stay as typed; braces fall away.
  for (Case c : {Case{"k[a^]t", "kăt"}, Case{"r[=a]n", "rān"}, Case{"k[\"o]ttr", "köttr"},
                 Case{"f[ae]ces", "fæces"}, Case{"[root]11", "√11"}, Case{"[Obs.]", "[Obs.]"},
                 Case{"open [unknown] bracket", "open [unknown] bracket"},
                 Case{"unclosed [a^", "unclosed [a^"}, Case{"{Kitten}", "Kitten"}}) {
    EXPECT_EQ(GcideText(c.in), c.out) << c.in;
  }
}

TEST(GcideEntry, OtherDictdEntriesReadAsHeadwordAndParagraphs) {
  // Without a word between backslashes the whole first line is the headword, and a blank line
  // parts the paragraphs.
  const GcideEntry e = ParseGcideEntry("chat /ʃa/\n  cat\n\n  a second sense\n");
  EXPECT_EQ(e.headword, "chat /ʃa/");
  EXPECT_TRUE(e.marked.empty());
  ASSERT_EQ(e.paragraphs.size(), 2u);
  EXPECT_EQ(e.paragraphs[0].text, "cat");
}

TEST(GcideEntry, DamagedTextNeverCrashes) {
  // Each text breaks off inside a construct or has nothing in it; returning at all is the pass.
  for (const char* text : {"", "\\", "\\\\", "x \\unclosed", "{", "[", "]]]", "\n\n\n",
                           "a \\b\\ (c", "a \\b\\, n.; pl. {", "a \\b\\, [imp. {x"}) {
    const GcideEntry e = ParseGcideEntry(text);
    (void)e;
  }
}

}  // namespace
}  // namespace zt::lexical
