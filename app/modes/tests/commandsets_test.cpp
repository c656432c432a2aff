// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/commandsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/core/language.h"
#include "app/core/usersettings.h"
#include "app/frameface/modeactions.h"
#include "app/modes/tests/modesfixture.h"

namespace {

using app::sets::Verb;
using modes_test::ModesTest;

// Splits on runs of spaces and never yields an empty word: "1  mnuCut " gives "1" and "mnuCut",
// and an empty string gives an empty list. The callers count on that, because the digit test and
// std::stoi below need at least one character.
std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    // Trailing spaces carry i to the end before start is taken, so start equals i there and
    // nothing is added.
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// Every row of every set names what exists: commands of the shipped
// catalogue (with their exact spelling), numbers of the button table,
// frame controls, and conditions over known labels; the branches are
// balanced.  (A call's procedure and numbers are checked as the tables
// compile.)
TEST_F(ModesTest, EveryRowNamesWhatExists) {
  const auto controlNames = app::sets::FrameControlNames();
  // Faults are collected instead of asserted one by one, so a single run lists each bad row of
  // each set with the set's name and the row's target.
  std::vector<std::string> faults;
  for (const app::sets::CommandSet& set : app::sets::AllSets()) {
    int depth = 0;
    for (const app::sets::Step& step : set.steps) {
      // A step may have no target; a null pointer must not reach std::string, so it becomes an
      // empty text, which gives no words to look up.
      const std::string where = std::string(set.name) + ": " + (step.target ? step.target : "");
      const std::vector<std::string> words = Words(step.target ? step.target : "");
      if (step.verb == Verb::kIf) ++depth;
      if (step.verb == Verb::kEnd) --depth;
      // Tested after each step and not just at the end of the set: an end followed by an if takes
      // depth to -1 and back to 0, which the final balance test alone would let pass.
      if (depth < 0) faults.push_back(where + ": end without if");
      if (step.verb != Verb::kCall) {
        for (const std::string& w : words) {
          if (w.starts_with("mnu")) {
            auto tool = bar.Tools().Find(w);
            // The id of the tool found is compared with the word again, so a tool found under
            // another spelling still counts as a fault.
            if (!tool || tool->ID() != w) faults.push_back(where + ": no command " + w);
          } else if (std::all_of(w.begin(), w.end(), ::isdigit)) {
            // The default fontStyle of true applies here, so the font-style buttons 101 to 103 are
            // accepted along with the ordinary numbers and the alternates.
            if (StateModule::ToolbarButtonKey(static_cast<int16_t>(std::stoi(w))).empty()) {
              faults.push_back(where + ": no button " + w);
            }
          } else if (std::find(controlNames.begin(), controlNames.end(), w) == controlNames.end()) {
            faults.push_back(where + ": no control " + w);
          }
        }
      }
      // The cond of a kName step is not parsed as a condition, so it must not reach
      // CheckCondition. Null and empty are left out here as well; whether a condition may be
      // absent at all is judged by the next test.
      if (step.verb != Verb::kName && step.cond && *step.cond) {
        const std::string error = app::sets::CheckCondition(step.cond);
        if (!error.empty()) faults.push_back(where + ": " + error);
      }
      // These verbs take their result from the condition, so a row without one is a fault. A step
      // of another verb may leave it out.
      const bool needsCond = step.verb == Verb::kEnable || step.verb == Verb::kShow ||
                             step.verb == Verb::kCheck || step.verb == Verb::kIf ||
                             step.verb == Verb::kStopIf;
      if (needsCond && (!step.cond || !*step.cond)) faults.push_back(where + ": no condition");
    }
    if (depth != 0) faults.push_back(std::string(set.name) + ": unbalanced branches");
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// A set run by its name is the set of that name, also beside sets whose
// names have its length and begin alike ("SetState...Editor").
TEST_F(ModesTest, ASetRunsByItsOwnName) {
  struct Case {
    std::string_view set;
    app::CommandId enabled;  // a command that set enables, and the others not
  } cases[] = {
      {"SetStateHFEditor", app::CommandId::mnuHFEditor},
      {"SetStateNoEditor", app::CommandId::mnuViewMagnifySpokenWord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // Both commands are switched off before each run, so one found on afterwards was enabled by
    // the set just run and is not left over from the case before.
    for (const Case& other : cases) modes.EnableTool(other.enabled, false);
    modes.RunSet(c.set, 0);
    // The expected value is true only for the row being run, told by comparing addresses. Both
    // loops must therefore take the rows by reference; a copy would have its own address and the
    // comparison would fail for every row.
    for (const Case& other : cases) EXPECT_EQ(On(other.enabled), &other == &c) << app::CommandName(other.enabled);
  }
  // A name of no set runs nothing.
  modes.EnableTool(app::CommandId::mnuHFEditor, false);
  // One name is a real set's name with a letter added, the other is the common beginning of
  // several. Matching by prefix in either direction would run a set here and could turn the
  // command on.
  modes.RunSet("SetStateHFEditors", 0);
  modes.RunSet("SetState", 0);
  EXPECT_FALSE(On(app::CommandId::mnuHFEditor));
}

// CheckCondition answers an empty string for a well-formed condition and otherwise the text of the
// fault. Labels are matched by case, so "thumb" is unknown although "Thumb" is a label, and two
// labels need an operator between them, so the second one in "Thumb Page" is the unexpected word.
TEST(CommandSetConditions, FaultsAreNamed) {
  EXPECT_EQ(app::sets::CheckCondition("not Thumb and (Page or Edit)"), "");
  EXPECT_EQ(app::sets::CheckCondition("Thumb and Pages"), "unknown label \"Pages\"");
  EXPECT_EQ(app::sets::CheckCondition("(Thumb"), "missing \")\"");
  EXPECT_EQ(app::sets::CheckCondition("Thumb Page"), "unexpected \"Page\"");
  EXPECT_EQ(app::sets::CheckCondition("thumb"), "unknown label \"thumb\"");
}

// The command state after each state of the program, for the commands and
// buttons whose state tells the sets apart.
struct Expect {
  const char* id;  // a command, or "#n" for toolbar button n
  bool enabled;
};

// Each test sets the facts first and then calls a transition, because the command sets read the
// facts while they run. A fact changed later shows in the tools only after another transition.
class StateWalk : public ModesTest {
 protected:
  bool Enabled(const char* id) {
    // The text after the "#" is the button number: "#1004" asks for button 1004. Anything else is
    // taken as a command id.
    if (id[0] == '#') return ButtonOn(static_cast<int16_t>(std::stoi(id + 1)));
    return On(id);
  }
  void Check(const char* state, std::initializer_list<Expect> expected) {
    for (const Expect& e : expected) {
      // EXPECT lets the remaining rows run after a mismatch, and the state's name in the message
      // tells which of several checks in one test failed.
      EXPECT_EQ(Enabled(e.id), e.enabled) << state << ": " << e.id;
    }
  }
  // Only the document and its kind are set here. Facts such as thumb, textLayer or colour keep
  // what the test gave them, so they must be set before this call to take part in the first run of
  // the sets.
  void OpenImage() {
    facts.doc = 1;
    facts.text = false;
    modes.SetStateForDocument(1, false);
  }
  void OpenText() {
    facts.doc = 1;
    facts.text = true;
    modes.SetStateForDocument(1, false);
  }
};

// No transition is called, so this is the state the fixture starts from, and the mode word has no
// bit set. Later tests without a document build on it.
TEST_F(StateWalk, NoDocument) {
  EXPECT_EQ(modes.AppModeFlags(), 0);
  Check("no document", {{"mnuOpen", true}, {"mnuNewTextFile", true}, {"mnuSave", false},
                        {"mnuSaveAs", false}, {"mnuPrint", false}, {"mnuClose", false},
                        {"mnuReadStartReading", false}, {"mnuGetDefinition", false},
                        {"mnuZoomIn", false}, {"mnuFirstPage", false}, {"mnuScanNew", true},
                        {"mnuLexiqua", true}, {"mnuReadTheWeb", true}, {"#1", true}, {"#2", true},
                        {"#3", false}, {"#7", false}, {"#10", false}, {"#5", true}});
  // Button 7 is disabled but still visible: the two states are kept apart, and disabling does not
  // hide.
  EXPECT_TRUE(toolbars.Of(7).visible);
  EXPECT_FALSE(controls.enabled.at("spnZoomIn"));
  EXPECT_EQ(appBar.calls.back(), std::make_pair(2, 1));
}

TEST_F(StateWalk, EditableImageDocument) {
  OpenImage();
  // The whole word is compared, 0x0001 with 0x0040 making 0x0041, so a stray reading, scanning or
  // no-text bit would fail the test too.
  EXPECT_EQ(modes.AppModeFlags(), StateModule::kImageDocument | StateModule::kEditable);
  EXPECT_TRUE(modes.DocumentActive());
  Check("image", {{"mnuSave", true}, {"mnuSaveAs", true}, {"mnuPrint", true},
                  {"mnuReadStartReading", true}, {"mnuGetDefinition", true},
                  {"mnuEditUnderlyingText", true}, {"mnuZoneEditor", true},
                  {"mnuRotateLeft", true}, {"mnuEnableEditing", true}, {"mnuExportFile", false},
                  {"mnuInsertPic", false}, {"mnuPageBreak", false}, {"mnuCut", false},
                  {"mnuCopy", false}, {"mnuNote", true}, {"mnuBookmarks", true},
                  {"mnuHighlightYellow", true}, {"mnuInsertExistingPage", true},
                  {"#3", true}, {"#7", true}, {"#20", true}, {"#37", true}});
  EXPECT_EQ(bar.Tools("mnuEnableEditing")->State(), 1);
  EXPECT_EQ(bar.Tools("mnuTeacherNote")->Name(), "Add &Bubble Note...");
  EXPECT_TRUE(controls.enabled.at("comboZoom"));
  EXPECT_FALSE(controls.enabled.at("comboWritingFont"));
  EXPECT_TRUE(controls.enabled.at("comboLanguage"));
}

TEST_F(StateWalk, ImageDocumentInThumbnails) {
  facts.thumb = true;
  OpenImage();
  // A document is present in the facts, yet with thumbnails showing the mode word holds no
  // document kind and no window counts as active. The commands that work on a page therefore go
  // off, while opening a file stays possible.
  EXPECT_EQ(modes.GetDocumentState(), 0);
  EXPECT_FALSE(modes.DocumentActive());
  Check("thumbnails", {{"mnuThumbnailView", true}, {"#28", true}, {"mnuEnableEditing", false},
                       {"mnuScanNew", false}, {"mnuUseColor", false}, {"#5", false},
                       {"mnuSave", false}, {"mnuNote", false}, {"mnuOpen", true}});
}

TEST_F(StateWalk, PageWithoutTextLayer) {
  facts.textLayer = false;
  OpenImage();
  EXPECT_TRUE(modes.IsNoTextState());
  // Saving never waits for recognition.
  Check("no text", {{"mnuSave", true}, {"mnuSaveAs", true}, {"mnuSavePartial", true}, {"#3", true},
                    {"mnuReadStartReading", false}, {"mnuGetDefinition", false},
                    {"mnuSearch", false}, {"mnuEditUnderlyingText", false},
                    {"mnuHighlightYellow", false}, {"mnuBookmarks", false}, {"#7", false},
                    {"#10", false}, {"#15", false}, {"#26", false}, {"#36", false},
                    {"mnuOpen", true}, {"mnuZoomIn", true}});
  EXPECT_EQ(appBar.calls.back(), std::make_pair(1, 2));
  // Recognition done: the word commands come back.
  facts.textLayer = true;
  // The fact changes before the transition; in the other order the sets would run while the page
  // still had no text layer.
  modes.ClearNoTextState();
  Check("text layer", {{"mnuReadStartReading", true}, {"mnuGetDefinition", true},
                       {"mnuSearch", true}, {"#10", true}, {"#15", true}});
  // Refresh keeps the no-text set last.
  facts.textLayer = false;
  modes.SetNoTextState();
  modes.RefreshState();
  Check("refresh", {{"mnuGetDefinition", false}, {"mnuSave", true}});
  // While the page is being recognised Read stays: it reads once the text
  // is there.  The other word commands wait.
  facts.recognising = true;
  // The no-text state is left and entered again so that its set runs with the new recognising
  // fact.
  modes.ClearNoTextState();
  modes.SetNoTextState();
  Check("recognising", {{"mnuReadStartReading", true}, {"#7", true}, {"mnuGetDefinition", false},
                        {"#10", false}});
}

// The image set ends by putting the no-text refusals back over what it
// enabled; that touches the no-text bit alone, so a refresh while reading
// such a page keeps reading's bit and its set.
TEST_F(StateWalk, NoTextRefreshKeepsTheOtherModeBits) {
  // Recognising is set as well, since Read stays available on a page without text only during
  // recognition. This lets reading and no-text stand in the mode word together.
  facts.textLayer = false;
  facts.recognising = true;
  OpenImage();
  modes.SetReadingState(true);
  const uint16_t bits = modes.AppModeFlags();
  // ASSERT ends the test if either bit is missing, because the comparison after the refresh would
  // then prove nothing about keeping both.
  ASSERT_TRUE(bits & StateModule::kReading);
  ASSERT_TRUE(bits & StateModule::kNoText);
  modes.RefreshState();
  EXPECT_EQ(modes.AppModeFlags(), bits);
  Check("refreshed", {{"mnuPauseReading", true}, {"mnuGetDefinition", false}, {"#10", false}});
}

// Reading swaps the two commands in place: pausing is shown and enabled while starting is hidden
// and disabled, and stopping reverses both. Visibility and enabling are checked separately because
// they are set separately.
TEST_F(StateWalk, ReadingAndBack) {
  OpenImage();
  modes.SetReadingState(true);
  Check("reading", {{"mnuPauseReading", true}, {"mnuReadStartReading", false},
                    {"mnuSave", false}, {"mnuPrint", false}, {"mnuOpen", false},
                    {"mnuGetDefinition", false}, {"mnuSpellCheck", false}, {"#1004", true},
                    {"#3", false}, {"#10", false}, {"#13", false}, {"#20", false}});
  EXPECT_TRUE(Shown("mnuPauseReading"));
  EXPECT_FALSE(Shown("mnuReadStartReading"));
  // The number of app bar calls stands for the work of the transition: if it is the same after a
  // second request for reading, the request returned without running its sets.
  const size_t calls = appBar.calls.size();
  modes.SetReadingState(true);  // already reading: nothing runs again
  EXPECT_EQ(appBar.calls.size(), calls);
  modes.SetReadingState(false);
  // Everything the reading set turned off is back, as the document's set
  // gives it.
  Check("not reading", {{"mnuPauseReading", false}, {"mnuReadStartReading", true},
                        {"mnuSave", true}, {"mnuSpellCheck", true}, {"mnuPageBreak", false},
                        {"mnuRotateLeft", true}, {"mnuHighlightYellow", true},
                        {"mnuWordPrediction", true}, {"#3", true}, {"#15", true}, {"#29", true}});
  EXPECT_TRUE(Shown("mnuReadStartReading"));
  EXPECT_FALSE(Shown("mnuPauseReading"));
}

// With no document open, stopping has no document state to bring back, so the page and saving
// commands stay off. Button 7 does come on, unlike in the untouched state without a document.
TEST_F(StateWalk, ReadingStopsWithoutDocument) {
  modes.SetReadingState(true);
  modes.SetReadingState(false);
  Check("stopped", {{"mnuGetDefinition", false}, {"mnuSave", false}, {"mnuPrint", false},
                    {"mnuBookmarks", false}, {"mnuReadStartReading", false}, {"#3", false},
                    {"#4", false}, {"#10", false}, {"#13", false}, {"#39", false},
                    {"#1", true}, {"#2", true}, {"#9", true}, {"#1005", true}, {"#7", true}});
  EXPECT_TRUE(Shown("mnuReadStartReading"));
  // The same start and stop with the reading lock in force leaves button 7 off, so the lock is
  // asked when reading stops.
  app::FeatureLocks.ReadingEnabled = false;
  modes.SetReadingState(true);
  modes.SetReadingState(false);
  EXPECT_FALSE(ButtonOn(7));
}

TEST_F(StateWalk, ScanningAndBack) {
  // The colour fact decides which of the paired scan commands is shown. Both cancel commands are
  // enabled while scanning, but only the colour one is visible, and afterwards the colour scan
  // command is the one shown.
  facts.colour = true;
  OpenImage();
  modes.SetScanningState(true);
  EXPECT_TRUE(modes.IsScanningState());
  Check("scanning", {{"mnuOpen", false}, {"mnuSave", false}, {"mnuOptions", false},
                     {"mnuScanCancelScanning", true}, {"mnuScanCancelScanningColor", true},
                     {"mnuFirstPage", false}, {"mnuReadTheWeb", false}, {"#1", false},
                     {"#4", false}, {"#28", false}});
  EXPECT_TRUE(Shown("mnuScanCancelScanningColor"));
  EXPECT_FALSE(Shown("mnuScanCancelScanning"));
  EXPECT_TRUE(toolbars.Of(1003).visible);
  EXPECT_FALSE(controls.enabled.at("spnPageUp"));
  modes.SetScanningState(false);
  Check("scanned", {{"mnuOpen", true}, {"mnuSave", true}, {"mnuOptions", true},
                    {"mnuFirstPage", true}, {"mnuReadTheWeb", true}, {"mnuScanNewColor", true}});
  EXPECT_TRUE(Shown("mnuScanNewColor"));
  EXPECT_FALSE(Shown("mnuScanCancelScanningColor"));
}

TEST_F(StateWalk, TwoPageScanKeepsScanning) {
  facts.scannerReady = true;
  facts.twoPagePending = true;
  // No scan was begun through modes before this, and the mode word starts at 0, so the scanning
  // bit checked next is raised by this very call although it asks for false. The pending second
  // page turns the request round.
  modes.SetScanningState(false);
  EXPECT_TRUE(modes.IsScanningState());
  EXPECT_FALSE(On("mnuReadTheWeb"));
  // The scanner waits to split its pages: no scan can start or be cancelled.
  EXPECT_FALSE(On("mnuScanCancelScanning"));
}

TEST_F(StateWalk, ZoneEditorAndBack) {
  OpenImage();
  facts.zoneEditorDoc = 1;
  modes.SetZoneEditorState(true);
  // The window stays active while the document kind is 0. This differs from the thumbnail view,
  // where both are gone, so DocumentActive and GetDocumentState cannot stand in for each other.
  EXPECT_TRUE(modes.DocumentActive());
  EXPECT_EQ(modes.GetDocumentState(), 0);
  Check("zone editor", {{"mnuZoneEditor", true}, {"#37", true}, {"mnuZoomIn", true},
                        {"mnuFirstPage", true}, {"mnuOpen", false}, {"mnuSave", false},
                        {"mnuOptions", false}, {"mnuSpellWords", false}, {"#1", false},
                        {"#13", false}});
  EXPECT_TRUE(controls.enabled.at("spnZoomIn"));
  // The editor's document is cleared before the state is left, so the sets that bring back the
  // document's commands no longer find an editor open.
  facts.zoneEditorDoc = 0;
  modes.SetZoneEditorState(false);
  Check("editor closed", {{"mnuOpen", true}, {"mnuSave", true}, {"mnuOptions", true},
                          {"mnuSpellWords", true}, {"#13", true}, {"mnuLexiqua", true}});
}

TEST_F(StateWalk, ReadOnlyTextOfOwnFormat) {
  facts.editable = false;
  OpenText();
  // The word is exactly 0x0002: the editable bit 0x0040 is absent, which is why saving is off
  // while saving under another name remains.
  EXPECT_EQ(modes.AppModeFlags(), StateModule::kTextDocument);
  Check("read-only text", {{"mnuSave", false}, {"#3", false}, {"mnuSaveAs", true},
                           {"mnuScanNew", false}, {"#5", false}, {"mnuBatchMode", false},
                           {"mnuSetScanArea", true}, {"mnuUndo", false}, {"mnuPageBreak", false},
                           {"mnuEnableEditing", true}, {"mnuSpellCheck", false},
                           {"mnuRMBWPTrain", true}, {"mnuZoomIn", true}, {"mnuThumbnailView", false}});
}

TEST_F(StateWalk, EditableTextAndItsFacts) {
  OpenText();
  Check("text", {{"mnuSave", true}, {"mnuUndo", true}, {"mnuPageBreak", true},
                 {"mnuAlignmentLeft", true}, {"mnuInsertPic", true}, {"mnuRotateLeft", false},
                 {"mnuEditUnderlyingText", false}, {"mnuEditDeletePage", true},
                 {"mnuZoneEditor", false}, {"mnuFileProps", true}});
  EXPECT_TRUE(controls.enabled.at("comboWritingFont"));
  // A help file: editing is on, but there is no undo.
  facts.helpFile = true;
  // The same document is set again without force and the changed fact still takes effect. Skipping
  // the sets when document and kind are unchanged would leave undo enabled here.
  modes.SetStateForDocument(1, false);
  EXPECT_FALSE(On("mnuUndo"));
  // A web page: reading, look-up and zoom go, saving still follows Edit.
  facts.helpFile = false;
  facts.web = true;
  modes.SetStateForDocument(1, false);
  Check("web", {{"mnuReadStartReading", false}, {"mnuGetDefinition", false}, {"mnuZoomIn", false},
                {"mnuSearch", false}, {"mnuSave", true}});
  EXPECT_FALSE(controls.enabled.at("comboZoom"));
}

TEST_F(StateWalk, EditUnderlyingTextFreezesUntilItEnds) {
  OpenImage();
  modes.ChangeGUIEditUnderlyingTextMode(true);
  // The freeze comes from the mode's own hold, without a scoped guard, and so outlasts the call
  // that raised it.
  EXPECT_TRUE(modes.StateUpdatesSuspended());
  Check("editing text", {{"mnuOpen", false}, {"mnuEditUnderlyingText", true},
                         {"mnuSaveAs", false}, {"mnuSave", false}, {"#36", true}});
  // Both requests are made during the freeze and must leave no trace: neither the tool nor the
  // reading bit changes. The mode switches its own tools all the same, as the check above shows.
  modes.EnableTool(app::CommandId::mnuOpen, true);
  modes.SetReadingState(true);
  EXPECT_FALSE(On("mnuOpen"));
  EXPECT_FALSE(modes.IsReadingState());
  modes.ChangeGUIEditUnderlyingTextMode(false);
  EXPECT_FALSE(modes.StateUpdatesSuspended());
  Check("done", {{"mnuOpen", true}, {"mnuSaveAs", true}, {"mnuSave", true}});
}

TEST_F(StateWalk, ClosingTheEditedWindowEndsTheFreeze) {
  OpenImage();
  modes.ChangeGUIEditUnderlyingTextMode(true);
  // The hold belongs to the window being edited, document 1, so closing document 2 must not
  // release it.
  modes.DocumentWindowClosed(2);  // another window
  EXPECT_TRUE(modes.StateUpdatesSuspended());
  modes.DocumentWindowClosed(1);
  EXPECT_FALSE(modes.StateUpdatesSuspended());
}

TEST_F(StateWalk, LocksHoldAgainstEverySet) {
  app::FeatureLocks.DictionaryEnabled = false;
  app::FeatureLocks.ZoneEditorEnabled = false;
  app::FeatureLocks.SpellCheckEnabled = false;
  app::FeatureLocks.OnlineEnabled = false;
  // The locks are changed first and the state is then reset, so that the sets run with the locks
  // in force. Synonyms have a lock of their own, left alone here, and so stay enabled beside the
  // barred dictionary.
  modes.ResetState();
  OpenImage();
  Check("locked", {{"mnuGetDefinition", false}, {"mnuGetDefinitionPopUp", false},
                   {"mnuSelectDict", false}, {"mnuZoneEditor", false}, {"mnuSpellCheck", false},
                   {"mnuReadTheWeb", false}, {"mnuLexiqua", false}, {"#10", false}, {"#37", false},
                   {"#29", false}, {"#33", false}, {"mnuGetSynonyms", true}, {"#11", true}});
}

TEST_F(StateWalk, MainWindowClosingChangesNothing) {
  app::MainWindowClosing = true;
  facts.doc = 1;
  // While the main window closes, the mode word still takes the document's kind, but the tools are
  // left as they were: saving stays off although an editable image would enable it.
  modes.SetDocumentState(1, 1, false);
  EXPECT_FALSE(On("mnuSave"));
  EXPECT_EQ(modes.GetDocumentState(), 1);
}

TEST_F(StateWalk, NoteTools) {
  OpenImage();
  EXPECT_TRUE(On("mnuNote"));
  // Both kinds of notes hidden: no note command is left.
  bar.Tools("mnuShowAnnotationsNotes")->SetState(0);
  bar.Tools("mnuShowAnnotationsSounds")->SetState(0);
  modes.UpdateNoteTools(1);
  Check("notes hidden", {{"mnuNote", false}, {"mnuAddSound", false}, {"mnuDeleteNote", false},
                         {"mnuTeacherNote", false}, {"#20", false}, {"#24", false}, {"#40", false}});
  // The two check marks are judged apart: with sounds shown and notes hidden, adding a sound
  // returns and adding a note does not.
  bar.Tools("mnuShowAnnotationsSounds")->SetState(1);
  modes.UpdateNoteTools(1);
  EXPECT_TRUE(On("mnuAddSound"));
  EXPECT_FALSE(On("mnuNote"));
}

// After the page view changes, copy and cut follow the selection: the
// selected note's own selected text while a note is selected, else the
// words selected on the page.
TEST_F(StateWalk, SelectionToolsFollowTheSelectedNote) {
  OpenImage();
  struct Case {
    bool noteSel;
    int32_t noteText, words;
    bool copy;
  };
  // The last two rows set the sources against each other. A selected note with 4 characters of its
  // own allows copying with no page words selected, and a selected note without selected text
  // refuses it although 3 words are selected on the page.
  for (const Case& c : {Case{false, 0, 3, true}, Case{false, 0, 0, false},
                        Case{true, 4, 0, true}, Case{true, 0, 3, false}}) {
    facts.noteSel = c.noteSel;
    facts.noteSelText = c.noteText;
    facts.selectedWords = c.words;
    modes.UpdateSelectionTools(1);
    const std::string state = "note " + std::to_string(c.noteSel) + " text " +
                              std::to_string(c.noteText) + " words " + std::to_string(c.words);
    Check(state.c_str(), {{"mnuCopy", c.copy}, {"mnuCopyPopup", c.copy}, {"mnuCut", c.copy}});
  }
}

}  // namespace

namespace modes_test {
namespace {

// The Language menu checks the reading language's entry; choosing another
// language changes the reading language through the host and moves the
// check mark.
TEST_F(ModesTest, TheLanguageMenuChecksTheReadingLanguage) {
  struct FakeReadingLanguage : app::ReadingLanguageChoice {
    void ChangeReadingLanguage(int32_t language) override {
      changed.push_back(language);
      // The setting is written as well as the call recorded, so that the check mark can follow the
      // new language after the change.
      app::Settings.ReadingLanguage_v8 = static_cast<int16_t>(language);
    }
    std::vector<int32_t> changed;
  } languageHost;
  NullStateActions withLanguage;
  withLanguage.readingLanguage = &languageHost;
  // This second Modes works on the fixture's facts and bars and differs in the actions it is
  // given. It is declared after languageHost and withLanguage, so it is destroyed before them.
  app::Modes withHost{{facts, withLanguage, host, &toolbars, &controls, &appBar, &commandBar}};
  // The language table and the reading language are globals, so both are saved here and put back
  // at the end. The checks between are EXPECTs, which go on after a failure and so let the
  // restoring lines run.
  const app::SpeakerLanguageTable saved = app::SpeakerLanguageList;
  const int16_t reading = app::Settings.ReadingLanguage_v8;
  // The names and the numbers are parallel lists, and a menu entry's id ends in the number:
  // German, 7, is "mnuLangChoice7". The entries are added to the bar by hand because the check
  // mark needs tools to land on.
  app::SpeakerLanguageList = {{"English", "German", "French"}, {9, 7, 12}};
  for (const char* id : {"mnuLangChoice9", "mnuLangChoice7", "mnuLangChoice12"}) bar.Tools().Add(id);
  auto checked = [this](const char* id) { return bar.Tools(id)->State() == 1; };

  // The primary language is the low ten bits: 1033 is 1024 + 9, which leaves 9 and so picks
  // "mnuLangChoice9".
  app::Settings.ReadingLanguage_v8 = 1033;  // English (United States): its primary language is 9
  withHost.CheckReadLanguageMenu();
  EXPECT_TRUE(checked("mnuLangChoice9"));
  EXPECT_FALSE(checked("mnuLangChoice7"));
  withHost.SetReadLanguage(7);
  // The list must equal {7} exactly, so the host is asked once and the earlier
  // CheckReadLanguageMenu, which only moves the mark, did not ask it.
  EXPECT_EQ(languageHost.changed, std::vector<int32_t>{7});
  EXPECT_FALSE(checked("mnuLangChoice9"));
  EXPECT_TRUE(checked("mnuLangChoice7"));
  EXPECT_FALSE(checked("mnuLangChoice12"));
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(reports.empty()) << reports.front();

  app::SpeakerLanguageList = saved;
  app::Settings.ReadingLanguage_v8 = reading;
}

}  // namespace
}  // namespace modes_test
