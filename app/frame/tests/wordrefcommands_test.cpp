// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/wordrefcommands.h"

#include <gtest/gtest.h>

#include "app/core/speechhook.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/tests/framefixture.h"
#include "app/modes/featurelocks.h"

namespace mainframe {
namespace {

using testing::SpeechRecorder;

// Runs the word reference commands through the dispatcher and compares two records: the calls in
// ran and the announcements in speech. The speak switch and the feature locks are globals, so the
// fixture sets them after the frame is shown and resets them at the end. The tests cover the plain
// look-ups, the look-ups under a teacher's locks, and what the syllable command does to selection
// and focus.
class WordRefCommandsTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    app::SpeakButtonsOn = true;
    app::FeatureLocks = {};
    // Removes the calls made while the frame was loading, so ran holds only those of the command
    // under test.
    ran.clear();
  }
  void TearDown() override {
    app::SpeakButtonsOn = false;
    app::FeatureLocks = {};
    FrameFixture::TearDown();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  SpeechRecorder speech;
};

TEST_F(WordRefCommandsTest, LookUpsSpeakAndHandTheCommandOver) {
  // Both lists are compared exactly, so an empty said means the command must stay silent. The
  // number or id at the end of a choice command is handed on: "mnuDictChoice2" arrives as 2, while
  // "mnuPictDictChoice_1" arrives whole.
  struct Case {
    const char* id;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {"mnuGetDefinition",
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Definition"},
       {"Getting definition"}},
      // The right-button menu's twin says nothing and leaves reading alone.
      {"mnuGetDefinitionPopUp", {"LexicalModule.LexicalCommand Definition"}, {}},
      {"mnuGetSynonymsPopup",
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Synonyms"},
       {"Getting synonyms"}},
      {"mnuGetWordPicture",
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Picture"},
       {"Getting picture"}},
      {"mnuLookupInEncarta", {"LexicalModule.LookupInEncarta"}, {"Looking up in Encarta"}},
      {"mnuSpecificLexical", {"frmLexOptions.GetWord"}, {"Showing specific lexical tools dialog"}},
      {"mnuPictDictSetup", {"frmPictureDictionaries"}, {}},
      {"mnuDictChoice2", {"LexicalModule.DictionaryChoiceCommand 2"}, {}},
      {"mnuPictDictChoice_1", {"pictureDictionary.TogglePictureDictionary mnuPictDictChoice_1"}, {}},
  };
  for (const Case& c : cases) {
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id;
    EXPECT_EQ(speech.said, c.said) << c.id;
  }
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(WordRefCommandsTest, TheTeachersLocksBarTheirLookUpsWithoutAWord) {
  // Switching off these two locks bars definitions, word pictures and synonyms, from the menu and
  // the toolbar alike. No call, no speech and no notice may result.
  app::FeatureLocks.DictionaryEnabled = false;
  app::FeatureLocks.SynonymsEnabled = false;
  for (const char* id : {"mnuGetDefinition", "mnuGetDefinitionPopUp", "mnuGetWordPicture", "mnuGetSynonyms"})
    Run(id);
  for (const char* key : {"tlbGetDefinition", "tlbGetWordPicture", "tlbGetSynonyms"})
    frame->Dispatcher().HandleToolbarButton(key);
  EXPECT_TRUE(ran.empty()) << ::testing::PrintToString(ran);
  EXPECT_TRUE(speech.said.empty());
  EXPECT_TRUE(notices.texts.empty());
}

TEST_F(WordRefCommandsTest, SyllablesLeaveACaretACaretAndGiveTheWindowTheFocus) {
  docs.activeDoc = 3;
  // Length 0 is a bare caret. After the look-up the window gets the focus and the length is set to
  // 0 again; in the last entry 0 is the length and 3 the document.
  docs.selLength = 0;
  Run("mnuGetSyllables");
  EXPECT_EQ(ran, (std::vector<std::string>{"Reading.StopReadingIfActive",
                                           "LexicalModule.LexicalCommand Syllables",
                                           "focus 3", "frmChildDoc.SetTextSelLength 0 3"}));
  // A selection stays; a window of the browser add-on keeps the focus where it is.
  ran.clear();
  // Two conditions change together: the length of 4 rules out the reset of the selection, and the
  // socket rules out the focus call.
  docs.selLength = 4;
  docs.socket = 2;
  Run("mnuGetSyllablesPopup");
  EXPECT_EQ(ran, (std::vector<std::string>{"Reading.StopReadingIfActive",
                                           "LexicalModule.LexicalCommand Syllables"}));
  // Only the last announcement is compared, because speech still holds the one from the first run.
  EXPECT_EQ(speech.said.back(), "Getting syllables");
}

}  // namespace
}  // namespace mainframe
