// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/forms/keyfilter.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"
#include "platform/forms/windowshortcuts.h"

namespace zt::forms {
namespace {

// A frame with a shortcut (Ctrl+O) and a text box, and a filter that
// records every key it sees and swallows the keys of a list.
class KeyFilterTest : public ::testing::Test {
 protected:
  KeyFilterTest()
      : box(frame.Add<TextBox>("txtBox")),
        filter([this](int& key, int& shift) { return Seen("down", key, shift); },
               [this](int& key, int& shift) { return Seen("up", key, shift); }) {
    frame.Show();
    shortcuts.Pressed = [this](int key, int shift) {
      seen.push_back("shortcut " + std::to_string(key) + "/" + std::to_string(shift));
    };
    shortcuts.Set(79, 2, true);  // Ctrl+O
  }

  bool Seen(const char* what, int& key, int shift) {
    seen.push_back(std::string(what) + " " + std::to_string(key) + "/" + std::to_string(shift));
    if (key == zeroed) key = 0;
    for (int k : swallowed)
      if (k == key) return true;
    return false;
  }

  MdiForm frame{"frmFrame"};
  TextBox& box;
  WindowShortcuts shortcuts{frame};
  KeyFilter filter;
  std::vector<std::string> seen;
  std::vector<int> swallowed;
  int zeroed = -1;
};

TEST_F(KeyFilterTest, SeesEachKeyOnceBeforeTheShortcuts) {
  user::Keystroke(frame, 79, 2);  // passed on: the shortcut runs
  swallowed = {79};
  user::Keystroke(frame, 79, 2);  // swallowed: no shortcut, no press
  EXPECT_EQ(seen, (std::vector<std::string>{"down 79/2", "shortcut 79/2", "up 79/2", "down 79/2",
                                            "up 79/2"}));
}

// A key sent straight to the control travels up its parents: still one
// press and one release.  A swallowed key never reaches the box; a code
// set to 0 swallows it too.
TEST_F(KeyFilterTest, TheFocusedControlSeesOnlyWhatIsLetThrough) {
  box.SetText("abc");
  user::Focus(box);
  box.SetSelection(0, 1);
  user::Keystroke(frame, 46, 0);  // Del
  EXPECT_EQ(box.Text(), "bc");
  swallowed = {46};
  box.SetSelection(0, 1);
  user::PressKey(frame, 46, 0);
  EXPECT_EQ(box.Text(), "bc");
  swallowed.clear();
  zeroed = 46;
  user::Keystroke(frame, 46, 0);
  EXPECT_EQ(box.Text(), "bc");
  EXPECT_EQ(seen, (std::vector<std::string>{"down 46/0", "up 46/0", "down 46/0", "up 46/0",
                                            "down 46/0", "up 46/0"}));
}

TEST_F(KeyFilterTest, KeypadKeysAndPunctuationHaveTheirCodes) {
  user::Focus(box);
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    const char* seen;
  } cases[] = {
      {Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier, "down 109/2"},
      {Qt::Key_5, Qt::KeypadModifier, "down 101/0"},
      {Qt::Key_Plus, Qt::ShiftModifier | Qt::ControlModifier, "down 187/3"},
      {Qt::Key_BracketLeft, Qt::ControlModifier, "down 219/2"},
      {Qt::Key_BraceRight, Qt::ShiftModifier, "down 221/1"},
      {Qt::Key_Menu, Qt::NoModifier, "down 93/0"},
      // Shift with a digit or a punctuation key brings Qt the symbol on
      // it; the program still hears the key itself, with Shift, so a
      // zone's override text can hold "!" or ":".
      {Qt::Key_Exclam, Qt::ShiftModifier, "down 49/1"},
      {Qt::Key_At, Qt::ShiftModifier, "down 50/1"},
      {Qt::Key_Asterisk, Qt::ShiftModifier, "down 56/1"},
      {Qt::Key_ParenRight, Qt::ShiftModifier, "down 48/1"},
      {Qt::Key_Colon, Qt::ShiftModifier, "down 186/1"},
      {Qt::Key_Semicolon, Qt::NoModifier, "down 186/0"},
      {Qt::Key_Period, Qt::NoModifier, "down 190/0"},
      {Qt::Key_Question, Qt::ShiftModifier, "down 191/1"},
      {Qt::Key_Bar, Qt::ShiftModifier, "down 220/1"},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, "down 222/1"},
      {Qt::Key_Asterisk, Qt::KeypadModifier, "down 106/0"},
  };
  for (const Case& c : cases) {
    seen.clear();
    QKeyEvent press(QEvent::KeyPress, c.qtKey, c.mods);
    QApplication::sendEvent(target, &press);
    ASSERT_EQ(seen.size(), 1u) << c.seen;
    EXPECT_EQ(seen[0], c.seen);
  }
}


// Ctrl+Tab between the documents is the keyboard layer's to decide (it
// refuses to leave some): made before the frame, as the program makes it,
// the filter still hears the press, and the frame's area does not move to
// the other child by itself when Ctrl is let go.
TEST(KeyFilterOrderTest, CtrlTabInAnMdiChildIsTheFiltersToDecide) {
  std::vector<std::string> seen;
  KeyFilter filter(
      [&seen](int& key, int& shift) {
        seen.push_back("down " + std::to_string(key) + "/" + std::to_string(shift));
        return true;
      },
      [](int&, int&) { return false; });
  MdiForm frame{"frmMDI"};
  frame.Resize(9000, 6000);
  frame.Show();
  Form a{"frmA"}, b{"frmB"};
  TextBox& box = b.Add<TextBox>("txtBox");
  a.ShowAsMdiChild(frame);
  b.ShowAsMdiChild(frame);
  user::Focus(box);
  ASSERT_EQ(frame.ActiveChild(), &b);
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(target, &release);
  QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(target, &ctrlUp);
  EXPECT_EQ(seen, std::vector<std::string>{"down 9/2"});
  EXPECT_EQ(frame.ActiveChild(), &b);
}

}  // namespace
}  // namespace zt::forms
