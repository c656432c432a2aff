// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/dictd.h"

#include <gtest/gtest.h>

#include "outside/lexical/tests/lexicaltestdata.h"

namespace zt::lexical {
namespace {

using testing::DictdNumber;

// Checks the dictionary database against small indexes built in memory, and against the installed
// dictionary where there is one. The fixture keeps index and data in step: Add takes the current
// end of the data as the entry's offset before appending the text, while AddAt writes an index
// line alone, so that a test can point it anywhere. Each test then opens the two strings and looks
// words up.
struct Fixture {
  std::string index, data;
  void Add(const std::string& word, const std::string& text) { AddAt(word, data.size(), text.size()); data += text; }
  void AddAt(const std::string& word, uint64_t offset, uint64_t length) {
    index += word + "\t" + DictdNumber(offset) + "\t" + DictdNumber(length) + "\n";
  }
};

// Digits weigh 64 each, the most significant first: "U014" is 20, 52, 53, 56, so 20*262144 +
// 52*4096 + 53*64 + 56 = 5459320. Eleven digits are refused even though their value is zero, so
// the length itself is limited.
TEST(DictdDatabase, NumbersAreDictdBase64) {
  struct Case {
    const char* text;
    bool ok;
    uint64_t value;
  };
  for (Case c : {Case{"A", true, 0}, Case{"B", true, 1}, Case{"/", true, 63}, Case{"BA", true, 64},
                 Case{"U014", true, 5459320}, Case{"", false, 0}, Case{"A-B", false, 0},
                 Case{"AAAAAAAAAAA", false, 0}}) {
    uint64_t v = 0;
    EXPECT_EQ(DecodeDictdNumber(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(DictdDatabase, FindsEveryEntryOfAHeadwordWithoutRegardToCase) {
  Fixture f;
  f.Add("00-database-short", "Test dictionary\n");
  f.Add("Cat", "Cat \\Cat\\, n.\n   An animal.\n");
  f.Add("cat", "Cat \\Cat\\, v. t.\n   To hoist.\n");
  f.AddAt("Catted", 0, 0);  // an empty entry is still one
  // ZZZZ stands for 6657625 bytes, far more than the data holds. The bad line must cost only its
  // own entry: "Dog", added after it, is still found.
  f.index += "Kitten\t" + DictdNumber(f.data.size()) + "\tZZZZ\n";  // past the end: skipped
  f.index += "broken line without tabs\n";
  f.Add("Dog", "Dog \\Dog\\, n.\n");
  DictdDatabase db;
  // The small chunk size makes entries run across chunk borders, so lookups also test the joining
  // of chunks.
  ASSERT_TRUE(db.OpenBytes(f.index, testing::MakeDictzip(f.data, 16)));
  EXPECT_EQ(db.Entries("CAT").size(), 2u);
  // Entries under one headword keep the order of the index, so the verb comes second.
  EXPECT_EQ(db.Entries("cat")[1], "Cat \\Cat\\, v. t.\n   To hoist.\n");
  EXPECT_TRUE(db.Entries("kitten").empty());
  EXPECT_TRUE(db.Contains("dog"));
  EXPECT_FALSE(db.Contains("broken line without tabs"));
  // "Cat" and "cat" give one headword in the first spelling; the "00-database-short" entry is not
  // listed.
  EXPECT_EQ(db.Headwords(), (std::vector<std::string>{"Cat", "Catted", "Dog"}));
}

// A word finds the headwords spelled with a hyphen, an apostrophe or an
// accent mark (the Collaborative Dictionary writes "Fich'e" for fiché), and
// a headword so spelled finds the plain one; its own spelling comes first.
TEST(DictdDatabase, HeadwordsMatchWithoutHyphensApostrophesAndAccents) {
  // "Coop" and "Co-op" differ only by the hyphen, so each finds both and the order shows which
  // spelling was preferred. "Worldling" is a near neighbour that must not turn up for "worldwide".
  Fixture f;
  for (const char* word : {"World-wide", "Fich'e", "Coop", "Co-op", "O'clock", "Café",
                           "Encyclopædia", "Naïve", "Worldling"})
    f.Add(word, std::string(word) + "\n");
  DictdDatabase db;
  ASSERT_TRUE(db.OpenBytes(f.index, f.data));
  struct Case {
    const char* word;
    std::vector<std::string> headwords;  // of the entries, in order
  };
  // The last three find nothing: a beginning of a word is no match, a blank is not dropped as a
  // hyphen is, and a lone apostrophe, which leaves no letters, must not match everything.
  const Case cases[] = {
      {"worldwide", {"World-wide"}},
      {"WORLD-WIDE", {"World-wide"}},
      {"world\u2010wide", {"World-wide"}},  // the Unicode hyphen
      {"fiche", {"Fich'e"}},
      {"fiché", {"Fich'e"}},
      {"coop", {"Coop", "Co-op"}},
      {"co-op", {"Co-op", "Coop"}},
      {"oclock", {"O'clock"}},
      {"o’clock", {"O'clock"}},
      {"cafe", {"Café"}},
      {"CAFÉ", {"Café"}},
      {"encyclopaedia", {"Encyclopædia"}},
      {"naive", {"Naïve"}},
      {"worldwid", {}},
      {"world wide", {}},
      {"'", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> headwords;
    // The fixture wrote each headword as the first line of its text, so that line tells which
    // entry came back.
    for (const std::string& text : db.Entries(c.word))
      headwords.push_back(text.substr(0, text.find('\n')));
    EXPECT_EQ(headwords, c.headwords) << c.word;
    EXPECT_EQ(db.Contains(c.word), !c.headwords.empty()) << c.word;
  }
}

TEST(DictdDatabase, EntriesThatAreNotUtf8AreReadAsWindows1252) {
  Fixture f;
  // A lone byte 92 (hex) cannot occur in UTF-8; in Windows-1252 it is the right single quote.
  f.Add("market", "The stock market\x92s drop");
  DictdDatabase db;
  ASSERT_TRUE(db.OpenBytes(f.index, f.data));
  EXPECT_EQ(db.Entries("market")[0], "The stock market’s drop");
}

TEST(DictdDatabase, AnIndexWithNothingUsableIsRefused) {
  DictdDatabase db;
  // Neither line has a tab, so no entry can be made from the index.
  EXPECT_FALSE(db.OpenBytes("garbage\nmore garbage\n", "data"));
  EXPECT_FALSE(db.Problem().empty());
  EXPECT_FALSE(db.Open("/nonexistent/dictionary"));
  EXPECT_NE(db.Problem().find("/nonexistent/dictionary.index"), std::string::npos);
}

TEST(DictdDatabase, BasePathAcceptsEitherFile) {
  EXPECT_EQ(DictdDatabase::BasePath("/d/gcide.index"), "/d/gcide");
  EXPECT_EQ(DictdDatabase::BasePath("/d/gcide.dict.dz"), "/d/gcide");
  EXPECT_EQ(DictdDatabase::BasePath("/d/gcide.dict"), "/d/gcide");
  EXPECT_EQ(DictdDatabase::BasePath("/d/gcide"), "/d/gcide");
}

TEST(DictdDatabase, ReadsTheInstalledDictionary) {
  if (!testing::HaveGcide()) GTEST_SKIP() << "dict-gcide is not installed";
  DictdDatabase db;
  ASSERT_TRUE(db.Open("/usr/share/dictd/gcide")) << db.Problem();
  // "Ran" leads to the entry of "Run" and to its own entries.
  const auto ran = db.Entries("ran");
  ASSERT_GE(ran.size(), 2u);
  // rfind from position 0 tests for a beginning only, without searching the whole entry.
  EXPECT_EQ(ran[0].rfind("Run \\Run\\", 0), 0u);
  EXPECT_GT(db.Headwords().size(), 100000u);
}

}  // namespace
}  // namespace zt::lexical
