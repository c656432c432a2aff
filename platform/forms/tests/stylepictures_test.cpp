// Zandrel Tessaly - GPL-3.0-or-later
// Scroll bars and frame edges painted from their pictures must look exactly
// as the style paints them, for every look, the first time and when the
// picture is laid again.
#include "platform/forms/stylepictures_p.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyleFactory>

#include <memory>

#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

QImage Rendered(QWidget& widget) {
  QImage out(widget.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::magenta);  // what shows through a pixel the widget leaves
  widget.render(&out);
  return out;
}

struct EdgeFrame final : QFrame {
  void paintEvent(QPaintEvent*) override {
    QStyleOptionFrame look;
    initStyleOption(&look);
    PaintFrameEdge(*this, look, frameWidth(), [this](QPainter& p) { drawFrame(&p); });
  }
};

class StylePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::Start();
    // The style the program shows; the pictures are of it.
    fusion.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
  }
  std::unique_ptr<QStyle> fusion;
};

// The program's style makes the icons of a title bar once, for every
// window of the frame, and other icons as the style does.
TEST_F(StylePictures, TheProgramsStyleMakesTitleBarIconsOnce) {
  QStyle* style = QApplication::style();
  const QIcon close = style->standardIcon(QStyle::SP_TitleBarCloseButton);
  ASSERT_FALSE(close.isNull());
  EXPECT_EQ(style->standardIcon(QStyle::SP_TitleBarCloseButton).cacheKey(), close.cacheKey());
  EXPECT_NE(style->standardIcon(QStyle::SP_TitleBarMinButton).cacheKey(), close.cacheKey());
  EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

TEST_F(StylePictures, ScrollBarsLookAsTheStyleDrawsThemInEveryLook) {
  struct Look {
    Qt::Orientation orientation;
    int width, height, maximum, page, value;
    bool enabled;
  } looks[] = {
      {Qt::Vertical, 14, 464, 3000, 460, 0, true},     {Qt::Vertical, 14, 464, 3000, 460, 1200, true},
      {Qt::Vertical, 14, 464, 3000, 460, 1200, false}, {Qt::Horizontal, 624, 14, 900, 600, 300, true},
      {Qt::Horizontal, 37, 14, 50, 10, 50, true},      {Qt::Vertical, 16, 97, 10, 5, 10, true},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(::testing::Message() << l.width << "x" << l.height << " at " << l.value);
    auto bar = [&](QStyle* style) {
      auto b = std::make_unique<QScrollBar>(l.orientation);
      b->setStyle(style);
      b->resize(l.width, l.height);
      b->setRange(0, l.maximum);
      b->setPageStep(l.page);
      b->setValue(l.value);
      b->setEnabled(l.enabled);
      return b;
    };
    const QImage want = Rendered(*bar(fusion.get()));
    auto pictured = bar(ScrollBarPictureStyle());
    EXPECT_EQ(Rendered(*pictured), want) << "drawn";
    EXPECT_EQ(Rendered(*pictured), want) << "laid again";
  }
}

// A look goes by the colours it is drawn in: bars alike but for their
// palette each take their own picture, a palette changed takes its new
// colours', and the same colours in another palette the same picture.
TEST_F(StylePictures, ScrollBarsOfOtherColoursLookAsTheStyleDrawsEach) {
  auto bar = [&](QStyle* style, const QColor& button) {
    auto b = std::make_unique<QScrollBar>(Qt::Vertical);
    b->setStyle(style);
    b->resize(14, 200);
    b->setRange(0, 500);
    b->setPageStep(100);
    QPalette colours = b->palette();
    colours.setColor(QPalette::Button, button);
    b->setPalette(colours);
    return b;
  };
  const QColor red(200, 30, 30), blue(30, 30, 200);
  const QImage wantRed = Rendered(*bar(fusion.get(), red));
  const QImage wantBlue = Rendered(*bar(fusion.get(), blue));
  ASSERT_NE(wantRed, wantBlue);
  auto first = bar(ScrollBarPictureStyle(), red);
  auto second = bar(ScrollBarPictureStyle(), blue);
  auto third = bar(ScrollBarPictureStyle(), red);
  EXPECT_EQ(Rendered(*first), wantRed);
  EXPECT_EQ(Rendered(*second), wantBlue);
  EXPECT_EQ(Rendered(*third), wantRed);
  QPalette changed = first->palette();
  changed.setColor(QPalette::Button, blue);
  first->setPalette(changed);
  EXPECT_EQ(Rendered(*first), wantBlue) << "changed";
  EXPECT_EQ(Rendered(*second), wantBlue);
}

TEST_F(StylePictures, FrameEdgesLookAsTheStyleDrawsThem) {
  for (const int shape : {QFrame::StyledPanel | QFrame::Sunken, QFrame::Panel | QFrame::Raised,
                          QFrame::Box | QFrame::Plain}) {
    for (const QSize size : {QSize(640, 480), QSize(41, 300), QSize(3, 3)}) {
      SCOPED_TRACE(::testing::Message() << shape << " " << size.width() << "x" << size.height());
      QFrame plain;
      EdgeFrame pictured;
      for (QFrame* f : {&plain, static_cast<QFrame*>(&pictured)}) {
        f->setStyle(fusion.get());
        f->setFrameStyle(shape);
        f->setLineWidth(2);
        f->resize(size);
      }
      const QImage want = Rendered(plain);
      EXPECT_EQ(Rendered(pictured), want) << "drawn";
      EXPECT_EQ(Rendered(pictured), want) << "laid again";
    }
  }
}

// A frame that paints inside its edge is drawn whole, every time.
TEST_F(StylePictures, AFramePaintingInsideItsEdgeIsDrawnWhole) {
  struct Filled final : QFrame {
    void paintEvent(QPaintEvent*) override {
      QStyleOptionFrame look;
      initStyleOption(&look);
      PaintFrameEdge(*this, look, 2, [this](QPainter& p) {
        p.fillRect(rect(), QColor(200, 30, 30));
        p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(30, 200, 30));
      });
    }
  } frame;
  frame.setStyle(fusion.get());
  frame.resize(120, 80);
  QImage want(frame.size(), QImage::Format_ARGB32_Premultiplied);
  want.fill(QColor(200, 30, 30));
  QPainter(&want).fillRect(QRect(1, 1, 118, 78), QColor(30, 200, 30));
  EXPECT_EQ(Rendered(frame), want) << "drawn";
  EXPECT_EQ(Rendered(frame), want) << "drawn again";
}

