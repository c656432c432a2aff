// Zandrel Tessaly - GPL-3.0-or-later
// Scanning as the whole program does it, over SANE's test backend (or
// over no backend at all: a machine without a scanner).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/formats/pagedialogs.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/options/frmoptions.h"
#include "app/options/scanningpane.h"
#include "app/pageview/pageviewface.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "app/scanocr/scandialogs.h"
#include "app/scanocr/scanoptimize.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;
using program::testing::ProgramStart;

// SANE with its test backend alone, or with no backend, in a folder of the
// test's own, never the machine's.  The backend's reader thread is
// cancelled asynchronously, and a reader cancelled just as it ends can hang
// in the C library's thread exit: the scan then never ends.  So the reader
// must still be far from its end when the user cancels, and spend its life
// asleep: a tall white page (96 pieces of 64 KiB at 300 dpi), each piece
// after a fifth of a second, some twenty seconds a page, while the first
// piece comes after a fifth of a second.
ProgramStart WithSane(bool scanner) {
  const std::string dir = zt::testing::MakeTempDir("sane");
  zt::testing::WriteFile(dir + "/dll.conf", scanner ? "test\n" : "");
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 1\nmode Gray\ndepth 8\nresolution 50.0\n"
                         "test-picture \"Solid white\"\nenable-test-options true\n"
                         "read-limit true\nread-limit-size 256\nread-delay true\n"
                         "read-delay-duration 200000\ngeometry_min 0.0\ngeometry_max 600.0\n"
                         "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
  return {.args = {}, .environment = {"SANE_CONFIG_DIR=" + dir}};
}

bool QueueIdle(ProgramRun& run) { return !run.Documents().Recognition().ImageQueueBusy(); }

// A scan started with no document open makes an image document for its
// pages; cancelled before its first page, that document is shown as the
// image document it is, not left as an empty text window.
TEST(ScanJoints, ACancelledScanShowsItsDocumentAgain) {
  InWholeProgram(
      [](ProgramRun& run) {
        run.Menu("mnuScanNew");
        const int16_t doc = run.Documents().ActiveDocTag();
        ASSERT_GT(doc, 0);
        ASSERT_TRUE(
            run.WaitUntil([&] { return run.Frame().StatusText().find("% complete") != std::string::npos; }));
        run.Menu("mnuScanCancelScanning");
        ASSERT_TRUE(run.WaitUntil([&] { return run.Frame().StatusText() != "Cancelling scan..."; }));
        ASSERT_TRUE(run.WaitUntil([&] { return QueueIdle(run); }));
        EXPECT_EQ(fileModule::GetNumPages(run.Documents(), doc), 0);
        frmChildDoc* w = docwindow::Window(run.Documents(), doc);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsDisplayingPicture());
        EXPECT_TRUE(run.Offered("mnuViewFitToWidth"));
        EXPECT_FALSE(run.Offered("mnuPageBreak"));
      },
      WithSane(true));
}

// Start New Scan with a page document of the user's active scans into it,
// as a book is scanned page by page on a flatbed: no document of its own
// is made.
TEST(ScanJoints, StartNewScanScansIntoTheActivePageDocument) {
  InWholeProgram(
      [](ProgramRun& run) {
        const std::string path = run.Home() + "/Notes.tif";
        zt::ocr::testing::WriteTiff(path, 640, 480);
        const int16_t notes = run.Open(path);
        ASSERT_GT(notes, 0);
        frmChildDoc* window = docwindow::Window(run.Documents(), notes);
        ASSERT_NE(window, nullptr);
        // The page comes through the page queue a moment after the open:
        // the user scans once it is shown and recognised.
        ASSERT_TRUE(run.WaitUntil([&] {
          return window->Data()->Fields.NumOcrPage > 0 && QueueIdle(run) &&
                 run.Offered("mnuScanNew");
        }));
        ASSERT_EQ(fileModule::GetNumPages(run.Documents(), notes), 1);
        const auto openDocuments = [&] {
          int n = 0;
          for (int16_t t = 1; t <= run.Documents().UpperBound(); ++t) n += run.Documents().Doc(t) ? 1 : 0;
          return n;
        };
        const int before = openDocuments();
        run.Menu("mnuScanNew");
        ASSERT_TRUE(run.WaitUntil(
            [&] { return run.Frame().StatusText().find("% complete") != std::string::npos; }));
        EXPECT_EQ(run.Documents().ActiveDocTag(), notes);
        EXPECT_EQ(openDocuments(), before);
        run.Menu("mnuScanCancelScanning");
        ASSERT_TRUE(
            run.WaitUntil([&] { return run.Frame().StatusText() != "Cancelling scan..."; }));
        ASSERT_TRUE(run.WaitUntil([&] { return QueueIdle(run); }));
        EXPECT_EQ(fileModule::GetNumPages(run.Documents(), notes), 1);
      },
      WithSane(true));
}

