// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/readcommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/tests/readfixture.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/forms/lists.h"
#include "platform/forms/timer.h"

namespace mainframe {
namespace {

// The command bar of the shipped catalogue, its pop-ups recorded instead of shown.
struct RecordedBar : zt::commandbar::TavrixView {
  // Makes this bar the active one as soon as the fixture is constructed, after hooking itself up
  // as the view so that a pop-up request lands in PopUp below.
  RecordedBar() : bar(zt::commandbar::ReadCatalogue(ZT_CATALOGUE_FILE)) {
    bar.SetView(this);
    app::SetActiveTB(&bar);
  }
  // The active bar is kept as a raw pointer, so it is cleared here, while the bar member still
  // exists; the destructor body runs before the members go.
  ~RecordedBar() override {
    app::SetActiveTB(nullptr);
    bar.SetView(nullptr);
  }
  void PopUp(zt::commandbar::Tool& root) override { popups.push_back(root.ID()); }
  int32_t State(const char* id) const { return bar.Tools(id)->State(); }
  bool Enabled(const char* id) const { return bar.Tools(id)->Enabled(); }
  zt::commandbar::Tavrix bar;
  std::vector<std::string> popups;
};

class ReadCommandsTest : public testing::ReadFixture {
 protected:
  void SetUp() override {
    ReadFixture::SetUp();
    app::FeatureLocks = {};
    // The frame's load made its own bar the active one; the tests read this one.
    app::SetActiveTB(&bar.bar);
    // Recorded for every test, so that each expected list shows whether a command went through the
    // frame's preparation step before its own work.
    Record("frmMDI.PrepareForCommand");
    ran.clear();
  }
  void TearDown() override {
    app::FeatureLocks = {};
    ReadFixture::TearDown();
  }
  // Sends an id through the real dispatch with the other arguments fixed, so the tests vary only
  // the command and the state prepared around it.
  void Run(const std::string& id) { HandleMenuItem(id, "", 0, false); }
  RecordedBar bar;
};

// Each row opens its kind of document, fixes the zoom the viewer reports and runs one command. The
// limits are matched as exact values: a text file is refused at 720 but steps from 2000 to 2010,
// and a page image is refused at 25 but steps from 20 to 10. An image at 1995 may still pass 2000,
// since the current zoom is tested and not the result, 2005.
TEST_F(ReadCommandsTest, ViewCommandsRefuseTextFilesAndKeepTheZoomLimits) {
  struct Case {
    const char* id;
    int doc;  // 0 none, 1 page image, 2 text
    int32_t zoom;
    std::vector<std::string> ran;
    std::vector<std::string> said;
    // An empty text means that no message box may appear; otherwise it is the box's exact wording.
    const char* box;
  } cases[] = {
      {"mnuZoomIn", 1, 2000, {}, {"Zoom at maximum"}, ""},  // spoken, not shown
      {"mnuZoomIn", 1, 1995, {"viewerModule.ZoomIn"}, {"Zooming in to 2005 percent"}, ""},
      {"mnuZoomIn", 2, 720, {}, {"Zoom at maximum"}, ""},
      {"mnuZoomIn", 2, 2000, {"viewerModule.ZoomIn"}, {"Zooming in to 2010 percent"}, ""},
      {"mnuZoomOut", 2, 80, {}, {"Zoom at minimum"}, ""},
      {"mnuZoomOut", 1, 25, {}, {"Zoom at minimum"}, ""},
      {"mnuZoomOut", 1, 20, {"viewerModule.ZoomOut"}, {"Zooming out to 10 percent"}, ""},
      {"mnuViewFitToWidth", 2, 100, {"frmMDI.PrepareForCommand"}, {"Fitting to width"},
       "Can't fit to width on text files!"},
      {"mnuViewFitToTextHeight", 2, 100, {"frmMDI.PrepareForCommand"}, {"Fitting to text height"},
       "Can't fit to height on text files!"},
      {"mnuViewFitToTextWidth", 0, 100, {"frmMDI.PrepareForCommand"}, {}, ""},
      {"mnuViewFitToHeight", 1, 100, {"frmMDI.PrepareForCommand", "viewerModule.FitToHeight"},
       {"Fitting to height"}, ""},
      {"mnuRotate180", 1, 100, {"frmMDI.PrepareForCommand", "viewerModule.RotatePage180"}, {"Inverting"}, ""},
      {"mnuRightButtonZoomIn10", 1, 130, {"viewerModule.ZoomAndFocus 140"}, {}, ""},
      {"mnuRightButtonZoom300", 1, 130, {"viewerModule.ZoomAndFocus 300"}, {}, ""},
      {"mnuThumbnailSize6", 1, 100, {"frmMDI.PrepareForCommand", "viewerModule.SetThumbnailSize 6"},
       {"Thumbnail size set to jumbo"}, ""},
  };
  for (const char* w : {"viewerModule.ZoomIn", "viewerModule.ZoomOut", "viewerModule.FitToHeight",
                        "viewerModule.RotatePage180"}) {
    Record(w);
  }
  // These two are logged with their number, because the rows check the value handed over: a
  // right-button zoom in by 10 from 130 must ask for 140.
  for (const char* w : {"viewerModule.ZoomAndFocus", "viewerModule.SetThumbnailSize"}) {
    const std::string name = w;
    SetWorker(name, [this, name](WorkerCall& c) {
      ran.push_back(name + " " + std::to_string(c.number));
      return 0;
    });
  }
  app::SpeakMessagesOn = false;  // what the boxes would say is the message box's own affair
  for (const Case& c : cases) {
    // Drops the document of the previous row, so that a row with doc 0 really runs without one.
    facts.doc = seam.activeDoc = 0;
    if (c.doc) Open(c.doc == 2);
    SetWorker("viewerModule.GetZoomPercent", [z = c.zoom](WorkerCall&) { return z; });
    ran.clear();
    speech.said.clear();
    // The script keeps the boxes of all rows, so only the growth during this row is compared.
    const std::size_t boxes = script.Messages().size();
    // The answer has to be waiting before the command runs, because the box comes up inside Run.
    if (*c.box) script.AnswerMessage(1);
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id << " " << c.zoom;
    EXPECT_EQ(speech.said, c.said) << c.id << " " << c.zoom;
    EXPECT_EQ(script.Messages().size() - boxes, *c.box ? 1u : 0u) << c.id;
    if (*c.box) EXPECT_EQ(Boxes().back(), c.box);
  }
}

// Only a page strictly taller than it is wide is fitted by height: 1700 by 2200 adds the true flag
// to the call, while the square 2000 by 2000 page goes the same way as the wide one.
TEST_F(ReadCommandsTest, FitToPageFollowsThePagesShape) {
  Open(false);
  struct Case {
    int32_t width, height;
    bool byHeight;
  } cases[] = {{1700, 2200, true}, {2000, 2000, false}, {2200, 1700, false}};
  for (const Case& c : cases) {
    Answer("Imaging.ImageWidth", c.width);
    Answer("Imaging.ImageHeight", c.height);
    Answer("Imaging.ImgControlFitToCommand", 0);
    ran.clear();
    Run("mnuFormatFitToPage");
    // Stops the test here if nothing ran, since back() on an empty vector is undefined.
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), std::string("Imaging.ImgControlFitToCommand  1") + (c.byHeight ? " true" : ""))
        << c.width << "x" << c.height;
  }
}

