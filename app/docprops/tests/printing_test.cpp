// Zandrel Tessaly - GPL-3.0-or-later
// Printing into PDF files read back with the poppler tools: a page image
// with a highlight and a note at their places and true size, the sheets
// of ranges, copies and orientation, a formatted text, the print dialog's
// choices, and the file join and page-range save round trips.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/docprops/frmfilejoin.h"
#include "app/docprops/frmprintoptions.h"
#include "app/docprops/frmsaverange.h"
#include "app/docprops/printing.h"
#include "app/docprops/tests/nullports.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/modes/printingmodes.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/textdocument.h"
#include "outside/richtext/textservices.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/gdi/printer.h"
#include "platform/registry/registry.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace {

namespace user = zt::forms::user;

// Runs a command-line program, args[0], and hands back what it printed. Because the function
// returns a value it checks with EXPECT, not ASSERT: a tool that fails marks the test failed, with
// the error and output in the message, yet the caller goes on with whatever text came back.
std::string Tool(const std::vector<std::string>& args) {
  zt::shell::ProcessOptions o;
  o.args = args;
  // Captured output is limited to 8 << 20 bytes, 8 MiB. Pictures don't pass through here; Render
  // has pdftoppm write them to a file.
  o.maxOutputBytes = 8 << 20;
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  EXPECT_TRUE(r.Succeeded()) << args[0] << ": " << r.error << r.output;
  return r.output;
}

// The final "-" sends the text to standard output, where Tool collects it. With -layout, words
// that share a line on the sheet stay on one line of the result, so a test can search for a whole
// phrase.
std::string PdfText(const std::string& pdf) { return Tool({"pdftotext", "-layout", pdf, "-"}); }

// Takes the count from pdfinfo's "Pages:" line: substr(6) drops those six characters and stoi
// skips the blanks before the number.
int PdfPages(const std::string& pdf) {
  std::istringstream in(Tool({"pdfinfo", pdf}));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  // Without such a line the answer is -1, which equals no count a test expects, so unusable output
  // can't pass for an empty file.
  return -1;
}

// "Page size:" of pdfinfo, in points.
std::string PdfPageSize(const std::string& pdf, int page) {
  // Giving the same page as first and last makes pdfinfo report that page's own size, on a line
  // that starts with "Page" and contains "size:". Requiring both passes over the "File size:" and
  // "Pages:" lines.
  std::istringstream in(Tool({"pdfinfo", "-f", std::to_string(page), "-l", std::to_string(page), pdf}));
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("size:");
    if (at != std::string::npos && line.find("Page") == 0) {
      // Cuts the measure out of the line: "   792 x 612 pts (letter)" loses its leading blanks and
      // everything from " pts" on, which leaves "792 x 612", the form the tests compare with.
      std::string s = line.substr(at + 5);
      s.erase(0, s.find_first_not_of(' '));
      return s.substr(0, s.find(" pts"));
    }
  }
  // An empty string when no size line was found, which matches no expected size.
  return {};
}

// One page rendered by pdftoppm: width, height and RGB rows.
struct Raster {
  // The rows lie in rgb from the top down without padding, three bytes to a pixel, so its length
  // is width * height * 3.
  int width = 0, height = 0;
  std::string rgb;
  // Gives the pixel as 0xRRGGBB, red in the high byte. The colours handed to highlights and notes
  // run the other way, with red in the low byte. Nothing checks the range, so x and y must lie
  // inside the render: in a 550 pixel wide page, At(50, 32) starts at byte (32 * 550 + 50) * 3 =
  // 52950.
  uint32_t At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise widen to a
    // negative number and flood the higher colours with one bits.
    return uint8_t(rgb[i]) << 16 | uint8_t(rgb[i + 1]) << 8 | uint8_t(rgb[i + 2]);
  }
};

// Renders the first page alone. With -singlefile pdftoppm adds no page number to the name, so the
// picture is at root + ".ppm", and a second call with the same root overwrites it.
Raster Render(const std::string& pdf, int dpi, const std::string& root) {
  Tool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, root});
  std::ifstream in(root + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Raster r;
  in >> magic >> r.width >> r.height >> maxValue;
  // One whitespace byte separates the PPM header from the pixels. Formatted reading stops in front
  // of it; left there, it would shift the colours of the whole picture by a byte.
  in.get();
  // The buffer gets its full size before the read, so after a short read the remaining pixels are
  // black and At still finds bytes there.
  r.rgb.assign(static_cast<std::size_t>(r.width) * r.height * 3, '\0');
  in.read(r.rgb.data(), static_cast<std::streamsize>(r.rgb.size()));
  return r;
}

// A white 1-bit page of w x h pixels at 300 dpi with a black bar.
void WhitePage(const std::string& path, int w, int h) {
  // Writes the picture with libtiff, one scanline at a time. The file says 300 dpi, the same
  // figure FixturePages::Load reports, so 900 x 600 pixels stand for 3 x 2 inches.
  TIFF* t = TIFFOpen(path.c_str(), "w");
  // ASSERT leaves just this helper: the calling test runs on without the picture, with the failure
  // already recorded.
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  // With min-is-white a zero bit is paper and a one bit is ink, which is why rows of 0 are blank
  // and rows of 0xff are solid black.
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // Eight pixels to a byte, rounded up: 900 pixels need (900 + 7) / 8 = 113 bytes.
  std::vector<uint8_t> row(static_cast<std::size_t>((w + 7) / 8));
  for (int y = 0; y < h; ++y) {
    // The bar is thirty rows high across the whole width and ends 30 rows above the bottom: rows
    // 540 to 569 of a 600-row page. The tests work out their sampling points from these numbers.
    std::fill(row.begin(), row.end(), uint8_t(y >= h - 60 && y < h - 30 ? 0xff : 0));
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

// Pages of one picture; the marks as the test gives them.
class FixturePages final : public Printing::NullImagePages {
 public:
  // The numbers are the pages the document claims to have. The same picture serves for each of
  // them, so a two-page document needs just one file.
  FixturePages(std::string picture, std::vector<int32_t> numbers)
      : picture_(std::move(picture)), numbers_(std::move(numbers)) {
    control.SetUserMode(true);
  }
  std::vector<int32_t> PageNumbers() override { return numbers_; }
  // The road by which a page is rendered: the picture goes into the control and the caller draws
  // from there. The page number is ignored, and a negative result of the control counts as a
  // failed load.
  bool Load(int32_t, bool, Printing::LoadedPage& loaded) override {
    loaded.dpi = 300;
    return control.SetPictureFromFile(picture_) >= 0;
  }
  Docuvant::CDocuvantCtrl& Control() override { return control; }
  // The road by which a PDF file can take the picture file as it is. It refuses until a test sets
  // giveStored, and then still refuses the page named by notStored, so one document can hold pages
  // of both sorts.
  bool Stored(int32_t number, bool, Printing::StoredPicture& picture) override {
    if (!giveStored || number == notStored) return false;
    picture.tiffPath = picture_;
    return true;
  }
  // Marks are given for whatever page is asked about, so on a document of two pages they appear on
  // both, whatever page a note itself names.
  std::vector<Printing::PrintHighlight> Highlights(int32_t) override { return highlights; }
  std::vector<Printing::PrintNote> Notes(int32_t) override { return notes; }
  // Keeps the whole history in order, so a test can check the message for a page as well as the
  // last one, which is empty once the status line has been cleared.
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  int32_t PageOffset() override { return offset; }

  Docuvant::CDocuvantCtrl control{Docuvant::MakeAnnotationKinds()};
  std::vector<Printing::PrintHighlight> highlights;
  std::vector<Printing::PrintNote> notes;
  std::vector<std::string> status;
  int32_t offset = 0;
  bool giveStored = false;
  // The pages in these tests are numbered from 1, so the initial 0 withholds none.
  int32_t notStored = 0;  // a page without a stored picture
  std::string header;
  std::string HeaderText() override { return header; }

 private:
  std::string picture_;
  std::vector<int32_t> numbers_;
};

// Gives each test a temporary directory of its own and the means to print into it. A typical test
// writes a TIFF file, wraps it in FixturePages, prints to a PDF file and then measures that file
// with the tools above.
class PrintTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The page-image control needs the forms runtime,
  // and the printing of formatted text and notes needs the windowless text services.
  static void SetUpTestSuite() {
    zt::forms::Runtime::Start();
    zt::richtext::RegisterWindowlessTextServices();
  }
  PrintTest() : dir_(zt::testing::MakeTempDir("print")) {}
  // Makes the opener that a print routine calls when it is ready for its output. Orientation is an
  // argument because the routine settles it, in the automatic case from the picture. The path is
  // captured by value, so the opener may outlive the argument; the empty printer name sends the
  // job to the file.
  Printing::OpenPrinter Pdf(const std::string& path) {
    return [path](bool landscape, std::string* error) {
      return Printing::OpenTarget({"", path}, "test", landscape, error);
    };
  }
  std::string dir_;
  // Handed to the print routines as their cancel flag. It stays false except in the cancellation
  // test, which sets it before one call and clears it before the next.
  bool cancelled_ = false;
};

// Checks geometry by sampling single pixels. The picture starts at the sheet's top left corner, so
// a picture position divided by six is its position in the 50 dpi render.
TEST_F(PrintTest, APageImagePrintsAtItsTrueSizeWithItsHighlightAndNote) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 900, 600);  // 3 x 2 inches
  FixturePages pages(tif, {1});
  // The colour has red in its low byte, so 0x0000FFFF is red plus green. The false at the end asks
  // for a filled band; true, as used further down, draws a circle. At 50 dpi this band covers
  // 25..75 by 25..40.
  pages.highlights.push_back({{150, 150, 450, 240}, 0x0000FFFFu, false});  // yellow
  pages.highlights.push_back({{60, 520, 300, 590}, 0x0000FFFFu, false});   // over the bar
  // The number after the text is the kind of note: 3 is a sticky note, drawn in its box, and 1 a
  // footnote. This sticky note's box comes out at 90..146 by 10..33 in the render.
  pages.notes.push_back({"Margin note here", 3, 1, {540, 60, 880, 200}});
  pages.notes.push_back({"a footnote", 1, 1, {540, 300, 880, 400}});  // not drawn on the page
  const std::string pdf = dir_ + "/page.pdf";
  const Printing::PrintResult r = Printing::PrintImagePages(pages, {}, cancelled_, Pdf(pdf));
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.sheets, 1);
  // Automatic orientation: a picture wider than high prints landscape.
  EXPECT_EQ(PdfPageSize(pdf, 1), "792 x 612");

  // At 50 dpi the 300-dpi picture is a sixth of its pixels.
  const Raster page = Render(pdf, 50, dir_ + "/page");
  // A landscape letter sheet is 11 inches wide, 550 pixels at 50 dpi. An ASSERT, since At would
  // read outside the buffer if the render had failed.
  ASSERT_EQ(page.width, 550);
  // The limits are loose because the renderer blends colours at edges: these helpers tell yellow
  // from white and black from grey, not exact shades.
  auto yellow = [](uint32_t c) { return (c >> 16) > 0xc0 && ((c >> 8) & 0xff) > 0xc0 && (c & 0xff) < 0x80; };
  auto black = [](uint32_t c) { return (c >> 16) < 0x40 && ((c >> 8) & 0xff) < 0x40 && (c & 0xff) < 0x40; };
  // Inside the band, then below its end at 40, then right of its end at 75. The two negative
  // samples catch a band that is too large or out of place.
  EXPECT_TRUE(yellow(page.At(50, 32))) << std::hex << page.At(50, 32);
  EXPECT_FALSE(yellow(page.At(50, 50)));
  EXPECT_FALSE(yellow(page.At(90, 32)));
  // The black bar, 30 pixels above the picture's bottom: at 3 x 2 inches.
  EXPECT_TRUE(black(page.At(75, 92)));
  // The picture ends at row 100 and column 150. These two points lie just outside it, so a bar
  // drawn too low or too wide is caught.
  EXPECT_FALSE(black(page.At(75, 102)));
  EXPECT_FALSE(black(page.At(155, 92)));
  // A highlight over ink leaves the ink showing through it.
  EXPECT_TRUE(black(page.At(30, 92))) << std::hex << page.At(30, 92);
  // This highlight covers rows 87 to 98 and the bar starts at row 90, so row 89 shows the
  // highlight on bare paper while row 92 above shows it over ink.
  EXPECT_TRUE(yellow(page.At(30, 89))) << std::hex << page.At(30, 89);
  // The sticky note on its pale ground, its text dark on it; the
  // footnote has no box on the page.
  auto pale = [](uint32_t c) { return (c >> 16) > 0xf0 && ((c >> 8) & 0xff) > 0xf0 && (c & 0xff) > 0x90 && (c & 0xff) < 0xe8; };
  // The point is near the lower right of the note's box, away from its short text, so it shows the
  // ground.
  EXPECT_TRUE(pale(page.At(130, 28))) << std::hex << page.At(130, 28);
  // Looks for one dark pixel in the upper part of the note. The limit of 0xa0 is generous because
  // letters this small are blended to grey at 50 dpi.
  bool ink = false;
  for (int y = 11; y < 20; ++y)
    for (int x = 91; x < 130; ++x) ink = ink || ((page.At(x, y) >> 16) < 0xa0);
  EXPECT_TRUE(ink);
  // The footnote's box would cover 90..146 by 50..66 here. Red and blue both near their maximum at
  // its middle mean bare paper, since a pale note ground is low in blue.
  EXPECT_GT(page.At(120, 58) & 0xff, 0xf8u);
  EXPECT_GT(page.At(120, 58) >> 16, 0xf8u);
}

