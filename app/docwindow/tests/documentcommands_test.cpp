// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/documentcommands.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/tests/nulldocumentcommands.h"
#include "app/docwindow/tests/nullports.h"
#include "app/modes/tests/nullmodes.h"
#include "app/modes/toolchecks.h"
#include "app/voicenotes/tests/nullvoicenotes.h"
#include "app/frameface/tests/commandtest.h"
#include "platform/forms/dialogscript.h"

namespace docwindow {
namespace {

using Cmd = app::CommandId;

// One window (tag 1) when `open`, its annotation flags kept.
class RecordingDocuments final : public testing::NullFrameDocuments {
 public:
  explicit RecordingDocuments(std::vector<std::string>& log) : log_(log) {}
  // Tag 0 stands for no window, so clearing `open` is all a test needs to do to take the document
  // away from the commands.
  int16_t ActiveDocTag() override { return open ? 1 : 0; }
  void GoToNextPage(int16_t doc) override { Say("GoToNextPage " + std::to_string(doc)); }
  void GoToFirstPage(int16_t doc) override { Say("GoToFirstPage " + std::to_string(doc)); }
  void SavePageView() override { Say("SavePageView"); }
  void CloseActiveDoc() override { Say("CloseActiveDoc"); }
  void FileSaveCommand() override { Say("FileSaveCommand"); }
  // The suffix is what tells the two close-all commands apart in the log, as both arrive through
  // this one method. It returns true each time, so a close that is called off isn't played here.
  bool CloseAllDocs(bool dictionaryOnly) override {
    Say(std::string("CloseAllDocs") + (dictionaryOnly ? " lexical" : ""));
    return true;
  }
  void ForgetPageView() override { Say("ForgetPageView"); }
  // Looking up a flag that was never set adds it as false. A kind the test hasn't touched
  // therefore starts hidden, and its first command turns it on.
  bool ShowAnns(int16_t, const std::string& flag) override { return shown[flag]; }
  // The new value is stored as well as logged, so running the same command twice flips the flag
  // there and back.
  void SetShowAnns(int16_t doc, const std::string& flag, bool value) override {
    shown[flag] = value;
    Say("SetShowAnns " + std::to_string(doc) + " " + flag + (value ? " on" : " off"));
  }
  bool ActiveDocHasSelectedNote() override { return noteSelected; }
  // Moving the focus to the document drops the note selection, so a later command in the same test
  // finds no note selected.
  void FocusDocument(int16_t doc) override {
    noteSelected = false;
    Say("FocusDocument " + std::to_string(doc));
  }
  void ImageControlRemoveNoteAnnotations(int16_t doc) override {
    Say("ImageControlRemoveNoteAnnotations " + std::to_string(doc));
  }
  void ImageControlRemoveHighlightAnnotations(int16_t doc) override {
    Say("ImageControlRemoveHighlightAnnotations " + std::to_string(doc));
  }
  void AnnotateHighlights(int16_t doc) override { Say("AnnotateHighlights " + std::to_string(doc)); }
  void AnnotateNotes(int16_t doc) override { Say("AnnotateNotes " + std::to_string(doc)); }
  void InvalidatePageCaches() override { Say("InvalidatePageCaches"); }
  void UpdateEditCommands(int16_t doc) override { Say("UpdateEditCommands " + std::to_string(doc)); }
  void ChangeWordSpacing(bool widen) override { Say(std::string("ChangeWordSpacing ") + (widen ? "wider" : "narrower")); }
  void MarkHypertext(int32_t tag, bool link) override {
    Say("MarkHypertext " + std::to_string(tag) + (link ? " link" : " destination"));
  }
  bool DocEditingEnabled(int16_t) override { return editing; }
  // The state is kept for DocEditingEnabled to report, so a command that reads it back after
  // switching sees the new value.
  void SetDocEditingEnabled(int16_t doc, bool on) override {
    editing = on;
    Say("SetDocEditingEnabled " + std::to_string(doc) + (on ? " on" : " off"));
  }
  bool IsDirty(int16_t) override { return dirty; }
  bool IsTextDocument(int16_t) override { return text; }

  // The defaults describe an open, unchanged text document with editing off; tests change only
  // what their case needs.
  bool open = true;
  bool noteSelected = false;
  bool editing = false, dirty = false, text = true;
  std::map<std::string, bool> shown;

