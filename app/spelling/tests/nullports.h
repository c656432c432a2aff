// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_TESTS_NULLPORTS_H
#define APP_SPELLING_TESTS_NULLPORTS_H

// Do-nothing neighbours of spelling for the tests, one per port: a program
// without that neighbour (no document, no voice, no language tags, a
// question answered No).  A test's fake derives from one and overrides
// what the test watches; NullSpellingPorts fills the ports a test leaves
// empty.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/tests/nullvoice.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/spellingports.h"
#include "controls/replacelist/cswaplexctrl.h"

namespace Spelling::testing {

// No document check runs.
class NullRunningCheck : public RunningCheck {
 public:
  bool IsSpellCheckRunning(bool) override { return false; }
};

// The frame, its message box, the teacher's locks, its status bar, the pointer over its
// windows, the prediction window and the classroom server's log.
class NullSpellingFrame : public SpellingFrame,
                          public app::MessageBoxes,
                          public app::SpellingLocks,
                          public app::StatusLine,
                          public app::MousePointer,
                          public app::PredictionWindowSwitch,
                          public app::ServerLog {
 public:
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  int MessageBox(const app::BoxMessage& message) override {
    // Only the low three bits of the style choose the answer: 0 gives 1, 3 gives 2, and anything
    // else gives 7, the No promised above. A style of 36 leaves 4 and so gives 7, while 35 leaves
    // 3 and gives 2.
    return (message.style & 7) == 0 ? 1 : (message.style & 7) == 3 ? 2 : 7;
  }
  void SetMousePointer(int16_t) override {}
  void RestoreMousePointer() override {}
  bool IsMouseHourglass() override { return false; }
  void DoEvents() override {}
  void LogServerEvent(int, const std::string&) override {}
  // The locks answer yes where most of this class answers no or nothing, so a test that leaves
  // them out is not stopped by a lock it never set.
  bool AutoSpellAllowed() override { return true; }
  bool SpellCheckAllowed() override { return true; }
  bool UnderlyingTextEditingEnabled() override { return true; }
  // There is no prediction window to put aside, and so nothing for ShowWindowWhileOn to bring
  // back.
  bool HideWindowWhileOn() override { return false; }
  void ShowWindowWhileOn() override {}
  WorkArea ScreenWorkArea() override { return {}; }
  void ShowHelpTopic(const std::string&) override {}
};

// The answers agree with one another: tag 0 is active, yet no tag is open, the list of open tags
// is empty, and no document shows text or a picture. FakeWindow inherits those it does not
// override, such as the rectangles and scroll positions.
class NullSpellingDocuments : public SpellingDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool IsOpenDocTag(int16_t) override { return false; }
  std::vector<int16_t> OpenDocTags() override { return {}; }
  bool IsDisplayingPicture(int16_t) override { return false; }
  bool IsDisplayingText(int16_t) override { return false; }
  bool IsEditable(int16_t) override { return false; }
  bool EditingUnderlyingText(int16_t) override { return false; }
  bool TextBoxActive(int16_t) override { return false; }
  std::string CaptionName(int16_t) override { return {}; }
  std::string SelectedWord(int16_t) override { return {}; }
  int32_t CurrentPageNumber(int16_t) override { return 0; }
  int32_t PageCount(int16_t) override { return 0; }
  // Reports success although there are no pages, so a test that needs a failing page change has to
  // override it.
  bool GoToPage(int16_t, int32_t) override { return true; }
  void BeginGroupedChange(int16_t) override {}
  void EndGroupedChange(int16_t, bool) override {}
  // Null means that there is no text box. FakeWindow gives the same answer for image pages, so
  // callers meet it with a document open too.
  ATX45Lib::TextDocument* TextBox(int16_t) override { return nullptr; }
  bool LowerPaneActive(int16_t) override { return false; }
  void MarkDirty(int16_t) override {}
  void TextReplaced(int16_t, int32_t, int32_t) override {}
  void CacheHSN(int16_t) override {}
  void SetFocus(int16_t) override {}
  int32_t ImageSelStart(int16_t) override { return 0; }
  void SelectImageWords(int16_t, int32_t, int32_t) override {}
  void SetImageCaret(int16_t, int32_t) override {}
  TwipsRect ImageSelectionRect(int16_t) override { return {}; }
  TwipsRect TextRangeRect(int16_t, int32_t, int32_t) override { return {}; }
  bool AutoSpellEnabled(int16_t) override { return false; }
  void SetAutoSpellEnabled(int16_t, bool) override {}
  bool AutoSpellQueued(int16_t) override { return false; }
  void SetAutoSpellQueued(int16_t, bool) override {}
  int32_t ImageScrollX(int16_t) override { return 0; }
  int32_t ImageScrollY(int16_t) override { return 0; }
  void SetImageScroll(int16_t, int32_t, int32_t) override {}
};

// The text is empty and stays invalid even after a setup call, so code that waits for validity
// must not loop on it. The conversions answer 0, the value FakeWindow gives for an unknown word.
class NullSpellingReading : public SpellingReading {
 public:
  void ReadingSetup() override {}
  void SetupReadingString(int16_t) override {}
  void SetupReadingStringQuick(int16_t) override {}
  std::u32string ReadingText() override { return {}; }
  bool ReadingTextValid(int16_t) override { return false; }
  void SetReadingStringBuilt(bool) override {}
  int32_t VirWordFromChar(int32_t) override { return 0; }
  int32_t CharFromVirWord(int32_t) override { return 0; }
  void StopReadingIfActive() override {}
};

