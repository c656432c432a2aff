// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/printer.h"

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <locale.h>

#include <filesystem>
#include <memory>

#include "platform/core/roots.h"
#include "platform/gdi/graphics.h"
#include "platform/testing/testroots.h"

namespace zt::gdi {
namespace {

// Draws on PrinterDC objects that write PDF files and checks the pages with poppler, then checks
// the lookup of print queues and the choice of paper. Each PDF test opens a document, draws, ends
// it with EndDoc and only then loads the file, since nothing is on disk before that. The fixture
// prepares the graphics once and gives the tests a common folder. The paper tests at the end do
// without it, as they draw nothing; the last one works through environment variables, which the
// whole process shares.
class Printing : public ::testing::Test {
 protected:
  // gtest calls this once before the first test of the fixture, not before each test.
  static void SetUpTestSuite() { EnsureGraphics(); }
  std::string Dir() {
    const std::string d = zt::roots::TempDir() + "/printing";
    std::filesystem::create_directories(d);
    return d;
  }
};

TEST_F(Printing, PdfPrinterShowsWhatWasDrawn) {
  const std::string path = Dir() + "/page.pdf";
  std::string error;
  // 2 x 1 inches at 100 dots per inch give the bounds of 200 x 100 checked below.
  auto dc = PrinterDC::OpenPdf(path, PaperSetup{2.0, 1.0, 100}, &error);
  ASSERT_TRUE(dc) << error;
  EXPECT_EQ(dc->LogPixelsX(), 100);
  EXPECT_EQ(dc->Bounds(), (Rect{0, 0, 200, 100}));
  Bitmap square(50, 50);
  square.Fill(kBlack);
  // The square covers 20 to 69 in both directions. Of the probes below, (45, 45) lies inside it,
  // (100, 45) to its right and (10, 10) above and left of it.
  dc->Blit({20, 20}, square, square.Bounds(), kSrcCopy, 0);
  EXPECT_FALSE(std::filesystem::exists(path));  // written whole, at the end
  ASSERT_TRUE(dc->EndDoc(&error)) << error;

  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages(), 1);
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  poppler::page_renderer renderer;
  const poppler::image image = renderer.render_page(page.get(), 100, 100);
  ASSERT_EQ(image.width(), 200);
  auto grey = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint8_t*>(image.const_data()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(image.bytes_per_row());
    return row[x * 4 + 1];  // ARGB32: the green byte
  };
  // The limits leave room on both sides, so the test asks for dark and light rather than for exact
  // values.
  EXPECT_LT(grey(45, 45), 40);
  EXPECT_GT(grey(100, 45), 215);
  EXPECT_GT(grey(10, 10), 215);
}

TEST_F(Printing, AClipHoldsOnEveryPageUntilItIsCleared) {
  const std::string path = Dir() + "/clipped.pdf";
  std::string error;
  auto dc = PrinterDC::OpenPdf(path, PaperSetup{2.0, 1.0, 100}, &error);
  ASSERT_TRUE(dc) << error;
  // The clip is the left half of the page and is set only once. The fills on all three pages ask
  // for the full bounds, so whatever stays white on the right is the work of the clip.
  dc->SetClipRect({0, 0, 100, 100});
  dc->FillRect(dc->Bounds(), kBlack);
  // A new page must not drop the clip; that is what the probes on page 2 show.
  ASSERT_TRUE(dc->NewPage());
  dc->FillRect(dc->Bounds(), kBlack);
  ASSERT_TRUE(dc->NewPage());
  dc->ClearClip();
  dc->FillRect(dc->Bounds(), kBlack);
  ASSERT_TRUE(dc->EndDoc(&error)) << error;

  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages(), 3);
  poppler::page_renderer renderer;
  for (int n = 0; n < 3; ++n) {
    std::unique_ptr<poppler::page> page(doc->create_page(n));
    const poppler::image image = renderer.render_page(page.get(), 100, 100);
    ASSERT_EQ(image.width(), 200);
    // Row 50 is the middle of the page; column 50 lies inside the clip and column 150 outside it.
    const auto* row =
        reinterpret_cast<const uint8_t*>(image.const_data()) +
        static_cast<std::size_t>(50) * static_cast<std::size_t>(image.bytes_per_row());
    EXPECT_LT(row[50 * 4 + 1], 40) << "page " << n + 1 << ", inside the clip";
    // n counts from 0, so this takes in pages 1 and 2, drawn before ClearClip.
    if (n < 2)
      EXPECT_GT(row[150 * 4 + 1], 215) << "page " << n + 1 << ", outside the clip";
    else
      EXPECT_LT(row[150 * 4 + 1], 40) << "the clip cleared";
  }
}

TEST_F(Printing, PdfThatCannotBeWrittenFailsCleanly) {
  std::string error;
  auto dc = PrinterDC::OpenPdf(Dir() + "/no-such-folder/page.pdf", PaperSetup{}, &error);
  // Opening succeeds although the folder does not exist, because the file is first written by
  // EndDoc. A caller therefore learns of a bad path only there and must check its result.
  ASSERT_TRUE(dc);
  dc->FillRect({0, 0, 10, 10}, kBlack);
  EXPECT_FALSE(dc->EndDoc(&error));
  EXPECT_NE(error.find("Cannot write"), std::string::npos);
  // A paper of no width is refused at once, before anything can be drawn.
  EXPECT_FALSE(PrinterDC::OpenPdf(Dir() + "/x.pdf", PaperSetup{0, 11, 300}, &error));
}

