// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/application.h"
#include "app/reading/listeditors/frmcorrections.h"
#include "app/reading/listeditors/frmpronounce.h"
#include "app/reading/listeditors/frmpronouncenew.h"
#include "app/reading/listeditors/listeditors.h"
#include "app/reading/listeditors/tests/nulllisteditors.h"
#include "app/spelling/spellingface.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/replacementlistexport.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"
#include "platform/testing/uiloop.h"

namespace listeditors {
namespace {

namespace user = zt::forms::user;
using Entries = std::vector<ListEditorEntry>;

// Drives the pronunciation and correction editors by simulated user input over real list files in
// a temporary folder, with fakes for the voice, the documents, the correction scan and the frame.
// Apart from the check of WordOfSelection, the tests queue an action that the dialog script runs
// while a form is shown modally, then read the list file back or look at what the fakes recorded.
// The editors change the same list controls the fixture keeps open, so an edit is in the control
// at once but reaches the file only through a save.
void WriteList(const std::string& path, const Entries& entries) {
  swaplex::CSwaplexCtrl list;
  int32_t n = 0;
  // With true the list starts empty even where the path already holds one:
  // EditsRoundTripThroughTheFile rewrites pron.path and then expects just the five stored entries.
  // FakeList::Open passes false, which keeps what the file holds.
  ASSERT_EQ(list.CreateReplList(path, true, n), swaplex::kOk);
  for (const auto& e : entries) {
    int32_t r = 0;
    list.Add(e.word, e.replacement, e.caseSensitive, r);
    // Add reports through r, where zero means the entry was taken; a refused one names its word in
    // the failure.
    ASSERT_EQ(r, 0) << e.word;
  }
  ASSERT_EQ(list.Save(n), swaplex::kOk);
  list.Close(n);
}

// The entries of a list file, in the editors' order.
Entries ReadList(const std::string& path) {
  swaplex::CSwaplexCtrl list;
  int32_t n = 0;
  Entries out;
  // A list that doesn't open reads as one without entries, so the two give the same result here.
  if (list.OpenReplList(path, n) != swaplex::kOk) return out;
  std::optional<swaplex::ReplItem> item;
  list.FirstReplItem(item);
  for (; item; list.NextReplItem(item))
    out.push_back({item->StrToFind, item->Replacement, item->CaseSensitive});
  // Strings compare byte by byte, so capitals come before small letters: kStored comes out as Dr,
  // NASA, apple, dr, zoo. The editor's rows run apple, Dr, dr, NASA, zoo, so compare this result
  // with Sorted, not with Rows.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::tie(a.word, a.caseSensitive) < std::tie(b.word, b.caseSensitive);
  });
  list.Close(n);
  return out;
}

// Puts expected entries in the order ReadList returns, so a test may write them as it likes. Both
// sort by word and then case flag, false first, and have to change together.
Entries Sorted(Entries e) {
  std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) {
    return std::tie(a.word, a.caseSensitive) < std::tie(b.word, b.caseSensitive);
  });
  return e;
}

// The program's list control kept open on its file.
struct FakeList : EditedList {
  // path is the file the control is open on; factory is the list the Defaults button takes its
  // entries from, and a test may clear it.
  std::string path, factory;
  swaplex::CSwaplexCtrl list;
  int saves = 0, discards = 0;
  void Open() {
    int32_t n = 0;
    list.CreateReplList(path, false, n);
  }
  swaplex::CSwaplexCtrl& List() override { return list; }
  // Saves only a changed list, but closes and reopens in either case, so that control and file
  // agree afterwards.
  void SaveAndReopen() override {
    int32_t n = 0;
    if (list.IsDirty()) list.Save(n);
    list.Close(n);
    Open();
    ++saves;
  }
  // Closes without a Save, so edits held in the control are lost and it shows the file again. A
  // test also needs this after rewriting the file under the open control.
  void DiscardAndReopen() override {
    int32_t n = 0;
    list.Close(n);
    Open();
    ++discards;
  }
  std::string FactoryFile() override { return factory; }
};