// The pictures of a PDF file as pdfimages lists them: type, colour and
// bits per component of each.
std::vector<std::string> PdfPictures(const std::string& pdf) {
  // Each entry holds three of the listed columns, such as "image gray 1". The bits per component
  // come last, so a caller can test the end of the string.
  std::istringstream in(Tool({"pdfimages", "-list", pdf}));
  std::vector<std::string> out;
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // the heading and its rule
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string page, num, type, width, height, colour, comp, bpc;
    // Eight columns have to parse before a row counts; shorter lines are passed over.
    if (fields >> page >> num >> type >> width >> height >> colour >> comp >> bpc)
      out.push_back(type + " " + colour + " " + bpc);
  }
  return out;
}

// Dark pixels of a render inside a box.
int Ink(const Raster& r, int left, int top, int right, int bottom) {
  // Judges by red alone: black and blue count as ink, while white, yellow and red do not, so
  // highlights don't disturb the count. The right and bottom edges are exclusive and are cut to
  // the size of the render.
  int n = 0;
  for (int y = top; y < bottom && y < r.height; ++y)
    for (int x = left; x < right && x < r.width; ++x) n += (r.At(x, y) >> 16) < 0x80;
  return n;
}

// The lines of text in a box of a render: the heights of the runs of rows
// with ink in them, top to bottom.
std::vector<int> InkedLines(const Raster& r, int left, int top, int right, int bottom) {
  std::vector<int> lines;
  int run = 0;
  // The loop takes one step past the last row. There inked is false by definition, which closes a
  // run that reaches the bottom of the box: with ink in rows 5 to 7 and 10 of a box from 0 to 11
  // the result is {3, 1}.
  for (int y = top; y <= bottom; ++y) {
    const bool inked = y < bottom && Ink(r, left, y, right, y + 1) > 0;
    if (inked) {
      ++run;
    } else if (run > 0) {
      lines.push_back(run);
      run = 0;
    }
  }
  return lines;
}

// A printer of this resolution, as a print system's queue has (a PDF file
// written at its dots per inch).
Printing::OpenPrinter PrinterAt(const std::string& path, int dpi) {
  // Unlike the opener from PrintTest::Pdf this one sets the resolution itself, on a letter sheet,
  // so a test can see what happens when paper and picture differ in dots per inch.
  return [path, dpi](bool landscape, std::string* error) {
    return zt::gdi::PrinterDC::OpenPdf(path, {8.5, 11, dpi, landscape}, error);
  };
}

// The printer has 1200 dots per inch and the picture 300, a factor of four that the note's text
// has to follow on whichever road it reaches the paper.
TEST_F(PrintTest, ANoteKeepsItsSizeOnAFineResolutionPrinterWithHighlightsAndInBlackAndWhite) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 900, 600);
  struct Road {
    const char* name;
    bool highlight, blackAndWhite;
  };
  // The plain road first: the others are measured against it.
  const Road roads[] = {
      {"direct", false, false}, {"with a highlight", true, false}, {"black and white", true, true}};
  // Filled by the first road and read by the later ones, so the comparison needs no font
  // measurements written into the test.
  std::vector<int> plainLines;
  for (const Road& road : roads) {
    FixturePages pages(tif, {1});
    pages.notes.push_back({"Margin note here\nand a second line", 3, 1, {540, 60, 880, 280}});
    if (road.highlight) pages.highlights.push_back({{60, 400, 300, 470}, 0x0000FFFFu, false});
    Printing::ImagePrintRequest request;
    request.blackAndWhite = road.blackAndWhite;
    const std::string pdf = dir_ + "/fine.pdf";
    const Printing::PrintResult r =
        Printing::PrintImagePages(pages, request, cancelled_, PrinterAt(pdf, 1200));
    ASSERT_FALSE(r.failed) << road.name << ": " << r.error;
    // At 100 dpi the note's box is a third of its picture pixels.
    const Raster page = Render(pdf, 100, dir_ + "/fine");
    // Inside the note's frame: its two lines, as high as on the plain road
    // (a note four times too big shows a part of one line, filling the box).
    const std::vector<int> lines = InkedLines(page, 183, 23, 290, 90);
    // Comparing addresses picks out the first element, whose two lines become the yardstick; the
    // other roads go on to the comparison below.
    if (&road == &roads[0]) {
      ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
      plainLines = lines;
      continue;
    }
    ASSERT_EQ(lines.size(), 2u) << road.name << " " << ::testing::PrintToString(lines);
    // Three pixels of play allow for the different rounding of the roads, while a fourfold error
    // lies far outside.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(lines[i], plainLines[i], 3) << road.name;
  }
}

// A note's text on paper is as big as on the page, in its box: at its own
// size (12 points by the note options), not at 16 points, which cut the
// bottoms of its second line off.  The box fits the two lines at 12,
// not at 16.
TEST_F(PrintTest, ANotesTextPrintsAtItsOwnSizeAndFitsItsBox) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 900, 600);
  struct Road {
    const char* name;
    bool toPdf, blackAndWhite;
  };
  const Road roads[] = {{"a PDF file", true, false},
                        {"a printer", false, false},
                        {"a printer in black and white", false, true}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    FixturePages pages(tif, {1});
    // The box is 150 pixels high, half an inch or 36 points. Two lines of 12 points take 24 of
    // them and two of 16 points take 32, in both cases before the spacing between lines is added.
    // Both lines hold the same words, so their inked heights can be compared with each other.
    Printing::PrintNote note{"Margin note here\nMargin note here", 3, 1, {540, 60, 880, 210}};
    note.points = 12;
    pages.notes.push_back(note);
    pages.highlights.push_back({{60, 400, 300, 470}, 0x0000FFFFu, false});
    Printing::ImagePrintRequest request;
    request.blackAndWhite = road.blackAndWhite;
    const std::string pdf = dir_ + "/own.pdf";
    // The two routines should give the same look: one writes the PDF file itself on the paper it
    // is handed, the other draws through an opened printer. The fixture offers no stored picture
    // here, so the first has to render the page too.
    const Printing::PrintResult r =
        road.toPdf ? Printing::PrintImagePagesToPdf(pages, request, cancelled_, pdf, {8.5, 11})
                   : Printing::PrintImagePages(pages, request, cancelled_, PrinterAt(pdf, 600));
    ASSERT_FALSE(r.failed) << r.error;
    // At 150 dpi the picture's pixels are halved: the box is 270..440 by
    // 30..105, its lines' em (12 points at 300 dpi) 25 pixels.
    const Raster page = Render(pdf, 150, dir_ + "/own");
    const std::vector<int> lines = InkedLines(page, 272, 31, 438, 104);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // At 16 points the em would be 33 pixels at this resolution; the inked height of a line at 12
    // points has to stay within 25.
    EXPECT_LE(lines[0], 25) << "the text is larger than on the page";
    // The same words give runs of the same height, unless the box cuts the lower one short.
    EXPECT_NEAR(lines[1], lines[0], 2) << "the second line is cut";
  }
}

