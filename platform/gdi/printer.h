// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_PRINTER_H
#define PLATFORM_GDI_PRINTER_H

// Printers: the queues of the print system and device contexts that print
// to one of them, or into a PDF file.  A context begins its document and
// its first page when it opens; NewPage starts the next page and EndDoc
// hands the job over (a PDF file is written whole, through the file layer,
// or not at all).  Destroying a context before EndDoc abandons the job.
// The origin of a printer context is the top-left corner of the printable
// area; its bounds are that area in device pixels.
//
// A context may be drawn into from one thread at a time, any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/devicecontext.h"

class QPainter;

namespace zt::gdi {

struct PrinterInfo {
  std::string name;
  std::string makeAndModel;  // the queue's driver description
  bool isDefault = false;
  std::string information;  // the queue's printer information, as users see it named
};

std::vector<PrinterInfo> Printers();
// The queue of that name (exactly as the print system spells it).
std::optional<PrinterInfo> FindPrinter(const std::string& name);
// Whether a driver description names a PostScript driver.
bool IsPostScriptDriver(std::string_view makeAndModel);

struct PaperSetup {
  double widthInches = 8.5;
  double heightInches = 11.0;
  int dpi = 300;
  bool landscape = false;
};

// A sheet's size; Letter unless told otherwise.
struct PaperSize {
  double widthInches = 8.5;
  double heightInches = 11.0;
};
// The paper of the user's locale (LC_PAPER, under LC_ALL, over LANG), for
// output that has no printer to ask: a PDF file.  Letter when the locale
// names no country's paper (C, POSIX) or is not installed.
PaperSize LocalePaper();
// The same for a locale named outright.
PaperSize PaperOfLocale(const std::string& name);
// The paper the desktop prints on, as libpaper answers it (and CUPS sets
// its queues by): $PAPERSIZE, else the first word of the file $PAPERCONF
// names, else of systemFile; a name none of these gives, or one not
// known, leaves the locale's paper.
PaperSize DesktopPaper(const std::string& systemFile = "/etc/papersize");
// A paper's size by its libpaper name ("a4", "Letter"); false when unknown.
bool PaperOfName(const std::string& name, PaperSize* size);

class PrinterDC final : public ForwardingDC {
 public:
  // A job on the queue; null, with the reason in error, when it cannot be
  // started.
  static std::unique_ptr<PrinterDC> Open(const std::string& queue, const std::string& title,
                                         std::string* error = nullptr, bool landscape = false);
  // A PDF file of that paper and resolution, written at EndDoc.
  static std::unique_ptr<PrinterDC> OpenPdf(const std::string& path, const PaperSetup& paper,
                                            std::string* error = nullptr);
  ~PrinterDC() override;
  PrinterDC(const PrinterDC&) = delete;
  PrinterDC& operator=(const PrinterDC&) = delete;

  bool NewPage();
  // The orientation of the pages NewPage starts from now on; Bounds
  // follows at the next page.
  void SetNextPageLandscape(bool landscape);
  // The toolkit's painter of the job, for the libraries that lay out and
  // paint whole documents themselves (rich text); device pixels, origin
  // at the printable area's top-left.
  QPainter* ToolkitPainter();
  // Ends the document; false, with the reason, when the job or the file
  // could not be finished.
  bool EndDoc(std::string* error = nullptr);

 private:
  struct Impl;
  explicit PrinterDC(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PRINTER_H
