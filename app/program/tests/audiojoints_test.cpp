// Zandrel Tessaly - GPL-3.0-or-later
// The audio export dialog in the whole program: the file name it proposes
// and the text of a page document's job; the list editors' dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/audioexport/frmcreatemp3.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/listeditors/frmcorrections.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// With the document's window maximised the frame's title ends with the
// document's name, and the audio file takes that name.
TEST(AudioJoints, TheAudioFileOfAMaximisedDocumentIsNamedForTheDocument) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Rivers.rtf", "{\\rtf1\\ansi Rivers carry water.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    zt::forms::SetWindowState(*w, zt::forms::WindowState::Maximized);
    ASSERT_TRUE(
        run.WaitUntil([&] { return zt::forms::GetWindowState(*w) == zt::forms::WindowState::Maximized; }));
    std::string proposed = "(the dialog never showed)";
    run.Script().OnModal([&](zt::forms::Form& f) {
      if (auto* dialog = dynamic_cast<audioexport::frmCreateMP3*>(&f))
        proposed = dialog->txtOutFileName.Text();
    });
    run.Menu("mnuCreateMP3");
    EXPECT_EQ(proposed, "Rivers.mp3");
  });
}

// In a window that is not maximised the frame's title is the program's
// alone; the audio file is still named for the document.
TEST(AudioJoints, TheAudioFileOfADocumentInItsOwnWindowIsNamedForTheDocument) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc =
        run.Open(run.Write("Lakes.and.Ponds.rtf", "{\\rtf1\\ansi Lakes hold water.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    zt::forms::SetWindowState(*w, zt::forms::WindowState::Normal);
    ASSERT_TRUE(run.WaitUntil(
        [&] { return zt::forms::GetWindowState(*w) == zt::forms::WindowState::Normal; }));
    std::string proposed = "(the dialog never showed)";
    run.Script().OnModal([&](zt::forms::Form& f) {
      if (auto* dialog = dynamic_cast<audioexport::frmCreateMP3*>(&f))
        proposed = dialog->txtOutFileName.Text();
    });
    run.Menu("mnuCreateMP3");
    EXPECT_EQ(proposed, "Lakes.mp3");
  });
}

// A page document's audio job reads each page's recognised text in page
// order, as reading finds it; the window is back on the page it showed.
TEST(AudioJoints, APageDocumentsAudioJobHoldsTheTextOfEveryPage) {
  program::testing::ProgramStart start;
  start.beforeStart = [] {
    // No spooler runs: the job stays in the queue to be looked at.
    auto& reg = zt::registry::RegistryControl::Instance();
    reg.CreateKey(reg.MachineRoot(), audiospooler::kSpoolerSettingsKey)
        .SetValue(audiospooler::kSpoolerCommandValue, "no-such-spooler-here");
  };
  InWholeProgram(
      [](ProgramRun& run) {
        const std::string pdf = run.Home() + "/Rivers.pdf";
        zt::ocr::testing::WriteTextPdf(pdf, {{"Rivers carry water."}, {"Snow melts slowly."}});
        const int16_t doc = run.Open(pdf);
        frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(run.WaitUntil([&] {
          return fileModule::GetNumPages(run.Documents(), doc) == 2 &&
                 w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy() &&
                 !run.Recognition().IsDocInFileQueue(doc);
        }));
        run.Script().OnModal([](zt::forms::Form& f) {
          if (auto* dialog = dynamic_cast<audioexport::frmCreateMP3*>(&f))
            zt::forms::user::Press(dialog->cmdOK);
        });
        run.Script().AnswerMessage(1);
        run.Menu("mnuCreateMP3");
        ASSERT_FALSE(run.Script().Messages().empty());
        EXPECT_EQ(run.Script().Messages().back().text, audioexport::kNoLaunchMessage);
        const std::string job = zt::roots::DataDir() + "/AudioSpooler/Pending/Rivers1.zmd";
        const std::string text = zt::files::ReadFile(job).value_or("");
        const std::size_t first = text.find("Rivers carry water."),
                          second = text.find("Snow melts slowly.");
        ASSERT_NE(second, std::string::npos) << job;
        EXPECT_LT(first, second);
        EXPECT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), 1);
      },
      start);
}

// The Corrections editor's Add New opens the add-correction dialog of the
// spelling check over it.
TEST(AudioJoints, TheCorrectionsEditorsAddNewOpensTheAddCorrectionDialogOverIt) {
  InWholeProgram([](ProgramRun& run) {
    run.Script().OnModal([](zt::forms::Form& f) {
      zt::forms::user::Press(dynamic_cast<listeditors::frmCorrections&>(f).cmdAddNew);
    });
    run.Script().OnModal([](zt::forms::Form&) {});
    run.Menu("mnuEditCorrections");
    EXPECT_EQ(run.Script().ModalForms(),
              (std::vector<std::string>{"frmCorrections", "frmCorrectionAdd"}));
  });
}

}  // namespace