// Answers the editors from plain fields a test sets and records the texts to speak. No utterance
// ends by itself here, so a test has to call SpeechStopped for "Test All" to go on.
struct FakeVoice : PronunciationVoice {
  swaplex::CSwaplexCtrl* list = nullptr;
  int32_t language = 9;
  bool locked = false, documentList = false;
  std::string selection;
  std::vector<std::string> spoken;
  int switches = 0;
  void SwitchToReadingLanguage() override { ++switches; }
  int32_t GetActiveVoiceLanguage() override { return language; }
  std::string LanguageDisplayName(int32_t l) override {
    return l == 10 ? "Spanish" : l == 12 ? "French" : "English";
  }
  std::string GetActiveVoiceEngineName() override { return "eSpeak NG"; }
  void SpeakPlainText(const std::string& text, app::Speaker) override { spoken.push_back(text); }
  // Gives the replacement only if the match covers the whole word: NASA matches at offset 0 with
  // length 4 and gives "nasa". A match of a part, or none, gives the word itself, as for
  // "Smyth's".
  std::string CurrentPronunciation(const std::string& word) override {
    auto m = list->MultiFind(word);
    return m && m->Offset == 0 && m->Length == static_cast<int16_t>(word.size()) ? m->Replacement
                                                                                 : word;
  }
  bool DocumentListHasEntries(int16_t) override { return documentList; }
  bool EditingLocked() override { return locked; }
};

// The voice's document, whose selection is the voice's test fixture.
struct FakeDocuments : EditorDocuments {
  // Holds a reference, so a selection set on the voice later is the one returned, and the voice
  // has to outlive this object.
  explicit FakeDocuments(const FakeVoice& voice) : voice_(voice) {}
  int16_t ActiveDocTag() override { return 1; }
  std::string SelectedText(int16_t) override { return voice_.selection; }
  std::string ListFileName(bool save) override { return save ? exportFile : importFile; }
  const FakeVoice& voice_;
  // The files the user picks for the text import and export.
  std::string importFile, exportFile;
};

struct FakeScan : CorrectionScan, Spelling::CorrectionAdd {
  // Run by ShowCorrectionAdd in place of a dialog, so a test can change the list while the editor
  // is open. May be left unset.
  std::function<void()> addCorrection;
  int shown = 0;
  std::string ScanLanguageDisplayName() override { return "English"; }
  void ShowCorrectionAdd(zt::forms::Form&) override {
    ++shown;
    if (addCorrection) addCorrection();
  }
};

// The frame, with reading that it stops and the feedback that speaks a
// window's text.
struct FakeFrame : testing::NullEditorFrame, EditorReading, app::SpeechPorts {
  std::vector<app::BoxMessage> messages;
  std::deque<int> answers;
  std::vector<std::string> help, controlTexts;
  int beeps = 0, stops = 0;
  // Records the box, then takes the next queued answer. With the queue empty, a Yes/No box gets
  // Yes and any other gets 1, so a test queues only up to the last answer that differs.
  int MessageBox(const app::BoxMessage& m) override {
    messages.push_back(m);
    if (answers.empty()) return (m.style & 7) == zt::mb::kYesNo ? zt::mb::kAnswerYes : 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowHelpTopic(const std::string& t) override { help.push_back(t); }
  void SetMousePointer(int) override {}
  void RestoreMousePointer() override {}
  void Beep() override { ++beeps; }
  void SpeakControlText(const std::string& t) override { controlTexts.push_back(t); }
  void ShutUpAll() override {}
  bool SpeakMessage(const std::string&) override { return true; }
  void SpeakButtonName(const std::string&) override {}
  void StopReading() override { ++stops; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
  }
};

// The editor shows these as rows 1 to 5: apple, Dr, dr, NASA, zoo. Tests click rows by these
// numbers, so a new entry here can shift them. dr and Dr are separate entries, and an edit of one
// must leave the other alone.
const Entries kStored = {{"dr", "doctor", false},
                         {"Dr", "Drive", true},
                         {"NASA", "nasa", true},
                         {"apple", "ap ple", false},
                         {"zoo", "zu", false}};

class ListEditorTest : public ::testing::Test {
 protected:
  // The files are written before Open, which keeps the entries it finds. The factory list is left
  // to the test that presses Defaults. voice.list stays valid across reopens, since the control
  // remains the same object.
  void SetUp() override {
    base = zt::testing::MakeTempDir("lists");
    pron.path = base + "/eSpeak NG English.srp";
    pron.factory = base + "/factory.srp";
    corr.path = base + "/English Corrections.srp";
    WriteList(pron.path, kStored);
    WriteList(corr.path, {{"rn", "m", false}});
    pron.Open();
    corr.Open();
    voice.list = &pron.list;
  }
  std::string base;
  // Shows the pronunciations editor; action runs while it is open.
  void RunPronounce(const std::function<void(frmPronounce&)>& action) {
    // Shows the form directly; EditPronunciation would stop reading and show frmPronounceNew
    // first.
    frmPronounce editor(editors);
    // Queued before Show, because a modal Show returns only once the form has closed; the action
    // therefore has to end by closing it.
    script.OnModal([&](zt::forms::Form&) { action(editor); });
    editor.Show(true);
  }
  std::vector<std::string> Rows(ListEditor& e) {
    std::vector<std::string> rows;
    for (int i = 1; i <= e.lvwWord.ListCount(); ++i) rows.push_back(e.lvwWord.ItemText(i));
    return rows;
  }

