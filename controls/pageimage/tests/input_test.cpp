// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/richtextparser.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "controls/pageimage/wordnavigation.h"
#include "platform/forms/buttons.h"

namespace Docuvant::testing {
namespace {

using zt::forms::MouseAction;

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kHome = 36, kEnd = 35,
              kPageUp = 33, kPageDown = 34, kTab = 9, kScrollLock = 145;

// Three lines:  1 2 3  /  4 5  /  6 7
const std::vector<WordBox> kLines = {
    {"w1", {0, 0, 10, 10}},   {"w2", {20, 0, 30, 10}}, {"w3", {40, 0, 50, 10}},
    {"w4", {5, 20, 15, 30}},  {"w5", {25, 20, 35, 30}},
    {"w6", {0, 40, 10, 50}},  {"w7", {20, 40, 30, 50}}};

struct Move {
  int key;
  int shift;
  int32_t from;
  int32_t to;
};

class Keys : public ControlTest, public ::testing::WithParamInterface<Move> {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(60, 60).get());
    OneToOne();
    ctl->SetOCRRTF(TextLayer(kLines));
  }
  int32_t Cursor() {
    int32_t c = 0;
    ctl->get_CursorPos(c);
    return c;
  }
};

TEST_P(Keys, MoveTheReadingCursor) {
  const Move m = GetParam();
  ctl->put_CursorPos(m.from);
  Win().SimulateKey(m.key, m.shift);
  EXPECT_EQ(Cursor(), m.to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(Move{kRight, 0, 7, 7}, Move{kLeft, 0, 1, 1}, Move{kRight, 0, 2, 3},
                      Move{kEnd, 2, 2, 7}, Move{kHome, 2, 6, 1}, Move{kHome, 0, 3, 1},
                      Move{kEnd, 0, 4, 5}, Move{kDown, 0, 2, 4}, Move{kDown, 0, 3, 5},
                      Move{kUp, 0, 5, 2}, Move{kUp, 0, 1, 1}, Move{kDown, 0, 7, 7},
                      Move{kUp, 0, -1, 1},
                      // Shift and Alt keep it where it is.
                      Move{kRight, 1, 2, 2}, Move{kRight, 4, 2, 2}));

TEST(WordNavigation, TablesLinesOfOnePixelAndPages) {
  CRichTextParser table;
  table.Parse(
      "{\\rtf1 \\trowd {\\*\\zndr 0,0,5,5}a1\\cell {\\*\\zndr 10,0,15,5}b1\\cell "
      "{\\*\\zndr 20,0,25,5}c1\\cell\\row \\trowd {\\*\\zndr 0,10,5,15}a2\\cell "
      "{\\*\\zndr 10,10,15,15}b2\\cell {\\*\\zndr 20,10,25,15}c2\\cell\\row }");
  ASSERT_EQ(table.GetWordCount(), 6);
  EXPECT_EQ(WordBelow(table, 3), 6);  // cell 3 of row 1 to cell 3 of row 2
  EXPECT_EQ(WordAbove(table, 6), 3);

  CRichTextParser skewed;
  skewed.Parse(TextLayer({{"a", {0, 0, 5, 5}}, {"b", {10, 1, 15, 6}}, {"c", {20, 1, 25, 6}}}));
  EXPECT_EQ(LineStartWord(skewed, 3), 2);  // tops that differ by one are another line

  std::vector<WordBox> column;
  for (int i = 0; i < 20; ++i) column.push_back({"l" + std::to_string(i), {0, i * 10, 8, i * 10 + 8}});
  CRichTextParser lines;
  lines.Parse(TextLayer(column));
  EXPECT_EQ(WordPageDown(lines, 1, 60), 7);   // the first line at or below 7/8 of 60
  EXPECT_EQ(WordPageUp(lines, 15, 60), 9);
  EXPECT_EQ(WordPageDown(lines, 18, 60), 20);  // past the end: the last line remembered
  EXPECT_EQ(ReadingOrder({0, 10, 5, 15}, {50, 12, 60, 20}, 3), -1);  // one line
  EXPECT_EQ(ReadingOrder({50, 12, 60, 20}, {0, 10, 5, 15}, 3), 1);
  EXPECT_EQ(ReadingOrder({0, 0, 5, 5}, {0, 30, 5, 35}, 3), -1);
}

using Input = Keys;

TEST_F(Input, ScrollLockScrollsAndLeavesTheCursor) {
  ctl->put_Zoom(400);
  ctl->put_CursorPos(2);
  // The lock is the keyboard's: pressed on, and off again at the end.
  ASSERT_FALSE(zt::forms::HostedControl::ScrollLockOn());
  Win().SimulateKey(kScrollLock);
  ASSERT_TRUE(zt::forms::HostedControl::ScrollLockOn());
  Win().SimulateKey(kDown);
  Win().SimulateKey(kScrollLock);
  EXPECT_FALSE(zt::forms::HostedControl::ScrollLockOn());
  int32_t v = 0;
  ctl->get_VerticalScrollPos(v);
  EXPECT_GT(v, 0);
  EXPECT_EQ(Cursor(), 2);
}

TEST_F(Input, ClicksPlaceTheCursorAndReportTheirButtons) {
  Click(22, 2);
  EXPECT_EQ(Cursor(), 2);
  // The word is brought into view first (its cursor reaches above the page).
  const std::vector<std::string> want = {"OriginChanged 0,0", "MouseDown 1 0 22,2",
                                         "MouseDownImage 1 0 22,2",
                                         "MouseUp 0 0 22,2", "MouseUpImage 0 0 22,2"};
  EXPECT_EQ(events->Take(), want);
  Win().SimulateMouse(MouseAction::RightDown, 41, 1, 2);
  Win().SimulateMouse(MouseAction::RightUp, 41, 1, 2);
  EXPECT_EQ(Cursor(), 3);
  const std::vector<std::string> right = {"OriginChanged 0,0", "MouseDown 2 2 41,1", "MouseDownImage 2 2 41,1",
                                          "MouseUp 2 2 41,1", "MouseUpImage 2 2 41,1"};
  EXPECT_EQ(events->Take(), right);
  Win().SimulateMouse(MouseAction::LeftDoubleClick, 3, 4);
  EXPECT_EQ(events->Count("DoubleClick 0 0 3,4"), 1);
  EXPECT_EQ(events->Count("DoubleClickImage"), 1);
}

TEST_F(Input, OverlappingBoxesGiveTheEarlierWord) {
  ctl->SetOCRRTF(TextLayer({{"a", {0, 0, 20, 10}}, {"b", {10, 0, 30, 10}}}));
  Click(15, 5);
  EXPECT_EQ(Cursor(), 1);
  int32_t hit = -1;
  ctl->HitType(20, 5, hit);  // right edges are outside
  EXPECT_EQ(hit, 1);
  ctl->HitType(30, 5, hit);
  EXPECT_EQ(hit, 0);
}

TEST_F(Input, HitTypeTestsTheTextLayersPoint) {
  ctl->put_PictureOriginalDPI(150);
  ctl->put_OCRDPI(300);
  ctl->SetOCRRTF(TextLayer({{"a", {200, 200, 210, 210}}}));
  int32_t hit = -1;
  ctl->HitType(100, 100, hit);
  EXPECT_EQ(hit, 1);
  ctl->HitType(99, 99, hit);
  EXPECT_EQ(hit, 0);
}

// With annotations of the fake kinds.
class InputAnnotations : public Keys {
 protected:
  InputAnnotations() { kinds = factory; }
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
};

TEST_F(InputAnnotations, TabGoesToTheNextAnnotationThenToTheForm) {
  AnnotationPtr a;
  ctl->CreateTextAnnotation(false, false, a);
  factory->made[0]->interactive = true;
  a->Move(22, 20, 30, 30);  // after word 2, before word 5
  Win().SimulateFocus(true);
  ctl->put_CursorPos(2);
  Win().SimulateKey(kTab);
  EXPECT_EQ(factory->made[0]->focused, 1);
  // From the annotation: on to the next word, or back to the one before.
  struct Step {
    int shift;
    int32_t word;
  } fromAnnotation[] = {{0, 5}, {1, 4}};
  for (const Step& step : fromAnnotation) {
    ctl->AnnotationGotFocus(*factory->made[0]);
    Win().SimulateKey(kTab, step.shift);
    EXPECT_EQ(Cursor(), step.word) << "shift " << step.shift;
    EXPECT_GE(factory->made[0]->killFocus, 1);
  }
  ctl->put_CursorPos(5);
  Win().SimulateKey(kTab, 1);  // back from word 5: the annotation before it
  EXPECT_EQ(factory->made[0]->focused, 2);
  // From the last word nothing is after: the focus stays without another tab stop.
  ctl->put_CursorPos(7);
  Win().SimulateKey(kTab);
  EXPECT_EQ(Cursor(), 7);
  // With one, Tab leaves the page and the cursor goes.
  form->Add<zt::forms::CommandButton>("cmdNext");
  Win().SimulateKey(kTab);
  EXPECT_EQ(Cursor(), -1);
}

TEST_F(Input, DragsOverThePageReportEnterMoveAndLeave) {
  zt::forms::DragData text;
  text.hasText = true;
  text.text = "words";
  Win().SimulateDrag(0, text, 5, 6, 1);
  Win().SimulateDrag(1, text, 7, 8, 1 | 4);
  Win().SimulateDrag(2, text, 0, 0, 0);
  const std::vector<std::string> want = {"OLEDragOver 0 1 0 5,6 words", "OLEDragOver 1 1 1 7,8 words",
                                         "OLEDragOver 2 0 0 0,0 words"};
  EXPECT_EQ(events->Take(), want);
  events->dropEffect = 2;
  Win().SimulateDrag(0, text, 5, 6, 1);
  EXPECT_EQ(Win().SimulateDrag(3, text, 9, 9, 8, 3), 2);  // the handler's effect goes back
  EXPECT_EQ(events->Count("OLEDragDrop 0 2 9,9 words"), 1);
  EXPECT_EQ(events->Count("OLEDragOver 2"), 0);
}

}  // namespace
}  // namespace Docuvant::testing
