// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/stylepictures_p.h"

#include <QApplication>
#include <QBrush>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTransform>

#include <initializer_list>

namespace zt::forms {
namespace {

// Pictures only where a pixel of the painter is a pixel of the window (no
// printer, no scaling), and of the style whose bars and edges are known to
// paint opaque and to look the same for every widget (another one, asked
// for by the desktop, draws as it would: it may animate them).
bool Pictured(const QPainter& painter, const QStyle& style) {
  // The style a proxy (the program's own) draws with.
  const QStyle* drawing = &style;
  while (const auto* proxy = qobject_cast<const QProxyStyle*>(drawing)) drawing = proxy->baseStyle();
  return painter.device() && painter.device()->devicePixelRatioF() == 1.0 && painter.paintEngine() &&
         painter.paintEngine()->type() == QPaintEngine::Raster &&
         painter.transform().type() <= QTransform::TxTranslate &&
         drawing->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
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
// with a brush other than a plain colour goes by its cache key.
QString PaletteName(const QPalette& palette) {
  QByteArray colours;
  colours.reserve(QPalette::NColorGroups * QPalette::NColorRoles * 4);
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
      if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        return QString::number(palette.cacheKey());
      const QRgb rgba = brush.style() == Qt::NoBrush ? 0 : brush.color().rgba();
      colours.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    }
  }
  return QString::fromLatin1(colours.toBase64());
}

// The name of a look: everything the style draws it from.
QString LookName(const char* what, const QStyleOption& o, std::initializer_list<qint64> more) {
  QString name = QString::fromLatin1(what);
  for (qint64 v : {qint64{o.rect.width()}, qint64{o.rect.height()}, qint64{o.state}, qint64{o.direction}})
    name += QLatin1Char('-') + QString::number(v);
  name += QLatin1Char('-') + PaletteName(o.palette);
  for (qint64 v : more) name += QLatin1Char('-') + QString::number(v);
  return name;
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

// The application's style: the icons of a window's title bar made once,
// and, under Fusion, a sub-window's title bar laid from its picture.
// Every window opened in the frame paints it whole on its first paint,
// line by line, and but for its text, which differs from window to
// window, it looks alike for every window of a width and state.  (Its
// frame stays drawn: laid from pictures of its sides, a first paint on one
// processor took longer than drawing them, for fewer instructions.)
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
    // The text's place painted as the style paints it there, its shadow
    // one pixel to the right included.
    const QRect label = subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
    painter->save();
    painter->setClipRect(QRect(label.left(), bar->rect.top(), label.width() + 1, bar->rect.height()) & bar->rect,
                         Qt::IntersectClip);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->restore();
  }

 private:
  mutable QIcon icons_[SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1];
};

}  // namespace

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