// No tags: the fallback language everywhere.
class NullSpellingLanguageTags : public SpellingLanguageTags {
 public:
  // Handing back the caller's fallback leaves the choice of language to the caller, so no position
  // on a page changes it.
  int32_t ForeignLangAtImagePos(int16_t, int32_t, int32_t fallback) override { return fallback; }
  int32_t ForeignLangAtTextPos(int16_t, int32_t, int32_t fallback) override { return fallback; }
};

// GetWord returns an empty entry for any number, where FakeWindow raises an error for a word that
// does not exist. Writes are dropped, so reading a word back does not show an edit.
class NullSpellingWordLayer : public SpellingWordLayer {
 public:
  LayerWord GetWord(int16_t, int32_t) override { return {}; }
  void EditWordText(int16_t, int32_t, const std::string&) override {}
  void SetWordText(int16_t, int32_t, const std::string&) override {}
  void MarkOCRPageModified(int16_t) override {}
  void SaveCurrentOCRPage(int16_t) override {}
  void ChangeUnderlyingText(int16_t, const std::string&) override {}
};

// Derives from the port alone and has no memory of calls; FakeSpeech overrides the display name
// but keeps the answer that silent reading is off.
class NullSpellingSpeech : public SpellingSpeech {
 public:
  std::string LanguageDisplayName(int32_t) override { return {}; }
  bool SilentReading() override { return false; }
};

// NullSpellingPorts has no member of this type and Fill does not touch speechEvents, so a test
// that wants this null has to set it itself.
class NullSpellingSpeechEvents : public SpellingSpeechEvents {
 public:
  void WordSpellingClosed() override {}
};

// Every search fails, so a loop that replaces for as long as something is found ends at its first
// step.
class NullSpellingSearch : public SpellingSearch {
 public:
  bool InTextBox() override { return false; }
  bool FindTextInTextDoc(int16_t, const std::string&, bool, bool, bool, int32_t) override { return false; }
  bool FindTextInImageDoc(int16_t, const std::string&, bool, bool, bool, int32_t) override { return false; }
  void ReplaceSelection(const std::string&, const std::string&) override {}
  void TextBoxSelect(int16_t, int32_t, int32_t) override {}
};

// No children's word list; an added word goes nowhere.
class NullPredictionWords : public app::PredictionWords {
 public:
  bool IsListLoaded(const std::string&) override { return false; }
  // Loading fails and IsListLoaded stays false, so code that limits suggestions to the list has to
  // manage without it.
  bool LoadList(const std::string&, const std::string&, int) override { return false; }
  bool IsWordInList(const std::string&, const std::string&) override { return false; }
  void WPAddDictionaryWord(const std::string&) override {}
};

// The port returns a reference, which cannot be null, so a real control has to exist. It is a
// member and lives as long as this object.
class NullCorrectionList : public CorrectionList {
 public:
  void InitSrCorrect() override {}
  swaplex::CSwaplexCtrl& srCorrect() override { return none; }
  swaplex::CSwaplexCtrl none;  // never opened
};

// One null of each port, for the ports a test leaves empty.
struct NullSpellingPorts {
  // Takes the ports by value and returns the completed copy, leaving the caller's struct and any
  // port already set unchanged. The pointers it adds lead into this object, which therefore must
  // stay in place and outlive whatever uses the result; Rig declares it before its SpellCheck for
  // that reason.
  SpellingPorts Fill(SpellingPorts ports) {
    // One frame object stands in for seven ports: this one, boxes, locks, status, pointer,
    // prediction and serverLog. Each is tested separately, so a test may replace one and keep the
    // null for the others.
    if (!ports.frame) ports.frame = &frame;
    if (!ports.boxes) ports.boxes = &frame;
    if (!ports.locks) ports.locks = &frame;
    if (!ports.documents) ports.documents = &documents;
    if (!ports.reading) ports.reading = &reading;
    if (!ports.tags) ports.tags = &tags;
    if (!ports.words) ports.words = &words;
    if (!ports.speech) ports.speech = &speech;
    if (!ports.voice) ports.voice = &voice;
    if (!ports.search) ports.search = &search;
    // Has a null of its own here, whereas FakeFrame plays this port together with the frame's.
    if (!ports.predictionWords) ports.predictionWords = &predictionWords;
    if (!ports.corrections) ports.corrections = &corrections;
    if (!ports.status) ports.status = &frame;
    if (!ports.pointer) ports.pointer = &frame;
    if (!ports.prediction) ports.prediction = &frame;
    if (!ports.serverLog) ports.serverLog = &frame;
    return ports;
  }
  // These members have to be full objects and not temporaries made in Fill, since the ports keep
  // only their addresses.
  NullSpellingFrame frame;
  NullSpellingDocuments documents;
  NullSpellingReading reading;
  NullSpellingLanguageTags tags;
  NullSpellingWordLayer words;
  NullSpellingSpeech speech;
  // No voice: nothing said, texts as they stand.
  app::testing::NullVoice voice;
  NullSpellingSearch search;
  NullPredictionWords predictionWords;
  NullCorrectionList corrections;
};

}  // namespace Spelling::testing

#endif  // APP_SPELLING_TESTS_NULLPORTS_H
