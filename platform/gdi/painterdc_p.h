// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_PAINTERDC_P_H
#define PLATFORM_GDI_PAINTERDC_P_H

// Private to platform/: a device context over a Qt painter, for windows
// being painted (the forms runtime makes one in a paint event) and for
// printers.  The painter must be active for the context's life.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/gdi/devicecontext.h"

namespace zt::gdi {

QColor ToQColor(Colour colour);
QFont ToQFont(const Font& font);
// The bitmap's pixels as an image (no copy: it lives while the bitmap does
// and is not resized).
QImage WrapBitmap(const Bitmap& bitmap);
QImage WrapBitmap(Bitmap& bitmap, int dpiX, int dpiY);

// Shapes and text with a painter, shared by every painted context.
void PaintLine(QPainter& p, Point from, Point to, const Pen& pen);
void PaintPolyline(QPainter& p, const std::vector<Point>& points, const Pen& pen);
void PaintShape(QPainter& p, int kind, const Rect& area, int ew, int eh, const Pen& pen,
                const Brush& brush);
void PaintText(QPainter& p, const Rect& area, std::string_view text, const Font& font,
               Colour colour, int flags);

class PainterDC : public DeviceContext {
 public:
  // bounds: the painter's surface in its own coordinates.
  PainterDC(QPainter* painter, int dpiX, int dpiY, int bitsPerPixel, const Rect& bounds);

  int LogPixelsX() const override { return dpiX_; }
  int LogPixelsY() const override { return dpiY_; }
  int BitsPerPixel() const override { return bitsPerPixel_; }
  Rect Bounds() const override { return bounds_; }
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
  PixelArea PixelsOf(const Rect& area) override;

 protected:
  void SetPainter(QPainter* painter) { painter_ = painter; }
  QPainter* Painter() const { return painter_; }
  void SetBounds(const Rect& bounds) { bounds_ = bounds; }
  void OnClipChanged() override;

 private:
  QPainter* painter_;
  int dpiX_, dpiY_, bitsPerPixel_;
  Rect bounds_;
};

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_PAINTERDC_P_H
