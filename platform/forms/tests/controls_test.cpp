// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/testing/uiloop.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/form_p.h"
#include "platform/forms/lists.h"
#include "platform/forms/listview.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/timer.h"
#include "platform/forms/treeview.h"
#include "platform/forms/userinput.h"

namespace zt::forms {
namespace {

// Setting a value from code fires the same event as the user's change,
// once per change, and not when nothing changes.
TEST(ControlsTest, CodeChangesFireClickOrChange) {
  Form f("frmTest");
  auto& chk = f.Add<CheckBox>("chk");
  auto& opt1 = f.Add<OptionButton>("opt1");
  auto& opt2 = f.Add<OptionButton>("opt2");
  auto& txt = f.Add<TextBox>("txt");
  auto& combo = f.Add<ComboBox>("combo", nullptr, ComboStyle::DropDownList);
  auto& list = f.Add<ListBox>("lst");
  std::vector<std::string> fired;
  chk.Click = [&] { fired.push_back("chk " + std::to_string(chk.Value())); };
  opt1.Click = [&] { fired.push_back("opt1"); };
  opt2.Click = [&] { fired.push_back("opt2"); };
  txt.Change = [&] { fired.push_back("txt " + txt.Text()); };
  combo.Click = [&] { fired.push_back("combo " + combo.Text()); };
  list.Click = [&] { fired.push_back("lst " + list.Text()); };
  combo.AddItem("Disabled");
  combo.AddItem("Enabled");
  list.AddItem("a");
  list.AddItem("b");
  EXPECT_TRUE(fired.empty());  // adding items fires nothing

  chk.SetValue(1);
  chk.SetValue(1);
  opt1.SetValue(true);
  opt2.SetValue(true);
  txt.SetText("x");
  txt.SetText("x");
  combo.SetListIndex(1);
  combo.SetListIndex(1);
  list.SetListIndex(0);
  chk.SetValue(0);
  const std::vector<std::string> want = {"chk 1", "opt1", "opt2", "txt x", "combo Enabled",
                                         "lst a", "chk 0"};
  EXPECT_EQ(fired, want);
  EXPECT_FALSE(opt1.Value());
}

// Option buttons are exclusive within their own container only: a frame
// inside a frame holds a group of its own.  Code may clear the checked one.
TEST(ControlsTest, OptionButtonsAreExclusivePerContainer) {
  Form f("frmTest");
  auto& outer = f.Add<Frame>("outer");
  auto& inner = f.Add<Frame>("inner", &outer);
  OptionButton* a[3];
  OptionButton* b[2];
  for (int i = 0; i < 3; ++i) a[i] = &f.Add<OptionButton>("a" + std::to_string(i), &outer);
  for (int i = 0; i < 2; ++i) b[i] = &f.Add<OptionButton>("b" + std::to_string(i), &inner);
  a[1]->SetValue(true);
  b[0]->SetValue(true);
  a[2]->SetValue(true);
  EXPECT_FALSE(a[1]->Value());
  EXPECT_TRUE(a[2]->Value());
  EXPECT_TRUE(b[0]->Value());
  b[1]->SetValue(true);
  EXPECT_FALSE(b[0]->Value());
  EXPECT_TRUE(a[2]->Value());
  a[2]->SetValue(false);
  EXPECT_FALSE(a[0]->Value() || a[1]->Value() || a[2]->Value());
  user::Press(*a[0]);
  user::Press(*a[0]);  // a second click leaves it set
  EXPECT_TRUE(a[0]->Value());
}

TEST(ControlsTest, SortedComboAndBadIndex) {
  Form f("frmTest");
  auto& combo = f.Add<ComboBox>("txtUserName", nullptr, ComboStyle::DropDownCombo, true);
  for (const char* name : {"TOM", "anna", "Bert"}) combo.AddItem(name);
  EXPECT_EQ(combo.List(0), "anna");
  EXPECT_EQ(combo.List(1), "Bert");
  EXPECT_EQ(combo.List(2), "TOM");
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.ListIndex(), -1);
  try {
    combo.SetListIndex(3);
    FAIL() << "no error";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 380);
  }
  combo.SetText("  bert ");
  combo.SetSelection(0, 3);
  EXPECT_EQ(combo.SelStart(), 0u);
  EXPECT_EQ(combo.SelLength(), 3u);
}

