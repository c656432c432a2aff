// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/readcommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/commanddispatch.h"
#include "app/frame/tests/framenulls.h"
#include "app/frame/tests/readfixture.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/notes/tests/nullnotes.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/forms/lists.h"
#include "platform/forms/timer.h"

namespace mainframe {
namespace {

// The command bar of the shipped catalogue, its pop-ups recorded instead of shown.
struct RecordedBar : zt::commandbar::TavrixView {
  RecordedBar() : bar(zt::commandbar::ReadCatalogue(ZT_CATALOGUE_FILE)) {
    bar.SetView(this);
    app::SetActiveTB(&bar);
  }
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
    ran.clear();
  }
  void TearDown() override {
    app::FeatureLocks = {};
    ReadFixture::TearDown();
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  RecordedBar bar;
};

TEST_F(ReadCommandsTest, ViewCommandsRefuseTextFilesAndKeepTheZoomLimits) {
  struct Case {
    const char* id;
    int doc;  // 0 none, 1 page image, 2 text
    int16_t zoom;
    std::vector<std::string> ran;
    std::vector<std::string> said;
    const char* box;
  } cases[] = {
      {"mnuZoomIn", 1, 2000, {}, {"Zoom at maximum"}, ""},  // spoken, not shown
      {"mnuZoomIn", 1, 1995, {"viewerModule.ZoomIn"}, {"Zooming in to 2005 percent"}, ""},
      {"mnuZoomIn", 2, 720, {}, {"Zoom at maximum"}, ""},
      {"mnuZoomIn", 2, 2000, {"viewerModule.ZoomIn"}, {"Zooming in to 2010 percent"}, ""},
      {"mnuZoomOut", 2, 80, {}, {"Zoom at minimum"}, ""},
      {"mnuZoomOut", 1, 25, {}, {"Zoom at minimum"}, ""},
      {"mnuZoomOut", 1, 20, {"viewerModule.ZoomOut"}, {"Zooming out to 10 percent"}, ""},
      {"mnuViewFitToWidth", 2, 100, {}, {"Fitting to width"}, "Can't fit to width on text files!"},
      {"mnuViewFitToTextHeight", 2, 100, {}, {"Fitting to text height"}, "Can't fit to height on text files!"},
      {"mnuViewFitToTextWidth", 0, 100, {}, {}, ""},
      {"mnuViewFitToTextWidth", 1, 100, {"captureModule.FitToTextWidth 1"}, {"Fitting to text width"}, ""},
      {"mnuViewFitToHeight", 1, 100, {"viewerModule.FitToHeight"}, {"Fitting to height"}, ""},
      {"mnuRotate180", 1, 100, {"viewerModule.RotatePage180"}, {"Inverting"}, ""},
      {"mnuRightButtonZoomIn10", 1, 130, {"viewerModule.ZoomAndFocus 140"}, {}, ""},
      {"mnuRightButtonZoom300", 1, 130, {"viewerModule.ZoomAndFocus 300"}, {}, ""},
      {"mnuThumbnailSize6", 1, 100, {"viewerModule.SetThumbnailSize 6"}, {"Thumbnail size set to jumbo"}, ""},
      {"mnuNextPage", 1, 100, {"fileModule.GoToNextPage 1"}, {}, ""},
      {"mnuSavePageSettings", 1, 100, {"fileModule.SavePageView"}, {"Saving page view"}, ""},
  };
  app::SpeakMessagesOn = false;  // what the boxes would say is the message box's own affair
  for (const Case& c : cases) {
    facts.doc = docs.activeDoc = 0;
    if (c.doc) Open(c.doc == 2);
    fakes.view.zoom = c.zoom;
    ran.clear();
    speech.said.clear();
    const std::size_t boxes = script.Messages().size();
    if (*c.box) script.AnswerMessage(1);
    Run(c.id);
    EXPECT_EQ(ran, c.ran) << c.id << " " << c.zoom;
    EXPECT_EQ(speech.said, c.said) << c.id << " " << c.zoom;
    EXPECT_EQ(script.Messages().size() - boxes, *c.box ? 1u : 0u) << c.id;
    if (*c.box) { EXPECT_EQ(Boxes().back(), c.box); }
  }
}

TEST_F(ReadCommandsTest, FitToPageFollowsThePagesShape) {
  Open(false);
  struct Case {
    int32_t width, height;
    bool byHeight;
  } cases[] = {{1700, 2200, true}, {2000, 2000, false}, {2200, 1700, false}};
  for (const Case& c : cases) {
    fakes.view.imageWidth = c.width;
    fakes.view.imageHeight = c.height;
    ran.clear();
    Run("mnuFormatFitToPage");
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), std::string("Imaging.ImgControlFitToCommand 1") + (c.byHeight ? " true" : ""))
        << c.width << "x" << c.height;
  }
}

