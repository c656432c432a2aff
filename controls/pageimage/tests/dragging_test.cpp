// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/tests/controlfixture.h"

#include "platform/core/errors.h"

namespace Docuvant::testing {
namespace {

using zt::forms::MouseAction;
// Drives annotation drags with simulated mouse and key input, then checks the final place, the
// events sent to the host and the errors raised. A drag begins with a press on an annotation's
// frame or with DragAnnotation and a move or size command. It ends with a button release, Enter or
// Escape. The fixture puts fakes on a 60 by 40 page and reads their rectangles back through Place.
// It also collects errors that go to the process-wide reporter instead of coming back as a result
// code.
constexpr int kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39,
              kKeyDown = 40;

class Dragging : public ControlTest {
 protected:
  void SetUp() override {
    kinds = factory;
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(60, 40).get());
    OneToOne();
    zt::SetReporter([this](bool, std::string_view) { reports.push_back(zt::PendingError().description); });
  }
  void TearDown() override {
    // The reporter captures this fixture, so it must be gone before the fixture is, and errors
    // raised during the base TearDown are not collected.
    zt::SetReporter(nullptr);
    ControlTest::TearDown();
  }
  std::shared_ptr<FakeAnnotation> Add(gdi::Rect r, bool draggable = true, bool sizable = true) {
    AnnotationPtr a;
    EXPECT_EQ(ctl->CreateRectangleAnnotation(a), S_OK);
    a->Move(r.left, r.top, r.right, r.bottom);
    a->Show(1);
    auto fake = factory->made.back();
    // Its last two flags decide whether the annotation may be moved and sized. The first turns on
    // the frame that the mouse tests grab.
    ctl->SetAnnotationFrame(*fake, true, false, draggable, sizable);
    return fake;
  }
  static gdi::Rect Place(const CAnnotationBase& a) {
    gdi::Rect r;
    a.GetImagePosition(r.left, r.top, r.right, r.bottom);
    return r;
  }
  void Mouse(MouseAction action, int x, int y) { Win().SimulateMouse(action, x, y); }
  void Key(int key, int shift = 0) { Win().SimulateKey(key, shift); }
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
  std::vector<std::string> reports;
};

TEST_F(Dragging, TheMouseMovesAnAnnotationByItsFrameAndStopsAtThePageEdges) {
  auto a = Add({10, 10, 30, 20});
  Mouse(MouseAction::Move, 7, 15);  // just left of it: on its frame
  // The press is 3 pixels left of the corner and 5 below it, and that offset is kept: the mouse at
  // 12,20 puts the corner at 15,15.
  Mouse(MouseAction::LeftDown, 7, 15);
  EXPECT_EQ(events->Count("DraggingStarted Rectangle@10,10"), 1);
  EXPECT_EQ(events->Count("MouseDown"), 0) << "the press belongs to the drag";
  Mouse(MouseAction::Move, 12, 20);
  EXPECT_EQ(Place(*a), (gdi::Rect{15, 15, 35, 25})) << "keeps the grab offset";
  // The offset would give 82,54. The page is 60 by 40 and the annotation 20 by 10, so the corner
  // stops at 40,30.
  Mouse(MouseAction::Move, 79, 59);
  EXPECT_EQ(Place(*a), (gdi::Rect{40, 30, 60, 40})) << "inside the 60 x 40 page";
  // The drag's mouse stays in the window: the grab offset keeps the
  // annotation 3 pixels right of it.
  Mouse(MouseAction::Move, -50, -50);
  EXPECT_EQ(Place(*a), (gdi::Rect{3, 0, 23, 10}));
  Mouse(MouseAction::LeftUp, 0, 0);
  EXPECT_EQ(events->Count("DraggingStopped Rectangle@3,0"), 1);
  EXPECT_EQ(events->Count("MouseUp"), 0);
  Mouse(MouseAction::Move, 30, 30);
  EXPECT_EQ(Place(*a), (gdi::Rect{3, 0, 23, 10})) << "the drag is over";
}

TEST_F(Dragging, TheRightEdgeSizesTheWidthOnlyAndStaysInsideThePage) {
  auto a = Add({10, 10, 30, 20});
  Mouse(MouseAction::Move, 32, 15);  // right of it: its right edge
  Mouse(MouseAction::LeftDown, 32, 15);
  // The press was 2 pixels right of the edge, so x 70 asks for 68. Sizing stops 5 pixels short of
  // the page's 60, at 55, and the change in y is ignored.
  Mouse(MouseAction::Move, 70, 30);
  EXPECT_EQ(Place(*a), (gdi::Rect{10, 10, 55, 20})) << "5 pixels inside the image";
  // Asks for a right edge at 0, left of the annotation itself. It stops at the left edge, 10,
  // since the fake's preferred width is 0.
  Mouse(MouseAction::Move, 2, 30);
  EXPECT_EQ(Place(*a), (gdi::Rect{10, 10, 10, 20})) << "no narrower than its preferred width";
  Mouse(MouseAction::LeftUp, 2, 30);
  EXPECT_EQ(events->Count("DraggingStopped"), 1);
  // An annotation that may not be sized is only moved from its frame.
  auto fixed = Add({40, 25, 50, 35}, true, false);
  Mouse(MouseAction::Move, 52, 30);
  Mouse(MouseAction::LeftDown, 52, 30);
  // The frame that sizes a sizable annotation moves this one: it follows the mouse and stays 10
  // wide.
  Mouse(MouseAction::Move, 50, 30);
  EXPECT_EQ(Place(*fixed).Width(), 10);
  Mouse(MouseAction::LeftUp, 50, 30);
}

TEST_F(Dragging, KeysMoveAndSizeAfterDragAnnotationAndEscapePutsItBack) {
  auto a = Add({10, 10, 30, 20});
  ASSERT_EQ(ctl->DragAnnotation(a, kScMove), S_OK);
  EXPECT_EQ(events->Count("DraggingStarted"), 1);
  // An arrow key alone moves by 10 pixels, from 10 to 20.
  Key(kKeyRight);
  EXPECT_EQ(Place(*a), (gdi::Rect{20, 10, 40, 20}));
  Key(kKeyDown, 2);  // Ctrl: one pixel
  EXPECT_EQ(Place(*a), (gdi::Rect{20, 11, 40, 21}));
  // Cancelling restores the rectangle from the start of the drag, and the host still gets
  // DraggingStopped.
  Key(kKeyEscape);
  EXPECT_EQ(Place(*a), (gdi::Rect{10, 10, 30, 20}));
  EXPECT_EQ(events->Count("DraggingStopped"), 1);
  Mouse(MouseAction::LeftUp, 5, 5);
  EXPECT_EQ(events->Count("MouseUp"), 0) << "the release after Escape is skipped";

  ASSERT_EQ(ctl->DragAnnotation(a, kScSize), S_OK);
  Key(kKeyUp);
  Key(kKeyDown);
  EXPECT_EQ(Place(*a), (gdi::Rect{10, 10, 30, 20})) << "a size has no height";
  // Right adds 10 and Ctrl with Left takes 1 away, so the right edge goes from 30 to 40 to 39
  // while the left edge stays.
  Key(kKeyRight);
  Key(kKeyLeft, 2);
  EXPECT_EQ(Place(*a), (gdi::Rect{10, 10, 39, 20}));
  Key(kKeyEnter);
  EXPECT_EQ(events->Count("DraggingStopped"), 2);
  Key(kKeyRight);
  EXPECT_EQ(Place(*a).right, 39) << "Enter ended it";
}

// While an annotation is moved from the keyboard, Tab and Enter belong to
// the move: Tab does nothing and Enter ends it, the reading cursor kept.
TEST_F(Dragging, TabAndEnterDuringAKeyboardMoveAreTheMovesOwn) {
  ctl->SetOCRRTF(TextLayer({{"a", {0, 30, 10, 40}}}));
  // The cursor stands on a real word first, so a Tab or Enter that got through to the reading keys
  // could show as a changed position.
  ASSERT_EQ(ctl->put_CursorPos(1), S_OK);
  auto a = Add({10, 10, 30, 20});
  ASSERT_EQ(ctl->DragAnnotation(a, kScMove), S_OK);
  Key(kKeyTab);
  Key(kKeyRight);
  EXPECT_EQ(Place(*a), (gdi::Rect{20, 10, 40, 20})) << "still moving after Tab";
  Key(kKeyEnter);
  EXPECT_EQ(events->Count("DraggingStopped"), 1);
  int32_t cursor = 0;
  ASSERT_EQ(ctl->get_CursorPos(cursor), S_OK);
  EXPECT_EQ(cursor, 1) << "the reading cursor stays on its word";
}

TEST_F(Dragging, DragAnnotationRefusesOtherCommandsStrangersAndFixedOnes) {
  // Neither movable nor sizable, so the two valid commands fail with different messages. The
  // invalid command has its own message, which shows it is checked first.
  auto a = Add({10, 10, 30, 20}, false, false);
  struct Case {
    AnnotationPtr annotation;
    int32_t command;
    const char* text;
  };
  // Made directly and not through the control, so it has the right type but is not in the
  // control's list.
  AnnotationPtr stranger = std::make_shared<FakeAnnotation>(*ctl, "Rectangle");
  const Case cases[] = {
      {a, 0xF012, "sysCommand must be SC_MOVE or SC_SIZE"},
      {a, kScMove, "This annotation can not be dragged."},
      {a, kScSize, "This annotation can not be resized."},
      {stranger, kScMove, "Argument is not an annotation"},
      {nullptr, kScMove, "Argument is not an annotation"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ctl->DragAnnotation(c.annotation, c.command), DISP_E_EXCEPTION);
    EXPECT_EQ(GetErrorInfo().description, c.text);
  }
  EXPECT_EQ(events->Count("DraggingStarted"), 0);
}

TEST_F(Dragging, NearAnEdgeThePageScrollsEveryTwoHundredMilliseconds) {
  ctl->put_Zoom(400);  // the page is 240 x 160 in a window of 80 x 60
  ctl->put_HorizontalScrollPos(100);
  auto a = Add({30, 10, 35, 15});
  int32_t start = 0;
  // Read back instead of assumed, and the step below is measured from the first scroll, so the
  // test does not depend on either number.
  ctl->get_HorizontalScrollPos(start);
  ASSERT_EQ(ctl->DragAnnotation(a, kScMove), S_OK);
  Mouse(MouseAction::Move, 5, 30);  // inside the 10-pixel band on the left
  int32_t pos = 0;
  ctl->get_HorizontalScrollPos(pos);
  const int32_t step = start - pos;
  ASSERT_GT(step, 0);
  // Entering the band scrolled once at once. The next scroll is due 200 milliseconds later, so
  // nothing may move at 199.
  loop.AdvanceTime(199);
  ctl->get_HorizontalScrollPos(pos);
  EXPECT_EQ(pos, start - step);
  loop.AdvanceTime(1);
  ctl->get_HorizontalScrollPos(pos);
  EXPECT_EQ(pos, start - 2 * step);
  Mouse(MouseAction::Move, 40, 30);  // out of the band: it stops
  // Long enough for five more steps if the timer were still running.
  loop.AdvanceTime(1000);
  int32_t after = 0;
  ctl->get_HorizontalScrollPos(after);
  EXPECT_EQ(after, pos);
  EXPECT_TRUE(a->IsShown()) << "the dragged one is never hidden by the scroll";
  Mouse(MouseAction::LeftUp, 40, 30);
}

TEST_F(Dragging, DeletingDuringADragKeepsTheDraggedOne) {
  auto first = Add({1, 1, 5, 5}), dragged = Add({10, 10, 20, 20}), last = Add({30, 30, 35, 35});
  ASSERT_EQ(ctl->DragAnnotation(dragged, kScMove), S_OK);
  // Takes the dragged annotation from index 1 to 0, so a drag that remembered the old index would
  // move the wrong one.
  ASSERT_EQ(ctl->DeleteAnnotation(first), S_OK);
  EXPECT_EQ(ctl->DeleteAnnotation(dragged), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Attempt to delete annotation while dragging");
  Key(kKeyRight);
  EXPECT_EQ(Place(*dragged).left, 20) << "the drag follows its annotation to its new index";
  // Deletes the others, skips the dragged one and still returns S_OK. Its error goes to the
  // reporter, whereas the single delete above returned its error and reported nothing.
  ASSERT_EQ(ctl->DeleteAnnotations(), S_OK);
  EXPECT_EQ(ctl->AnnotationCount(), 1u);
  EXPECT_EQ(reports, (std::vector<std::string>{"Attempt to delete annotation while dragging"}));
  Key(kKeyEnter);
  // Enter has ended the drag, so the annotation that was kept can now be deleted.
  ASSERT_EQ(ctl->DeleteAnnotations(), S_OK);
  EXPECT_EQ(ctl->AnnotationCount(), 0u);
  (void)last;
}

TEST_F(Dragging, CallsAboutAnnotationsTheControlDoesNotHoldAreReported) {
  AnnotationPtr a = Add({1, 1, 5, 5});
  // The local pointer and the factory's list keep the object alive, so it can still be called once
  // the control has let go of it.
  ctl->DeleteAnnotation(a);
  EXPECT_EQ(ctl->DeleteAnnotation(a), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Deleting unknown annotation.");
  // The fake calls the control, which does not know it and reports the error, and then stores its
  // rectangle all the same. That is why the new place is found below.
  a->Move(2, 2, 6, 6);
  a->Show(1);
  EXPECT_EQ(reports, (std::vector<std::string>{"MoveAnnotation called for unknown annotation",
                                               "ShowAnnotation called for unknown annotation"}));
  EXPECT_TRUE(notices->texts.empty()) << "no message box";
  EXPECT_EQ(Place(*a), (gdi::Rect{2, 2, 6, 6})) << "it still keeps its place";
}

}  // namespace
}  // namespace Docuvant::testing