TEST(ControlsTest, UserActionsReachOnlyEnabledControls) {
  Form f("frmTest");
  auto& cmd = f.Add<CommandButton>("cmd");
  auto& chk = f.Add<CheckBox>("chk");
  auto& combo = f.Add<ComboBox>("combo");
  int clicks = 0;
  cmd.Click = [&] { ++clicks; };
  f.Show();
  EXPECT_TRUE(user::Press(cmd));
  cmd.SetEnabled(false);
  EXPECT_FALSE(user::Press(cmd));
  cmd.SetValue(true);  // pressed from code, as the original allowed
  EXPECT_EQ(clicks, 2);
  user::Press(chk);
  EXPECT_EQ(chk.Value(), 1);
  std::vector<std::string> changes;
  combo.Change = [&] { changes.push_back(combo.Text()); };
  user::Type(combo, "ab");
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
  f.Hide();
}

// Opening a combo box's list takes the keyboard focus into the popup; the
// box has not lost it (its LostFocus applies what it holds).
TEST(ControlsTest, APopupMovesNoFocusBetweenControls) {
  Form f("frmTest");
  auto& combo = f.Add<ComboBox>("combo", nullptr, ComboStyle::DropDownCombo);
  int lost = 0, got = 0;
  combo.LostFocus = [&] { ++lost; };
  combo.GotFocus = [&] { ++got; };
  f.Show();
  QWidget* w = combo.Internals().widget;
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::TabFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(w, &out);
    QFocusEvent in(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(w, &in);
  }
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(got, 1);
  f.Hide();
}

// Choosing an item from a combo box's list is a click, once, whether it
// changes the item or chooses the current one again.
TEST(ControlsTest, ChoosingFromAComboListClicksOnce) {
  Form f("frmTest");
  auto& combo = f.Add<ComboBox>("comboZoom", nullptr, ComboStyle::DropDownCombo);
  for (const char* item : {"Height", "Width", "100%"}) combo.AddItem(item);
  int clicks = 0;
  combo.Click = [&] { ++clicks; };
  auto* box = qobject_cast<QComboBox*>(combo.Internals().widget);
  ASSERT_NE(box, nullptr);
  auto choose = [&](int index) {  // what the list does on a choice
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::processEvents();
  };
  const int before = clicks;
  choose(1);
  EXPECT_EQ(clicks, before + 1);
  choose(1);
  EXPECT_EQ(clicks, before + 2);
  combo.SetListIndex(0);  // from code: a click, as before
  EXPECT_EQ(clicks, before + 3);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);  // the user opens the list
  QCoreApplication::sendEvent(box, &press);
  choose(0);  // and chooses the item code had set
  EXPECT_EQ(clicks, before + 4);
}

TEST(ControlsTest, FrameMouseUpOnlyOverTheFrameItself) {
  Form f("frmTest");
  f.Resize(6000, 4000);
  auto& frame = f.Add<Frame>("fraHolder");
  frame.Move(0, 0, 6000, 3000);
  auto& button = f.Add<CommandButton>("cmdInside", &frame);
  button.Move(0, 0, 1500, 600);
  f.Show();
  std::vector<int> ups;
  frame.MouseUp = [&](int b) { ups.push_back(b); };
  QWidget* box = frame.Internals().widget.data();
  auto release = [&](QPoint at, Qt::MouseButton b) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), box->mapToGlobal(QPointF(at)), b, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(box, &e);
  };
  const QWidget* inside = button.Internals().widget.data();
  release(inside->geometry().center(), Qt::RightButton);
  EXPECT_TRUE(ups.empty());
  release(QPoint(box->width() - 5, box->height() - 5), Qt::RightButton);
  release(QPoint(box->width() - 5, box->height() - 5), Qt::LeftButton);
  EXPECT_EQ(ups, (std::vector<int>{2, 1}));
}

// A control made later can take its place among those made before it:
// it overlaps the controls made after that one, as if made with them.
TEST(ControlsTest, AControlStacksUnderASibling) {
  Form f("frmStack");
  auto& first = f.Add<Label>("lblFirst");
  auto& second = f.Add<Label>("lblSecond");
  auto& late = f.Add<Label>("lblLate");
  late.StackUnder(second);
  const QObjectList& order = first.Internals().widget->parentWidget()->children();  // bottom to top
  auto at = [&](Control& c) { return order.indexOf(c.Internals().widget.data()); };
  EXPECT_LT(at(first), at(late));
  EXPECT_LT(at(late), at(second));
}

