// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/stylepictures_p.h"

#include <QApplication>
#include <QBrush>
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <array>
#include <charconv>  // std::to_chars
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt::forms {
namespace {

// Whether style draws as Fusion, behind whatever proxies.
bool DrawsAsFusion(const QStyle& style) {
  // The style a proxy (the program's own) draws with.
  const QStyle* drawing = &style;
  while (const auto* proxy = qobject_cast<const QProxyStyle*>(drawing)) drawing = proxy->baseStyle();
  return drawing->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// Pictures only where a pixel of the painter is a pixel of the window (no
// printer, no scaling), and of the style whose bars and edges are known to
// paint opaque and to look the same for every widget (another one, asked
// for by the desktop, draws as it would: it may animate them).
bool Pictured(const QPainter& painter, const QStyle& style) {
  return painter.device() && painter.device()->devicePixelRatioF() == 1.0 && painter.paintEngine() &&
         painter.paintEngine()->type() == QPaintEngine::Raster &&
         painter.transform().type() <= QTransform::TxTranslate && DrawsAsFusion(style);
}

// What a widget's background fill paints beneath it: its own opaque fill,
// or the window's colour where it is painted as the root of a paint.
QBrush Beneath(const QWidget& widget) {
  const QBrush own = widget.palette().brush(widget.backgroundRole());
  return widget.autoFillBackground() && own.isOpaque() ? own : widget.palette().brush(QPalette::Window);
}

// A sub-window painted whole (PaintSubWindowWhole): its background is not
// filled beneath its frame, which paints what the fill would have shown.
bool PaintedWhole(const QWidget* widget) {
  return widget && widget->testAttribute(Qt::WA_OpaquePaintEvent) && qobject_cast<const QMdiSubWindow*>(widget);
}

// What draw paints into area, on transparency, in one pass.
template <class Draw>
QImage Drawn(const QRect& area, const QPainter& like, Draw&& draw) {
  QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHints(like.renderHints());
  p.setFont(like.font());
  p.setPen(like.pen());
  p.setBrush(like.brush());
  p.translate(-area.topLeft());
  draw(p);
  return picture;
}

// A device that takes what a style paints on it and hands its text alone
// to another painter, in that painter's own state (its transform, clip
// and hints), with the pen the style gave it: where the other painter
// already holds all but the text as the style paints it, the style's
// fills and lines would only paint the same pixels again, pixel by pixel.
class TextOnly final : public QPaintDevice {
 public:
  // A stroke of each text item handed on: its pen and how far it is moved.
  struct Stroke {
    QColor colour;
    QPointF by;
  };
  // strokes: each text item as these, in their order; none, as the style
  // drew it.
  explicit TextOnly(QPainter& onto, std::vector<Stroke> strokes = {})
      : onto_(*onto.device()), engine_(onto, std::move(strokes)) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // As the other painter's device measures, so that fonts resolve alike.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return onto_.width();
      case PdmHeight:
        return onto_.height();
      case PdmWidthMM:
        return onto_.widthMM();
      case PdmHeightMM:
        return onto_.heightMM();
      case PdmNumColors:
        return onto_.colorCount();
      case PdmDepth:
        return onto_.depth();
      case PdmDpiX:
        return onto_.logicalDpiX();
      case PdmDpiY:
        return onto_.logicalDpiY();
      case PdmPhysicalDpiX:
        return onto_.physicalDpiX();
      case PdmPhysicalDpiY:
        return onto_.physicalDpiY();
      case PdmDevicePixelRatio:
        return onto_.devicePixelRatio();
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(onto_.devicePixelRatioF() * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    Engine(QPainter& onto, std::vector<Stroke> strokes)
        : QPaintEngine(AllFeatures), onto_(onto), strokes_(std::move(strokes)) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& now) override {
      if (now.state() & DirtyPen) pen_ = now.pen();
      if (now.state() & DirtyTransform) transform_ = now.transform();
    }
    void drawTextItem(const QPointF& at, const QTextItem& text) override {
      onto_.save();
      onto_.setTransform(transform_, true);
      if (strokes_.empty()) {
        onto_.setPen(pen_);
        onto_.drawTextItem(at, text);
      }
      for (const Stroke& stroke : strokes_) {
        onto_.setPen(stroke.colour);
        onto_.drawTextItem(at + stroke.by, text);
      }
      onto_.restore();
    }
    // Everything else the style paints is dropped.
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }

   private:
    QPainter& onto_;
    const std::vector<Stroke> strokes_;
    QPen pen_;
    QTransform transform_;
  };

  const QPaintDevice& onto_;
  mutable Engine engine_;
};

// Laid over the painter clipped to its own place: where the window clips
// the paint to more than a rectangle (a frame around its opaque client
// area, say), the engine lays a picture as a fill, pixel by pixel, while
// that region cut to the picture's place is most often one rectangle,
// which it copies.
void Lay(QPainter& painter, const QPoint& at, const QPixmap& picture) {
  painter.save();
  painter.setClipRect(QRect(at, picture.size()), Qt::IntersectClip);
  painter.drawPixmap(at, picture);
  painter.restore();
}

// A palette by what it holds: its cache key differs for each widget's
// copy, while most widgets of a program hold the same colours.  A palette
// with a brush other than a plain colour goes by its cache key.  Each set
// of colours met is numbered once for the process (a number never stands
// for other colours): every look's name holds it, and the pixmap cache
// hashes and compares the whole name at each look-up, each paint.  Paints
// run on the user-interface thread alone, as that cache does.
std::string PaletteName(const QPalette& palette) {
  // A palette's key stands for its colours as they are: asked again, the
  // same palette is not read again.
  static QHash<qint64, std::string> byKey;
  static QHash<QByteArray, std::string> byColours;
  static qint64 numbered = 0;
  if (const auto known = byKey.constFind(palette.cacheKey()); known != byKey.constEnd()) return *known;
  // Gathered in place and made a key once: every window's palette is a
  // copy of its own, read at its first paint.
  std::array<QRgb, std::size_t{QPalette::NColorGroups} * QPalette::NColorRoles> colours;
  std::size_t at = 0;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
      if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        return 'k' + std::to_string(palette.cacheKey());
      colours[at++] = brush.style() == Qt::NoBrush ? 0 : brush.color().rgba();
    }
  }
  const QByteArray key(reinterpret_cast<const char*>(colours.data()), static_cast<qsizetype>(sizeof colours));
  // A program meets a few sets of colours; should it meet many, the names
  // given go on standing for theirs, and the colours met again take new ones.
  if (byKey.size() >= 1024 || byColours.size() >= 256) {
    byKey.clear();
    byColours.clear();
  }
  auto named = byColours.constFind(key);
  if (named == byColours.constEnd()) named = byColours.insert(key, 'c' + std::to_string(++numbered));
  byKey.insert(palette.cacheKey(), *named);
  return *named;
}

