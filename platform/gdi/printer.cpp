// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/printer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/core/files.h"
#include "platform/gdi/graphics.h"
#include "platform/gdi/painterdc_p.h"

namespace zt::gdi {

// Lists the print queues through Qt, picks a paper from the environment or the locale, and runs
// print jobs on a queue or into a PDF kept in memory. Open and OpenPdf each begin a QPainter on a
// paged device and wrap it in a PainterDC, which becomes the target of the forwarding base.
// NewPage advances the device and swaps that target when the page's bounds change. EndDoc ends the
// painter and, for a PDF, writes the buffered bytes to the path. The ended flag ties these
// together: once it is set no page starts and the painter is no longer handed out.
std::vector<PrinterInfo> Printers() {
  std::vector<PrinterInfo> out;
  // Without the window system the list is empty and no error is raised, so FindPrinter finds
  // nothing either.
  if (!GraphicsAvailable()) return out;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    out.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(),
                   info.isDefault(), info.description().toStdString()});
  }
  return out;
}

std::optional<PrinterInfo> FindPrinter(const std::string& name) {
  // The list is a temporary that lives until the loop ends, so the match can be moved out of it.
  for (PrinterInfo& p : Printers())
    if (p.name == name) return std::move(p);
  return std::nullopt;
}

bool IsPostScriptDriver(std::string_view makeAndModel) {
  std::string lower(makeAndModel);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 0x7F may give.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Both spellings are needed, as "pscript" does not occur inside "postscript".
  return lower.find("pscript") != std::string::npos ||
         lower.find("postscript") != std::string::npos;
}

// The state of one job, with either printer or pdf set, never both. The order of the members
// matters: they are destroyed from the last to the first, so the context goes before its painter,
// the painter before its device, and the PDF writer before the buffer it writes to.
struct PrinterDC::Impl {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QBuffer> buffer;
  std::unique_ptr<QPdfWriter> pdf;
  std::string pdfPath;
  QPainter painter;
  std::unique_ptr<PainterDC> dc;
  bool ended = false;

  QPagedPaintDevice* Device() const {
    return printer ? static_cast<QPagedPaintDevice*>(printer.get()) : pdf.get();
  }
};

// The target is taken from d_, since impl has already been moved from when the body runs.
PrinterDC::PrinterDC(std::unique_ptr<Impl> impl) : d_(std::move(impl)) { SetTarget(d_->dc.get()); }

PrinterDC::~PrinterDC() {
  if (!d_->ended && d_->painter.isActive()) {
    // The abort has to come before the painter ends, because ending the painter would complete the
    // job and send it to the queue.
    if (d_->printer) d_->printer->abort();
    d_->painter.end();  // a PDF's bytes stay in memory and are dropped
  }
}

std::unique_ptr<PrinterDC> PrinterDC::Open(const std::string& queue, const std::string& title,
                                           std::string* error, bool landscape) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PrinterDC> {
    if (error) *error = why;
    return nullptr;
  };
  if (!GraphicsAvailable()) return fail("Printing needs the window system.");
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue));
  if (info.isNull()) return fail("There is no printer named " + queue + ".");
  auto impl = std::make_unique<Impl>();
  impl->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  impl->printer->setDocName(QString::fromStdString(title));
  // Name and orientation are set before the painter begins, since that starts the document and its
  // first page.
  impl->printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!impl->painter.begin(impl->printer.get()))
    return fail("The printer " + queue + " cannot start a job.");
  const int dpi = impl->printer->resolution();
  const QRect area = impl->printer->pageLayout().paintRectPixels(dpi);
  const int bits = impl->printer->colorMode() == QPrinter::Color ? 24 : 1;
  // Just the size of the paintable area is used; the bounds start at 0,0 because the painter's
  // origin is already that area's corner.
  impl->dc = std::make_unique<PainterDC>(&impl->painter, dpi, dpi, bits,
                                         Rect{0, 0, area.width(), area.height()});
  return std::unique_ptr<PrinterDC>(new PrinterDC(std::move(impl)));
}

