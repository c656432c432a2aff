// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commandbarevents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/core/messagehook.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/commandbarview.h"
#include "outside/commandbar/shortcutkeys.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

using testing::FakeDispatchFrame;
using testing::FakeFramePorts;
using testing::RecordingTargets;
using zt::commandbar::Bar;
using zt::commandbar::Tool;
using zt::forms::user::Choose;
using zt::forms::user::OpenMenu;

using RecordingSpeech = app::testing::SpeechRecorder;

// Tags run one ahead of positions, so a test that confuses the two fails: window 1 is "Doc 1" with
// tag 2, window 12 is "Doc 12" with tag 13. dictionaryAt is a one-based position; the default 0
// matches no window, since i starts at 1.
std::vector<docwindow::WindowEntry> Windows(int count, int dictionaryAt = 0) {
  std::vector<docwindow::WindowEntry> list;
  for (int i = 1; i <= count; ++i) {
    list.push_back({static_cast<int16_t>(i + 1), "Doc " + std::to_string(i), i == dictionaryAt});
  }
  return list;
}

// The fake voices spell text as "<text>" without logging it, so angle brackets in an expected
// string show which part went through GetSpelledText: "Look up (Ctrl+D)" gives "<D>". The rows use
// EXPECT, so one wrong row does not hide the rest.
TEST(SpeakKeyNameTest, Table) {
  FakeFramePorts fakes;  // spells as <...>
  FakeDispatchFrame frame{fakes.log};
  CommandDispatcher d{fakes.neighbours, frame};
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"&Open...", "Open, dot, dot, dot, "},
      {"Decrease", "Deecrease"},
      {"Decrea&se", "Decrease"},  // the access mark goes after the test
      {"decrease reading speed", "Deecrease reading speed"},
      {"Automatic Document &Feeder (ADF)", "Automatic Document Feeder (eh d f"},
      {"Look up (Ctrl+D)", "Look up (, Control <D>"},
      {"Bold ctrl+b", "Bold , Control <b>"},
      {"Tom && Jerry", "Tom & Jerry"},
      {"Plain", "Plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(d.SpeakKeyName(c.in), c.out) << c.in;
}

// Runs the shipped catalogue without a window: a User call on bar raises an event, events passes
// it to d, and the result shows in the bar's tools, the speech recorder or the shared log. Member
// order matters, since frame needs fakes.log, d needs fakes.neighbours and frame, and events needs
// d.
class EventsTest : public ::testing::Test {
 protected:
  EventsTest() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {
    fakes.commandBar.bar = &bar;
    // Done in the body, when every member is built, so the bar is given a finished events object.
    bar.Advise(&events);
    // The depth is a global count; a test that stopped between an opening and a closing must not
    // pass its count on.
    app::MenuOpenDepth = 0;
  }
  ~EventsTest() override {
    // bar is declared after fakes and dies first, so the pointer to it is taken back here.
    fakes.commandBar.bar = nullptr;
    app::SpeakButtonsOn = false;
    app::MenuOpenDepth = 0;
  }
  bool Shown(const std::string& id) { return bar.Tools(id)->Visible(); }

  FakeFramePorts fakes;
  testing::FakeDocuments& seam = fakes.documents;
  std::vector<std::string>& log = fakes.log;
  FakeDispatchFrame frame{fakes.log};
  CommandDispatcher d{fakes.neighbours, frame};
  zt::commandbar::Tavrix bar;
  CommandBarEvents events{d};
};

// Four highlights must give two utterances: the first comes while spoken buttons are off and says
// nothing, and the last two together add a single "Read/Pause". The whole list is compared, so an
// extra utterance fails as well.
TEST_F(EventsTest, HighlightedToolsAreSpoken) {
  RecordingSpeech& speech = fakes.speech;
  app::ReadingAloud = false;
  auto open = bar.Tools("mnuOpen");
  open->SetState(1);
  open->SetEnabled(false);
  bar.UserHighlighted(*open);  // spoken buttons off
  app::SpeakButtonsOn = true;
  bar.UserHighlighted(*open);
  bar.UserHighlighted(*bar.Tools("MNUREADPAUSEPOPUP"));
  bar.UserHighlighted(*bar.Tools("mnuPauseReadingPopup"));
  // The doubled comma is the join of two parts: "Open..." is spoken as "Open, dot, dot, dot, ",
  // and the state then adds ", checked" and ", disabled".
  EXPECT_EQ(speech.said, (std::vector<std::string>{"Open, dot, dot, dot, , checked, disabled", "Read/Pause"}));
}

