// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/qtconvert_p.h"

#include <QString>

namespace zt::forms {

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

Font FromQFont(const QFont& font) {
  Font f;
  f.name = font.family().toStdString();
  f.size = font.pointSizeF();
  f.bold = font.bold();
  f.italic = font.italic();
  f.underline = font.underline();
  return f;
}

}  // namespace zt::forms
