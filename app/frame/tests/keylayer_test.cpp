// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/keylayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/documents/formats/formatcommands.h"
#include "app/core/tests/nullcore.h"
#include "app/documents/formats/tests/nullformats.h"
#include "app/extraction/tests/nullports.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/hostforms.h"
#include "app/frame/tests/framefixture.h"
#include "app/frame/tests/framenulls.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "app/online/browserlink/tests/nullwebcommands.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/scanocr/tests/nullscancommands.h"
#include "app/spelling/tests/nullports.h"
#include "app/vocabulary/tests/nullports.h"
#include "app/options/optionsports.h"
#include "app/underlying/tests/nullports.h"
#include "app/zones/tests/nullports.h"
#include "platform/forms/buttons.h"

namespace mainframe {
namespace {

// The flags are bits that add up: Ctrl+Shift+Alt is 2 + 1 + 4 = 7, which the fakes log as "90/7"
// for Z.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int16_t kTab = 9, kEsc = 27, kF4 = 115, kF2 = 113;

// A window of panes (the Options dialog, Lock Features), logged as it
// turns them.
template <class Window>
class FakePaned : public Window {
 public:
  FakePaned(testing::Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  bool Showing() override { return showing; }
  // The window's name is the prefix, so one log tells the Options dialog's turns from those of
  // Lock Features.
  void TurnTab(bool back) override { log_.push_back(name_ + (back ? ".GoToPreviousTab" : ".GoToNextTab")); }
  bool showing = false;

 private:
  // Held by reference: the list must outlive the window, and its lines fall in order among those
  // of the other fakes.
  testing::Log& log_;
  std::string name_;
};

// Showing and TurnTab are left to FakePaned, which wraps this class; only the calls the key tests
// have no interest in are answered here.
class FakeOptionsWindow : public Options::FrameOptions {
 public:
  bool SpeechTestRunning() override { return false; }
  void SpeechTestReset() override {}
  void ShowOptions() override {}
};

// The rest of the program as the key rules reach it, logged.
class FakeKeys : public modes_test::NullStateFacts,
                 public docwindow::NullWindowHighlightPorts,
                 public zones::testing::NullEditorKeys,
                 public underlying::testing::NullUnderlyingKeys,
                 public Extraction::NullFrameExtraction,
                 public pageview::testing::NullPageViewKeys,
                 public docwindow::NullWindowKeys,
                 public Vocabulary::testing::NullHighlightInterrupt,
                 public Spelling::testing::NullRunningCheck,
                 public underlying::testing::NullConflictDialogKeys,
                 public captureModule::testing::NullFrameScanning,
                 public browserlink::testing::NullSelectionReading {
 public:
  // The two windows are declared before log_ and so are built first. They take the parameter log,
  // because log_ is not yet bound at that point.
  explicit FakeKeys(testing::Log& log) : options(log, "frmOptions"), locks(log, "frmLockFeatures"), log_(log) {}
  bool FindObjectActive() const override { return modeless; }
  // The flags are ignored. At -1, its value after Reset, zoneKey matches none of the keys pressed
  // here, so the zone editor claims nothing.
  bool ZoneKeyCapHandler(int16_t key, int16_t) override { return key == zoneKey; }
  void ActivateNextDocument() override { Say("viewerModule.ActivateNextDocument"); }
  bool FormatText(int16_t doc, TextBoxModule::FontChange change) override {
    // The change comes first and the document second: "format 3 2" is change 3 in document 2.
    Say("format " + std::to_string(static_cast<int>(change)) + " " + std::to_string(doc));
    return true;
  }
  bool InterruptSearch() override {
    // Logged before the answer, so the line appears for an Esc that found no search too. Only the
    // answer true ends the key there, with nothing after it in the log.
    Say("viewerModule.InterruptSearch");
    return searching;
  }
  void EscapeKeyCommand() override { Say("viewerModule.EscapeKeyCommand"); }
  bool IsEditable(int16_t) override { return editable; }
  bool ImageKeyDown(int16_t doc, int16_t key, int16_t flags) override {
    // Written as key/flags and then the document: "115/1 2" is F4 with Shift in document 2. A key
    // that an earlier rule has swallowed can still arrive here, as Shift+F4 does.
    Say("Selection.ImageKeyDown " + std::to_string(key) + "/" + std::to_string(flags) + " " +
        std::to_string(doc));
    return key == 39;  // the right arrow moves the selection
  }
  bool EditOCRKeyPressed(int16_t key, int16_t flags) override {
    Say("EditOCR.EditOCRKeyPressed " + std::to_string(key) + "/" + std::to_string(flags));
    // Takes keys 120 to 123 only when no flag is down: 121/0 is taken and 121/2 is refused, though
    // both are logged.
    return key >= 120 && key <= 123 && flags == 0;
  }
  bool HighlighterActive() override { return highlighter; }
  void DoHighlight(int16_t doc, int32_t, bool) override { Say("Highlight.DoHighlight " + std::to_string(doc)); }
  void CancelHighlighter(int16_t doc) override { Say("Highlight.CancelHighlighter " + std::to_string(doc)); }
  void RightButtonPopup(int16_t doc) override { Say("viewerModule.RightButtonPopup " + std::to_string(doc)); }
  void SelectedNotePopup(int16_t doc) override { Say("note popup " + std::to_string(doc)); }
  // A new scan (no page to insert before or replace) logs as the hot
  // key's: new, from the hot key.
  void ScanCommand(int16_t insertBefore, int16_t replacePage) override {
    // Both numbers must be negative for a new scan; a single page to insert before or to replace
    // makes it "false false".
    const bool fresh = insertBefore < 0 && replacePage < 0;
    Say(std::string("captureModule.ScanCommand") + (fresh ? " true true" : " false false"));
  }
  void ExtractAndReadCommand(bool flag) override {
    Say(std::string("fileModule.ExtractAndReadCommand") + (flag ? " true" : " false"));
  }

  // Puts back the values the members start with. The log is left alone, as Down clears it before
  // each press.
  void Reset() {
    options.showing = locks.showing = modeless = searching = highlighter = false;
    editable = true;
    zoneKey = -1;
  }
  FakePaned<FakeOptionsWindow> options;
  FakePaned<app::PanedWindow> locks;
  bool modeless = false, searching = false, editable = true, highlighter = false;
  int16_t zoneKey = -1;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  testing::Log& log_;
};

// A test body belongs to a class derived from this one, and C++ does not let it reach protected
// members through a KeyLayerTest&. What the table's lambdas touch must therefore be public here.
class KeyLayerTest : public testing::FrameFixture {
 public:
  // The table's set-ups reach the fixture through a KeyLayerTest&.
  using FrameFixture::docs;
  using FrameFixture::fakes;
  using FrameFixture::frame;
  using FrameFixture::ran;

 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    // The neighbours are filled in before ShowFrame, so that the frame finds them while it loads.
    // The hot key test relies on this: it reads the registrations without showing the frame again.
    fakes.neighbours.keyCapture = &capture;
    fakes.neighbours.keys = &keyNeighbours;
    fakes.neighbours.options = &keys.options;
    fakes.neighbours.lockFeatures = &keys.locks;
    fakes.neighbours.writing = &fakes.writing.row;
    fakes.neighbours.prediction = &fakes.prediction;
    fakes.neighbours.formats = &fakes.formats;
    ShowFrame();
    // Document 2 is the number at the end of most expected lines. It is made active only once the
    // frame is up, and the clear below then drops whatever the load logged.
    docs.activeDoc = 2;
    ran.clear();
  }
  void TearDown() override {
    // The open dialog and the feature locks count for the whole program, not for one fixture. Both
    // are undone here, before the frame goes, or the next test would start with its keys held
    // back.
    modal.reset();
    app::FeatureLocks = app::FeatureLockFlags();
    FrameFixture::TearDown();
  }
  // What a key-down did: swallowed or not, and the log.
  std::string Down(int16_t key, int16_t flags = 0) {
    // After a call, ran holds the lines of this one press; anything a set-up or an earlier press
    // logged is gone.
    ran.clear();
    const bool swallowed = capture.Down(key, flags);
    std::string out = swallowed ? "swallowed" : "passed";
    // The lines follow in the order they were logged, so a comparison checks the order of the
    // rules as well as their effects. A bare "passed" means that no fake logged anything.
    for (const std::string& line : ran) out += "; " + line;
    return out;
  }

