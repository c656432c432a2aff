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

class PrinterDC final : public DeviceContext {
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

  int LogPixelsX() const override;
  int LogPixelsY() const override;
  int BitsPerPixel() const override;
  Rect Bounds() const override;
  void FillRect(const Rect& area, Colour colour) override;
  void InvertRect(const Rect& area) override;
  void Blit(Point destination, const Bitmap& source, const Rect& sourceArea, uint32_t rop,
            Colour brush) override;
  void StretchBlit(const Rect& target, const Bitmap& source, const Rect& sourceArea) override;
  void DrawLine(Point from, Point to, const Pen& pen) override;
  void DrawPolyline(const std::vector<Point>& points, const Pen& pen) override;
  void DrawRectangle(const Rect& area, const Pen& pen, const Brush& brush) override;
  void DrawRoundRect(const Rect& area, int ellipseWidth, int ellipseHeight, const Pen& pen,
                     const Brush& brush) override;
  void DrawEllipse(const Rect& area, const Pen& pen, const Brush& brush) override;
  void DrawText(const Rect& area, std::string_view text, const Font& font, Colour colour,
                int flags) override;
  TextMetrics GetTextMetrics(const Font& font) const override;
  Size TextExtent(std::string_view text, const Font& font) const override;

 private:
  struct Impl;
  explicit PrinterDC(std::unique_ptr<Impl> impl);
  void OnClipChanged() override;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PRINTER_H
