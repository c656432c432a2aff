// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/iprcontrol.h"
#include "outside/spelling/userdictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkdir

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"

namespace IPRLib {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// A small dictionary of our own, so the cases do not depend on a word
// list's edition.
std::string SmallLexicon(const std::string& encoding = "UTF-8") {
  // The word file and its affix file share a base name in one directory, which is how an engine
  // given the .dic path can find the .aff beside it.
  const std::string dir = MakeTempDir("lex");
  WriteFile(dir + "/xx_XX.aff", "SET " + encoding + "\nTRY esianrtolcdugmphbyfvkw\n");
  // The leading 7 is the entry count hunspell expects, and seven words follow. "etc." is stored
  // with its full stop and "etc" is absent, so the cases can tell the two apart.
  std::string words = "7\nword\nwell\nknown\nexample\netc.\ndon't\ncafé\n";
  // Windows-1252 and ISO 8859-1 both write "é" as the single byte E9, so these bytes fit an affix
  // file that says ISO8859-1.
  if (encoding != "UTF-8") words = zt::text::ToCp1252(words);
  WriteFile(dir + "/xx_XX.dic", words);
  return dir + "/xx_XX.dic";
}

// CheckWord leaves its verdict in the engine and CheckResult reads it back, so the two calls
// belong together in this order. Any verdict other than kCorrect comes out as false.
bool Correct(IPRControl& engine, const std::string& word) {
  engine.CheckWord(word);
  return engine.CheckResult() == kCorrect;
}

// Punctuation around a word must not count against it: "(word)." is judged as "word". The final
// stop cannot simply be cut off, though, since "etc." is right and "etc" is wrong. Text with
// nothing to look up, such as "", "--" or "1234", is correct, and "wellknown" fails although both
// halves are listed.
TEST(IPRControl, CleansAWordBeforeItIsChecked) {
  IPRControl engine;
  engine.OpenLexicon(1033, SmallLexicon());
  struct Case {
    const char* text;
    bool correct;
  } cases[] = {
      {"word", true},     {"word,", true},   {"(word).", true}, {"\"word\"", true},
      {"wrod", false},    {"wrod,", false},  {"etc.", true},    {"etc", false},
      {"don't", true},    {"café", true},    {"cafe", false},   {"", true},
      {"--", true},       {"1234", true},    {"Word", true},    {"wellknown", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Correct(engine, c.text), c.correct) << c.text;
}

// Callers pass UTF-8 and get UTF-8 back whatever the lexicon's encoding. "cafè" can be written in
// ISO 8859-1 but is not listed, so it fails as an ordinary unknown word, while the Japanese text
// has no form in that encoding at all.
TEST(IPRControl, DictionaryInAnEightBitEncodingTakesUtf8) {
  IPRControl engine;
  engine.OpenLexicon(1033, SmallLexicon("ISO8859-1"));
  EXPECT_TRUE(Correct(engine, "café"));
  EXPECT_FALSE(Correct(engine, "cafè"));
  EXPECT_FALSE(Correct(engine, "日本"));  // not in the encoding: misspelled, no failure
  engine.CheckWord("cafe");
  // The whole list is compared, so the suggestion must come back as UTF-8 and not as the lexicon's
  // single byte for "é".
  EXPECT_EQ(engine.Suggestions(), std::vector<std::string>{"café"});
}

// Suggestions takes no word, so it answers for the engine's latest CheckWord. The correct "word"
// must therefore replace the suggestions of "exampel" with an empty list.
TEST(IPRControl, SuggestionsAreOfTheLastCheckedWord) {
  IPRControl engine;
  engine.OpenLexicon(1033, SmallLexicon());
  engine.CheckWord("exampel");
  const std::vector<std::string> s = engine.Suggestions();
  // An assertion rather than an expectation, because front() on an empty vector is undefined.
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), "example");
  engine.CheckWord("word");
  EXPECT_TRUE(engine.Suggestions().empty());
}

