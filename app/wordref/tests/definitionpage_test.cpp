// Zandrel Tessaly - GPL-3.0-or-later
// The definition page of the lexical control, from tokens made here.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace wordreftest {
namespace {

using WORDANELib::LexEntry;
using WORDANELib::LexToken;

// Entries given by the test, by word.
class TokenWordane : public WORDANELib::Wordane {
 public:
  using Wordane::Wordane;
  // The word is recorded before the search, so asked also lists the words without an entry. Those
  // get an empty list.
  std::vector<LexEntry> LookUp(const std::string& word) override {
    asked.push_back(word);
    auto it = entries.find(word);
    return it == entries.end() ? std::vector<LexEntry>{} : it->second;
  }
  // The path is ignored, so the same entries answer for whichever dictionary a test selects.
  void SetDictionaryPath(const std::string&) override {}
  std::map<std::string, std::vector<LexEntry>> entries;
  std::vector<std::string> asked;
};

// The parameters put breaks before attributes, but LexToken takes attributes first. In T("n.", 1)
// breaks is 2 and attributes 0; in T("œ", 2, 66) the 66 is breaks.
LexToken T(std::string text, int16_t style, int16_t breaks = 2, int16_t attributes = 0) {
  return {std::move(text), style, attributes, breaks};
}

class DefinitionPage : public ::testing::Test {
 protected:
  DefinitionPage() : b(false) {
    // The raw pointer is taken before the move, which hands the fake to b.lexical. It stays valid
    // only while b keeps that object.
    auto w = std::make_unique<TokenWordane>(*b.lexicon);
    wordane = w.get();
    b.lexical = std::move(w);
    b.MakeLookup();
    b.store.dictionaries.push_back({"French-English", "/fr", 10});
  }
  // The default is the French-English dictionary the constructor adds; a test that wants another
  // must add it to the store first.
  std::string Page(const std::string& word, int16_t dictionary = 10) {
    b.lookup->SelectDictionary(dictionary, 9);
    return b.lookup->DisplayDefinition(word);
  }
  Bench b;
  TokenWordane* wordane = nullptr;
};

TEST_F(DefinitionPage, TokensBecomeFormattedRuns) {
  // One entry holds all the tokens. In its pronunciation the stress mark moves from behind "spɛ"
  // to the front of it and the hyphens go, and the lone œ must come out as an n.
  wordane->entries["experiment"] = {{{T("ex·per“i·ment", 0, 0), T("(ɛk-spɛ“ɹɪ-mənt)", 2, 66), T("n.", 1),
                                      T("[", 4), T("trial", 33, 0), T("]", 4, 0), T("œ", 2, 66)}}};
  const std::string html = Page("experiment");
  struct Case {
    const char* text;
    const char* why;
  };
  // Each case pairs a piece of the expected page with the message shown when it is missing. For
  // the headword, 18 points times 5/4 is 22.5, and the page is expected to say 22.
  for (Case c : {Case{"font-size:22pt;color:#000000;font-weight:bold", "a headword: 5/4 of 18 points, bold"},
                 Case{"ex·per′i·ment", "stress shown as the dictionary prints it"},
                 Case{"(ɛkˈspɛɹɪmənt)", "a pronunciation in IPA"},
                 Case{"DejaVu Sans", "the phonetic font"},
                 Case{"n. </span>", "a part of speech of a French entry stays short"},
                 Case{"(</span>", "brackets become parentheses"},
                 Case{">trial) </span>", "punctuation stays in the run before it"},
                 Case{">n</span>", "code 156 stands for an n"},
                 Case{"href=\"lang:12\"", "the entry's language"},
                 Case{"href=\"lang:9\"", "the definition's language"}}) {
    EXPECT_NE(html.find(c.text), std::string::npos) << c.why << "\n" << html;
  }
}

// The counterpart of the "n." case above: the same kind of token is spelled out when the entry
// comes from the English-French dictionary.
TEST_F(DefinitionPage, EnglishPartsOfSpeechAreWrittenOut) {
  b.store.dictionaries.push_back({"English-French", "/ef", 15});
  wordane->entries["able"] = {{{T("a·ble", 0, 0), T("adj.", 1)}}};
  const std::string html = Page("able", 15);
  EXPECT_NE(html.find("font-weight:bold;font-style:italic;\">adjective"), std::string::npos) << html;
}

TEST_F(DefinitionPage, AnInflectedFormComesFirstAndOnlyOneHeadwordsEntriesFollow) {
  // The headwords "run" and "Run" differ only in case and both stay on the page. "rand" is another
  // headword, so its text "money" must be missing although the lookup returned it.
  wordane->entries["ran"] = {{{T("run", 0, 0), T("v.", 1), T("to move fast", 33, 1)}},
                             {{T("Run", 0, 0), T("n.", 1), T("a score", 33, 1)}},
                             {{T("rand", 0, 0), T("n.", 1), T("money", 33, 1)}}};
  const std::string html = Page("ran");
  const std::size_t word = html.find(">ran <br>");
  const std::size_t first = html.find("to move fast");
  const std::size_t second = html.find("a score");
  ASSERT_NE(word, std::string::npos) << html;
  EXPECT_LT(word, first);
  EXPECT_LT(first, second);
  EXPECT_EQ(html.find("money"), std::string::npos);
}

TEST_F(DefinitionPage, APhraseWithoutAnEntryTakesItsFirstWord) {
  wordane->entries["fast"] = {{{T("fast", 0, 0), T("quick", 33, 1)}}};
  EXPECT_NE(Page("fast food").find("quick"), std::string::npos);
  // The whole phrase is asked for first and its first word only after that fails. This check has
  // to come before the next Page call, which would add to asked.
  EXPECT_EQ(wordane->asked, (std::vector<std::string>{"fast food", "fast"}));
  EXPECT_EQ(Page("xqzt"), "");
}

TEST_F(DefinitionPage, EntryTextIsEscaped) {
  // The text holds all four characters the page has to escape: the angle brackets, the ampersand
  // and the quote.
  wordane->entries["tag"] = {{{T("tag", 0, 0), T("<script>alert(1)</script> & \"x\"", 33, 1)}}};
  const std::string html = Page("tag");
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;"), std::string::npos);
}

TEST_F(DefinitionPage, AnOutsideDefinitionProgramAnswersWithRtf) {
  namespace fs = std::filesystem;
  const std::string dir = zt::testing::TestRootDir() + "/programs";
  fs::create_directories(dir);
  // The program writes its answer to the file named by its third argument.
  const std::string answer = dir + "/answer.sh";
  // Four backslashes here are two in the script and one in the output of printf, so the answer
  // reads {\rtf1 {\b word} in name\par}. Mode 0755 lets the script be run as a program.
  zt::files::ReplaceFile(answer,
                         "#!/bin/sh\nprintf '{\\\\rtf1 {\\\\b %s} in %s\\\\par}' \"$1\" \"$2\" > \"$3\"\n", nullptr, 0755);
  // Exits with success but writes no answer file, which has to end as a timeout and not as a
  // failed command.
  const std::string silent = dir + "/silent.sh";
  zt::files::ReplaceFile(silent, "#!/bin/sh\nexit 0\n", nullptr, 0755);
  b.store.dictionaries.push_back({"Outside", answer, 20});
  b.store.dictionaries.push_back({"Silent", silent, 21});
  b.lookup->SelectDictionary(20, 10);
  EXPECT_TRUE(b.lookup->State().current.program);
  // The word has a semicolon, blanks and quotes. It must reach the script whole as its first
  // argument, so all of it comes back in the bold run.
  const std::string html = b.lookup->DisplayDefinitionExternal("mot; rm -rf \"x\"", answer, "Outside");
  EXPECT_NE(html.find("font-weight:bold;font-style:normal;\">mot; rm -rf &quot;x&quot;</span>"), std::string::npos)
      << html;
  EXPECT_TRUE(fs::is_empty(b.store.temp) || !fs::exists(b.store.temp + "/ExternalDefinition1.rtf"));
  EXPECT_EQ(b.lookup->DisplayDefinitionExternal("mot", silent, "Silent"), "");
  // back() sees only the newest log line, so each log check must directly follow the call it is
  // about.
  EXPECT_EQ(b.store.logs.back(), "DisplayDefinitionExternal: timeout");
  EXPECT_EQ(b.lookup->DisplayDefinitionExternal("mot", dir + "/missing.sh", "None"), "");
  EXPECT_EQ(b.store.logs.back(), "DisplayDefinitionExternal: Shell command failed");
}

}  // namespace
}  // namespace wordreftest