  // The order of these members matters: documents refers to voice, and editors holds the addresses
  // of the fakes, so it comes after them and is destroyed before them.
  FakeList pron, corr;
  FakeVoice voice;
  FakeDocuments documents{voice};
  FakeScan scan;
  FakeFrame frame;
  // The ports go by position: scan fills two of them and frame the last five.
  ListEditors editors{
      {&pron, &corr, &voice, &documents, &scan, &scan, &frame, &frame, &frame, &frame, &frame}};
  zt::forms::DialogScript script;
};

TEST_F(ListEditorTest, RowsAreSortedAndTheSelectedOneShown) {
  RunPronounce([&](frmPronounce& e) {
    // Rows are sorted without regard to case, which keeps Dr and dr together; by bytes, Dr would
    // come before apple.
    EXPECT_EQ(Rows(e), (std::vector<std::string>{"apple", "Dr", "dr", "NASA", "zoo"}));
    EXPECT_EQ(e.lvwWord.SelectedIndex(), 1);
    EXPECT_EQ(e.txtReplacement.Text(), "ap ple");
    EXPECT_EQ(e.txtReplacement.Name(), "txtPronounce");
    EXPECT_EQ(e.LabelLangProd.Caption(),
              "5 entries.  Language: English    Speech Engine: eSpeak NG");
    EXPECT_FALSE(e.cmdTestAll.Visible());
    // "Test All" stays hidden until this press, so the tests below press Advanced before using it.
    user::Press(e.cmdAdvanced);
    EXPECT_TRUE(e.cmdTestAll.Visible());
    EXPECT_EQ(e.cmdAdvanced.Caption(), "Ad&vanced <<");
    user::ClickItem(e.lvwWord, 2);
    EXPECT_EQ(e.txtReplacement.Text(), "Drive");
    EXPECT_EQ(e.boxCase.Value(), 1);
    // Choosing a row fills the replacement and the case box from the entry, and that filling must
    // not count as a change by the user.
    EXPECT_FALSE(e.ChangePending());
    user::Press(e.cmdHelp);
    user::Press(e.cmdCancel);
  });
  EXPECT_EQ(frame.help, std::vector<std::string>{"dboxes/tools_menu/db_pronunciations"});
}

// Edits go into the list as they are committed; OK saves them, Cancel and
// the close box throw every one away.
TEST_F(ListEditorTest, EditsRoundTripThroughTheFile) {
  RunPronounce([&](frmPronounce& e) {
    user::ClickItem(e.lvwWord, 1);  // apple
    e.txtReplacement.SetText("");
    user::Type(e.txtReplacement, "a pull");
    EXPECT_TRUE(e.ChangePending());
    user::ClickItem(e.lvwWord, 3);  // committed by the press: dr
    EXPECT_FALSE(e.ChangePending());
    user::Press(e.boxCase);  // dr becomes case-sensitive
    // Leaving the row commits the new flag. Since dr with another flag is another entry, the old
    // one has to go as the new one comes, or the count below would be 6.
    user::ClickItem(e.lvwWord, 4);
    EXPECT_EQ(pron.list.Count(), 5);  // replaced under its new flag
    user::Press(e.cmdDelete);         // NASA
    EXPECT_EQ(Rows(e), (std::vector<std::string>{"apple", "Dr", "dr", "zoo"}));
    // With row 4 of 5 deleted, zoo moves up from row 5 to row 4, is selected there, and its word
    // is spoken.
    EXPECT_EQ(e.lvwWord.SelectedIndex(), 4);
    EXPECT_EQ(frame.controlTexts.back(), "zoo");
    user::Press(e.cmdOK);
  });
  EXPECT_EQ(ReadList(pron.path), Sorted({{"apple", "a pull", false},
                                         {"Dr", "Drive", true},
                                         {"dr", "doctor", true},
                                         {"zoo", "zu", false}}));

  // The OK above changed the file, so it is written anew, and the open control is reopened unsaved
  // to pick up the fresh entries.
  WriteList(pron.path, kStored);
  pron.DiscardAndReopen();
  for (bool closeBox : {false, true}) {
    RunPronounce([&](frmPronounce& e) {
      user::ClickItem(e.lvwWord, 2);
      user::Press(e.cmdDelete);
      user::Press(e.cmdAdvanced);
      user::Press(e.cmdDeleteAll);
      // The deletions are already in the control while the file still has its five entries; that
      // is what Cancel and the close box rely on to restore them.
      EXPECT_EQ(pron.list.Count(), 0);
      if (closeBox)
        user::CloseBox(e);
      else
        user::Press(e.cmdCancel);
    });
    EXPECT_EQ(ReadList(pron.path), Sorted(kStored));
    EXPECT_EQ(pron.list.Count(), 5);  // the control holds the stored list again
  }

  // The last Cancel left the control with five entries, so there is something to delete; this time
  // OK writes the empty list.
  RunPronounce([&](frmPronounce& e) {
    user::Press(e.cmdAdvanced);
    user::Press(e.cmdDeleteAll);
    EXPECT_EQ(e.txtReplacement.Text(), "");
    user::Press(e.cmdOK);
  });
  EXPECT_TRUE(ReadList(pron.path).empty());
}

TEST_F(ListEditorTest, DefaultsAreTheFactoryEntriesExactly) {
  // Neither word occurs in kStored, so an exact match afterwards shows that Defaults replaces the
  // old entries and doesn't add to them.
  const Entries factory = {{"st", "street", false}, {"Mr", "Mister", true}};
  WriteList(pron.factory, factory);
  RunPronounce([&](frmPronounce& e) {
    user::Press(e.cmdAdvanced);
    user::Press(e.cmdDefaults);
    EXPECT_EQ(Rows(e), (std::vector<std::string>{"Mr", "st"}));
    EXPECT_TRUE(e.ChangePending());
    user::Press(e.cmdOK);
  });
  EXPECT_EQ(ReadList(pron.path), Sorted(factory));
  EXPECT_EQ(ReadList(pron.factory), Sorted(factory));  // only read

  // An empty factory list of a Spanish or French voice gives its own entry.
  for (auto [language, replacement] : {std::pair{10, "eme"}, std::pair{12, ", em"}}) {
    // Each round starts from the list the round before saved. For language 12 that list holds "m."
    // as "eme", and Defaults has to leave only ", em".
    voice.language = language;
    pron.factory.clear();
    RunPronounce([&](frmPronounce& e) {
      user::Press(e.cmdAdvanced);
      user::Press(e.cmdDefaults);
      user::Press(e.cmdOK);
    });
    EXPECT_EQ(ReadList(pron.path), (Entries{{"m.", replacement, true}}));
  }
}

// A commit the list refuses is told, stays pending, and leaves the entry
// in the list as it was, also when its case flag was changed.
TEST_F(ListEditorTest, ARefusedCommitKeepsTheEntry) {
  RunPronounce([&](frmPronounce& e) {
    user::ClickItem(e.lvwWord, 5);  // zoo
    user::Press(e.boxCase);
    // A word replaced by itself is refused. The flag changed along with it must not slip into the
    // list on its own.
    e.txtReplacement.SetText("zoo");
    EXPECT_FALSE(e.CommitChange());
    EXPECT_TRUE(e.ChangePending());
    user::Press(e.cmdOK);  // refused again: stays open
    EXPECT_TRUE(e.Visible());
    user::Press(e.cmdCancel);
  });
  // One message comes from CommitChange and one from OK; Cancel drops the pending change without a
  // third.
  EXPECT_EQ(frame.Texts(), (std::vector<std::string>(2,
                                                     "The word and its replacement are "
                                                     "identical.")));
  EXPECT_EQ(ReadList(pron.path), Sorted(kStored));
}

TEST_F(ListEditorTest, TestAllSpeaksFromTheSelectedRowToTheLast) {
  // This clock moves only through AdvanceTime, so the pause between entries takes no real time and
  // the steps come in a fixed order.
  zt::ManualClock clock;
  zt::EventLoop loop(&clock);
  zt::testing::ScopedUiLoop ui(&loop);
  auto finished = [&] {  // the voice finished the utterance
    // SpeechStopped begins the pause and the 100 ms run it out, so one call of finished moves the
    // test on by exactly one entry.
    editors.SpeechStopped();
    loop.AdvanceTime(100);
  };
  RunPronounce([&](frmPronounce& e) {
    user::ClickItem(e.lvwWord, 3);
    user::Press(e.cmdTest);
    user::Press(e.cmdAdvanced);
    user::Press(e.cmdTestAll);
    EXPECT_TRUE(editors.PronunciationTestRunning);
    // "Test All" spoke dr, row 3, at once. The first call brings NASA, the second zoo, and the
    // third finds no further row and ends the run.
    finished();
    finished();
    // zoo is the entry being tested; its flag is off where NASA's was on, so the box has followed
    // the run.
    EXPECT_EQ(e.boxCase.Value(), 0);  // the tested entry's own flag
    finished();
    EXPECT_FALSE(editors.PronunciationTestRunning);
    EXPECT_EQ(voice.spoken,
              (std::vector<std::string>{"dr will be pronounced doctor", "dr as doctor",
                                        "NASA as nasa", "zoo as zu"}));
    // Test All again, or Cancel, or the close box while it runs: the test
    // ends after the entry being spoken, the window stays.
    voice.spoken.clear();
    // Three runs start at apple and are each told to stop in a different way before their one
    // utterance ends. Without the stop, finished would go on to Dr.
    user::ClickItem(e.lvwWord, 1);
    user::Press(e.cmdTestAll);
    user::Press(e.cmdTestAll);
    finished();
    user::Press(e.cmdTestAll);
    user::Press(e.cmdCancel);
    EXPECT_TRUE(e.Visible());
    finished();
    user::Press(e.cmdTestAll);
    user::CloseBox(e);
    EXPECT_TRUE(e.Visible());
    finished();
    EXPECT_EQ(voice.spoken,
              (std::vector<std::string>{"apple as ap ple", "apple as ap ple", "apple as ap ple"}));
    EXPECT_FALSE(editors.PronunciationTestRunning);
    // No test is running any more, so this Cancel closes the window.
    user::Press(e.cmdCancel);
  });
}

TEST_F(ListEditorTest, TheTeachersLockLeavesLookingAndListening) {
  voice.locked = true;
  RunPronounce([&](frmPronounce& e) {
    for (auto* b :
         {&e.cmdOK, &e.cmdDelete, &e.cmdDeleteAll, &e.cmdImport, &e.cmdExport, &e.cmdDefaults})
      EXPECT_FALSE(b->Enabled()) << b->Name();
    e.txtReplacement.SetText("changed");
    // Under the lock a commit answers true without touching the list. False would mean a refusal,
    // as for identical words, which keeps the window open on OK.
    EXPECT_TRUE(e.CommitChange());  // and nothing changes
    user::Press(e.cmdTest);
    user::Press(e.cmdCancel);
  });
  // The Test button speaks the text in the box, "changed", not the stored "ap ple".
  EXPECT_EQ(voice.spoken, std::vector<std::string>{"apple will be pronounced changed"});
  EXPECT_EQ(ReadList(pron.path), Sorted(kStored));
}

TEST_F(ListEditorTest, WordOfASelection) {
  // The cases fix these rules: leading blanks and punctuation are skipped, and the word ends at
  // the next blank, tab or punctuation mark. A hyphen within a line stays, while one at a line end
  // goes together with the break. Raised dots are dropped, letters outside ASCII count as letters,
  // and a long word is cut to 40 characters, here 26 letters plus 14.
  struct Case {
    // UTF-8 bytes. The literal with raised dots is written in pieces because a hex escape takes in
    // every hex digit that follows, so the d of "dot" would become part of it.
    const char* selection;
    const char* word;
  } cases[] = {
      {"   \xE2\x80\x9CHello\xE2\x80\x9D, world", "Hello"},
      {"self-\r\nmade man", "selfmade"},
      {"well-known", "well-known"},
      {"(caf\xC3\xA9)", "caf\xC3\xA9"},
      {"\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAE.", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAE"},  // Greek
      {"one\ttwo", "one"},
      {"...", ""},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
       "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
      {"\xC2\xB7"
       "dot\xC2\xB7"
       "ted",
       "dotted"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frmPronounceNew::WordOfSelection(c.selection), c.word) << c.selection;
}

TEST_F(ListEditorTest, NewPronunciationAddsOneEntry) {
  voice.selection = "  \"Smyth's";
  voice.documentList = true;
  editors.TestEveryWord = true;
  // Two answers for three boxes: OK for the notice about the document's list and No for the first
  // question. The second question finds the queue empty and gets the fake's Yes.
  frame.answers = {zt::mb::kAnswerOk, zt::mb::kAnswerNo};
  script.OnModal([&](zt::forms::Form& f) {
    auto& d = static_cast<frmPronounceNew&>(f);
    EXPECT_EQ(d.txtWord.Text(), "Smyth's");
    EXPECT_EQ(d.txtPron.Text(), "Smyth's");
    EXPECT_EQ(d.lblLang.Caption(), "Language: English");
    // The key goes to the focused control, so the word box needs the focus for its refusal of
    // blanks (key 32) to be tried.
    user::Focus(d.txtWord);
    user::PressKey(d, 32);  // no blanks: a beep
    EXPECT_EQ(d.txtWord.Text(), "Smyth's");
    d.txtPron.SetText("");
    user::Press(d.cmdOK);  // asked, No: stays
    EXPECT_TRUE(d.Visible());
    user::Press(d.cmdOK);  // Yes
  });
  editors.EditPronunciation();
  EXPECT_EQ(frame.stops, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  EXPECT_EQ(frame.beeps, 1);
  EXPECT_EQ(voice.spoken, std::vector<std::string>{"Smyth's"});  // Test every word
  // An ASSERT, because the lines below index into the messages.
  ASSERT_EQ(frame.messages.size(), 3u);
  EXPECT_EQ(frame.messages[0].owner, nullptr);  // the local list notice
  EXPECT_EQ(frame.messages[1].text,
            "Pronunciation is empty. The word will no longer be spoken. Is this what you want?");
  EXPECT_EQ(frame.messages[1].prompt, "Press Enter to answer Yes");
  Entries expected = kStored;
  // An entry that isn't case-sensitive is stored in small letters, and the empty pronunciation as
  // a single blank.
  expected.push_back({"smyth's", " ", false});
  EXPECT_EQ(ReadList(pron.path), Sorted(expected));
  EXPECT_TRUE(editors.TestEveryWord);
}

TEST_F(ListEditorTest, NewPronunciationRefusalsAndEdit) {
  voice.selection = "NASA";
  script.OnModal([&](zt::forms::Form& f) {
    auto& d = static_cast<frmPronounceNew&>(f);
    EXPECT_EQ(d.txtPron.Text(), "nasa");
    d.txtPron.SetText("N A S A");
    // NASA is already in the list, so OK is refused with the message checked below and the form
    // stays open for Edit.
    user::Press(d.cmdOK);
    user::Press(d.cmdEdit);
  });
  // Queued actions run in the order the forms are shown: Edit leads from the new-word form to the
  // editor, so this one gets frmPronounce.
  script.OnModal([&](zt::forms::Form& f) {
    auto& e = static_cast<frmPronounce&>(f);
    EXPECT_EQ(e.lvwWord.ItemText(e.lvwWord.SelectedIndex()), "NASA");  // the word handed over
    user::Press(e.cmdCancel);
  });
  editors.EditPronunciation();
  EXPECT_EQ(frame.Texts(), std::vector<std::string>{"There is already a replacement for this "
                                                    "word. Use the Edit button if you want to "
                                                    "change it."});
  EXPECT_EQ(script.ModalForms(), (std::vector<std::string>{"frmPronounceNew", "frmPronounce"}));

  // Without a selection the new-word form still opens; the lock disables OK and Edit but leaves
  // Test usable.
  voice.locked = true;
  voice.selection = "";
  script.OnModal([&](zt::forms::Form& f) {
    auto& d = static_cast<frmPronounceNew&>(f);
    EXPECT_FALSE(d.cmdOK.Enabled());
    EXPECT_FALSE(d.cmdEdit.Enabled());
    user::Press(d.cmdTest);  // nothing to speak: a beep
    d.txtPron.SetText("hello");
    user::Press(d.cmdTest);
    user::Press(d.cmdCancel);
  });
  editors.EditPronunciation();
  EXPECT_EQ(frame.beeps, 1);
  EXPECT_EQ(voice.spoken, std::vector<std::string>{"hello"});
}

TEST_F(ListEditorTest, CorrectionsAddNewImportAndExport) {
  documents.importFile = base + "/Import.txt";
  // The file starts with the same header the export writes. In "imported in ported N" the first
  // blank ends the word and the last part is the case flag, which leaves "in ported" as the
  // replacement.
  zt::testing::WriteFile(documents.importFile,
                         swaplex::CorrectionExportHeader("English") + "\r\nimported in ported N\r\n");
  documents.exportFile = base + "/Export.txt";
  // Adds straight to the control behind the open editor, so the new row appears only if the editor
  // reloads its rows after ShowCorrectionAdd.
  scan.addCorrection = [&] {
    int32_t r = 0;
    corr.list.Add("cl", "d", false, r);
  };
  script.OnModal([&](zt::forms::Form& f) {
    auto& e = static_cast<frmCorrections&>(f);
    EXPECT_EQ(e.lblWord.Caption(), "&Find Word:");
    EXPECT_EQ(e.LabelLangProd.Caption(), "1 entries.  Language: English");
    user::Press(e.cmdAddNew);
    EXPECT_EQ(Rows(e), (std::vector<std::string>{"cl", "rn"}));
    EXPECT_EQ(e.LabelLangProd.Caption(), "2 entries.  Language: English");
    user::Press(e.cmdAdvanced);
    user::Press(e.cmdImport);
    EXPECT_EQ(Rows(e), (std::vector<std::string>{"cl", "imported", "rn"}));
    EXPECT_TRUE(e.ChangePending());
    // The export takes the entries as they stand in the editor, before OK: rn, the added cl and
    // the imported one make three.
    user::Press(e.cmdExport);
    EXPECT_EQ(frame.Texts(), (std::vector<std::string>{"Import Complete. 1 corrections added.",
                                                       "Export complete. 3 corrections written."}));
    user::Press(e.cmdOK);
  });
  editors.EditCorrections();
  EXPECT_EQ(scan.shown, 1);
  EXPECT_EQ(ReadList(corr.path),
            Sorted({{"cl", "d", false}, {"imported", "in ported", false}, {"rn", "m", false}}));
  // A missing export file reads as empty text and fails the comparison, which covers the header,
  // the row order and the line ends exactly.
  EXPECT_EQ(zt::files::ReadFile(documents.exportFile).value_or(""),
            swaplex::CorrectionExportHeader("English") + "\r\ncl d N\r\nimported in ported N\r\nrn m N\r\n");
}

}  // namespace
}  // namespace listeditors