// The menu has ten window slots, filled anew at each opening from the list the seam answers. The
// four openings cover a list that is too long, one whose dictionary lies beyond the part looked
// at, a short one and an empty one.
TEST_F(EventsTest, WindowMenuFromTheOpenWindows) {
  seam.windows = Windows(12, 11);
  seam.activeDoc = 3;  // the second window
  bar.UserMenuOpening();
  for (int i = 1; i <= 10; ++i) {
    auto w = bar.Tools("mnuWindow" + std::to_string(i));
    EXPECT_TRUE(w->Visible()) << i;
    EXPECT_EQ(w->Name(), "&" + std::to_string(i) + " Doc " + std::to_string(i));
    // The tag is the document's, not the slot's number: slot 3 carries tag 4. Choosing the slot
    // later focuses the document by this tag.
    EXPECT_EQ(w->Tag(), i + 1);
    // activeDoc is 3 and tags are position plus one, so slot 2 is the checked one.
    EXPECT_EQ(w->State(), i == 2 ? 1 : 0) << i;
  }
  EXPECT_TRUE(Shown("mnuWindowSeparator"));
  EXPECT_TRUE(bar.Tools("mnuCloseAll")->Enabled());
  EXPECT_TRUE(bar.Tools("mnuCloseAllLexical")->Enabled());  // the eleventh is looked at
  // The opening refreshes the edit commands once, for the active document's tag 3.
  EXPECT_EQ(log, (std::vector<std::string>{"edit commands 3"}));
  bar.UserMenuClosed();

  seam.windows = Windows(12, 12);  // the twelfth is not
  bar.UserMenuOpening();
  EXPECT_FALSE(bar.Tools("mnuCloseAllLexical")->Enabled());
  bar.UserMenuClosed();

  // Slots 3 to 10 were shown by the openings before, so this checks that a shorter list hides them
  // again.
  seam.windows = Windows(2);
  bar.UserMenuOpening();
  EXPECT_TRUE(Shown("mnuWindow2"));
  EXPECT_FALSE(Shown("mnuWindow3"));
  bar.UserMenuClosed();

  // With no windows the separator goes too, and both close commands are disabled.
  seam.windows.clear();
  bar.UserMenuOpening();
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Shown("mnuWindow" + std::to_string(i)));
  EXPECT_FALSE(Shown("mnuWindowSeparator"));
  EXPECT_FALSE(bar.Tools("mnuCloseAll")->Enabled());
  EXPECT_FALSE(bar.Tools("mnuCloseAllLexical")->Enabled());
  bar.UserMenuClosed();
  EXPECT_FALSE(app::CommandEchoSuppressed);
}

// The depth is a count with a floor: a close with nothing open leaves 0, and two openings followed
// by three closes end at 0, not at -1.
TEST_F(EventsTest, MenuDepthNeverBelowZeroAndRightClick) {
  events.MenuClosed();
  EXPECT_EQ(app::MenuOpenDepth, 0);
  bar.UserMenuOpening();
  bar.UserMenuOpening();
  EXPECT_EQ(app::MenuOpenDepth, 2);
  bar.UserMenuClosed();
  bar.UserMenuClosed();
  bar.UserMenuClosed();
  EXPECT_EQ(app::MenuOpenDepth, 0);
  bar.UserRightClick(0, 0);
  // The last entry is read because the two openings have already logged their edit command
  // refreshes.
  EXPECT_EQ(log.back(), "toolbar popup 2");
}

// The command returns to its caller: it stops the reading, shows the hourglass and asks the frame
// for a shutdown in 500 milliseconds, in that order. The flag for an ended web session is cleared
// on the way.
TEST_F(EventsTest, ExitCommandEndsAfterTheEvent) {
  app::ReadTheWebSessionEnded = true;
  fakes.reading.reading = true;
  d.ExitCommand();
  EXPECT_FALSE(app::ReadTheWebSessionEnded);
  EXPECT_EQ(log, (std::vector<std::string>{"stop reading", "hourglass", "shutdown in 500"}));
}

