// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/forms/menus_p.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/toolbar.h"
#include "platform/forms/userinput.h"
#include "platform/forms/windowshortcuts.h"
#include "platform/testing/testroots.h"

namespace zt::forms {
namespace {

// A frame with a menu bar "&File" opening a menu of three commands, a
// separator and a sub-menu; everything the user does is recorded.
class MenuFixture : public ::testing::Test {
 protected:
  // Builds the menus from the inside out and hooks the recorders before the frame is shown, so a
  // test starts with handlers in place. The entries are handed over as pointers to the fixture's
  // own members, which the menus refer to and the tests keep changing afterwards.
  MenuFixture() : bar(frame) {
    frame.Resize(6000, 4500);
    file.SetCaption("&File");
    file.SetSubMenu(&fileMenu);
    open.SetCaption("&Open...");
    open.SetShortcutText("Ctrl+O");
    save.SetCaption("&Save");
    close.SetCaption("&Close");
    sep.SetSeparator(true);
    recent.SetCaption("Recen&t Files");
    recent.SetSubMenu(&recentMenu);
    first.SetCaption("&1 a.znd");
    recentMenu.SetEntries({&first});
    fileMenu.SetEntries({&open, &save, &sep, &close, &recent});
    bar.SetEntries({&file});
    // The bar entry and the separator get no recorders, so neither can appear in `seen`. The
    // "file" in "open file" comes from the menu list below, not from the action.
    for (const auto& [action, name] : std::vector<std::pair<MenuAction*, std::string>>{
             {&open, "open"}, {&save, "save"}, {&close, "close"}, {&recent, "recent"}, {&first, "first"}}) {
      // Copied by name: a structured binding itself is not captured (clang 14).
      action->Chosen = [this, name = name] { seen.push_back("chose " + name); };
      action->Highlighted = [this, name = name] { seen.push_back("highlight " + name); };
    }
    for (const auto& [menu, name] : std::vector<std::pair<Menu*, std::string>>{{&fileMenu, "file"},
                                                                        {&recentMenu, "recent"}}) {
      menu->Opening = [this, name = name] { seen.push_back("open " + name); };
      menu->Closed = [this, name = name] { seen.push_back("closed " + name); };
    }
    frame.Show();
  }
  // Closing here, in the destructor body, matters: the handlers capture `this` and append to
  // `seen`, and members are still alive until the body ends.
  ~MenuFixture() override { user::CloseMenus(); }

  // The frame is declared before the bar because the bar's constructor takes it; members are built
  // in this order and destroyed in reverse.
  MdiForm frame{"frmFrame"};
  MenuBar bar;
  // These titles are what PopupScript::Shown() reports, as "File Menu" in the pop-up tests below.
  Menu fileMenu{"File Menu"}, recentMenu{"Recent Menu"};
  MenuAction file, open, save, close, sep, recent, first;
  std::vector<std::string> seen;
};

TEST_F(MenuFixture, ChoosingRunsOnlyShownEnabledEntries) {
  ASSERT_TRUE(user::OpenMenu(bar, file));
  EXPECT_TRUE(fileMenu.IsOpen());
  save.SetEnabled(false);
  close.SetVisible(false);
  save.SetCheckMark(true);
  // This leaves the highlight on save, so the failed choice that follows adds no second "highlight
  // save" to the record.
  EXPECT_TRUE(user::Highlight(fileMenu, save));   // disabled entries are highlighted
  EXPECT_TRUE(user::Choose(fileMenu, save) == false);
  EXPECT_FALSE(user::Highlight(fileMenu, close));  // hidden
  EXPECT_FALSE(user::Choose(fileMenu, sep));
  EXPECT_TRUE(fileMenu.IsOpen());
  // Choosing moves onto the entry first, then closes the menu, then runs the handler. That is why
  // "closed file" stands before "chose open" in the expected list.
  EXPECT_TRUE(user::Choose(fileMenu, open));
  EXPECT_FALSE(fileMenu.IsOpen());
  // Each entry is named once as the user moves onto it.
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "highlight save", "highlight open",
                                            "closed file", "chose open"}));
  EXPECT_TRUE(save.CheckMark());
}

