// Zandrel Tessaly - GPL-3.0-or-later
// The audio export dialog in the whole program: the file name it proposes.
#include <gtest/gtest.h>

#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/audioexport/frmcreatemp3.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/framewindow.h"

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

}  // namespace
