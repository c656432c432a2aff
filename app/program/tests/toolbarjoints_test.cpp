// Zandrel Tessaly - GPL-3.0-or-later
// The game pad in the whole program: its directions move the word
// selection of a recognised page as the arrow keys do, and in the
// thumbnail view its directions and buttons go to the thumbnails; a
// toolbar set is applied from its menu whatever its name holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/common/tagproplist.h"
#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/toolbars/toolbarsface.h"
#include "platform/forms/toolbar.h"
#include "outside/commandbar/tavrix.h"
#include "outside/docstore/document.h"
#include "outside/gamepad/gamepad.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A press and its release, as a pad reports a direction pushed once.
void Push(ProgramRun& run, int direction) {
  run.Pad().Direction(direction, true);
  run.Pad().Direction(direction, false);
  run.Settle();
}

void Press(ProgramRun& run, int button) {
  run.Pad().Button(button, true);
  run.Pad().Button(button, false);
  run.Settle();
}

// The page opened and recognised; its window's tag.
int16_t OpenRecognised(ProgramRun& run, const std::string& path) {
  const int16_t doc = run.Open(path);
  frmChildDoc* w = docwindow::Window(run.Documents(), doc);
  if (!w) return 0;
  const bool done = run.WaitUntil([&] {
    return w->Data() && w->Data()->Fields.NumOcrPage > 0 &&
           !run.Documents().Recognition().ImageQueueBusy();
  });
  return done ? doc : 0;
}

TEST(ToolbarJoints, ThePadsDirectionsMoveTheWordSelectionOfAPage) {
  InWholeProgram([](ProgramRun& run) {
    const auto page = zt::ocr::testing::RenderTextPage(
        run.Home() + "/page.png",
        {"Reading aloud helps every student,", "one word after another."});
    const int16_t doc = OpenRecognised(run, page.path);
    ASSERT_GT(doc, 0);
    frmChildDoc* window = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(window, nullptr);
    pageview::PageWindow* w = pageview::WindowPartOf(*window);
    ASSERT_NE(w, nullptr);
    const int32_t first = w->View().gSelectStartWord;
    Push(run, zt::gamepad::kEast);
    EXPECT_EQ(w->View().gSelectStartWord, first + 1);
    Push(run, zt::gamepad::kWest);
    EXPECT_EQ(w->View().gSelectStartWord, first);
    Push(run, zt::gamepad::kSouth);  // to the second line's words
    EXPECT_GT(w->View().gSelectStartWord, 5);
    Push(run, zt::gamepad::kNorth);
    EXPECT_LE(w->View().gSelectStartWord, 5);
    EXPECT_EQ(w->View().gSelectLength, 0);
  });
}

TEST(ToolbarJoints, InTheThumbnailViewThePadStepsAndChoosesAPage) {
  InWholeProgram([](ProgramRun& run) {
    const std::string scan = run.Home() + "/scan.tif";
    zt::ocr::testing::WriteTiff(scan, 400, 500, 3);
    const int16_t doc = OpenRecognised(run, scan);
    ASSERT_GT(doc, 0);
    docwindow::FrameDocuments& documents = run.Frame().Ports().documents;
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_EQ(documents.CurrentPageNumber(doc), 1);
    run.Menu("mnuThumbnailView");
    ASSERT_TRUE(w->bThumbView);
    Push(run, zt::gamepad::kEast);
    EXPECT_TRUE(run.WaitUntil([&] { return documents.CurrentPageNumber(doc) == 2; }));
    EXPECT_TRUE(w->bThumbView);
    Press(run, 1);  // chooses the page: the window leaves its thumbnails for it
    EXPECT_TRUE(run.WaitUntil([&] { return !w->bThumbView; }));
    EXPECT_EQ(documents.CurrentPageNumber(doc), 2);
  });
}

