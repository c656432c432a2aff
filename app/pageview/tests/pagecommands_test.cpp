// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/pagecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/tests/nulldocumentcommands.h"
#include "app/frameface/tests/commandtest.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/toolchecks.h"
#include "app/modes/tests/nullmodes.h"
#include "app/pageview/tests/nullpageview.h"
#include "platform/forms/dialogscript.h"

namespace pageview {
namespace {

using Cmd = app::CommandId;

// Checks that page view commands turn into the right calls, spoken lines and message boxes, with
// fakes in place of the view, the document windows and the main frame. The view, document and
// frame fakes append to one shared log, so a test can compare their calls in order. The fixture
// registers the commands against the fakes; a test then sets the fakes' fields, runs a command by
// id and compares the log and the speech. Some setters also store what they were told, so a second
// run of the same command finds the changed state and goes the other way.
class RecordingView final : public testing::NullFramePageView {
 public:
  explicit RecordingView(std::vector<std::string>& log) : log_(log) {}
  void ZoomIn() override { Say("ZoomIn"); }
  void ZoomOut() override { Say("ZoomOut"); }
  void ZoomAndFocus(int16_t percent) override { Say("ZoomAndFocus " + std::to_string(percent)); }
  void FitToWidth() override { Say("FitToWidth"); }
  void FitToHeight() override { Say("FitToHeight"); }
  void FitToTextWidth(int16_t doc) override { Say("FitToTextWidth " + std::to_string(doc)); }
  void RotatePage180() override { Say("RotatePage180"); }
  void ImgControlFitToCommand(int16_t doc, bool byHeight) override {
    Say("ImgControlFitToCommand " + std::to_string(doc) + (byHeight ? " by height" : " by width"));
  }
  int32_t ImageWidth(int16_t) override { return width; }
  int32_t ImageHeight(int16_t) override { return height; }
  int16_t GetZoomPercent() override { return zoom; }
  // A fixed value that differs from the 130 percent its case starts from, so "ZoomAndFocus 150" in
  // the log shows that the command asked here and did not step from the current zoom.
  int16_t GetMyZoom() override { return 150; }
  // Stores the flag as well as logging it, because OneDocumentFacts::ThumbView reads it back.
  // Without the store, a second toggle would look just like the first.
  void SetThumbnailView(bool on) override {
    thumbView = on;
    Say(std::string("SetThumbnailView ") + (on ? "on" : "off"));
  }
  void SetThumbnailSize(int16_t size) override { Say("SetThumbnailSize " + std::to_string(size)); }
  // ThumbnailPaneShown answers from this stored value, which is what makes the second
  // mnuPageThumbnail hide the pane.
  void SetShowThumbnail(bool show) override {
    pane = show;
    Say(std::string("SetShowThumbnail ") + (show ? "on" : "off"));
  }
  bool ThumbnailPaneShown() override { return pane; }
  void CutCommand() override { Say("Cut"); }
  void CopyCommand() override { Say("Copy"); }
  void PasteCommand() override { Say("Paste"); }
  void SelectAllCommand() override { Say("SelectAll"); }
  void PrintCommand() override { Say("Print"); }
  bool ImageControlVisible(int16_t) override { return imageShown; }
  bool ImageSelectorOn() override { return selectorOn; }
  void SetImageSelectorMode(bool on) override {
    selectorOn = on;
    Say(std::string("SetImageSelectorMode ") + (on ? "on" : "off"));
  }
  // Ends selector mode as a side effect. Switching the selector off reaches the view through this
  // call and not through SetImageSelectorMode(false), so the flag has to fall here for
  // ImageSelectorOn to answer false afterwards.
  void ImageViewChanged(int16_t doc) override {
    selectorOn = false;
    Say("ImageViewChanged " + std::to_string(doc));
  }

  int16_t zoom = 100;
  int32_t width = 0, height = 0;
  bool pane = false;
  bool thumbView = false;  // the active window's, as the view switches it
  bool imageShown = false;
  bool selectorOn = false;