// A sticky note prints in the colours its document gives it on the page:
// its ground and its text.
TEST_F(PrintTest, AStickyNotePrintsInItsOwnColours) {
  // Prints one coloured note by both roads, then checks a point of its ground and counts the
  // pixels of its text.
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 900, 600);
  for (const bool toPdf : {true, false}) {
    SCOPED_TRACE(toPdf ? "a PDF file" : "a printer");
    FixturePages pages(tif, {1});
    Printing::PrintNote note{"WWWWWWWW", 3, 1, {540, 60, 880, 210}};
    // Large capitals have strokes several pixels wide at 150 dpi, so some pixels carry the pure
    // text colour and not just a blend with the ground.
    note.points = 24;
    // Red is the low byte in these values, so green is the middle byte and blue the high one. At
    // returns the opposite order, where blue is the low byte.
    note.backColour = 0x0000FF00;  // green
    note.foreColour = 0x00FF0000;  // blue
    pages.notes.push_back(note);
    const Printing::ImagePrintRequest request;
    const std::string pdf = dir_ + "/colours.pdf";
    const Printing::PrintResult r =
        toPdf ? Printing::PrintImagePagesToPdf(pages, request, cancelled_, pdf, {8.5, 11})
              : Printing::PrintImagePages(pages, request, cancelled_, PrinterAt(pdf, 600));
    ASSERT_FALSE(r.failed) << r.error;
    // At 150 dpi the box is 270..440 by 30..105; its bottom right is ground.
    const Raster page = Render(pdf, 150, dir_ + "/colours");
    const uint32_t ground = page.At(430, 98);
    EXPECT_LT(ground >> 16, 0x40u) << std::hex << ground;
    EXPECT_GT((ground >> 8) & 0xFF, 0xc0u) << std::hex << ground;
    EXPECT_LT(ground & 0xFF, 0x40u) << std::hex << ground;
    // Some of its text is blue, none of it black.
    int blue = 0, black = 0;
    for (int y = 31; y < 104; ++y)
      for (int x = 272; x < 438; ++x) {
        // A blend of blue letters and green ground always has a good share of one of the two, so
        // it can't be taken for black. A black pixel here would mean that the text, or part of it,
        // ignored the note's colour.
        const uint32_t c = page.At(x, y);
        if ((c >> 16) < 0x40 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) > 0xc0) ++blue;
        if ((c >> 16) < 0x40 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40) ++black;
      }
    EXPECT_GT(blue, 20);
    EXPECT_EQ(black, 0);
  }
}

// In black and white the page, its bar and its note have to reach the printer merged into one
// picture for each sheet, not as a picture with text drawn over it.
TEST_F(PrintTest, BlackAndWhiteSendsEachPageAsOneBilevelPicture) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 900, 600);
  FixturePages pages(tif, {1, 2});
  pages.notes.push_back({"A note", 3, 1, {540, 60, 880, 200}});
  Printing::ImagePrintRequest request;
  request.blackAndWhite = true;
  const std::string pdf = dir_ + "/bilevel.pdf";
  const Printing::PrintResult r =
      Printing::PrintImagePages(pages, request, cancelled_, PrinterAt(pdf, 1200));
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.sheets, 2);
  const std::vector<std::string> pictures = PdfPictures(pdf);
  // Two sheets and two pictures: a note or mark sent as a picture of its own would raise the
  // count.
  ASSERT_EQ(pictures.size(), 2u) << ::testing::PrintToString(pictures);
  // The entry ends with the bits per component, and the blank in front of the 1 keeps a value such
  // as 11 from matching.
  for (const std::string& p : pictures) EXPECT_EQ(p.substr(p.size() - 2), " 1") << p;
  // At its true size: the black bar 30 pixels above the bottom of a
  // 3 x 2 inch picture.
  const Raster page = Render(pdf, 50, dir_ + "/bilevel");
  // The same three points as in the first test: on the bar, below the picture and to the right of
  // it. Passing here shows that merging at 1200 dpi keeps the picture's size on paper.
  EXPECT_LT(page.At(75, 92) >> 16, 0x40u);
  EXPECT_GT(page.At(75, 102) >> 16, 0xc0u);
  EXPECT_GT(page.At(155, 92) >> 16, 0xc0u);
}

// A page of w x h pixels at 300 dpi stored one way: a black bar 30
// pixels above the bottom, and on grey and colour pages a mid-grey or
// blue block at the top left.
struct PageKind {
  const char* name;
  // Counts the bits of a whole pixel. StoredPage turns 24 into three samples of 8 bits, and 1 and
  // 8 into a single sample.
  int bits;  // 1, 8 or 24
  uint16_t compression;
  uint16_t photometric;
  uint16_t fillOrder;
};

// Draws the same design whatever the storage, so that renders of the different kinds can be judged
// by the same sample points.
void StoredPage(const std::string& path, const PageKind& k, int w, int h) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  const int spp = k.bits == 24 ? 3 : 1;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, k.bits == 1 ? 1 : 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, k.photometric);
  TIFFSetField(t, TIFFTAG_COMPRESSION, k.compression);
  // The rows below are built with the high bit first for all kinds; libtiff applies the file's bit
  // order as it writes.
  TIFFSetField(t, TIFFTAG_FILLORDER, k.fillOrder);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The whole page is a single strip, so its code is one unbroken piece of the file.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // Matters for one-bit pages, where min-is-black swaps the meaning of the bits. The grey kind is
  // min-is-black as well, but its values below are already written with 0 as black.
  const bool inverted = k.photometric == PHOTOMETRIC_MINISBLACK;
  std::vector<uint8_t> row(k.bits == 1 ? static_cast<std::size_t>((w + 7) / 8) : static_cast<std::size_t>(w) * spp);
  for (int y = 0; y < h; ++y) {
    const bool bar = y >= h - 60 && y < h - 30;
    // Bilevel pages have no block. On the others it fills the first 120 rows and columns, 0 to 40
    // in a render at 100 dpi, so it stays clear of the points the comparison test samples.
    const bool block = k.bits > 1 && y < 120;
    for (int x = 0; x < w; ++x) {
      if (k.bits == 1) {
        // Despite its name this is the bit to store: 1 on the bar when one means black, and 1 on
        // the paper when the meaning is swapped.
        const bool ink = bar != inverted;
        // The row buffer is reused, so bits have to be cleared as well as set, or the bar would
        // run on into the rows below it. Pixel 10 is bit 0x80 >> 2 = 0x20 of byte 1.
        if (ink) row[static_cast<std::size_t>(x / 8)] |= uint8_t(0x80 >> (x % 8));
        else row[static_cast<std::size_t>(x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
      } else if (spp == 1) {
        // The bar wins over the block: black for the bar, mid-grey within the first 120 columns of
        // the block's rows, white elsewhere.
        row[static_cast<std::size_t>(x)] = bar ? 0 : block && x < 120 ? 0x80 : 0xff;
      } else {
        uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
        p[0] = p[1] = p[2] = bar ? 0 : 0xff;
        if (block && x < 120) p[0] = 0x20, p[1] = 0x40, p[2] = 0xe0;
      }
    }
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

// Two colours of renders alike within what the encodings change.
bool Near(uint32_t a, uint32_t b) {
  // Compares the three colours one by one and allows a difference of 24 in each, so 0xffffff is
  // near 0xf0f0f0 but not near a pale yellow whose blue is 0xc0.
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) return false;
  return true;
}

// Pixels of two renders whose colours are far apart.
double Differing(const Raster& a, const Raster& b) {
  // Renders of different size can't be compared pixel by pixel; 1.0 counts as wholly different and
  // fails the limits the tests set.
  if (a.width != b.width || a.height != b.height) return 1.0;
  std::size_t far = 0;
  // A pixel counts once, however many of its colours are off, which is what the break is for. The
  // result is a share of the pixels: on a letter page at 100 dpi, 850 x 1100, a limit of 0.004
  // allows 3740 of them.
  for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(uint8_t(a.rgb[i + c])) - int(uint8_t(b.rgb[i + c]))) > 64) {
        ++far;
        break;
      }
  return static_cast<double>(far) / (a.rgb.size() / 3);
}

