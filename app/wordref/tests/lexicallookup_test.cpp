// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/lexicallookup.h"

#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/wordref/frmgetword.h"
#include "app/wordref/frmmatchlist.h"
#include "app/wordref/frmsyllables.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using zt::forms::DialogScript;
using zt::forms::Form;

// Runs whole look-ups against the fakes of a Bench: a word comes from a document, the prompt or
// the match list, and the tests compare the windows, messages, usage records and browser addresses
// the fakes noted. The LookupRoad tests work on the installed word data and are skipped without
// it; the others make a Bench(false) of their own. DialogScript answers the modal dialogs, so an
// answer has to be queued before the command that opens its dialog.
const std::string kWordNet = "WordNet English Dictionary";
const std::string kGcide = "Collaborative International Dictionary of English";

// Each test gets a new Bench, and Reset replaces it within a test. The script is not replaced, so
// an answer left unused before a Reset would go to a later dialog.
class LookupRoad : public ::testing::Test {
 protected:
  // Runs once before the first fixture is made, so the runtime is started before a Bench or a
  // script exists.
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies may count on the data.
    if (!HaveWordData()) GTEST_SKIP() << "wordnet-base or dict-gcide is not installed";
  }
  // A text document with the text and the caret (or a selection).
  DocTag TextDoc(const std::string& text, int32_t selStart, int32_t selLength = 0) {
    // With selLength 0 the caret alone picks the word: in "the ponies ran", position 5 stands
    // after the "p" of "ponies".
    FakeDoc d;
    d.boxText = text;
    d.selStart = selStart;
    d.selLength = selLength;
    return b->windows.Open(d);
  }
  // The last dictionary window, or null when there is none. The pointer leads into the current
  // Bench, so it must not be kept across a Reset.
  const FakeDoc* Result() {
    const auto list = b->windows.DictionaryWindows();
    return list.empty() ? nullptr : &b->windows.Doc(list.back());
  }
  void Reset() { b = std::make_unique<Bench>(); }
  std::unique_ptr<Bench> b = std::make_unique<Bench>();
  // Every modal dialog is answered; one without an answer is not shown.
  DialogScript script;
};

// Look-ups from a document: inflected forms, phrases, no entry, each road.
TEST_F(LookupRoad, LookUpsOfSelectedWords) {
  // The texts of onPage are listed in the order they stand on the page. In usage, 307 and 308 go
  // with a definition or synonyms found, 326 and 328 with none found.
  struct Case {
    std::string text;
    int32_t selStart, selLength;
    const char* command;
    int16_t english;  // the English dictionary chosen
    std::string caption;  // of the result window; "" for none
    std::vector<std::string> onPage;
    std::string message;  // "" for none
    std::string usage;
  };
  // Far longer than a word: the message and the usage record both expect it cut to its first 40
  // letters.
  const std::string many(10000, 'a');
  const Case cases[] = {
      {"the ponies ran", 5, 0, "Definition", 0, "Definition of 'ponies' from " + kWordNet,
       {"<b>ponies</b>", "po′ny", "noun"}, "", "307|ponies|" + kWordNet},
      {"he ran home", 4, 0, "Definition", 0, "Definition of 'ran' from " + kWordNet, {"<b>ran</b>", "<font size=6>run"},
       "", "307|ran|" + kWordNet},
      {"eat fast food now", 4, 9, "Definition", 0, "Definition of 'fast food' from " + kWordNet,
       {"fast food"}, "", "307|fast food|" + kWordNet},
      {"a xqzt word", 3, 0, "Definition", 0, "", {}, "No entry for 'xqzt' in " + kWordNet + ".",
       "326|xqzt|" + kWordNet},
      {many, 0, 10000, "Definition", 0, "", {}, "No entry for '" + std::string(40, 'a') + "' in " + kWordNet + ".",
       "326|" + std::string(40, 'a') + "|" + kWordNet},
      {"Ελλάδα", 0, 0, "Definition", 0, "", {}, "No entry for 'Ελλάδα' in " + kWordNet + ".",
       "326|Ελλάδα|" + kWordNet},
      {"go fast", 3, 0, "Synonyms", 0, "Synonyms for 'fast'", {"Synonyms:", "quick"}, "", "308|fast|"},
      {"xqzt", 0, 0, "Synonyms", 0, "", {}, "Sorry! There are no thesaurus entries for 'xqzt'.",
       "328|xqzt|Thesaurus"},
      {"an experiment", 4, 0, "Definition", 1, "Definition of 'experiment' from " + kGcide,
       {"Ex·per′i·ment", "A trial"}, "", "307|experiment|" + kGcide},
  };
  for (const Case& c : cases) {
    Reset();
    // Set after Reset, which would otherwise throw the choice away with the old store.
    b->store.chosen[9] = c.english;
    const DocTag doc = TextDoc(c.text, c.selStart, c.selLength);
    b->lookup->LexicalCommand(c.command);
    const FakeDoc* result = Result();
    // Cut to 20 bytes, so that the text of 10000 letters does not fill the failure output.
    const std::string label = c.text.substr(0, 20) + " " + c.command;
    if (c.caption.empty()) {
      EXPECT_EQ(result, nullptr) << label;
    } else {
      ASSERT_NE(result, nullptr) << label;
      EXPECT_EQ(result->caption, c.caption) << label;
      std::size_t at = 0;
      for (const std::string& text : c.onPage) {
        const std::size_t found = result->page.html.find(text, at);
        EXPECT_NE(found, std::string::npos) << label << ": " << text;
        // The next search starts where this text was found, which enforces the order. A text not
        // found leaves the position alone, so the ones after it are still tested.
        if (found != std::string::npos) at = found;
      }
      ASSERT_EQ(b->windows.tiles.size(), 1u) << label;
      // The result is tiled with the document the word came from.
      EXPECT_EQ(b->windows.tiles[0].first, doc) << label;
    }
    if (c.message.empty()) {
      EXPECT_TRUE(b->frame.messages.empty()) << label;
    } else {
      ASSERT_EQ(b->frame.messages.size(), 1u) << label;
      EXPECT_EQ(b->frame.messages[0].text, c.message) << label;
    }
    ASSERT_EQ(b->store.usage.size(), 1u) << label;
    EXPECT_EQ(b->store.usage[0], c.usage) << label;
    // Checked for failed look-ups too: a road that returned early without restoring the pointer
    // would show here.
    EXPECT_FALSE(b->windows.hourglass) << label;
  }
}