 private:
  // The prefix keeps view calls apart from the "frame." entries in the same log; ZoomDocument
  // lines carry no prefix.
  void Say(const std::string& line) { log_.push_back("view." + line); }
  // Held by reference, not copied, so that entries from the view, the documents and the frame land
  // in one vector in the order of the calls.
  std::vector<std::string>& log_;
};

// One document window: none (0), a page image (1) or a text (2), and the
// mode state's facts of it.
class OneDocument final : public docwindow::testing::NullFrameDocuments {
 public:
  explicit OneDocument(std::vector<std::string>& log) : log_(log) {}
  // Tag 0 means no window. A page image and a text both answer 1, so the tag alone does not tell
  // them apart; that takes OneDocumentFacts.
  int16_t ActiveDocTag() override { return kind == 0 ? 0 : 1; }
  void ZoomDocument(int16_t doc, int32_t percent) override {
    log_.push_back("ZoomDocument " + std::to_string(doc) + " " + std::to_string(percent));
  }
  int kind = 0;

 private:
  std::vector<std::string>& log_;
};

// Works out its answers from the other two fakes at each call and keeps no copy, so changing
// documents.kind or switching the thumbnail view in mid-test takes effect at once. With kind 0, or
// for a tag other than 1, the document is neither text nor picture.
class OneDocumentFacts final : public modes_test::NullStateFacts {
 public:
  OneDocumentFacts(OneDocument& document, RecordingView& view) : document_(document), view_(view) {}
  bool IsDisplayingText(int16_t doc) override { return doc == 1 && document_.kind == 2; }
  bool IsDisplayingPicture(int16_t doc) override { return doc == 1 && document_.kind == 1; }
  bool ThumbView(int16_t) override { return view_.thumbView; }

 private:
  OneDocument& document_;
  RecordingView& view_;
};

// Plays three roles of the frame in one object, which is why the fixture passes it three times.
// The calls made through the different interfaces therefore share one log and one highlighter
// flag.
class RecordingFrame final : public Highlight::HighlighterPen,
                             public app::ToolChecks,
                             public app::HighlighterButtons {
 public:
  explicit RecordingFrame(std::vector<std::string>& log) : log_(log) {}
  bool HighlighterActive() override { return highlighterOn; }
  // Drops the flag too, so a later command finds no highlighter left to cancel.
  void CancelHighlighter(int16_t doc) override {
    highlighterOn = false;
    log_.push_back("frame.CancelHighlighter " + std::to_string(doc));
  }
  void CheckTool(app::CommandId id, bool checked) override {
    log_.push_back("frame.CheckTool " + std::string(app::CommandName(id)) + (checked ? " on" : " off"));
  }
  // Kept out of the log on purpose of the exact comparisons: a toolbar button call would otherwise
  // have to be listed in each expected sequence where it occurs.
  void CheckToolbarButton(int16_t, bool) override {}
  void EnableHighlighterButtons(bool enabled) override {
    log_.push_back(std::string("frame.EnableHighlighterButtons ") + (enabled ? "on" : "off"));
  }
  bool highlighterOn = false;

 private:
  std::vector<std::string>& log_;
};

class PageCommandsTest : public app::testing::CommandTest {
 protected:
  // Registration happens in the constructor body, after the members below have been built, so the
  // commands are given finished fakes.
  PageCommandsTest() { AddPageViewCommands(commands, view, {documents, facts}, {frame, frame, frame}); }

