// Zandrel Tessaly - GPL-3.0-or-later
// Extraction in the whole program: the highlights of every page of a
// stored text document, extracted and printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/pageview/viewermodule.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/userinput.h"
#include "platform/shell/process.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// An RTF colour table entry of a highlighter's colour number.
std::string ColourEntry(int16_t number) {
  const uint32_t v = viewerModule::ColorNumberToRGB(number);
  return "\\red" + std::to_string(v & 0xFF) + "\\green" + std::to_string((v >> 8) & 0xFF) + "\\blue" +
         std::to_string((v >> 16) & 0xFF) + ";";
}

// A stored document of these rich-text pages, written as the program
// writes its own files.
std::string StoredTextDocument(ProgramRun& run, const std::string& name, const std::vector<std::string>& pages) {
  const std::string path = run.Home() + "/" + name;
  auto file = run.Documents().Store().CreateDocument();
  file->SetFileName(path);
  int n = 0;
  for (const std::string& rtf : pages) {
    const std::string source = run.Write("page" + std::to_string(++n) + ".rtf", rtf);
    file->RootSection()->Pages()->Add()->CopyRTFTextToPage(source, false);
  }
  file->SaveFile();
  return path;
}

std::string PdfText(const std::string& pdf, const std::string& out) {
  zt::shell::ProcessOptions o;
  o.args = {"pdftotext", "-layout", pdf, out};
  if (!zt::shell::RunProcess(o).Succeeded()) {
    ADD_FAILURE() << "pdftotext could not read " << pdf;
    return {};
  }
  std::ifstream in(out, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The highlights of a stored text document's pages, each with its page
// number, and not only those of the page shown: the extraction and the
// printed list took the shown page alone, numbered 1.  The page shown
// stays.
TEST(ExtractionJoints, EveryPagesHighlightsOfAStoredTextAreExtractedAndPrinted) {
  InWholeProgram([](ProgramRun& run) {
    const std::string table = "{\\colortbl;" + ColourEntry(14) + ColourEntry(10) + "}";
    const std::string path =
        StoredTextDocument(run, "Water.znd",
                           {"{\\rtf1\\ansi" + table + "Rivers {\\highlight1 carry} water.}",
                            "{\\rtf1\\ansi Lakes hold still water.}",
                            "{\\rtf1\\ansi" + table + "Seas are {\\highlight2 salty} and deep.}"});
    const int16_t doc = run.Open(path);
    ASSERT_GT(doc, 0);
    run.Menu("mnuNextPage");
    app::DocModel* model = run.Documents().Doc(doc);
    ASSERT_TRUE(model && model->CurrentPage());
    ASSERT_EQ(model->CurrentPage()->PageNumber(), 2);
    frmChildDoc& window = *docwindow::Window(run.Documents(), doc);
    ASSERT_NE(window.Text().TextBox().Text().find("Lakes"), std::string::npos);
    for (std::string& insert : app::Settings.HighlightInsert) insert = "%p: ";

    // Print > Highlighted Text of the source, into a PDF as there is no
    // printer.
    const std::string pdf = run.Home() + "/Water.pdf";
    bool offered = false;
    run.Script().AnswerMessage(1);
    run.Script().OnModal([&offered](zt::forms::Form& dialog) {
      auto* highlighted = dynamic_cast<zt::forms::OptionButton*>(dialog.FindControl("optPrint(2)"));
      if (!highlighted) return;
      offered = highlighted->Enabled();
      zt::forms::user::Press(*highlighted);
      if (auto* print = dynamic_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdPrintOK")))
        zt::forms::user::Press(*print);
    });
    run.Script().AnswerInput(pdf);
    run.Menu("mnuPrint");
    EXPECT_TRUE(offered) << "the highlighted text was not offered";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string printed = PdfText(pdf, run.Home() + "/Water.txt");
    const std::size_t carry = printed.find("1: carry"), salty = printed.find("3: salty");
    EXPECT_NE(carry, std::string::npos) << printed;
    EXPECT_NE(salty, std::string::npos) << printed;
    EXPECT_LT(carry, salty) << printed;
    EXPECT_EQ(model->CurrentPage()->PageNumber(), 2);

    // Extract > Highlights into a new document.
    run.Script().OnModal([](zt::forms::Form& form) {
      auto* highlights = dynamic_cast<zt::forms::OptionButton*>(form.FindControl("OptionExtractWhat(3)"));
      auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("OKButton"));
      ASSERT_TRUE(highlights && ok);
      zt::forms::user::Press(*highlights);
      zt::forms::user::Press(*ok);
    });
    run.Menu("mnuExtractAnnotations");
    const int16_t made = run.Documents().ActiveDocTag();
    ASSERT_NE(made, doc) << "no document was made";
    const std::string extracted = docwindow::Window(run.Documents(), made)->Text().TextBox().Text();
    const std::size_t first = extracted.find("1: carry"), third = extracted.find("3: salty");
    EXPECT_NE(first, std::string::npos) << extracted;
    EXPECT_NE(third, std::string::npos) << extracted;
    EXPECT_LT(first, third) << extracted;
    EXPECT_EQ(model->CurrentPage()->PageNumber(), 2);
    EXPECT_NE(window.Text().TextBox().Text().find("Lakes"), std::string::npos);
  });
}

}  // namespace
