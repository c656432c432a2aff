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
#include "app/frame/combobars.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

struct Editor {
  const char* toggle;
  const char* help;
  std::vector<const char*> commands;  // its own entries of the page's pop-up menu
  void (docwindow::WindowOcrPorts::*mouseUp)(int16_t, int16_t, int32_t, int32_t);
  // Its keys, as the key capture offers them: true when taken.
  bool (docwindow::WindowOcrPorts::*keys)(int16_t, int16_t);
};

const Editor kEditors[] = {{"mnuZoneEditor",
                            "mnuZoneEditorHelp",
                            {"mnuZoneAdd", "mnuZoneAdjust", "mnuZoneProps", "mnuZoneEditorExit",
                             "mnuZoneResetPage", "mnuZoneEditorHelp", "mnuDeleteZone", "mnuDeleteZoneAll"},
                            &docwindow::WindowOcrPorts::ZoneMouseUp,
                            &docwindow::WindowOcrPorts::ZoneKeyCapHandler},
                           {"mnuHFEditor",
                            "mnuHFEditorHelp",
                            {"mnuHFAdd", "mnuHFAdjust", "mnuHFApplyAll", "mnuHFEditorExit", "mnuHFEditorHelp",
                             "mnuHFDelete", "mnuHFDeleteAll"},
                            &docwindow::WindowOcrPorts::HFMouseUp,
                            &docwindow::WindowOcrPorts::HFKeyCapHandler}};

void ExpectNoneOffered(ProgramRun& run) {
  for (const Editor& e : kEditors)
    for (const char* id : e.commands) EXPECT_FALSE(run.Offered(id)) << id;
}

// A scanned page opened: its window once it is shown and recognised (the
// page comes through the page queue a moment after the open).
frmChildDoc* OpenRecognisedPage(ProgramRun& run) {
  const std::string page = run.Home() + "/page.tif";
  zt::ocr::testing::WriteTiff(page, 2550, 3300);
  if (run.Open(page) <= 0) return nullptr;
  frmChildDoc* w = docwindow::Window(run.Documents(), run.Documents().ActiveDocTag());
  if (!w) return nullptr;
  const bool recognised = run.WaitUntil([&] {
    return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
  });
  return recognised ? w : nullptr;
}

// An editor's commands are the user's only while the editor is on: its
// right-button menu offers them, and once the editor is left nothing
// does (not a menu, not a shortcut: Del is Delete Zone's).
TEST(ZoneJoints, TheEditorsCommandsAreOfferedOnlyInTheirEditor) {
  InWholeProgram([](ProgramRun& run) {
    ExpectNoneOffered(run);
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    ExpectNoneOffered(run);
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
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

// What the student types into the page, zoom or speed box of the bars
// stays there: the editors leave every key alone until the page image
// has the keyboard again.  Tab, Delete or P typed into the page box moved
// the selection, unmarked a header or applied it to every page.
TEST(ZoneJoints, KeysTypedIntoTheBarsBoxesAreNoEditorsCommands) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    docwindow::WindowOcrPorts& ports = w->Ports().Ocr();
    for (const Editor& e : kEditors) {
      SCOPED_TRACE(e.toggle);
      run.Menu(e.toggle);
      ASSERT_TRUE(run.Checked(e.toggle));
      EXPECT_TRUE((ports.*e.keys)(9, 0)) << "Tab on the page";
      zt::forms::user::Focus(*run.Frame().Combos()->Bar(0).txtPage);
      EXPECT_FALSE((ports.*e.keys)(9, 0)) << "Tab in the page box";
      // A click on the page gives it the keyboard again.
      zt::forms::HostedControl* page = w->ImageControl().Window();
      page->SimulateMouse(zt::forms::MouseAction::LeftDown, 20, 20);
      page->SimulateMouse(zt::forms::MouseAction::LeftUp, 20, 20);
      run.Settle();
      EXPECT_TRUE((ports.*e.keys)(9, 0)) << "Tab on the page again";
      run.Menu(e.toggle);
      EXPECT_FALSE(run.Checked(e.toggle));
    }
  });
}

}  // namespace