// The pad's thumbnail button runs the View menu's command through the
// frame, as the command bar enables it: it switches the thumbnail view on,
// and in the thumbnail view it is the one button the thumbnails do not
// take, so it switches the view off again.
TEST(ToolbarJoints, ThePadsThumbnailButtonSwitchesTheViewAsItsMenuCommandDoes) {
  InWholeProgram([](ProgramRun& run) {
    const std::string scan = run.Home() + "/scan.tif";
    zt::ocr::testing::WriteTiff(scan, 400, 500, 2);
    const int16_t doc = OpenRecognised(run, scan);
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_FALSE(w->bThumbView);
    Press(run, 5);
    EXPECT_TRUE(run.WaitUntil([&] { return w->bThumbView; }));
    Press(run, 5);
    EXPECT_TRUE(run.WaitUntil([&] { return !w->bThumbView; }));
  });
}

// A saved toolbar set whose name holds an ampersand is applied from its
// menu entry; the entry asked for a set with the ampersand doubled, which
// could not be found.
TEST(ToolbarJoints, ASetWhoseNameHoldsAnAmpersandIsApplied) {
  InWholeProgram([](ProgramRun& run) {
    const std::string file = app::Paths.SettingsFolder + "/ToolbarSet_Tom & Jerry.zqs";
    run.Frame().Ports().prefs.SaveToNamedPrefFile("ButtonBarOneCustomization", "ToolbarName", "Cartoons",
                                                  file);
    Toolbars::ToolbarsFace* toolbars = run.Frame().Ports().toolbars;
    ASSERT_NE(toolbars, nullptr);
    toolbars->InitToolbars();
    auto tool = run.Frame().CommandBar()->Bar().Tools().Find("mnuButtonSet1");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->Name(), "&1 Tom && Jerry");
    run.Frame().Dispatcher().HandleToolClick(*tool);
    run.Settle();
    for (const auto& m : run.Script().Messages())
      EXPECT_EQ(m.text.find("cannot be found"), std::string::npos) << m.text;
    EXPECT_EQ(toolbars->ToolbarName(0), "Cartoons");
  });
}

// Every button the stored set puts on the frame's bars carries the row of
// its key, read as the button was made, and so does every button of a set
// applied later.
TEST(ToolbarJoints, EveryButtonCarriesTheRowOfItsKey) {
  InWholeProgram([](ProgramRun& run) {
    mainframe::frmMDI& frame = run.Frame();
    const auto check = [&] {
      int buttons = 0;
      for (zt::forms::ToolBar* bar :
           {&frame.tlbTB0Large, &frame.tlbTB0Small, &frame.tlbTB1Large, &frame.tlbTB1Small}) {
        for (int b = 1; b <= bar->ButtonCount(); ++b) {
          const zt::forms::ToolButton& button = bar->ButtonAt(b);
          if (button.Style() == zt::forms::ButtonStyle::Separator) continue;
          ++buttons;
          EXPECT_EQ(mainframe::ToolbarRowAt(button.Command()), mainframe::FindToolbarRow(button.Key()))
              << button.Key();
          EXPECT_NE(button.Command(), -1) << button.Key();
        }
      }
      return buttons;
    };
    EXPECT_GT(check(), 20);
    Toolbars::ToolbarsFace* toolbars = frame.Ports().toolbars;
    ASSERT_NE(toolbars, nullptr);
    toolbars->InitToolbars();
    toolbars->ApplyToolbarLayout(true);
    EXPECT_GT(check(), 20);
  });
}

// Two files whose names differ only in letter case are two files: both
// stand in the recent files, each opening its own.
TEST(ToolbarJoints, TheRecentFilesKeepTwoNamesThatDifferOnlyInCase) {
  InWholeProgram([](ProgramRun& run) {
    const std::string upper = run.Write("Notes.txt", "Rivers carry water.\n");
    const std::string lower = run.Write("notes.txt", "Rain falls on the hills.\n");
    ASSERT_GT(run.Open(upper), 0);
    ASSERT_GT(run.Open(lower), 0);
    auto& tools = run.Frame().CommandBar()->Bar().Tools();
    auto first = tools.Find("mnuQuickPick1");
    auto second = tools.Find("mnuQuickPick2");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(first->Name().ends_with("notes.txt")) << first->Name();
    EXPECT_TRUE(second->Name().ends_with("Notes.txt")) << second->Name();
    EXPECT_TRUE(second->Visible());
  });
}

