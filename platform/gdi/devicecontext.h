// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_DEVICECONTEXT_H
#define PLATFORM_GDI_DEVICECONTEXT_H

// Device contexts: where the program draws, in device pixels.  One
// interface serves an off-screen bitmap (MemoryDC), a window being painted
// (made by the forms runtime), a printer or a PDF file (printer.h) and a
// recording that is played into another context later (RecordingDC).
//
// Raster operations that read the destination are exact on memory
// contexts, which own their pixels; the others paint with the nearest
// mode their device has (a printer has no pixels to read back).
//
//   MemoryDC dc(bitmap);
//   dc.FillRect({0, 0, 10, 10}, Rgb(255, 255, 0));
//   dc.Blit({0, 0}, picture, picture.Bounds(), kSrcAnd);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/rasterops.h"

namespace zt::gdi {

struct Pen {
  enum class Style { Solid, Dash, Dot, None };
  Colour colour = kBlack;
  int width = 1;
  Style style = Style::Solid;
};

struct Brush {
  Colour colour = kWhite;
  bool hollow = false;  // outlines only
};

struct Font {
  std::string face = "Arial";
  double pointSize = 10;
  int pixelHeight = 0;  // above 0: the character height in device pixels, in place of points
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct TextMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
};

// Flags of DrawText.
inline constexpr int kTextLeft = 0;
inline constexpr int kTextCenter = 1;
inline constexpr int kTextRight = 2;
inline constexpr int kTextVCenter = 4;
inline constexpr int kTextBottom = 8;
inline constexpr int kTextWordBreak = 16;
inline constexpr int kTextSingleLine = 32;

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  virtual int LogPixelsX() const = 0;
  virtual int LogPixelsY() const = 0;
  virtual int BitsPerPixel() const = 0;
  // The whole drawing surface (a printer: its printable area).
  virtual Rect Bounds() const = 0;

  // Drawing is kept inside the clip rectangle (none: the bounds).
  void SetClipRect(const Rect& clip);
  void ClearClip();
  const std::optional<Rect>& ClipRect() const { return clip_; }
  // What may be drawn now: the bounds within the clip rectangle.
  Rect ClipBox() const;

  virtual void FillRect(const Rect& area, Colour colour) = 0;
  virtual void InvertRect(const Rect& area) = 0;
  // The source area onto the context at destination, 1:1.
  virtual void Blit(Point destination, const Bitmap& source, const Rect& sourceArea,
                    uint32_t rop = kSrcCopy, Colour brush = kBlack) = 0;
  // The source area stretched (nearest pixel) over the target rectangle.
  virtual void StretchBlit(const Rect& target, const Bitmap& source, const Rect& sourceArea) = 0;

  virtual void DrawLine(Point from, Point to, const Pen& pen) = 0;
  virtual void DrawPolyline(const std::vector<Point>& points, const Pen& pen) = 0;
  virtual void DrawRectangle(const Rect& area, const Pen& pen, const Brush& brush) = 0;
  virtual void DrawRoundRect(const Rect& area, int ellipseWidth, int ellipseHeight,
                             const Pen& pen, const Brush& brush) = 0;
  virtual void DrawEllipse(const Rect& area, const Pen& pen, const Brush& brush) = 0;
  // UTF-8 text laid out in the rectangle by the flags above.
  virtual void DrawText(const Rect& area, std::string_view text, const Font& font,
                        Colour colour, int flags) = 0;
  virtual TextMetrics GetTextMetrics(const Font& font) const = 0;
  virtual Size TextExtent(std::string_view text, const Font& font) const = 0;

  // The context's own pixels, when it has them (memory contexts).
  virtual Bitmap* Surface() { return nullptr; }
  // Where the pixels of area (inside the clip box) lie in memory, as 32-bit
  // blue, green, red and a fourth byte, when writing them there is drawing
  // them: a window's own picture, unscaled, clipped to no less than area.
  // A pixel written there is opaque, its fourth byte 0xFF.  Null pixels
  // otherwise.
  struct PixelArea {
    uint8_t* pixels = nullptr;
    std::size_t stride = 0;
  };
  virtual PixelArea PixelsOf(const Rect& area) {
    static_cast<void>(area);
    return {};
  }

 protected:
  virtual void OnClipChanged() {}

 private:
  std::optional<Rect> clip_;
};

// Metrics and extents of text as a device of that resolution shows it.
TextMetrics MeasureFont(const Font& font, int dpi);
Size MeasureText(std::string_view text, const Font& font, int dpi);

