// Zandrel Tessaly - GPL-3.0-or-later
// The zone and header/footer editors as the whole program offers them.
#include <gtest/gtest.h>

#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/menuinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

struct Editor {
  const char* toggle;
  const char* help;
  std::vector<const char*> commands;  // its own entries of the page's pop-up menu
  void (docwindow::WindowOcrPorts::*mouseUp)(int16_t, int16_t, int32_t, int32_t);
};

const Editor kEditors[] = {{"mnuZoneEditor",
                            "mnuZoneEditorHelp",
                            {"mnuZoneAdd", "mnuZoneAdjust", "mnuZoneProps", "mnuZoneEditorExit",
                             "mnuZoneResetPage", "mnuZoneEditorHelp", "mnuDeleteZone", "mnuDeleteZoneAll"},
                            &docwindow::WindowOcrPorts::ZoneMouseUp},
                           {"mnuHFEditor",
                            "mnuHFEditorHelp",
                            {"mnuHFAdd", "mnuHFAdjust", "mnuHFApplyAll", "mnuHFEditorExit", "mnuHFEditorHelp",
                             "mnuHFDelete", "mnuHFDeleteAll"},
                            &docwindow::WindowOcrPorts::HFMouseUp}};

void ExpectNoneOffered(ProgramRun& run) {
  for (const Editor& e : kEditors)
    for (const char* id : e.commands) EXPECT_FALSE(run.Offered(id)) << id;
}

// An editor's commands are the user's only while the editor is on: its
// right-button menu offers them, and once the editor is left nothing
// does (not a menu, not a shortcut: Del is Delete Zone's).
TEST(ZoneJoints, TheEditorsCommandsAreOfferedOnlyInTheirEditor) {
  InWholeProgram([](ProgramRun& run) {
    ExpectNoneOffered(run);
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    ExpectNoneOffered(run);
    const std::string page = run.Home() + "/page.tif";
    zt::ocr::testing::WriteTiff(page, 2550, 3300);
    ASSERT_GT(run.Open(page), 0);
    const int16_t doc = run.Documents().ActiveDocTag();
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    // The page comes through the page queue a moment after the open: the
    // user goes on once it is shown and recognised.
    ASSERT_TRUE(run.WaitUntil([&] {
      return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    ExpectNoneOffered(run);
    for (const Editor& e : kEditors) {
      SCOPED_TRACE(e.toggle);
      run.Menu(e.toggle);
      ASSERT_TRUE(run.Checked(e.toggle));
      {
        // A right click on the page; the menu is dismissed.
        zt::forms::PopupScript menus;
        (w->Ports().Ocr().*e.mouseUp)(2, 0, 100, 100);
        run.Settle();
        EXPECT_EQ(menus.Shown().size(), 1u);
      }
      EXPECT_TRUE(run.Offered(e.commands.front()));  // nothing marked yet: add one
      EXPECT_TRUE(run.Offered(e.help));
      run.Menu(e.toggle);
      EXPECT_FALSE(run.Checked(e.toggle));
      ExpectNoneOffered(run);
    }
  });
}

}  // namespace