TEST_F(LookupRoad, TheResultPageIsGoneOnceShownAndEveryLookUpOpensAWindow) {
  const DocTag doc = TextDoc("pony", 0);
  b->lookup->LexicalCommand("Definition");
  // Makes the text document active again, so that the second look-up takes its word from there and
  // not from the first result.
  b->windows.active = doc;
  b->lookup->LexicalCommand("Definition");
  EXPECT_EQ(b->windows.DictionaryWindows().size(), 2u);
  // The page passes through this file on its way to the window; it must not be left in the
  // temporary folder.
  EXPECT_FALSE(zt::files::IsRegularFile(b->store.temp + "/result.htm"));
}

TEST_F(LookupRoad, WithoutAWordTheUserIsAsked) {
  // No document at all: the prompt, captioned by the command.
  std::string caption;
  script.OnModal([&](Form& f) {
    caption = f.Caption();
    // The cast is unchecked, so the queued answer must meet the very dialog it was written for.
    auto& prompt = static_cast<frmGetWord&>(f);
    prompt.comboWord.SetText("pony");
    prompt.cmdWordOK.SetValue(true);
  });
  b->lookup->LexicalCommand("Definition");
  EXPECT_EQ(caption, "Get Definition");
  ASSERT_NE(Result(), nullptr);
  EXPECT_EQ(Result()->caption, "Definition of 'pony' from " + kWordNet);
  // A word typed in the prompt goes to the front of the recent words.
  EXPECT_EQ(b->store.recent.front(), "pony");
  EXPECT_EQ(app::ModalDialogDepth(), 0);

  // "DefinitionNoDialog": no prompt, no message.
  Reset();
  TextDoc("   ", 1);
  b->lookup->LexicalCommand("DefinitionNoDialog");
  EXPECT_EQ(script.PendingModalActions(), 0);
  EXPECT_TRUE(b->frame.messages.empty());
  EXPECT_EQ(Result(), nullptr);

  // A typed text without letters: "Invalid word." and nothing else.
  script.OnModal([](Form& f) {
    auto& prompt = static_cast<frmGetWord&>(f);
    prompt.comboWord.SetText("12345");
    prompt.cmdWordOK.SetValue(true);
  });
  // The document is still the blank one of the step before, so this command has no word of its own
  // and prompts.
  b->lookup->LexicalCommand("Synonyms");
  ASSERT_EQ(b->frame.messages.size(), 1u);
  EXPECT_EQ(b->frame.messages[0].text, "Invalid word.");
  EXPECT_EQ(Result(), nullptr);

  // Cancel: nothing, the recent words unchanged.
  const auto recent = b->store.recent;
  script.OnModal([](Form& f) { static_cast<frmGetWord&>(f).cmdWordCancel.SetValue(true); });
  b->lookup->LexicalCommand("Definition");
  EXPECT_EQ(b->store.recent, recent);
  // The one message is still "Invalid word." from the step before; Cancel adds none.
  EXPECT_EQ(b->frame.messages.size(), 1u);
}