// A borderless frame's back colour fills it (a colour sample is one),
// and a new colour replaces the old.
TEST(ControlsTest, ABorderlessFrameShowsItsBackColour) {
  Form f("frmTest");
  f.Resize(6000, 4000);
  auto& frame = f.Add<Frame>("fraSample");
  frame.Move(120, 120, 3000, 1500);
  frame.SetBorderStyle(0);
  f.Show();
  QWidget* box = frame.Internals().widget.data();
  for (const auto& [colour, seen] : {std::pair{0x0000FFu, QColor(255, 0, 0)}, std::pair{0x00FF00u, QColor(0, 255, 0)}}) {
    frame.SetBackColor(colour);  // red in the low byte
    // As the window shows it: a widget's own grab paints its palette anyway.
    QWidget* window = box->window();
    const QImage shot = window->grab().toImage();
    const QPoint centre = box->mapTo(window, box->rect().center());
    EXPECT_EQ(shot.pixelColor(centre), seen) << std::hex << colour;
  }
}

TEST(ControlsTest, TreeViewNodesAndClicks) {
  Form f("frmTest");
  auto& tree = f.Add<TreeView>("tvCategories");
  std::vector<int> clicks;
  tree.NodeClick = [&](int i) { clicks.push_back(i); };
  EXPECT_EQ(tree.AddNode("reading", "Reading"), 1);
  EXPECT_EQ(tree.AddNode("writing", "Writing"), 2);
  tree.SelectNode(2);
  EXPECT_EQ(tree.SelectedIndex(), 2);
  EXPECT_TRUE(clicks.empty());
  user::ClickNode(tree, 1);
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(tree.NodeKey(1), "reading");
  EXPECT_EQ(tree.NodeText(3), "");
}

// Rows, sub-items and columns; only the user's choice is an ItemClick, and
// every click of a row is one, after the MouseDown of its press.
TEST(ControlsTest, ListViewRowsAndClicks) {
  Form f("frmTest");
  auto& view = f.Add<ListView>("lvPending");
  view.Move(0, 0, 4000, 2000);
  view.AddColumn("Queued", "QD", 900);
  view.AddColumn("At", "QT", 900);
  std::vector<std::string> fired;
  view.ItemClick = [&](int i) { fired.push_back("click " + std::to_string(i)); };
  view.MouseDown = [&](int button, int) { fired.push_back("down " + std::to_string(button)); };
  EXPECT_EQ(view.AddItem("01/02/2025"), 1);
  EXPECT_EQ(view.AddItem("<None>"), 2);
  view.SetSubItem(1, 1, "10:00:00");
  EXPECT_EQ(view.SubItem(1, 1), "10:00:00");
  EXPECT_EQ(view.ItemText(2), "<None>");
  EXPECT_EQ(view.ItemText(3), "");
  EXPECT_EQ(view.ColumnKey(2), "QT");
  EXPECT_THROW(view.SetSubItem(1, 2, "x"), zt::Error);  // no third column

  f.Show();
  user::Focus(view);  // the focus makes a row current without choosing it
  EXPECT_TRUE(fired.empty());
  view.SelectItem(2);
  EXPECT_EQ(view.SelectedIndex(), 2);
  user::PressKey(f, 38);  // Up: a choice by keys
  EXPECT_EQ(fired, std::vector<std::string>{"click 1"});
  fired.clear();
  user::ClickItem(view, 1);
  user::ClickItem(view, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"down 1", "click 1", "down 1", "click 1"}));
  EXPECT_EQ(view.SelectedIndex(), 1);
  view.RemoveItem(1);
  EXPECT_EQ(view.ListCount(), 1);
  view.Clear();
  EXPECT_EQ(view.SelectedIndex(), 0);
}