PaperSize PaperOfLocale(const std::string& name) {
  const PaperSize letter;
  // Cuts off territory, codeset and modifier: "de_DE.UTF-8" leaves "de" and "C.UTF-8" leaves "C",
  // which therefore gets Letter.
  const std::string language = name.substr(0, name.find_first_of("._@"));
  if (language.empty() || language == "C" || language == "POSIX") return letter;
  // Loads the paper category alone into a separate locale object, so the process's own locale
  // stays as it is. It fails for a locale that is not installed.
  const locale_t locale = ::newlocale(LC_PAPER_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return letter;
  // glibc answers the paper's millimetres as the number member of the
  // union its answer is the text member of.
  const auto millimetres = [&](nl_item item) {
    const char* answer = ::nl_langinfo_l(item, locale);
    unsigned int word = 0;
    // Copies bytes of the pointer itself. It holds a number here, not an address, and must not be
    // dereferenced.
    std::memcpy(&word, &answer, sizeof word);
    return static_cast<int>(word);
  };
  const int width = millimetres(_NL_PAPER_WIDTH), height = millimetres(_NL_PAPER_HEIGHT);
  ::freelocale(locale);
  if (width <= 0 || height <= 0) return letter;
  // For A4 this is 210 / 25.4 = 8.27 by 297 / 25.4 = 11.69 inches.
  return {width / 25.4, height / 25.4};
}

PaperSize LocalePaper() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if its locale only yields Letter;
    // the later ones are not consulted then.
    if (value && *value) return PaperOfLocale(value);
  }
  return {};
}

bool PaperOfName(const std::string& name, PaperSize* size) {
  struct Named {
    const char* name;
    double widthMm, heightMm;
  };
  // Names must be in lower case, as the name looked up is lowered before the comparison. Sizes are
  // upright, width first.
  static constexpr Named kPapers[] = {
      {"a3", 297, 420},        {"a4", 210, 297},         {"a5", 148, 210},
      {"b5", 176, 250},        {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6},
      {"executive", 184.15, 266.7}, {"tabloid", 279.4, 431.8}};
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Named& p : kPapers) {
    if (lower != p.name) continue;
    // The size may be null when just the name is to be checked, and it is left untouched for an
    // unknown name.
    if (size) *size = {p.widthMm / 25.4, p.heightMm / 25.4};
    return true;
  }
  return false;
}

namespace {
// The first word of a papersize file, past its comments and blank lines.
std::string PaperNameIn(const std::string& path) {
  const std::optional<std::string> text = zt::files::ReadFile(path, nullptr, 4096);
  if (!text) return {};
  std::size_t at = 0;
  while (at < text->size()) {
    // A last line without a newline ends at the text's size; at then moves past the size and the
    // loop stops.
    const std::size_t end = std::min(text->find('\n', at), text->size());
    std::string line = text->substr(at, end - at);
    at = end + 1;
    // When there is no '#', find gives npos and substr keeps the whole line. "a4 # office" becomes
    // "a4 ", from which the word "a4" is taken.
    line = line.substr(0, line.find('#'));
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    return line.substr(first, line.find_first_of(" \t\r", first) - first);
  }
  return {};
}
}  // namespace

PaperSize DesktopPaper(const std::string& systemFile) {
  std::string name;
  if (const char* env = std::getenv("PAPERSIZE"); env && *env) {
    name = env;
  } else if (const char* conf = std::getenv("PAPERCONF"); conf && *conf) {
    // A set PAPERCONF decides even if its file is missing or has no word in it: the name stays
    // empty and the locale's paper is used, without a look at systemFile.
    name = PaperNameIn(conf);
  } else {
    name = PaperNameIn(systemFile);
  }
  PaperSize size;
  if (!name.empty() && PaperOfName(name, &size)) return size;
  return LocalePaper();
}

