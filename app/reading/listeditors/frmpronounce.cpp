// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/frmpronounce.h"

#include "app/core/language.h"
#include "app/reading/listeditors/listeditors.h"
#include "controls/replacelist/swaplexerrors.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace listeditors {

// Extends the shared list editor with spoken tests of the active voice's pronunciations. Test All
// is a chain: TestAll puts the selected row in testPosition_, TestNextEntry speaks that row and
// steps on, and pronunciationSpeechStopped starts the timer whose tick calls TestNextEntry again
// until the rows run out. OnLoad registers the form in editors_.OpenPronounce, and OnUnload or the
// destructor takes it out.
frmPronounce::frmPronounce(ListEditors& editors)
    : ListEditor("frmPronounce", Kind::kPronunciations, editors, *editors.Ports().pronunciations),
      cmdTest(Add<CommandButton>("cmdTest")),
      cmdTestAll(Add<CommandButton>("cmdTestAll")),
      tmrNextTest(Add<Timer>("tmrNextTest")) {
  cmdTest.SetCaption("&Test");
  cmdTest.Move(3000, 1320, 1560, 375);
  cmdTestAll.SetCaption("Test &All");
  struct Place {
    CommandButton* button;
    int32_t left, top;
  };
  for (const Place& p : {Place{&cmdTestAll, 3000, 2880}, Place{&cmdDeleteAll, 4680, 2880},
                         Place{&cmdImport, 3000, 3360}, Place{&cmdExport, 4680, 3360},
                         Place{&cmdDefaults, 3000, 3840}}) {
    p.button->Move(p.left, p.top, 1560, 375);
    advancedButtons_.push_back(p.button);
  }
  tmrNextTest.SetEnabled(false);
  tmrNextTest.SetInterval(100);
  tmrNextTest.Tick = [this] {
    // Switched off before speaking, so one finished utterance gives one tick.
    tmrNextTest.SetEnabled(false);
    TestNextEntry();
  };
  cmdTest.Click = [this] { Test(); };
  cmdTestAll.Click = [this] { TestAll(); };
}

frmPronounce::~frmPronounce() {
  // Cleared only while it still points here, so another form's registration survives.
  if (editors_.OpenPronounce == this) editors_.OpenPronounce = nullptr;
}

void frmPronounce::OnLoad() {
  editors_.OpenPronounce = this;
  testPosition_ = -1;
  ListEditor::OnLoad();
}

void frmPronounce::OnUnload() {
  ListEditor::OnUnload();
  // Stopped with the form, so a tick still due cannot speak another entry after closing.
  tmrNextTest.SetEnabled(false);
  testPosition_ = -1;
  editors_.SetPronunciationTestRunning(false);
  if (editors_.OpenPronounce == this) editors_.OpenPronounce = nullptr;
}

bool frmPronounce::Locked() { return editors_.Ports().voice->EditingLocked(); }

std::string frmPronounce::StatusText() {
  PronunciationVoice& voice = *editors_.Ports().voice;
  return std::to_string(list_.List().Count()) + " entries." +
         "  Language: " + voice.LanguageDisplayName(voice.GetActiveVoiceLanguage()) +
         "    Speech Engine: " + voice.GetActiveVoiceEngineName();
}

// The word "New Pronunciation" handed over: the rows up to the first one
// at or after it, and only an equal one is chosen.
void frmPronounce::AfterOpening() {
  const std::string wanted = zt::text::Fold(editors_.HandedWord);
  if (wanted.empty()) return;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string word = zt::text::Fold(entries_[i].word);
    if (word < wanted) continue;
    // Without an equal word, the row that OnLoad selected before this call stays chosen.
    if (word == wanted) SelectRow(static_cast<int>(i) + 1);
    break;
  }
}

void frmPronounce::AddBuiltInDefaults(swaplex::CSwaplexCtrl& list) {
  const int32_t language = editors_.Ports().voice->GetActiveVoiceLanguage();
  const char* replacement = Language::LangIsSpanish(language)  ? "eme"
                            : Language::LangIsFrench(language) ? ", em"
                                                               : nullptr;
  // Only Spanish and French have a built-in entry; for other languages the list stays empty.
  if (!replacement) return;
  int32_t result = 0;
  swaplex::RaiseIfFailed(list.Add("m.", replacement, true, result));
}

bool frmPronounce::StopRunningTest() {
  // True tells Cancel and the window's close command that they ended a test and must leave the
  // form open. The running flag is cleared later, when TestNextEntry finds the position at -1.
  if (testPosition_ <= 0) return false;
  testPosition_ = -1;
  return true;
}

void frmPronounce::Test() {
  const int row = lvwWord.SelectedIndex();
  if (row < 1 || row > static_cast<int>(entries_.size())) {
    editors_.Ports().frame->Beep();
    return;
  }
  // The text box is read, not the entry, so a replacement can be heard before it is committed.
  editors_.Speak(entries_[row - 1].word + " will be pronounced " +
                                txtReplacement.Text());
}

void frmPronounce::TestAll() {
  if (StopRunningTest()) return;
  // TestNextEntry refills the text box as it moves from row to row, so a pending edit must go in
  // first; a refused one cancels the run.
  if (changePending_ && !CommitChange()) return;
  if (entries_.empty()) return;
  editors_.SetPronunciationTestRunning(true);
  testPosition_ = lvwWord.SelectedIndex();
  TestNextEntry();
}

void frmPronounce::TestNextEntry() {
  if (testPosition_ >= 1 && testPosition_ <= static_cast<int>(entries_.size())) {
    SelectRow(testPosition_);
    ShowSelectedEntry();
    const ListEditorEntry& e = entries_[testPosition_ - 1];
    // With three rows and row 2 selected, rows 2 and 3 are spoken; position 4 then fails the range
    // check and ends the run.
    ++testPosition_;
    editors_.Speak(e.word + " as " + e.replacement);
    return;
  }
  testPosition_ = -1;
  editors_.SetPronunciationTestRunning(false);
}

void frmPronounce::pronunciationSpeechStopped() { tmrNextTest.SetEnabled(true); }

}  // namespace listeditors