 public:
  testing::FakeKeyCapture capture;
  // Built on fakes.log, which belongs to the base class and so exists already; keyNeighbours in
  // turn refers to keys and has to stay below it.
  FakeKeys keys{fakes.log};
  // One object fills all twelve places, since FakeKeys derives from a null version of each port.
  // It overrides only what the tests watch or steer.
  KeyNeighbours keyNeighbours{keys, keys, keys, keys, keys, keys, keys, keys, keys, keys, keys, keys};
  std::optional<app::ModalDialogGuard> modal;  // a dialog open over the frame
};

// Each row sets a state, presses one key and compares the whole outcome as text. Many rows press
// the same key in different states, and the difference between their results is the rule under
// test.
TEST_F(KeyLayerTest, KeyDownRulesInTheirOrder) {
  struct Case {
    const char* what;
    int16_t key, flags;
    const char* result;
    // Rows without a set-up leave this out and get an empty function, which the loop checks before
    // calling.
    std::function<void(KeyLayerTest&)> setUp = nullptr;
  } cases[] = {
      {"Ctrl+F4 closes nothing", kF4, kCtrl, "swallowed"},
      {"Ctrl+Shift+F4 too", kF4, kCtrl | kShift, "swallowed"},
      {"Shift+F4 reads on", kF4, kShift,
       "swallowed; Reading.ReadNextUnit; Selection.ImageKeyDown 115/1 2"},
      {"Shift+F2 reads back", kF2, kShift,
       "swallowed; Reading.ReadPreviousUnit; Selection.ImageKeyDown 113/1 2"},
      {"Ctrl+Tab to the next document", kTab, kCtrl, "swallowed; viewerModule.ActivateNextDocument"},
      {"Ctrl+M my zoom", 'M', kCtrl, "swallowed; viewerModule.ZoomToMyZoom"},
      {"keypad minus too", 109, kCtrl, "swallowed; viewerModule.ZoomToMyZoom"},
      {"Ctrl+Shift+Z reads", 'Z', kCtrl | kShift, "passed; Reading.PauseOrResumeReadingCommand"},
      {"Ctrl+Shift+Alt+Z does not", 'Z', kCtrl | kShift | kAlt,
       "passed; Selection.ImageKeyDown 90/7 2"},
      {"an image key", 'A', 0, "passed; Selection.ImageKeyDown 65/0 2"},
      {"a key the selection takes", 39, 0, "swallowed; Selection.ImageKeyDown 39/0 2"},
      {"Esc in the document", kEsc, 0,
       "passed; viewerModule.InterruptSearch; pictureDictionary.InterruptPictureLookup; "
       "viewerModule.EscapeKeyCommand; Selection.ImageKeyDown 27/0 2"},
      {"Esc lets the highlighter go first", kEsc, 0,
       "passed; viewerModule.InterruptSearch; pictureDictionary.InterruptPictureLookup; "
       "Highlight.CancelHighlighter 2; viewerModule.EscapeKeyCommand; Selection.ImageKeyDown 27/0 2",
       [](KeyLayerTest& t) { t.keys.highlighter = true; }},
      {"Esc stops a find and takes the key", kEsc, 0, "swallowed; viewerModule.InterruptSearch",
       [](KeyLayerTest& t) { t.keys.searching = true; }},
      {"the options dialog turns its pane", kTab, kCtrl, "swallowed; frmOptions.GoToNextTab",
       [](KeyLayerTest& t) { t.keys.options.showing = true; }},
      {"and back", kTab, kCtrl | kShift, "swallowed; frmOptions.GoToPreviousTab",
       [](KeyLayerTest& t) { t.keys.options.showing = true; }},
      {"the Lock Features window turns its category", kTab, kCtrl,
       "swallowed; frmLockFeatures.GoToNextTab", [](KeyLayerTest& t) { t.keys.locks.showing = true; }},
      {"and back", kTab, kCtrl | kShift, "swallowed; frmLockFeatures.GoToPreviousTab",
       [](KeyLayerTest& t) { t.keys.locks.showing = true; }},
      {"the zone editor's key", 'Q', 0, "swallowed", [](KeyLayerTest& t) { t.keys.zoneKey = 'Q'; }},
      {"an open editor keeps the selection's keys", 39, 0, "passed",
       [](KeyLayerTest& t) { t.docs.zoneDoc = 5; }},
      {"the header/footer editor too", 39, 0, "passed", [](KeyLayerTest& t) { t.docs.hfDoc = 5; }},
      {"a modal dialog keeps its keys", 'Z', kCtrl | kShift, "passed",
       [](KeyLayerTest& t) { t.modal.emplace(); }},
      {"Find Object with the keyboard keeps its arrows", 40, 0, "passed",
       [](KeyLayerTest& t) { t.keys.modeless = true; }},
      {"reading locked", 'Z', kCtrl | kShift, "passed",
       [](KeyLayerTest&) { app::FeatureLocks.ReadingEnabled = false; }},
      {"no document", 'M', kCtrl, "passed", [](KeyLayerTest& t) { t.docs.activeDoc = 0; }},
      {"Ctrl+C of a protected document", 'C', kCtrl, "swallowed",
       [](KeyLayerTest& t) { t.docs.copyProtected = true; }},
      {"Ctrl+C of a page goes on to the Copy command's key", 'C', kCtrl,
       "passed; Selection.ImageKeyDown 67/2 2"},
      {"Ctrl+W goes on to the change-word command's key", 'W', kCtrl,
       "passed; Selection.ImageKeyDown 87/2 2"},
      {"and in the underlying-text mode too", 'W', kCtrl, "passed",
       [](KeyLayerTest& t) { t.docs.editingText = true; }},
      {"its other keys go on", 'M', kCtrl, "swallowed; viewerModule.ZoomToMyZoom",
       [](KeyLayerTest& t) { t.docs.copyProtected = true; }},
      {"a note of a locked page", 'A', 0, "swallowed; Selection.ImageKeyDown 65/0 2",
       [](KeyLayerTest& t) {
         // ImageKeyDown answers false for 65, and the same key passes in the plain "an image key"
         // row. The "swallowed" here therefore comes from the locked page with its selected note,
         // not from the selection.
         t.keys.editable = false;
         t.docs.noteSelected = true;
       }},
      {"the find bar's Alt+N", 'N', kAlt, "swallowed; find bar Find &Next",
       [](KeyLayerTest& t) {
         t.frame->ShowFindBar();
         auto* next = dynamic_cast<zt::forms::CommandButton*>(t.frame->FindControl("cmdFindNext"));
         // A failed ASSERT leaves only this lambda; the row's key is still pressed and compared
         // afterwards.
         ASSERT_NE(next, nullptr);
         // The handler outlives the lambda that sets it, but t refers to the fixture, which is
         // still there when the key clicks the button.
         next->Click = [&t] { t.ran.push_back("find bar Find &Next"); };
       }},
      {"the prediction window keeps its keys", 'A', 0, "passed",
       [](KeyLayerTest& t) { t.fakes.prediction.on = t.fakes.prediction.focused = true; }},
      {"but not while prediction is off", 'A', 0, "passed; Selection.ImageKeyDown 65/0 2",
       [](KeyLayerTest& t) { t.fakes.prediction.focused = true; }},
      {"Esc stops a picture look-up", kEsc, 0,
       "passed; viewerModule.InterruptSearch; pictureDictionary.InterruptPictureLookup",
       [](KeyLayerTest& t) { t.fakes.wordRef.lookingUp = true; }},
      {"Ctrl+F4 while the keys are off", kF4, kCtrl, "swallowed",
       [](KeyLayerTest& t) { t.frame->StartUpControls()->EnableKeyCap(false); }},
      {"other keys while off", 'M', kCtrl, "passed",
       [](KeyLayerTest& t) { t.frame->StartUpControls()->EnableKeyCap(false); }},
  };
  for (const Case& c : cases) {
    // Everything a row may change is put back before the next one, so the rows do not depend on
    // their order. A new row that changes something else needs its reset added here.
    keys.Reset();
    fakes.prediction.on = fakes.prediction.focused = false;
    fakes.wordRef.lookingUp = false;
    docs.activeDoc = 2;
    docs.copyProtected = docs.noteSelected = docs.editingText = false;
    docs.zoneDoc = docs.hfDoc = 0;
    frame->HideFindBar();
    // Undoes the rows that switch the keys off; without it, rows placed after them would see their
    // keys pass untouched.
    frame->StartUpControls()->EnableKeyCap(true);
    modal.reset();
    app::FeatureLocks = app::FeatureLockFlags();
    if (c.setUp) c.setUp(*this);
    // The set-up has already run, and Down clears the log first, so opening the find bar or a
    // dialog adds nothing to the result.
    EXPECT_EQ(Down(c.key, c.flags), c.result) << c.what;
  }
  // The last two rows both press with Ctrl, hence 2. A row with other flags added at the end may
  // call for another value here.
  EXPECT_EQ(app::State.LastKeyShiftState, kCtrl);
}

// A dialog that fails while it is open leaves no count behind: the frame's
// keys work again afterwards.
TEST_F(KeyLayerTest, ADialogThatThrowsGivesTheKeysBackToTheFrame) {
  // The depth is compared with its value before the dialog rather than with zero, so the test asks
  // only that the count comes back.
  const int before = app::ModalDialogDepth();
  std::string whileOpen;
  fileFormats::testing::NullFormatCommandDocuments formatDocuments;
  fileFormats::testing::NullFormatCommandMagnifier magnifier;
  app::testing::NullUserPorts users;
  fileFormats::AddFormatCommands(frame->Dispatcher().Registry(), fakes.formats, formatDocuments,
                                 magnifier, users);
  // Runs while the library dialog counts as open. The key is pressed from inside it, and the throw
  // then leaves by the failing path instead of a normal close.
  fakes.formats.onConfigureLibrary = [&] {
    whileOpen = Down('Z', kCtrl | kShift);
    throw std::runtime_error("the library dialog failed");
  };
  // The call is expected to return although the command throws; an exception that came through
  // would fail the test before the checks below.
  frame->Dispatcher().HandleMenuItem("mnuConfigureLibrary", "", 0, false);
  EXPECT_EQ(whileOpen, "passed");
  EXPECT_EQ(app::ModalDialogDepth(), before);
  // The same key that did nothing while the dialog was open reaches reading again, which shows
  // that the count is back in effect and not just in number.
  EXPECT_EQ(Down('Z', kCtrl | kShift), "passed; Reading.PauseOrResumeReadingCommand");
}

TEST_F(KeyLayerTest, TextDocumentsTakeTheFormatKeys) {
  // With picture off the active document is text: its keys go to FormatText, and no ImageKeyDown
  // line follows them.
  docs.picture = false;
  EXPECT_EQ(Down('B', kCtrl),
            "swallowed; format 0 2; frmChildDoc.MarkDirty 2; writing.UpdateWritingControls 2");
  // This change marks the document but does not refresh the writing controls, unlike changes 0 and
  // 6 around it.
  EXPECT_EQ(Down(187, kCtrl | kShift), "swallowed; format 3 2; frmChildDoc.MarkDirty 2");
  EXPECT_EQ(Down(221, kCtrl),
            "swallowed; format 6 2; frmChildDoc.MarkDirty 2; writing.UpdateWritingControls 2");
  EXPECT_EQ(Down(8), "passed; Reading.ResetReadingString true");
  docs.picture = true;  // swallowed, and nothing changes
  EXPECT_EQ(Down('B', kCtrl), "swallowed; Selection.ImageKeyDown 66/2 2");
}

TEST_F(KeyLayerTest, LeavingADocumentAnEditorHoldsIsRefused) {
  // The zone editor holds document 2, the active one. The table's rows use document 5 instead,
  // where the editor only keeps the selection's keys.
  docs.zoneDoc = 2;
  EXPECT_EQ(Down(kTab, kCtrl), "swallowed");
  // Released first, so that the second refusal can come only from the underlying-text mode.
  docs.zoneDoc = 0;
  docs.editingText = true;
  EXPECT_EQ(Down(117, kCtrl), "swallowed");
  // An ASSERT, because the lines below index both messages; with fewer they would read past the
  // end.
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_NE(script.Messages()[0].text.find("exit the Zone Editor"), std::string::npos);
  EXPECT_NE(script.Messages()[1].text.find("(You can use CTRL F10.)"), std::string::npos);
}

TEST_F(KeyLayerTest, TheUnderlyingTextModeTakesF9ToF12) {
  docs.editingText = true;
  // The press goes nowhere; the release steps through the words.
  EXPECT_EQ(Down(121), "swallowed");
  // With Shift the same key is left alone: only the bare press is held back for its release.
  EXPECT_EQ(Down(121, kShift), "passed");
  EXPECT_EQ(Down('A'), "passed");
  EXPECT_TRUE(capture.Up(121, 0));
  EXPECT_FALSE(capture.Up(121, kCtrl));
  // The last Down cleared the log and added nothing, so these two lines come from the releases
  // alone. Both were offered to EditOCRKeyPressed, which took the one without flags.
  EXPECT_EQ(ran, (std::vector<std::string>{"EditOCR.EditOCRKeyPressed 121/0", "EditOCR.EditOCRKeyPressed 121/2"}));
}

TEST_F(KeyLayerTest, KeyUpHighlightsAndOpensTheMenus) {
  keys.highlighter = true;
  // The release of Shift (16) highlights. The highlighter stays on for the later releases of 93,
  // yet they log no second highlight.
  capture.Up(16, 0);
  capture.Up(93, kShift);
  EXPECT_EQ(app::State.LastKeyShiftState, kShift);
  // With a note selected, the same key opens the note's menu in place of the page's.
  docs.noteSelected = true;
  capture.Up(93, 0);
  docs.activeDoc = 0;
  capture.Up(93, kAlt);  // no document: the flags are not stored
  // The release before stored 0. Had the one without a document been stored too, this would be 4.
  EXPECT_EQ(app::State.LastKeyShiftState, 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"Highlight.DoHighlight 2", "viewerModule.RightButtonPopup 2",
                                           "note popup 2"}));
}