// With the scanner's own dialog switched on in Options, Cancel in that
// dialog ends the scan quietly, as the student asked: no page, and no
// message that the scanner failed or is not connected.
TEST(ScanJoints, CancelInTheScannersDialogEndsTheScanWithoutAnError) {
  InWholeProgram(
      [](ProgramRun& run) {
        // The first scan starts the scanner; the student stops it.
        run.Menu("mnuScanNew");
        ASSERT_TRUE(run.WaitUntil(
            [&] { return run.Frame().StatusText().find("% complete") != std::string::npos; }));
        run.Menu("mnuScanCancelScanning");
        ASSERT_TRUE(
            run.WaitUntil([&] { return run.Frame().StatusText() != "Cancelling scan..."; }));
        ASSERT_TRUE(run.WaitUntil([&] { return QueueIdle(run) && run.Offered("mnuScanNew"); }));
        run.Script().OnModal([](zt::forms::Form& form) {
          auto& options = dynamic_cast<frmOptions&>(form);
          options.ShowTab(Options::kScanning);
          auto& pane = options.PaneAs<Options::ScanningPane>(Options::kScanning);
          ASSERT_FALSE(pane.chkTWAINUI.Value());
          zt::forms::user::Press(pane.chkTWAINUI);
          zt::forms::user::Press(options.cmdOptionsOK);
        });
        run.Menu("mnuOptions");
        ASSERT_EQ(run.Script().PendingModalActions(), 0);
        const std::size_t messagesBefore = run.Script().Messages().size();
        bool dialogShown = false;
        run.Script().OnModal([&](zt::forms::Form& dialog) {
          dialogShown = true;
          zt::forms::user::Press(
              *static_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdCancel")));
        });
        run.Menu("mnuScanNew");
        ASSERT_TRUE(run.WaitUntil([&] {
          return run.Script().PendingModalActions() == 0 && run.Offered("mnuScanNew");
        }));
        run.Settle();
        EXPECT_TRUE(dialogShown);
        // (A page-less document's placeholder is recognised after each
        // cancel; what its recognition says is not the scanner's.)
        const auto& messages = run.Script().Messages();
        for (std::size_t i = messagesBefore; i < messages.size(); ++i)
          EXPECT_EQ(messages[i].text.find("scan"), std::string::npos) << messages[i].text;
      },
      WithSane(true));
}

// A file's pages come into its document one by one, each after the one
// before is recognised, while the page box already counts them all: a
// click on ">" during the first page's recognition turns to the file's
// second page at once.  It was lost: the document held one page yet.
TEST(ScanJoints, NextPageTurnsWhileTheFilesFirstPageIsRecognised) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Book.tif";
    zt::ocr::testing::WriteTiff(path, 640, 480, 3);  // page i is 640 + i wide
    const int16_t doc = run.Open(path);
    ASSERT_GT(doc, 0);
    app::DocModel& model = *run.Documents().Doc(doc);
    ASSERT_TRUE(run.WaitUntil([&] { return model.CurrentPage() != nullptr; }));
    // The first page is shown and recognised now; the others wait.
    ASSERT_EQ(fileModule::GetNumPages(run.Documents(), doc), 1);
    ASSERT_FALSE(QueueIdle(run));
    auto* next = dynamic_cast<zt::forms::CommandButton*>(run.Frame().FindControl("spnPageUp"));
    ASSERT_NE(next, nullptr);
    pageview::FramePageView& view = run.Frame().Ports().view;
    ASSERT_TRUE(zt::forms::user::Press(*next));
    EXPECT_EQ(model.CurrentPage()->PageNumber(), 2);
    EXPECT_EQ(view.ImageWidth(doc), 641);
    ASSERT_TRUE(zt::forms::user::Press(*next));
    EXPECT_EQ(model.CurrentPage()->PageNumber(), 3);
    EXPECT_EQ(view.ImageWidth(doc), 642);
    // The first page's recognition ends on a page the student has left:
    // its picture stays with it.  The pages taken early are not added
    // again, and stay in file order.
    ASSERT_TRUE(
        run.WaitUntil([&] { return QueueIdle(run) && !run.Recognition().IsDocInFileQueue(doc); }));
    EXPECT_EQ(model.CurrentPage()->PageNumber(), 3);
    EXPECT_EQ(view.ImageWidth(doc), 642);
    ASSERT_EQ(fileModule::GetNumPages(run.Documents(), doc), 3);
    for (int32_t page = 1; page <= 3; ++page) {
      fileModule::GoToPage(run.Documents(), doc, page);
      EXPECT_EQ(view.ImageWidth(doc), 639 + page) << page;
    }
  });
}