TEST_F(MenuFixture, ChoosingNeverTogglesTheCheckMark) {
  // One entry starts checked and the other unchecked, so a toggle in either direction would show.
  // A successful choice closes the menu, hence the second OpenMenu.
  open.SetCheckMark(true);
  save.SetCheckMark(false);
  ASSERT_TRUE(user::OpenMenu(bar, file));
  EXPECT_TRUE(user::Choose(fileMenu, open));
  ASSERT_TRUE(user::OpenMenu(bar, file));
  EXPECT_TRUE(user::Choose(fileMenu, save));
  EXPECT_TRUE(open.CheckMark());
  EXPECT_FALSE(save.CheckMark());
}

// What the opening handler changes is in the menu it opens.
TEST_F(MenuFixture, OpeningHandlerChangesShowAtOnce) {
  close.SetVisible(false);
  MenuAction extra;
  extra.SetCaption("E&xtra");
  extra.Chosen = [this] { seen.push_back("chose extra"); };
  // This assignment replaces the fixture's recorder, so the handler writes "open file" itself. It
  // both reveals a hidden entry and replaces the list, and the steps below need each change to be
  // in the menu that is already opening.
  fileMenu.Opening = [&] {
    seen.push_back("open file");
    close.SetVisible(true);
    fileMenu.SetEntries({&open, &save, &sep, &close, &recent, &extra});
  };
  ASSERT_TRUE(user::OpenMenu(bar, file));
  EXPECT_TRUE(user::Highlight(fileMenu, close));
  EXPECT_TRUE(user::Choose(fileMenu, extra));
  EXPECT_EQ(seen.back(), "chose extra");
}

TEST_F(MenuFixture, SubMenusPairTheirEvents) {
  ASSERT_TRUE(user::OpenMenu(bar, file));
  ASSERT_TRUE(user::Choose(fileMenu, recent));  // opens the sub-menu, chooses nothing
  EXPECT_TRUE(recentMenu.IsOpen());
  EXPECT_TRUE(user::Choose(recentMenu, first));
  EXPECT_FALSE(recentMenu.IsOpen());
  EXPECT_FALSE(fileMenu.IsOpen());
  // A second round that ends without a choice. The menu must report one close for Escape and
  // CloseMenus together, not one for each.
  ASSERT_TRUE(user::OpenMenu(bar, file));
  user::Escape();
  user::CloseMenus();
  int opens = 0, closes = 0;
  for (const std::string& s : seen) {
    // rfind with position 0 is a prefix test, and its bool adds 0 or 1. The trailing space keeps
    // the match to the menu events. Opens come to 3: file and recent in the first round, file
    // again in the second; the closes must match.
    opens += s.rfind("open ", 0) == 0;
    closes += s.rfind("closed ", 0) == 0;
  }
  EXPECT_EQ(opens, 3);
  EXPECT_EQ(closes, 3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "chose first"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "chose recent"), 0);
}

// An entry listed twice shows in both places; either place chooses it.
TEST_F(MenuFixture, EntryListedTwice) {
  fileMenu.SetEntries({&sep, &open, &sep, &save, &open});
  ASSERT_TRUE(user::OpenMenu(bar, file));
  // Caption and enabled state are changed while the menu is open. The same Choose call fails while
  // the entry is disabled and succeeds once it is enabled again, without reopening the menu.
  open.SetCaption("&Open again");
  open.SetEnabled(false);
  EXPECT_FALSE(user::Choose(fileMenu, open, 2));
  open.SetEnabled(true);
  EXPECT_TRUE(user::Choose(fileMenu, open, 2));
  EXPECT_FALSE(user::OpenMenu(bar, open));  // not on the bar
  EXPECT_EQ(seen.back(), "chose open");
  // The list keeps its repeats: five places for three different actions.
  EXPECT_EQ(fileMenu.Entries().size(), 5u);
}

TEST_F(MenuFixture, MenuGoingAwayWhileOpenStillCloses) {
  auto menu = std::make_unique<Menu>("Temporary");
  int opened = 0, closed = 0;
  menu->Opening = [&] { ++opened; };
  menu->Closed = [&] { ++closed; };
  // The entry `first` is also listed in recentMenu; an action can belong to more than one menu.
  menu->SetEntries({&first});
  recent.SetSubMenu(menu.get());
  ASSERT_TRUE(user::OpenMenu(bar, file));
  ASSERT_TRUE(user::Choose(fileMenu, recent));
  EXPECT_EQ(opened, 1);
  // Destroying the open menu must still run its Closed handler and clear the pointer held by
  // `recent`. The reset also has to come before the end of the test, since the handlers refer to
  // counters that are declared after the menu and so go first.
  menu.reset();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(recent.SubMenu(), nullptr);
}

