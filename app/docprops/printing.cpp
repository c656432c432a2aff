// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/printing.h"

#include <algorithm>
#include <cmath>

#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/gdi/printer.h"

namespace Printing {

namespace {

constexpr double kPdfWidth = 8.5, kPdfHeight = 11.0;
constexpr int kPdfDpi = 300;
constexpr uint32_t kStickyBack = 0x00C0FFFF;  // a pale yellow, as on the page
constexpr const char* kCancelled = "Printing cancelled.";

int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

void Check(Docuvant::HRESULT hr, const char* what) {
  if (hr < 0) throw zt::Error(hr, what);
}

// The marks of one page as annotations of the print control; they go
// again after the page.
class PageMarks {
 public:
  explicit PageMarks(Docuvant::CDocuvantCtrl& control) : c_(control) {}
  ~PageMarks() {
    for (const auto& a : added_) c_.DeleteAnnotation(a);
  }
  PageMarks(const PageMarks&) = delete;
  PageMarks& operator=(const PageMarks&) = delete;

  void Highlight(const PrintHighlight& h) {
    zt::Guard("DrawAnnotationsForPrinting", [&] {
      Docuvant::AnnotationPtr a;
      if (h.circle) {
        Check(c_.CreateRectangleAnnotation(a), "CreateRectangleAnnotation");
        Check(a->SetProperty("Rounding", Docuvant::AnnotationValue(true)), "Rounding");
        Check(a->put_ForeColor(h.rgb), "ForeColor");
      } else {
        Check(c_.CreateHighlightAnnotation(h.rgb, false, a), "CreateHighlightAnnotation");
      }
      Place(a, h.box);
    });
  }

  void Note(const PrintNote& n) {
    zt::Guard("DrawStickyOrTextNoteForPrinting", [&] {
      Docuvant::AnnotationPtr a;
      Check(c_.CreateLabelAnnotation(true, a), "CreateLabelAnnotation");
      const bool sticky = n.kind == 3;
      Check(a->put_ForeColor(0), "ForeColor");
      if (sticky) Check(a->put_BackColor(kStickyBack), "BackColor");
      Check(a->SetProperty("Transparent", Docuvant::AnnotationValue(!sticky)), "Transparent");
      Check(a->SetProperty("Border", Docuvant::AnnotationValue(sticky)), "Border");
      Check(a->put_Text(n.text), "Text");
      Place(a, n.box);
    });
  }

 private:
  void Place(const Docuvant::AnnotationPtr& a, const PrintRect& r) {
    if (!a) return;
    added_.push_back(a);
    Check(a->Move(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                  std::max(r.top, r.bottom)),
          "Move");
    Check(a->Show(1), "Show");
  }