// Joined words are judged part by part, so "word/wrod" fails on its second half. Addresses and
// paths pass as a whole, though "usr" and "share" are not in the lexicon. Near misses must still
// fail: "info@fsf" has no dot in its domain, "11:3" has one digit for the minutes and "1:234" has
// three.
TEST(IPRControl, AddressesTimesAndWordsJoinedBySlashesAreNotMisspelled) {
  IPRControl engine;
  engine.OpenLexicon(1033, SmallLexicon());
  struct Case {
    const char* text;
    bool correct;
  } cases[] = {
      {"word/well", true},        {"WORD/WELL", true},           {"word/wrod", false},
      {"https://www.gnu.org/", true}, {"<www.gnu.org/licenses/>", true}, {"wwwx.gnu", false},
      {"info@fsf.org", true},     {"info@fsf", false},           {"/usr/share/doc", true},
      {"11:30", true},            {"9:05:30,", true},            {"11:3", false},
      {"1:234", false},           {"word:", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Correct(engine, c.text), c.correct) << c.text;
}

TEST(IPRControl, MissingLexiconThrowsAndLeavesNothingOpen) {
  IPRControl engine;
  // Nothing has written de_DE.dic in this directory, so the open fails on a missing file.
  EXPECT_THROW(engine.OpenLexicon(1031, MakeTempDir() + "/de_DE.dic"), zt::Error);
  EXPECT_FALSE(engine.IsOpen());
  // With no lexicon open a check throws. It does not report the word as correct or misspelled.
  EXPECT_THROW(engine.CheckWord("word"), zt::Error);
}

TEST(IPRControl, ADictionaryThatAnnouncesMoreWordsThanItHoldsIsNamedAsDamaged) {
  // hunspell would make a table of that many entries before reading one.
  const std::string lexicon = SmallLexicon();
  // Only the .dic is replaced and the affix file beside it stays usable, so the announced
  // 300000000 entries against two real ones are what makes the open fail.
  WriteFile(lexicon, "300000000\nword\nwell\n");
  IPRControl engine;
  try {
    engine.OpenLexicon(1033, lexicon);
    // Reached only when OpenLexicon returns normally. Without it, the check of the message in the
    // handler would be skipped in silence.
    ADD_FAILURE() << "the damaged dictionary opened";
  } catch (const zt::Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "The spelling dictionary " + lexicon + " could not be opened: it is damaged.");
  }
  EXPECT_FALSE(engine.IsOpen());
}

TEST(IPRControl, UserWordsAreCorrectAndSurviveReopening) {
  const std::string lexicon = SmallLexicon();
  const std::string user = MakeTempDir() + "/MySpellCheck.dic";
  {
    // This engine is gone at the end of the block, so the second one below can know "Zandrel" only
    // through the file.
    IPRControl engine;
    engine.OpenLexicon(1033, lexicon);
    engine.OpenUserDictionary(user);
    EXPECT_FALSE(Correct(engine, "Zandrel"));
    engine.AddWord("Zandrel");
    // The repeated add must not write a second line, which the file check after the block shows.
    engine.AddWord("Zandrel");
    EXPECT_TRUE(Correct(engine, "Zandrel"));
    // A word with a blank or a tab is refused, and the file keeps nothing of it.
    EXPECT_THROW(engine.AddWord("two words"), zt::Error);
    EXPECT_THROW(engine.AddWord("tab\tword"), zt::Error);
  }
  EXPECT_EQ(ReadFile(user), "Zandrel\n");
  IPRControl engine;
  engine.OpenLexicon(1033, lexicon);
  engine.OpenUserDictionary(user);
  EXPECT_EQ(engine.UserWords(), std::vector<std::string>{"Zandrel"});
  EXPECT_TRUE(Correct(engine, "Zandrel"));
  engine.RemoveWord("Zandrel");
  EXPECT_FALSE(Correct(engine, "Zandrel"));
  // Taking out the last word leaves an empty file in place; the file is not deleted.
  EXPECT_EQ(ReadFile(user), "");
}

TEST(IPRControl, ClosingDropsTheUserWordsFromACachedLexicon) {
  const std::string lexicon = SmallLexicon();
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/a.dic", "Alpha\n");
  IPRControl engine;
  engine.OpenLexicon(1033, lexicon);
  engine.OpenUserDictionary(dir + "/a.dic");
  EXPECT_TRUE(Correct(engine, "Alpha"));
  engine.Close();
  engine.OpenLexicon(1033, lexicon);
  // b.dic was never written, and a missing user file opens as an empty dictionary.
  engine.OpenUserDictionary(dir + "/b.dic");
  EXPECT_FALSE(Correct(engine, "Alpha"));
}