TEST_F(MenuFixture, WindowSwitchClosesTheMenu) {
  ASSERT_TRUE(user::OpenMenu(bar, file));
  Form other("frmOther");
  other.Show();
  other.Activate();
  // The switch of windows is worked through as events, so they are run before the menu is checked.
  Runtime::DoEvents();
  EXPECT_FALSE(fileMenu.IsOpen());
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "closed file"}));
}

TEST_F(MenuFixture, PopUpReturnsAfterTheChosenClick) {
  PopupScript script;
  // The answer is queued beforehand because PopUpAtMouse does not return until the menu has
  // closed. By then "chose save" is already recorded.
  script.OnPopUp([&](Menu& m) { EXPECT_TRUE(user::Choose(m, save)); });
  fileMenu.PopUpAtMouse();
  EXPECT_FALSE(fileMenu.IsOpen());
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "highlight save", "closed file", "chose save"}));
  // Dismissed without a choice.
  seen.clear();
  // The queue is empty now, so the script dismisses the menu and nothing is highlighted or chosen.
  fileMenu.PopUpAtMouse();
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "closed file"}));
  // Nothing shown: it closes at once, and the opening handler still ran.
  seen.clear();
  // The separator stays visible, yet a menu left with a separator alone counts as having nothing
  // to show.
  for (MenuAction* a : {&open, &save, &close, &recent}) a->SetVisible(false);
  script.OnPopUp([&](Menu&) { seen.push_back("shown"); });
  fileMenu.PopUpAtMouse();
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "closed file"}));
  // The queued action was not used up, since no menu appeared for it. For the same reason Shown()
  // has two titles after three pop-ups.
  EXPECT_EQ(script.PendingActions(), 1);
  EXPECT_EQ(script.Shown(), (std::vector<std::string>{"File Menu", "File Menu"}));
}

// As with dialogs, one pop-up script at a time; the next starts empty.
TEST_F(MenuFixture, OnePopUpScriptAtATime) {
  {
    PopupScript running;
    running.OnPopUp([&](Menu& m) { EXPECT_TRUE(user::Choose(m, save)); });
    // The refused constructor must leave the running script untouched: the answer queued above
    // still serves the next pop-up.
    EXPECT_THROW(PopupScript another, zt::Error);
    fileMenu.PopUpAtMouse();
    EXPECT_EQ(running.Shown(), (std::vector<std::string>{"File Menu"}));
    // Left in the queue on purpose when the script goes out of scope. If it leaked into the next
    // script, the pop-up below would run it and fail the test.
    running.OnPopUp([&](Menu&) { ADD_FAILURE() << "a script that has gone answered"; });
  }
  PopupScript next;
  EXPECT_EQ(next.PendingActions(), 0);
  seen.clear();
  fileMenu.PopUpAtMouse();
  EXPECT_EQ(seen, (std::vector<std::string>{"open file", "closed file"}));
  EXPECT_EQ(next.Shown(), (std::vector<std::string>{"File Menu"}));
}

TEST_F(MenuFixture, BarHidesAndTakesRightClicks) {
  EXPECT_GT(bar.Height(), 0);
  std::vector<std::string> clicks;
  // Records "1" when both coordinates are positive, so the test does not depend on the exact spot
  // clicked.
  bar.RightClick = [&](int32_t x, int32_t y) { clicks.push_back(std::to_string(x > 0 && y > 0)); };
  user::RightClick(bar);
  bar.SetVisible(false);
  EXPECT_EQ(bar.Height(), 0);
  EXPECT_FALSE(user::OpenMenu(bar, file));
  bar.SetVisible(true);
  EXPECT_TRUE(user::OpenMenu(bar, file));
  EXPECT_EQ(clicks, (std::vector<std::string>{"1"}));
}

