// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/wordref/frmgetword.h"
#include "app/wordref/frmlexoptions.h"
#include "app/wordref/frmsyllables.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/tests/wordreffakes.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using zt::forms::DialogScript;
using zt::forms::Form;

// The Bench is made without word data, so these tests run on any machine. A look-up started from a
// dialog ends in a message about the missing data, which is enough to show that it was started.
class LookupDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  Bench b{false};
  DialogScript script;
};

TEST_F(LookupDialogs, ButtonsFollowTheLocksAndTheSyllablesDictionary) {
  struct Case {
    bool dictionary, synonyms, syllablesDictionary;
  };
  // The syllables button depends on dictionary 0 being listed, not on the locks: it stays enabled
  // in the second case, where definitions are locked, and is disabled in the third, where only
  // number 15 is left.
  for (Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, false}}) {
    b.frame.dictionaryEnabled = c.dictionary;
    b.frame.synonymsEnabled = c.synonyms;
    b.store.dictionaries = {{"Lexical", "/lex", 15}};
    if (c.syllablesDictionary) b.store.dictionaries.push_back({"WordNet English Dictionary", "/w", 0});
    frmLexOptions d(*b.lookup);
    // Load sets up the controls without showing the form, so no modal answer is needed. A new form
    // is built for each case because the locks are read on loading.
    d.Load();
    EXPECT_EQ(d.cmdDefinition.Enabled(), c.dictionary);
    EXPECT_EQ(d.cmdSynonyms.Enabled(), c.synonyms);
    EXPECT_EQ(d.cmdSyllables.Enabled(), c.syllablesDictionary);
    EXPECT_TRUE(d.cmdPicture.Enabled());
    d.Unload();
  }
}

TEST_F(LookupDialogs, TheLookupDialogAsksForAWordThenLooksItUp) {
  b.store.recent = {"pony", "cat"};
  std::vector<std::string> offered;
  script.OnModal([&](Form& f) {
    auto& d = static_cast<frmLexOptions&>(f);
    // The offered words are copied now, since the look-up for "cat" changes the recent list
    // afterwards.
    for (int i = 0; i < d.comboWord.ListCount(); ++i) offered.push_back(d.comboWord.List(i));
    d.cmdSynonyms.SetValue(true);  // no word yet: the message, the dialog stays
    EXPECT_TRUE(d.Visible());
    d.comboWord.SetText("cat");
    d.cmdSynonyms.SetValue(true);
  });
  frmLexOptions d(*b.lookup);
  d.GetWord();
  EXPECT_EQ(offered, (std::vector<std::string>{"pony", "cat"}));
  // One message for each click: the first for the empty word, the second from the look-up that
  // followed.
  ASSERT_EQ(b.frame.messages.size(), 2u);
  EXPECT_EQ(b.frame.messages[0].text, "You must enter a word first.");
  // Without data the look-up says what is missing; it was made for "cat".
  EXPECT_NE(b.frame.messages[1].text.find("wordnet-base"), std::string::npos);
  EXPECT_EQ(b.store.recent.front(), "cat");
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  EXPECT_FALSE(b.frame.commandStates.empty());
}

TEST_F(LookupDialogs, LookUpWordITypeHasTheVoiceCommandsOffWhileItsDialogIsOpen) {
  b.frame.voiceCommands = true;
  std::vector<std::string> whileOpen;
  script.OnModal([&](Form& f) {
    // The list is copied while the dialog is open; afterwards it holds "on" as well and could not
    // show when the voice commands came back.
    whileOpen = b.frame.voiceCommandChanges;
    f.Unload();
  });
  b.lookup->LookUpTypedWordCommand();
  EXPECT_EQ(whileOpen, (std::vector<std::string>{"off"}));
  EXPECT_EQ(b.frame.voiceCommandChanges, (std::vector<std::string>{"off", "on"}));
}

TEST_F(LookupDialogs, AtTheWindowLimitTheLookupDialogDoesNotOpen) {
  // The limit is checked before the dialog opens, so the user does not type a word for nothing.
  b.windows.allowAnother = false;
  frmLexOptions d(*b.lookup);
  d.GetWord();
  ASSERT_EQ(b.frame.messages.size(), 1u);
  EXPECT_EQ(b.frame.messages[0].text,
            "Maximum number of documents already open.  Close one or more documents and try again.");
  EXPECT_TRUE(script.ModalForms().empty());
}

TEST_F(LookupDialogs, TheSyllablesButtonHandsTheWordToTheSyllablesDialog) {
  b.frame.voiceCommands = true;
  std::string word;
  // The first answer is for the look-up dialog, the second for the syllables dialog it leads to;
  // swapped, the casts would meet the wrong form.
  script.OnModal([](Form& f) {
    auto& d = static_cast<frmLexOptions&>(f);
    d.comboWord.SetText("pony");
    d.cmdSyllables.SetValue(true);
  });
  script.OnModal([&](Form& f) {
    word = static_cast<frmSyllables&>(f).txtWordFirst.Text();
    f.Unload();
  });
  frmLexOptions d(*b.lookup);
  d.GetWord();
  EXPECT_EQ(word, "pony");
  // The word was handed over in the shared state and must be cleared once taken, or the next
  // prompt would use it as its caption.
  EXPECT_TRUE(b.lookup->State().wordPromptText.empty());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // One pair for two dialogs: the voice commands stay off during the change from one to the other.
  EXPECT_EQ(b.frame.voiceCommandChanges, (std::vector<std::string>{"off", "on"}));
}

TEST_F(LookupDialogs, TheWordPromptsHelpFollowsItsCaption) {
  struct Case {
    const char* caption;
    const char* topic;
  };
  for (Case c : {Case{"Get Synonyms", "dboxes/reference_menu/db_get_synonyms"},
                 Case{"Get Syllables", "dboxes/reference_menu/db_get_syllables"},
                 Case{"Get Picture", "dboxes/reference_menu/db_get_definition"}}) {
    // For this prompt the field carries the caption, while the syllables dialog takes its word
    // from it. Loading the prompt takes the text and empties the field.
    b.lookup->State().wordPromptText = c.caption;
    frmGetWord d(*b.lookup);
    d.Load();
    EXPECT_EQ(d.Caption(), c.caption);
    EXPECT_TRUE(b.lookup->State().wordPromptText.empty());
    d.cmdHelp.SetValue(true);
    // A caption without a help topic of its own, such as "Get Picture", gets the definition topic.
    EXPECT_EQ(b.frame.help.back(), c.topic);
    d.Unload();
  }
}

}  // namespace
}  // namespace wordreftest