// A damaged catalogue stops the start with the file and line named.
TEST(FrameCommandBarTest, DamagedCatalogueBuildsNothing) {
  zt::testing::ScopedRoots roots;
  const std::string path = zt::testing::TestRootDir() + "/damaged.tsv";
  {
    // The inner block closes the stream, so the text is on disk before Load reads it.
    std::ofstream out(path);
    out << "bar\tMain Menu\nmnuFile\t&File\tsubmenu\t\t\tNo Such Menu\n";
  }
  zt::testing::RecordedNotices notices;
  zt::forms::MdiForm frame("frmMDI");
  FakeFramePorts fakes;
  FakeDispatchFrame hooks{fakes.log};
  CommandDispatcher d{fakes.neighbours, hooks};
  EXPECT_EQ(FrameCommandBar::Load(frame, path, "", d), nullptr);
  EXPECT_EQ(FrameCommandBar::Load(frame, path + ".missing", "", d), nullptr);
  // Two failed loads give one notice each. The check is fatal because the lines below index into
  // the list.
  ASSERT_EQ(notices.texts.size(), 2u);
  EXPECT_EQ(notices.texts[0], "The menus cannot be built: " + path +
                                  ", line 2: \"mnuFile\" opens the unknown bar \"No Such Menu\"");
  EXPECT_NE(notices.texts[1].find(path + ".missing"), std::string::npos);
  EXPECT_EQ(notices.seen[0].style, app::kMbOk | app::kMbCritical);
}

// The whole road, offscreen: the catalogue's menus on a frame, the frame's
// handlers, the dispatcher and its table.
class FrameTest : public ::testing::Test {
 protected:
  // Ten windows fill the ten slots, and the first is a dictionary, so the commands that depend on
  // open windows can be enabled. Load may answer null, and a constructor cannot use a fatal
  // assertion, so each test checks fb first.
  FrameTest() {
    seam.windows = Windows(10, 1);
    frame.Resize(9000, 6000);
    fb = FrameCommandBar::Load(frame, zt::testing::SourcePath("data/commandbars/catalogue.tsv"), zt::testing::SourcePath("data/icons"), d);
    if (fb) fakes.commandBar.bar = &fb->Bar();
    frame.Show();
  }
  ~FrameTest() override {
    // The order counts: open menus are closed while the frame's bar still exists, and the fakes'
    // pointer into that bar is cleared before fb is destroyed.
    zt::forms::user::CloseMenus();
    fakes.commandBar.bar = nullptr;
    fb.reset();
    app::MenuOpenDepth = 0;
  }

  // The three helpers dereference fb, so they may be called only after the test has checked it.
  zt::commandbar::Tavrix& Model() { return fb->Bar(); }
  zt::forms::MenuAction& Entry(const Tool& t) { return fb->View().EntryOf(t); }
  // The tool must be a sub-menu, because its Menu() is dereferenced.
  zt::forms::Menu& MenuOf(const Tool& t) { return fb->View().MenuOf(*t.Menu()); }

  // What choosing the tool must run: its row's target, the Window family's
  // focus, or nothing.
  void ExpectReached(const Tool& tool, const std::string& how) {
    std::vector<std::string> ran;
    std::vector<std::string> expected;
    // A disabled tool, or one with neither a row nor a window slot, leaves both lists empty:
    // nothing may have run.
    if (tool.Enabled()) {
      if (const CommandRow* row = FindMenuRow(tool.ID())) {
        if (row->exits) {
          // The exit row has no recorder, because RecordingTargets passes it over; the
          // dispatcher's own steps in the log show that it ran.
          expected = {"stop reading", "hourglass", "shutdown in 500"};
        } else {
          // Built in the recorder's own format, target, id and number, for example "mnuNextPage
          // mnuNextPage 0".
          ran.push_back(row->target->Name() + " " + tool.ID() + " " + std::to_string(row->argument));
          if (TargetPrepares(*row->target)) expected = {"prepare"};
        }
      } else if (tool.ID().rfind("mnuWindow", 0) == 0) {
        // Slot mnuWindow3 has tag 4 and must log "focus 4".
        expected = {"focus " + std::to_string(tool.Tag())};
      }
    }
    // Every opening refreshes the edit commands; that is not the command's doing.
    std::erase_if(log, [](const std::string& s) { return s.rfind("edit commands", 0) == 0; });
    EXPECT_EQ(targets.ran, ran) << tool.ID() << " by " << how;
    EXPECT_EQ(log, expected) << tool.ID() << " by " << how;
    // Whatever way the command was reached, each menu opened for it must be counted as closed by
    // now.
    EXPECT_EQ(app::MenuOpenDepth, 0) << tool.ID() << " by " << how;
    // Both lists are emptied so that the next command of the same walk is judged alone.
    targets.ran.clear();
    log.clear();
  }

