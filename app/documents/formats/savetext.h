// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_SAVETEXT_H
#define APP_DOCUMENTS_FORMATS_SAVETEXT_H

// Saving a page document in text and picture formats.  A text target
// turns the window into a one-page text document of the new file (the
// text of every page, pages apart by a form feed in plain text and a page
// break in RTF); a TIFF target gets the picture of the current page.

#include <cstdint>
#include <memory>
#include <string>

namespace app {
class Documents;
class Modes;
}
namespace zt::docstore {
class Page;
}

namespace fileFormats {

struct FormatsPorts;

// The plain text of every page of the window's current section, pages
// joined by a form feed once text has been gathered.
std::string ExportASCIIText(FormatsPorts& ports, int16_t tag);
// The text of one page; "" for a page without text.
std::string ExportPageASCIIText(FormatsPorts& ports, int16_t tag,
                                const std::shared_ptr<zt::docstore::Page>& page);
// Appends the RTF of every page to the window's text box, each page after
// the first behind a page break.
void ExportRTFText(FormatsPorts& ports, int16_t tag);

// 1 written, 2 not (also when the user declined).  modes enables the
// export command as the new file allows.
int16_t SaveAsTextFile(FormatsPorts& ports, app::Modes& modes, int16_t tag,
                       const std::string& target);
int16_t SaveCurrentPageAsPicture(app::Documents& docs, int16_t tag, const std::string& target);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_SAVETEXT_H
