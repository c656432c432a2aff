// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/frmsyllables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using zt::forms::DialogScript;
using zt::forms::Form;

// Drives the real syllables dialog against the fakes of a Bench. GoogleTest builds a new fixture
// object for each test, so the speech, store and look-up records start empty each time, but they
// are shared by the Open calls within one test.
class SyllablesDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the expectations below can rely on real
    // dictionary entries.
    if (!HaveWordData()) GTEST_SKIP() << "wordnet-base or dict-gcide is not installed";
  }
  // Opens the dialog on a word and runs the action on it.
  void Open(const std::string& word, const std::function<void(frmSyllables&)>& action) {
    // The word travels in the look-up's shared state, not as an argument, so it has to be there
    // before the dialog is built and shown.
    b.lookup->State().wordPromptText = word;
    DialogScript script;
    // The action is queued before the dialog is shown, because a modal Show returns only when the
    // dialog has gone. Expectations on the controls therefore belong inside the action, and those
    // on what is left behind come after Open.
    script.OnModal([&](Form& f) {
      auto& d = static_cast<frmSyllables&>(f);
      action(d);
      // Without this the modal Show would have nothing to end it when the action leaves the dialog
      // open.
      d.Unload();
    });
    frmSyllables dialog(*b.lookup);
    dialog.Show(true);
  }
  Bench b;
};

TEST_F(SyllablesDialog, AWordIsShownSpokenAndHighlightedSyllableBySyllable) {
  Open("experiment", [&](frmSyllables& d) {
    EXPECT_EQ(d.txtWordFirst.Text(), "experiment");
    EXPECT_EQ(d.txtSyllables.Text(), "ex·per·i·ment");
    EXPECT_EQ(d.ATXPhonetics.Text(), "ɛk-spɛ′ɹɪ-mənt");
    EXPECT_EQ(d.LabDefn.Caption(), "");
    EXPECT_FALSE(d.cmdNext.Enabled());
    EXPECT_TRUE(d.CmdRepeat.Enabled());
    ASSERT_FALSE(b.speech.spoken.empty());
    // rfind with position 0 asks whether the text starts with this prefix, so the phonemes of the
    // later syllables are left unchecked.
    EXPECT_EQ(b.speech.spoken.back().rfind("\\mrk=2\\ \\Pho=\"Ek\"\\", 0), 0u) << b.speech.spoken.back();
    EXPECT_EQ(b.speech.switches.back(), 9);
    EXPECT_TRUE(b.lookup->SyllablesSpeaking());
    EXPECT_EQ(b.speech.syllablesTexts, 1);  // the frame routes its marks here
    // The marks are counted: each starts the next syllable.
    struct Step {
      int32_t mark, start, length;
    };
    // Positions count characters, not UTF-8 bytes, and pass over the separators. In
    // "ɛk-spɛ′ɹɪ-mənt" the hyphen is at 2, so the second syllable starts at 3 with length 3; the
    // stress mark is at 6, so the third starts at 7. The mark's number does not choose the
    // syllable: 2 comes three times and lights a different one each time.
    for (Step s : {Step{2, 0, 2}, Step{2, 3, 3}, Step{7, 7, 2}, Step{2, 10, 4}}) {
      b.lookup->SyllabBookmark(s.mark);
      EXPECT_EQ(d.ATXPhonetics.MarkStart(), s.start) << s.start;
      EXPECT_EQ(d.ATXPhonetics.MarkLength(), s.length) << s.start;
    }
    b.lookup->SyllabBookmark(3);  // the end mark
    EXPECT_EQ(d.ATXPhonetics.MarkLength(), 0);
  });
  // Open has returned, so the dialog is unloaded and the look-up must have let go of it; a pointer
  // kept here would refer to a destroyed local.
  EXPECT_FALSE(b.lookup->SyllablesSpeaking());
  EXPECT_EQ(b.lookup->OpenSyllablesDialog(), nullptr);
  EXPECT_EQ(b.store.usage, (std::vector<std::string>{"341|experiment|"}));
  EXPECT_EQ(b.store.server, (std::vector<std::string>{"309|experiment"}));
}

