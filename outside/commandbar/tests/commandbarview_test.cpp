// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/commandbarview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "outside/commandbar/catalogue.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/testing/treepaths.h"

namespace zt::commandbar {
namespace {

using zt::forms::user::Choose;
using zt::forms::user::Highlight;
using zt::forms::user::Keystroke;
using zt::forms::user::OpenMenu;

// The shift bits Keystroke takes, the same values as in the shortcut codes: 1 for Shift, 2 for
// Ctrl.
constexpr int kCtrl = 2, kShift = 1;

// Read from the source tree on first use and then shared by the tests. It is const, and each test
// builds its own Tavrix from it, so changes to tools do not carry over.
const Catalogue& ShippedCatalogue() {
  static const Catalogue layout = ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"));
  return layout;
}

// Joins a real frame, model and view, and is itself the sink that logs every event as a line in
// seen. Tests act through the forms runtime's simulated user, so what they check has passed
// through the view and the model's rules.
class ViewTest : public ::testing::Test, public TavrixEvents {
 protected:
  ViewTest() : view(model, frame, zt::testing::SourcePath("data/icons")) {
    model.Advise(this);
    frame.Resize(9000, 6000);
    frame.Show();
  }
  // A test that stops halfway can leave a menu open. Closing it here, in the destructor's body,
  // happens while the view, the model and the log still exist.
  ~ViewTest() override { zt::forms::user::CloseMenus(); }

  void ToolClick(Tool& tool) override {
    seen.push_back("click " + tool.ID());
    // The hook runs after the line is logged, so it may remove the clicked tool without losing the
    // record.
    if (onClick) onClick(tool);
  }
  void ToolHighlight(Tool& tool) override { seen.push_back("highlight " + tool.ID()); }
  void MenuOpening() override {
    seen.push_back("opening");
    if (onOpening) onOpening();
  }
  void MenuClosed() override { seen.push_back("closed"); }
  void BarRightClick(int32_t, int32_t) override { seen.push_back("right"); }

  zt::forms::MenuAction& Entry(const char* id) { return view.EntryOf(*model.Tools(id)); }
  // The id must be that of a sub-menu: Menu() is null for other tools and is dereferenced here.
  zt::forms::Menu& MenuOpenedBy(const char* id) { return view.MenuOf(*model.Tools(id)->Menu()); }

  // Opens the menu bar entry path[0], the sub-menus on the way, and chooses
  // the last id; false when some step cannot be reached.
  bool ChoosePath(const std::vector<const char*>& path) {
    // The path needs at least one id; with just one, the menu is opened and nothing is chosen.
    if (!OpenMenu(view.WindowMenuBar(), Entry(path[0]))) return false;
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Choosing a sub-menu entry opens its menu, which the next round looks in. For mnuFile,
      // mnuNew, mnuNewTextFile the first round opens mnuNew and the second clicks mnuNewTextFile.
      if (!Choose(MenuOpenedBy(path[i - 1]), Entry(path[i]))) return false;
    }
    return true;
  }

  int Count(const std::string& what) const { return static_cast<int>(std::count(seen.begin(), seen.end(), what)); }