 private:
  void Say(const std::string& line) { log_.push_back(line); }
  // A reference to the fixture's log, shared with the tools and voice note recorders. Calls to
  // different neighbours land in one list, which lets a test check the order between them.
  std::vector<std::string>& log_;
};

// The mode state's tools, its facts, the voice notes and reading, each
// saying what it was asked into the one log.
class RecordingTools final : public app::ToolStates {
 public:
  explicit RecordingTools(std::vector<std::string>& log) : log_(log) {}
  // Tools are logged by command name rather than by number, so an expected line reads "CheckTool
  // mnuEnableEditing on".
  void CheckTool(app::CommandId id, bool checked) override {
    log_.push_back("CheckTool " + std::string(app::CommandName(id)) + (checked ? " on" : " off"));
  }
  // Left silent: a toolbar button call made by a command doesn't show in the log, and the expected
  // lists say nothing about it.
  void CheckToolbarButton(int16_t, bool) override {}
  void EnableTool(app::CommandId id, bool enabled) override {
    log_.push_back("EnableTool " + std::string(app::CommandName(id)) + (enabled ? " on" : " off"));
  }
  void UpdateNoteTools(int16_t doc) override { log_.push_back("UpdateNoteTools " + std::to_string(doc)); }

 private:
  std::vector<std::string>& log_;
};

// Answers that the picture is visible for whatever window it is asked about, unless a test clears
// the field.
class PictureFacts final : public modes_test::NullStateFacts {
 public:
  bool ImageControlVisible(int16_t) override { return picture; }
  bool picture = true;
};

class RecordingVoiceNotes final : public SoundModule::testing::NullFrameVoiceNotes {
 public:
  explicit RecordingVoiceNotes(std::vector<std::string>& log) : log_(log) {}
  void RedrawAnchors(int16_t doc) override { log_.push_back("RedrawAnchors " + std::to_string(doc)); }

 private:
  std::vector<std::string>& log_;
};

// Only IsReading is under the test's control here; the other reading calls fall to the null base.
class ReadingState final : public NullWindowReadingPorts {
 public:
  bool IsReading() override { return reading; }
  bool reading = false;
};

class DocumentCommandsTest : public app::testing::CommandTest {
 protected:
  // The body runs once all the members below have been built, so the commands are given finished
  // objects. The log, the speech record and the command list come from the base fixture.
  DocumentCommandsTest() {
    AddDocumentCommands(commands, *table, documents, {tools, facts, voiceNotes, reading});
  }

