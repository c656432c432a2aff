// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/qtconvert_p.h"

#include <QPolygon>
#include <QString>

#include "platform/forms/containers.h"

namespace zt::forms {

// Converts fonts between the forms' own record and QFont, and merges an outline's parts into one
// painter path. The functions keep no state. A size of zero or less becomes 8.25 points, and the
// style hint steers Qt's substitute when a named family is not installed.
QFont ToQFont(const Font& font) {
  QString family = QString::fromStdString(font.name);
  QFont f(family);
  if (family.compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
      family.compare("Arial", Qt::CaseInsensitive) == 0) {
    f.setStyleHint(QFont::SansSerif);
  } else if (family.compare("Times New Roman", Qt::CaseInsensitive) == 0) {
    f.setStyleHint(QFont::Serif);
  }
  f.setPointSizeF(font.size > 0 ? font.size : 8.25);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

// A QFont sized in pixels reports -1 points; that size is stored as it is, and ToQFont later turns
// it into 8.25.
Font FromQFont(const QFont& font) {
  Font f;
  f.name = font.family().toStdString();
  f.size = font.pointSizeF();
  f.bold = font.bold();
  f.italic = font.italic();
  f.underline = font.underline();
  return f;
}

QPainterPath OutlinePath(const Outline& outline) {
  QPainterPath united;
  united.setFillRule(Qt::WindingFill);
  for (const Outline::Part& part : outline.parts) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    switch (part.kind) {
      case Outline::Part::kRoundRect:
        // Qt takes radii while the part holds the full corner size: a cornerW of 20 gives a radius
        // of 10.
        p.addRoundedRect(QRectF(part.x, part.y, part.w, part.h), part.cornerW / 2.0, part.cornerH / 2.0);
        break;
      case Outline::Part::kEllipse:
        p.addEllipse(QRectF(part.x, part.y, part.w, part.h));
        break;
      case Outline::Part::kPolygon: {
        QPolygon polygon;
        for (const auto& [x, y] : part.points) polygon << QPoint(x, y);
        p.addPolygon(polygon);
        p.closeSubpath();
        break;
      }
    }
    // Merging drops the edges between overlapping parts; an outline without parts gives an empty
    // path.
    united = united.united(p);
  }
  return united;
}

}  // namespace zt::forms