  Docuvant::CDocuvantCtrl& c_;
  std::vector<Docuvant::AnnotationPtr> added_;
};

// The sheets of a page range: with collate the range once per copy, else
// every page copies times in a row.
std::vector<int32_t> SheetOrder(const std::vector<int32_t>& numbers, const ImagePrintRequest& r) {
  std::vector<int32_t> range;
  for (int32_t n : numbers) {
    if (n < r.from) continue;
    if (n > r.to) break;
    range.push_back(n);
  }
  const int copies = std::max<int>(1, r.copies);
  std::vector<int32_t> out;
  if (r.collate) {
    for (int c = 0; c < copies; ++c) out.insert(out.end(), range.begin(), range.end());
  } else {
    for (int32_t n : range) out.insert(out.end(), static_cast<std::size_t>(copies), n);
  }
  return out;
}

}  // namespace

std::unique_ptr<zt::gdi::PrinterDC> OpenTarget(const Target& target, const std::string& title,
                                               bool landscape, std::string* error) {
  if (!target.printer.empty()) return zt::gdi::PrinterDC::Open(target.printer, title, error, landscape);
  if (target.pdfFile.empty()) {
    if (error) *error = "No printer and no PDF file were chosen.";
    return nullptr;
  }
  zt::gdi::PaperSetup paper{kPdfWidth, kPdfHeight, kPdfDpi, landscape};
  return zt::gdi::PrinterDC::OpenPdf(target.pdfFile, paper, error);
}

std::string PrintingPageText(int32_t pageNumber, int32_t offset) {
  const int32_t label = offset + pageNumber;
  const std::string shown =
      label <= 0 ? "(" + std::to_string(pageNumber) + ")" : std::to_string(label);
  return "Printing page " + shown + ", please wait...";
}

PrintedSize TrueSize(int32_t w, int32_t h, int32_t dpi, int32_t printerDpiX, int32_t printerDpiY) {
  if (dpi <= 0) dpi = 300;
  return {RoundEven(static_cast<double>(printerDpiX) / dpi * w),
          RoundEven(static_cast<double>(printerDpiY) / dpi * h)};
}

PrintedSize FittedSize(int32_t w, int32_t h, int32_t pageWidth, int32_t pageHeight) {
  if (w <= 0 || h <= 0) return {};
  const int32_t available = std::max(1, pageHeight - kHeaderReservation);
  if (static_cast<double>(pageWidth) * h / w >= available)
    return {RoundEven(static_cast<double>(available) * w / h), available};
  return {pageWidth, RoundEven(static_cast<double>(pageWidth) * h / w)};
}

PrintResult PrintImagePages(ImagePages& pages, const ImagePrintRequest& request,
                            const bool& cancelled, const OpenPrinter& open) {
  PrintResult result;
  std::unique_ptr<zt::gdi::PrinterDC> dc;
  const int32_t offset = pages.PageOffset();
  Docuvant::CDocuvantCtrl& control = pages.Control();
  bool landscapeNow = false;
  for (int32_t number : SheetOrder(pages.PageNumbers(), request)) {
    pages.LetEventsRun();
    if (cancelled) {
      pages.SetStatusText(kCancelled);
      result.cancelled = true;
      break;
    }
    pages.SetStatusText(PrintingPageText(number, offset));
    LoadedPage loaded;
    if (!zt::GuardValue("ImgControlPrintCommand", false,
                        [&] { return pages.Load(number, request.blackAndWhite, loaded); }))
      continue;
    int32_t w = 0, h = 0;
    control.get_width(w);
    control.get_height(h);
    if (w <= 0 || h <= 0) continue;
    const bool landscape =
        request.orientation == 2 || (request.orientation == 0 && w > h);
    if (!dc) {
      dc = open(landscape, &result.error);
      if (!dc) {
        result.failed = true;
        break;
      }
    } else {
      if (landscape != landscapeNow) dc->SetNextPageLandscape(landscape);
      if (!dc->NewPage()) {
        result.failed = true;
        result.error = "A new page could not be started.";
        break;
      }
    }
    landscapeNow = landscape;
    const zt::gdi::Rect page = dc->Bounds();
    PrintedSize size;
    int32_t top = 0;
    if (request.fitToPaper) {
      size = FittedSize(w, h, page.right - page.left, page.bottom - page.top);
      const std::string header = pages.HeaderText();
      zt::gdi::Font font;
      dc->DrawText({0, 0, page.right, kHeaderReservation}, header, font, 0, 0);
      top = kHeaderReservation;
    } else {
      size = TrueSize(w, h, loaded.dpi, dc->LogPixelsX(), dc->LogPixelsY());
    }
    {
      PageMarks marks(control);
      for (const PrintNote& n : pages.Notes(number))
        if (n.kind == 2 || n.kind == 3) marks.Note(n);
      // Highlights are not printed in black and white.
      std::vector<PrintHighlight> highlights;
      if (!request.blackAndWhite) highlights = pages.Highlights(number);
      for (const PrintHighlight& hl : highlights) marks.Highlight(hl);
      zt::Guard("ImgControlRenderToPrinter", [&] {
        const int32_t l = 1, t = top, r = 1 + size.width, b = top + size.height;
        if (request.renderViaMemory || !highlights.empty())
          Check(control.RenderViaMemDCEx(*dc, l, t, r, b, request.printerName), "RenderViaMemDCEx");
        else
          Check(control.Render(*dc, l, t, r, b), "Render");
      });
    }
    ++result.sheets;
    result.printed.push_back(number);
  }
  zt::Guard("ImgControlPrintCommand", [&] { pages.Finished(); });
  if (dc && !dc->EndDoc(&result.error)) result.failed = true;
  if (!result.cancelled) pages.SetStatusText("");
  return result;
}

PrintResult PrintText(const ATX45Lib::TextDocument& source, ATX45Lib::TextDocument& copy,
                      const TextPrintRequest& request, const bool& cancelled,
                      TextPrintHost& host, const OpenPrinter& open) {
  PrintResult result;
  host.SetStatusText("Printing");
  struct Clean {
    ATX45Lib::TextDocument& copy;
    TextPrintHost& host;
    ~Clean() {
      copy.ClearAll();
      host.SetStatusText("");
    }
  } clean{copy, host};
  copy.ClearAll();
  copy.SetFText(source.FText());
  host.LetEventsRun();
  if (cancelled) {
    result.cancelled = true;
    return result;
  }
  if (request.blackAndWhite || request.whiteText) {
    copy.SetSelStart(0);
    copy.SetSelLength(copy.TextLength());
    copy.SetFontColor(static_cast<int32_t>(ATX45Lib::ColourOfNumber(0)));
    if (request.blackAndWhite) copy.SetFontBackColor(ATX45Lib::ColourOfNumber(15));
    copy.SetSelect(false);
  }
  std::unique_ptr<zt::gdi::PrinterDC> dc;
  for (int c = 0; c < std::max<int>(1, request.copies); ++c) {
    host.LetEventsRun();
    if (cancelled) {
      result.cancelled = true;
      break;
    }
    if (!dc) {
      dc = open(request.orientation == 2, &result.error);
      if (!dc) {
        result.failed = true;
        return result;
      }
    } else if (!dc->NewPage()) {
      result.failed = true;
      break;
    }
    const zt::gdi::Rect b = dc->Bounds();
    const int dx = dc->LogPixelsX(), dy = dc->LogPixelsY();
    const zt::gdi::Rect area{b.left + RoundEven(request.left * dx), b.top + RoundEven(request.top * dy),
                             b.right - RoundEven(request.right * dx),
                             b.bottom - RoundEven(request.bottom * dy)};
    result.sheets += copy.PrintPages(*dc, area);
  }
  if (dc && !dc->EndDoc(&result.error)) result.failed = true;
  if (result.cancelled) host.SetStatusText(kCancelled);
  return result;
}

namespace {
std::string PageLabel(int32_t page, int32_t offset) {
  const int32_t label = page + offset;
  return label <= 0 ? "(" + std::to_string(page) + ")" : std::to_string(label);
}
}  // namespace

std::string NotesListText(const std::vector<PrintNote>& notes, int32_t offset) {
  std::string out;
  int32_t page = -1;
  int numbered = 0;
  for (const PrintNote& n : notes) {
    if (n.page != page) {
      page = n.page;
      numbered = 0;
      if (!out.empty()) out += "\r\n";
      out += "Page " + PageLabel(page, offset) + "\r\n";
    }
    out += "Note " + std::to_string(++numbered) + ": " + n.text + "\r\n";
  }
  return out;
}

std::string HighlightsListText(const std::vector<PrintedHighlight>& highlights, int32_t offset) {
  std::string out;
  int32_t page = -1;
  for (const PrintedHighlight& h : highlights) {
    if (h.page != page) {
      page = h.page;
      if (!out.empty()) out += "\r\n";
      out += "Page " + PageLabel(page, offset) + "\r\n";
    }
    out += h.text + "\r\n";
  }
  return out;
}

}  // namespace Printing