  RecordingView view{log};
  OneDocument documents{log};
  // Keeps references to documents and view, which are declared above it and so are built before it
  // and destroyed after it.
  OneDocumentFacts facts{documents, view};
  RecordingFrame frame{log};
  zt::forms::DialogScript script;
};

// Each row gives a document kind and zoom, then all the calls and speech one command may produce.
// The limit is compared with the zoom before the step: on a page image 1995 still runs and
// announces 1995 + 10 = 2005, while 2000 is refused. Texts have their own limits, 720 and 80,
// against 2000 and 25 for page images. A fit command on a text speaks first and then shows its
// box; with no window it does neither.
TEST_F(PageCommandsTest, ViewCommandsRefuseTextFilesAndKeepTheZoomLimits) {
  const struct Case {
    Cmd id;
    int doc;  // 0 none, 1 page image, 2 text
    int16_t zoom;
    // The complete log expected, so an empty list also proves that a refused command never reached
    // the view.
    std::vector<std::string> ran;
    std::vector<std::string> said;
    const char* box;
  } cases[] = {
      {Cmd::mnuZoomIn, 1, 2000, {}, {"Zoom at maximum"}, ""},  // spoken, not shown
      {Cmd::mnuZoomIn, 1, 1995, {"view.ZoomIn"}, {"Zooming in to 2005 percent"}, ""},
      {Cmd::mnuZoomIn, 2, 720, {}, {"Zoom at maximum"}, ""},
      {Cmd::mnuZoomIn, 2, 2000, {"view.ZoomIn"}, {"Zooming in to 2010 percent"}, ""},
      {Cmd::mnuZoomOut, 2, 80, {}, {"Zoom at minimum"}, ""},
      {Cmd::mnuZoomOut, 1, 25, {}, {"Zoom at minimum"}, ""},
      {Cmd::mnuZoomOut, 1, 20, {"view.ZoomOut"}, {"Zooming out to 10 percent"}, ""},
      {Cmd::mnuViewFitToWidth, 2, 100, {}, {"Fitting to width"}, "Can't fit to width on text files!"},
      {Cmd::mnuViewFitToTextHeight, 2, 100, {}, {"Fitting to text height"},
       "Can't fit to height on text files!"},
      {Cmd::mnuViewFitToTextWidth, 0, 100, {}, {}, ""},
      {Cmd::mnuViewFitToTextWidth, 1, 100, {"view.FitToTextWidth 1"}, {"Fitting to text width"}, ""},
      {Cmd::mnuViewFitToHeight, 1, 100, {"view.FitToHeight"}, {"Fitting to height"}, ""},
      {Cmd::mnuFormatFitToPage, 0, 100, {}, {}, ""},
      {Cmd::mnuFormatFitToPage, 2, 100, {}, {"Fitting to page"}, "Can't fit to page on text files!"},
      {Cmd::mnuRotate180, 1, 100, {"view.RotatePage180"}, {"Inverting"}, ""},
      {Cmd::mnuRightButtonZoomIn10, 1, 130, {"view.ZoomAndFocus 140"}, {}, ""},
      {Cmd::mnuRightButtonZoomOut10, 1, 130, {"view.ZoomAndFocus 120"}, {}, ""},
      {Cmd::mnuRightButtonZoom300, 1, 130, {"view.ZoomAndFocus 300"}, {}, ""},
      {Cmd::mnuRightButtonZoomMyZoom, 1, 130, {"view.ZoomAndFocus 150"}, {}, ""},
      {Cmd::mnuThumbnailSize6, 1, 100, {"view.SetThumbnailSize 6"}, {"Thumbnail size set to jumbo"}, ""},
  };
  for (const Case& c : cases) {
    Clear();
    documents.kind = c.doc;
    view.zoom = c.zoom;
    // Counted before the run because the script serves the whole loop, and boxes from earlier rows
    // may still be in its list.
    const std::size_t boxes = script.Messages().size();
    // The answer has to be queued before Run, since the box comes up while the command is running.
    if (*c.box) script.AnswerMessage(1);
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id) << " " << c.zoom;
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id) << " " << c.zoom;
    // A fatal check, so that back() below is not reached with an empty message list when an
    // expected box fails to appear.
    ASSERT_EQ(script.Messages().size() - boxes, *c.box ? 1u : 0u) << app::CommandName(c.id);
    if (*c.box) {
      EXPECT_EQ(script.Messages().back().text, c.box);
    }
  }
}

// The page is fitted by height only when it is taller than wide: 1700 x 2200 goes by height, 2200
// x 1700 by width. The square 2000 x 2000 pins the tie, which goes by width.
TEST_F(PageCommandsTest, FitToPageFollowsThePagesShape) {
  documents.kind = 1;
  const struct Case {
    int32_t width, height;
    const char* ran;
  } cases[] = {{1700, 2200, "view.ImgControlFitToCommand 1 by height"},
               {2000, 2000, "view.ImgControlFitToCommand 1 by width"},
               {2200, 1700, "view.ImgControlFitToCommand 1 by width"}};
  for (const Case& c : cases) {
    Clear();
    view.width = c.width;
    view.height = c.height;
    Run(Cmd::mnuFormatFitToPage);
    EXPECT_EQ(log, std::vector<std::string>{c.ran}) << c.width << "x" << c.height;
  }
}