  // The open-documents table the commands find their windows in: none open.
  doctest::NullDocPorts docPorts;
  // Must stay below docPorts: members are built in the order they are declared, and the table is
  // handed docPorts as it is built.
  app::ScopedDocuments table{docPorts, "", ""};
  RecordingDocuments documents{log};
  RecordingTools tools{log};
  PictureFacts facts;
  RecordingVoiceNotes voiceNotes{log};
  ReadingState reading;
  // Holds the answers for message and input boxes. A test queues them before it runs the command,
  // because the command asks while it runs.
  zt::forms::DialogScript script;
};

// Each row compares the whole log and all that was spoken, so an extra call or a second
// announcement fails as surely as a missing one.
TEST_F(DocumentCommandsTest, SaveAndTheClosesSayWhatTheyDo) {
  const struct Case {
    Cmd id;
    const char* ran;
    const char* said;
  } cases[] = {
      {Cmd::mnuSave, "FileSaveCommand", "Saving file"},
      {Cmd::mnuClose, "CloseActiveDoc", "Closing file"},
      {Cmd::mnuCloseAll, "CloseAllDocs", "Closing all open document windows"},
      {Cmd::mnuCloseAllLexical, "CloseAllDocs lexical", "Closing all open lexical windows"},
  };
  for (const Case& c : cases) {
    Clear();
    Run(c.id);
    EXPECT_EQ(log, std::vector<std::string>{c.ran}) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, std::vector<std::string>{c.said}) << app::CommandName(c.id);
  }
}

// Page moves are silent, while saving or forgetting the page view is announced.
TEST_F(DocumentCommandsTest, PageMovesAndThePageViewGoToTheActiveWindow) {
  const struct Case {
    Cmd id;
    bool open;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      {Cmd::mnuNextPage, true, {"GoToNextPage 1"}, {}},
      {Cmd::mnuFirstPage, false, {"GoToFirstPage 0"}, {}},  // the window's own "none"
      {Cmd::mnuSavePageSettings, true, {"SavePageView"}, {"Saving page view"}},
      {Cmd::mnuForgetPageView, true, {"ForgetPageView"}, {"Forgetting page view"}},
  };
  for (const Case& c : cases) {
    Clear();
    // Set afresh for each row, since the fixture object is shared by the loop. With no window, the
    // first-page command still passes tag 0 on instead of stopping, and that call is expected.
    documents.open = c.open;
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
  }
}

// Runs the kinds one after another on the same fixture, so flags set earlier stay set. What has to
// be redrawn differs by kind, and each expected list fixes both the calls and their order.
TEST_F(DocumentCommandsTest, ShowingAnnotationKindsFlipsTheWindowsFlagAndTheCheck) {
  documents.shown["ShowNoteAnns"] = true;
  // A selected note makes the command move the focus to the document before the note annotations
  // are removed; the expected list holds that order.
  documents.noteSelected = true;
  Run(Cmd::mnuShowAnnotationsNotes);
  EXPECT_EQ(log, (std::vector<std::string>{"SetShowAnns 1 ShowNoteAnns off",
                                           "CheckTool mnuShowAnnotationsNotes off", "FocusDocument 1",
                                           "ImageControlRemoveNoteAnnotations 1", "InvalidatePageCaches",
                                           "UpdateNoteTools 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Hiding all note annotations"});
  Clear();
  Run(Cmd::mnuShowAnnotationsNotes);  // and back: the notes are drawn again
  EXPECT_EQ(log, (std::vector<std::string>{"SetShowAnns 1 ShowNoteAnns on",
                                           "CheckTool mnuShowAnnotationsNotes on", "AnnotateNotes 1",
                                           "InvalidatePageCaches", "UpdateNoteTools 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing all note annotations"});
  Clear();
  // ShowSoundAnns was never set, so it reads as off and this run turns it on. Voice notes need
  // only their anchors redrawn; the page caches are left alone.
  Run(Cmd::mnuShowAnnotationsSounds);
  EXPECT_EQ(log, (std::vector<std::string>{"SetShowAnns 1 ShowSoundAnns on",
                                           "CheckTool mnuShowAnnotationsSounds on", "RedrawAnchors 1",
                                           "UpdateNoteTools 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing all voice notes"});
  Clear();
  // Circles go by way of the highlights: these are removed and then drawn again even when the kind
  // is being switched on, and the edit commands are updated instead of the note tools.
  Run(Cmd::mnuShowAnnotationsCircles);
  EXPECT_EQ(log, (std::vector<std::string>{"SetShowAnns 1 ShowCircleAnns on",
                                           "CheckTool mnuShowAnnotationsCircles on",
                                           "ImageControlRemoveHighlightAnnotations 1",
                                           "AnnotateHighlights 1", "UpdateEditCommands 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing all circle annotations"});
  Clear();
  // Bookmarks share the anchor redraw with the voice notes, but end with the edit commands as
  // circles do.
  Run(Cmd::mnuShowAnnotationsBookmarks);
  EXPECT_EQ(log, (std::vector<std::string>{"SetShowAnns 1 ShowBookmarkAnns on",
                                           "CheckTool mnuShowAnnotationsBookmarks on", "RedrawAnchors 1",
                                           "UpdateEditCommands 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing all bookmark annotations"});
  // No document: nothing to flip.
  documents.open = false;
  // Without a window even the speech must stay empty, so the command may not announce a change it
  // can't make.
  for (Cmd id : {Cmd::mnuShowAnnotationsNotes, Cmd::mnuShowAnnotationsSounds,
                 Cmd::mnuShowAnnotationsHighlighting, Cmd::mnuShowAnnotationsBookmarks}) {
    Clear();
    Run(id);
    EXPECT_TRUE(log.empty()) << app::CommandName(id);
    EXPECT_TRUE(speech.said.empty()) << app::CommandName(id);
  }
}

// The rows vary reading, window, editing state, unsaved changes and document kind. The question is
// expected only when editing is being switched off with changes present.
TEST_F(DocumentCommandsTest, EnableEditingSwitchesTheActiveWindowAndAsksBeforeDroppingChanges) {
  // The order matters to the comparison: window first, then the check, the page break tool and
  // last the edit commands. The page break tool follows editing for a text document but stays off
  // for a picture.
  const std::vector<std::string> enabled = {
      "SetDocEditingEnabled 1 on", "CheckTool mnuEnableEditing on", "EnableTool mnuPageBreak on",
      "UpdateEditCommands 1"};
  const std::vector<std::string> disabled = {
      "SetDocEditingEnabled 1 off", "CheckTool mnuEnableEditing off",
      "EnableTool mnuPageBreak off", "UpdateEditCommands 1"};
  const struct Case {
    const char* what;
    bool reading, open, editing, dirty, text;
    // Where a box is expected, 6 answers Yes and 7 answers No. Zero also means that no answer is
    // queued.
    int answer;  // 0: no box
    std::vector<std::string> ran;
    const char* said;  // null: nothing
  } cases[] = {
      {"switched on", false, true, false, false, true, 0, enabled, "Enabling editing"},
      {"switched off", false, true, true, false, true, 0, disabled, "Disabling editing"},
      {"a picture takes no page break",
       false, true, false, false, false, 0,
       {"SetDocEditingEnabled 1 on", "CheckTool mnuEnableEditing on", "EnableTool mnuPageBreak off",
        "UpdateEditCommands 1"},
       "Enabling editing"},
      {"changes: Yes switches off", false, true, true, true, true, 6, disabled, "Disabling editing"},
      {"changes: No keeps editing", false, true, true, true, true, 7, {}, nullptr},
      {"changes are not asked about to switch on", false, true, false, true, true, 0, enabled,
       "Enabling editing"},
      {"not while reading", true, true, true, true, true, 0, {}, nullptr},
      {"no window", false, false, false, false, true, 0, {}, nullptr},
  };
  for (const Case& c : cases) {
    Clear();
    reading.reading = c.reading;
    documents.open = c.open;
    documents.editing = c.editing;
    documents.dirty = c.dirty;
    documents.text = c.text;
    // The script keeps its messages from row to row, so the count before the run is noted and only
    // the difference is checked.
    const std::size_t boxes = script.Messages().size();
    if (c.answer) script.AnswerMessage(c.answer);
    Run(Cmd::mnuEnableEditing);
    EXPECT_EQ(log, c.ran) << c.what;
    EXPECT_EQ(speech.said, c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{})
        << c.what;
    // This has to be an ASSERT: it ends the test when the expected box never came, before back()
    // below could be called on an empty list.
    ASSERT_EQ(script.Messages().size() - boxes, c.answer ? 1u : 0u) << c.what;
    if (c.answer) {
      // The question is recognised by its closing word alone, so the rest of its wording can
      // change without breaking the test.
      EXPECT_NE(script.Messages().back().text.find("anyway?"), std::string::npos)
          << c.what;
    }
  }
}

// The log isn't cleared between the two runs, so one comparison covers both directions and their
// order.
TEST_F(DocumentCommandsTest, WordSpacingWidensOrNarrowsTheActiveText) {
  Run(Cmd::mnuIncreaseWordSpacing);
  Run(Cmd::mnuDecreaseWordSpacing);
  EXPECT_EQ(log, (std::vector<std::string>{"ChangeWordSpacing wider", "ChangeWordSpacing narrower"}));
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Increasing word spacing", "Deecreasing word spacing"}));
}

// A tag is 268435456 plus 1024 times the file plus the tag within it. File 5 with tag 7 gives
// 268435456 + 5120 + 7 = 268440583. An answer of -1 leads to separate questions for file and tag,
// and tag 1023 marks a destination instead of a link.
TEST_F(DocumentCommandsTest, HypertextTagsFromTheAnswers) {
  const struct Case {
    // One entry for each question in turn; an empty optional cancels the box. The refused rows
    // mark the limits: a whole value of 1048576, file 0, file 1024 and tag 1024 are all turned
    // down, as is text that isn't a number.
    std::vector<std::optional<std::string>> answers;
    const char* marked;  // null: nothing
  } cases[] = {
      {{"2050"}, "MarkHypertext 268437506 link"},  // file 2, tag 2
      {{"0"}, "MarkHypertext 268435456 link"},
      {{"-1", "5", "1023"}, "MarkHypertext 268441599 destination"},
      {{"-1", "5", "7"}, "MarkHypertext 268440583 link"},
      {{"1048576"}, nullptr},
      {{"twelve"}, nullptr},
      {{""}, nullptr},
      {{std::nullopt}, nullptr},
      {{"-1", "0"}, nullptr},
      {{"-1", "1024"}, nullptr},
      {{"-1", "5", "1024"}, nullptr},
      {{"-1", "5", std::nullopt}, nullptr},
  };
  for (const Case& c : cases) {
    for (const auto& a : c.answers) script.AnswerInput(a);
    Clear();
    Run(Cmd::mnuHyperlink);
    // Rows are labelled by their first answer, so those starting with -1 share a label. Each row
    // needs at least one answer for the index to be valid.
    EXPECT_EQ(log, c.marked ? std::vector<std::string>{c.marked} : std::vector<std::string>{})
        << (c.answers[0] ? *c.answers[0] : "cancel");
  }
  // Without a window nothing is asked.
  documents.open = false;
  Clear();
  Run(Cmd::mnuHyperlink);
  EXPECT_TRUE(log.empty());
}

// With no window the command must end quietly, without a call to the documents and without a
// message box.
TEST_F(DocumentCommandsTest, InsertPictureNeedsAnEditableTextWindow) {
  documents.open = false;
  Run(Cmd::mnuInsertPic);  // no window: no file dialog
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(script.Messages().empty());
}

}  // namespace
}  // namespace docwindow