// A sub-window of the frame, its title bar laid from its picture and its
// frame filled as the style drew it, looks as the style draws it: active
// and not, of two sizes, for titles short and elided, in the usual colours
// and others, around a client area that paints its background or not, the
// first time and when laid again.
TEST_F(StylePictures, SubWindowsLookAsTheStyleDrawsThem) {
  const QString titles[] = {
      QStringLiteral("page1.tif"),
      QStringLiteral("A title far too long for its bar, which the bar shortens")};
  QPalette other = QApplication::palette();
  for (const QPalette::ColorRole role :
       {QPalette::Window, QPalette::Highlight, QPalette::Text, QPalette::Dark})
    other.setColor(role, QColor(40, 90, 160));
  for (const QSize size : {QSize(640, 480), QSize(190, 90)}) {
    for (const QString& title : titles) {
      for (const bool active : {false, true}) {
        for (const bool coloured : {false, true}) {
          // A client area that paints its own background (a document
          // window's) leaves the frame a ring to paint through.
          const bool opaque = coloured == active;
          SCOPED_TRACE(::testing::Message()
                       << size.width() << "x" << size.height() << " " << title.toStdString()
                       << (active ? " active" : "") << (coloured ? " coloured" : "")
                       << (opaque ? " opaque" : ""));
          // whole: painted with its background left unfilled beneath its
          // frame, as a new window's first paint is.
          auto rendered = [&](QStyle* style, int times, bool whole = false) {
            QMdiArea area;
            area.resize(size + QSize(60, 60));
            auto* sub = new QMdiSubWindow;
            sub->setStyle(style);
            if (coloured) sub->setPalette(other);
            auto* inner = new QWidget;
            inner->setAutoFillBackground(opaque);
            sub->setWidget(inner);
            sub->setWindowTitle(title);
            area.addSubWindow(sub);
            sub->setGeometry(QRect(QPoint(10, 10), size));
            if (active) {
              area.show();
              area.setActiveSubWindow(sub);
            }
            QImage out;
            if (whole) sub->layout()->activate();  // its client placed, as a shown window's is
            for (int i = 0; i < times; ++i) {
              if (!whole) out = Rendered(*sub);
              else EXPECT_TRUE(PaintSubWindowWhole(*sub, [&] { out = Rendered(*sub); }));
            }
            return out;
          };
          const QImage want = rendered(fusion.get(), 1);
          EXPECT_EQ(rendered(QApplication::style(), 1), want) << "drawn";
          EXPECT_EQ(rendered(QApplication::style(), 2), want) << "laid again";
          if (opaque) EXPECT_EQ(rendered(QApplication::style(), 1, true), want) << "painted whole";
        }
      }
    }
  }
}

}  // namespace
}  // namespace zt::forms