// The name of a look: everything the style draws it from.  Written into
// one buffer, each number in place, and made a string once: a name is made
// at every look-up of every paint, and a string for each of its numbers,
// joined one by one, was most of a look-up.
QString LookName(const char* what, const QStyleOption& o, std::initializer_list<qint64> more) {
  std::string name;
  name.reserve(256);
  name += what;
  auto add = [&name](qint64 v) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    name += '-';
    name.append(digits, static_cast<std::size_t>(end - digits));
  };
  for (qint64 v : {qint64{o.rect.width()}, qint64{o.rect.height()}, qint64{o.state}, qint64{o.direction}})
    add(v);
  name += '-';
  name += PaletteName(o.palette);
  for (qint64 v : more) add(v);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

class PictureStyle final : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !painter || !Pictured(*painter, *baseStyle()) || bar->rect.isEmpty()) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    const QString name =
        LookName("zt-scrollbar", *bar,
                 {bar->subControls, bar->activeSubControls, bar->orientation, bar->minimum, bar->maximum,
                  bar->sliderPosition, bar->sliderValue, bar->singleStep, bar->pageStep, bar->upsideDown});
    QPixmap picture;
    if (!QPixmapCache::find(name, &picture)) {
      picture = QPixmap::fromImage(Drawn(bar->rect, *painter, [&](QPainter& p) {
        QProxyStyle::drawComplexControl(control, option, &p, widget);
      }));
      QPixmapCache::insert(name, picture);
    }
    Lay(*painter, bar->rect.topLeft(), picture);
  }
};