// The dictionary's marks where they fit the voice; a word it marks with
// more syllables than are spoken (another word of the same letters) cut
// by its sound; no mark after the last syllable.
TEST_F(SyllablesDialog, TheSyllablesShownAreAsManyAsTheVoiceSpeaks) {
  const struct {
    const char* word;
    const char* shown;
  } cases[] = {{"experiment", "ex·per·i·ment"}, {"because", "be·cause"}, {"sake", "sake"},
               {"comes", "comes"},              {"tales", "tales"}};
  for (const auto& c : cases)
    Open(c.word, [&](frmSyllables& d) { EXPECT_EQ(d.txtSyllables.Text(), c.shown) << c.word; });
}

TEST_F(SyllablesDialog, AWordNotInTheDictionaryIsSaidSo) {
  b.speech.readingLanguage = 12;
  b.speech.silent = true;
  Open("xqzt", [&](frmSyllables& d) {
    EXPECT_EQ(d.ATXPhonetics.Text(), "<Not in Dictionary>");
    EXPECT_FALSE(d.cmdNext.Enabled());
    EXPECT_EQ(b.speech.spoken.back(), "Word is not in English dictionary.");
    EXPECT_FALSE(b.speech.volumes.empty());  // heard even while reading silently
  });
  EXPECT_EQ(b.store.usage, (std::vector<std::string>{"342|xqzt|"}));
  // A known word the speech engine gives no phonemes for: what is missing.
  Open("zebra", [&](frmSyllables& d) { EXPECT_NE(d.ATXPhonetics.Text().find("espeak-ng"), std::string::npos); });
}

TEST_F(SyllablesDialog, ChangingTheWordClearsItAndEnterLooksItUp) {
  Open("pony", [&](frmSyllables& d) {
    EXPECT_TRUE(d.SyllablesLoaded());
    // Setting the text counts as an edit: the results of "pony" are cleared at once, so syllables
    // of one word never stand beside another.
    d.txtWordFirst.SetText("ponies");
    EXPECT_EQ(d.LabDefn.Caption(), "Press Pronounce button.");
    EXPECT_EQ(d.txtSyllables.Text(), "");
    EXPECT_EQ(d.ATXPhonetics.Text(), "");
    EXPECT_FALSE(d.cmdNext.Enabled());
    // The key is passed by reference, and the handler sets it to 0 to show that it has used the
    // Enter key.
    int key = 13;
    d.txtWordFirst.KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(d.SyllablesLoaded());
    EXPECT_EQ(d.ATXPhonetics.Text(), "poʊ′niz");
  });
}

TEST_F(SyllablesDialog, AnUnsupportedVoiceShowsButDoesNotSpeak) {
  // The voice is changed before the dialog opens, since the Repeat button's state and the refusal
  // to speak are settled on opening. The syllables come from the word data and are shown all the
  // same.
  b.speech.productName = "DECtalk Express";
  b.speech.phoTag = false;
  Open("pony", [&](frmSyllables& d) {
    EXPECT_FALSE(d.CmdRepeat.Enabled());
    EXPECT_EQ(d.txtSyllables.Text(), "po·ny");
  });
  EXPECT_TRUE(b.speech.spoken.empty());
  EXPECT_EQ(b.store.logs, (std::vector<std::string>{"SpeakSyllables: unsupported speech engine: DECtalk Express"}));
}