// Each case prints the same page twice, rendered through the control and directly from the stored
// picture, and then compares the two files as pictures. The rendered one serves as the reference.
TEST_F(PrintTest, APdfFileTakesTheStoredPictureAndLooksAsTheRenderedPageDoes) {
  // The order counts: the extra cases below pick the first and the last kind by index.
  const PageKind kinds[] = {
      {"G4", 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, FILLORDER_MSB2LSB},
      {"G4 min-is-black", 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISBLACK, FILLORDER_MSB2LSB},
      {"G4 least bit first", 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, FILLORDER_LSB2MSB},
      {"uncompressed bilevel", 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, FILLORDER_MSB2LSB},
      {"grey", 8, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, FILLORDER_MSB2LSB},
      {"colour", 24, COMPRESSION_LZW, PHOTOMETRIC_RGB, FILLORDER_MSB2LSB},
  };
  struct Shape {
    const char* name;
    int w, h;
    int16_t orientation;
  };
  // The last number is the requested orientation, 0 for automatic and 2 for landscape. The turned
  // shape is a tall picture forced onto a landscape sheet, which automatic choice would not give.
  const Shape portrait{"portrait", 600, 900, 0}, wide{"wide", 900, 600, 0}, turned{"turned", 600, 900, 2};
  struct Case {
    // Both are references, so the kinds and the shapes have to live as long as the list of cases;
    // here they share the test's scope.
    const PageKind& k;
    const Shape& shape;
    bool marked;
  };
  // Each kind goes in twice, as a marked portrait page and a plain wide one. The two turned cases
  // are added after that, 14 in all.
  std::vector<Case> cases;
  for (const PageKind& k : kinds) {
    cases.push_back({k, portrait, true});
    cases.push_back({k, wide, false});
  }
  cases.push_back({kinds[0], turned, true});
  cases.push_back({kinds[5], turned, false});
  for (const Case& c : cases) {
    const PageKind& k = c.k;
    const Shape& shape = c.shape;
    const bool marked = c.marked;
    SCOPED_TRACE(std::string(k.name) + ", " + shape.name + (marked ? ", marked" : ""));
    const std::string tif = dir_ + "/stored.tif";
    StoredPage(tif, k, shape.w, shape.h);
    // The direct file gets two pages so that a later page is covered too; one page is enough for
    // the reference. Both get the same marks.
    FixturePages pages(tif, {1, 2}), one(tif, {1});
    for (FixturePages* p : {&pages, &one})
      if (marked) {
        p->highlights.push_back({{150, 150, 450, 240}, 0x0000FFFFu, false});
        // Green from 80 to 10 rows above the bottom, so it covers the black bar, which lies
        // between 60 and 30 rows above it.
        p->highlights.push_back({{60, shape.h - 80, 300, shape.h - 10}, 0x0000FF00u, false});
        p->highlights.push_back({{300, 300, 560, 420}, 0x000000FFu, true});
        p->notes.push_back({"Margin note here", 3, 1, {330, 40, 590, 130}});
        p->notes.push_back({"typed", 2, 1, {40, 440, 250, 520}});
      }
    Printing::ImagePrintRequest request;
    request.orientation = shape.orientation;
    const std::string rendered = dir_ + "/rendered.pdf", direct = dir_ + "/direct.pdf";
    ASSERT_FALSE(Printing::PrintImagePages(one, request, cancelled_, Pdf(rendered)).failed);
    // Switched on just for the document that is printed directly; the reference has to come from
    // the control.
    pages.giveStored = true;
    const Printing::PrintResult r = Printing::PrintImagePagesToPdf(pages, request, cancelled_, direct);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(r.printed, (std::vector<int32_t>{1, 2}));
    // The check is the exit status: when qpdf objects to the file's structure, Tool records the
    // failure.
    Tool({"qpdf", "--check", direct});
    EXPECT_EQ(PdfPages(direct), 2);
    // The second direct page against the first rendered one: a later page has to get the same
    // sheet as the first.
    EXPECT_EQ(PdfPageSize(direct, 2), PdfPageSize(rendered, 1));
    const Raster want = Render(rendered, 100, dir_ + "/want");
    const Raster got = Render(direct, 100, dir_ + "/got");
    EXPECT_LT(Differing(want, got), 0.004);
    // The marks and the bar at their places: ink under the green
    // highlight stays black.
    auto black = [](uint32_t v) { return (v >> 16) < 0x40 && ((v >> 8) & 0xff) < 0x40 && (v & 0xff) < 0x40; };
    // The bar's middle is 45 rows above the bottom, and three picture pixels make one at 100 dpi:
    // (900 - 45) / 3 = 285 for the tall shapes and 185 for the wide one.
    const int barY = (shape.h - 45) / 3;
    EXPECT_TRUE(black(got.At(30, barY))) << std::hex << got.At(30, barY);
    // The yellow highlight, the sticky note's pale ground and the
    // red circle's line.
    EXPECT_EQ(Near(got.At(60, 65), 0xffffff), !marked) << std::hex << got.At(60, 65);
    // This point is picture pixel 180, 195: inside the yellow band when there are marks, plain
    // paper when there are none. The next point, 450, 48, lies in the sticky note's box.
    EXPECT_TRUE(Near(got.At(60, 65), want.At(60, 65))) << std::hex << got.At(60, 65);
    EXPECT_TRUE(Near(got.At(150, 16), want.At(150, 16))) << std::hex << got.At(150, 16);
    // A thin line may land a pixel to either side, so this looks along a short stretch of a row.
    // The circle's box starts at column 300 and its middle row is 360, so its left edge is near
    // 100, 120 in the render.
    auto redAt = [](const Raster& page, int x0, int x1, int y) {
      for (int x = x0; x <= x1; ++x)
        if ((page.At(x, y) >> 16) > 0xa0 && ((page.At(x, y) >> 8) & 0xff) < 0x90) return true;
      return false;
    };
    EXPECT_EQ(redAt(got, 98, 103, 120), marked);
    EXPECT_EQ(redAt(want, 98, 103, 120), marked);
    // The note's text is text of the file.
    if (marked) {
      // Text can be found again only if it was written as text; a note turned into pixels would
      // look the same but give pdftotext nothing.
      EXPECT_NE(PdfText(direct).find("Margin note here"), std::string::npos);
    }
  }
}

// Covers pages where the direct road has to give way: a character outside the font, or no stored
// picture. The file has to stay valid and look the same as the rendered reference.
TEST_F(PrintTest, APageThePdfFileCannotTakeAsStoredIsRenderedIntoTheSameFile) {
  // The two drawings agree only where they draw with one font: the test
  // program's own fonts give Helvetica's twin for both.
  for (const char* family : {"Helvetica", "Arial"})
    ASSERT_EQ(Tool({"fc-match", "-f", "%{family[0]}", family}), "Nimbus Sans") << family;
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 600, 900);
  struct Case {
    const char* name;
    // The notes and headers are UTF-8 written as bytes: \xCE\xA9 is a capital omega and \xC3\xA9
    // an e with an acute accent.
    const char* note;
    int32_t notStored;
    bool fit;
    const char* header;
    // Null skips the text search, as in the cases where a page is rendered.
    const char* text;  // that pdftotext finds
    // Of the pixels: glyphs of another font differ at their edges, the
    // more the larger the note's text is drawn.
    double differing = 0.004;
    int paleX = 150, paleY = 16;  // on the sticky note's ground, at 100 dpi
  };
  const Case cases[] = {
      {"a note Helvetica cannot show", "\xCE\xA9mega note", 0, false, "", nullptr},
      {"a page without a stored picture", "Margin note", 1, false, "", nullptr},
      {"a header Helvetica cannot show", "Margin note", 0, true, "Zandrel Tessaly - [\xCE\xA9]", nullptr, 0.004, 600, 132},
      {"fitted below the header", "Margin note", 0, true, "Zandrel Tessaly - [Caf\xC3\xA9]", "Margin note", 0.006, 600, 132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixturePages pages(tif, {1, 2}), one(tif, {1});
    for (FixturePages* p : {&pages, &one}) {
      p->highlights.push_back({{150, 150, 450, 240}, 0x0000FFFFu, false});
      p->notes.push_back({c.note, 3, 1, {330, 40, 590, 130}});
      p->header = c.header;
    }
    pages.giveStored = true;
    // With 1 the first page is refused and the second is offered as stored, so a rendered and a
    // direct page end up next to each other in one file.
    pages.notStored = c.notStored;
    Printing::ImagePrintRequest request;
    request.fitToPaper = c.fit;
    const std::string rendered = dir_ + "/rendered.pdf", direct = dir_ + "/direct.pdf";
    ASSERT_FALSE(Printing::PrintImagePages(one, request, cancelled_, Pdf(rendered)).failed);
    const Printing::PrintResult r = Printing::PrintImagePagesToPdf(pages, request, cancelled_, direct);
    ASSERT_FALSE(r.failed) << r.error;
    Tool({"qpdf", "--check", direct});
    EXPECT_EQ(PdfPages(direct), 2);
    const Raster want = Render(rendered, 100, dir_ + "/want");
    const Raster got = Render(direct, 100, dir_ + "/got");
    // Render takes the first page, so this compares the page on which the cases put their
    // obstacle.
    EXPECT_LT(Differing(want, got), c.differing);
    const uint32_t pale = got.At(c.paleX, c.paleY);
    EXPECT_TRUE(Near(pale, want.At(c.paleX, c.paleY))) << std::hex << pale;
    // Two blank sheets would also be near each other. Blue below 0xe0 rules out white paper and
    // proves that the point lies on the note's ground.
    EXPECT_LT(pale & 0xff, 0xe0u) << std::hex << pale;
    const std::string text = PdfText(direct);
    if (c.text) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
      // The accented header is text as well, so the letter has to come back from the file as the
      // same UTF-8 bytes.
      EXPECT_NE(text.find("Zandrel Tessaly - [Caf\xC3\xA9]"), std::string::npos) << text;
    }
  }
}

// The folder in the path doesn't exist, so the file can't be created.
TEST_F(PrintTest, APdfFileThatCannotBeWrittenFailsWithTheReasonAndLeavesNoFile) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 300, 300);
  FixturePages pages(tif, {1, 2});
  pages.giveStored = true;
  const std::string pdf = dir_ + "/no-such-folder/out.pdf";
  const Printing::PrintResult r = Printing::PrintImagePagesToPdf(pages, {}, cancelled_, pdf);
  EXPECT_TRUE(r.failed);
  // rfind with position 0 tests the beginning of the string: the path has to be named, and the
  // reason that follows is left open because its wording belongs to the system.
  EXPECT_EQ(r.error.rfind("Cannot write " + pdf + ": ", 0), 0u) << r.error;
  EXPECT_EQ(r.sheets, 0);
  EXPECT_FALSE(zt::files::IsRegularFile(pdf));
  // A failed job has to clear the status line too, or its last message would stay on view.
  EXPECT_EQ(pages.status.back(), "");
}

