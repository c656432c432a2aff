// Zandrel Tessaly - GPL-3.0-or-later
// Device contexts: the shared clip, memory contexts (loops on their own
// pixels, Qt's painter for shapes and text), painted contexts and
// recordings.
#include "platform/gdi/devicecontext.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>

#include "platform/gdi/graphics.h"
#include "platform/gdi/painterdc_p.h"

namespace zt::gdi {
namespace {

// Puts one drawing interface over several surfaces. Shapes, text and measuring go through shared
// Paint and Measure helpers, which turn the program's pens, fonts and rectangles into Qt's;
// PainterDC runs them on a borrowed painter, MemoryDC on one it makes over its bitmap when first
// needed, while its fills and copies bypass that painter. The base class holds the clip rectangle
// and reports each change through OnClipChanged, which hands it on to the painter or target.
// ForwardingDC needs its target set before use. RecordingDC stores calls as closures with their
// clip, and Replay runs them on another context.
enum ShapeKind { kRectangle, kRoundRect, kEllipse };

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QPen ToQPen(const Pen& pen) {
  if (pen.style == Pen::Style::None) return QPen(Qt::NoPen);
  QPen p(ToQColor(pen.colour));
  // Qt takes width 0 as a cosmetic pen that ignores scaling, so the least width here is 1.
  p.setWidth(std::max(pen.width, 1));
  p.setStyle(pen.style == Pen::Style::Dash  ? Qt::DashLine
             : pen.style == Pen::Style::Dot ? Qt::DotLine
                                            : Qt::SolidLine);
  // Mitred joins keep the corners of rectangles square, and flat caps stop a wide line at its end
  // points.
  p.setJoinStyle(Qt::MiterJoin);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

// Centre wins over right and vertical centre over bottom when both are given; with neither, text
// goes left and top. Flags 37 (1 + 4 + 32) give AlignHCenter, AlignVCenter and TextSingleLine.
int QtAlignment(int flags) {
  int a = (flags & kTextCenter) ? Qt::AlignHCenter : (flags & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
  a |= (flags & kTextVCenter) ? Qt::AlignVCenter : (flags & kTextBottom) ? Qt::AlignBottom : Qt::AlignTop;
  if (flags & kTextWordBreak) a |= Qt::TextWordWrap;
  if (flags & kTextSingleLine) a |= Qt::TextSingleLine;
  return a;
}

// A paint device of the resolution, for measuring.
const QImage& MeasuringDevice(int dpi) {
  // One image a thread, so measuring needs no lock. It is rebuilt only when the resolution
  // changes, and that also changes what a reference returned earlier on this thread refers to.
  thread_local QImage device;
  thread_local int deviceDpi = -1;
  if (deviceDpi != dpi) {
    device = QImage(1, 1, QImage::Format_RGB32);
    // Dots per inch to dots per metre, rounded: 96 / 0.0254 is 3779.5, which becomes 3780.
    const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    deviceDpi = dpi;
  }
  return device;
}

}  // namespace

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// A pixel height above 0 overrides the point size. A point size of 0 or less falls back to 10,
// since Qt accepts only sizes above 0.
QFont ToQFont(const Font& font) {
  QFont f(QString::fromStdString(font.face));
  if (font.pixelHeight > 0) {
    f.setPixelSize(font.pixelHeight);
  } else {
    f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 10);
  }
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

// The image shares the bitmap's memory and copies nothing, so the bitmap must outlive it and every
// shallow copy of it.
QImage WrapBitmap(const Bitmap& bitmap) {
  return QImage(bitmap.Pixels(), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.Stride()), QImage::Format_RGB32);
}

// A bitmap as the painter takes it: a 1-bit bitmap as one bilevel picture
// (a printer or PDF file gets its 1-bit samples, not colour), any other as
// its 32-bit pixels.
QImage PictureOf(const Bitmap& bitmap) {
  if (bitmap.BitsPerPixel() != 1) return WrapBitmap(bitmap);
  QImage mono(bitmap.Width(), bitmap.Height(), QImage::Format_Mono);
  // Index 0 is black and 1 is white, so a set bit below means a white pixel.
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* p = bitmap.Row(y);
    uchar* out = mono.scanLine(y);
    // A new QImage has undefined contents and the loop only sets bits, so the row, padding
    // included, must start at zero.
    std::fill(out, out + mono.bytesPerLine(), uchar(0));
    for (int x = 0; x < bitmap.Width(); ++x, p += 4) {
      // Weighted grey of blue, green and red. The weights add up to 256 and 128 rounds, so white
      // stays 255. Pure green gives 149 and turns white, pure red gives 77 and turns black.
      const int grey = (p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8;
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (grey >= 128) out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
  }
  return mono;
}

// Painting on this image writes into the bitmap itself, which must outlive it. The resolution is
// set because Qt sizes fonts given in points by that of the device.
QImage WrapBitmap(Bitmap& bitmap, int dpiX, int dpiY) {
  QImage image(bitmap.Pixels(), bitmap.Width(), bitmap.Height(),
               static_cast<qsizetype>(bitmap.Stride()), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(dpiX / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpiY / 0.0254 + 0.5));
  return image;
}

void PaintLine(QPainter& p, Point from, Point to, const Pen& pen) {
  p.setPen(ToQPen(pen));
  p.drawLine(from.x, from.y, to.x, to.y);
}

void PaintPolyline(QPainter& p, const std::vector<Point>& points, const Pen& pen) {
  // A single point makes no line, so nothing is drawn.
  if (points.size() < 2) return;
  QPolygon poly;
  for (const Point& pt : points) poly << QPoint(pt.x, pt.y);
  p.setPen(ToQPen(pen));
  p.drawPolyline(poly);
}

// Outlines run inside the rectangle, as the drawing model's pens did: a
// rectangle (0, 0)-(10, 10) with a 1-pixel pen covers pixels 0 to 9.
void PaintShape(QPainter& p, int kind, const Rect& area, int ew, int eh, const Pen& pen,
                const Brush& brush) {
  if (area.IsEmpty()) return;
  const int w = pen.style == Pen::Style::None ? 0 : std::max(pen.width, 1);
  // Qt centres the stroke on the outline, so the box shrinks by half the pen on each side. With a
  // 3-pixel pen on (0, 0)-(10, 10) it starts at 1.5 and is 7 wide, and the stroke reaches from 0
  // to 10.
  const QRectF inner(area.left + w / 2.0, area.top + w / 2.0, area.Width() - w, area.Height() - w);
  p.setPen(ToQPen(pen));
  p.setBrush(brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour)));
  // Without a pen there is no stroke to make room for, and the brush fills the whole area.
  const QRectF box = w > 0 ? inner : QRectF(ToQRect(area));
  switch (kind) {
    case kRoundRect:
      // The caller gives the full width and height of the corner ellipse, while Qt wants radii,
      // hence the halves.
      p.drawRoundedRect(box, ew / 2.0, eh / 2.0);
      break;
    case kEllipse:
      p.drawEllipse(box);
      break;
    default:
      p.drawRect(box);
      break;
  }
}

void PaintText(QPainter& p, const Rect& area, std::string_view text, const Font& font,
               Colour colour, int flags) {
  if (!GraphicsAvailable()) return;  // no fonts without the window system
  p.setFont(ToQFont(font));
  p.setPen(ToQColor(colour));
  // The length is passed along because a string_view need not end in a null.
  p.drawText(ToQRect(area), QtAlignment(flags),
             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Without the window system there are no fonts, and all metrics come back as 0.
TextMetrics MeasureFont(const Font& font, int dpi) {
  if (!GraphicsAvailable()) return {};
  const QFontMetrics m(ToQFont(font), &MeasuringDevice(dpi));
  TextMetrics t;
  t.ascent = m.ascent();
  t.descent = m.descent();
  t.height = m.height();
  t.externalLeading = std::max(m.leading(), 0);
  // The em height in pixels: 10 points at 96 dpi are 13.3, rounded to 13. Internal leading is what
  // the font's height has beyond that, never below 0.
  const int em = font.pixelHeight > 0 ? font.pixelHeight
                                      : static_cast<int>(font.pointSize * dpi / 72.0 + 0.5);
  t.internalLeading = std::max(m.height() - em, 0);
  t.averageCharWidth = m.averageCharWidth();
  t.maxCharWidth = m.maxWidth();
  return t;
}

// Measures the text as one unwrapped line: the width is its advance and the height is the font's,
// whatever the text, even an empty one.
Size MeasureText(std::string_view text, const Font& font, int dpi) {
  if (!GraphicsAvailable()) return {};
  const QFontMetrics m(ToQFont(font), &MeasuringDevice(dpi));
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {m.horizontalAdvance(s), m.height()};
}

// ---- the shared clip

void DeviceContext::SetClipRect(const Rect& clip) {
  // Stored before the hook runs, because the overrides read the new clip back through ClipRect.
  clip_ = clip;
  OnClipChanged();
}

void DeviceContext::ClearClip() {
  clip_.reset();
  OnClipChanged();
}

// The clip may reach past the surface, so it is cut to the bounds: a clip of (-5, 0)-(50, 20) on a
// 40 by 30 surface gives (0, 0)-(40, 20).
Rect DeviceContext::ClipBox() const { return clip_ ? Bounds().Intersect(*clip_) : Bounds(); }

// ---- painted contexts

PainterDC::PainterDC(QPainter* painter, int dpiX, int dpiY, int bitsPerPixel, const Rect& bounds)
    : painter_(painter), dpiX_(dpiX), dpiY_(dpiY), bitsPerPixel_(bitsPerPixel), bounds_(bounds) {}

// Replaces any clip the painter had. Without a clip rectangle the painter's clipping is switched
// off altogether, including one set by the painter's owner.
void PainterDC::OnClipChanged() {
  if (!painter_) return;
  if (ClipRect()) {
    painter_->setClipRect(ToQRect(*ClipRect()));
  } else {
    painter_->setClipping(false);
  }
}

void PainterDC::FillRect(const Rect& area, Colour colour) {
  if (painter_ && !area.IsEmpty()) painter_->fillRect(ToQRect(area), ToQColor(colour));
}

void PainterDC::InvertRect(const Rect& area) {
  if (!painter_ || area.IsEmpty()) return;
  // XOR with white flips every colour bit, so inverting the same area twice restores it. Save and
  // restore keep the mode from leaking into later drawing.
  if (painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
    painter_->save();
    painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_->fillRect(ToQRect(area), Qt::white);
    painter_->restore();
  } else {
    // No pixels to read back (paper): white paper inverts to black.
    painter_->fillRect(ToQRect(area), Qt::black);
  }
}

// Takes one of three ways: a plain copy, a result computed beforehand when the destination does
// not matter, or a composition mode that comes nearest to the operation.
void PainterDC::Blit(Point d, const Bitmap& source, const Rect& sourceArea, uint32_t rop,
                     Colour brush) {
  if (!painter_) return;
  const Rect area = sourceArea.Intersect(source.Bounds());
  if (area.IsEmpty()) return;
  // Where the source area was cut at the left or top, the target moves by as much: an area
  // starting at -3 is cut to 0 and lands 3 pixels further right.
  const Point at{d.x + (area.left - sourceArea.left), d.y + (area.top - sourceArea.top)};
  if (rop == kSrcCopy) {
    painter_->drawImage(QPoint(at.x, at.y), PictureOf(source), ToQRect(area));
    return;
  }
  if (!RopUsesDestination(rop)) {
    // The result depends on source and brush alone: make it, then copy it.
    Bitmap result(area.Width(), area.Height());
    ApplyRop(result, result.Bounds(), &source, {area.left, area.top}, rop, brush);
    painter_->drawImage(QPoint(at.x, at.y), WrapBitmap(result));
    return;
  }
  // Source over destination is the fallback: an operation that finds no matching mode below simply
  // paints the source.
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  const bool rasterOps = painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  // Engines without raster operations may still multiply, which equals AND for black and white: a
  // white source pixel leaves the destination alone, a black one makes it black.
  if (rasterOps && rop == kSrcAnd) mode = QPainter::RasterOp_SourceAndDestination;
  else if (rasterOps && rop == kSrcPaint) mode = QPainter::RasterOp_SourceOrDestination;
  else if (rasterOps && rop == kSrcInvert) mode = QPainter::RasterOp_SourceXorDestination;
  else if (rop == kSrcAnd && painter_->paintEngine()->hasFeature(QPaintEngine::BlendModes))
    mode = QPainter::CompositionMode_Multiply;
  painter_->save();
  painter_->setCompositionMode(mode);
  painter_->drawImage(QPoint(at.x, at.y), WrapBitmap(source), ToQRect(area));
  painter_->restore();
}

// Hands out a pointer only if direct writes would land exactly where the painter would draw. Each
// failed condition returns null pixels, and the caller then has to draw through the context.
DeviceContext::PixelArea PainterDC::PixelsOf(const Rect& area) {
  if (!painter_ || area.IsEmpty() || area.Intersect(ClipBox()) != area) return {};
  QPaintEngine* engine = painter_->paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return {};
  QPaintDevice* device = engine->paintDevice();
  // This check is what makes the cast to QImage below valid.
  if (!device || device->devType() != QInternal::Image) return {};
  // A window's picture, one pixel for one pixel: opaque pixels, the form
  // they are written in, are the same in both (the offscreen display's and
  // X11's).
  const auto* image = static_cast<const QImage*>(device);
  if ((image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied) ||
      image->devicePixelRatio() != 1.0)
    return {};
  // Only a shift by whole pixels maps one logical pixel to one image pixel; scaling, rotation or
  // an offset such as 0.5 is refused.
  const QTransform t = painter_->deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != static_cast<int>(t.dx()) ||
      t.dy() != static_cast<int>(t.dy()))
    return {};
  const QRect logical = ToQRect(area);
  const QRect onImage = logical.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  if (!image->rect().contains(onImage)) return {};
  // What the window system lets this paint cover, and what the painter is
  // clipped to, must each be one rectangle holding area: a pixel outside
  // could belong to a window above.
  const QRegion system = engine->systemClip();
  // An empty system clip counts as no restriction. It is in image coordinates, whereas the
  // painter's own clip below is compared with the logical rectangle.
  if (!system.isEmpty() && (system.rectCount() != 1 || !system.boundingRect().contains(onImage)))
    return {};
  if (painter_->hasClipping()) {
    const QRegion clip = painter_->clipRegion();
    if (clip.rectCount() != 1 || !clip.boundingRect().contains(logical)) return {};
  }
  // The raster engine has drawn all it was asked before this returns. The
  // picture is the window's own: its bits are read without a copy.
  const auto stride = static_cast<std::size_t>(image->bytesPerLine());
  // constBits does not detach; bits would copy a shared image, and writes would then miss the
  // picture. With a stride of 400, an area at left 3, top 2 starts at byte 2 * 400 + 3 * 4 = 812.
  auto* first = const_cast<uint8_t*>(image->constBits()) +
                static_cast<std::size_t>(onImage.top()) * stride +
                static_cast<std::size_t>(onImage.left()) * 4;
  return {first, stride};
}

void PainterDC::StretchBlit(const Rect& target, const Bitmap& source, const Rect& sourceArea) {
  if (!painter_ || target.IsEmpty() || sourceArea.IsEmpty()) return;
  painter_->save();
  // With smoothing off Qt picks the nearest pixel, as the interface promises, and bilevel pictures
  // get no greys.
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_->drawImage(ToQRect(target), PictureOf(source), ToQRect(sourceArea));
  painter_->restore();
}

void PainterDC::DrawLine(Point from, Point to, const Pen& pen) {
  if (painter_) PaintLine(*painter_, from, to, pen);
}
void PainterDC::DrawPolyline(const std::vector<Point>& points, const Pen& pen) {
  if (painter_) PaintPolyline(*painter_, points, pen);
}
void PainterDC::DrawRectangle(const Rect& area, const Pen& pen, const Brush& brush) {
  if (painter_) PaintShape(*painter_, kRectangle, area, 0, 0, pen, brush);
}
void PainterDC::DrawRoundRect(const Rect& area, int ew, int eh, const Pen& pen,
                              const Brush& brush) {
  if (painter_) PaintShape(*painter_, kRoundRect, area, ew, eh, pen, brush);
}
void PainterDC::DrawEllipse(const Rect& area, const Pen& pen, const Brush& brush) {
  if (painter_) PaintShape(*painter_, kEllipse, area, 0, 0, pen, brush);
}
void PainterDC::DrawText(const Rect& area, std::string_view text, const Font& font,
                         Colour colour, int flags) {
  if (painter_) PaintText(*painter_, area, text, font, colour, flags);
}
TextMetrics PainterDC::GetTextMetrics(const Font& font) const { return MeasureFont(font, dpiY_); }
Size PainterDC::TextExtent(std::string_view text, const Font& font) const {
  return MeasureText(text, font, dpiY_);
}

// ---- memory contexts

struct MemoryDC::Painter {
  // Declared before the painter and so destroyed after it, since a QPainter must not outlive the
  // device it paints on.
  QImage image;
  QPainter painter;
};

MemoryDC::MemoryDC(Bitmap& bitmap, int dpiX, int dpiY)
    : bitmap_(bitmap), dpiX_(dpiX), dpiY_(dpiY) {}

MemoryDC::~MemoryDC() {
  if (painter_) painter_->painter.end();
}

// Makes the painter at the first shape or text, so a context that only fills and copies never pays
// for one.
MemoryDC::Painter& MemoryDC::PainterFor() {
  if (!painter_) {
    painter_ = std::make_unique<Painter>();
    painter_->image = WrapBitmap(bitmap_, dpiX_, dpiY_);
    // The painter keeps a pointer to the image, which therefore has to be in its final place on
    // the heap first.
    painter_->painter.begin(&painter_->image);
    // Clip changes made before the painter existed were skipped by OnClipChanged, so the current
    // one is applied now.
    OnClipChanged();
  }
  return *painter_;
}

void MemoryDC::OnClipChanged() {
  if (!painter_) return;
  if (ClipRect()) {
    painter_->painter.setClipRect(ToQRect(*ClipRect()));
  } else {
    painter_->painter.setClipping(false);
  }
}

void MemoryDC::FillRect(const Rect& area, Colour colour) {
  // The qualifier picks the free function over this method. Clipping is done here because the
  // bitmap functions know nothing of the context's clip.
  gdi::FillRect(bitmap_, area.Intersect(ClipBox()), colour);
}

void MemoryDC::InvertRect(const Rect& area) { gdi::InvertRect(bitmap_, area.Intersect(ClipBox())); }

void MemoryDC::Blit(Point d, const Bitmap& source, const Rect& sourceArea, uint32_t rop,
                    Colour brush) {
  const Rect target{d.x, d.y, d.x + sourceArea.Width(), d.y + sourceArea.Height()};
  const Rect clipped = target.Intersect(ClipBox());
  if (clipped.IsEmpty()) return;
  // The source start moves by what was clipped off the target: with the destination at x = -2 and
  // a source area from 5, drawing begins at 0 with source column 7.
  const Point origin{sourceArea.left + (clipped.left - target.left),
                     sourceArea.top + (clipped.top - target.top)};
  ApplyRop(bitmap_, clipped, &source, origin, rop, brush);
}

void MemoryDC::StretchBlit(const Rect& target, const Bitmap& source, const Rect& sourceArea) {
  // The clip is passed beside the full target instead of cutting it, as a smaller target would
  // change the scale.
  const Rect clip = ClipBox();
  StretchCopy(bitmap_, target, source, sourceArea, &clip);
}

void MemoryDC::DrawLine(Point from, Point to, const Pen& pen) {
  PaintLine(PainterFor().painter, from, to, pen);
}
void MemoryDC::DrawPolyline(const std::vector<Point>& points, const Pen& pen) {
  PaintPolyline(PainterFor().painter, points, pen);
}
void MemoryDC::DrawRectangle(const Rect& area, const Pen& pen, const Brush& brush) {
  PaintShape(PainterFor().painter, kRectangle, area, 0, 0, pen, brush);
}
void MemoryDC::DrawRoundRect(const Rect& area, int ew, int eh, const Pen& pen,
                             const Brush& brush) {
  PaintShape(PainterFor().painter, kRoundRect, area, ew, eh, pen, brush);
}
void MemoryDC::DrawEllipse(const Rect& area, const Pen& pen, const Brush& brush) {
  PaintShape(PainterFor().painter, kEllipse, area, 0, 0, pen, brush);
}
void MemoryDC::DrawText(const Rect& area, std::string_view text, const Font& font,
                        Colour colour, int flags) {
  PaintText(PainterFor().painter, area, text, font, colour, flags);
}
TextMetrics MemoryDC::GetTextMetrics(const Font& font) const { return MeasureFont(font, dpiY_); }
Size MemoryDC::TextExtent(std::string_view text, const Font& font) const {
  return MeasureText(text, font, dpiY_);
}

// ---- forwarding contexts

void ForwardingDC::SetTarget(DeviceContext* target) {
  // The new target receives the current clip at once, and its own clip is overwritten, or cleared
  // if this context has none. The old target is neither deleted nor changed.
  target_ = target;
  OnClipChanged();
}

void ForwardingDC::OnClipChanged() {
  // Before a target is set the clip just stays in the base class; SetTarget passes it on later.
  if (!target_) return;
  if (ClipRect()) {
    target_->SetClipRect(*ClipRect());
  } else {
    target_->ClearClip();
  }
}

// ---- painted bitmaps

struct PaintedBitmapDC::Impl {
  // Members are destroyed in reverse order: the context, then the painter it points to, then the
  // image the painter draws on.
  QImage image;
  QPainter painter;
  std::unique_ptr<PainterDC> dc;
};

// Built from the pixels up: the painter needs the image, the context needs the painter, and
// SetTarget comes last. The bitmap must outlive this object.
PaintedBitmapDC::PaintedBitmapDC(Bitmap& bitmap, int dpiX, int dpiY) : d_(std::make_unique<Impl>()) {
  d_->image = WrapBitmap(bitmap, dpiX, dpiY);
  d_->painter.begin(&d_->image);
  d_->dc = std::make_unique<PainterDC>(&d_->painter, dpiX, dpiY, bitmap.BitsPerPixel(),
                                       bitmap.Bounds());
  SetTarget(d_->dc.get());
}

PaintedBitmapDC::~PaintedBitmapDC() { d_->painter.end(); }

// ---- recordings

RecordingDC::RecordingDC(int dpiX, int dpiY, int bitsPerPixel, const Rect& bounds)
    : dpiX_(dpiX), dpiY_(dpiY), bitsPerPixel_(bitsPerPixel), bounds_(bounds) {}

RecordingDC::~RecordingDC() = default;

// Every recorded call comes through here. The clip is copied by value, as ClipRect returns a
// reference whose value may change before the replay.
void RecordingDC::Add(std::function<void(DeviceContext&)> step) {
  // Each step carries the clip it was drawn with.
  const std::optional<Rect> clip = ClipRect();
  steps_.push_back([clip, step = std::move(step)](DeviceContext& dc) {
    if (clip) {
      dc.SetClipRect(*clip);
    } else {
      dc.ClearClip();
    }
    step(dc);
  });
}

void RecordingDC::Replay(DeviceContext& target) const {
  // A copy, because the steps set or clear the target's clip as they run. The target's own clip
  // does not limit them and is put back afterwards.
  const std::optional<Rect> saved = target.ClipRect();
  for (const auto& step : steps_) step(target);
  if (saved) {
    target.SetClipRect(*saved);
  } else {
    target.ClearClip();
  }
}

void RecordingDC::FillRect(const Rect& a, Colour c) {
  Add([a, c](DeviceContext& dc) { dc.FillRect(a, c); });
}
void RecordingDC::InvertRect(const Rect& a) {
  Add([a](DeviceContext& dc) { dc.InvertRect(a); });
}
void RecordingDC::Blit(Point d, const Bitmap& source, const Rect& sourceArea, uint32_t rop,
                       Colour brush) {
  const Rect area = sourceArea.Intersect(source.Bounds());
  if (area.IsEmpty()) return;
  // Copies only the part in use, so the caller may change or drop its bitmap. The shared pointer
  // lets copies of the closure, which std::function may make, share one picture.
  auto copy = std::make_shared<const Bitmap>(source.Copy(area));
  const Point at{d.x + (area.left - sourceArea.left), d.y + (area.top - sourceArea.top)};
  Add([at, copy, rop, brush](DeviceContext& dc) { dc.Blit(at, *copy, copy->Bounds(), rop, brush); });
}
void RecordingDC::StretchBlit(const Rect& target, const Bitmap& source, const Rect& sourceArea) {
  // The whole bitmap is kept, so sourceArea stays valid in its own coordinates and the scale is
  // the same at replay.
  auto copy = std::make_shared<const Bitmap>(source);
  Add([target, copy, sourceArea](DeviceContext& dc) { dc.StretchBlit(target, *copy, sourceArea); });
}
void RecordingDC::DrawLine(Point f, Point t, const Pen& pen) {
  Add([f, t, pen](DeviceContext& dc) { dc.DrawLine(f, t, pen); });
}
void RecordingDC::DrawPolyline(const std::vector<Point>& points, const Pen& pen) {
  Add([points, pen](DeviceContext& dc) { dc.DrawPolyline(points, pen); });
}
void RecordingDC::DrawRectangle(const Rect& a, const Pen& pen, const Brush& brush) {
  Add([a, pen, brush](DeviceContext& dc) { dc.DrawRectangle(a, pen, brush); });
}
void RecordingDC::DrawRoundRect(const Rect& a, int ew, int eh, const Pen& pen,
                                const Brush& brush) {
  Add([a, ew, eh, pen, brush](DeviceContext& dc) { dc.DrawRoundRect(a, ew, eh, pen, brush); });
}
void RecordingDC::DrawEllipse(const Rect& a, const Pen& pen, const Brush& brush) {
  Add([a, pen, brush](DeviceContext& dc) { dc.DrawEllipse(a, pen, brush); });
}
void RecordingDC::DrawText(const Rect& a, std::string_view text, const Font& font, Colour c,
                           int flags) {
  // The text is copied into a string of its own, as the view's memory may be gone by the time of
  // the replay.
  Add([a, t = std::string(text), font, c, flags](DeviceContext& dc) {
    dc.DrawText(a, t, font, c, flags);
  });
}
// Measured at the recording's own resolution without a target, so layout worked out while
// recording fits a target of the same resolution.
TextMetrics RecordingDC::GetTextMetrics(const Font& font) const { return MeasureFont(font, dpiY_); }
Size RecordingDC::TextExtent(std::string_view text, const Font& font) const {
  return MeasureText(text, font, dpiY_);
}

}  // namespace zt::gdi