// Covers two groups. The four start and pause ids share one worker and must do nothing but call it
// while reading is on; the mode commands after them are prepared, announced, and mirrored in both
// the menu checks and the toolbar combos.
TEST_F(ReadCommandsTest, ReadCommands) {
  seam.reading = true;
  Record("Reading.PauseOrResumeReadingCommand");
  for (const char* id : {"mnuReadStartReading", "mnuPauseReading", "mnuReadPausePopup", "mnuPauseReadingPopup"}) {
    ran.clear();
    Run(id);
    // Nothing else: no settling, no speech, and the reading it started goes on.
    EXPECT_EQ(ran, (std::vector<std::string>{"Reading.PauseOrResumeReadingCommand"})) << id;
  }
  EXPECT_TRUE(seam.reading);
  EXPECT_TRUE(speech.said.empty());
  app::MainFrameActivated = false;  // the combos' own announcements wait for the first activation
  seam.reading = false;

  Record("vocalonModule.CheckPhraseUnitForLanguage");
  ran.clear();
  Run("mnuReadByPhrase");
  EXPECT_EQ(ran, (std::vector<std::string>{"frmMDI.PrepareForCommand", "vocalonModule.CheckPhraseUnitForLanguage"}));
  EXPECT_EQ(speech.said.back(), "Reading by phrase");
  EXPECT_EQ(bar.State("mnuReadByPhrase"), 1);
  EXPECT_EQ(Bars().Bar(1).comboReadBy->ListIndex(), 1);
  // The reading units exclude each other: choosing highlight has to clear the check that phrase
  // just received.
  Run("mnuReadByHighlight");
  EXPECT_EQ(bar.State("mnuReadByPhrase"), 0);
  EXPECT_EQ(bar.State("mnuReadByHighlight"), 1);
  Run("mnuReadWordbyWord");
  EXPECT_EQ(speech.said.back(), "Reading word by word");
  EXPECT_EQ(bar.State("mnuReadWordbyWord"), 1);
  EXPECT_EQ(Bars().Bar(0).comboReadMode->ListIndex(), 2);
}