// Printed sheets are checked twice, by the page numbers the routine reports and by the number of
// pages in the file.
TEST_F(PrintTest, RangesCopiesAndCollationGiveTheirSheets) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 300, 300);
  struct Case {
    const char* name;
    int32_t from, to;
    int16_t copies;
    bool collate;
    std::vector<int32_t> printed;
  };
  // With pages 3 to 5 in two copies, collating repeats the whole range and the other order repeats
  // each page. The upper bound 99999999 means an open end and is cut to the six pages there are.
  const Case cases[] = {
      {"collated", 3, 5, 2, true, {3, 4, 5, 3, 4, 5}},
      {"not collated", 3, 5, 2, false, {3, 3, 4, 4, 5, 5}},
      {"to the end", 5, 99999999, 1, false, {5, 6}},
      {"one page", 2, 2, 1, false, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixturePages pages(tif, {1, 2, 3, 4, 5, 6});
    Printing::ImagePrintRequest request;
    request.from = c.from;
    request.to = c.to;
    request.copies = c.copies;
    request.collate = c.collate;
    const std::string pdf = dir_ + "/sheets.pdf";
    const Printing::PrintResult r = Printing::PrintImagePages(pages, request, cancelled_, Pdf(pdf));
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(c.printed.size()));
    EXPECT_EQ(pages.status.back(), "");
  }
}

// The picture is wider than high, so choice 0 gives landscape, the same as an explicit 2, while 1
// has to force portrait against the picture's shape. The second page is checked as well, since
// orientation has to hold for the whole job.
TEST_F(PrintTest, OrientationFollowsTheChoiceOrThePicture) {
  const std::string wide = dir_ + "/wide.tif";
  WhitePage(wide, 900, 300);
  struct Case {
    int16_t orientation;
    const char* size;
  };
  for (const Case& c : {Case{0, "792 x 612"}, Case{1, "612 x 792"}, Case{2, "792 x 612"}}) {
    SCOPED_TRACE(c.orientation);
    FixturePages pages(wide, {1, 2});
    Printing::ImagePrintRequest request;
    request.orientation = c.orientation;
    const std::string pdf = dir_ + "/wide.pdf";
    ASSERT_FALSE(Printing::PrintImagePages(pages, request, cancelled_, Pdf(pdf)).failed);
    EXPECT_EQ(PdfPageSize(pdf, 1), c.size);
    EXPECT_EQ(PdfPageSize(pdf, 2), c.size);
  }
}

// A PDF file has no printer to ask: its sheets are the paper it is given
// (in the program the user's locale's), by either road into the file.
TEST_F(PrintTest, APdfFileTakesThePaperItIsGiven) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 300, 600);
  // Paper sizes are in inches, hence the division of the millimetres by 25.4.
  const zt::gdi::PaperSize a4{210 / 25.4, 297 / 25.4};
  // Takes the size as pdfinfo prints it, in points: 210 / 25.4 * 72 is 595.28. One point of play
  // covers the rounding, and letter paper at 612 points still falls outside.
  auto isA4 = [](const std::string& size) {
    double w = 0, h = 0;
    return std::sscanf(size.c_str(), "%lf x %lf", &w, &h) == 2 && std::abs(w - 595.28) < 1 &&
           std::abs(h - 841.89) < 1;
  };
  FixturePages rendered(tif, {1});
  const std::string viaControl = dir_ + "/a4-rendered.pdf";
  // The paper travels inside the target here. The direct routine further down takes it as an
  // argument of its own.
  const auto openA4 = [&](bool landscape, std::string* error) {
    return Printing::OpenTarget({"", viaControl, a4}, "t", landscape, error);
  };
  ASSERT_FALSE(Printing::PrintImagePages(rendered, {}, cancelled_, openA4).failed);
  EXPECT_TRUE(isA4(PdfPageSize(viaControl, 1))) << PdfPageSize(viaControl, 1);
  FixturePages stored(tif, {1});
  stored.giveStored = true;
  const std::string direct = dir_ + "/a4-direct.pdf";
  ASSERT_FALSE(Printing::PrintImagePagesToPdf(stored, {}, cancelled_, direct, a4).failed);
  EXPECT_TRUE(isA4(PdfPageSize(direct, 1))) << PdfPageSize(direct, 1);
}

TEST_F(PrintTest, CancellingStopsBeforeTheNextPageAndSaysSo) {
  const std::string tif = dir_ + "/page.tif";
  WhitePage(tif, 300, 300);
  FixturePages pages(tif, {1, 2, 3});
  // The label is the page plus the offset, and a page whose label would fall below 1 shows its own
  // place in brackets. With -2, pages 1 and 2 become (1) and (2), and page 3 becomes 1.
  pages.offset = -2;
  int calls = 0;
  const std::string pdf = dir_ + "/cancel.pdf";
  auto open = [&](bool landscape, std::string* error) {
    // Counts the openings, so the test can tell a job that was stopped before the output was
    // opened from one that opened it and discarded it.
    ++calls;
    return Printing::OpenTarget({"", pdf}, "t", landscape, error);
  };
  // Cancelled from the start: nothing is printed, no file is written.
  cancelled_ = true;
  // The flag is already set, so the routine has to notice it before it opens the target or prints
  // a sheet.
  Printing::PrintResult r = Printing::PrintImagePages(pages, {}, cancelled_, open);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.sheets, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pages.status.back(), "Printing cancelled.");
  EXPECT_FALSE(zt::files::IsRegularFile(pdf));
  // The status names each page as the user sees it.
  cancelled_ = false;
  pages.status.clear();
  r = Printing::PrintImagePages(pages, {}, cancelled_, open);
  // Three pages give three messages; the fourth entry is the one that ends the job.
  ASSERT_EQ(pages.status.size(), 4u);
  EXPECT_EQ(pages.status[0], "Printing page (1), please wait...");
  EXPECT_EQ(pages.status[1], "Printing page (2), please wait...");
  EXPECT_EQ(pages.status[2], "Printing page 1, please wait...");
}

TEST(PrintSizes, TrueAndFittedSizes) {
  // True size scales the pixels by the ratio of resolutions: 2550 pixels at 300 dpi on a 600 dpi
  // printer are 2550 * 600 / 300 = 5100 dots, in both cases 8.5 inches.
  const Printing::PrintedSize letter = Printing::TrueSize(2550, 3300, 300, 600, 600);
  EXPECT_EQ(letter.width, 5100);
  EXPECT_EQ(letter.height, 6600);
  const Printing::PrintedSize colour = Printing::TrueSize(1275, 1650, 150, 300, 300);
  EXPECT_EQ(colour.width, 2550);
  // Fitted below the header: the height limits a tall page, the width a
  // wide one.
  const Printing::PrintedSize tall = Printing::FittedSize(1000, 2000, 2550, 3300);
  // The header's space comes off the height before fitting. The expected width of 1530 is half of
  // 3060, which agrees with a reservation of 240.
  EXPECT_EQ(tall.height, 3300 - Printing::kHeaderReservation);
  EXPECT_EQ(tall.width, 1530);
  const Printing::PrintedSize wide = Printing::FittedSize(2000, 1000, 2550, 3300);
  // Here the width is the limit: 2000 grows to 2550, and the height follows in proportion to 1275,
  // well short of the sheet.
  EXPECT_EQ(wide.width, 2550);
  EXPECT_EQ(wide.height, 1275);
}

// A first document holds the text and a second, empty one is lent to the routine as its working
// copy. The source must come out unchanged and the copy empty.
TEST_F(PrintTest, ATextPrintsWithItsFormatsAndEveryCopyOnItsOwnSheets) {
  ATX45Lib::TextDocument source, copy;
  source.SetText("Heading line\r\nPlain body text follows here.");
  source.SetSelStart(0);
  // Twelve characters are exactly "Heading line", so the bold, the size and the colour below apply
  // to that line and the body keeps its defaults.
  source.SetSelLength(12);
  source.SetFontBold(ATX45Lib::kTrue);
  source.SetFontSize(24);
  source.SetFontColor(0x0000FF);  // red
  // Puts the position back at the start, so that reading FontColor at the end tells the heading's
  // colour.
  source.SetSelStart(0);
  struct FakeTextPrintPorts final : Printing::NullTextPrintPorts {
    std::vector<std::string> status;
    void SetStatusText(const std::string& t) override { status.push_back(t); }
  } host;
  for (const bool bw : {false, true}) {
    SCOPED_TRACE(bw);
    Printing::TextPrintRequest request;
    request.copies = 2;
    request.blackAndWhite = bw;
    const std::string pdf = dir_ + (bw ? "/bw.pdf" : "/text.pdf");
    const Printing::PrintResult r = Printing::PrintText(source, copy, request, cancelled_, host, Pdf(pdf));
    ASSERT_FALSE(r.failed) << r.error;
    // The text fills one sheet, so two copies make two pages. Copies that ran on without a new
    // sheet would give one.
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Heading line"), std::string::npos) << text;
    EXPECT_NE(text.find("Plain body text follows here."), std::string::npos);
    // A font with Bold in its name shows that the format reached the file as a real font.
    EXPECT_NE(Tool({"pdffonts", pdf}).find("Bold"), std::string::npos);
    // The heading sits inside the one-inch margins, in red unless black
    // and white was asked for.
    const Raster page = Render(pdf, 50, dir_ + "/text");
    // One inch is 50 pixels here. The margin test stops at 45, so a glyph that reaches slightly
    // over the edge doesn't fail it.
    bool red = false, inMargin = false;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const uint32_t c = page.At(x, y);
        if ((c >> 16) > 0xc0 && ((c >> 8) & 0xff) < 0x60) red = true;
        if ((x < 45 || y < 45) && c != 0xffffff) inMargin = true;
      }
    EXPECT_EQ(red, !bw);
    EXPECT_FALSE(inMargin);
    EXPECT_EQ(copy.TextLength(), 0);  // the print copy is empty again
    // Black and white printing has to change colours in the copy alone; the user's own text keeps
    // its red.
    EXPECT_EQ(source.FontColor(), 0x0000FF);
  }
}