TEST_F(ReadCommandsTest, ShowingAnnotationKindsFlipsTheWindowsFlagAndTheCheck) {
  Open(false);
  docs.shown["ShowNoteAnns"] = true;
  Run("mnuShowAnnotationsNotes");
  EXPECT_FALSE(docs.shown["ShowNoteAnns"]);
  EXPECT_EQ(bar.State("mnuShowAnnotationsNotes"), 0);
  EXPECT_EQ(speech.said.back(), "Hiding all note annotations");
  EXPECT_NE(std::find(ran.begin(), ran.end(), "frmChildDoc.ImageControlRemoveNoteAnnotations 1"), ran.end());
  Run("mnuShowAnnotationsBookmarks");
  EXPECT_TRUE(docs.shown["ShowBookmarkAnns"]);
  EXPECT_EQ(bar.State("mnuShowAnnotationsBookmarks"), 1);
  EXPECT_EQ(speech.said.back(), "Showing all bookmark annotations");
  // No document: nothing to flip.
  facts.doc = docs.activeDoc = 0;
  Run("mnuShowAnnotationsNotes");
  EXPECT_FALSE(docs.shown["ShowNoteAnns"]);
}

TEST_F(ReadCommandsTest, ThePageThumbnailComesAndGoes) {
  Run("mnuPageThumbnail");
  EXPECT_NE(std::find(ran.begin(), ran.end(), "captureModule.SetShowThumbnail true"), ran.end());
  EXPECT_EQ(speech.said.back(), "Showing page thumbnail");
  ran.clear();
  Run("mnuPageThumbnail");
  EXPECT_NE(std::find(ran.begin(), ran.end(), "captureModule.SetShowThumbnail false"), ran.end());
  EXPECT_EQ(speech.said.back(), "Hiding page thumbnail");
}

TEST_F(ReadCommandsTest, TheNotePopupShowsTheNotesKindAndWidthOnce) {
  struct PopupNotes : Notes::testing::NullFrameNotes {
    int32_t GetNoteIndexNumber(int16_t) override { return 2; }
    int32_t GetNoteWidth(int16_t, int32_t note) override { return note == 2 ? width : 99; }
    bool IsStickyNoteAnnotation(int16_t, int32_t) override { return sticky; }
    bool IsTextNoteAnnotation(int16_t, int32_t) override { return !sticky; }
    void ClearPropsAnn(int16_t) override { ++cleared; }
    int32_t width = 0;
    bool sticky = false;
    int cleared = 0;
  } notes;
  fakes.neighbours.notes = &notes;
  Open(false);
  struct Case {
    int32_t width;
    bool sticky;
    int32_t fixedChecked, autoChecked;
    bool resizable;
  } cases[] = {{-5, true, 0, 1, false}, {0, false, 0, 0, false}, {200, false, 1, 0, true}};
  zt::forms::Timer& timer = read->notePopup.tmrAnnPopup();
  EXPECT_EQ(timer.Interval(), 50);
  for (const Case& c : cases) {
    notes.width = c.width;
    notes.sticky = c.sticky;
    bar.popups.clear();
    notes.cleared = 0;
    // Two requests before the tick open the menu once.
    read->notePopup.RequestNotePopup();
    read->notePopup.RequestNotePopup();
    EXPECT_TRUE(timer.Enabled());
    timer.Tick();
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(bar.popups, (std::vector<std::string>{"mnuAnnPopupMenu"}));
    EXPECT_EQ(bar.State("mnuAnnPopupSticky"), c.sticky ? 1 : 0);
    EXPECT_EQ(bar.State("mnuAnnPopupText"), c.sticky ? 0 : 1);
    EXPECT_EQ(bar.State("mnuAnnPopupFixedWidth"), c.fixedChecked) << c.width;
    EXPECT_EQ(bar.State("mnuAnnPopupAutoWidth"), c.autoChecked) << c.width;
    EXPECT_EQ(bar.Enabled("mnuAnnPopupSize"), c.resizable) << c.width;
    EXPECT_EQ(notes.cleared, 1);
  }
  // With no document the request opens nothing.
  facts.doc = docs.activeDoc = 0;
  bar.popups.clear();
  read->notePopup.RequestNotePopup();
  timer.Tick();
  EXPECT_TRUE(bar.popups.empty());
  fakes.neighbours.notes = nullptr;
}

}  // namespace
}  // namespace mainframe
