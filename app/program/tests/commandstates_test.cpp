// Zandrel Tessaly - GPL-3.0-or-later
// The command sets' conditions and check marks as the whole program
// answers them: the facts come from the parts that own them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/statusbar.h"
#include "outside/commandbar/tool.h"
#include "platform/forms/toolbar.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

TEST(CommandStates, SilentReadingShowsItsCheckMarkWhileItIsOn) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    EXPECT_FALSE(run.Checked("mnuSilentReading"));
    run.Menu("mnuSilentReading");
    EXPECT_TRUE(run.Checked("mnuSilentReading"));
    run.Menu("mnuSilentReading");
    EXPECT_FALSE(run.Checked("mnuSilentReading"));
  });
}

TEST(CommandStates, TheReadMenusUnitAndModeCarryTheirCheckMarks) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    run.Menu("mnuReadByLine");
    EXPECT_TRUE(run.Checked("mnuReadByLine"));
    run.Menu("mnuReadByParagraph");
    EXPECT_TRUE(run.Checked("mnuReadByParagraph"));
    EXPECT_FALSE(run.Checked("mnuReadByLine"));
    run.Menu("mnuReadWordbyWord");
    EXPECT_TRUE(run.Checked("mnuReadWordbyWord"));
    EXPECT_FALSE(run.Checked("mnuReadContinuous"));
    run.Menu("mnuReadContinuous");
    EXPECT_TRUE(run.Checked("mnuReadContinuous"));
    EXPECT_FALSE(run.Checked("mnuReadWordbyWord"));
  });
}

// Every command's enabled and shown state and every button's enabled
// state, by id and key.
std::map<std::string, std::string> CommandState(ProgramRun& run) {
  std::map<std::string, std::string> state;
  mainframe::frmMDI& frame = run.Frame();
  if (mainframe::FrameCommandBar* bar = frame.CommandBar()) {
    zt::commandbar::ToolCollection& tools = bar->Bar().Tools();
    for (int32_t i = 1; i <= tools.Count(); ++i) {
      const auto tool = tools.Item(i);
      state[tool->ID()] = std::to_string(tool->Enabled()) + std::to_string(tool->Visible());
    }
  }
  for (zt::forms::ToolBar* bar : {&frame.tlbTB0Large, &frame.tlbTB1Large}) {
    for (int b = 1; b <= bar->ButtonCount(); ++b) {
      zt::forms::ToolButton& button = bar->ButtonAt(b);
      if (!button.Key().empty()) state["button " + button.Key()] = std::to_string(button.Enabled());
    }
  }
  return state;
}

// With the last document closed (by File > Close or by its window's close
// box), nothing that acts on a document is offered: the Bookmarks button,
// Paste, the note and voice-note tools stayed on.
TEST(CommandStates, NoDocumentLeavesTheBookmarkNoteAndPasteToolsOff) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "File > Close");
    InWholeProgram([closeBox](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    // The first start's welcome document is open too.
    for (int16_t doc; (doc = run.Documents().ActiveDocTag()) > 0;) {
      if (closeBox) {
        frmChildDoc* w = docwindow::Window(run.Documents(), doc);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Close());
        run.Settle();
      } else {
        run.Menu("mnuClose");
      }
      ASSERT_NE(run.Documents().ActiveDocTag(), doc);
    }
    const std::map<std::string, std::string> state = CommandState(run);
    for (const char* off : {"mnuBookmarks", "mnuAddSound", "mnuNote", "mnuTeacherNote", "mnuPaste"})
      EXPECT_FALSE(run.Offered(off)) << off;
    for (const char* key : {"button tlbBookmarks", "button tlbAddSound", "button tlbNote"}) {
      ASSERT_TRUE(state.count(key)) << key;
      EXPECT_EQ(state.at(key), "0") << key;
    }
    });
  }
}

// Close All leaves the program as closing each window does: the note and
// voice-note tools stayed on after it.
TEST(CommandStates, CloseAllLeavesTheStateOfClosingEachWindow) {
  InWholeProgram([](ProgramRun& run) {
    const std::string one = run.Write("One.rtf", "{\\rtf1\\ansi Rivers carry water.}");
    const std::string two = run.Write("Two.txt", "Rain falls on the hills.\n");
    ASSERT_GT(run.Open(one), 0);
    ASSERT_GT(run.Open(two), 0);
    while (run.Documents().ActiveDocTag() > 0) run.Menu("mnuClose");
    const std::map<std::string, std::string> eachClosed = CommandState(run);
    ASSERT_GT(run.Open(one), 0);
    ASSERT_GT(run.Open(two), 0);
    run.Menu("mnuCloseAll");
    ASSERT_EQ(run.Documents().ActiveDocTag(), 0);
    const std::map<std::string, std::string> allClosed = CommandState(run);
    std::string differ;
    for (const auto& [id, was] : eachClosed)
      if (allClosed.count(id) && allClosed.at(id) != was) differ += " " + id + " " + was + "/" + allClosed.at(id);
    EXPECT_TRUE(differ.empty()) << "after Close All otherwise than after closing each:" << differ;
  });
}

// Close All goes on past a window the student keeps: it stopped at the
// first one whose save question was cancelled.  The windows closed behind
// a kept one leave it its page line (each said "Page <none>").
TEST(CommandStates, CloseAllClosesTheOthersWhenOneWindowIsKept) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t kept = run.Open(run.Write("One.txt", "Rivers carry water.\n"));
    const int16_t two = run.Open(run.Write("Two.txt", "Rain falls on the hills.\n"));
    const int16_t three = run.Open(run.Write("Three.txt", "Snow melts in spring.\n"));
    const int16_t last = run.Open(run.Write("Four.txt", "Wind blows.\n"));
    for (int16_t doc : {kept, two, three, last}) ASSERT_GT(doc, 0);
    run.Documents().Doc(kept)->View().Focus();  // the first window in front, as the student left it
    run.Settle();
    run.Documents().Doc(kept)->MarkDirty();
    run.Documents().Doc(last)->MarkDirty();
    run.Script().AnswerMessage(2);  // Cancel: the changed windows stay
    run.Script().AnswerMessage(2);
    run.Menu("mnuCloseAll");
    ASSERT_EQ(run.Script().Messages().size(), 2u);
    EXPECT_TRUE(run.Documents().IsOpenDocTag(kept));
    EXPECT_FALSE(run.Documents().IsOpenDocTag(two));
    EXPECT_FALSE(run.Documents().IsOpenDocTag(three));
    EXPECT_TRUE(run.Documents().IsOpenDocTag(last));
    run.Settle();
    EXPECT_GT(run.Documents().ActiveDocTag(), 0);
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page 1");
    // Their changes let go, the last window takes its page with it.
    run.Script().AnswerMessage(7);
    run.Script().AnswerMessage(7);
    run.Menu("mnuCloseAll");
    run.Settle();
    EXPECT_EQ(run.Documents().ActiveDocTag(), 0);
    EXPECT_EQ(run.Frame().sbrStatusBar.PanelText("page"), "Page <none>");
  });
}

}  // namespace