TEST(UserDictionary, DamagedLinesAreKeptInPlaceOnSave) {
  const std::string path = MakeTempDir() + "/MySpellCheck.dic";
  // Five lines: a word ending in CR LF, invalid UTF-8, a line with a blank, a line starting with a
  // tab, and a word with no newline after it.
  const std::string original = "first\r\n\xff\xfe broken\ntwo words\n\tnote\nsecond";
  WriteFile(path, original);
  UserDictionary dict;
  ASSERT_TRUE(dict.Load(path));
  EXPECT_EQ(dict.Words(), (std::vector<std::string>{"first", "second"}));
  dict.Add("third");
  // "first" loses its carriage return because words are stored without it. "second" gains a
  // newline because another line now follows, and the three lines that are no words keep their
  // bytes and places.
  EXPECT_EQ(ReadFile(path), "first\n\xff\xfe broken\ntwo words\n\tnote\nsecond\nthird\n");
  dict.Remove("first");
  EXPECT_EQ(ReadFile(path), "\xff\xfe broken\ntwo words\n\tnote\nsecond\nthird\n");
}

// The literal with C2 A0, a no-break space, is split before "b", because "b" is a hex digit and
// would otherwise be read into the escape.
TEST(UserDictionary, AcceptableWords) {
  struct Case {
    const char* word;
    bool ok;
  } cases[] = {{"word", true},  {"mother-in-law", true}, {"o'clock", true}, {"Ångström", true},
               {"", false},     {"two words", false},     {"a\tb", false},   {"a\x7f", false},
               {"a\xc2\xa0" "b", false}, {"\xff", false},     {"line\n", false}};
  for (const Case& c : cases) EXPECT_EQ(UserDictionary::Acceptable(c.word), c.ok) << c.word;
  // 101 characters is one more than the limit.
  EXPECT_FALSE(UserDictionary::Acceptable(std::string(101, 'a')));
}

TEST(UserDictionary, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string dir = MakeTempDir();
  // A folder in the file's place cannot be read as a list.
  const std::string folder = dir + "/folder.dic";
  // The test stops here if the folder was not made: Load would then find no file at all and
  // rightly return true.
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
  UserDictionary dict;
  EXPECT_FALSE(dict.Load(folder));
  EXPECT_TRUE(dict.ReadOnly());
  // "word" is acceptable and new, so the throw comes from the read-only check in Save.
  EXPECT_THROW(dict.Add("word"), zt::Error);
}

TEST(IPRControl, DialectsAreTheTwoEnglishDictionaries) {
  const std::string us = "/usr/share/hunspell/en_US.dic";
  if (!zt::files::IsRegularFile("/usr/share/hunspell/en_GB.dic")) GTEST_SKIP() << "no en_GB dictionary";
  IPRControl engine;
  engine.OpenLexicon(1033, us);
  EXPECT_TRUE(Correct(engine, "color"));
  // SetDialect returns 1 when it has switched and 0 when it refuses. The switch changes the
  // verdicts of an engine that is already open, so "color" turns wrong without another
  // OpenLexicon.
  EXPECT_EQ(engine.SetDialect(kDialectBritish), 1);
  EXPECT_FALSE(Correct(engine, "color"));
  EXPECT_TRUE(Correct(engine, "colour"));
  EXPECT_EQ(engine.SetDialect(kDialectAmerican), 1);
  EXPECT_TRUE(Correct(engine, "color"));
  EXPECT_EQ(engine.SetDialect(100), 0);
  IPRControl german;
  // The same en_US file is opened under the German language number 1031. The refusal shows that
  // the language given decides whether there are dialects, not the file.
  german.OpenLexicon(1031, us);
  EXPECT_EQ(german.SetDialect(kDialectBritish), 0);
}

TEST(IPRControl, DottedAbbreviationsOfWordsAreCorrect) {
  const std::string dic = "/usr/share/hunspell/en_US.dic";
  if (!zt::files::IsRegularFile(dic)) GTEST_SKIP() << "hunspell-en-us is not installed";
  IPRControl engine;
  engine.OpenLexicon(1033, dic);
  // The stops must separate parts that make sense: "U.S" passes even without its last stop, but
  // two words run together as "end.start", unknown letters as in "qx.zq." and the empty part in
  // "U..S." all fail.
  const struct {
    const char* text;
    bool correct;
  } cases[] = {
      {"U.S.", true}, {"U.S", true},     {"e.g.", true},       {"i.e.", true},    {"Ph.D.", true},
      {"a.m.", true}, {"(U.K.),", true}, {"end.start", false}, {"qx.zq.", false}, {"U..S.", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Correct(engine, c.text), c.correct) << c.text;
}

}  // namespace
}  // namespace IPRLib