// --- the print dialog ----------------------------------------------------

struct FakePrintPorts final : Printing::NullPrintPorts,
                              app::PrintingModes,
                              Printing::NullPrintRoutines,
                              DocProps::NullSpeechPorts {
  using NullPrintPorts::NullPrintPorts;
  // One object plays the ports, the modes, the print routines and the speech, which is why the
  // tests pass it to the dialog four times. Its public fields are both the knobs a test sets and
  // the record it reads.
  void SpeakButtonName(const std::string& t) override { said.push_back(t); }
  void ShowHelpTopic(const std::string&) override {}
  bool ShowsPageImages(int16_t) override { return images; }
  // The current page is 4 of 10 whatever document is open. The range tests measure against these
  // figures, not against the three pages of the file on disk.
  int32_t CurrentPage(int16_t) override { return 4; }
  int32_t PageOffset(int16_t) override { return offset; }
  int32_t PageCount(int16_t) override { return 10; }
  bool HasPrintableNotes(int16_t) override { return false; }
  bool HasHighlights(int16_t) override { return true; }
  // Reads a page box. Digits are taken as the label the user sees, so "3" gives 3. A number in
  // brackets is a place in the document, so "(3)" with offset 2 gives the label 5. The dialog
  // later takes the offset off again, which yields pages 1 and 3.
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t off) override {
    if (text.size() > 2 && text.front() == '(') {
      value = std::stoi(text.substr(1)) + off;
      return value - off != 0;
    }
    // Empty text, a sign or any character that isn't a digit is refused before stoi sees it; "0"
    // gets through but is refused by the last line.
    if (text.empty() || text.front() == '-' || text.find_first_not_of("0123456789") != std::string::npos)
      return false;
    value = std::stoi(text);
    return value != 0;
  }
  int16_t RulerUnits() override { return units; }
  // The print command's state, as the modes are told it.
  void EnableTool(app::CommandId id, bool enable) override {
    // Keeps the sequence of states for the print command and ignores the other commands, so a test
    // can demand exactly one switch off and one switch on.
    if (id == app::CommandId::mnuPrint) enables.push_back(enable);
  }
  void EnableToolbarButton(int16_t, bool) override {}
  bool DocPrintAllowed(int16_t) override { return true; }
  void RefreshState() override {}
  std::vector<std::string> Printers() override { return printers; }
  std::string PrinterInformation(const std::string& printer) override {
    const auto at = information.find(printer);
    return at == information.end() ? std::string() : at->second;
  }
  bool ChoosePrinter(std::string&, std::string&) override { return false; }
  std::string AskPdfFile(int16_t) override { return pdf; }
  bool PrintImageDocument(int16_t, const Printing::Target& t, const Printing::ImagePrintRequest& r) override {
    target = t;
    image = r;
    ++jobs;
    return ok;
  }
  bool PrintTextDocument(int16_t, const Printing::Target& t, bool, int16_t) override {
    target = t;
    ++jobs;
    return ok;
  }
  bool PrintAllNotes(int16_t, const Printing::Target&, bool, int32_t, int32_t, int16_t) override { return ok; }
  // Leaves its range in the same fields as an image job, so tests read it from one place whichever
  // list was printed.
  bool PrintHighlights(int16_t, const Printing::Target&, bool, int32_t f, int32_t t, int16_t) override {
    image.from = f, image.to = t;
    ++jobs;
    return ok;
  }
  std::string Failure() override { return failure; }
  void ShowHighlightOptions() override { ++highlightSetups; }

  int highlightSetups = 0;
  // images chooses between a page-image and a text document, and ok is the result the print
  // routines report back to the dialog.
  bool images = true, ok = true;
  std::string failure;
  int32_t offset = 0;
  int16_t units = 0;
  std::vector<std::string> printers = {"Office"};
  std::map<std::string, std::string> information;
  std::string pdf = "/tmp/x.pdf";
  std::vector<std::string> said;
  std::vector<bool> enables;
  Printing::Target target;
  Printing::ImagePrintRequest image;
  int jobs = 0;
};

// Makes message texts comparable: each carriage return becomes a blank and trailing blanks go. Two
// breaks in a row therefore show as two blanks in the expected strings.
std::string Flat(std::string text) {
  for (char& ch : text)
    if (ch == '\r') ch = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class PrintDialogTest : public doctest::DocTest {
 protected:
  // Makes a three-page document, opens it and returns its tag, or 0 when opening fails; the tests
  // assert on that first.
  int16_t OpenDoc() {
    const std::string path = MakeZnd("doc.znd", 3);
    return fileModule::OpenFile(Docs(), path) > 0 ? Docs().ActiveDocTag() : 0;
  }
  FakePrintPorts ports{Docs()};
  // Shared by the dialogs a test opens one after another, so a margin kept by one is still there
  // for the next unless the test resets it.
  Printing::PrintSettings settings;
};

// Types both bounds, presses OK and looks at one of two outcomes: a job with the converted range,
// or one message and no job.
TEST_F(PrintDialogTest, PageRangesAreReadWithTheOffsetAndRefusedWhenWrong) {
  ASSERT_GT(OpenDoc(), 0);
  const std::string kFrom = "Enter a valid page number in the \"from:\" box.";
  const std::string kTo = "Enter a valid page number in the \"to:\" box.";
  const std::string kBoth = "Enter valid page numbers in the \"from:\" and \"to:\" boxes.";
  struct Case {
    const char* name;
    int32_t offset;
    const char* from;
    const char* to;
    int32_t first, last;  // printed, 0: refused
    std::string message;
  };
  // With offset 2 the labels 3 and 5 are pages 1 and 3. An empty upper box stands for the end,
  // passed on as 99999999. The last row fails because 11 exceeds the ten pages the fake reports.
  const Case cases[] = {
      {"offset", 2, "3", "5", 1, 3, ""},
      {"open end", 0, "4", "", 4, 99999999, ""},
      {"parentheses", 2, "(3)", "", 3, 99999999, ""},
      {"zero", 0, "0", "5", 0, 0, kFrom},
      {"minus", 0, "-1", "5", 0, 0, kFrom},
      {"bad to", 0, "1", "x", 0, 0, kTo},
      {"backwards", 0, "5", "3", 0, 0, kBoth},
      {"past the end", 0, "2", "11", 0, 0, kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports.offset = c.offset;
    ports.jobs = 0;
    // Collects the message boxes, and in other tests answers the questions, in place of a user. A
    // new one for each case keeps the messages apart.
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    dialog.TxtFrom.SetText(c.from);
    dialog.TxtTo.SetText(c.to);
    // Nobody pressed the option: filling in a bound has to select the page range by itself, or the
    // typed numbers would be ignored.
    EXPECT_TRUE(dialog.optRange2.Value());
    user::Press(dialog.cmdPrintOK);
    if (c.first == 0) {
      ASSERT_EQ(script.Messages().size(), 1u);
      EXPECT_EQ(Flat(script.Messages()[0].text), c.message);
      // The message alone isn't enough; a refused range must not reach the print routines either.
      EXPECT_EQ(ports.jobs, 0);
      dialog.Unload();
    } else {
      EXPECT_TRUE(script.Messages().empty()) << (script.Messages().empty() ? "" : script.Messages()[0].text);
      EXPECT_EQ(ports.jobs, 1);
      EXPECT_EQ(ports.image.from, c.first);
      EXPECT_EQ(ports.image.to, c.last);
      EXPECT_EQ(ports.target.printer, "Office");
    }
  }
}

// The blocks share one ports object, so what an earlier block leaves in it counts for the later
// ones; each block sets the fields it depends on.
TEST_F(PrintDialogTest, TheVirtualPrinterIsRefusedAndAFailureRestoresTheCommands) {
  ASSERT_GT(OpenDoc(), 0);
  // By its printer name, and by the name of the print queue installed for
  // it, which cannot hold blanks.
  for (const char* name : {"ZNDL Virtual Printer", "ZNDL_Virtual_Printer"}) {
    ports.printers = {name};
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    user::Press(dialog.cmdPrintOK);
    ASSERT_EQ(script.Messages().size(), 1u) << name;
    EXPECT_EQ(Flat(script.Messages()[0].text),
              "Printing to the ZNDL Virtual Printer in Zandrel Tessaly is not a valid option.");
    EXPECT_EQ(ports.jobs, 0) << name;
    dialog.Unload();
  }
  {
    // A queue of another name whose printer information names it.
    ports.printers = {"zndl"};
    // The queue's name alone gives nothing away here, so the dialog has to ask for the printer's
    // information and compare that as well.
    ports.information = {{"zndl", "ZNDL Virtual Printer"}};
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    user::Press(dialog.cmdPrintOK);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text),
              "Printing to the ZNDL Virtual Printer in Zandrel Tessaly is not a valid option.");
    EXPECT_EQ(ports.jobs, 0);
    dialog.Unload();
    ports.information.clear();
  }
  {
    ports.printers = {"zndl virtual printer"};  // another case is another printer
    // The job itself now reports failure. The flag stays false for the block after this one too.
    ports.ok = false;
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    user::Press(dialog.optRange1);
    user::Press(dialog.cmdPrintOK);
    EXPECT_EQ(ports.jobs, 1);
    // The first range option prints the current page, which the fake gives as 4.
    EXPECT_EQ(ports.image.from, 4);
    EXPECT_FALSE(ports.image.collate);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text),
              "Error printing the file.  Make sure the printer is turned on and properly connected.");
    // Off before the job and on again after it, although it failed. The record also covers the
    // refusals above, so it shows that they did not touch the command at all.
    EXPECT_EQ(ports.enables, (std::vector<bool>{false, true}));
  }
  {
    // A PDF file that cannot be written says why.
    ports.printers.clear();
    ports.pdf = "/tmp/none/out.pdf";
    // When the routines give a reason, it has to replace the general advice about the printer,
    // which would make no sense for a file.
    ports.failure = "Cannot write " + ports.pdf + ": No space left on device";
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    user::Press(dialog.cmdPrintOK);
    EXPECT_EQ(ports.target.pdfFile, ports.pdf);
    ASSERT_FALSE(script.Messages().empty());  // after the one that no printer is offered
    EXPECT_EQ(Flat(script.Messages().back().text), ports.failure);
  }
}