TEST_F(LookupRoad, WildcardsLeadToTheMatchList) {
  std::string result;
  script.OnModal([](Form& f) {
    auto& prompt = static_cast<frmGetWord&>(f);
    prompt.comboWord.SetText("ca?");
    prompt.cmdWordOK.SetValue(true);
  });
  script.OnModal([&](Form& f) {
    // The second answer queued: the prompt uses up the first, and the match list that its wildcard
    // leads to takes this one.
    auto& list = static_cast<frmMatchList&>(f);
    result = list.txtResult.Text();
    // Found by its text, because its place in the list depends on the installed data.
    for (int i = 0; i < list.lvwMatch.ListCount(); ++i)
      if (list.lvwMatch.List(i) == "cat") list.lvwMatch.SetListIndex(i);
    list.cmdOK.SetValue(true);
  });
  b->lookup->LexicalCommand("Definition");
  EXPECT_NE(result.find(" were found. Please select the word you wish to look up."), std::string::npos);
  ASSERT_NE(Result(), nullptr);
  EXPECT_EQ(Result()->caption, "Definition of 'cat' from " + kWordNet);
  EXPECT_TRUE(b->windows.tiles.empty());  // picked from a dialog: not tiled
  EXPECT_FALSE(b->lookup->State().matchListForSynonyms);

  struct Case {
    const char* pattern;
    std::string message;
  };
  // Both patterns end in a message instead of a list, one for too many matches and one for none.
  // That is why a single answer is queued for each.
  for (const Case& c : {Case{"c*", "Sorry! Too many matches were found for 'c*'.Please redefine your search."},
                        Case{"qqq*zz", "Sorry! No matches were found for 'qqq*zz'."}}) {
    Reset();
    // Captures c by reference, so the answer has to be used up within this pass of the loop.
    script.OnModal([&](Form& f) {
      auto& prompt = static_cast<frmGetWord&>(f);
      prompt.comboWord.SetText(c.pattern);
      prompt.cmdWordOK.SetValue(true);
    });
    b->lookup->LexicalCommand("Synonyms");
    ASSERT_EQ(b->frame.messages.size(), 1u) << c.pattern;
    EXPECT_EQ(b->frame.messages[0].text, c.message);
    // The flag is set by the Synonyms command even though no match list opens.
    EXPECT_TRUE(b->lookup->State().matchListForSynonyms);
  }
  EXPECT_EQ(script.PendingModalActions(), 0);
}

TEST_F(LookupRoad, AWebPageDocumentGetsThePageThroughTheBrowserAddOn) {
  FakeDoc d;
  d.boxText = "pony";
  d.selLength = 4;
  // The socket is what sets this document apart from the plain ones: the page is handed on with
  // this number, no dictionary window opens and no usage is recorded.
  d.socket = 7;
  b->windows.Open(d);
  b->lookup->LexicalCommand("Definition");
  EXPECT_EQ(Result(), nullptr);
  ASSERT_EQ(b->windows.browserPages.size(), 1u);
  EXPECT_EQ(b->windows.browserPages[0], "7 " + b->store.temp + "/result.htm");
  EXPECT_TRUE(b->store.usage.empty());
  // Nothing selected in such a document: nothing at all.
  Reset();
  d.selLength = 0;
  d.boxText = "   ";
  b->windows.Open(d);
  b->lookup->LexicalCommand("Definition");
  EXPECT_TRUE(b->windows.browserPages.empty());
  EXPECT_TRUE(b->frame.messages.empty());
}