// A scanner chosen while colour scanning is on leaves the commands as the
// state has them: two-page scanning, which colour scanning excludes, is
// not offered, where it was offered and then refused.
TEST(ScanJoints, ChoosingAScannerKeepsTheCommandsOfTheState) {
  InWholeProgram(
      [](ProgramRun& run) {
        const auto chooseScanner = [&] {
          run.Script().OnModal([](zt::forms::Form& f) {
            auto& d = dynamic_cast<captureModule::frmScannerSelection&>(f);
            ASSERT_GT(d.comboScanners.ListCount(), 0);
            d.comboScanners.SetListIndex(0);
            zt::forms::user::Press(d.cmdOK);
          });
          run.Menu("mnuSelectScanner");
          ASSERT_EQ(run.Script().PendingModalActions(), 0);
        };
        chooseScanner();
        ASSERT_TRUE(run.Offered("mnuUseColor"));
        run.Menu("mnuUseColor");
        ASSERT_TRUE(run.Checked("mnuUseColor"));
        ASSERT_FALSE(run.Offered("mnuTwoPageMode"));
        chooseScanner();
        EXPECT_FALSE(run.Offered("mnuTwoPageMode"));
      },
      WithSane(true));
}

// A picture opened for recognition while the scanning language is not
// the reading language warns once, before its page is recognised; the
// next picture does not warn again.
TEST(ScanJoints, APictureOpenedForRecognitionWarnsOfDifferingLanguagesOnce) {
  InWholeProgram([](ProgramRun& run) {
    app::ScanLanguageName = "French";
    const std::string first = run.Home() + "/One.tif", second = run.Home() + "/Two.tif";
    zt::ocr::testing::WriteTiff(first, 640, 480);
    zt::ocr::testing::WriteTiff(second, 640, 480);
    ASSERT_GT(run.Open(first), 0);
    ASSERT_GT(run.Open(second), 0);
    ASSERT_TRUE(run.WaitUntil([&] { return QueueIdle(run); }));
    int warnings = 0;
    for (const auto& m : run.Script().Messages())
      warnings += m.text.rfind("Warning: Scanning (OCR) language", 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1);
  });
}