// The window's keys come before the focused control's, and only while
// enabled; a text box keeps its editing keys.
TEST(WindowShortcutsTest, WindowTakesEnabledKeys) {
  MdiForm frame("frmFrame");
  auto& box = frame.Add<TextBox>("txtBox");
  frame.Show();
  WindowShortcuts keys(frame);
  std::vector<std::string> pressed;
  keys.Pressed = [&](int code, int shift) {
    pressed.push_back(std::to_string(code) + "/" + std::to_string(shift));
  };
  // Keys are given as a key code and a shift state, where 2 is Ctrl and 0 is no modifier.
  keys.Set(79, 2, true);    // Ctrl+O
  keys.Set(114, 0, false);  // F3, not taken now
  keys.Set(46, 0, true);    // Del
  user::Keystroke(frame, 79, 2);
  user::Keystroke(frame, 114, 0);
  // Setting the same key again changes its enabled state. Of the two F3 strokes, just the second
  // is recorded.
  keys.Set(114, 0, true);
  EXPECT_TRUE(keys.Enabled(114, 0));
  user::Keystroke(frame, 114, 0);
  box.SetText("abc");
  box.SetSelection(0, 1);
  user::Focus(box);
  // Del is enabled for the window, but the focused box takes it: "abc" with its first character
  // selected becomes "bc", and no "46/0" is recorded.
  user::Keystroke(frame, 46, 0);  // the box deletes
  EXPECT_EQ(box.Text(), "bc");
  keys.Remove(79, 2);
  user::Keystroke(frame, 79, 2);
  EXPECT_EQ(pressed, (std::vector<std::string>{"79/2", "114/0"}));
}

// Ctrl with D, E, U or Y is a command's key even in a text box, whose
// platform may read them as editing keys (end of line, redo, ...): the
// window's shortcut gets the press, and without one the box ignores it.
TEST(WindowShortcutsTest, ATextBoxLeavesTheProgramsKeysToTheWindow) {
  MdiForm frame("frmFrame");
  auto& box = frame.Add<TextBox>("txtBox");
  frame.Show();
  WindowShortcuts keys(frame);
  std::vector<int> pressed;
  keys.Pressed = [&](int code, int) { pressed.push_back(code); };
  user::Focus(box);
  for (const int code : {68, 69, 85, 89}) {  // D, E, U, Y
    SCOPED_TRACE(code);
    for (const bool shortcut : {true, false}) {
      pressed.clear();
      box.SetText("abcdef");
      box.SetSelection(1, 0);
      if (shortcut) keys.Set(code, 2, true);
      else keys.Remove(code, 2);
      user::Keystroke(frame, code, 2);
      EXPECT_EQ(pressed, shortcut ? std::vector<int>{code} : std::vector<int>{});
      EXPECT_EQ(box.Text(), "abcdef");
      EXPECT_EQ(box.SelStart(), 1u);
    }
  }
}

TEST(ToolBarTest, ButtonsByKeyAndTheirEvents) {
  Form form("frmBar");
  auto& bar = form.Add<ToolBar>("tlbReading");
  bar.AddButton("tlbReadBack", "Back");
  bar.AddButton("tlbSep", "", ButtonStyle::Separator);
  ToolButton& check = bar.AddButton("tlbSilentReading", "Silent", ButtonStyle::Check);
  form.Show();
  std::vector<std::string> seen;
  bar.ButtonClick = [&](ToolButton& b) { seen.push_back(b.Key() + " " + std::to_string(b.Value())); };
  bar.MouseUp = [&](int button, int, int32_t, int32_t) { seen.push_back("up " + std::to_string(button)); };
  // Keys are looked up without regard to case, and ButtonAt counts from 1. The separator counts as
  // a button too, which makes 3.
  EXPECT_EQ(bar.Button("TLBREADBACK"), &bar.ButtonAt(1));
  EXPECT_EQ(bar.Button("tlbNone"), nullptr);
  EXPECT_EQ(bar.ButtonCount(), 3);
  check.SetValue(1);  // from code: no click
  EXPECT_TRUE(user::Press(bar, "tlbReadBack"));
  // The value was set to 1 from code, so this press turns it back to 0. The click handler runs
  // after the toggle and records "tlbSilentReading 0".
  EXPECT_TRUE(user::Press(bar, "tlbSilentReading"));  // toggles its own value
  bar.Button("tlbReadBack")->SetEnabled(false);
  EXPECT_FALSE(user::Press(bar, "tlbReadBack"));
  // Disabling stops the click but not MouseUp, which reports button 2 for a right click, on a
  // button or on the bar itself.
  user::RightClick(bar, "tlbReadBack");
  user::RightClick(bar);
  EXPECT_EQ(seen, (std::vector<std::string>{"tlbReadBack 0", "tlbSilentReading 0", "up 2", "up 2"}));
}