// A document that carries its own toolbar set shows it for the run only:
// showing a bar from the toolbar menu afterwards kept the user's own
// toolbar names in the preference file, where the document's names were
// stored and came back at every start.
TEST(ToolbarJoints, ADocumentsOwnToolbarSetStaysOutOfTheUsersSettings) {
  InWholeProgram([](ProgramRun& run) {
    PrefFileModule::PrefFiles& prefs = run.Frame().Ports().prefs;
    Toolbars::ToolbarsFace* toolbars = run.Frame().Ports().toolbars;
    ASSERT_NE(toolbars, nullptr);
    // A document saved with the toolbars as they stand: "Main Toolbar".
    const int16_t doc = run.Open(run.Write("Garden.txt", "Maria planted seeds in the garden.\n"));
    ASSERT_GT(doc, 0);
    const std::string saved = run.Home() + "/Garden.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    const int16_t own = run.Documents().ActiveDocTag();
    app::DocModel* model = run.Documents().Doc(own);
    ASSERT_TRUE(model && model->ZNDLFile());
    fileModule::SetPropValueInObjTag(*model->ZNDLFile(), "WinV10DocTB", "set");
    run.Menu("mnuSave");  // the set is written from the layout as it stands
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(own) == nullptr; }));
    // The user's own layout differs from the document's afterwards.
    const std::string mine = app::Paths.SettingsFolder + "/ToolbarSet_Mine.zqs";
    prefs.SaveToNamedPrefFile("ButtonBarOneCustomization", "ToolbarName", "My Buttons", mine);
    toolbars->ApplyToolbarSet("Mine");
    ASSERT_EQ(prefs.GetFromPrefFile("ButtonBarOneCustomization", "ToolbarName", ""), "My Buttons");
    // The document shows its own set, then a bar is shown from the menu.
    ASSERT_GT(run.Open(saved), 0);
    ASSERT_EQ(toolbars->ToolbarName(0), "Main Toolbar");
    run.Menu("mnuToolbarPopupTB3");
    EXPECT_EQ(prefs.GetFromPrefFile("ButtonBarOneCustomization", "ToolbarName", ""), "My Buttons");
    EXPECT_EQ(toolbars->ToolbarName(0), "Main Toolbar");  // the document's, for this run
  });
}

// The background button on a text window steps the colour of every open
// text window's box on together; a page image's window keeps its own.
TEST(ToolbarJoints, TheBackgroundButtonColoursEveryTextWindowButNotAPageImage) {
  InWholeProgram([](ProgramRun& run) {
    const auto page = zt::ocr::testing::RenderTextPage(run.Home() + "/page.png", {"Rivers carry water."});
    const int16_t image = run.Open(page.path);
    const int16_t first = run.Open(run.Write("Rivers.txt", "Rivers carry water.\n"));
    const int16_t second = run.Open(run.Write("Rain.txt", "Rain falls on the hills.\n"));
    ASSERT_GT(image, 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto back = [&](int16_t doc) {
      frmChildDoc* w = docwindow::Window(run.Documents(), doc);
      return w ? w->Text().TextBox().BackColor() : -1;
    };
    const int32_t imageBefore = back(image);
    const int16_t before = app::Settings.BackgroundColorNumber;
    run.Toolbar("tlbBackColor");
    ASSERT_NE(app::Settings.BackgroundColorNumber, before);
    const auto rgb = static_cast<int32_t>(viewerModule::ColorNumberToRGB(app::Settings.BackgroundColorNumber));
    EXPECT_EQ(back(first), rgb);
    EXPECT_EQ(back(second), rgb);
    EXPECT_EQ(back(image), imageBefore);
  });
}

}  // namespace