// With two-page scanning on, each scanned side becomes a page of its own:
// a TIFF of several pages is refused with a word of why, one of a single
// page opens as ever.
TEST(ScanJoints, TwoPageModeRefusesAMultiPageTiffOnly) {
  InWholeProgram([](ProgramRun& run) {
    run.Menu("mnuTwoPageMode");
    ASSERT_TRUE(run.Script().Messages().empty()) << run.Script().Messages().front().text;
    const std::string pages = run.Home() + "/Chapter.tif";
    zt::ocr::testing::WriteTiff(pages, 200, 200, 2);
    EXPECT_EQ(run.Open(pages), 0);
    ASSERT_EQ(run.Script().Messages().size(), 1u);
    std::string said = run.Script().Messages()[0].text;
    std::replace(said.begin(), said.end(), '\r', ' ');  // the box wraps long lines
    EXPECT_EQ(said, "Multi-page TIFF files may not be opened when using two-page mode.");
    const std::string single = run.Home() + "/Cover.tif";
    zt::ocr::testing::WriteTiff(single, 200, 200);
    const int16_t doc = run.Open(single);
    EXPECT_GT(doc, 0);
    EXPECT_EQ(run.Script().Messages().size(), 1u);
    // The file queue keeps the document until its page is in: leaving
    // before would ask whether to quit during the recognition.
    ASSERT_TRUE(run.WaitUntil(
        [&] { return QueueIdle(run) && !run.Recognition().IsDocInFileQueue(doc); }));
  });
}

// With two-page scanning on, a picture of an open book that the student
// opens is cut at its gutter as a scan is: the document gets its left
// and right pages, each recognised, also after an earlier spread's split.
TEST(ScanJoints, TwoPageModeSplitsEachOpenedSpreadIntoItsTwoPages) {
  InWholeProgram([](ProgramRun& run) {
    run.Menu("mnuTwoPageMode");
    ASSERT_TRUE(run.Checked("mnuTwoPageMode"));
    for (const char* name : {"/First.tif", "/Second.tif"}) {
      SCOPED_TRACE(name);
      const std::string spread = run.Home() + name;
      zt::ocr::testing::WriteSpreadTiff(
          spread, {"Left page words here,", "more of the left page,", "and the end."},
          {"Right side text goes", "on the second page", "of this book."});
      const int16_t doc = run.Open(spread);
      ASSERT_GT(doc, 0);
      app::DocModel* m = run.Documents().Doc(doc);
      ASSERT_TRUE(run.WaitUntil([&] {
        const auto pages = m->CurrentSection->Pages();
        return pages->Count() == 2 && pages->Item(1)->ContainsOCRInfo() &&
               pages->Item(2)->ContainsOCRInfo() && QueueIdle(run) &&
               !run.Recognition().IsDocInFileQueue(doc);
      })) << m->CurrentSection->Pages()->Count() << " pages";
    }
  });
}

// "-2page" on the command line starts the program in two-page scanning,
// its menu entry checked, as the menu command would.
TEST(ScanJoints, TheTwoPageSwitchOfTheCommandLineStartsInTwoPageMode) {
  ProgramStart start;
  start.args = {"-2page"};
  InWholeProgram(
      [](ProgramRun& run) {
        EXPECT_TRUE(run.Checked("mnuTwoPageMode"));
        const std::string pages = run.Home() + "/Chapter.tif";
        zt::ocr::testing::WriteTiff(pages, 200, 200, 2);
        EXPECT_EQ(run.Open(pages), 0);
        ASSERT_EQ(run.Script().Messages().size(), 1u);
      },
      start);
}

// No scanner is a state the program knows after its first look: a scan
// says so each time, but the machine is searched (seconds of SANE's
// probing), and the failed search logged, once.
TEST(ScanJoints, AMachineWithoutAScannerIsSearchedOnce) {
  InWholeProgram(
      [](ProgramRun& run) {
        run.Menu("mnuScanNew");
        EXPECT_FALSE(run.Offered("mnuScanNew"));
        // The scan command as a hot key or the game pad reach it.
        run.Menu("mnuScanNew");
        run.Menu("mnuScanNew");
        const std::vector<std::string> log = run.LogLines();
        EXPECT_EQ(std::count_if(
                      log.begin(), log.end(),
                      [](const std::string& l) { return l.find("SourceCount zero.") != std::string::npos; }),
                  1);
      },
      WithSane(false));
}

