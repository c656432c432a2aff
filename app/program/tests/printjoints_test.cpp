// Zandrel Tessaly - GPL-3.0-or-later
// Printing in the whole program: where the user sees its notices, and
// what of the window reaches the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/files.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/userinput.h"
#include "platform/shell/process.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The test's print system (the test main's own, never the machine's) has
// no printer: the print dialog says so as it loads, in a box over the main
// window (the dialog itself is not up yet).
TEST(PrintJoints, TheNoPrinterNoticeStandsOverTheMainWindow) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    const std::size_t before = run.Script().Messages().size();
    run.Script().OnModal([](zt::forms::Form&) {});  // the print dialog, closed
    run.Menu("mnuPrint");
    ASSERT_GT(run.Script().Messages().size(), before);
    const zt::forms::ShownMessage& shown = run.Script().Messages()[before];
    ASSERT_NE(shown.text.find("No printers are available"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.ownerName, run.Frame().Name());
  });
}

struct Rgb {
  int r, g, b;
};

// The first page of a PDF as pdftoppm renders it at 40 dpi: whether a
// pixel of each colour asked about is on it.
std::vector<bool> PdfShows(const std::string& pdf, const std::string& root,
                           const std::vector<Rgb>& colours) {
  std::vector<bool> shown(colours.size(), false);
  zt::shell::ProcessOptions o;
  o.args = {"pdftoppm", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, root};
  if (!zt::shell::RunProcess(o).Succeeded()) {
    ADD_FAILURE() << "pdftoppm could not render " << pdf;
    return shown;
  }
  std::ifstream in(root + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int r = uint8_t(rgb[i]), g = uint8_t(rgb[i + 1]), b = uint8_t(rgb[i + 2]);
    for (std::size_t c = 0; c < colours.size(); ++c) {
      const Rgb& want = colours[c];
      if (std::abs(r - want.r) + std::abs(g - want.g) + std::abs(b - want.b) < 48) shown[c] = true;
    }
  }
  return shown;
}

// The background of a range of the text, the selection kept.
int32_t Background(ATX45Lib::ATX45& box, int32_t start, int32_t length) {
  const int32_t selStart = box.SelStart(), selLength = box.SelLength();
  box.SetSelStart(start);
  box.SetSelLength(length);
  const int32_t colour = box.FontBackColor();
  box.SetSelStart(selStart);
  box.SetSelLength(selLength);
  return colour;
}

// Read pauses on a sentence and leaves it coloured, where the next Read
// goes on; the colours are in the text's characters, and the page printed
// then carried them.  The student's own highlight in that sentence is
// printed, and the caret and the document's unchanged state stay.
TEST(PrintJoints, APausedSentencesReadingColoursAreNotPrinted) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write(
        "Story.rtf", "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue255;}"
                     "The river runs to the {\\highlight1 sea}. Students read it aloud.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc& window = *docwindow::Window(run.Documents(), doc);
    ATX45Lib::ATX45& box = window.Text().TextBox();
    const int32_t plain = Background(box, 4, 5);  // "river"
    const int32_t own = Background(box, 22, 3);   // "sea"
    ASSERT_NE(own, plain);
    run.SelectActiveText(0, 0);
    run.Menu("mnuReadStartReading");
    ASSERT_TRUE(run.WaitUntil([&] { return Background(box, 4, 5) != plain; }));
    run.Menu("mnuReadStartReading");  // pause
    ASSERT_NE(Background(box, 4, 5), plain) << "the paused sentence shows where reading goes on";
    const int32_t caret = box.SelStart();
    ASSERT_FALSE(window.IsDirty());

    const std::string pdf = run.Home() + "/Story.pdf";
    run.Script().AnswerMessage(1);  // no printer: the document goes into a PDF file
    run.Script().OnModal([](zt::forms::Form& dialog) {
      if (auto* print = dynamic_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdPrintOK")))
        zt::forms::user::Press(*print);
    });
    run.Script().AnswerInput(pdf);
    run.Menu("mnuPrint");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Magenta is the student's; yellow and green are the sentence's and
    // the word's reading colours.
    EXPECT_EQ(PdfShows(pdf, run.Home() + "/Story", {{255, 0, 255}, {255, 255, 0}, {0, 255, 0}}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Background(box, 22, 3), own);
    EXPECT_EQ(box.SelStart(), caret);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_FALSE(window.IsDirty());
  });
}

// A recognised scan of three pages goes into a PDF file whole: every page
// in its order with its picture as the scan keeps it (Group 4), and the
// status line clear once the file is written.  The save dialog offers the
// document's name without its extension; Enter on it gives a PDF file.
TEST(PrintJoints, EveryPageOfARecognisedScanGoesIntoThePdfFile) {
  InWholeProgram([](ProgramRun& run) {
    const std::string scan = run.Home() + "/Scan.tif";
    zt::ocr::testing::WriteTiff(scan, 600, 400, 3);  // pages 600, 601 and 602 pixels wide
    const int16_t doc = run.Open(scan);
    ASSERT_GT(doc, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), doc);
    ASSERT_TRUE(run.WaitUntil(
        [&] { return w.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy(); }));

    const std::string pdf = run.Home() + "/Scan.pdf";
    run.Script().AnswerMessage(1);  // no printer: the document goes into a PDF file
    run.Script().OnModal([](zt::forms::Form& dialog) {
      if (auto* print = dynamic_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdPrintOK")))
        zt::forms::user::Press(*print);
    });
    run.Script().AnswerInput(run.Home() + "/Scan");
    run.Menu("mnuPrint");
    EXPECT_FALSE(std::filesystem::exists(run.Home() + "/Scan"));
    const std::string bytes = zt::files::ReadFile(pdf).value_or("");
    auto count = [&](const std::string& what) {
      int n = 0;
      for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("/Type /Page "), 3);
    EXPECT_EQ(count("/CCITTFaxDecode"), 3);
    const std::size_t first = bytes.find("/Width 600 "), second = bytes.find("/Width 601 "),
                      third = bytes.find("/Width 602 ");
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(run.Frame().StatusText(), "");
  });
}

}  // namespace