// Both commands are toggles that take their direction from the view's state, so each is run twice.
// The pane part runs with no window open, while the thumbnail view part needs a page image.
TEST_F(PageCommandsTest, ThePageThumbnailAndTheThumbnailViewComeAndGo) {
  Run(Cmd::mnuPageThumbnail);
  EXPECT_EQ(log, std::vector<std::string>{"view.SetShowThumbnail on"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Showing page thumbnail"});
  Clear();
  Run(Cmd::mnuPageThumbnail);
  EXPECT_EQ(log, std::vector<std::string>{"view.SetShowThumbnail off"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Hiding page thumbnail"});
  // The window asked after the switch says which way it went; leaving the
  // view puts the page back at the zoom of the box.
  documents.kind = 1;
  // Differs from the default of 100, so the later "ZoomDocument 1 125" must come from this zoom.
  view.zoom = 125;
  Clear();
  Run(Cmd::mnuThumbnailView);
  EXPECT_EQ(log, std::vector<std::string>{"view.SetThumbnailView on"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Thumbnail view enabled"});
  Clear();
  Run(Cmd::mnuThumbnailView);
  EXPECT_EQ(log, (std::vector<std::string>{"view.SetThumbnailView off", "ZoomDocument 1 125"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Thumbnail view disabled"});
}

// No document kind is set here, so these commands are expected to reach the view even with no
// window open. The popup variants must give the same call and the same words as their menu
// counterparts.
TEST_F(PageCommandsTest, TheClipboardPrintAndSelectAllSayWhatTheyDo) {
  const struct Case {
    Cmd id;
    const char* ran;
    const char* said;
  } cases[] = {{Cmd::mnuCut, "view.Cut", "Cutting selection"},
               {Cmd::mnuCopy, "view.Copy", "Copying selection"},
               {Cmd::mnuPaste, "view.Paste", "Pasting selection"},
               {Cmd::mnuPrint, "view.Print", "Print file dialog"},
               {Cmd::mnuCutPopup, "view.Cut", "Cutting selection"},
               {Cmd::mnuCopyPopup, "view.Copy", "Copying selection"},
               {Cmd::mnuPastePopup, "view.Paste", "Pasting selection"},
               {Cmd::mnuSelectAll, "view.SelectAll", "Selecting all text"}};
  for (const Case& c : cases) {
    Clear();
    Run(c.id);
    EXPECT_EQ(log, std::vector<std::string>{c.ran}) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, std::vector<std::string>{c.said}) << app::CommandName(c.id);
  }
}

// Turning the selector on needs both a picture document and a visible image control. The exact log
// also fixes the order: the highlighter is cancelled and the tool checks are set before the view
// changes mode.
TEST_F(PageCommandsTest, TheImageSelectorTogglesOnAShownPageOnly) {
  Run(Cmd::mnuImageSelector);  // no window
  documents.kind = 2;
  Run(Cmd::mnuImageSelector);  // a text, no page image
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(speech.said.empty());
  documents.kind = 1;
  view.imageShown = true;
  // Switched on so that the first run has a highlighter to cancel. That cancel clears the flag, so
  // the second run logs no CancelHighlighter.
  frame.highlighterOn = true;
  Run(Cmd::mnuImageSelector);
  EXPECT_EQ(log, (std::vector<std::string>{"frame.CancelHighlighter 1", "frame.CheckTool mnuImageSelector on",
                                           "frame.CheckTool mnuImageSelectorPopup on",
                                           "frame.EnableHighlighterButtons off", "view.SetImageSelectorMode on"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Image selection mode on"});
  Clear();
  Run(Cmd::mnuImageSelector);
  EXPECT_EQ(log, (std::vector<std::string>{"frame.CheckTool mnuImageSelector off",
                                           "frame.CheckTool mnuImageSelectorPopup off", "view.ImageViewChanged 1"}));
  EXPECT_EQ(speech.said, std::vector<std::string>{"Image selection mode off"});
  EXPECT_FALSE(view.selectorOn);
}

}  // namespace
}  // namespace pageview