TEST_F(LookupRoad, AddOnDictionariesAreLaidOutByTheProgram) {
  b->store.dictionaries.push_back({"Webster (lexical)", "/usr/share/dictd/gcide.index", 15});
  // The number ties the choice to the entry added above; both must be 15 for the look-up to use
  // it.
  b->store.chosen[9] = 15;
  struct Case {
    const char* word;
    const char* command;
    std::string caption;
    std::string inHtml, inText;
    std::string usage;
  };
  // Unlike the WordNet cases, a word without an entry still opens a window here, with the
  // "Sorry!!" text as its page. The usage texts are worded differently as well.
  const Case cases[] = {
      {"ponies", "Definition", "Definition of 'ponies' from Webster (lexical)", "Po′ny", "",
       "307|definition of 'ponies' in Webster (lexical)|"},
      {"xqzt", "Definition", "Definition of 'xqzt' from Webster (lexical)", "",
       "Sorry!!\nThere is no dictionary entry for 'xqzt' in Webster (lexical).",
       "326|\"xqzt\" not in Webster (lexical).|"},
      {"fast food", "Synonyms", "Synonyms for 'fast food'", "",
       "There are entries for one definition of the word 'fast food'.", "308|fast food|"},
      {"xqzt", "Synonyms", "Synonyms for 'xqzt'", "", "Sorry!!\nThere are no thesaurus entries for 'xqzt'.",
       "328|\"xqzt\" not found.|"},
  };
  for (const Case& c : cases) {
    // The cases share one Bench, so the records are cleared for the count of one below to mean
    // this look-up alone.
    b->store.usage.clear();
    b->lookup->LookupWord(c.word, c.command, 0, -1, nullptr);
    ASSERT_NE(Result(), nullptr) << c.word;
    EXPECT_EQ(Result()->caption, c.caption);
    if (!c.inHtml.empty()) {
      EXPECT_NE(Result()->page.html.find(c.inHtml), std::string::npos) << c.word;
    }
    if (!c.inText.empty()) {
      // rfind from position 0 tests a prefix: the page must begin with the text, and more may
      // follow.
      EXPECT_EQ(Result()->page.plainText.rfind(c.inText, 0), 0u) << Result()->page.plainText;
    }
    ASSERT_EQ(b->store.usage.size(), 1u);
    EXPECT_EQ(b->store.usage[0], c.usage);
  }
  // The Synonyms look-ups have left the chosen dictionary as it was.
  EXPECT_EQ(b->lookup->State().current.number, 15);
}

TEST_F(LookupRoad, DefinitionsOfTheEncyclopediaOpenTheBrowser) {
  b->store.dictionaries.push_back({"Encyclopedia", b->store.shared, 95});
  b->store.chosen[9] = 95;
  // Language 19 leads to the "nl" sites in both addresses below.
  b->store.encyclopediaLanguage = 19;
  b->lookup->LookupWord("huis & tuin", "Definition", -1, -1, nullptr);
  ASSERT_EQ(b->frame.addresses.size(), 1u);
  // The spaces become "+" and the "&" becomes "%26"; a bare "&" would end the search value after
  // "huis".
  EXPECT_EQ(b->frame.addresses[0], "https://nl.wiktionary.org/wiki/Special:Search?search=huis+%26+tuin");
  EXPECT_EQ(b->store.usage, (std::vector<std::string>{"327|huis & tuin|"}));
  EXPECT_EQ(Result(), nullptr);
  // Synonyms still go through the lexical control.
  b->lookup->LookupWord("fast", "Synonyms", -1, -1, nullptr);
  ASSERT_NE(Result(), nullptr);
  // This call goes to Wikipedia, where a definition goes to Wiktionary.
  b->lookup->LookupInEncarta(0, "Ada Lovelace");
  EXPECT_EQ(b->frame.addresses.back(), "https://nl.wikipedia.org/wiki/Special:Search?search=Ada+Lovelace");
}

TEST(LookupMissingData, TheCommandsSayWhatIsMissing) {
  zt::forms::Runtime::Start();
  DialogScript script;
  Bench b(false);
  FakeDoc d;
  d.boxText = "pony";
  b.windows.Open(d);
  b.lookup->LexicalCommand("Definition");
  ASSERT_EQ(b.frame.messages.size(), 1u);
  EXPECT_NE(b.frame.messages[0].text.find("wordnet-base"), std::string::npos);
  EXPECT_TRUE(b.windows.DictionaryWindows().empty());
  b.lookup->LexicalCommand("Synonyms");
  EXPECT_NE(b.frame.messages.back().text.find("wordnet-base"), std::string::npos);
  // Without the controls at all, the look-up finds nothing and says so.
  Bench none(false);
  // The controls must go before MakeLookup, so that the new look-up is built without them.
  none.dictionary.reset();
  none.MakeLookup();
  none.windows.Open(d);
  none.lookup->LexicalCommand("Definition");
  // Just the number of messages is checked, not the wording.
  ASSERT_EQ(none.frame.messages.size(), 1u);
}