// The speed stays at 170 throughout and the limits move around it. With the maximum at 170 an
// increase is refused, with the minimum at 100 a decrease goes through, and with the minimum
// raised to 170 the next decrease is refused. The worker only counts its calls, so steps stays at
// 1 after the last refusal.
TEST_F(ReadCommandsTest, SpeedCommandsStopAtTheVoicesLimits) {
  Answer("vocalonModule.ActiveVoiceMinSpeed", 100);
  Answer("vocalonModule.ActiveVoiceMaxSpeed", 170);  // the language's speed is 170
  int steps = 0;
  SetWorker("vocalonModule.ChangeToolbarSpeed", [&](WorkerCall&) { return ++steps; });
  Run("mnuReadIncreaseReadingSpeed");
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(speech.said.back(), "Reading speed at maximum");
  Run("mnuReadDecreaseReadingSpeed");
  EXPECT_EQ(steps, 1);
  Answer("vocalonModule.ActiveVoiceMinSpeed", 170);
  Run("mnuReadDecreaseReadingSpeed");
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(speech.said.back(), "Reading speed at minimum");
}

// The rows fix not only whether a locked look-up is refused but also how far it gets first. A
// locked mnuGetDefinition has already prepared the frame, while a locked mnuGetSynonyms leaves no
// trace at all. The pop-up variants differ too: the definition one goes straight to the look-up,
// the synonyms one prepares and stops reading first.
TEST_F(ReadCommandsTest, LookUpsHonourTheFeatureLocks) {
  Record("LexicalModule.LexicalCommand");
  Record("Reading.StopReadingIfActive");
  struct Case {
    const char* id;
    bool dictionary, synonyms;
    std::vector<std::string> ran;
  } cases[] = {
      {"mnuGetDefinition", true, true,
       {"frmMDI.PrepareForCommand", "Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Definition"}},
      {"mnuGetDefinition", false, true, {"frmMDI.PrepareForCommand"}},
      {"mnuGetDefinitionPopUp", true, true, {"LexicalModule.LexicalCommand Definition"}},
      {"mnuGetDefinitionPopUp", false, true, {}},
      {"mnuGetWordPicturePopup", false, true, {"frmMDI.PrepareForCommand"}},
      {"mnuGetSynonyms", true, false, {}},
      {"mnuGetSynonymsPopup", true, true,
       {"frmMDI.PrepareForCommand", "Reading.StopReadingIfActive", "LexicalModule.LexicalCommand Synonyms"}},
  };
  for (const Case& c : cases) {
    app::FeatureLocks.DictionaryEnabled = c.dictionary;
    app::FeatureLocks.SynonymsEnabled = c.synonyms;
    ran.clear();
    speech.said.clear();
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id << c.dictionary << c.synonyms;
    // Fewer than two calls means a refused look-up or the direct definition pop-up, and neither
    // may speak.
    if (c.ran.size() < 2) EXPECT_TRUE(speech.said.empty()) << c.id;
  }
}

