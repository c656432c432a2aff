// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_QTCONVERT_P_H
#define PLATFORM_FORMS_QTCONVERT_P_H

// Private: fonts and colours between the program's forms and Qt.

#include <QColor>
#include <QFont>

#include "platform/forms/control.h"

namespace zt::forms {

// The classic Windows family names map to metric-compatible families when
// fontconfig has them, else to its generic sans or serif.
QFont ToQFont(const Font& font);
Font FromQFont(const QFont& font);
inline QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_QTCONVERT_P_H
