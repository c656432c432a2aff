// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/wordrefcommands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/wordref/tests/nullwordrefports.h"

namespace LexicalModule {
namespace {

using Cmd = app::CommandId;

// The look-ups handed over and what was asked of the program, in one log.
class RecordingWordRef final : public wordreftest::NullFrameWordRef {
 public:
  // Keeps a reference to the log that RecordingPorts also writes to, so calls on the two objects
  // fall into one sequence and their order can be compared.
  explicit RecordingWordRef(std::vector<std::string>& log) : log_(log) {}
  // The names logged are plain labels that the tests compare letter by letter.
  // InterruptPictureLookup and SelectReadingDictionary are not overridden and so leave no trace in
  // the log.
  void LexicalCommand(const std::string& command) override {
    log_.push_back("LexicalModule.LexicalCommand " + command);
  }
  void LookUpTypedWord() override { log_.push_back("frmLexOptions.GetWord"); }
  void DictionaryChoice(int index) override {
    log_.push_back("LexicalModule.DictionaryChoiceCommand " + std::to_string(index));
  }
  void LookupInEncyclopedia() override { log_.push_back("LexicalModule.LookupInEncarta"); }
  void TogglePictureDictionary(const std::string& id) override {
    log_.push_back("pictureDictionary.TogglePictureDictionary " + id);
  }
  void PictureDictionarySetup() override { log_.push_back("frmPictureDictionaries"); }
  void SpellWord() override { log_.push_back("LexicalModule.SpellWordCommand"); }

 private:
  std::vector<std::string>& log_;
};

// Plays the locks, the documents and the reading at once. Questions are answered from the public
// fields and not logged; only calls that change something are.
class RecordingPorts final : public wordreftest::NullWordRefCommandPorts {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  bool DictionaryEnabled() override { return dictionary; }
  bool SynonymsEnabled() override { return synonyms; }
  void StopReadingIfActive() override { log_.push_back("Reading.StopReadingIfActive"); }
  int16_t ActiveDocTag() override { return doc; }
  int32_t TextSelLength(int16_t) override {
    // A negative length makes the question fail with an exception, which the command has to catch
    // for itself.
    if (selLength < 0) throw std::runtime_error("no text box");
    return selLength;
  }
  // Logs the length before the document: "frmChildDoc.SetTextSelLength 0 3" is length 0 in
  // document 3.
  void SetTextSelLength(int16_t d, int32_t length) override {
    log_.push_back("frmChildDoc.SetTextSelLength " + std::to_string(length) + " " +
                   std::to_string(d));
  }
  int16_t MozillaSocket(int16_t) override { return socket; }
  void FocusDocument(int16_t d) override { log_.push_back("focus " + std::to_string(d)); }
  bool dictionary = true, synonyms = true;
  // 0 means no document and no browser add-on; any other socket marks the document as a window of
  // the add-on.
  int16_t doc = 0, socket = 0;
  int32_t selLength = 0;  // below 0: the box cannot say

 private:
  std::vector<std::string>& log_;
};

// Registers the word reference's commands on the recording objects; the tests then run them by id
// and compare the log and the spoken texts with exact lists.
class WordRefCommandsTest : public app::testing::CommandTest {
 protected:
  // The members below are constructed before this body runs, so the commands are given finished
  // objects. The ports go in three times, once for each interface they play.
  WordRefCommandsTest() { AddWordRefCommands(commands, wordRef, ports, ports, ports); }

