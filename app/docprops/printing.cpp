// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/printing.h"

#include <algorithm>
#include <cmath>

#include "controls/pageimage/annotations/annotationfont.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/gdi/graphics.h"
#include "platform/gdi/pdfwriter.h"
#include "platform/gdi/printer.h"

namespace Printing {

namespace {

constexpr int kPdfDpi = 300;
constexpr const char* kCancelled = "Printing cancelled.";

int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The scale in percent of a w x h picture drawn onto t, as the print
// control takes it.
float ScaleOnto(int32_t w, int32_t h, const zt::gdi::Rect& t) {
  if (w <= 0 || h <= 0) return 0;
  return std::min(static_cast<float>(t.Width()) * 100 / w, static_cast<float>(t.Height()) * 100 / h);
}

void Check(Docuvant::HRESULT hr, const char* what) {
  if (hr < 0) throw zt::Error(hr, what);
}

// The picture the print control's memory road draws a page of the printed
// size into before it stretches it onto the printer: 300 dots per inch of
// the printer's.
PrintedSize MemoryPictureSize(const PrintedSize& printed, int32_t printerDpi) {
  const int64_t m = printerDpi > 0 ? std::max(1, 30000 / printerDpi) : 100;
  return {static_cast<int32_t>(m * printed.width / 100),
          static_cast<int32_t>(m * printed.height / 100)};
}

// The page with its marks rendered into a bilevel picture of that size,
// sent to the printer whole.
void SendBilevel(Docuvant::CDocuvantCtrl& control, const PrintedSize& size,
                 zt::gdi::DeviceContext& dc, const zt::gdi::Rect& target) {
  if (size.width <= 0 || size.height <= 0) return;
  zt::gdi::Bitmap picture(size.width, size.height, 1);
  {
    zt::gdi::MemoryDC memory(picture, zt::gdi::ScreenDpiX(), zt::gdi::ScreenDpiY());
    Check(control.Render(memory, 0, 0, size.width, size.height), "Render");
  }
  picture.ReduceToDepth();
  dc.StretchBlit(target, picture, picture.Bounds());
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

  // scalePercent: of the picture onto the paper, which the note's text
  // follows as it follows the zoom on the screen.
  void Note(const PrintNote& n, int32_t scalePercent) {
    zt::Guard("DrawStickyOrTextNoteForPrinting", [&] {
      Docuvant::AnnotationPtr a;
      Check(c_.CreateLabelAnnotation(true, a), "CreateLabelAnnotation");
      a->SetZoomPercent(scalePercent);
      const bool sticky = n.kind == 3;
      Check(a->put_ForeColor(n.foreColour), "ForeColor");
      if (sticky) Check(a->put_BackColor(n.backColour), "BackColor");
      Check(a->SetProperty("Transparent", Docuvant::AnnotationValue(!sticky)), "Transparent");
      Check(a->SetProperty("Border", Docuvant::AnnotationValue(sticky)), "Border");
      Docuvant::CAnnotationFont::Description font;
      font.size = static_cast<int64_t>(n.points * 10000);
      Check(a->put_Font(Docuvant::CAnnotationFont::Make(font)), "Font");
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

// Lets events run before a sheet and names its page in the status; false
// when the user cancelled.
bool BeginSheet(ImagePages& pages, int32_t number, int32_t offset, const bool& cancelled,
                PrintResult& result) {
  pages.LetEventsRun();
  if (cancelled) {
    pages.SetStatusText(kCancelled);
    result.cancelled = true;
    return false;
  }
  pages.SetStatusText(PrintingPageText(number, offset));
  return true;
}

// The printed notes of a page: sticky and text notes.
std::vector<PrintNote> NotesOnThePage(ImagePages& pages, int32_t number) {
  std::vector<PrintNote> notes;
  for (PrintNote& n : pages.Notes(number))
    if (n.kind == 2 || n.kind == 3) notes.push_back(std::move(n));
  return notes;
}

}  // namespace

std::unique_ptr<zt::gdi::PrinterDC> OpenTarget(const Target& target, const std::string& title,
                                               bool landscape, std::string* error) {
  if (!target.printer.empty()) return zt::gdi::PrinterDC::Open(target.printer, title, error, landscape);
  if (target.pdfFile.empty()) {
    if (error) *error = "No printer and no PDF file were chosen.";
    return nullptr;
  }
  zt::gdi::PaperSetup paper{target.pdfPaper.widthInches, target.pdfPaper.heightInches, kPdfDpi,
                            landscape};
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
    if (!BeginSheet(pages, number, offset, cancelled, result)) break;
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
      // Highlights are not printed in black and white.
      std::vector<PrintHighlight> highlights;
      if (!request.blackAndWhite) highlights = pages.Highlights(number);
      // Black and white goes to the printer as one bilevel picture, drawn
      // at 300 dots per inch of the printer's.
      const bool bilevel = request.blackAndWhite;
      const bool viaMemory = !bilevel && (request.renderViaMemory || !highlights.empty());
      // A note's text follows the picture it is drawn on: the printer's
      // page, or a memory picture that is stretched onto it afterwards.
      const PrintedSize drawn =
          viaMemory || bilevel ? MemoryPictureSize(size, dc->LogPixelsX()) : size;
      const int32_t scale =
          static_cast<int32_t>(ScaleOnto(w, h, {0, 0, drawn.width, drawn.height}));
      for (const PrintNote& n : NotesOnThePage(pages, number)) marks.Note(n, scale);
      for (const PrintHighlight& hl : highlights) marks.Highlight(hl);
      zt::Guard("ImgControlRenderToPrinter", [&] {
        const int32_t l = 1, t = top, r = 1 + size.width, b = top + size.height;
        if (bilevel)
          SendBilevel(control, drawn, *dc, {l, t, r, b});
        else if (viaMemory)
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

namespace {

// The gap round a note's text in its box, as the page shows it.
constexpr int kNoteInset = 3;
// In ems: the first line's baseline below the box's top, and the lines'
// distance, as the note's text box lays them out.
constexpr double kFirstBaseline = 1.12, kLineSpacing = 1.164;
constexpr double kHeaderPoints = 10;

// A stored picture as the PDF file takes it: a Group 4 strip as it is,
// any other bilevel, grey or colour page as its samples.  False when the
// page cannot be read so.
bool PictureForPdf(const StoredPicture& stored, zt::gdi::PdfImage& image, int& dpi) {
  using ZNDImage::CFile;
  try {
    std::unique_ptr<CFile> file;
    if (!stored.tiffPath.empty())
      file = std::make_unique<ZNDImage::CDiskFile>(stored.tiffPath, ZNDImage::CDiskFile::Mode::Read);
    else
      file = std::make_unique<ZNDImage::CMemFile>(stored.tiffBytes);
    ZNDImage::TiffG4Strip strip;
    if (ZNDImage::ReadG4StripTIFF(file.get(), stored.page, strip)) {
      image.coding = zt::gdi::PdfImage::Coding::kCcittG4;
      image.width = static_cast<int>(strip.width);
      image.height = static_cast<int>(strip.height);
      image.components = 1;
      image.bitsPerComponent = 1;
      image.oneIsBlack = !strip.blackIsZero;
      image.data = std::move(strip.data);
      dpi = stored.dpi > 0 ? stored.dpi : strip.xResolution;
      return true;
    }
    file->Seek(0, CFile::SeekFrom::Begin);
    const int bits = ZNDImage::GetTIFFBitsPerPixel(file.get(), stored.page);
    file->Seek(0, CFile::SeekFrom::Begin);
    ZNDImage::TiffPage page;
    const ZNDImage::PixelAllocator allocate = [](std::size_t n) { return std::malloc(n); };
    struct Free {
      ZNDImage::TiffPage& p;
      ~Free() { std::free(p.pixels); }
    } release{page};
    bool ok = false;
    if (bits == 1) {
      ok = ZNDImage::ReadBilevelTIFF(file.get(), stored.page, page, 1, allocate);
      image.components = 1, image.bitsPerComponent = 1, image.oneIsBlack = !page.blackIsZero;
    } else if (bits == 8) {
      ok = ZNDImage::ReadGrayTIFF(file.get(), stored.page, page, 1, allocate);
      image.components = 1, image.bitsPerComponent = 8;
    } else if (bits == 24) {
      ok = ZNDImage::ReadRGBTIFF(file.get(), stored.page, page, 1, allocate);
      image.components = 3, image.bitsPerComponent = 8;
    }
    if (!ok) return false;
    const std::size_t row =
        image.bitsPerComponent == 1 ? (page.width + 7) / 8 : std::size_t{page.width} * image.components;
    image.coding = zt::gdi::PdfImage::Coding::kSamples;
    image.width = static_cast<int>(page.width);
    image.height = static_cast<int>(page.height);
    image.data.assign(reinterpret_cast<const char*>(page.pixels), row * page.height);
    dpi = stored.dpi > 0 ? stored.dpi : page.xResolution;
    return true;
  } catch (const std::exception&) {
    return false;  // an unreadable file: the page goes through the print control
  }
}

// A note's lines: the note does not wrap, it breaks at its line breaks
// alone and its box cuts off what is wider.
std::vector<std::string> NoteLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The marks of a page as the print control draws them, as shapes and
// text: the notes, then the highlights over them (the colour multiplies
// with the page, so the words stay black).
void DrawMarks(zt::gdi::PdfWriter& pdf, const zt::gdi::Rect& t, float s, int pictureDpi,
               const std::vector<PrintNote>& notes, const std::vector<std::string>& texts,
               const std::vector<PrintHighlight>& highlights) {
  const float f = s * 0.01f;
  auto place = [&](const PrintRect& r) {
    return zt::gdi::Rect{static_cast<int32_t>(std::min(r.left, r.right) * f),
                         static_cast<int32_t>(std::min(r.top, r.bottom) * f),
                         static_cast<int32_t>(std::max(r.left, r.right) * f),
                         static_cast<int32_t>(std::max(r.top, r.bottom) * f)}
        .Offset(t.left, t.top);
  };
  const double pixelsPerPoint = pdf.Dpi() / 72.0;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const zt::gdi::Rect box = place(notes[i].box);
    if (box.Width() <= 0 || box.Height() <= 0) continue;
    if (notes[i].kind == 3) {
      // The sticky note's ground, in its frame of one pixel.
      pdf.FillRect(box, notes[i].backColour);
      pdf.StrokeRect({box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}, 0, 1);
    }
    // The text's points are of the picture's resolution, as on the screen.
    const double points = notes[i].points * pictureDpi / pdf.Dpi() * s / 100;
    const double em = points * pixelsPerPoint;
    pdf.BeginClip(box);
    double baseline = box.top + kFirstBaseline * em;
    for (const std::string& line : NoteLines(texts[i])) {
      if (baseline - em > box.bottom) break;
      pdf.DrawText(box.left + kNoteInset, baseline, points, line, notes[i].foreColour);
      baseline += kLineSpacing * em;
    }
    pdf.EndClip();
  }
  const int32_t pen = std::max(1, (static_cast<int32_t>(s) * 3 + 50) / 100);
  for (const PrintHighlight& h : highlights) {
    const zt::gdi::Rect box = place(h.box);
    if (h.circle)
      pdf.StrokeEllipse(box, h.rgb, pen, true);
    else
      pdf.FillRect(box, h.rgb, true);
  }
}

// The page as the print control renders it, its marks with it, as the
// samples of a picture of the printed size.
void RenderedPicture(Docuvant::CDocuvantCtrl& control, const PrintedSize& size,
                     zt::gdi::PdfImage& image) {
  zt::gdi::Bitmap bitmap(size.width, size.height);
  bitmap.Fill(zt::gdi::kWhite);
  {
    zt::gdi::MemoryDC memory(bitmap, zt::gdi::ScreenDpiX(), zt::gdi::ScreenDpiY());
    Check(control.Render(memory, 0, 0, size.width, size.height), "Render");
  }
  image.coding = zt::gdi::PdfImage::Coding::kSamples;
  image.width = size.width;
  image.height = size.height;
  image.components = 3;
  image.bitsPerComponent = 8;
  image.data.resize(static_cast<std::size_t>(size.width) * size.height * 3);
  char* out = image.data.data();
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < size.width; ++x, p += 4) {
      *out++ = static_cast<char>(p[2]);
      *out++ = static_cast<char>(p[1]);
      *out++ = static_cast<char>(p[0]);
    }
  }
}

}  // namespace

PrintResult PrintImagePagesToPdf(ImagePages& pages, const ImagePrintRequest& request,
                                 const bool& cancelled, const std::string& pdfFile,
                                 const zt::gdi::PaperSize& paper) {
  std::optional<std::string> header;
  if (request.fitToPaper) {
    header = zt::gdi::ToWinAnsi(pages.HeaderText());
    // A header Helvetica cannot show goes the way of a printer.
    if (!header)
      return PrintImagePages(pages, request, cancelled, [&](bool landscape, std::string* error) {
        return OpenTarget({"", pdfFile, paper}, "", landscape, error);
      });
  }
  PrintResult result;
  if (pdfFile.empty()) {
    result.failed = true;
    result.error = "No printer and no PDF file were chosen.";
    return result;
  }
  zt::gdi::PdfWriter pdf(kPdfDpi);
  bool opened = false;
  const int32_t offset = pages.PageOffset();
  Docuvant::CDocuvantCtrl& control = pages.Control();
  for (int32_t number : SheetOrder(pages.PageNumbers(), request)) {
    if (!BeginSheet(pages, number, offset, cancelled, result)) break;
    const std::vector<PrintNote> notes = NotesOnThePage(pages, number);
    std::vector<std::string> texts;
    bool asStored = true;
    for (const PrintNote& n : notes) {
      std::optional<std::string> t = zt::gdi::ToWinAnsi(n.text);
      if (!t) {
        asStored = false;
        break;
      }
      texts.push_back(std::move(*t));
    }
    zt::gdi::PdfImage image;
    int dpi = 0;
    StoredPicture stored;
    asStored = asStored &&
               zt::GuardValue("ImgControlPrintCommand", false,
                              [&] { return pages.Stored(number, request.blackAndWhite, stored); }) &&
               PictureForPdf(stored, image, dpi);
    int32_t w = image.width, h = image.height;
    if (!asStored) {
      LoadedPage loaded;
      if (!zt::GuardValue("ImgControlPrintCommand", false,
                          [&] { return pages.Load(number, request.blackAndWhite, loaded); }))
        continue;
      control.get_width(w);
      control.get_height(h);
      dpi = loaded.dpi;
    }
    if (w <= 0 || h <= 0) continue;
    const bool landscape = request.orientation == 2 || (request.orientation == 0 && w > h);
    if (!opened) {
      if (!pdf.Open(pdfFile, &result.error)) {
        result.failed = true;
        break;
      }
      opened = true;
    }
    int32_t pageWidth = RoundEven(paper.widthInches * kPdfDpi),
            pageHeight = RoundEven(paper.heightInches * kPdfDpi);
    if (landscape) std::swap(pageWidth, pageHeight);
    pdf.BeginPage(pageWidth, pageHeight);
    PrintedSize size;
    int32_t top = 0;
    if (request.fitToPaper) {
      size = FittedSize(w, h, pageWidth, pageHeight);
      // Where the header's line of the default font has its baseline.
      pdf.DrawText(0, kHeaderPoints * 0.905 * kPdfDpi / 72, kHeaderPoints, *header, 0);
      top = kHeaderReservation;
    } else {
      size = TrueSize(w, h, dpi, kPdfDpi, kPdfDpi);
    }
    const zt::gdi::Rect target{1, top, 1 + size.width, top + size.height};
    // Highlights are not printed in black and white.
    std::vector<PrintHighlight> highlights;
    if (!request.blackAndWhite) highlights = pages.Highlights(number);
    if (asStored) {
      pdf.DrawImage(image, target);
      DrawMarks(pdf, target, ScaleOnto(w, h, target), dpi > 0 ? dpi : 300, notes, texts, highlights);
    } else {
      zt::Guard("ImgControlRenderToPrinter", [&] {
        PageMarks marks(control);
        const int32_t scale = static_cast<int32_t>(ScaleOnto(w, h, {0, 0, size.width, size.height}));
        for (const PrintNote& n : notes) marks.Note(n, scale);
        for (const PrintHighlight& hl : highlights) marks.Highlight(hl);
        RenderedPicture(control, size, image);
        pdf.DrawImage(image, target);
      });
    }
    pdf.EndPage();
    ++result.sheets;
    result.printed.push_back(number);
  }
  zt::Guard("ImgControlPrintCommand", [&] { pages.Finished(); });
  if (opened && !pdf.Close(&result.error)) result.failed = true;
  if (!result.cancelled) pages.SetStatusText("");
  return result;
}

PrintResult PrintText(const ATX45Lib::TextDocument& source, ATX45Lib::TextDocument& copy,
                      const TextPrintRequest& request, const bool& cancelled,
                      TextPrintPorts& host, const OpenPrinter& open) {
  PrintResult result;
  host.SetStatusText("Printing");
  struct Clean {
    ATX45Lib::TextDocument& copy;
    TextPrintPorts& host;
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

}  // namespace Printing