// Enter and Escape in a label being edited end the edit (keeping or
// dropping the text) and go no further: the dialog's default and cancel
// buttons stay unpressed, as a renamed list must not close its dialog.
TEST(ControlsTest, ListViewLabelEditKeepsEnterAndEscape) {
  struct Case {
    int key;
    std::vector<std::string> fired;
    const char* label;
  } cases[] = {
      {13, {"edit 1 Sky"}, "Sky"},
      {27, {}, "Weather"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Form f("frmTest");
    f.Resize(5000, 3000);
    auto& view = f.Add<ListView>("vocabLists");
    view.Move(0, 0, 4000, 2000);
    view.AddColumn("List", "", 3000);
    view.SetLabelEdit(true);
    view.AddItem("Weather");
    auto& ok = f.Add<CommandButton>("OKButton");
    ok.SetDefault(true);
    auto& cancel = f.Add<CommandButton>("CancelButton");
    cancel.SetCancel(true);
    std::vector<std::string> fired;
    view.AfterLabelEdit = [&](int i, const std::string& text) {
      fired.push_back("edit " + std::to_string(i) + " " + text);
      return true;
    };
    ok.Click = [&] { fired.push_back("OK"); };
    cancel.Click = [&] { fired.push_back("Cancel"); };
    f.Show();
    view.SelectItem(1);
    view.StartLabelEdit(1);
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, view.Internals().widget.data());  // the label's edit box has the keys
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText("Sky");
    user::PressKeyAtFocus(c.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(view.ItemText(1), c.label);
  }
}

// While AfterLabelEdit decides, the row still shows the label it had, as
// the handler finds its own record by it; the typed one goes in only when
// the handler keeps it.
TEST(ControlsTest, ListViewAfterLabelEditSeesTheOldLabel) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Form f("frmTest");
    auto& view = f.Add<ListView>("vocabLists");
    view.Move(0, 0, 4000, 2000);
    view.AddColumn("List", "", 3000);
    view.SetLabelEdit(true);
    view.AddItem("Weather");
    std::string seen;
    view.AfterLabelEdit = [&](int i, const std::string& text) {
      seen = view.ItemText(i) + " -> " + text;
      return keep;
    };
    f.Show();
    view.SelectItem(1);
    view.StartLabelEdit(1);
    QCoreApplication::processEvents();
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    line->setText("Sky");
    user::PressKeyAtFocus(13);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "Weather -> Sky");
    EXPECT_EQ(view.ItemText(1), keep ? "Sky" : "Weather");
  }
}

TEST(ControlsTest, TimerRunsOnTheUiLoopClock) {
  ManualClock clock;
  EventLoop loop(&clock);
  zt::testing::ScopedUiLoop ui(&loop);
  {
    Form f("frmTest");
    auto& tmr = f.Add<Timer>("tmrPoll");
    int ticks = 0;
    tmr.Tick = [&] { ++ticks; };
    tmr.SetInterval(5000);
    loop.AdvanceTime(14999);
    EXPECT_EQ(ticks, 2);
    tmr.SetEnabled(false);
    loop.AdvanceTime(10000);
    EXPECT_EQ(ticks, 2);
  }
  loop.AdvanceTime(10000);  // the form's timer went with it
}

TEST(ControlsTest, FontsAndMultiLineText) {
  Form f("frmTest");
  f.SetFont({"Times New Roman", 14.25});
  auto& lbl = f.Add<Label>("lbl");
  EXPECT_EQ(lbl.GetFont().name, "Times New Roman");
  EXPECT_DOUBLE_EQ(lbl.GetFont().size, 14.25);
  lbl.SetFontBold(true);
  EXPECT_TRUE(lbl.GetFont().bold);
  auto& txt = f.Add<TextBox>("txt", nullptr, true);
  txt.SetText("one\r\n\r\ntwo");
  EXPECT_EQ(txt.Text(), "one\r\n\r\ntwo");
  txt.SetLocked(true);
  EXPECT_TRUE(txt.Locked());
}

// A label's access key leads to the next control that takes the focus,
// past labels and disabled ones' siblings; "&&" is no access key.
TEST(ControlsTest, AccessKeyOfALabelLeadsToTheNextControl) {
  Form f("frmTest");
  auto& word = f.Add<Label>("lblWord");
  word.SetCaption("&Word to be Spoken:");
  auto& note = f.Add<Label>("lblNote");
  note.SetCaption("Tom && Jerry");
  auto& txt = f.Add<TextBox>("txtWord");
  auto& plain = f.Add<Label>("lblPlain");
  plain.SetCaption("Plain");
  f.Show();
  auto buddy = [](Label& l) { return static_cast<QLabel*>(l.Internals().widget.data())->buddy(); };
  EXPECT_EQ(buddy(word), txt.Internals().widget.data());
  EXPECT_EQ(buddy(note), nullptr);
  EXPECT_EQ(buddy(plain), nullptr);
  EXPECT_EQ(word.Caption(), "&Word to be Spoken:");
  f.Hide();
}

}  // namespace
}  // namespace zt::forms
