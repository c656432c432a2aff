// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_QTCONVERT_P_H
#define PLATFORM_FORMS_QTCONVERT_P_H

// Private: fonts and colours between the program's forms and Qt.

#include <QColor>
#include <QFont>
#include <QPainterPath>

#include "platform/forms/control.h"

namespace zt::forms {

// The classic Windows family names map to metric-compatible families when
// fontconfig has them, else to its generic sans or serif.
QFont ToQFont(const Font& font);
Font FromQFont(const QFont& font);
inline QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline Colour FromQColor(const QColor& c) {
  return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 | static_cast<Colour>(c.blue()) << 16;
}

struct Outline;
// The union of an outline's parts (winding fill).
QPainterPath OutlinePath(const Outline& outline);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_QTCONVERT_P_H
