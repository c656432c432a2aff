// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/stylepictures_p.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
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

// The name of a look: everything the style draws it from.
QString LookName(const char* what, const QStyleOption& o, std::initializer_list<qint64> more) {
  QString name = QString::fromLatin1(what);
  for (qint64 v : {qint64{o.rect.width()}, qint64{o.rect.height()}, qint64{o.state}, qint64{o.direction},
                   qint64(o.palette.cacheKey())})
    name += QLatin1Char('-') + QString::number(v);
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

class TitleBarIconsStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    const bool titleBar = icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton;
    if (!titleBar || option) return QProxyStyle::standardIcon(icon, option, widget);
    QIcon& kept = icons_[icon - SP_TitleBarMenuButton];
    if (kept.isNull()) kept = QProxyStyle::standardIcon(icon, nullptr, widget);
    return kept;
  }

 private:
  mutable QIcon icons_[SP_TitleBarContextHelpButton - SP_TitleBarMenuButton + 1];
};

}  // namespace

void KeepTitleBarIcons() {
  // Only a style the factory makes anew is put behind the proxy: another
  // (a plug-in's own object, say) stays as it is.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base) QApplication::setStyle(new TitleBarIconsStyle(base));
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
  const QRect sides[] = {{r.left(), r.top(), r.width(), edge},
                         {r.left(), r.bottom() + 1 - edge, r.width(), edge},
                         {r.left(), r.top() + edge, edge, r.height() - 2 * edge},
                         {r.right() + 1 - edge, r.top() + edge, edge, r.height() - 2 * edge}};
  QPixmap pictures[4];
  bool held = true;
  for (int i = 0; i < 4 && held; ++i) held = QPixmapCache::find(name + QLatin1Char('-') + QString::number(i), &pictures[i]);
  if (!held) {
    const QImage whole = Drawn(r, painter, draw);
    for (int i = 0; i < 4; ++i) {
      pictures[i] = QPixmap::fromImage(whole.copy(sides[i].translated(-r.topLeft())));
      QPixmapCache::insert(name + QLatin1Char('-') + QString::number(i), pictures[i]);
    }
  }
  for (int i = 0; i < 4; ++i) Lay(painter, sides[i].topLeft(), pictures[i]);
}

}  // namespace zt::forms
