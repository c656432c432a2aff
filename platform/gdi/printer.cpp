// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/printer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cctype>

#include "platform/core/files.h"
#include "platform/gdi/graphics.h"
#include "platform/gdi/painterdc_p.h"

namespace zt::gdi {

std::vector<PrinterInfo> Printers() {
  std::vector<PrinterInfo> out;
  if (!GraphicsAvailable()) return out;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    out.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(),
                   info.isDefault()});
  }
  return out;
}

std::optional<PrinterInfo> FindPrinter(const std::string& name) {
  for (PrinterInfo& p : Printers())
    if (p.name == name) return std::move(p);
  return std::nullopt;
}

bool IsPostScriptDriver(std::string_view makeAndModel) {
  std::string lower(makeAndModel);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("pscript") != std::string::npos ||
         lower.find("postscript") != std::string::npos;
}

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

PrinterDC::PrinterDC(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

PrinterDC::~PrinterDC() {
  if (!d_->ended && d_->painter.isActive()) {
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
  impl->printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!impl->painter.begin(impl->printer.get()))
    return fail("The printer " + queue + " cannot start a job.");
  const int dpi = impl->printer->resolution();
  const QRect area = impl->printer->pageLayout().paintRectPixels(dpi);
  const int bits = impl->printer->colorMode() == QPrinter::Color ? 24 : 1;
  impl->dc = std::make_unique<PainterDC>(&impl->painter, dpi, dpi, bits,
                                         Rect{0, 0, area.width(), area.height()});
  return std::unique_ptr<PrinterDC>(new PrinterDC(std::move(impl)));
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
  impl->buffer->open(QIODevice::WriteOnly);
  impl->pdf = std::make_unique<QPdfWriter>(impl->buffer.get());
  impl->pdf->setResolution(paper.dpi);
  impl->pdf->setPageLayout(QPageLayout(
      QPageSize(QSizeF(paper.widthInches, paper.heightInches), QPageSize::Inch),
      paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  if (!impl->painter.begin(impl->pdf.get())) return fail("The PDF file cannot be started.");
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
  if (!(bounds == d_->dc->Bounds()))
    d_->dc = std::make_unique<PainterDC>(&d_->painter, dpi, d_->dc->LogPixelsY(),
                                         d_->dc->BitsPerPixel(), bounds);
  OnClipChanged();
  return true;
}

void PrinterDC::SetNextPageLandscape(bool landscape) {
  if (!d_->ended)
    d_->Device()->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPainter* PrinterDC::ToolkitPainter() { return d_->ended ? nullptr : &d_->painter; }

bool PrinterDC::EndDoc(std::string* error) {
  if (d_->ended) return true;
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

void PrinterDC::OnClipChanged() {
  if (ClipRect()) {
    d_->dc->SetClipRect(*ClipRect());
  } else {
    d_->dc->ClearClip();
  }
}

int PrinterDC::LogPixelsX() const { return d_->dc->LogPixelsX(); }
int PrinterDC::LogPixelsY() const { return d_->dc->LogPixelsY(); }
int PrinterDC::BitsPerPixel() const { return d_->dc->BitsPerPixel(); }
Rect PrinterDC::Bounds() const { return d_->dc->Bounds(); }
void PrinterDC::FillRect(const Rect& a, Colour c) { d_->dc->FillRect(a, c); }
void PrinterDC::InvertRect(const Rect& a) { d_->dc->InvertRect(a); }
void PrinterDC::Blit(Point d, const Bitmap& s, const Rect& a, uint32_t rop, Colour brush) {
  d_->dc->Blit(d, s, a, rop, brush);
}
void PrinterDC::StretchBlit(const Rect& t, const Bitmap& s, const Rect& a) {
  d_->dc->StretchBlit(t, s, a);
}
void PrinterDC::DrawLine(Point f, Point t, const Pen& p) { d_->dc->DrawLine(f, t, p); }
void PrinterDC::DrawPolyline(const std::vector<Point>& pts, const Pen& p) {
  d_->dc->DrawPolyline(pts, p);
}
void PrinterDC::DrawRectangle(const Rect& a, const Pen& p, const Brush& b) {
  d_->dc->DrawRectangle(a, p, b);
}
void PrinterDC::DrawRoundRect(const Rect& a, int ew, int eh, const Pen& p, const Brush& b) {
  d_->dc->DrawRoundRect(a, ew, eh, p, b);
}
void PrinterDC::DrawEllipse(const Rect& a, const Pen& p, const Brush& b) {
  d_->dc->DrawEllipse(a, p, b);
}
void PrinterDC::DrawText(const Rect& a, std::string_view t, const Font& f, Colour c, int flags) {
  d_->dc->DrawText(a, t, f, c, flags);
}
TextMetrics PrinterDC::GetTextMetrics(const Font& f) const { return d_->dc->GetTextMetrics(f); }
Size PrinterDC::TextExtent(std::string_view t, const Font& f) const {
  return d_->dc->TextExtent(t, f);
}

}  // namespace zt::gdi