// A button's picture is looked up when the button is about to be seen: with
// its window, when its hidden row or the button itself is shown, or at
// once on a bar already on screen.
TEST(ToolBarTest, APictureIsLookedUpWhenItsButtonIsAboutToBeSeen) {
  const std::string png = zt::testing::MakeTempDir() + "/dot.png";
  QImage dot(16, 16, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(QString::fromStdString(png)));
  Form form("frmBars");
  form.Resize(6000, 4000);
  auto& row = form.Add<Frame>("fraHiddenRow");
  row.SetVisible(false);
  auto& bar = form.Add<ToolBar>("tlbShown");
  auto& rowBar = form.Add<ToolBar>("tlbInRow", &row);
  ToolButton& shown = bar.AddButton("tlbShownButton", "Shown");
  ToolButton& hidden = bar.AddButton("tlbHiddenButton", "Hidden");
  ToolButton& inRow = rowBar.AddButton("tlbRowButton", "Row");
  hidden.SetVisible(false);
  for (ToolButton* b : {&shown, &hidden, &inRow}) b->SetImage("", png);
  // The icon of the button's underlying action shows whether the picture has been looked up yet.
  auto hasPicture = [](ToolButton& b) { return !b.Internals().action->icon().isNull(); };
  EXPECT_FALSE(hasPicture(shown)) << "nothing is on screen yet";
  form.Show();
  EXPECT_TRUE(hasPicture(shown));
  EXPECT_FALSE(hasPicture(hidden));
  EXPECT_FALSE(hasPicture(inRow));
  // The bar is already on screen, so showing the button is enough to load its picture. The button
  // in the hidden row has to wait until the row is shown.
  hidden.SetVisible(true);
  EXPECT_TRUE(hasPicture(hidden));
  row.SetVisible(true);
  EXPECT_TRUE(hasPicture(inRow));
  ToolButton& later = bar.AddButton("tlbLater", "Later");
  later.SetImage("", png);
  EXPECT_TRUE(hasPicture(later));
  // A failed lookup clears the earlier picture instead of keeping it.
  later.SetImage("", png + ".missing");
  EXPECT_FALSE(hasPicture(later)) << "a picture that is not there is none";
}

// A bar on a page not shown yet (another tab of a dialog) still tells
// where its buttons stand, so what is placed under them lines up when the
// page comes up; a hidden button has no place.
TEST(ToolBarTest, ButtonsOfABarNotOnScreenHaveTheirPlaces) {
  Form form("frmBars");
  form.Resize(9000, 4000);
  auto& page = form.Add<Frame>("fraOtherTab");
  page.SetVisible(false);
  auto& bar = form.Add<ToolBar>("tlbOnPage", &page);
  bar.Move(0, 0, 8000, 600);
  bar.AddButton("tlbFirst", "First");
  bar.AddButton("tlbSlot", "", ButtonStyle::Separator).SetVisible(false);
  bar.AddButton("tlbSecond", "Second");
  form.Show();
  const int32_t second = bar.ButtonLeft(3);
  EXPECT_GT(bar.ButtonWidth(1), 0);
  EXPECT_GT(second, bar.ButtonLeft(1));
  EXPECT_EQ(bar.ButtonWidth(2), 0);
  page.SetVisible(true);
  EXPECT_EQ(bar.ButtonLeft(3), second) << "the same place once the page is shown";
}

}  // namespace
}  // namespace zt::forms

namespace zt::forms {
namespace {

// A document window inside the frame has the focus: the frame's keys
// still come first, Ctrl+W and Ctrl+F4 among them.
TEST(WindowShortcutsTest, FrameKeysReachAnInnerWindow) {
  MdiForm frame("frmFrame");
  frame.Show();
  Form child("frmChild");
  auto& box = child.Add<TextBox>("txtBox");
  child.ShowAsMdiChild(frame);
  WindowShortcuts keys(frame);
  std::vector<std::string> pressed;
  keys.Pressed = [&](int code, int shift) {
    pressed.push_back(std::to_string(code) + "/" + std::to_string(shift));
  };
  keys.Set(87, 2, true);   // Ctrl+W
  keys.Set(115, 2, true);  // Ctrl+F4
  user::Focus(box);
  // The strokes go to the child, which holds the focus, yet the handler registered on the frame
  // must receive them.
  user::Keystroke(child, 87, 2);
  user::Keystroke(child, 115, 2);
  EXPECT_EQ(pressed, (std::vector<std::string>{"87/2", "115/2"}));
  // Ctrl+W and Ctrl+F4 commonly close a document window; the child still being visible shows that
  // the keys did not also act on it.
  EXPECT_TRUE(child.Visible());
}

}  // namespace
}  // namespace zt::forms