TEST_F(KeyLayerTest, HotKeysFromLoadToUnload) {
  // Registered during SetUp's ShowFrame; capture keeps its own list, so the clearing of ran does
  // not touch it.
  EXPECT_EQ(capture.registered, (std::vector<std::string>{"110 83", "101 82", "110 82"}));
  capture.sink->HotKey(2);
  capture.sink->HotKey(3);
  capture.sink->HotKey(1);
  // An id that was never registered: four calls give only three lines below.
  capture.sink->HotKey(0);
  EXPECT_EQ(ran, (std::vector<std::string>{"fileModule.ExtractAndReadCommand false",
                                           "fileModule.ExtractAndReadCommand true",
                                           "captureModule.ScanCommand true true"}));
  fakes.modes.SetScanningState(true);
  // Without this check, a state that did not take would make the test below look at a frame that
  // is not scanning.
  ASSERT_TRUE(fakes.modes.IsScanningState());
  // Drops the two ExtractAndRead lines from above, which would otherwise fail the search below.
  ran.clear();
  capture.sink->HotKey(2);  // nothing while a scan runs
  fakes.modes.SetScanningState(false);
  // Looks only for the one command, so any line logged by the change of state itself does no harm.
  for (const std::string& line : ran) EXPECT_EQ(line.find("ExtractAndRead"), std::string::npos);
  frame->Unload();
  // The release goes by id, one for each of the three registrations.
  EXPECT_EQ(capture.released, (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace mainframe
