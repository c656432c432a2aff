// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_COLOURUPGRADE_H
#define APP_DOCUMENTS_FORMATS_COLOURUPGRADE_H

// Documents of older versions keep the colour layer of their pages in an
// older form.  Right after such a document opens showing colour, the user
// is offered (or the "ColorConvert" setting decides: "yes" always, "no"
// never) to rewrite those pages in the current, JPEG-compressed form.  The
// document is marked changed, not saved.

#include <cstdint>

namespace fileFormats {

struct FormatsPorts;

void ConvertV6ColorToV7Color(FormatsPorts& ports, int16_t tag);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_COLOURUPGRADE_H