  // Every command below bar, reached through the path of sub-menu tools.
  void Walk(const Bar& bar, std::vector<const Tool*>& path,
            const std::function<void(const std::vector<const Tool*>&, const Tool&)>& visit) {
    // Goes depth first, and a hidden sub-menu hides everything below it. Visibility is read as the
    // walk arrives, after earlier visits have opened menus. Sub-menus must not lead back to a bar
    // above them, or the recursion would not end.
    for (const auto& t : bar.Entries()) {
      if (!t->Visible() || t->Type() == zt::commandbar::kTypeSeparator) continue;
      if (t->Type() == zt::commandbar::kTypeSubMenu) {
        // Pushed before and popped after the descent, so a visit sees exactly the sub-menus
        // leading to its tool, and the path is empty again when the walk ends.
        path.push_back(t.get());
        Walk(*t->Menu(), path, visit);
        path.pop_back();
      } else {
        visit(path, *t);
      }
    }
  }

  FakeFramePorts fakes;
  testing::FakeDocuments& seam = fakes.documents;
  std::vector<std::string>& log = fakes.log;
  FakeDispatchFrame hooks{fakes.log};
  CommandDispatcher d{fakes.neighbours, hooks};
  // Fills d's table as it is built, so it comes after d and before any command is chosen.
  RecordingTargets targets{d};
  zt::forms::MdiForm frame{"frmMDI"};
  std::unique_ptr<FrameCommandBar> fb;
};

TEST_F(FrameTest, EveryCommandReachesItsRowFromItsMenu) {
  ASSERT_NE(fb, nullptr);
  std::vector<const Tool*> path;
  int reached = 0;
  Walk(Model().Bars("Main Menu"), path, [&](const std::vector<const Tool*>& p, const Tool& tool) {
    // The first tool of the path is read without a test, so each command must lie below at least
    // one sub-menu. A fatal assertion here leaves this visit alone; the walk goes on.
    ASSERT_TRUE(OpenMenu(fb->View().WindowMenuBar(), Entry(*p[0]))) << tool.ID();
    for (std::size_t i = 1; i < p.size(); ++i) ASSERT_TRUE(Choose(MenuOf(*p[i - 1]), Entry(*p[i])));
    // Choosing must succeed for an enabled tool and be refused for a disabled one.
    EXPECT_EQ(Choose(MenuOf(*p.back()), Entry(tool)), tool.Enabled()) << tool.ID();
    // A refused choice can leave the path open, and the depth is checked next.
    zt::forms::user::CloseMenus();
    ExpectReached(tool, "its menu");
    ++reached;
  });
  // Keeps the test from passing on a walk that found few commands or none.
  EXPECT_GT(reached, 200);

  // The pop-up menus, from their roots.
  zt::forms::PopupScript script;
  for (const char* root : {"mnuRightButtonMenu", "mnuToolbarPopup", "mnuAnnPopupMenu"}) {
    auto r = Model().Tools(root);
    Walk(*r->Menu(), path, [&](const std::vector<const Tool*>& p, const Tool& tool) {
      // The choices are handed over before PopUp is called, as they need the menu that PopUp
      // opens. The inner function holds references to p and tool, so it must run before this visit
      // returns.
      script.OnPopUp([&](zt::forms::Menu& m) {
        zt::forms::Menu* menu = &m;
        // For a command directly in the pop-up the path is empty, and the choice is made in the
        // root menu.
        for (const Tool* sub : p) {
          ASSERT_TRUE(Choose(*menu, Entry(*sub)));
          menu = &MenuOf(*sub);
        }
        EXPECT_EQ(Choose(*menu, Entry(tool)), tool.Enabled()) << tool.ID();
      });
      Model().PopUp(*r);
      ExpectReached(tool, root);
    });
  }
}

TEST_F(FrameTest, EveryShortcutReachesItsOwnersRow) {
  ASSERT_NE(fb, nullptr);
  // Goes through each code the bar knows, owned or not. An owner that is disabled must run
  // nothing, which ExpectReached covers.
  for (int16_t code : Model().ShortcutCodes()) {
    const zt::commandbar::KeyStroke key = zt::commandbar::ShortcutKey(code);
    zt::forms::user::Keystroke(frame, key.keyCode, key.shift);
    if (Tool* owner = Model().ShortcutOwner(code)) {
      ExpectReached(*owner, zt::commandbar::ShortcutText(code));
    } else {
      EXPECT_TRUE(targets.ran.empty()) << zt::commandbar::ShortcutText(code);
    }
  }
}