TEST_F(SyllablesDialog, ThePronunciationKeyStaysShownAcrossOpenings) {
  // The key's text is read from the store's shared directory, so the file must exist before the
  // first opening; it is removed below to try the opposite case.
  zt::files::ReplaceFile(b.store.shared + "/PronunciationKey.rtf", "{\\rtf1 {\\b æ} as in cat\\par}");
  Open("cat", [&](frmSyllables& d) {
    EXPECT_FALSE(d.ATXKey.Visible());
    // Taken before the box is ticked, as the dialog grows to make room for the key.
    const int32_t shortHeight = d.Height();
    d.KeyCheckBox.SetValue(1);
    EXPECT_TRUE(d.ATXKey.Visible());
    EXPECT_NE(d.ATXKey.Text().find("æ as in cat"), std::string::npos);
    EXPECT_GT(d.Height(), shortHeight);
  });
  // Open builds a new dialog each time, so the choice has to be kept outside the form.
  Open("cat", [&](frmSyllables& d) { EXPECT_TRUE(d.ATXKey.Visible()); });
  std::filesystem::remove(b.store.shared + "/PronunciationKey.rtf");
  Open("cat", [&](frmSyllables& d) {
    EXPECT_FALSE(d.ATXKey.Visible());
    // A missing file hides the key but leaves the box ticked: the user's choice is not lost.
    EXPECT_EQ(d.KeyCheckBox.Value(), 1);
  });
  EXPECT_EQ(b.store.logs.back(), "File not found: " + b.store.shared + "/PronunciationKey.rtf");
}

TEST_F(SyllablesDialog, TheSyllablesComeFromTheMainDictionaryWhicheverIsCurrent) {
  // Makes dictionary 1 current. The dialog must still take its marks from the main dictionary and,
  // as checked after it closes, leave 1 as the current one.
  b.store.chosen[9] = 1;
  b.lookup->SelectDictionary(1, 9);
  Open("banana", [&](frmSyllables& d) { EXPECT_EQ(d.txtSyllables.Text(), "ba·na·na"); });
  EXPECT_EQ(b.lookup->State().current.number, 1);
}

// Entries with three pronunciations, from a lexical control of the test.
class ThreeWays : public WORDANELib::Wordane {
 public:
  using Wordane::Wordane;
  // Answers the same for whatever word is asked. The three pronunciations stand in one text,
  // separated by commas within parentheses, and the dialog has to split them to count "1 of 3".
  std::vector<WORDANELib::LexEntry> LookUp(const std::string&) override {
    return {{{{"tə·ma“to", 0, 0, 0}, {"(tə-meɪ“toʊ, tə-mɑ“toʊ, toʊ-mɑ“toʊ)", 2, 0, 66}}}};
  }
};

// Stands outside the fixture because it needs no installed word data, and so is not skipped
// without it.
TEST(SyllablesDialogLexical, WithoutTheMainDictionaryTheLexicalControlAnswersAndNextCycles) {
  zt::forms::Runtime::Start();
  Bench b(false);
  b.lexical = std::make_unique<ThreeWays>(*b.lexicon);
  // The look-up is built again after the control is replaced, so that it works with ThreeWays.
  b.MakeLookup();
  // The list holds number 15 alone, without the main dictionary 0, which is what sends the dialog
  // to the lexical control.
  b.store.dictionaries = {{"Lexical", "/lex", 15}};
  b.store.chosen[9] = 15;
  b.lookup->State().wordPromptText = "tomato";
  DialogScript script;
  script.OnModal([&](Form& f) {
    auto& d = static_cast<frmSyllables&>(f);
    EXPECT_EQ(d.LabDefn.Caption(), "Pronunciation 1 of 3.");
    EXPECT_TRUE(d.cmdNext.Enabled());
    EXPECT_EQ(d.txtSyllables.Text(), "tə·ma·to");
    // Three clicks from pronunciation 1 give 2, 3 and then 1 again, so the last step covers the
    // wrap-around.
    for (const char* label : {"Pronunciation 2 of 3.", "Pronunciation 3 of 3.", "Pronunciation 1 of 3."}) {
      d.cmdNext.SetValue(true);
      EXPECT_EQ(d.LabDefn.Caption(), label);
    }
    d.CmdRepeat.SetValue(true);  // the current one again
    // The index counts from 1, and repeating does not advance it.
    EXPECT_EQ(d.PronunciationIndex(), 1);
    d.Unload();
  });
  frmSyllables dialog(*b.lookup);
  dialog.Show(true);
}

}  // namespace
}  // namespace wordreftest
