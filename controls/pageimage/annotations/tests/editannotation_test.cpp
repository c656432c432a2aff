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

// The caret the box shows while it has the focus: as wide as a margin, a
// line high less that width, at the start of the text; gone with the
// focus.
TEST_F(EditAnnotationTest, ItsCaretFollowsTheScale) {
  const auto a = MakeEdit();
  a->Show(1);
  a->Move(5, 5, 50, 30);
  a->put_Text("Rain");
  struct Case {
    int32_t scale, width;
  };
  for (const Case c : {Case{100, 3}, Case{10, 1}, Case{250, 7}}) {
    a->SetZoomPercent(c.scale);
    a->OnEditFocus(true);
    const gdi::Rect caret = a->Box()->CaretRect();
    EXPECT_EQ(caret.Width(), c.width) << c.scale;
    EXPECT_EQ(caret.Height(), a->Box()->LineHeight() - c.width) << c.scale;
    int start = -1, end = -1;
    a->Box()->Selection(start, end);
    EXPECT_EQ(end, 0) << "the caret goes to the start of the text";
    EXPECT_LT(caret.left, a->Box()->CaretPlace().right);
    a->Box()->SimulateText("Heavy ");
    EXPECT_GT(a->Box()->CaretRect().left, caret.left) << "it moves with the text cursor";
    a->OnEditFocus(false);
    EXPECT_TRUE(a->Box()->CaretRect().IsEmpty()) << c.scale;
    a->put_Text("Rain");
  }
}

// A box that grows with its text scrolls the control by as much as its
// caret would stand outside the client area, on either axis and either
// way.
TEST_F(EditAnnotationTest, GrowingKeepsTheCaretInView) {
  ctl->SetPictureFromZNDImage(GrayPage(900, 900).get());
  OneToOne();
  const auto inView = [&](const CEditAnnotation& a) {
    const gdi::Rect caret = a.Box()->CaretPlace();
    return caret.left >= 0 && caret.top >= 0 && caret.right <= Win().ClientWidth() &&
           caret.bottom <= Win().ClientHeight();
  };
  int32_t h = 0, v = 0;

  const auto line = MakeEdit();
  line->put_AutoSize(true);
  line->Show(1);
  line->Move(20, 10, 30, 20);
  line->Box()->SimulateText("a long line that runs past the window's right edge");
  ctl->get_HorizontalScrollPos(h);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(inView(*line));
  EXPECT_EQ(line->Box()->CaretPlace().right, Win().ClientWidth()) << "by the overlap, no more";
  line->Box()->SetSelection(0, 0);
  line->Box()->SimulateText("A ");  // the caret far left of the view
  ctl->get_HorizontalScrollPos(h);
  EXPECT_TRUE(inView(*line));
  EXPECT_EQ(line->Box()->CaretPlace().left, 0);

  AnnotationPtr made;
  ASSERT_EQ(ctl->CreateEditAnnotation(true, made), S_OK);
  auto lines = std::dynamic_pointer_cast<CEditAnnotation>(made);
  lines->put_AutoSize(true);
  lines->Show(1);
  lines->Move(h, 20, h + 10, 30);
  lines->Box()->SimulateText("one\ntwo\nthree\nfour\nfive\nsix");
  ctl->get_VerticalScrollPos(v);
  EXPECT_GT(v, 0);
  EXPECT_TRUE(inView(*lines));

  // Without AutoSize the box keeps its size and the view stays.
  const auto fixed = MakeEdit();
  fixed->Show(1);
  fixed->Move(h, v, h + 20, v + 10);
  int32_t h0 = 0, v0 = 0;
  ctl->get_HorizontalScrollPos(h0), ctl->get_VerticalScrollPos(v0);
  fixed->Box()->SimulateText("more text than the box can show at once");
  ctl->get_HorizontalScrollPos(h), ctl->get_VerticalScrollPos(v);
  EXPECT_EQ(h, h0);
  EXPECT_EQ(v, v0);
}

}  // namespace
}  // namespace Docuvant::testing
