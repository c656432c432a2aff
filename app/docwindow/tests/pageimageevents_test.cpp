// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/pageimageevents.h"

#include <gtest/gtest.h>

#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/tests/fakeports.h"

namespace docwindow {
namespace {

using dwtest::Call;

// The window around the handlers: a 2000 x 3000 page at zoom 1 in a
// 600 x 800 client.
struct FakePageImagePorts : PageImagePorts {
  dwtest::Log& log;
  FakePageImagePorts(dwtest::Log& l, WindowState& s) : log(l), state(s) {}
  WindowState& state;
  int16_t tag = 1;
  bool editable = true, noteAnchors = true, lowerVisible = false;
  int32_t xs = 0, ys = 0;
  Rect band;
  bool hasBand = false;
  bool captured = false;
  int16_t pointerAll = 0;
  bool dirty = false;
  int16_t DocTag() const override { return tag; }
  bool IsEditable() const override { return editable; }
  bool NoteAnchorsShown() const override { return noteAnchors; }
  bool Displaying150DPIColor() const override { return false; }
  bool TextBox2Visible() const override { return lowerVisible; }
  double ZoomFactor() const override { return 1.0; }
  double PictureScale() const override { return scale; }
  double scale = 1.0;
  int32_t ImageWidth() const override { return 2000; }
  int32_t ImageHeight() const override { return 3000; }
  int32_t XScroll() const override { return xs; }
  int32_t YScroll() const override { return ys; }
  int32_t MaxXScroll() const override { return 2000; }
  int32_t MaxYScroll() const override { return 3000; }
  int32_t VisibleWidth() const override { return 600; }
  int32_t VisibleHeight() const override { return 800; }
  void ScrollImageToX(int32_t p) override { xs = p; }
  void ScrollImageToY(int32_t p) override { ys = p; }
  void DrawRubberBand(const Rect& r) override {
    band = r;
    hasBand = true;
  }
  bool HasRubberBand() const override { return hasBand; }
  void TakeFocus() override { log.push_back("TakeFocus()"); }
  void CaptureMouse(bool on) override { captured = on; }
  void SetPointerOnAll(int16_t p) override { pointerAll = p; }
  void RestorePointers() override { pointerAll = 0; }
  void SetWindowPointer(int16_t) override {}
  void ImageControlActivated() override { log.push_back("ImageControlActivated()"); }
  // Activation: accepted (the window becomes the current document) or
  // refused.
  bool activationAccepted = true;
  void BecomeActiveWindow() override {
    log.push_back("BecomeActiveWindow()");
    if (activationAccepted) state.currentDocumentTag = tag;
  }
  void MarkDirty() override { dirty = true; }
  void EnableDragScrollTimer(bool on) override { log.push_back(Call("DragScrollTimer", {on})); }
  void MoveSoundAnchor(int32_t index, const Rect& r) override {
    log.push_back(Call("MoveSoundAnchor", {index, r.left, r.top, r.right, r.bottom}));
  }
  void UnloadSelf() override { log.push_back("UnloadSelf()"); }
  void RightButtonPopup() override { log.push_back("RightButtonPopup()"); }
  void CheckThumbnailDisplay() override { log.push_back("CheckThumbnailDisplay()"); }
};

struct PageEventsTest : ::testing::Test {
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs{docPorts, "", ""};
  dwtest::Fakes f{*docs};
  FakePageImagePorts host{f.log, f.neighbours.State()};
  PageImageEvents events{host, f.neighbours};
  void SetUp() override { f.neighbours.State().currentDocumentTag = 1; }
};

TEST_F(PageEventsTest, SelectionDragPressMoveRelease) {
  events.MouseDownImage(1, 0, 250, 40);
  EXPECT_TRUE(f.neighbours.State().imageDragSelecting);
  EXPECT_TRUE(host.captured);
  events.MouseMoveImage(0, 0, 480, 40);  // the button comes from the press
  events.MouseUpImage(1, 0, 560, 40);
  EXPECT_FALSE(f.neighbours.State().imageDragSelecting);
  EXPECT_FALSE(host.captured);
  const dwtest::Log expected = {"ReadingMouseDown(1,0)",        "MouseSelection(0,250,40,0)",
                                "ImageControlActivated()",      "MouseSelection(1,480,40,0)",
                                "MouseSelection(2,560,40,0)",   "ReadingMouseUp(1,4)"};
  dwtest::Log selection;
  for (const std::string& c : f.log)
    if (c.rfind("MouseSelection", 0) == 0 || c.rfind("Reading", 0) == 0 ||
        c == "ImageControlActivated()")
      selection.push_back(c);
  EXPECT_EQ(selection, expected);
  EXPECT_EQ(f.pageView.length, 4);
}

TEST_F(PageEventsTest, AScrolledPageMovesTheThumbnailsUnlessItsTextIsEdited) {
  events.OriginChanged();
  f.ocr.editUnderlying = true;
  events.OriginChanged();
  EXPECT_EQ(f.log, (dwtest::Log{"CheckThumbnailDisplay()"}));
}

TEST_F(PageEventsTest, HighlighterHighlightsTheReleasedSelection) {
  f.highlights.highlighter = true;
  events.MouseDownImage(1, 0, 250, 40);
  events.MouseUpImage(1, 0, 450, 40);
  EXPECT_TRUE(f.Saw("DoHighlight(14,0)"));
}

TEST_F(PageEventsTest, PressOnAnotherDocumentOnlyRecordsThePoint) {
  f.neighbours.State().currentDocumentTag = 2;
  host.activationAccepted = false;
  events.MouseDownImage(2, 0, 70, 80);
  EXPECT_EQ(f.neighbours.State().lastRightPress, (Point{70, 80}));
  EXPECT_EQ(events.LastImageMouseButton(), 2);
  EXPECT_EQ(f.log, (dwtest::Log{"TakeFocus()", "BecomeActiveWindow()"}));
}

// A press on a window that was not active activates it and starts the
// selection at the word under the mouse, which a double-click then takes.
TEST_F(PageEventsTest, PressOnAnInactiveWindowActivatesItAndSelectsThere) {
  f.neighbours.State().currentDocumentTag = 2;
  events.MouseDownImage(1, 0, 450, 40);
  EXPECT_EQ(f.neighbours.State().currentDocumentTag, 1);
  EXPECT_TRUE(f.Saw("MouseSelection(0,450,40,0)"));
  EXPECT_EQ(f.pageView.start, 4);
}

TEST_F(PageEventsTest, TheRightButtonsReleaseAloneOpensTheMenu) {
  events.MouseDownImage(2, 0, 250, 40);
  EXPECT_FALSE(f.Saw("RightButtonPopup()"));
  events.MouseUpImage(2, 0, 250, 40);
  EXPECT_TRUE(f.Saw("RightButtonPopup()"));
  f.log.clear();
  events.MouseDownImage(1, 0, 250, 40);
  events.MouseUpImage(1, 0, 250, 40);
  EXPECT_FALSE(f.Saw("RightButtonPopup()"));
  // In the zone editor the editor's own release handles it.
  f.ocr.zone = 1;
  events.MouseDownImage(2, 0, 250, 40);
  events.MouseUpImage(2, 0, 250, 40);
  EXPECT_FALSE(f.Saw("RightButtonPopup()"));
}

TEST_F(PageEventsTest, ColourPickTakesThePressAndTheReleaseEndsIt) {
  f.neighbours.State().colorPickMode = true;
  host.captured = true;  // the page takes the mouse on a press
  events.MouseDownImage(1, 0, 30, 40);
  EXPECT_FALSE(host.captured) << "the confirmation must get the mouse";
  events.MouseUpImage(1, 0, 30, 40);
  EXPECT_EQ(f.log, (dwtest::Log{"FinishColorPick(30,40)"}));
  EXPECT_FALSE(f.neighbours.State().colorPickMode);
}

TEST_F(PageEventsTest, RectangleToolDrawsAdjustsAndStartsAgain) {
  WindowState& s = f.neighbours.State();
  s.imageInteractionState = kInteractionStartRect;
  events.MouseDownImage(1, 0, 100, 100);
  EXPECT_EQ(s.imageInteractionState, kInteractionDragRect);
  events.MouseMoveImage(1, 0, 300, 250);
  events.MouseUpImage(1, 0, 300, 250);
  EXPECT_EQ(s.imageInteractionState, kInteractionRectDrawn);
  EXPECT_EQ(host.band, (Rect{100, 100, 300, 250}));
  EXPECT_EQ(events.RubberBandRect(), (Rect{100, 100, 300, 250}));
  EXPECT_FALSE(f.Saw("MouseSelection(0,100,100,0)")) << "the tool is no selection";

  // A press on the right edge drags that edge alone.
  events.MouseDownImage(1, 0, 305, 180);
  EXPECT_EQ(s.rubberBandGrab, kGrabWE);
  EXPECT_EQ(host.pointerAll, kGrabWE);
  EXPECT_EQ(s.imageInteractionState, kInteractionDragRect);
  events.MouseMoveImage(1, 0, 405, 999);
  EXPECT_EQ(host.band, (Rect{100, 100, 400, 250}));
  events.MouseUpImage(1, 0, 405, 999);

  // Inside moves the whole rectangle; the pointer is clamped to the page.
  events.MouseDownImage(1, 0, 200, 200);
  EXPECT_EQ(s.rubberBandGrab, kGrabInside);
  events.MouseMoveImage(1, 0, 250, 210);
  EXPECT_EQ(host.band, (Rect{150, 110, 450, 260}));
  events.MouseUpImage(1, 0, 250, 210);

  // Far away: the adjustment ends and a new selection starts.
  events.MouseDownImage(1, 0, 1500, 1500);
  EXPECT_EQ(s.rubberBandGrab, kGrabNothing);
  EXPECT_TRUE(f.Saw("ZoneAdjustFinish()"));
  EXPECT_TRUE(f.Saw("MouseSelection(0,1500,1500,0)"));
  EXPECT_FALSE(f.Saw("ReadingMouseDown(1,0)")) << "the press skips the reading step";
}

TEST_F(PageEventsTest, TheRectangleScrollsOnlyNearTheEdgeOfTheViewOnScreen) {
  // A 150-dpi picture at 132 %: 0.66 screen pixels per picture pixel, so
  // the 600 x 800 view shows picture pixels 0..909 x 0..1212.
  WindowState& s = f.neighbours.State();
  host.scale = 0.66;
  struct Case {
    int32_t x, y;
    int32_t xs, ys;  // the scroll positions after the drag
  } cases[] = {{700, 900, 0, 0}, {890, 600, 100, 0}, {700, 1190, 0, 100}};
  for (const Case& c : cases) {
    host.xs = host.ys = 0;
    s.imageInteractionState = kInteractionStartRect;
    events.MouseDownImage(1, 0, 100, 100);
    events.MouseMoveImage(1, 0, c.x, c.y);
    events.MouseUpImage(1, 0, c.x, c.y);
    EXPECT_EQ(host.xs, c.xs) << c.x;
    EXPECT_EQ(host.ys, c.ys) << c.y;
  }
}

TEST_F(PageEventsTest, FootnoteAnchorDragMovesTheAnchorToTheCaret) {
  f.notes.footnote = 12;
  events.MouseDownImage(1, 0, 300, 50);
  EXPECT_EQ(events.FootnoteDragState(), 1);
  // The tolerance is the anchor size (16) / 4 = 4 pixels.
  events.MouseMoveImage(1, 0, 303, 52);
  EXPECT_EQ(events.FootnoteDragState(), 1);
  events.MouseMoveImage(1, 0, 700, 52);
  EXPECT_EQ(events.FootnoteDragState(), 2);
  EXPECT_EQ(host.pointerAll, 15);
  EXPECT_TRUE(f.Saw("MouseSelection(0,700,52,1)")) << "a caret follows the pointer";
  events.MouseUpImage(1, 0, 700, 52);
  EXPECT_TRUE(f.Saw("MoveNoteAnchor(12,7)"));
  EXPECT_FALSE(f.Saw("ReadingMouseUp(1,0)")) << "nothing else happens";
  EXPECT_EQ(events.FootnoteDragState(), 0);
  EXPECT_EQ(host.pointerAll, 0);
}

TEST_F(PageEventsTest, VoiceNoteAnchorDrop) {
  struct Case {
    int16_t anchorSize;
    int16_t shift;
    bool annotationAtWord;
    int32_t position;  // the sound's word after the drop
    int32_t packed;
  };
  // The anchor's corner (500, 600) is grabbed at (510, 605) and dragged
  // by (290, 295): its stored point moves by just as much.  A large
  // anchor (16 across here) is drawn centred on its point (508, 608), a
  // small one from its corner.
  const Case cases[] = {
      {0, 0, false, 4, (608 + 295) * 32768 + 508 + 290},  // large anchors
      {1, 0, false, 4, (600 + 295) * 32768 + 500 + 290},  // small anchors
      {0, 1, false, 5, (608 + 295) * 32768 + 508 + 290},  // Shift moves the word too
      {0, 1, true, 4, (608 + 295) * 32768 + 508 + 290},   // ... unless a mark sits there
  };
  for (const Case& c : cases) {
    dwtest::Fakes fakes{*docs};
    FakePageImagePorts h(fakes.log, fakes.neighbours.State());
    PageImageEvents e(h, fakes.neighbours);
    fakes.neighbours.State().currentDocumentTag = 1;
    fakes.pageView.anchorSize = c.anchorSize;
    fakes.highlights.annotationAt = c.annotationAtWord;
    fakes.notes.position[3] = 4;
    fakes.pageView.useHit = true;
    fakes.pageView.hitAt.sound = 7;
    e.MouseDownImage(1, 0, 510, 605);
    EXPECT_EQ(e.DraggedSoundId(), 7);
    EXPECT_EQ(h.pointerAll, 15);
    e.MouseMoveImage(1, 0, 700, 800);
    EXPECT_EQ(e.SoundDragPoint(), (Point{700, 800}));
    e.MouseUpImage(1, c.shift, 800, 900);
    EXPECT_EQ(fakes.notes.position[3], c.position) << c.shift << c.annotationAtWord;
    EXPECT_EQ(fakes.notes.topLeft[3], c.packed) << c.anchorSize;
    EXPECT_TRUE(h.dirty);
    EXPECT_EQ(fakes.notes.changes, 1);
    EXPECT_TRUE(fakes.Saw("CacheHSN()"));
    EXPECT_EQ(e.DraggedSoundId(), -1);
  }
}

// While a voice-note anchor is dragged the window's timer moves it after
// the mouse; at the view's right edge each tick scrolls the page right by
// one anchor edge while the mouse stays there, at the left edge back; the
// mouse leaving the page stops the timer.  The anchor moved is the one of
// the note's ident (7), not of its place in the sound table (3).
TEST_F(PageEventsTest, ADraggedVoiceNoteAnchorFollowsTheMouseAndScrollsThePage) {
  f.notes.position[3] = 4;
  f.pageView.useHit = true;
  f.pageView.hitAt.sound = 7;  // its anchor's corner (500, 600), grabbed at (505, 610)
  events.MouseDownImage(1, 0, 505, 610);
  ASSERT_EQ(events.DraggedSoundId(), 7);
  struct Step {
    int32_t mouseX;  // the mouse moved there first (-1: it stays)
    int32_t scrolled;
    const char* moved;
  } steps[] = {
      {300, 0, "MoveSoundAnchor(7,295,600,311,616)"},
      {590, 16, "MoveSoundAnchor(7,585,600,601,616)"},  // 585 + 16 reaches the edge at 600
      {-1, 32, "MoveSoundAnchor(7,601,600,617,616)"},   // the mouse went on with the page
      {-1, 48, "MoveSoundAnchor(7,617,600,633,616)"},
      {400, 48, "MoveSoundAnchor(7,395,600,411,616)"},
      {60, 32, "MoveSoundAnchor(7,55,600,71,616)"},  // 55 - 16 is left of 48
  };
  for (const Step& s : steps) {
    if (s.mouseX >= 0) events.MouseMoveImage(1, 0, s.mouseX, 610);
    f.log.clear();
    events.SoundScrollTick();
    EXPECT_EQ(f.log, (dwtest::Log{s.moved})) << s.mouseX;
    EXPECT_EQ(host.xs, s.scrolled) << s.mouseX;
    EXPECT_EQ(host.ys, 0);
  }
  events.MouseMoveImage(1, 0, 2500, 610);
  f.log.clear();
  events.SoundScrollTick();
  EXPECT_EQ(f.log, (dwtest::Log{"DragScrollTimer(0)"})) << "off the page: the timer stops";
  events.MouseUpImage(1, 0, 700, 610);
  f.log.clear();
  events.SoundScrollTick();
  EXPECT_EQ(f.log, (dwtest::Log{"DragScrollTimer(0)"})) << "no drag: the timer stops";
}

// A page shown at half a screen pixel per picture pixel (a 150-dpi page
// at 100 %): an anchor dragged to the middle of the view scrolls nothing,
// one at the view's bottom edge scrolls one anchor edge of the view.
TEST_F(PageEventsTest, TheDragScrollsInTheViewsScreenPixels) {
  host.scale = 0.5;
  f.notes.position[3] = 4;
  f.pageView.useHit = true;
  f.pageView.hitAt.sound = 7;  // its anchor's corner (500, 600), grabbed at (505, 610)
  events.MouseDownImage(1, 0, 505, 610);
  ASSERT_EQ(events.DraggedSoundId(), 7);
  events.MouseMoveImage(1, 0, 905, 1210);  // its corner shown at (450, 600) of the 600 x 800 view
  events.SoundScrollTick();
  EXPECT_EQ(host.xs, 0);
  EXPECT_EQ(host.ys, 0);
  events.MouseMoveImage(1, 0, 905, 1600);  // its corner at 1590 is shown at 795
  events.SoundScrollTick();
  EXPECT_EQ(host.xs, 0);
  EXPECT_EQ(host.ys, 8);  // the 16-pixel anchor is 8 screen pixels
  events.MouseUpImage(1, 0, 905, 1600);
}

TEST_F(PageEventsTest, TextDropsBesideTheWordsBecomeNotes) {
  app::Settings.EnableDragDrop = true;
  struct Case {
    int32_t x;
    int16_t shift;
    int32_t effect;
    const char* note;
  };
  const Case cases[] = {
      {150, 0, 0, nullptr},                                   // on a word: refused
      {1200, 0, 2, "CreateStickyOrText(2,1,1200,40):a b"},    // beside: a text note
      {1200, 4, 2, "CreateStickyOrText(3,1,1200,40):a b"},    // Alt: a sticky note
      {1200, 2, 1, "CreateStickyOrText(2,1,1200,40):a b"},    // Ctrl: copied
      {2500, 0, 0, nullptr},                                  // off the page
  };
  for (const Case& c : cases) {
    dwtest::Fakes fakes{*docs};
    FakePageImagePorts h(fakes.log, fakes.neighbours.State());
    PageImageEvents e(h, fakes.neighbours);
    EXPECT_EQ(e.OLEDragOver(true, c.shift, c.x, 40), c.effect) << c.x;
    EXPECT_EQ(e.OLEDragDrop(true, "a\xC2\xA0" "b", c.shift, c.x, 40), c.effect) << c.x;
    EXPECT_EQ(fakes.Saw("CacheHSN()"), c.note != nullptr);
    if (c.note) {
      EXPECT_TRUE(fakes.Saw(c.note)) << c.note;
    }
  }
  // A window that may not be changed takes nothing.
  host.editable = false;
  EXPECT_EQ(events.OLEDragDrop(true, "x", 0, 1200, 40), 0);
  host.editable = true;
  f.ocr.ocrPage = 0;  // no text layer page
  EXPECT_EQ(events.OLEDragDrop(true, "x", 0, 1200, 40), 0);
  f.ocr.ocrPage = 1;
  EXPECT_EQ(events.OLEDragDrop(false, "", 0, 1200, 40), 0) << "only text";
}

TEST_F(PageEventsTest, DragOverScrollsTheView) {
  host.ys = 400;
  events.OLEDragOver(true, 0, 300, 410);  // 10 pixels below the top of the view
  EXPECT_EQ(host.ys, 370);
}

// The view ran away under a drag anywhere below its top quarter: the
// point's zoomed units were set against the scroll bar's screen pixels.
TEST_F(PageEventsTest, DragOverScrollsOnlyNearTheEdgesOfTheView) {
  host.scale = 0.25;  // a 300-dpi page at 100 %: four zoomed units a pixel
  struct Case {
    int32_t y, scrolledTo;
  };
  // The view starts at picture row 1600 and is 800 pixels high.
  const Case cases[] = {{2000, 400}, {4000, 400}, {1608, 392}, {4780, 405}};
  for (const Case& c : cases) {
    host.ys = 400;
    events.OLEDragOver(true, 0, 1200, c.y);
    EXPECT_EQ(host.ys, c.scrolledTo) << c.y;
  }
}

TEST_F(PageEventsTest, DoubleClickJoinsAWordHyphenatedAtTheLineEnd) {
  app::Settings.ReadDoubleClick = true;
  struct Case {
    std::string word, before;
    int32_t start, length;
  };
  const Case cases[] = {
      {"exam-", "the", 5, 2}, {"ple.", "exam-", 4, 2}, {"a-", "the", 5, 1}, {"EX-", "the", 5, 1},
      {"over\xC2\xAC", "the", 5, 2},
  };
  for (const Case& c : cases) {
    f.log.clear();
    f.pageView.words = {{5, c.word}, {4, c.before}};
    f.neighbours.State().lastLeftPress = {550, 20};
    events.DoubleClickImage(0, 0);
    EXPECT_EQ(f.pageView.start, c.start) << c.word;
    EXPECT_EQ(f.pageView.length, c.length) << c.word;
    EXPECT_TRUE(f.Saw("ReadOneWord()"));
  }
}

TEST_F(PageEventsTest, SelectionColourAndCaret) {
  app::Settings.SelectionColorNumber = 11;
  app::Settings.CaretColorNumber = 12;
  f.pageView.start = 3;
  f.pageView.length = 0;
  f.highlights.highlighter = true;
  events.HighlightImageSelection(0);
  EXPECT_TRUE(f.Saw("HighlightImage(3,0,12,4)")) << "the caret colour, even with a highlighter";
  EXPECT_TRUE(f.neighbours.State().caretBlinking);
  f.pageView.length = 2;
  events.HighlightImageSelection(0);
  EXPECT_TRUE(f.Saw("HighlightImage(3,2,14,4)"));
  EXPECT_FALSE(f.neighbours.State().caretBlinking);
  f.highlights.highlighter = false;
  events.HighlightImageSelection(0);
  EXPECT_TRUE(f.Saw("HighlightImage(3,2,11,4)"));
}

}  // namespace
}  // namespace docwindow