TEST_F(PrintDialogTest, WithoutAPrinterTheJobGoesIntoAPdfFileAndTheDialogSaysWhy) {
  ASSERT_GT(OpenDoc(), 0);
  ports.printers.clear();
  // Text documents have margins to set and no page range, and the enabled states checked below
  // follow from that.
  ports.images = false;  // a text document: margins, no range
  zt::forms::DialogScript script;
  frmPrintOptions dialog(ports, ports, ports, ports, settings);
  dialog.Load();
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(Flat(script.Messages()[0].text).find("No printers are available on this system."),
            std::string::npos);
  EXPECT_EQ(dialog.txtDevice.Text(), "PDF file");
  EXPECT_TRUE(dialog.lblNoPrinter.Visible());
  EXPECT_FALSE(dialog.optRange2.Enabled());
  EXPECT_TRUE(dialog.txtLeftMargin.Enabled());
  user::Press(dialog.cmdPrintOK);
  EXPECT_EQ(ports.jobs, 1);
  // An empty printer name together with a file name is how a target says that the job goes to a
  // PDF file.
  EXPECT_EQ(ports.target.printer, "");
  EXPECT_EQ(ports.target.pdfFile, "/tmp/x.pdf");
}

TEST_F(PrintDialogTest, MarginsAreCheckedInTheRulerUnitsAndKeptInInches) {
  ASSERT_GT(OpenDoc(), 0);
  ports.images = false;
  struct Case {
    int16_t units;
    const char* typed;
    double stored;  // inches; -1: refused
    const char* message;
  };
  // The upper limit depends on the unit: 20 inches or 50 centimetres. An accepted 50 is kept as 50
  // / 2.54, about 19.69 inches.
  const Case cases[] = {
      {0, ".5", 0.5, ""},
      {0, "21", -1, "Please enter a number between 0 and 20"},
      {0, "abc", -1, "Please enter a number between 0 and 20"},
      {1, "50", 50 / 2.54, ""},
      {1, "51", -1, "Please enter a number between 0 and 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ports.units = c.units;
    // Starts each case from a known value, so a refused entry can be shown to leave it alone.
    settings.LeftMargin = 1.0;
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    dialog.Load();
    EXPECT_EQ(dialog.FraMargins.Caption(), c.units ? "Margins (in centimeters)" : "Margins (in inches)");
    // The check runs on the change of text itself: no box is left and no button pressed before the
    // result is read.
    dialog.txtLeftMargin.SetText(c.typed);
    if (c.stored < 0) {
      ASSERT_FALSE(script.Messages().empty());
      EXPECT_EQ(Flat(script.Messages().back().text), c.message);
      EXPECT_DOUBLE_EQ(settings.LeftMargin, 1.0);
    } else {
      EXPECT_TRUE(script.Messages().empty());
      EXPECT_DOUBLE_EQ(settings.LeftMargin, c.stored);
    }
    dialog.Unload();
  }
}

// The boxes show the kept inches in the ruler units with two decimals, at
// load and again when the student leaves a box.
TEST_F(PrintDialogTest, MarginBoxesShowTwoDecimalsInTheRulerUnits) {
  ASSERT_GT(OpenDoc(), 0);
  ports.images = false;
  struct Case {
    int16_t units;
    double inches;
    const char* shown;
    const char* typed;
    const char* left;
  };
  // An inch shows as 2.54 in centimetres. What is typed is in the unit on display, so "5" comes
  // back as "5.00" and is not converted a second time.
  const Case cases[] = {
      {0, 1.0, "1.00", ".5", "0.50"},
      {0, 0.25, "0.25", "2", "2.00"},
      {1, 1.0, "2.54", "5", "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ports.units = c.units;
    settings.LeftMargin = settings.TopMargin = c.inches;
    zt::forms::DialogScript script;
    frmPrintOptions dialog(ports, ports, ports, ports, settings);
    // Shown without blocking, where other tests merely load the dialog, because the focus has to
    // move between its boxes.
    dialog.Show(false);
    EXPECT_EQ(dialog.txtLeftMargin.Text(), c.shown);
    EXPECT_EQ(dialog.txtTopMargin.Text(), c.shown);
    user::Focus(dialog.txtLeftMargin);
    user::Type(dialog.txtLeftMargin, c.typed);
    // Leaving the first box is what rewrites its text. The expected "0.50" also needs the typed
    // ".5" to replace the old "1.00" and not to be added to it.
    user::Focus(dialog.txtTopMargin);
    EXPECT_EQ(dialog.txtLeftMargin.Text(), c.left);
    EXPECT_TRUE(script.Messages().empty());
    dialog.Unload();
  }
}

// The printer's name is only shown: the focus goes on to the set-up button.
TEST_F(PrintDialogTest, ThePrinterBoxPassesTheFocusOn) {
  ASSERT_GT(OpenDoc(), 0);
  zt::forms::DialogScript script;
  frmPrintOptions dialog(ports, ports, ports, ports, settings);
  dialog.Show(false);
  user::Focus(dialog.txtDevice);
  EXPECT_EQ(user::FocusedControl(), "frmPrintOptions.cmdSelectPrinter");
  dialog.Unload();
}

TEST_F(PrintDialogTest, CopiesSpinAndCollationFollowsThem) {
  ASSERT_GT(OpenDoc(), 0);
  zt::forms::DialogScript script;
  frmPrintOptions dialog(ports, ports, ports, ports, settings);
  dialog.Load();
  // Collation means nothing for a single copy, so the box starts disabled and follows the number
  // of copies.
  EXPECT_FALSE(dialog.chkCollate.Enabled());
  user::Press(dialog.spnCopiesUp);
  EXPECT_EQ(dialog.PrintCopies(), 2);
  EXPECT_TRUE(dialog.chkCollate.Enabled());
  // The spin button steps past the limit in the box, but PrintCopies holds the number at 99, so
  // what the box shows and what would be printed differ here.
  dialog.txtCopies.SetText("99");
  user::Press(dialog.spnCopiesUp);
  EXPECT_EQ(dialog.txtCopies.Text(), "100");
  EXPECT_EQ(dialog.PrintCopies(), 99);
  user::Press(dialog.optPrint2);  // highlighted text: no collation, no fitting
  EXPECT_FALSE(dialog.chkCollate.Enabled());
  // Disabling must not clear the tick.
  EXPECT_EQ(dialog.chkCollate.Value(), 1);
  EXPECT_FALSE(dialog.FitPaper.Enabled());
  dialog.Unload();
}

TEST_F(PrintDialogTest, ThePrintCommandTakesTheMarginsOnceAndShowsOneDialogAtATime) {
  const int16_t doc = OpenDoc();
  ASSERT_GT(doc, 0);
  // These settings belong to the whole program and not to the fixture, which is why the test puts
  // 1.0 back at the end.
  app::Settings.LeftMargin = 1.5;
  Printing::PrintCommand command(ports, ports, ports, ports, settings);
  zt::forms::DialogScript script;
  // The handler runs while the dialog is up and asks for a second one. If the command let that
  // through, two names would be listed below.
  script.OnModal([&](zt::forms::Form&) { command.PrintFile(doc, nullptr); });  // meanwhile: nothing
  command.PrintFile(doc, nullptr);
  EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmPrintOptions"});
  EXPECT_DOUBLE_EQ(command.Settings().LeftMargin, 1.5);
  // The run keeps its own margins; a tag that is no document shows nothing.
  app::Settings.LeftMargin = 2.0;
  script.OnModal([](zt::forms::Form&) {});
  command.PrintFile(doc, nullptr);
  // The program's margin is 2.0 by now, but the command took its value at the first use and keeps
  // 1.5.
  EXPECT_DOUBLE_EQ(command.Settings().LeftMargin, 1.5);
  command.PrintFile(99, nullptr);
  // Two in total, one for each call with a real document; the call with tag 99 added none.
  EXPECT_EQ(script.ModalForms().size(), 2u);
  app::Settings.LeftMargin = 1.0;
}

// The button follows the choice of what to print in both directions: on with highlighted text, off
// again when the choice goes back.
TEST_F(PrintDialogTest, HighlightSetupIsOfferedForHighlightedTextOnly) {
  ASSERT_GT(OpenDoc(), 0);
  zt::forms::DialogScript script;
  frmPrintOptions dialog(ports, ports, ports, ports, settings);
  dialog.Load();
  EXPECT_FALSE(dialog.cmdHighlightSetup.Enabled());
  user::Press(dialog.optPrint2);
  ASSERT_TRUE(dialog.cmdHighlightSetup.Enabled());
  user::Press(dialog.cmdHighlightSetup);
  EXPECT_EQ(ports.highlightSetups, 1);
  user::Press(dialog.optPrint0);
  EXPECT_FALSE(dialog.cmdHighlightSetup.Enabled());
  dialog.Unload();
}

// --- file join and page-range save ---------------------------------------

class JoinTest : public doctest::DocTest {
 protected:
  // The no-warning choice is static and outlives its dialog, so it is reset here in case an
  // earlier test left it on.
  JoinTest() { frmFileJoin::SetNoWarning(false); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    EXPECT_EQ(zt::files::ReplaceFile(path, bytes), zt::files::ReplaceResult::kOk);
    return path;
  }
  std::string Read(const std::string& path) {
    // The marker tells a file that can't be read from an empty one, and it differs from the
    // contents the tests expect.
    return zt::files::ReadFile(path).value_or("<none>");
  }
  // The dialog with both files chosen through its browsers.
  void Choose(zt::forms::DialogScript& script, frmFileJoin& dialog, const std::string& to,
              const std::string& from) {
    // The answer has to be waiting before the button is pressed, because the browser takes it as
    // it opens. The file that receives the pages is chosen first.
    script.AnswerInput(to);
    user::Press(dialog.cmdBrowseTo);
    script.AnswerInput(from);
    user::Press(dialog.cmdBrowseFrom);
  }
  // The status line keeps what was last written there.
  struct Ports final : DocProps::NullDocPropsPorts, DocProps::NullSpeechPorts, app::StatusLine {
    using NullDocPropsPorts::NullDocPropsPorts;
    void SpeakButtonName(const std::string&) override {}
    void ShutUpAll() override {}
    void ShowHelpTopic(const std::string&) override {}
    // Simpler than the print dialog's version: plain digits other than zero, with the offset
    // ignored, since these documents number their pages from 1.
    bool ConvertPageNum(const std::string& text, int32_t& value, int32_t) override {
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
      value = std::stoi(text);
      return value != 0;
    }
    void SetStatusText(const std::string& t) override { status = t; }
    std::string StatusText() override { return status; }
    std::string status;
  } ports{Docs()};
};

// Goes through three joins in turn: refused for different kinds, carried out after a question, and
// refused for a read-only file. The third builds on the file that the second has changed.
TEST_F(JoinTest, TextFilesJoinAfterAFormFeedAndOtherKindsAreRefused) {
  const std::string one = Write("one.txt", "first\n");
  const std::string two = Write("two.txt", "second\n");
  const std::string znd = MakeZnd("pages.znd", 2);
  const std::string zndBefore = Read(znd);
  {
    zt::forms::DialogScript script;
    frmFileJoin dialog(ports, ports);
    dialog.Load();
    Choose(script, dialog, znd, two);
    user::Press(dialog.cmdJoin);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text),
              "pages.znd and two.txt are files of different kinds. They cannot be joined.");
    // Compares the bytes with a copy read before the attempt, so even a rewrite with a partial
    // result would be noticed.
    EXPECT_EQ(Read(znd), zndBefore);
    dialog.Unload();
  }
  {
    zt::forms::DialogScript script;
    frmFileJoin dialog(ports, ports);
    dialog.Load();
    Choose(script, dialog, one, two);
    // The first file is about to be overwritten, so the dialog asks. Without this prepared answer
    // there would be no consent to the join.
    script.AnswerMessage(zt::mb::kAnswerYes);
    user::Press(dialog.cmdJoin);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_NE(script.Messages()[0].text.find("The original one.txt will be overwritten."), std::string::npos);
    EXPECT_TRUE(dialog.Joined());
    // A single form feed goes between the two texts, and the second file stays as it was.
    EXPECT_EQ(Read(one), "first\n\fsecond\n");
    EXPECT_EQ(Read(two), "second\n");
  }
  {
    // Read-only File 1: refused by name, nothing written.
    ::chmod(one.c_str(), 0444);
    zt::forms::DialogScript script;
    frmFileJoin dialog(ports, ports);
    dialog.Load();
    Choose(script, dialog, one, two);
    user::Press(dialog.cmdJoin);
    // Permission bits don't stop root, so the refusal is checked only where the file really can't
    // be written.
    if (::access(one.c_str(), W_OK) != 0) {  // root writes any file
      ASSERT_EQ(script.Messages().size(), 1u);
      EXPECT_EQ(Flat(script.Messages()[0].text), "one.txt is read-only. It cannot be joined.");
      EXPECT_EQ(Read(one), "first\n\fsecond\n");
    }
    dialog.Unload();
    ::chmod(one.c_str(), 0644);
  }
}