// A selection of length 0 is a caret, and the command must end by setting the length back to 0; a
// selection of 4 characters must not be collapsed that way. In both cases the document window gets
// the focus back.
TEST_F(ReadCommandsTest, SyllablesLeaveACaretACaret) {
  Record("LexicalModule.LexicalCommand");
  Record("frmChildDoc.SetTextSelLength");
  Open(true);
  for (int32_t selection : {0, 4}) {
    facts.textSelection = selection;
    ran.clear();
    seam.log.clear();
    Run("mnuGetSyllables");
    // The emptiness test comes first so that back() is never called on an empty list.
    const bool reset = !ran.empty() && ran.back() == "frmChildDoc.SetTextSelLength 0";
    EXPECT_EQ(reset, selection == 0) << selection;
    EXPECT_NE(std::find(seam.log.begin(), seam.log.end(), "focus 1"), seam.log.end());
  }
  facts.socket = 5;  // a browser page keeps its focus
  seam.log.clear();
  Run("mnuGetSyllables");
  EXPECT_EQ(std::find(seam.log.begin(), seam.log.end(), "focus 1"), seam.log.end());
}

TEST_F(ReadCommandsTest, ShowingAnnotationKindsFlipsTheWindowsFlagAndTheCheck) {
  Open(false);
  bool notes = true, bookmarks = false;
  // The two workers stand on the local flags, so a command reads the present setting and writes
  // the opposite into the same variable. Notes start shown and bookmarks hidden, which covers both
  // directions of the flip.
  SetWorker("frmChildDoc.ShowAnns", [&](WorkerCall& c) { return c.text == "ShowNoteAnns" ? notes : bookmarks; });
  SetWorker("frmChildDoc.SetShowAnns", [&](WorkerCall& c) {
    (c.text == "ShowNoteAnns" ? notes : bookmarks) = c.flag;
    return 0;
  });
  Record("frmChildDoc.ImageControlRemoveNoteAnnotations");
  Record("Highlight.AnnotateBookmarks");
  Run("mnuShowAnnotationsNotes");
  EXPECT_FALSE(notes);
  EXPECT_EQ(bar.State("mnuShowAnnotationsNotes"), 0);
  EXPECT_EQ(speech.said.back(), "Hiding all note annotations");
  Run("mnuShowAnnotationsBookmarks");
  EXPECT_TRUE(bookmarks);
  EXPECT_EQ(bar.State("mnuShowAnnotationsBookmarks"), 1);
  EXPECT_EQ(speech.said.back(), "Showing all bookmark annotations");
  EXPECT_NE(std::find(ran.begin(), ran.end(), "Highlight.AnnotateBookmarks"), ran.end());
  // No document: nothing to flip.
  facts.doc = seam.activeDoc = 0;
  // Notes are hidden by now, so a flip made without a document would show up as true.
  Run("mnuShowAnnotationsNotes");
  EXPECT_FALSE(notes);
}

TEST_F(ReadCommandsTest, ThePageThumbnailKeepsTheMagnifierShown) {
  Answer("viewerModule.MagnifySpokenWordOn", 1);
  // Stores the flag where the checks below read it, letting one command be run twice: once to show
  // the thumbnail, once to hide it.
  SetWorker("captureModule.SetShowThumbnail", [&](WorkerCall& c) {
    mainframe::Bars.showThumbnail = c.flag;
    return 0;
  });
  Record("frmHighlightDisplay.Show");
  Run("mnuPageThumbnail");
  EXPECT_TRUE(mainframe::Bars.showThumbnail);
  EXPECT_EQ(bar.State("mnuViewMagnifySpokenWord"), 1);
  EXPECT_NE(std::find(ran.begin(), ran.end(), "frmHighlightDisplay.Show"), ran.end());
  EXPECT_EQ(speech.said.back(), "Showing page thumbnail");
  Run("mnuPageThumbnail");
  EXPECT_FALSE(mainframe::Bars.showThumbnail);
  EXPECT_EQ(speech.said.back(), "Hiding page thumbnail");
}