std::unique_ptr<PrinterDC> PrinterDC::OpenPdf(const std::string& path, const PaperSetup& paper,
                                              std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PrinterDC> {
    if (error) *error = why;
    return nullptr;
  };
  if (!GraphicsAvailable()) return fail("Printing needs the window system.");
  if (paper.dpi <= 0 || paper.widthInches <= 0 || paper.heightInches <= 0)
    return fail("The paper size or resolution is not valid.");
  auto impl = std::make_unique<Impl>();
  impl->pdfPath = path;
  impl->buffer = std::make_unique<QBuffer>();
  // The PDF is collected in memory, so the file at path is not touched before EndDoc.
  impl->buffer->open(QIODevice::WriteOnly);
  impl->pdf = std::make_unique<QPdfWriter>(impl->buffer.get());
  impl->pdf->setResolution(paper.dpi);
  // The size is given upright and the orientation turns it. With margins of 0 the whole sheet is
  // paintable, which is why the bounds below are the full paper.
  impl->pdf->setPageLayout(QPageLayout(
      QPageSize(QSizeF(paper.widthInches, paper.heightInches), QPageSize::Inch),
      paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  if (!impl->painter.begin(impl->pdf.get())) return fail("The PDF file cannot be started.");
  // Adding 0.5 rounds to the nearest pixel. Letter at 300 dpi gives 2550 by 3300, and landscape
  // swaps them to 3300 by 2550.
  int w = static_cast<int>(paper.widthInches * paper.dpi + 0.5);
  int h = static_cast<int>(paper.heightInches * paper.dpi + 0.5);
  if (paper.landscape) std::swap(w, h);
  impl->dc = std::make_unique<PainterDC>(&impl->painter, paper.dpi, paper.dpi, 24,
                                         Rect{0, 0, w, h});
  return std::unique_ptr<PrinterDC>(new PrinterDC(std::move(impl)));
}

bool PrinterDC::NewPage() {
  if (d_->ended || !d_->Device()->newPage()) return false;
  // A changed orientation gives the new page other bounds.
  const int dpi = d_->dc->LogPixelsX();
  const QRect area = d_->Device()->pageLayout().paintRectPixels(dpi);
  const Rect bounds{0, 0, area.width(), area.height()};
  // The new context takes its resolution and depth from the old one, which is destroyed by the
  // assignment. SetTarget must follow, or the base would go on with a context that no longer
  // exists.
  if (!(bounds == d_->dc->Bounds()))
    d_->dc = std::make_unique<PainterDC>(&d_->painter, dpi, d_->dc->LogPixelsY(),
                                         d_->dc->BitsPerPixel(), bounds);
  // The clip goes to the new page, and again to a painter that began it.
  SetTarget(d_->dc.get());
  return true;
}

void PrinterDC::SetNextPageLandscape(bool landscape) {
  if (!d_->ended)
    d_->Device()->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPainter* PrinterDC::ToolkitPainter() { return d_->ended ? nullptr : &d_->painter; }

bool PrinterDC::EndDoc(std::string* error) {
  if (d_->ended) return true;
  // Set before the painter ends, so the destructor leaves the job alone whichever way this
  // returns.
  d_->ended = true;
  if (!d_->painter.end()) {
    if (error) *error = "The print job could not be finished.";
    return false;
  }
  if (d_->pdf) {
    d_->pdf.reset();  // flushes the last bytes into the buffer
    int err = 0;
    if (zt::files::ReplaceFile(d_->pdfPath, d_->buffer->data().toStdString(), &err) !=
        zt::files::ReplaceResult::kOk) {
      if (error) *error = "Cannot write " + d_->pdfPath + ": " + zt::files::ErrorText(err);
      return false;
    }
  }
  return true;
}

}  // namespace zt::gdi