TEST_F(JoinTest, DocumentsJoinPageByPageWithoutAQuestionWhenAskedNotTo) {
  const std::string one = MakeZnd("one.znd", 2);
  const std::string two = MakeZnd("two.znd", 3);
  // Once one file is chosen the filter narrows to its kind, which steers the user away from a
  // mixed pair. With nothing chosen both kinds are offered.
  EXPECT_EQ(frmFileJoin::FilterFor(one), " *.ZND|*.znd");
  EXPECT_EQ(frmFileJoin::FilterFor(""), "*.ZND;*.TXT|*.znd;*.txt|");
  zt::forms::DialogScript script;
  frmFileJoin dialog(ports, ports);
  dialog.Load();
  user::Press(dialog.NoWarningCheckBox);
  EXPECT_TRUE(frmFileJoin::NoWarning());
  Choose(script, dialog, one, two);
  // No answer was prepared: with the box ticked the join has to run without a message.
  user::Press(dialog.cmdJoin);
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_TRUE(dialog.Joined());
  ASSERT_GT(fileModule::OpenFile(Docs(), one), 0);
  // Two pages plus three, counted after opening the file afresh, so the result is read from disk.
  EXPECT_EQ(PageCount(Docs().ActiveDocTag()), 5);
  frmFileJoin::SetNoWarning(false);
}

// The two name boxes are only shown: the focus that comes into one goes on
// to its browse button, whether by Tab or by the mouse.
TEST_F(JoinTest, TheNameBoxesPassTheFocusOnToTheirBrowseButtons) {
  zt::forms::DialogScript script;
  frmFileJoin dialog(ports, ports);
  // The dialog has to be on view for the focus to move, so it is shown, without blocking the test.
  dialog.Show(false);
  struct Case {
    zt::forms::Control* box;
    const char* next;
  };
  const Case cases[] = {{&dialog.txtFileTo, "frmFileJoin.cmdBrowseTo"},
                        {&dialog.txtFileFrom, "frmFileJoin.cmdBrowseFrom"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    user::Focus(*c.box);
    EXPECT_EQ(user::FocusedControl(), c.next);
  }
  dialog.Unload();
}

// The blocks work on one open document, so the later ones first make it active again. Each
// compares or counts to show that saving a part leaves the source alone.
TEST_F(JoinTest, APageRangeIsSavedAsADocumentOfItsOwnOrNotAtAll) {
  const std::string source = MakeZnd("source.znd", 5);
  ASSERT_GT(fileModule::OpenFile(Docs(), source), 0);
  const int16_t tag = Docs().ActiveDocTag();
  const std::string before = Read(source);
  {
    // Out of range: the bounds are named, nothing is saved.
    zt::forms::DialogScript script;
    // SavePageRange shows its dialog modally and doesn't return until it closes, so the typing has
    // to happen in this handler. The cast relies on that dialog being the form passed in.
    script.OnModal([](zt::forms::Form& form) {
      auto& d = static_cast<frmSaveRange&>(form);
      d.txtFrom.SetText("2");
      d.txtTo.SetText("9");
      user::Press(d.cmdOK);
      // The refused OK leaves the dialog open; without the cancel it would still be waiting.
      user::Press(d.cmdCancel);
    });
    DocProps::SavePageRange(ports, ports, ports, nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text), "Please enter a page number between 1 and 5.");
  }
  {
    const std::string part = dir_ + "/part.znd";
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      auto& d = static_cast<frmSaveRange&>(form);
      d.txtFrom.SetText("2");
      d.txtTo.SetText("4");
      user::Press(d.cmdOK);
    });
    // Answers the question for the new file's name, which comes after the range has been accepted.
    script.AnswerInput(part);
    DocProps::SavePageRange(ports, ports, ports, nullptr);
    EXPECT_TRUE(script.Messages().empty());
    // The new document keeps the numbers the pages had in the source, 2 to 4, although it holds
    // just three pages.
    EXPECT_EQ(ports.status, "part.znd has been saved. Resulting pages were numbered 2-4");
    EXPECT_EQ(Read(source), before);
    EXPECT_EQ(PageCount(tag), 5);
    ASSERT_GT(fileModule::OpenFile(Docs(), part), 0);
    EXPECT_EQ(PageCount(Docs().ActiveDocTag()), 3);
    fileModule::CloseDoc(Docs(), Docs().ActiveDocTag());
  }
  {
    // A folder that cannot be written: the error, and no half file.
    Docs().SetActiveDocTag(tag);
    const std::string part = dir_ + "/missing/part.znd";
    zt::forms::DialogScript script;
    script.OnModal([](zt::forms::Form& form) {
      auto& d = static_cast<frmSaveRange&>(form);
      d.txtFrom.SetText("1");
      d.txtTo.SetText("2");
      user::Press(d.cmdOK);
    });
    script.AnswerInput(part);
    DocProps::SavePageRange(ports, ports, ports, nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text), "Error saving file.");
    // The earlier save left its success message in the status line, so an empty text here shows
    // that the failing one cleared it.
    EXPECT_EQ(ports.status, "") << "no save under way";
    EXPECT_FALSE(zt::files::IsRegularFile(part));
    EXPECT_EQ(Read(source), before);
  }
  {
    // A copy-protected document: the warning, and no range dialog.
    Docs().SetActiveDocTag(tag);
    // The flag is set on the document in memory and taken back right after the call, before the
    // ASSERT that could leave the test early.
    Docs().Doc(tag)->CopyProtected = true;
    zt::forms::DialogScript script;
    bool asked = false;
    // Would be called for a dialog shown modally, so asked staying false proves that the range was
    // not requested.
    script.OnModal([&asked](zt::forms::Form&) { asked = true; });
    DocProps::SavePageRange(ports, ports, ports, nullptr);
    Docs().Doc(tag)->CopyProtected = false;
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Flat(script.Messages()[0].text),
              "This file is copy protected. Page ranges cannot be saved.");
    // The mask keeps the icon part of the message style and drops the buttons; 48 is 0x30.
    EXPECT_EQ(script.Messages()[0].style & 0x70, 48);  // the exclamation icon
    EXPECT_FALSE(asked);
  }
}

}  // namespace