// A context that hands every call, and its clip rectangle, to another
// one: its target, which the subclass owns and may replace (a printer's,
// at a new page).  For contexts whose drawing is a painter's context with
// a life of its own around it.
class ForwardingDC : public DeviceContext {
 public:
  int LogPixelsX() const override { return target_->LogPixelsX(); }
  int LogPixelsY() const override { return target_->LogPixelsY(); }
  int BitsPerPixel() const override { return target_->BitsPerPixel(); }
  Rect Bounds() const override { return target_->Bounds(); }
  void FillRect(const Rect& a, Colour c) override { target_->FillRect(a, c); }
  void InvertRect(const Rect& a) override { target_->InvertRect(a); }
  void Blit(Point d, const Bitmap& s, const Rect& a, uint32_t rop, Colour brush) override {
    target_->Blit(d, s, a, rop, brush);
  }
  void StretchBlit(const Rect& t, const Bitmap& s, const Rect& a) override {
    target_->StretchBlit(t, s, a);
  }
  void DrawLine(Point f, Point t, const Pen& p) override { target_->DrawLine(f, t, p); }
  void DrawPolyline(const std::vector<Point>& pts, const Pen& p) override {
    target_->DrawPolyline(pts, p);
  }
  void DrawRectangle(const Rect& a, const Pen& p, const Brush& b) override {
    target_->DrawRectangle(a, p, b);
  }
  void DrawRoundRect(const Rect& a, int ew, int eh, const Pen& p, const Brush& b) override {
    target_->DrawRoundRect(a, ew, eh, p, b);
  }
  void DrawEllipse(const Rect& a, const Pen& p, const Brush& b) override {
    target_->DrawEllipse(a, p, b);
  }
  void DrawText(const Rect& a, std::string_view t, const Font& f, Colour c, int flags) override {
    target_->DrawText(a, t, f, c, flags);
  }
  TextMetrics GetTextMetrics(const Font& f) const override { return target_->GetTextMetrics(f); }
  Size TextExtent(std::string_view t, const Font& f) const override {
    return target_->TextExtent(t, f);
  }

 protected:
  // The target from now on, given this context's clip rectangle; it must
  // be set before anything is drawn.
  void SetTarget(DeviceContext* target);

 private:
  void OnClipChanged() final;
  DeviceContext* target_ = nullptr;
};

// A context on a bitmap it does not own; its resolution is given (the
// screen's, or what the bitmap stands for).
class MemoryDC final : public DeviceContext {
 public:
  MemoryDC(Bitmap& bitmap, int dpiX = 96, int dpiY = 96);
  ~MemoryDC() override;
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  int LogPixelsX() const override { return dpiX_; }
  int LogPixelsY() const override { return dpiY_; }
  int BitsPerPixel() const override { return bitmap_.BitsPerPixel(); }
  Rect Bounds() const override { return bitmap_.Bounds(); }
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
  Bitmap* Surface() override { return &bitmap_; }

 private:
  struct Painter;
  Painter& PainterFor();
  void OnClipChanged() override;

  Bitmap& bitmap_;
  int dpiX_, dpiY_;
  std::unique_ptr<Painter> painter_;
};

// A context on a bitmap (not owned) that draws everything with the window
// system's painter, as a window or a printer does; the measure for the
// memory context's own loops.
class PaintedBitmapDC final : public ForwardingDC {
 public:
  PaintedBitmapDC(Bitmap& bitmap, int dpiX = 96, int dpiY = 96);
  ~PaintedBitmapDC() override;
  PaintedBitmapDC(const PaintedBitmapDC&) = delete;
  PaintedBitmapDC& operator=(const PaintedBitmapDC&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Records what is drawn, to be played into another context later (on
// another thread, say): the drawing is decided now, the pixels made then.
// It answers for the target it stands for (resolution, depth, bounds).
// Bitmaps drawn are copied into the recording.
class RecordingDC final : public DeviceContext {
 public:
  RecordingDC(int dpiX, int dpiY, int bitsPerPixel, const Rect& bounds);
  ~RecordingDC() override;

  // Plays the recording into target, in the order it was drawn, with the
  // clip rectangles it was drawn with.
  void Replay(DeviceContext& target) const;
  bool IsEmpty() const { return steps_.empty(); }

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

 private:
  void Add(std::function<void(DeviceContext&)> step);

  int dpiX_, dpiY_, bitsPerPixel_;
  Rect bounds_;
  std::vector<std::function<void(DeviceContext&)>> steps_;
};

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_DEVICECONTEXT_H