// The four sides of a frame edge (edge pixels wide around r, nothing
// painted inside them) laid from their pictures, kept under name; draw
// paints the whole frame.  False, and nothing laid, when the frame paints
// inside its edge: it is then drawn directly, now and for that look.
bool LaySides(QPainter& painter, const QRect& r, int edge, const QString& name,
              const std::function<void(QPainter&)>& draw) {
  const QRect sides[] = {{r.left(), r.top(), r.width(), edge},
                         {r.left(), r.bottom() + 1 - edge, r.width(), edge},
                         {r.left(), r.top() + edge, edge, r.height() - 2 * edge},
                         {r.right() + 1 - edge, r.top() + edge, edge, r.height() - 2 * edge}};
  // A look known to paint inside its edge is marked so.
  const QString inside = name + QLatin1String("-inside");
  QPixmap marked;
  if (QPixmapCache::find(inside, &marked)) return false;
  QPixmap pictures[4];
  bool held = true;
  for (int i = 0; i < 4 && held; ++i)
    held = QPixmapCache::find(name + QLatin1Char('-') + QString::number(i), &pictures[i]);
  if (!held) {
    const QImage whole = Drawn(r, painter, draw);
    const QRect within = r.adjusted(edge, edge, -edge, -edge).translated(-r.topLeft());
    for (int y = within.top(); y <= within.bottom(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
      for (int x = within.left(); x <= within.right(); ++x) {
        if (row[x] == 0) continue;
        QPixmap mark(1, 1);
        mark.fill(Qt::transparent);
        QPixmapCache::insert(inside, mark);
        return false;
      }
    }
    for (int i = 0; i < 4; ++i) {
      pictures[i] = QPixmap::fromImage(whole.copy(sides[i].translated(-r.topLeft())));
      QPixmapCache::insert(name + QLatin1Char('-') + QString::number(i), pictures[i]);
    }
  }
  for (int i = 0; i < 4; ++i) Lay(painter, sides[i].topLeft(), pictures[i]);
  return true;
}

// What a frame drew into its edge (edge pixels wide), as rectangles of one
// opaque colour each, in the frame's own coordinates, and what it left
// there as rectangles of colour 0 (no opaque pixel is 0); direct (none
// kept, and the frame drawn as the style draws it) when it paints inside
// its edge or a pixel that is neither opaque nor left.
struct EdgeFills {
  bool direct = false;
  std::vector<std::pair<QRect, QRgb>> fills;
};

EdgeFills FillsOf(const QImage& drawn, int edge) {
  const int w = drawn.width(), h = drawn.height();
  auto inside = [&](int x, int y) { return x >= edge && x < w - edge && y >= edge && y < h - edge; };
  EdgeFills out;
  // Each row's runs of one colour, grown downwards while the next row has
  // the same run.
  std::vector<std::pair<QRect, QRgb>> open;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    std::vector<std::pair<QRect, QRgb>> next;
    auto colour = [row](int x) { return qAlpha(row[x]) == 0 ? QRgb{0} : row[x]; };
    for (int x = 0; x < w;) {
      const QRgb c = colour(x);
      if (c == 0 && inside(x, y)) {
        ++x;
        continue;
      }
      if (c != 0 && (qAlpha(c) != 255 || inside(x, y))) return {true, {}};
      int end = x + 1;
      while (end < w && colour(end) == c && !inside(end, y)) ++end;
      const QRect run(x, y, end - x, 1);
      auto above = std::find_if(open.begin(), open.end(), [&](const std::pair<QRect, QRgb>& o) {
        return o.second == c && o.first.left() == x && o.first.right() == end - 1;
      });
      if (above != open.end()) {
        next.emplace_back(above->first.united(run), c);
        open.erase(above);
      } else {
        next.emplace_back(run, c);
      }
      x = end;
    }
    out.fills.insert(out.fills.end(), open.begin(), open.end());  // ended above this row
    open = std::move(next);
  }
  out.fills.insert(out.fills.end(), open.begin(), open.end());
  return out;
}