TEST(LookupDictionaries, SelectDictionaryChecksTheMenuAndFallsBackToTheEnglishChoice) {
  Bench b(false);
  b.store.dictionaries.push_back({"Dutch", "/d", 50});
  b.store.chosen[9] = 1;
  auto& lookup = *b.lookup;
  lookup.SelectDictionary(0, 9);
  EXPECT_EQ(lookup.State().current.number, 0);
  EXPECT_EQ(lookup.CurrentDictionaryName(), "WordNet English Dictionary");
  // The menu items run opposite to the dictionary numbers: dictionary 0 checks item 1, and
  // choosing item 0 further down gives dictionary 1.
  EXPECT_TRUE(b.frame.checks["mnuDictChoice1"]);
  EXPECT_FALSE(b.frame.checks["mnuDictChoice0"]);
  // Not installed: the English choice, no check mark.
  lookup.SelectDictionary(33, 9);
  // 33 is not in the store's list, so the 1 kept in chosen[9] is used.
  EXPECT_EQ(lookup.State().current.number, 1);
  EXPECT_FALSE(b.frame.checks["mnuDictChoice0"] || b.frame.checks["mnuDictChoice1"]);
  lookup.SelectDictionary(50, 19);
  // Dictionary 50 takes the language of the call for its entries and its definitions alike.
  EXPECT_EQ(lookup.State().current.entryLanguage, 19);
  EXPECT_EQ(lookup.State().current.definitionLanguage, 19);
  EXPECT_TRUE(b.store.logs.empty());
  b.store.dictionaries.push_back({"Odd", "/o", 48});
  lookup.SelectDictionary(48, 9);
  // 48 is in the list, yet the look-up does not know the number: it logs that and still sets the
  // entry language from the call.
  EXPECT_EQ(b.store.logs, (std::vector<std::string>{"SelectDictionary: unknown dictionary number"}));
  EXPECT_EQ(lookup.State().current.entryLanguage, 9);
  // The menu's choice becomes the reading language's and is kept.
  lookup.DictionaryChoiceCommand(0);
  EXPECT_EQ(b.store.chosen[9], 1);
  EXPECT_EQ(b.store.inUse, 1);
  EXPECT_EQ(lookup.CurrentDictionaryPath(), b.store.shared + "/GCIDE");
  lookup.DictionaryChoiceCommand(99);  // no such item
  // An item that does not exist leaves the dictionary chosen before in place.
  EXPECT_EQ(lookup.State().current.number, 1);
}

TEST(LookupDictionaries, ATooManyWindowsRefusalEndsTheLookUp) {
  zt::forms::Runtime::Start();
  DialogScript script;
  Bench b(false);
  b.windows.allowAnother = false;
  FakeDoc d;
  d.boxText = "pony";
  b.windows.Open(d);
  b.lookup->LexicalCommand("Definition");
  EXPECT_TRUE(b.windows.DictionaryWindows().empty());
  // This Bench is made like the one whose look-up reports "wordnet-base", yet no message comes:
  // the refusal ends the look-up before the data is missed.
  EXPECT_TRUE(b.frame.messages.empty());
  EXPECT_FALSE(b.windows.hourglass);
}

TEST_F(LookupRoad, SyllablesOpenTheSyllablesDialog) {
  std::string shown;
  int depthShown = 0;
  script.OnModal([&](Form& f) {
    // Text and depth are read before Unload, while the dialog is still open; the depth must be
    // back at 0 once the command returns.
    shown = static_cast<frmSyllables&>(f).txtSyllables.Text();
    depthShown = app::ModalDialogDepth();
    f.Unload();
  });
  FakeDoc d;
  d.boxText = "experiment";
  d.selectedWord = "experiment";
  b->windows.Open(d);
  b->lookup->LexicalCommand("Syllables");
  // The syllables are parted by dots alone, without the stress mark that the definition page shows
  // in "Ex·per′i·ment".
  EXPECT_EQ(shown, "ex·per·i·ment");
  EXPECT_EQ(depthShown, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

}  // namespace
}  // namespace wordreftest