// SANE's test backend with its document feeder: ten sheets a load, small
// white pages that come at once.
ProgramStart WithFeeder() {
  const std::string dir = zt::testing::MakeTempDir("sane");
  zt::testing::WriteFile(dir + "/dll.conf", "test\n");
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 1\nmode Gray\ndepth 8\nresolution 50.0\n"
                         "test-picture \"Solid white\"\ngeometry_min 0.0\ngeometry_max 600.0\n"
                         "tl_x 0.0\ntl_y 0.0\nbr_x 20.0\nbr_y 20.0\n");
  return {.args = {}, .environment = {"SANE_CONFIG_DIR=" + dir}};
}

// Cancel while the feeder's sheets come in, also between two sheets,
// where no scan is in progress for the scanner to cancel: the scan ends,
// and Scan is offered again.  The program stayed in its scanning state.
// (Sheets of many slow pieces, so that the cancel finds the backend's
// reader far from its end, as WithSane explains.)
TEST(ScanJoints, CancelDuringAFeederRunEndsTheScan) {
  const std::string dir = zt::testing::MakeTempDir("sane");
  zt::testing::WriteFile(dir + "/dll.conf", "test\n");
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 1\nmode Gray\ndepth 8\nresolution 50.0\n"
                         "test-picture \"Solid white\"\nenable-test-options true\n"
                         "read-limit true\nread-limit-size 1024\nread-delay true\n"
                         "read-delay-duration 20000\ngeometry_min 0.0\ngeometry_max 600.0\n"
                         "tl_x 0.0\ntl_y 0.0\nbr_x 40.0\nbr_y 200.0\n");
  InWholeProgram(
      [](ProgramRun& run) {
        run.Menu("mnuScanNew");
        const int16_t doc = run.Documents().ActiveDocTag();
        ASSERT_GT(doc, 0);
        ASSERT_TRUE(run.WaitUntil([&] { return fileModule::GetNumPages(run.Documents(), doc) >= 2; }));
        run.Menu("mnuScanCancelScanning");
        ASSERT_TRUE(run.WaitUntil([&] { return run.Offered("mnuScanNew"); }))
            << run.Frame().StatusText();
        // The file queue keeps the document until its last scanned page is
        // in: leaving before would ask whether to quit during the recognition.
        ASSERT_TRUE(run.WaitUntil(
            [&] { return QueueIdle(run) && !run.Recognition().IsDocInFileQueue(doc); }));
        EXPECT_LT(fileModule::GetNumPages(run.Documents(), doc), 10);  // the feeder stopped
      },
      {.args = {}, .environment = {"SANE_CONFIG_DIR=" + dir}});
}