// A title bar's text as the style lays it out and strokes it (text is its
// label's place, room what the title may take of it unshortened), each
// stroke drawn over the one before: laid out once, where the style first
// shortens the title to its room (shaping it) and then lays it out
// (shaping it again).  Only a title that fits its room and holds nothing
// the style's lay-out would turn into something else (line breaks, tabs,
// mnemonics, a space at its end, variants of another length); false, and
// nothing drawn, for any other.
bool StrokeFittingTitle(QPainter& painter, const QRect& text, int room, const QString& title,
                        const std::vector<TextOnly::Stroke>& strokes) {
  if (title.isEmpty() || title.back().isSpace()) return false;
  for (const QChar c : title)
    if (c == u'&' || c == QChar(0x9c) || (c.isSpace() && c != u' ')) return false;
  // As the style asks for it: centred both ways in its place one pixel
  // down and to the right, wrapped at words to that width.
  const QRectF r(text.adjusted(1, 1, 1, 1));
  // The line is placed centred; its text is laid out from its left.
  QTextLayout layout(title, painter.font());
  layout.setTextOption(QTextOption(Qt::AlignLeft));
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(std::max<qreal>(0, r.width()));
  line.setPosition(QPointF(0, 0));
  const bool oneLine = !layout.createLine().isValid();
  layout.endLayout();
  if (!oneLine || line.naturalTextWidth() > room) return false;
  const qreal width = line.naturalTextWidth(), height = line.ascent() + line.descent();
  const qreal top = r.y() + (r.height() - height) / 2;
  const QPointF at(r.x() + (r.width() - line.horizontalAdvance()) / 2, top);
  painter.save();
  if (!r.contains(QRectF(r.x() + (r.width() - width) / 2, top, width, height)))
    painter.setClipRect(r, Qt::IntersectClip);
  for (const TextOnly::Stroke& stroke : strokes) {
    painter.setPen(stroke.colour);
    line.draw(&painter, at + stroke.by);
  }
  painter.restore();
  return true;
}