// The sign of the width decides the checks: -5 marks automatic width, 0 marks neither, and 200
// marks fixed width and is the one row that enables the size command.
TEST_F(ReadCommandsTest, TheNotePopupShowsTheNotesKindAndWidthOnce) {
  Open(false);
  SetWorker("frmChildDoc.GetNoteIndexNumber", [](WorkerCall&) { return 2; });
  Record("frmChildDoc.ClearPropsAnn");
  struct Case {
    int32_t width;
    bool sticky;
    int32_t fixedChecked, autoChecked;
    bool resizable;
  } cases[] = {{-5, true, 0, 1, false}, {0, false, 0, 0, false}, {200, false, 1, 0, true}};
  zt::forms::Timer& timer = read->notePopup.tmrAnnPopup();
  EXPECT_EQ(timer.Interval(), 50);
  for (const Case& c : cases) {
    // Answers the row's width only for note index 2, the one given above. Another index gets 99,
    // which as a positive width would check the wrong item in the first two rows.
    SetWorker("frmChildDoc.GetNoteWidth", [&](WorkerCall& call) { return call.text == "2" ? c.width : 99; });
    SetWorker("frmChildDoc.IsStickyNoteAnnotation", [&](WorkerCall&) { return c.sticky ? 1 : 0; });
    SetWorker("frmChildDoc.IsTextNoteAnnotation", [&](WorkerCall&) { return c.sticky ? 0 : 1; });
    bar.popups.clear();
    ran.clear();
    // Two requests before the tick open the menu once.
    CallWorker("frmMDI.RequestNotePopup");
    read->notePopup.RequestNotePopup();
    EXPECT_TRUE(timer.Enabled());
    // The tick is given by hand. The timer must switch itself off in it, or the menu would open
    // again at the next interval.
    timer.Tick();
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(bar.popups, (std::vector<std::string>{"mnuAnnPopupMenu"}));
    EXPECT_EQ(bar.State("mnuAnnPopupSticky"), c.sticky ? 1 : 0);
    EXPECT_EQ(bar.State("mnuAnnPopupText"), c.sticky ? 0 : 1);
    EXPECT_EQ(bar.State("mnuAnnPopupFixedWidth"), c.fixedChecked) << c.width;
    EXPECT_EQ(bar.State("mnuAnnPopupAutoWidth"), c.autoChecked) << c.width;
    EXPECT_EQ(bar.Enabled("mnuAnnPopupSize"), c.resizable) << c.width;
    EXPECT_EQ(ran, (std::vector<std::string>{"frmChildDoc.ClearPropsAnn"}));
  }
  // With no document the request opens nothing.
  facts.doc = seam.activeDoc = 0;
  // The recorded pop-ups are emptied first, so that the menu of the last row cannot be taken for a
  // new one.
  bar.popups.clear();
  read->notePopup.RequestNotePopup();
  timer.Tick();
  EXPECT_TRUE(bar.popups.empty());
}

TEST_F(ReadCommandsTest, NoteCommandsWorkOnTheSelectedNote) {
  Open(false);
  Record("frmChildDoc.ExecuteSelectedNote");
  Record("frmChildDoc.MakeSelectedNoteManualOrAutoWidth");
  Record("Imaging.DragAnnotation");
  // Cut with no note selected: the message (read without a key hint), and nothing else.
  script.AnswerMessage(1);
  Run("mnuAnnPopupCut");
  EXPECT_EQ(Boxes().back(), "Select a Sticky or Text Note first!");
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Select a Sticky or Text Note first!"}));
  // Emptied because the later check compares everything said from here on.
  speech.said.clear();
  EXPECT_EQ(ran, (std::vector<std::string>{"frmMDI.PrepareForCommand"}));
  // With a note selected the same family of commands goes past the message and reaches the
  // workers.
  seam.noteSelected = true;
  ran.clear();
  Run("mnuAnnPopupCopy");
  Run("mnuAnnPopupMove");
  Run("mnuAnnPopupSize");
  Run("mnuAnnPopupFixedWidth");
  // Every command is prepared separately, even when they follow each other. Move and size share
  // one worker and differ only in the number they pass.
  EXPECT_EQ(ran, (std::vector<std::string>{"frmMDI.PrepareForCommand", "frmChildDoc.ExecuteSelectedNote Copy",
                                           "frmMDI.PrepareForCommand", "Imaging.DragAnnotation 61456",
                                           "frmMDI.PrepareForCommand", "Imaging.DragAnnotation 61440",
                                           "frmMDI.PrepareForCommand", "frmChildDoc.MakeSelectedNoteManualOrAutoWidth"}));
  // Copy and fixed width announce themselves; move and size add nothing between them.
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Copying selected text", "Selected note is a manual width note"}));
  // No document: the note commands do nothing at all.
  facts.doc = seam.activeDoc = 0;
  // Cleared so that even a lone preparation call would fail the check, unlike the cut without a
  // selected note above.
  ran.clear();
  Run("mnuAnnPopupSticky");
  Run("mnuAnnPopupDelete");
  EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace mainframe