// A document window inside the frame has the focus: the inner window's
// own close keys (Ctrl+W, Ctrl+F4) take no shortcut from the frame and
// close nothing themselves.
TEST_F(FrameTest, ShortcutsReachTheirRowsFromADocumentWindow) {
  ASSERT_NE(fb, nullptr);
  zt::forms::Form doc("frmChildDoc");
  doc.ShowAsMdiChild(frame);
  for (int16_t code : Model().ShortcutCodes()) {
    const zt::commandbar::KeyStroke key = zt::commandbar::ShortcutKey(code);
    // The key goes to the inner window, not to the frame; the expected result is the same as in
    // the test above.
    zt::forms::user::Keystroke(doc, key.keyCode, key.shift);
    if (Tool* owner = Model().ShortcutOwner(code)) {
      ExpectReached(*owner, zt::commandbar::ShortcutText(code) + " in a document window");
    } else {
      EXPECT_TRUE(targets.ran.empty()) << zt::commandbar::ShortcutText(code);
    }
  }
  // Shows that Ctrl+W has an owner, so the loop above did type it and doc staying visible means
  // something.
  EXPECT_NE(Model().ShortcutOwner(zt::commandbar::ShortcutFromKey('W', 2)), nullptr);
  EXPECT_TRUE(doc.Visible());
}

// The keys the zone editor's help names as the window's: each reaches its
// command, Ctrl+F5 switching the editor on and off.
TEST_F(FrameTest, TheZoneEditorsHelpKeysReachTheirCommands) {
  ASSERT_NE(fb, nullptr);
  const struct {
    int keyCode, shift;
    const char* id;
  } cases[] = {
      {116, 2, "mnuZoneEditor"}, {'E', 2, "mnuNextPage"}, {'R', 2, "mnuPreviousPage"},
      {'G', 2, "mnuGoToPage"},   {118, 0, "mnuZoomIn"},   {119, 0, "mnuZoomOut"},
  };
  // Goes by tool id, not by shortcut owner, so a key that moved to another command fails here.
  for (const auto& c : cases) {
    zt::forms::user::Keystroke(frame, c.keyCode, c.shift);
    auto tool = Model().Tools(c.id);
    ASSERT_NE(tool, nullptr) << c.id;
    ExpectReached(*tool, "its key");
  }
}

// Hiding the menu bar must not switch off the shortcuts, and bringing the main menu back must
// leave its entries working.
TEST_F(FrameTest, NullMenuAndBack) {
  ASSERT_NE(fb, nullptr);
  auto& menuBar = fb->View().WindowMenuBar();
  Model().SetMenuBar("Null Menu");
  EXPECT_FALSE(menuBar.Visible());
  zt::forms::user::Keystroke(frame, 'G', 2);  // Ctrl+G still goes to a page
  EXPECT_EQ(targets.ran, (std::vector<std::string>{"mnuGoToPage mnuGoToPage 0"}));
  Model().SetMenuBar("Main Menu");
  EXPECT_TRUE(menuBar.Visible());
  auto view = Model().Tools("mnuView"), page = Model().Tools("mnuPage"), next = Model().Tools("mnuNextPage");
  ASSERT_TRUE(OpenMenu(menuBar, Entry(*view)));
  ASSERT_TRUE(Choose(MenuOf(*view), Entry(*page)));
  ASSERT_TRUE(Choose(MenuOf(*page), Entry(*next)));
  // The list still holds the entry from Ctrl+G, so the last one is read.
  EXPECT_EQ(targets.ran.back(), "mnuNextPage mnuNextPage 0");
}

// A menu closed by switching windows lowers the depth too.
TEST_F(FrameTest, WindowSwitchClosesTheMenu) {
  ASSERT_NE(fb, nullptr);
  ASSERT_TRUE(OpenMenu(fb->View().WindowMenuBar(), Entry(*Model().Tools("mnuHelp"))));
  EXPECT_EQ(app::MenuOpenDepth, 1);
  zt::forms::Form other("frmOther");
  other.Show();
  other.Activate();
  // Runs the waiting events before the depth is read, so a close that was still queued has taken
  // effect.
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(app::MenuOpenDepth, 0);
}

}  // namespace
}  // namespace mainframe