// The application's style: the icons of a window's title bar made once,
// and, under Fusion, a sub-window's title bar laid from its picture.
// Every window opened in the frame paints it whole on its first paint,
// line by line, and but for its text, which differs from window to
// window, it looks alike for every window of a width and state.  Its
// frame is filled with the colours the style drew for its look.  (Laid
// from pictures of its sides, a first paint on one processor took longer
// than drawing them, for fewer instructions: the pictures are read from
// memory.)
class SubWindowStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    const bool titleBar = icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton;
    if (!titleBar || option) return QProxyStyle::standardIcon(icon, option, widget);
    QIcon& kept = icons_[icon - SP_TitleBarMenuButton];
    if (kept.isNull()) kept = QProxyStyle::standardIcon(icon, nullptr, widget);
    return kept;
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !bar || !painter || !Pictured(*painter, *baseStyle()) || bar->rect.isEmpty()) {
      // A bar painted directly over no background fill has it beneath.
      if (control == CC_TitleBar && option && painter && PaintedWhole(widget))
        painter->fillRect(option->rect, Beneath(*widget));
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // The bar without its text, from its picture.
    QStyleOptionTitleBar bare = *bar;
    bare.subControls &= ~SC_TitleBarLabel;
    bare.text.clear();
    const QString name =
        LookName("zt-titlebar", bare,
                 {bare.subControls, bare.activeSubControls, bare.titleBarState, qint64(bare.titleBarFlags),
                  bare.icon.cacheKey()});
    QPixmap picture;
    if (!QPixmapCache::find(name, &picture)) {
      picture = QPixmap::fromImage(Drawn(bare.rect, *painter, [&](QPainter& p) {
        QProxyStyle::drawComplexControl(control, &bare, &p, widget);
      }));
      QPixmapCache::insert(name, picture);
    }
    Lay(*painter, bare.rect.topLeft(), picture);
    if (!(bar->subControls & SC_TitleBarLabel)) return;
    // The text as the style paints it, clipped to its place, its shadow
    // one pixel to the right included, short of the buttons and the menu
    // icon that reach into it (the picture holds them as the style drew
    // them): asked for the text alone, the style then leaves them out,
    // which it would draw only to have them clipped.
    const QRect label = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
    QRect place = QRect(label.left(), bar->rect.top(), label.width() + 1, bar->rect.height()) & bar->rect;
    for (const SubControl button : {SC_TitleBarSysMenu, SC_TitleBarMinButton, SC_TitleBarMaxButton,
                                    SC_TitleBarCloseButton, SC_TitleBarNormalButton, SC_TitleBarShadeButton,
                                    SC_TitleBarUnshadeButton, SC_TitleBarContextHelpButton}) {
      if (!(bar->subControls & button)) continue;
      const QRect at = subControlRect(CC_TitleBar, bar, button, widget);
      if (!at.intersects(place)) continue;
      if (at.center().x() < label.center().x()) {
        place.setLeft(at.right() + 1);
      } else {
        place.setRight(at.left() - 1);
      }
    }
    if (place.isEmpty()) return;
    QStyleOptionTitleBar text = *bar;
    text.subControls = SC_TitleBarLabel;
    text.activeSubControls = SC_None;
    // An active bar's text is its shadow, one pixel down and to the right,
    // with white over it: laid out once, as an inactive bar's, and stroked
    // twice.  Each lay-out shapes the title anew.
    std::vector<TextOnly::Stroke> strokes;
    if (bar->titleBarState & State_Active) {
      text.titleBarState &= ~State_Active;
      text.state &= ~State_Active;
      strokes = {{bar->palette.text().color().lighter(120), QPointF(0, 0)}, {Qt::white, QPointF(-1, -1)}};
    }
    painter->save();
    painter->setClipRect(place, Qt::IntersectClip);
    // The place holds the bar as the style paints it there but for the
    // text (the picture): the style's text alone goes over it.  The style
    // gives its text 14 pixels of margin.
    const std::vector<TextOnly::Stroke> plain =
        strokes.empty() ? std::vector<TextOnly::Stroke>{{bar->palette.text().color(), QPointF(0, 0)}} : strokes;
    if (!StrokeFittingTitle(*painter, label, label.width() - 14, bar->text, plain)) {
      TextOnly textOnly(*painter, std::move(strokes));
      QPainter p(&textOnly);
      p.setRenderHints(painter->renderHints());
      p.setFont(painter->font());
      p.setPen(painter->pen());
      p.setBrush(painter->brush());
      p.setLayoutDirection(painter->layoutDirection());
      QProxyStyle::drawComplexControl(control, &text, &p, widget);
    }
    painter->restore();
  }

  // A sub-window's frame filled from what the style drew for its look, one
  // side at a time: the style strokes its lines pixel by pixel, and the
  // sub-window around an opaque client area clips its paint to a ring,
  // while the ring cut to one side is a rectangle, which a fill of one
  // colour writes directly.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const bool sub = element == PE_FrameWindow && option && qobject_cast<const QMdiSubWindow*>(widget);
    const int edge = sub ? pixelMetric(PM_MdiSubWindowFrameWidth, option, widget) : 0;
    const QRect r = option ? option->rect : QRect();
    const QRect sides[] = {{0, 0, r.width(), edge},
                           {0, r.height() - edge, r.width(), edge},
                           {0, edge, edge, r.height() - 2 * edge},
                           {r.width() - edge, edge, edge, r.height() - 2 * edge}};
    // A sub-window painted whole has its edge filled as its background
    // would have been, beneath what the style draws there.
    auto drawnDirectly = [&] {
      if (painter && edge > 0 && PaintedWhole(widget))
        for (const QRect& side : sides) painter->fillRect(side.translated(r.topLeft()), Beneath(*widget));
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    };
    if (edge <= 0 || !painter || r.width() <= 2 * edge || r.height() <= 2 * edge ||
        !Pictured(*painter, *baseStyle()) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
      drawnDirectly();
      return;
    }
    const QString name = LookName("zt-framewindow", *option, {edge});
    auto found = edges_.find(name);
    if (found == edges_.end()) {
      if (edges_.size() >= 32) edges_.clear();
      const QImage drawn = Drawn(r, *painter, [&](QPainter& p) {
        QProxyStyle::drawPrimitive(element, option, &p, widget);
      });
      found = edges_.emplace(name, FillsOf(drawn, edge)).first;
    }
    const EdgeFills& look = found->second;
    if (look.direct) {
      drawnDirectly();
      return;
    }
    // What the style leaves of the edge shows the background, filled
    // beneath it unless the sub-window is painted whole.
    const bool whole = PaintedWhole(widget);
    const QColor left = whole ? Beneath(*widget).color() : QColor();
    for (const QRect& side : sides) {
      painter->save();
      painter->setClipRect(side.translated(r.topLeft()), Qt::IntersectClip);
      for (const auto& [fill, colour] : look.fills) {
        const QRect part = fill & side;
        if (part.isEmpty() || (colour == 0 && !whole)) continue;
        painter->fillRect(part.translated(r.topLeft()), colour == 0 ? left : QColor::fromRgba(colour));
      }
      painter->restore();
    }
  }

 private:
  mutable QIcon icons_[SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1];
  // The fills of each frame look drawn, a few dozen at most.
  mutable std::map<QString, EdgeFills> edges_;
};

}  // namespace