  // Members are built in this order, and the view needs both the frame and the model, so it must
  // stay below them.
  zt::forms::MdiForm frame{"frmMDI"};
  Tavrix model{ShippedCatalogue()};
  CommandBarView view;
  std::vector<std::string> seen;
  std::function<void(Tool&)> onClick;
  std::function<void()> onOpening;
};

TEST_F(ViewTest, MenuChoiceClicksTheToolAndLeavesItsState) {
  model.Tools("mnuImageSelector")->SetState(1);
  EXPECT_TRUE(Entry("mnuImageSelector").CheckMark());
  ASSERT_TRUE(ChoosePath({"mnuEdit", "mnuImageSelector"}));
  // A click on a check item leaves its state alone; toggling is up to the program.
  EXPECT_EQ(model.Tools("mnuImageSelector")->State(), 1);
  EXPECT_TRUE(Entry("mnuImageSelector").CheckMark());
  ASSERT_TRUE(ChoosePath({"mnuFile", "mnuNew", "mnuNewTextFile"}));
  EXPECT_EQ(Count("click mnuImageSelector"), 1);
  EXPECT_EQ(Count("click mnuNewTextFile"), 1);
  // One opening for the Edit menu, then two for File and its sub-menu New.
  EXPECT_EQ(Count("opening"), 3);
  EXPECT_EQ(Count("closed"), 3);
  EXPECT_EQ(model.OpenMenus(), 0);
}

TEST_F(ViewTest, HiddenAndDisabledToolsFireNothing) {
  model.Tools("mnuSave")->SetEnabled(false);
  model.Tools("mnuSaveAs")->SetVisible(false);
  ASSERT_TRUE(OpenMenu(view.WindowMenuBar(), Entry("mnuFile")));
  zt::forms::Menu& file = MenuOpenedBy("mnuFile");
  // A disabled entry can still be highlighted, but the attempt to choose it below is refused.
  EXPECT_TRUE(Highlight(file, Entry("mnuSave")));
  EXPECT_FALSE(Choose(file, Entry("mnuSave")));
  EXPECT_FALSE(Choose(file, Entry("mnuSaveAs")));
  EXPECT_FALSE(Choose(file, Entry("mnuFileSeparator3")));
  // The shortcut of the disabled tool is not taken either (and the other
  // tool on Ctrl+S is under a hidden menu).
  zt::forms::user::CloseMenus();
  // Without this the key would pass to the Lesson menu's tool and fire a click.
  model.Tools("mnuLesson")->SetVisible(false);
  Keystroke(frame, 'S', kCtrl);
  EXPECT_EQ(Count("highlight mnuSave"), 1);
  for (const std::string& s : seen) EXPECT_EQ(s.rfind("click", 0), std::string::npos) << s;
}

// What the opening handler writes is in the menu being opened.
TEST_F(ViewTest, OpeningHandlerBuildsTheWindowMenu) {
  // With all ten entries hidden, mnuWindow1 can be chosen below only if the view takes up what the
  // handler writes during the opening.
  for (int i = 1; i <= 10; ++i) model.Tools("mnuWindow" + std::to_string(i))->SetVisible(false);
  onOpening = [&] {
    auto w = model.Tools("mnuWindow1");
    w->SetName("&1 Letter.znd");
    w->SetTag(4);
    w->SetState(1);
    w->SetVisible(true);
  };
  ASSERT_TRUE(ChoosePath({"mnuWindow", "mnuWindow1"}));
  EXPECT_EQ(Entry("mnuWindow1").Caption(), "&1 Letter.znd");
  EXPECT_EQ(Count("click mnuWindow1"), 1);
  EXPECT_EQ(model.OpenMenus(), 0);
}

TEST_F(ViewTest, NullMenuAndBackRestoresTheTree) {
  model.SetMenuBar("Null Menu");
  EXPECT_FALSE(view.WindowMenuBar().Visible());
  EXPECT_EQ(view.WindowMenuBar().Height(), 0);
  // The entry itself still exists; it just cannot be reached while the menu bar is hidden.
  EXPECT_FALSE(OpenMenu(view.WindowMenuBar(), Entry("mnuFile")));
  Keystroke(frame, 'O', kCtrl);  // shortcuts work without a menu bar
  EXPECT_EQ(Count("click mnuOpen"), 1);
  model.SetMenuBar("Main Menu");
  EXPECT_TRUE(view.WindowMenuBar().Visible());
  EXPECT_GT(view.WindowMenuBar().Height(), 0);
  ASSERT_TRUE(ChoosePath({"mnuView", "mnuZoom", "mnuZoomIn"}));
  ASSERT_TRUE(ChoosePath({"mnuHelp", "mnuAbout"}));
  EXPECT_EQ(Count("click mnuZoomIn"), 1);
  EXPECT_EQ(Count("click mnuAbout"), 1);
}

TEST_F(ViewTest, ShortcutsFollowVisibilityAndEnabling) {
  Keystroke(frame, 114, 0);  // F3
  model.Tools("mnuReadStartReading")->SetVisible(false);
  Keystroke(frame, 114, 0);
  model.Tools("mnuPauseReading")->SetEnabled(false);
  Keystroke(frame, 114, 0);
  model.Tools("mnuFile")->SetVisible(false);  // its tools' keys go to the Lesson menu's
  Keystroke(frame, 'O', kCtrl);
  model.Tools("mnuLesson")->SetVisible(false);
  Keystroke(frame, 'O', kCtrl);
  Keystroke(frame, 120, kShift);  // Shift+F9
  // Six keystrokes give four clicks: the third F3 and the second Ctrl+O find no tool that is both
  // enabled and shown. Shift+F9 still works, since neither hidden menu stands above its tool.
  EXPECT_EQ(seen, (std::vector<std::string>{"click mnuReadStartReading", "click mnuPauseReading",
                                            "click mnuLessonOpen", "click mnuScanCancelScanning"}));
}

TEST_F(ViewTest, PopUpReturnsAfterTheChosenClick) {
  zt::forms::PopupScript script;
  // PopUp returns only after the menu has closed, so the user's choice must be set up before the
  // call.
  script.OnPopUp([&](zt::forms::Menu& m) {
    EXPECT_TRUE(Choose(m, Entry("mnuToolbarPopupCustomize")));
  });
  model.PopUp(*model.Tools("mnuToolbarPopup"));
  // The menu closes before the click runs, so a click handler finds no menu open.
  EXPECT_EQ(seen, (std::vector<std::string>{"opening", "highlight mnuToolbarPopupCustomize", "closed",
                                            "click mnuToolbarPopupCustomize"}));
  // A pop-up whose entries are all hidden returns at once.
  seen.clear();
  for (const auto& t : model.Bars("AnnPopup").Entries()) t->SetVisible(false);
  script.OnPopUp([&](zt::forms::Menu&) { seen.push_back("shown"); });
  model.PopUp(*model.Tools("mnuAnnPopupMenu"));
  // The opening and its closing are still reported as a pair, though no menu is drawn and the
  // script is not called.
  EXPECT_EQ(seen, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_EQ(script.Shown(), (std::vector<std::string>{"Toolbar Popup Menu"}));
}

TEST_F(ViewTest, RunTimeToolsShowAndGo) {
  Bar& recent = model.Bars("Quick Pick Menu");
  model.Tools("mnuQuickPicksEmpty")->SetVisible(false);
  for (int n = 1; n <= 2; ++n) {
    // Add makes a tool that stands on no bar; the bar's own Add below is what puts it in the menu.
    auto t = model.Tools().Add("mnuQuickPick" + std::to_string(n));
    t->SetName("&" + std::to_string(n) + " file" + std::to_string(n) + ".znd");
    recent.Tools().Add(t->ID());
  }
  // Choosing a recent file rebuilds the list, the chosen entry with it.
  onClick = [&](Tool& tool) {
    if (tool.ID() != "mnuQuickPick2") return;
    model.Tools().Remove("mnuQuickPick1");
    model.Tools().Remove("mnuQuickPick2");
    model.Tools().Add("mnuQuickPick1")->SetName("&1 file2.znd");
    recent.Tools().Add("mnuQuickPick1");
  };
  ASSERT_TRUE(ChoosePath({"mnuFile", "mnuQuickPicks", "mnuQuickPick2"}));
  // Just one run-time tool is left on the bar, so the count includes a stored entry as well.
  EXPECT_EQ(view.MenuOf(recent).Entries().size(), 2u);
  ASSERT_TRUE(ChoosePath({"mnuFile", "mnuQuickPicks", "mnuQuickPick1"}));
  EXPECT_EQ(Count("click mnuQuickPick2"), 1);
  // The new tool reuses the id of a removed one, and the click must reach it through a fresh
  // entry.
  EXPECT_EQ(Count("click mnuQuickPick1"), 1);
  EXPECT_EQ(Entry("mnuQuickPick1").Caption(), "&1 file2.znd");
}

// Every icon the catalogue names is found: in the desktop's theme, or as
// the program's own picture.
TEST_F(ViewTest, EveryIconIsFound) {
  int icons = 0;
  for (int32_t i = 1; i <= model.Tools().Count(); ++i) {
    auto t = model.Tools(i);
    if (t->Icon().empty()) continue;
    ++icons;
    EXPECT_TRUE(view.EntryOf(*t).HasIcon()) << t->ID() << " " << t->Icon();
  }
  // Keeps the test from passing without checking anything, should the layout lose its icon names.
  EXPECT_GT(icons, 50);
}

TEST_F(ViewTest, RightClickOnTheMenuBar) {
  zt::forms::user::RightClick(view.WindowMenuBar());
  // The exact list also shows that a right click on the bar opens no menu and clicks no tool.
  EXPECT_EQ(seen, (std::vector<std::string>{"right"}));
}

}  // namespace
}  // namespace zt::commandbar
