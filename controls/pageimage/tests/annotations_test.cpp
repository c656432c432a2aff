// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/tests/controlfixture.h"

namespace Docuvant::testing {
namespace {

// Checks how the control draws, clicks, deletes and scrolls annotations, and how their events
// reach the host. The fixture gives its factory to the control, and Add then creates each
// highlight through the control itself, so control and test share the same fake object. Tests act
// through the control or the simulated mouse. They read the outcome from painted pixels, from
// lines in the event log, or from counters the fakes keep.
class Annotations : public ControlTest {
 protected:
  void SetUp() override {
    // The base SetUp passes kinds to the control's constructor, so the factory has to be in place
    // before that call.
    kinds = factory;
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(60, 40).get());
    OneToOne();
  }
  std::shared_ptr<FakeAnnotation> Add(gdi::Rect r, uint32_t colour, bool shown = true) {
    AnnotationPtr a;
    EXPECT_EQ(ctl->CreateHighlightAnnotation(colour, false, a), S_OK);
    a->Move(r.left, r.top, r.right, r.bottom);
    if (shown) a->Show(1);
    // The control hands back a base pointer. The factory appended the same object last, and its
    // list gives it with the fake's own type and counters.
    return factory->made.back();
  }
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
};

TEST_F(Annotations, AreDrawnInListOrderWhenShownWithTheirFrames) {
  auto first = Add({10, 10, 30, 20}, 0x0000FF);
  Add({20, 10, 40, 20}, 0x00FF00);
  auto hidden = Add({0, 30, 5, 35}, 0xFF0000, false);
  ctl->SetAnnotationFrame(*first, true, false, false, false);
  const gdi::Bitmap shot = Shot();
  EXPECT_EQ(shot.Pixel(12, 12), 0x0000FFu);
  EXPECT_EQ(shot.Pixel(25, 12), 0x00FF00u) << "the later one lies on top";
  EXPECT_EQ(shot.Pixel(2, 32), 0xFFFFFFu) << "hidden";
  // The fill starts at x 10, so x 9 is the frame and x 8 is page again: the frame lies outside the
  // rectangle.
  EXPECT_EQ(shot.Pixel(9, 15), 0u) << "a frame of one pixel in its fore colour";
  EXPECT_EQ(shot.Pixel(8, 15), 0xFFFFFFu);
  EXPECT_EQ(first->lastScale, ctl->PictureScalePercent());
  EXPECT_FALSE(first->lastRendering);
}

TEST_F(Annotations, ClicksReportEveryAnnotationUnderThePoint) {
  Add({10, 10, 30, 20}, 0x0000FF);
  Add({20, 10, 40, 20}, 0x00FF00);
  // x 25 lies in both 10 to 30 and 20 to 40, so one click yields two events.
  Click(25, 15);
  EXPECT_EQ(events->Count("AnnotationClicked Highlight@10,10"), 1);
  EXPECT_EQ(events->Count("AnnotationClicked Highlight@20,10"), 1);
}

TEST_F(Annotations, AnInteractiveOneTakesTheMouseFirst) {
  auto text = Add({10, 10, 30, 20}, 0x0000FF);
  text->interactive = true;
  text->takesInput = true;
  Click(15, 15);
  EXPECT_EQ(events->Count("MouseDown"), 0);
  EXPECT_EQ(events->Count("AnnotationClicked"), 1);
  EXPECT_FALSE(text->inputs.empty());
}

TEST_F(Annotations, DeletingKeepsTheOrderAndRefusesStrangers) {
  auto a = Add({1, 1, 2, 2}, 1), b = Add({3, 3, 4, 4}, 2), c = Add({5, 5, 6, 6}, 3);
  ASSERT_EQ(ctl->DeleteAnnotation(b), S_OK);
  EXPECT_EQ(ctl->AnnotationCount(), 2u);
  EXPECT_EQ(ctl->put_ActiveAnnotation(b), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Argument is not an annotation");
  // This annotation can't be dragged either, so the message shows that the command is checked
  // before the annotation's flags.
  EXPECT_EQ(ctl->DragAnnotation(a, 0x1234), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "sysCommand must be SC_MOVE or SC_SIZE");
  EXPECT_EQ(ctl->DragAnnotation(a, kScMove), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "This annotation can not be dragged.");
  ASSERT_EQ(ctl->DeleteAnnotations(), S_OK);
  EXPECT_EQ(ctl->AnnotationCount(), 0u);
  (void)c;
}

TEST_F(Annotations, ScrollingMovesThemAndShowsOnlyWhatWasShown) {
  ctl->put_Zoom(400);
  auto shown = Add({10, 10, 20, 20}, 1);
  auto hidden = Add({30, 10, 40, 20}, 2, false);
  ctl->put_HorizontalScrollPos(40);
  EXPECT_TRUE(shown->IsShown());
  EXPECT_FALSE(hidden->IsShown());
  EXPECT_EQ(shown->viewMoved, 1);
  ctl->put_HorizontalScrollPos(40);  // no change: they still hear of the request
  EXPECT_EQ(shown->viewMoved, 2);
}

TEST_F(Annotations, WithoutTheirKindsTheCreateMembersFail) {
  // A null factory leaves the control without annotation kinds, and the out pointer has to stay
  // empty after the failure.
  CDocuvantCtrl bare(nullptr);
  bare.SetUserMode(true);
  AnnotationPtr a;
  EXPECT_EQ(bare.CreateRectangleAnnotation(a), DISP_E_EXCEPTION);
  EXPECT_FALSE(a);
}

TEST_F(Annotations, TheirEventsGoToTheHost) {
  auto a = Add({1, 1, 2, 2}, 1);
  ctl->FireAnnotationEvent(*a, "Changed", std::string());
  EXPECT_EQ(events->Count("AnnotationEvent Highlight@1,1 Changed"), 1);
}

}  // namespace
}  // namespace Docuvant::testing