bool PaintSubWindowWhole(QMdiSubWindow& sub, const std::function<void()>& paint) {
  const QWidget* client = sub.widget();
  const bool whole = !sub.testAttribute(Qt::WA_OpaquePaintEvent) && dynamic_cast<const SubWindowStyle*>(sub.style()) &&
                     DrawsAsFusion(*sub.style()) && Beneath(sub).style() == Qt::SolidPattern &&
                     !(sub.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                     !sub.isShaded() && client && client->isVisibleTo(&sub) && client->autoFillBackground() &&
                     client->palette().brush(client->backgroundRole()).isOpaque() &&
                     client->geometry() == sub.contentsRect();
  if (whole) sub.setAttribute(Qt::WA_OpaquePaintEvent);
  paint();
  if (whole) sub.setAttribute(Qt::WA_OpaquePaintEvent, false);
  return whole;
}

void KeepSubWindowLooks() {
  // Only a style the factory makes anew is put behind the proxy: another
  // (a plug-in's own object, say) stays as it is.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base) QApplication::setStyle(new SubWindowStyle(base));
}

QStyle* ScrollBarPictureStyle() {
  // Lives as long as the process, like the application object.
  static PictureStyle* style = new PictureStyle();
  return style;
}

void PaintFrameEdge(QWidget& frame, const QStyleOptionFrame& look, int edge,
                    const std::function<void(QPainter&)>& draw) {
  QPainter painter(&frame);
  const QRect r = look.rect;
  if (edge <= 0 || r.width() <= 2 * edge || r.height() <= 2 * edge || !Pictured(painter, *frame.style())) {
    draw(painter);
    return;
  }
  const QString name = LookName("zt-frame", look,
                                {look.lineWidth, look.midLineWidth, look.features, look.frameShape, edge});
  // The four sides only, kept as pictures of their own: the edge paints
  // nothing inside them.
  if (!LaySides(painter, r, edge, name, draw)) draw(painter);
}

}  // namespace zt::forms