TEST_F(Printing, QueuesByNameAndTheirDrivers) {
  EXPECT_FALSE(FindPrinter("no such queue"));
  std::string error;
  EXPECT_FALSE(PrinterDC::Open("no such queue", "t", &error));
  EXPECT_NE(error.find("no such queue"), std::string::npos);
  // The name decides: both spellings, PostScript and pscript5, count, while a Foomatic driver and
  // an empty name do not.
  struct {
    const char* makeAndModel;
    bool postScript;
  } cases[] = {{"Generic PostScript Printer", true}, {"HP LaserJet pscript5", true},
               {"HP LaserJet 4 Foomatic/ljet4", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPostScriptDriver(c.makeAndModel), c.postScript);
}

// A PDF file's paper is the locale's: A4 where the locale says so, Letter
// where it names no country's paper or is not installed.
TEST(LocalePaper, TheLocaleNamesThePaper) {
  // newlocale gives a null handle for a locale this machine lacks; a handle it does give must be
  // freed again.
  auto installed = [](const char* name) {
    const locale_t l = ::newlocale(LC_PAPER_MASK, name, static_cast<locale_t>(0));
    if (l != static_cast<locale_t>(0)) ::freelocale(l);
    return l != static_cast<locale_t>(0);
  };
  struct Case {
    const char* locale;
    double width, height;  // millimetres
  };
  const Case cases[] = {
      {"", 215.9, 279.4},        {"C", 215.9, 279.4},           {"C.UTF-8", 215.9, 279.4},
      {"POSIX", 215.9, 279.4},   {"xx_YY.UTF-8", 215.9, 279.4}, {"en_GB.UTF-8", 210, 297},
      {"de_DE.UTF-8", 210, 297}, {"en_US.UTF-8", 215.9, 279.4}};
  for (const Case& c : cases) {
    // A locale that is not installed falls back to Letter, which would fail the A4 rows for no
    // fault of the code, so those rows are skipped. The empty name and xx_YY.UTF-8 stay in, as the
    // fallback is what they test.
    if (*c.locale && std::string(c.locale) != "xx_YY.UTF-8" && !installed(c.locale)) continue;
    const PaperSize p = PaperOfLocale(c.locale);
    // Half a millimetre absorbs rounding but cannot mix up the papers: Letter is 5.9 mm wider than
    // A4.
    EXPECT_NEAR(p.widthInches * 25.4, c.width, 0.5) << c.locale;
    EXPECT_NEAR(p.heightInches * 25.4, c.height, 0.5) << c.locale;
  }
}

// A PDF file's paper is the desktop's, as the printer queues': the paper
// libpaper names (its variable, then its file) comes before the locale's,
// which was Letter under C.UTF-8 on a machine set to A4.
TEST(DesktopPaper, LibpapersPaperComesBeforeTheLocales) {
  const std::string dir = zt::testing::MakeTempDir("paper");
  const std::string system = dir + "/papersize";
  const std::string own = dir + "/mine";
  // The comment, the blank line and the indent are there on purpose: the reader has to get past
  // them to find a4.
  zt::testing::WriteFile(system, "# the machine's paper\n\n  a4\n");
  zt::testing::WriteFile(own, "legal\n");
  struct Vars {
    const char* papersize;
    const char* paperconf;
    const char* lcAll;
  };
  struct Case {
    Vars vars;
    const std::string* file;
    double width, height;  // millimetres
  };
  // This file is never created, while the next one exists but names no known paper. Both must lead
  // to the locale's paper, Letter under C.UTF-8.
  const std::string missing = dir + "/none";
  const std::string unknown = dir + "/unknown";
  zt::testing::WriteFile(unknown, "quarto-ish\n");
  const char* lcAll = std::getenv("LC_ALL");
  // A copy is needed because setenv may invalidate what getenv returned. Afterwards the pointer
  // itself is only tested for null, to tell an unset variable from an empty one.
  const std::string keptLcAll = lcAll ? lcAll : "";
  // PAPERSIZE names a paper, in either case of letters, while PAPERCONF names a file to read. Each
  // of them wins over the system file: the third row gives legal, 14 inches or 355.6 mm high,
  // although the system file says a4.
  const Case cases[] = {
      {{nullptr, nullptr, "C.UTF-8"}, &system, 210, 297},
      {{"Letter", nullptr, "C.UTF-8"}, &system, 215.9, 279.4},
      {{nullptr, own.c_str(), "C.UTF-8"}, &system, 215.9, 355.6},
      {{nullptr, nullptr, "C.UTF-8"}, &missing, 215.9, 279.4},
      {{nullptr, nullptr, "C.UTF-8"}, &unknown, 215.9, 279.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.file + " " + (c.vars.papersize ? c.vars.papersize : "-"));
    // A null entry removes the variable, so that neither the row before nor the caller's
    // environment shows through.
    c.vars.papersize ? ::setenv("PAPERSIZE", c.vars.papersize, 1) : ::unsetenv("PAPERSIZE");
    c.vars.paperconf ? ::setenv("PAPERCONF", c.vars.paperconf, 1) : ::unsetenv("PAPERCONF");
    ::setenv("LC_ALL", c.vars.lcAll, 1);
    const PaperSize p = DesktopPaper(*c.file);
    EXPECT_NEAR(p.widthInches * 25.4, c.width, 0.5);
    EXPECT_NEAR(p.heightInches * 25.4, c.height, 0.5);
  }
  ::unsetenv("PAPERSIZE");
  ::unsetenv("PAPERCONF");
  lcAll ? ::setenv("LC_ALL", keptLcAll.c_str(), 1) : ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace zt::gdi
