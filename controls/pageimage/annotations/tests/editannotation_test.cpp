// Zandrel Tessaly - GPL-3.0-or-later
// The edit annotation in its box on the control's window: made, placed,
// typed into, stored and read back, and moved or widened by a press on
// its edges through the control's drag.

#include <gtest/gtest.h>

#include "controls/pageimage/annotations/editannotation.h"
#include "controls/pageimage/annotations/tests/annotationfixture.h"
#include "controls/pageimage/pagefile/memorystream.h"

namespace Docuvant::testing {
namespace {

using zt::forms::MouseAction;

class EditAnnotationTest : public KindsTest {
 protected:
  std::shared_ptr<CEditAnnotation> MakeEdit() {
    auto a = std::dynamic_pointer_cast<CEditAnnotation>(Make(AnnotationKind::Edit));
    EXPECT_NE(a, nullptr);
    return a;
  }
  static gdi::Rect PlaceOf(const CAnnotationBase& a) {
    gdi::Rect r;
    a.GetImagePosition(r.left, r.top, r.right, r.bottom);
    return r;
  }
};

TEST_F(EditAnnotationTest, ItsBoxIsPlacedShownAndTypedInto) {
  ctl->put_ForeColor(0x112233);
  ctl->put_BackColor(0x445566);
  const auto a = MakeEdit();
  ASSERT_NE(a->Box(), nullptr) << "the factory gave it a box on the window";
  std::string type;
  a->get_Type(type);
  EXPECT_EQ(type, "Edit");
  uint32_t fore = 0, back = 0;
  a->get_ForeColor(fore);
  a->get_BackColor(back);
  EXPECT_EQ(fore, 0x112233u) << "the control's colours";
  EXPECT_EQ(back, 0x445566u);
  EXPECT_FALSE(a->IsShown()) << "hidden until shown";
  a->Show(1);
  EXPECT_TRUE(a->IsShown());
  a->Move(10, 5, 40, 20);
  EXPECT_EQ(a->Box()->Geometry(), (gdi::Rect{10, 5, 40, 20}));

  a->put_Text("Cloud");
  AnnotationValue sel;
  ASSERT_EQ(a->GetProperty("sel", sel), S_OK);
  EXPECT_EQ(std::get<std::vector<int32_t>>(sel), (std::vector<int32_t>{5, 5}));
  EXPECT_EQ(a->GetProperty("Words", sel), E_NOTIMPL);
  EXPECT_EQ(a->SetProperty("Sel", AnnotationValue(int32_t{1})), E_NOTIMPL);
  a->Box()->SimulateText("s");
  std::string text;
  a->get_Text(text);
  EXPECT_EQ(text, "Clouds");

  a->Show(0);
  EXPECT_FALSE(a->Box()->Visible());
  ctl->DeleteAnnotation(a);
  EXPECT_EQ(a->Box(), nullptr) << "the box went with the annotation's place in the list";
}

TEST_F(EditAnnotationTest, FrameAndMarginsFollowTheScale) {
  const auto a = MakeEdit();
  struct Case {
    int32_t scale, frame, margin;
  };
  for (const Case c : {Case{100, 6, 3}, Case{10, 1, 1}, Case{250, 15, 7}}) {
    a->SetZoomPercent(c.scale);
    EXPECT_EQ(a->FrameWidth(), c.frame) << c.scale;
    EXPECT_EQ(a->MarginWidth(), c.margin) << c.scale;
  }
}

TEST_F(EditAnnotationTest, TheRecordKeepsTheTextAndTheStyle) {
  const auto single = MakeEdit();
  single->Move(1, 2, 30, 12);
  single->put_Text("Stratus");
  Vistrel::CMemoryStream s;
  ASSERT_EQ(single->Save(s, true), S_OK);

  AnnotationPtr made;
  ASSERT_EQ(ctl->CreateEditAnnotation(true, made), S_OK);
  auto multi = std::dynamic_pointer_cast<CEditAnnotation>(made);
  ASSERT_TRUE(multi->MultiLine());
  s.Seek(0);
  ASSERT_EQ(multi->Load(s), S_OK);
  EXPECT_FALSE(multi->MultiLine()) << "the stored style is taken over";
  EXPECT_FALSE(multi->Box()->MultiLine());
  std::string text;
  multi->get_Text(text);
  EXPECT_EQ(text, "Stratus") << "and the text kept through the new box";
  EXPECT_EQ(PlaceOf(*multi), (gdi::Rect{1, 2, 30, 12}));

  // A record cut short is refused and changes nothing.
  const std::string bytes = s.Bytes();
  Vistrel::CMemoryStream cut;
  cut.Write(bytes.data(), bytes.size() - 3);
  cut.Seek(0);
  multi->put_Text("kept");
  EXPECT_NE(multi->Load(cut), S_OK);
  multi->get_Text(text);
  EXPECT_EQ(text, "kept");
}

// A press on the right edge widens the box (height unchanged); with
// AutoSize, or on any other edge, it moves it; a press with Shift held
// is only a click.
TEST_F(EditAnnotationTest, ItsEdgesMoveAndWidenIt) {
  const auto a = MakeEdit();
  a->Show(1);
  a->Move(10, 10, 30, 20);
  a->Box()->SimulatePress(17, 5);  // 3 pixels from the right edge
  EXPECT_EQ(events->Count("AnnotationClicked"), 1);
  EXPECT_EQ(events->Count("DraggingStarted"), 1);
  Win().SimulateMouse(MouseAction::Move, 45, 16);
  Win().SimulateMouse(MouseAction::LeftUp, 45, 16);
  EXPECT_EQ(events->Count("DraggingStopped"), 1);
  gdi::Rect r = PlaceOf(*a);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 20) << "only the width changes";
  EXPECT_GT(r.right, 40);
  EXPECT_EQ(a->Box()->Geometry(), ctl->ImageToClient(r));

  a->Box()->SimulatePress(2, 2);  // the top-left corner: a move
  Win().SimulateMouse(MouseAction::Move, 22, 17);
  Win().SimulateMouse(MouseAction::LeftUp, 22, 17);
  const gdi::Rect moved = PlaceOf(*a);
  EXPECT_EQ(moved.Width(), r.Width());
  EXPECT_EQ(moved.Height(), r.Height());
  EXPECT_EQ(moved.left, 20);
  EXPECT_EQ(moved.top, 15);

  a->put_AutoSize(true);
  a->Box()->SimulatePress(a->Box()->Geometry().Width() - 2, 5);
  Win().SimulateMouse(MouseAction::Move, 10, 10);
  Win().SimulateMouse(MouseAction::LeftUp, 10, 10);
  EXPECT_NE(PlaceOf(*a).left, moved.left) << "an automatic size is moved, not widened";

  const int drags = events->Count("DraggingStarted");
  a->Box()->SimulatePress(2, 2, 1);
  EXPECT_EQ(events->Count("DraggingStarted"), drags);
  EXPECT_EQ(events->Count("AnnotationClicked"), 4);
}

}  // namespace
}  // namespace Docuvant::testing