  RecordingWordRef wordRef{log};
  RecordingPorts ports{log};
};

TEST_F(WordRefCommandsTest, LookUpsSpeakAndHandTheCommandOver) {
  // Each row holds the arguments the command is called with, then the calls and the spoken texts
  // expected in order. An empty list is a demand too: nothing may be said.
  const struct Case {
    app::Procedure id;
    app::CommandCall call;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuGetDefinition,
       {},
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Definition"},
       {"Getting definition"}},
      // The right-button menu's twin says nothing and leaves reading alone.
      {Cmd::mnuGetDefinitionPopUp, {}, {"LexicalModule.LexicalCommand Definition"}, {}},
      {Cmd::mnuGetSynonyms,
       {},
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Synonyms"},
       {"Getting synonyms"}},
      {Cmd::mnuGetWordPicture,
       {},
       {"Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Picture"},
       {"Getting picture"}},
      {Cmd::mnuLookupInEncarta, {}, {"LexicalModule.LookupInEncarta"}, {"Looking up in Encarta"}},
      {Cmd::mnuSpecificLexical,
       {},
       {"frmLexOptions.GetWord"},
       {"Showing specific lexical tools dialog"}},
      {Cmd::mnuPictDictSetup, {}, {"frmPictureDictionaries"}, {}},
      // Spell Word is the look-up's: it stops reading and the voice
      // commands around the dialog itself.
      {Cmd::mnuSpellWords, {}, {"LexicalModule.SpellWordCommand"}, {}},
      // The families' rows hand over the entry's number and id.
      {app::RunTimeCommand::kDictChoice,
       {"mnuDictChoice2", "", 0, 2, ""},
       {"LexicalModule.DictionaryChoiceCommand 2"},
       {}},
      {app::RunTimeCommand::kPictDictChoice,
       {"mnuPictDictChoice_1", "", 0, 0, "mnuPictDictChoice_1"},
       {"pictureDictionary.TogglePictureDictionary mnuPictDictChoice_1"},
       {}},
  };
  for (const Case& c : cases) {
    // The comparisons are exact, so entries from the row before would make the next one fail.
    Clear();
    Run(c.id, c.call);
    EXPECT_EQ(log, c.ran) << c.id.Name();
    // Speech is kept in a list of its own, so a row fixes the order within each list but not
    // between speaking and looking up.
    EXPECT_EQ(speech.said, c.said) << c.id.Name();
  }
}

TEST_F(WordRefCommandsTest, TheTeachersLocksBarTheirLookUpsWithoutAWord) {
  ports.dictionary = false;
  ports.synonyms = false;
  for (Cmd id : {Cmd::mnuGetDefinition, Cmd::mnuGetDefinitionPopUp, Cmd::mnuGetWordPicture,
                 Cmd::mnuGetSynonyms})
    Run(id);
  // Not even StopReadingIfActive may appear: a barred command has to give up before its first
  // effect and leave a running reading alone.
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_TRUE(speech.said.empty());
}

TEST_F(WordRefCommandsTest, SyllablesLeaveACaretACaretAndGiveTheWindowTheFocus) {
  ports.doc = 3;
  Run(Cmd::mnuGetSyllables);
  // The order counts: the look-up runs first, then document 3 gets the focus, and only then is the
  // length set back to 0.
  EXPECT_EQ(log, (std::vector<std::string>{"Reading.StopReadingIfActive",
                                           "LexicalModule.LexicalCommand Syllables", "focus 3",
                                           "frmChildDoc.SetTextSelLength 0 3"}));
  // A box that cannot say is taken for a caret.
  Clear();
  // Makes TextSelLength throw. The command must go on and end as it does for length 0.
  ports.selLength = -1;
  Run(Cmd::mnuGetSyllables);
  EXPECT_EQ(log.back(), "frmChildDoc.SetTextSelLength 0 3");
  // A selection stays; a window of the browser add-on keeps the focus where
  // it is.
  Clear();
  // A selection of 4 must not be collapsed, so no SetTextSelLength is logged; the socket 2 is what
  // keeps "focus 3" out.
  ports.selLength = 4;
  ports.socket = 2;
  Run(Cmd::mnuGetSyllables);
  EXPECT_EQ(log, (std::vector<std::string>{"Reading.StopReadingIfActive",
                                           "LexicalModule.LexicalCommand Syllables"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Getting syllables"});
  // Without a document the look-up still runs, on nothing.
  Clear();
  // The selection and the socket keep their values from the step above; with no document there is
  // nothing to focus and no caret to set.
  ports.doc = 0;
  Run(Cmd::mnuGetSyllables);
  EXPECT_EQ(log, (std::vector<std::string>{"Reading.StopReadingIfActive",
                                           "LexicalModule.LexicalCommand Syllables"}));
}

}  // namespace
}  // namespace LexicalModule
