// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_PRINTING_H
#define APP_DOCPROPS_PRINTING_H

// Printing a document: its page images at their true size with their
// highlights and notes drawn as the page image control draws them, its
// text with its formats, or the list of its notes or its highlighted
// text.  A job goes to a printer of the print system or into a PDF file.
// The routines let window events run between pages (and copies), so the
// print dialog's Cancel can stop them.  UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/printer.h"

namespace Docuvant {
class CDocuvantCtrl;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Printing {

// The print choices of the program run: kept between openings of the
// print dialog; the margins are read from the settings at start-up.
struct PrintSettings {
  int16_t ForceBlackAndWhite = 0;
  int16_t FitToPaper = 0;
  int16_t PrintOrientation = 0;  // 0 automatic, 1 portrait, 2 landscape
  // Inches.
  double LeftMargin = 1.0, RightMargin = 1.0, TopMargin = 1.0, BottomMargin = 1.0;
  bool PrintCancelled = false;
  // The printer of the print system in use; "" when printing goes into a
  // PDF file.
  std::string CurrentPrinter;
};

// Where a job goes: the printer, or (without one) the PDF file.
struct Target {
  std::string printer;
  std::string pdfFile;
  // A PDF file's sheets: the desktop's paper (zt::gdi::DesktopPaper) as
  // the print dialog sets it; a printer uses its own.
  zt::gdi::PaperSize pdfPaper;
};
// The target's paper at 300 dpi for a PDF file.
std::unique_ptr<zt::gdi::PrinterDC> OpenTarget(const Target& target, const std::string& title,
                                               bool landscape, std::string* error);

// A rectangle in pixels of the page picture.
struct PrintRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// One box of a highlight: a rectangle of colour under the words, or a
// circle drawn round them.
struct PrintHighlight {
  PrintRect box;
  uint32_t rgb = 0;  // 0x00BBGGRR
  bool circle = false;
};
// A note of a document as it is printed: its text, kind (the note table's
// Type: 1 footnote or bubble note, 2 text note, 3 sticky note, 5
// invisible), stored page number and its place on the page picture.
struct PrintNote {
  std::string text;
  int16_t kind = 3;
  int32_t page = 0;
  PrintRect box;
  // The size of its text, as its document's note options give it on the
  // page.
  double points = 12;
  // Its text colour and, for a sticky note, its ground, as its document's
  // note options give them on the page (0x00BBGGRR).
  uint32_t foreColour = 0;
  uint32_t backColour = 0x00C0FFFF;
};
// Highlighted text for the highlight list: the words of one highlight.
struct PrintedHighlight {
  int32_t page = 0;
  std::string text;
  int32_t colour = 0;  // a colour number
};

// The notes of a document as printing asks for them (the document
// windows' notes); pages are stored page numbers, inclusive.
class NotesToPrint {
 public:
  virtual ~NotesToPrint() = default;
  virtual std::vector<PrintNote> PrintedNotes(int16_t doc, int32_t fromPage, int32_t toPage) = 0;
};

// The highlighted text and the printed lists of a document, as their
// extraction writes them; pages are stored page numbers, inclusive.
class PrintedLists {
 public:
  virtual ~PrintedLists() = default;
  virtual std::vector<PrintedHighlight> PrintedHighlights(int16_t doc, int32_t fromPage,
                                                          int32_t toPage) = 0;
  // Written into list: the notes of the pages with their headings and
  // rich texts, and the highlighted text with its indents and colours (of
  // the pages of an image document; a text document's whole).
  virtual void PrintedNotesList(int16_t doc, int32_t fromPage, int32_t toPage,
                                ATX45Lib::TextDocument& list) = 0;
  virtual void PrintedHighlightsList(int16_t doc, int32_t fromPage, int32_t toPage,
                                     ATX45Lib::TextDocument& list) = 0;
};

// The colours the highlighted text prints in, as their extraction keeps
// them: the highlight options' dialog, flavor 1 its printing's ("Highlight
// Setup").  Extraction answers it.
class HighlightSetup {
 public:
  virtual ~HighlightSetup() = default;
  virtual void ShowHighlightOptions(int16_t flavor) = 0;
};

// --- page images ------------------------------------------------------------

struct ImagePrintRequest {
  bool blackAndWhite = false;
  bool fitToPaper = false;
  int32_t from = 1;
  int32_t to = 99999999;
  int16_t copies = 1;
  bool collate = false;
  int16_t orientation = 0;  // as PrintSettings
  // Every page through a memory picture of the page (the "RenderPrintViaMem"
  // setting, or the printer's own choice); printerName: the printer's, for
  // its memory picture's depth.  A page with highlights always goes that
  // way: a printer or PDF file without raster operations would cover the
  // words under them.
  bool renderViaMemory = false;
  std::string printerName;
};

// What a page-image document gives the print loop.
struct LoadedPage {
  int16_t dpi = 300;  // of the picture in the print control
  bool hasColour = false;
};
// A page's picture as its TIFF file keeps it, for a PDF file to take as
// it is: the file's path, or else its bytes, and the page of the file.
struct StoredPicture {
  std::string tiffPath;
  std::string tiffBytes;
  uint32_t page = 0;
  int16_t dpi = 0;  // 0: the file's own resolution
};
class ImagePages {
 public:
  virtual ~ImagePages() = default;
  // The stored page numbers of the current section, in its order.
  virtual std::vector<int32_t> PageNumbers() = 0;
  // Puts the page's picture into Control(); false leaves the page out.
  virtual bool Load(int32_t pageNumber, bool blackAndWhite, LoadedPage& loaded) = 0;
  virtual Docuvant::CDocuvantCtrl& Control() = 0;
  // The picture Load would put in, as stored; false when the page has
  // none to give (it then goes through Load and the print control).
  virtual bool Stored(int32_t pageNumber, bool blackAndWhite, StoredPicture& picture) = 0;
  // The page's marks, in pixels of the picture Load put in.
  virtual std::vector<PrintHighlight> Highlights(int32_t pageNumber) = 0;
  virtual std::vector<PrintNote> Notes(int32_t pageNumber) = 0;
  virtual int32_t PageOffset() = 0;
  // The header line of a page fitted to the paper.
  virtual std::string HeaderText() = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void LetEventsRun() = 0;
  // After the last page: the print control emptied, the window's own
  // page as it was.
  virtual void Finished() = 0;
};

// Opens the job once the first sheet's orientation is known.
using OpenPrinter =
    std::function<std::unique_ptr<zt::gdi::PrinterDC>(bool landscape, std::string* error)>;

struct PrintResult {
  int32_t sheets = 0;
  bool cancelled = false;
  bool failed = false;  // the job could not be started or finished
  std::string error;
  // Stored page numbers in the order their sheets were printed.
  std::vector<int32_t> printed;
};

// The page's status text: "Printing page " and its label, "(n)" where
// the label is 0 or less.
std::string PrintingPageText(int32_t pageNumber, int32_t offset);
// The printed size in printer pixels of a picture of w x h pixels at dpi:
// its physical size, or fitted to the paper below the header.
struct PrintedSize {
  int32_t width = 0, height = 0;
};
PrintedSize TrueSize(int32_t w, int32_t h, int32_t dpi, int32_t printerDpiX, int32_t printerDpiY);
PrintedSize FittedSize(int32_t w, int32_t h, int32_t pageWidth, int32_t pageHeight);
inline constexpr int32_t kHeaderReservation = 240;

PrintResult PrintImagePages(ImagePages& pages, const ImagePrintRequest& request,
                            const bool& cancelled, const OpenPrinter& open);
// The same sheets into a PDF file of that paper at 300 dpi, written
// without a raster of the page where it can be: a stored bilevel, grey or
// colour picture goes in as it is kept (a Group 4 page's code unchanged),
// the highlights and notes over it as shapes and Helvetica text.  A page
// without a stored picture, or with a note whose text Helvetica cannot
// show, goes through the print control's rendering of it.  The file is
// the old one or the whole new one, never a part.
PrintResult PrintImagePagesToPdf(ImagePages& pages, const ImagePrintRequest& request,
                                 const bool& cancelled, const std::string& pdfFile,
                                 const zt::gdi::PaperSize& paper = {});

// --- text -------------------------------------------------------------------

struct TextPrintRequest {
  bool blackAndWhite = false;
  int16_t copies = 1;
  // Inches from the paper's edges.
  double left = 1.0, right = 1.0, top = 1.0, bottom = 1.0;
  bool whiteText = false;  // the text colour setting is white
  int16_t orientation = 0;
};
class TextPrintPorts {
 public:
  virtual ~TextPrintPorts() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void LetEventsRun() = 0;
};
// Copies source with its formats into the print copy (never through the
// clipboard), recolours the copy for black and white, and prints it once
// per copy, each copy from a new sheet.  source keeps its selection and
// colours.
PrintResult PrintText(const ATX45Lib::TextDocument& source, ATX45Lib::TextDocument& printCopy,
                      const TextPrintRequest& request, const bool& cancelled,
                      TextPrintPorts& host, const OpenPrinter& open);


}  // namespace Printing

#endif  // APP_DOCPROPS_PRINTING_H