// Double-sided originals through a feeder that scans one side: the
// fronts, the prompt to turn the stack over, the backs in reverse, then
// the collate dialog puts each back after its front.  The dialog was never
// shown and the feeder timer that asks to turn the sheets over never ran:
// the backs stayed after the fronts in scan order.
TEST(ScanJoints, ATwoPassFeederScanIsCollatedFrontBackFrontBack) {
  InWholeProgram(
      [](ProgramRun& run) {
        int16_t doc = 0;
        // A page by the store's state behind it: the page objects the
        // section hands out are new ones each time.
        auto page = [&](int32_t i) -> const void* {
          return &run.Documents().Doc(doc)->CurrentSection->Pages()->Item(i)->State();
        };
        auto count = [&] {
          app::DocModel* m = doc > 0 ? run.Documents().Doc(doc) : nullptr;
          return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
        };
        // The pages in the order the scan brought them.
        std::vector<const void*> arrived;
        auto record = [&] {
          for (int32_t i = static_cast<int32_t>(arrived.size()) + 1; i <= count(); ++i)
            arrived.push_back(page(i));
        };
        // The dialog collates on its timer's first tick and closes itself.
        bool collated = false;
        run.Script().OnModal([&](zt::forms::Form& form) {
          auto* dialog = dynamic_cast<fileFormats::frmCollatePages*>(&form);
          ASSERT_NE(dialog, nullptr) << form.Name();
          record();
          EXPECT_TRUE(dialog->tmrUnload.Enabled());
          dialog->tmrUnload.Tick();
          EXPECT_FALSE(form.Loaded());
          collated = true;
        });
        run.Script().AnswerMessage(zt::mb::kAnswerOk);  // the stack is turned over
        run.Menu("mnuDuplex");
        ASSERT_TRUE(run.Checked("mnuDuplex"));
        run.Menu("mnuScanNew");
        doc = run.Documents().ActiveDocTag();
        ASSERT_GT(doc, 0);
        ASSERT_TRUE(run.WaitUntil([&] {
          record();
          return collated && QueueIdle(run);
        }));
        // SANE's test feeder holds ten sheets a load: ten fronts, then the
        // stack turned over, ten backs.
        ASSERT_EQ(run.Script().Messages().size(), 1u);
        EXPECT_NE(run.Script().Messages()[0].text.find("side 2 of the last page on top"),
                  std::string::npos);
        ASSERT_EQ(arrived.size(), 20u);
        ASSERT_EQ(count(), 20);
        // Front 1, its back (the last back scanned), front 2, ...
        for (int32_t i = 1; i <= 10; ++i) {
          EXPECT_EQ(page(2 * i - 1), arrived[static_cast<std::size_t>(i - 1)]) << "front " << i;
          EXPECT_EQ(page(2 * i), arrived[static_cast<std::size_t>(20 - i)]) << "back " << i;
        }
        EXPECT_FALSE(run.Offered("mnuScanCancelScanning"));
      },
      WithFeeder());
}

// A scan that fails during a scanner optimisation ends the run: the
// student hears why the scan failed and that the optimisation could not
// be completed, the despeckle setting tried is the student's own again,
// and the dialog can be left.  The run heard nothing of the failure when
// scanning and the run were not joined.
TEST(ScanJoints, AScanFailedDuringScannerOptimizationEndsTheRun) {
  const std::string dir = zt::testing::MakeTempDir("sane");
  zt::testing::WriteFile(dir + "/dll.conf", "test\n");
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 1\nmode Gray\ndepth 8\nresolution 50.0\n"
                         "test-picture \"Solid white\"\nenable-test-options true\n"
                         "read-status-code \"SANE_STATUS_IO_ERROR\"\ngeometry_min 0.0\n"
                         "geometry_max 600.0\ntl_x 0.0\ntl_y 0.0\nbr_x 20.0\nbr_y 20.0\n");
  InWholeProgram(
      [](ProgramRun& run) {
        const bool despeckle = app::Settings.Despeckle;
        const auto said = [&run](const std::string& text) {
          for (const zt::forms::ShownMessage& m : run.Script().Messages())
            if (m.text.find(text) != std::string::npos) return true;
          return false;
        };
        bool ended = false;
        run.Script().OnModal([&](zt::forms::Form& form) {
          auto& dialog = dynamic_cast<captureModule::frmScanOptimization&>(form);
          zt::forms::user::Press(dialog.chkDespeckle);
          zt::forms::user::Press(dialog.cmdGo);  // OK to "Make sure you have a document ..."
          ended = run.WaitUntil([&] { return said("could not be completed"); });
          zt::forms::user::Press(dialog.cmdExit);
        });
        run.Menu("mnuScanOptimization");
        ASSERT_EQ(run.Script().PendingModalActions(), 0);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(said("There was an error scanning"));
        EXPECT_EQ(app::Settings.Despeckle, despeckle);
        EXPECT_TRUE(run.WaitUntil([&] { return run.Offered("mnuScanOptimization"); }));
      },
      {.args = {}, .environment = {"SANE_CONFIG_DIR=" + dir}});
}

}  // namespace
